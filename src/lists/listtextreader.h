#pragma once

#include <string>
#include <string_view>

#include "core/words.h"

namespace tessivo {

// Reads list-file text by the line rules: a line ends at LF or CR LF; a CR not followed by LF
// is dropped; a Ctrl-Z at the start of a line ends the text; the end of the data ends the
// last line; a NUL cuts the word there. At least one word comes out (an empty text gives "").
// Feed the data in pieces of any size, then call finish().
class ListTextReader {
 public:
  explicit ListTextReader(Words& out) : m_out(out) {}
  void feed(std::string_view bytes);
  void finish();
  // The text has ended (a Ctrl-Z at the start of a line, or finish()): more data is ignored.
  bool ended() const { return m_ended; }

 private:
  void endLine();

  Words& m_out;
  std::string m_line;
  bool m_lineStart = true;
  bool m_pendingCr = false;
  bool m_cut = false;
  bool m_ended = false;
  bool m_anyWord = false;  // a word of this text has been given out
};

}  // namespace tessivo
