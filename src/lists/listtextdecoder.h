#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/words.h"
#include "lists/listtextreader.h"

struct UConverter;
struct UNormalizer2;

namespace tessivo {

// How the bytes of a list file are read. Inside the program a word is always code page 1252;
// text in the other encodings is converted to it as it is read.
enum class ListEncoding {
  Cp1252,   // the bytes as they are
  Utf8,     // with or without its byte-order mark
  Utf16Le,  // after its byte-order mark FF FE (what Windows Notepad calls "Unicode")
  Utf16Be,  // after its byte-order mark FE FF
};

// The first look at a list text, fed in pieces: its encoding and how many words it holds,
// without keeping any.
class ListTextSurvey {
 public:
  ListTextSurvey();
  ~ListTextSurvey();
  ListTextSurvey(const ListTextSurvey&) = delete;
  ListTextSurvey& operator=(const ListTextSurvey&) = delete;

  void feed(std::string_view bytes);
  void finish();

  // After finish(): UTF-16 when the text starts with a UTF-16 byte-order mark; UTF-8 when it is
  // valid UTF-8 and starts with the UTF-8 mark or holds a character other than ASCII; code page
  // 1252 otherwise.
  ListEncoding encoding() const;
  // After finish(): the words that ListTextReader gives for the text read as `encoding` (for
  // UTF-8 and UTF-16, once converted to code page 1252; the count stays the same, as
  // conversion keeps every line end and Ctrl-Z).
  std::size_t words(ListEncoding encoding) const;

 private:
  void recogniseMark();
  void feedUtf16(std::string_view bytes);
  void checkUtf8(std::string_view bytes, bool flush);

  std::string m_start;  // the first bytes, up to the longest byte-order mark
  bool m_markKnown = false;
  ListLineCounter<char> m_bytes{'\n', '\x1a'};
  // The text after a UTF-8 byte-order mark, as bytes.
  std::optional<ListLineCounter<char>> m_afterUtf8Mark;
  // The text after a UTF-16 byte-order mark, and a byte of it not yet paired.
  std::optional<ListLineCounter<char16_t>> m_utf16;
  std::optional<char> m_oddByte;
  ListEncoding m_utf16Encoding = ListEncoding::Utf16Le;
  // UTF-8: whether the text is valid (as far as it has been checked), whether a byte other than
  // ASCII has come, and ICU's converter that checks the bytes from that first one on.
  bool m_validUtf8 = true;
  bool m_nonAscii = false;
  std::unique_ptr<UConverter, void (*)(UConverter*)> m_utf8;
  std::vector<char16_t> m_scratch;
};

// Converts UTF-8 or UTF-16 list text, fed in pieces, to code page 1252 for a ListTextReader:
// its byte-order mark dropped, the text normalised to NFC (so that "E" followed by a combining
// acute accent becomes "É", 0xC9).
class ListTextDecoder {
 public:
  // `encoding` is not Cp1252. Without a reader, the text is only converted to see whether it
  // converts.
  ListTextDecoder(ListEncoding encoding, ListTextReader* reader);
  ~ListTextDecoder();
  ListTextDecoder(const ListTextDecoder&) = delete;
  ListTextDecoder& operator=(const ListTextDecoder&) = delete;

  // Converts `bytes` and gives the reader what is converted. Returns false, and does nothing
  // more from then on, when the text cannot be converted: it is not valid in its encoding, or it
  // holds a character that code page 1252 lacks. The reader's words are then no good.
  bool feed(std::string_view bytes);
  // Converts the rest and finishes the reader; false as for feed().
  bool finish();

 private:
  bool decode(std::string_view bytes, bool flush);
  bool convertReady(bool atEnd);
  bool encode(const char16_t* text, std::size_t length);

  ListTextReader* m_reader;
  std::unique_ptr<UConverter, void (*)(UConverter*)> m_converter;
  const UNormalizer2* m_nfc = nullptr;
  std::vector<char16_t> m_text;    // decoded, not yet normalised
  std::vector<char16_t> m_normal;  // a piece of it normalised
  std::string m_out;               // code page 1252 for the reader
  bool m_started = false;          // text has been decoded
  bool m_failed = false;
};

// Gives the whole text of a list, from its start, piece by piece to `sink`, and stops early
// when `sink` returns false. Called once for each pass over the text.
using ListTextPass = std::function<void(const std::function<bool(std::string_view)>& sink)>;

// Reads the words of a list text, in the encoding its survey finds, into `words` (appended),
// in two passes over the text: one to survey it, one to read it. A UTF-8 or UTF-16 text that
// turns out not to convert is read a third time, as code page 1252 bytes: its words are those
// of the bytes, none lost or changed. Returns false, with no word added, when the text holds
// more than `maxWords` words (it may then take a third pass to find whether it converts).
// Exceptions of `pass` go through; the words read before are then in `words`.
bool readListText(const ListTextPass& pass, Words& words, std::size_t maxWords);

}  // namespace tessivo
