#include "lists/listtextdecoder.h"

#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/cp1252.h"

namespace tessivo {

static_assert(std::is_same_v<UChar, char16_t>, "ICU's UTF-16 units are char16_t");

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::size_t kLongestMark = 3;

// The room of the buffer that decoded text is checked in, in UTF-16 units.
constexpr std::size_t kScratchUnits = std::size_t{1} << 15;

// The longest stretch of text without a normalisation boundary that is kept waiting for the
// next piece. Past a boundary, no character combines with the ones before it; every character
// after the first of such a stretch combines with what comes before, and a stretch that is all
// code page 1252 once normalised is at most a letter and two marks (each 1252 letter is at most
// two characters decomposed). A longer stretch cannot be converted, so there is no need to wait.
constexpr std::size_t kLongestUnbrokenRun = 64;

// The position of the first byte of `bytes` that is not ASCII, or npos.
std::size_t firstNonAscii(std::string_view bytes) {
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, bytes.data() + i, 8);
    if ((eight & 0x8080808080808080u) != 0) break;
  }
  for (; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return i;
  }
  return std::string_view::npos;
}

// An ICU converter from `name` to UTF-16 that stops at the first byte sequence that is not valid.
std::unique_ptr<UConverter, void (*)(UConverter*)> openConverter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(name, &status),
                                                               &ucnv_close);
  if (U_SUCCESS(status)) {
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
  }
  if (U_FAILURE(status)) throw std::bad_alloc();  // ICU could not make it
  return converter;
}

