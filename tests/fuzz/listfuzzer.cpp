// libFuzzer target over reading list files: the bytes of one input are a list file's text.
//
// - The reader is fed the text in pieces whose sizes come from the input's own bytes (read from
//   its end), and its words must be those of a plain reference of the line rules that reads the
//   whole text at once.
// - The words go into a sorted list in two batches (the split taken from the first byte): no word
//   may be lost or made up, and every neighbour must be in collation order.
// - The list name of the text, and of every word, must be what a plain search for ".txt" gives.
// - The whole reading of a list text (encoding, conversion, line limit), fed in the same pieces,
//   must give the words of a plain reference: a text that is not converted comes out byte for
//   byte, a converted one is Qt's NFC of Qt's decoding of it in code page 1252; and a text of
//   more words than the limit (taken from the input's length) gives none.
//
// Nothing touches the disk and the collator is made once: an input costs a fraction of a
// millisecond.
// Built by cmake/RunFuzzer.cmake (-DTESSIVO_FUZZ=ON, clang); seeds in corpus/lists/.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include "core/cp1252.h"
#include "core/words.h"
#include "lists/listfolder.h"
#include "lists/listtextdecoder.h"
#include "lists/listtextreader.h"
#include "lists/sortedwordlist.h"
#include "lists/wordcollator.h"

namespace tessivo {
namespace {

// The line limit when it is not the one under test: more than any input holds.
constexpr std::size_t kMaxListLinesInFuzz = 1'000'000;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "list fuzzer: %s\n", what);
  std::abort();
}

// The line rules, read off the whole text: the text ends at the first Ctrl-Z that starts a line
// (lines start at the beginning and after every LF); the rest is cut at every LF; a last line
// that is empty is no word, unless it is the only one; in each line a NUL cuts the word and every
// CR goes (a CR is either the first half of a CR LF or a lone CR, dropped).
struct Reference {
  Words words;
  bool endedByCtrlZ = false;
};

Reference referenceRead(std::string_view text) {
  Reference ref;
  for (std::size_t start = 0; start < text.size();) {
    if (text[start] == '\x1a') {
      text = text.substr(0, start);
      ref.endedByCtrlZ = true;
      break;
    }
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t lf; (lf = text.find('\n', start)) != std::string_view::npos; start = lf + 1) {
    lines.push_back(text.substr(start, lf - start));
  }
  lines.push_back(text.substr(start));
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  for (std::string_view line : lines) {
    line = line.substr(0, line.find('\0'));
    Word word;
    for (const char c : line) {
      if (c != '\r') word.push_back(c);
    }
    ref.words.push_back(std::move(word));
  }
  return ref;
}

std::string_view referenceListName(std::string_view fileName) {
  for (std::size_t i = 0; i + 4 <= fileName.size(); ++i) {
    if (fileName[i] == '.' && fileName[i + 1] == 't' && fileName[i + 2] == 'x' &&
        fileName[i + 3] == 't') {
      return fileName.substr(0, i);
    }
  }
  return fileName;
}

// The text in code page 1252 when it is read converted, by the rules and with Qt instead of ICU:
// UTF-16 after its mark, UTF-8 with its mark or with a character other than ASCII; decoded
// without error (Qt drops a first byte-order mark), normalised to NFC, every character in code
// page 1252. Nothing when it is read as bytes.
std::optional<std::string> referenceConversion(std::string_view text) {
  const auto startsWith = [&](std::string_view mark) {
    return text.substr(0, mark.size()) == mark;
  };
  QStringConverter::Encoding encoding = QStringConverter::Utf8;
  if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
    if (text.size() % 2 != 0) return std::nullopt;
    encoding = startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
  } else if (!startsWith("\xEF\xBB\xBF") && std::all_of(text.begin(), text.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x80;
             })) {
    return std::nullopt;
  }
  // Stateless: a character cut at the end of the text is an error, not one waiting for more.
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  const QString decoded = decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  if (decoder.hasError()) return std::nullopt;
  std::string converted;
  for (const char32_t c : decoded.normalized(QString::NormalizationForm_C).toUcs4()) {
    const char byte = unicodeToCp1252(c, '?');
    if (byte == '?' && c != U'?') return std::nullopt;
    converted.push_back(byte);
  }
  return converted;
}

