#pragma once

#include <cstddef>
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

// Counts the words that ListTextReader gives for a text, without keeping them: fed a whole
// text in pieces, count() is the number of words the reader gives for it. `Unit` is char for
// a text of bytes, char16_t for UTF-16 code units; `lf` and `ctrlZ` are the units of LF and
// Ctrl-Z as they lie in memory (a UTF-16 text of the other byte order has them swapped).
template <typename Unit>
class ListLineCounter {
 public:
  ListLineCounter(Unit lf, Unit ctrlZ) : m_lf(lf), m_ctrlZ(ctrlZ) {}
  void feed(const Unit* units, std::size_t length);
  std::size_t count() const;

 private:
  Unit m_lf;
  Unit m_ctrlZ;
  std::size_t m_lineEnds = 0;
  bool m_lineStart = true;  // the last unit was a LF, or there was none
  bool m_ended = false;     // a Ctrl-Z at the start of a line ended the text
};

extern template class ListLineCounter<char>;
extern template class ListLineCounter<char16_t>;

}  // namespace tessivo
