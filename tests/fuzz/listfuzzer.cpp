// libFuzzer target over reading list files: the bytes of one input are a list file's bytes.
//
// - decodeText must give the text of a plain reference: UTF-16 after its mark when the rest
//   is whole UTF-16 with every surrogate paired, UTF-8 after its mark or without one when the
//   bytes are well-formed UTF-8 (both judged here byte by byte, not by Qt), code page 1252
//   otherwise; decoded by QStringDecoder and composed by QString::normalized.
// - splitListText must give the words of the line rules read off the whole text, of the decoded
//   text and of the bytes taken one character each, and countListWords as many; countListLines
//   must count as many on the bytes, before they are decoded.
// - WordCollator::sort must give what a plain stable sort by the collator gives: every word
//   kept, neighbours in collation order, equal words in list order.
// - listName of the bytes and of every word must be what a plain search for ".txt" gives, and
//   isWordProcessorFile must hold for the three signatures only.
//
// Nothing touches the disk and the collator is made once.
// Built by cmake/RunFuzzer.cmake (-DTESSIVO_FUZZ=ON, clang); seeds in corpus/lists/.

#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/textdecoder.h"
#include "core/wordcollator.h"
#include "core/words.h"
#include "lists/listfile.h"

namespace tessivo {
namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "list fuzzer: %s\n", what);
  std::abort();
}

QByteArrayView view(std::string_view bytes) {
  return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Whether `bytes` are well-formed UTF-8, by Unicode's table of well-formed byte sequences: no
// overlong form, no surrogate, nothing beyond U+10FFFF, no sequence cut short.
bool isWellFormedUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t more = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
      more = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead == 0xE0) {
      more = 2, low = 0xA0;
    } else if (lead == 0xED) {
      more = 2, high = 0x9F;
    } else if (lead >= 0xE1 && lead <= 0xEF) {
      more = 2;
    } else if (lead == 0xF0) {
      more = 3, low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      more = 3;
    } else if (lead == 0xF4) {
      more = 3, high = 0x8F;
    } else {
      return false;
    }
    if (bytes.size() - i - 1 < more) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += more + 1;
  }
  return true;
}

// Whether `bytes` are whole UTF-16 code units, every high surrogate followed by a low one and
// every low one following a high one.
bool isWellFormedUtf16(std::string_view bytes, bool littleEndian) {
  if (bytes.size() % 2 != 0) return false;
  bool wantLow = false;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    const unsigned unit = littleEndian ? first | second << 8 : first << 8 | second;
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (wantLow != low) return false;
    wantLow = high;
  }
  return !wantLow;
}

QString decodeAs(QStringConverter::Encoding encoding, std::string_view bytes) {
  // The mark has been taken off: a mark after it is a character of the text.
  QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(view(bytes));
}

QString decodeCp1252(std::string_view bytes) {
  QStringDecoder decoder("windows-1252");
  return decoder.decode(view(bytes));
}

QString referenceText(std::string_view bytes) {
  QString text;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    const bool littleEndian = bytes.starts_with("\xFF\xFE");
    const std::string_view units = bytes.substr(2);
    text =
        isWellFormedUtf16(units, littleEndian)
            ? decodeAs(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, units)
            : decodeCp1252(bytes);
  } else {
    const std::string_view rest = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    text = isWellFormedUtf8(rest) ? decodeAs(QStringConverter::Utf8, rest) : decodeCp1252(bytes);
  }
  return text.normalized(QString::NormalizationForm_C);
}

