#include "lists/listtextreader.h"

#include <algorithm>
#include <utility>

namespace tessivo {

namespace {

// A line this long or longer is handed over as it is rather than copied: it is one of a few
// (a list file holds at most 64 MiB), and a copy would hold it twice for a moment.
constexpr std::size_t kHandOverFrom = 4096;

// The bytes that end, cut or may end a line; every other byte is part of the word.
bool endsRun(char b) {
  return b == '\n' || b == '\r' || b == '\0';
}

}  // namespace

void ListTextReader::endLine() {
  // A copy has just the room of the word, where the line buffer has grown in steps: for a
  // million words of some sixty letters that is the difference between 80 and 128 bytes each.
  if (m_line.size() < kHandOverFrom) {
    m_out.emplace_back(m_line);
  } else {
    m_out.push_back(std::move(m_line));
  }
  m_line.clear();
  m_anyWord = true;
  m_lineStart = true;
  m_cut = false;
}

void ListTextReader::feed(std::string_view bytes) {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at != end) {
    if (m_ended) return;
    const char b = *at;
    if (m_pendingCr) {
      m_pendingCr = false;
      if (b == '\n') {
        endLine();
        ++at;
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
        ++at;
        continue;
      case '\r':
        m_pendingCr = true;
        ++at;
        continue;
      case '\0':
        m_cut = true;
        ++at;
        continue;
      default:
        break;
    }
    // The word's bytes up to the next one that ends or cuts the line, added in one go.
    const char* runEnd = at + 1;
    while (runEnd != end && !endsRun(*runEnd)) ++runEnd;
    if (!m_cut) m_line.append(at, static_cast<std::size_t>(runEnd - at));
    at = runEnd;
  }
}

void ListTextReader::finish() {
  if (m_ended) return;
  m_ended = true;
  m_pendingCr = false;
  // A text that ends right after a line end has no further word, unless it had none at all.
  if (!m_lineStart || !m_anyWord) endLine();
}

template <typename Unit>
void ListLineCounter<Unit>::feed(const Unit* units, std::size_t length) {
  if (m_ended || length == 0) return;
  const Unit* const end = units + length;
  // The text ends at a Ctrl-Z that starts a line; Ctrl-Z is rare, LF is not, so the Ctrl-Zs
  // are looked for and each checked, and the LFs before the end are counted in one go.
  const Unit* textEnd = end;
  for (const Unit* z = std::find(units, end, m_ctrlZ); z != end;
       z = std::find(z + 1, end, m_ctrlZ)) {
    if (z == units ? m_lineStart : z[-1] == m_lf) {
      textEnd = z;
      m_ended = true;
      break;
    }
  }
  m_lineEnds += static_cast<std::size_t>(std::count(units, textEnd, m_lf));
  if (textEnd != units) m_lineStart = textEnd[-1] == m_lf;
}

template <typename Unit>
std::size_t ListLineCounter<Unit>::count() const {
  // A word for every line end, and one for a last line without one; at least one word.
  return std::max<std::size_t>(m_lineEnds + (m_lineStart ? 0 : 1), 1);
}

template class ListLineCounter<char>;
template class ListLineCounter<char16_t>;

}  // namespace tessivo
