#include "lists/listtextreader.h"

#include <utility>

namespace tessivo {

void ListTextReader::endLine() {
  m_out.push_back(std::move(m_line));
  m_line.clear();
  m_anyWord = true;
  m_lineStart = true;
  m_cut = false;
}

void ListTextReader::feed(std::string_view bytes) {
  for (const char b : bytes) {
    if (m_ended) return;
    if (m_pendingCr) {
      m_pendingCr = false;
      if (b == '\n') {
        endLine();
        continue;
      }
      // A lone CR is dropped; the line goes on with this byte.
    }
    if (m_lineStart) {
      if (b == '\x1a') {
        // Ctrl-Z at the start of a line ends the text; the first word is always there.
        if (!m_anyWord) endLine();
        m_ended = true;
        return;
      }
      m_lineStart = false;
    }
    switch (b) {
      case '\n':
        endLine();
        break;
      case '\r':
        m_pendingCr = true;
        break;
      case '\0':
        m_cut = true;
        break;
      default:
        if (!m_cut) m_line.push_back(b);
    }
  }
}

void ListTextReader::finish() {
  if (m_ended) return;
  m_ended = true;
  m_pendingCr = false;
  // A text that ends right after a line end has no further word, unless it had none at all.
  if (!m_lineStart || !m_anyWord) endLine();
}

}  // namespace tessivo