// The UTF-16 unit of the ASCII character `c` as it lies in memory, for text in `encoding`.
char16_t unitOf(ListEncoding encoding, char c) {
  const char bytes[2] = {encoding == ListEncoding::Utf16Le ? c : '\0',
                         encoding == ListEncoding::Utf16Le ? '\0' : c};
  char16_t unit;
  std::memcpy(&unit, bytes, sizeof unit);
  return unit;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ListTextSurvey

ListTextSurvey::ListTextSurvey() : m_utf8(nullptr, &ucnv_close) {}

ListTextSurvey::~ListTextSurvey() = default;

void ListTextSurvey::feed(std::string_view bytes) {
  m_bytes.feed(bytes.data(), bytes.size());
  checkUtf8(bytes, false);
  if (!m_markKnown) {
    // The byte-order mark, if any, is known once the first three bytes are in.
    const std::size_t take = std::min(kLongestMark - m_start.size(), bytes.size());
    m_start.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (m_start.size() < kLongestMark) return;
    recogniseMark();
  }
  if (m_afterUtf8Mark) m_afterUtf8Mark->feed(bytes.data(), bytes.size());
  if (m_utf16) feedUtf16(bytes);
}

void ListTextSurvey::finish() {
  if (!m_markKnown) recogniseMark();  // a text of fewer than three bytes
  checkUtf8({}, true);
}

void ListTextSurvey::recogniseMark() {
  m_markKnown = true;
  const std::string_view start = m_start;
  if (start.starts_with(kUtf8Mark)) {
    m_afterUtf8Mark.emplace('\n', '\x1a');
  } else if (start.starts_with(kUtf16LeMark) || start.starts_with(kUtf16BeMark)) {
    m_utf16Encoding =
        start.starts_with(kUtf16LeMark) ? ListEncoding::Utf16Le : ListEncoding::Utf16Be;
    m_utf16.emplace(unitOf(m_utf16Encoding, '\n'), unitOf(m_utf16Encoding, '\x1a'));
    feedUtf16(start.substr(kUtf16LeMark.size()));
  }
}

ListEncoding ListTextSurvey::encoding() const {
  if (m_utf16) return m_utf16Encoding;
  // A UTF-8 byte-order mark is not ASCII either.
  if (m_validUtf8 && m_nonAscii) return ListEncoding::Utf8;
  return ListEncoding::Cp1252;
}

std::size_t ListTextSurvey::words(ListEncoding encoding) const {
  switch (encoding) {
    case ListEncoding::Cp1252:
      break;
    case ListEncoding::Utf8:
      if (m_afterUtf8Mark) return m_afterUtf8Mark->count();
      break;
    case ListEncoding::Utf16Le:
    case ListEncoding::Utf16Be:
      if (m_utf16) return m_utf16->count();
      break;
  }
  return m_bytes.count();
}

void ListTextSurvey::feedUtf16(std::string_view bytes) {
  // The units are copied out to a buffer of their own: the bytes may lie at any address.
  m_scratch.resize(kScratchUnits);
  while (!bytes.empty()) {
    std::size_t units = 0;
    if (m_oddByte) {
      const char pair[2] = {*m_oddByte, bytes[0]};
      std::memcpy(m_scratch.data(), pair, 2);
      m_oddByte.reset();
      bytes.remove_prefix(1);
      units = 1;
    }
    const std::size_t take = std::min(bytes.size() / 2, kScratchUnits - units);
    std::memcpy(m_scratch.data() + units, bytes.data(), take * 2);
    units += take;
    bytes.remove_prefix(take * 2);
    m_utf16->feed(m_scratch.data(), units);
    if (bytes.size() == 1) {
      m_oddByte = bytes[0];
      bytes = {};
    }
  }
}

void ListTextSurvey::checkUtf8(std::string_view bytes, bool flush) {
  if (!m_validUtf8) return;
  if (!m_nonAscii) {
    // ASCII is valid UTF-8: the converter starts at the first other byte.
    const std::size_t at = firstNonAscii(bytes);
    if (at == std::string_view::npos) return;
    m_nonAscii = true;
    bytes.remove_prefix(at);
    m_utf8 = openConverter("UTF-8");
  }
  m_scratch.resize(kScratchUnits);
  const char* source = bytes.data();
  const char* const sourceEnd = source + bytes.size();
  for (;;) {
    UChar* target = m_scratch.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(m_utf8.get(), &target, m_scratch.data() + m_scratch.size(), &source, sourceEnd,
                   nullptr, flush, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) continue;  // more of the same piece
    if (U_FAILURE(status)) {
      m_validUtf8 = false;
      m_utf8.reset();
    }
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// ListTextDecoder

ListTextDecoder::ListTextDecoder(ListEncoding encoding, ListTextReader* reader)
    : m_reader(reader),
      m_converter(openConverter(encoding == ListEncoding::Utf8      ? "UTF-8"
                                : encoding == ListEncoding::Utf16Le ? "UTF-16LE"
                                                                    : "UTF-16BE")) {
  UErrorCode status = U_ZERO_ERROR;
  m_nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) throw std::bad_alloc();
}

ListTextDecoder::~ListTextDecoder() = default;

bool ListTextDecoder::feed(std::string_view bytes) {
  m_failed = m_failed || !decode(bytes, false) || !convertReady(false);
  return !m_failed;
}

bool ListTextDecoder::finish() {
  m_failed = m_failed || !decode({}, true) || !convertReady(true);
  if (!m_failed && m_reader) m_reader->finish();
  return !m_failed;
}

bool ListTextDecoder::decode(std::string_view bytes, bool flush) {
  // A byte gives at most one UTF-16 unit (UTF-8 bytes of ASCII), and the converter may hold
  // back a few bytes of a character from the last piece.
  const std::size_t before = m_text.size();
  m_text.resize(before + bytes.size() + 4);
  UChar* target = m_text.data() + before;
  const char* source = bytes.data();
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUnicode(m_converter.get(), &target, m_text.data() + m_text.size(), &source,
                 source + bytes.size(), nullptr, flush, &status);
  m_text.resize(static_cast<std::size_t>(target - m_text.data()));
  if (U_FAILURE(status)) return false;
  // The byte-order mark is U+FEFF at the start of the text; anywhere else it is a character
  // that code page 1252 lacks.
  if (!m_started && !m_text.empty()) {
    m_started = true;
    if (m_text.front() == u'\uFEFF') m_text.erase(m_text.begin());
  }
  return true;
}

bool ListTextDecoder::convertReady(bool atEnd) {
  // What follows the last normalisation boundary may still combine with the next piece's
  // first characters; the text before it is normalised now.
  std::size_t ready = m_text.size();
  if (!atEnd) {
    auto at = static_cast<int32_t>(m_text.size());
    ready = 0;
    while (at > 0) {
      UChar32 c;
      U16_PREV(m_text.data(), 0, at, c);
      if (unorm2_hasBoundaryBefore(m_nfc, c)) {
        ready = static_cast<std::size_t>(at);
        break;
      }
      if (m_text.size() - static_cast<std::size_t>(at) > kLongestUnbrokenRun) return false;
    }
  }
  if (ready == 0) return true;

  const UChar* const text = m_text.data();
  const auto length = static_cast<int32_t>(ready);
  UErrorCode status = U_ZERO_ERROR;
  // Most text is in NFC already: it goes as it is, up to where it may not be.
  const int32_t normal = unorm2_spanQuickCheckYes(m_nfc, text, length, &status);
  if (U_FAILURE(status)) throw std::bad_alloc();
  if (!encode(text, static_cast<std::size_t>(normal))) return false;
  if (normal < length) {
    m_normal.resize(std::max(m_normal.capacity(), ready - static_cast<std::size_t>(normal)));
    int32_t got = unorm2_normalize(m_nfc, text + normal, length - normal, m_normal.data(),
                                   static_cast<int32_t>(m_normal.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      status = U_ZERO_ERROR;
      m_normal.resize(static_cast<std::size_t>(got));
      got = unorm2_normalize(m_nfc, text + normal, length - normal, m_normal.data(), got, &status);
    }
    if (U_FAILURE(status)) throw std::bad_alloc();
    if (!encode(m_normal.data(), static_cast<std::size_t>(got))) return false;
  }
  m_text.erase(m_text.begin(), m_text.begin() + length);
  return true;
}

bool ListTextDecoder::encode(const char16_t* text, std::size_t length) {
  m_out.resize(length);
  std::size_t out = 0;
  for (std::size_t i = 0; i < length;) {
    if (text[i] < 0x80) {
      m_out[out++] = static_cast<char>(text[i++]);
      continue;
    }
    UChar32 c;
    U16_NEXT(text, i, length, c);
    const char byte = unicodeToCp1252(static_cast<char32_t>(c), '?');
    if (byte == '?') return false;  // not ASCII, so the character is not in code page 1252
    m_out[out++] = byte;
  }
  m_out.resize(out);
  if (m_reader) m_reader->feed(m_out);
  return true;
}

// ---------------------------------------------------------------------------------------------

bool readListText(const ListTextPass& pass, Words& words, std::size_t maxWords) {
  ListTextSurvey survey;
  pass([&](std::string_view bytes) {
    survey.feed(bytes);
    return true;
  });
  survey.finish();

  const std::size_t before = words.size();
  // The text may change between the passes: the words read are counted too.
  const auto tooMany = [&] { return words.size() - before > maxWords; };
  const auto dropWords = [&] {
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(before), words.end());
  };

  // Converts the text for `reader`, or only to see whether it converts when there is none.
  const auto convert = [&](ListEncoding encoding, ListTextReader* reader) {
    ListTextDecoder decoder(encoding, reader);
    bool converts = true;
    pass([&](std::string_view bytes) {
      converts = decoder.feed(bytes);
      return converts && !tooMany();
    });
    return converts && !tooMany() && decoder.finish();
  };

  const ListEncoding encoding = survey.encoding();
  if (encoding != ListEncoding::Cp1252) {
    if (survey.words(encoding) > maxWords) {
      // Too many words, unless the text does not convert: its words are then those of its bytes.
      if (convert(encoding, nullptr)) return false;
    } else {
      words.reserve(before + survey.words(encoding));
      ListTextReader reader(words);
      const bool converted = convert(encoding, &reader);
      if (tooMany()) {
        dropWords();
        return false;
      }
      if (converted) return true;
      dropWords();
    }
  }

  if (survey.words(ListEncoding::Cp1252) > maxWords) return false;
  words.reserve(before + survey.words(ListEncoding::Cp1252));
  ListTextReader reader(words);
  pass([&](std::string_view bytes) {
    reader.feed(bytes);
    return !reader.ended() && !tooMany();
  });
  reader.finish();
  if (tooMany()) {
    dropWords();
    return false;
  }
  return true;
}

}  // namespace tessivo