// Gives `text` to `sink` in pieces of 0 to 16 bytes, the sizes taken from the bytes of `text`
// read backwards (never two empty pieces in a row, so that it always gets on), until `sink`
// returns false.
void feedInPieces(std::string_view text, const std::function<bool(std::string_view)>& sink) {
  std::size_t at = 0;
  bool lastEmpty = false;
  for (std::size_t k = 0; at < text.size(); ++k) {
    const auto b = static_cast<unsigned char>(text[text.size() - 1 - k % text.size()]);
    std::size_t length = b % 17;
    if (length == 0 && lastEmpty) length = 1;
    lastEmpty = length == 0;
    length = std::min(length, text.size() - at);
    if (!sink(text.substr(at, length))) return;
    at += length;
  }
}

// Reads `text` fed in pieces the whole way (encoding, conversion, line limit) and checks the
// words against the reference.
void checkListText(std::string_view text) {
  // A low limit for one input length in five, so that refusals come up.
  const std::size_t maxWords = text.size() % 5 == 0 ? text.size() / 5 % 4 : kMaxListLinesInFuzz;
  const std::optional<std::string> converted = referenceConversion(text);
  const Words expected = referenceRead(converted ? *converted : text).words;
  Words words = {"prima"};
  const bool read = readListText(
      [&](const std::function<bool(std::string_view)>& sink) { feedInPieces(text, sink); }, words,
      maxWords);
  if (read != (expected.size() <= maxWords)) fail("a text refused or read against the limit");
  if (!read) {
    if (words != Words{"prima"}) fail("a refused text added words");
    return;
  }
  if (!std::equal(words.begin() + 1, words.end(), expected.begin(), expected.end())) {
    fail(converted ? "the words of a converted text differ from its NFC in code page 1252"
                   : "the words of a text read as bytes differ from the bytes");
  }
}

// A hash of a bag of words: the same for the same words in any order, and (but for a collision
// of 64-bit hashes) another one when a word is lost, added or changed. Cheaper than sorting
// copies of both lists, which would double the cost of every input.
std::uint64_t bagHash(const Words& words) {
  std::uint64_t bag = 0;
  for (const Word& word : words) {
    std::uint64_t h = 0xcbf29ce484222325;  // FNV-1a
    for (const char c : word) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3;
    h ^= h >> 29;  // spread the last bytes before the sum
    bag += h * 0x9e3779b97f4a7c15;
  }
  return bag;
}

// Adds `words` to a sorted list in two batches, the first `firstBatch` words long, and checks the
// list against `expected`, the same words.
void checkSortedList(Words words, std::size_t firstBatch, const Words& expected) {
  static const WordCollator collator("it_IT");
  SortedWordList list(collator);
  const auto split = words.begin() + static_cast<std::ptrdiff_t>(firstBatch);
  list.add(Words(std::make_move_iterator(words.begin()), std::make_move_iterator(split)));
  list.add(Words(std::make_move_iterator(split), std::make_move_iterator(words.end())));
  const Words& items = list.items();
  if (items.size() != expected.size()) fail("the sorted list has another number of words");
  if (bagHash(items) != bagHash(expected)) fail("the sorted list lost or changed a word");
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (collator.compare(items[i - 1], items[i]) > 0) fail("two words of the list out of order");
  }
}

}  // namespace
}  // namespace tessivo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessivo;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Reference ref = referenceRead(text);

  Words words;
  ListTextReader reader(words);
  feedInPieces(text, [&](std::string_view piece) {
    reader.feed(piece);
    return true;
  });
  if (reader.ended() != ref.endedByCtrlZ) fail("ended() disagrees on a Ctrl-Z at a line start");
  reader.finish();
  if (!reader.ended()) fail("not ended after finish()");
  if (words != ref.words) fail("the reader's words differ from the line rules");
  reader.feed(text);
  reader.finish();
  if (words != ref.words) fail("data after the end changed the words");

  if (listName(text) != referenceListName(text)) fail("listName of the text");
  for (const Word& word : words) {
    if (listName(word) != referenceListName(word)) fail("listName of a word");
  }

  const std::size_t firstBatch = size == 0 ? 0 : data[0] % (words.size() + 1);
  checkSortedList(std::move(words), firstBatch, ref.words);

  checkListText(text);
  return 0;
}