// The line rules, read off the whole text: the text ends at the first Ctrl-Z that starts a line
// (lines start at the beginning and after every LF); the rest is cut at every LF; a last line
// that is empty is no word, unless it is the only one; in each line a NUL cuts the word, and
// every CR goes (a CR is either the first half of a CR LF or a lone CR, dropped), leaving the
// word composed; last, the white space (QChar::isSpace) at both ends of the word goes.
Words referenceWords(QStringView text) {
  for (qsizetype start = 0; start < text.size();) {
    if (text[start] == u'\x1a') {
      text.truncate(start);
      break;
    }
    const qsizetype lf = text.indexOf(u'\n', start);
    if (lf < 0) break;
    start = lf + 1;
  }
  QList<QStringView> lines = text.split(u'\n');
  if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
  Words words;
  for (QStringView line : lines) {
    if (const qsizetype nul = line.indexOf(u'\0'); nul >= 0) line.truncate(nul);
    QString word = line.toString();
    word.remove(u'\r');
    word = word.normalized(QString::NormalizationForm_C);
    qsizetype first = 0;
    qsizetype last = word.size();
    while (first < last && word[first].isSpace()) ++first;
    while (last > first && word[last - 1].isSpace()) --last;
    words.push_back(word.sliced(first, last - first));
  }
  return words;
}

void checkLines(const QString& text, const char* what) {
  const Words words = splitListText(text);
  if (words != referenceWords(text)) fail(what);
  if (countListWords(text) != static_cast<qsizetype>(words.size())) {
    fail("countListWords differs from the number of words");
  }
}

// A hash of a bag of words: the same for the same words in any order, and (but for a collision
// of 64-bit hashes) another one when a word is lost, added or changed.
std::uint64_t bagHash(const Words& words) {
  std::uint64_t bag = 0;
  for (const Word& word : words) {
    std::uint64_t h = 0xcbf29ce484222325;  // FNV-1a
    for (const QChar c : word) h = (h ^ c.unicode()) * 0x100000001b3;
    h ^= h >> 29;  // spread the last characters before the sum
    bag += h * 0x9e3779b97f4a7c15;
  }
  return bag;
}

void checkSort(const Words& words) {
  static const WordCollator collator("it_IT");
  Words sorted = words;
  collator.sort(sorted);
  Words expected = words;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const Word& a, const Word& b) { return collator.compare(a, b) < 0; });
  if (sorted == expected) return;
  if (sorted.size() != words.size() || bagHash(sorted) != bagHash(words)) {
    fail("the sort lost or changed a word");
  }
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (collator.compare(sorted[i - 1], sorted[i]) > 0) fail("two sorted words out of order");
  }
  fail("the sort moved equal words out of list order");
}

QStringView referenceListName(QStringView path) {
  for (qsizetype i = path.size(); i > 0; --i) {
    if (path[i - 1] == u'/') {
      path = path.sliced(i);
      break;
    }
  }
  for (qsizetype i = 0; i + 4 <= path.size(); ++i) {
    if (path[i] == u'.' && path[i + 1] == u't' && path[i + 2] == u'x' && path[i + 3] == u't') {
      return path.first(i);
    }
  }
  return path;
}

bool isReferenceWordProcessorFile(std::string_view bytes) {
  using namespace std::string_view_literals;
  return bytes.starts_with("PK\x03\x04"sv) || bytes.starts_with("{\\rtf"sv) ||
         bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv);
}

}  // namespace
}  // namespace tessivo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessivo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const QString text = decodeText(view(bytes));
  if (text != referenceText(bytes)) fail("decodeText differs from the reference");
  checkLines(text, "the words of the decoded text differ from the line rules");
  // Every byte a character of its own: the line rules on text that decoding has not shaped.
  const QString latin1 = QString::fromLatin1(view(bytes));
  checkLines(latin1, "the words of the bytes differ from the line rules");

  const Words words = splitListText(text);
  if (countListLines(view(bytes), textFormOf(view(bytes))) !=
      static_cast<qsizetype>(words.size())) {
    fail("countListLines differs from the number of words of the decoded text");
  }
  checkSort(words);

  if (listName(latin1) != referenceListName(latin1)) fail("listName of the bytes");
  for (const Word& word : words) {
    if (listName(word) != referenceListName(word)) fail("listName of a word");
  }
  if (isWordProcessorFile(view(bytes)) != isReferenceWordProcessorFile(bytes)) {
    fail("isWordProcessorFile differs from the three signatures");
  }
  return 0;
}
