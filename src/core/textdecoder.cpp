#include "core/textdecoder.h"

#include <unicode/unorm2.h>

#include <QStringDecoder>
#include <algorithm>

namespace tessivo {

namespace {

constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");
constexpr QByteArrayView kUtf16LeMark("\xFF\xFE");
constexpr QByteArrayView kUtf16BeMark("\xFE\xFF");

// Whether the UTF-16 units of `bytes` (big-endian or not) are a text: whole units, and no
// surrogate that is not half of a pair. Qt's decoder reports neither an odd last byte (it gives
// a replacement character) nor a lone surrogate (it keeps it).
bool isValidUtf16(QByteArrayView bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return false;
  const qsizetype units = bytes.size() / 2;
  const auto unitAt = [&](qsizetype i) {
    const auto first = static_cast<char16_t>(static_cast<uchar>(bytes[2 * i]));
    const auto second = static_cast<char16_t>(static_cast<uchar>(bytes[2 * i + 1]));
    return static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
  };
  for (qsizetype i = 0; i < units; ++i) {
    const char16_t unit = unitAt(i);
    if (QChar::isHighSurrogate(unit) && i + 1 < units && QChar::isLowSurrogate(unitAt(i + 1))) {
      ++i;
    } else if (QChar::isSurrogate(unit)) {
      return false;
    }
  }
  return true;
}

QString decodeCp1252(QByteArrayView bytes) {
  QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
  return decoder.decode(bytes);
}

}  // namespace

// ICU's composition takes time in proportion to the text, where Qt's grows with the square of a
// long line's combining accents.
QString composedText(QString text) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  const auto* units = reinterpret_cast<const UChar*>(text.utf16());
  const auto length = static_cast<int32_t>(text.size());
  const int32_t done =
      U_SUCCESS(status) ? unorm2_spanQuickCheckYes(nfc, units, length, &status) : 0;
  if (U_FAILURE(status)) return text.normalized(QString::NormalizationForm_C);
  if (done == length) return text;
  // The part from the first character that may change on, composed; it starts at a boundary
  // of composition, so the part before it stays as it is.
  const int32_t rest = length - done;
  QString result(done + rest, Qt::Uninitialized);
  std::copy_n(text.constData(), done, result.data());
  auto* out = reinterpret_cast<UChar*>(result.data()) + done;
  int32_t made = unorm2_normalize(nfc, units + done, rest, out, rest, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    // A few characters compose to more than themselves.
    status = U_ZERO_ERROR;
    result.resize(done + made);
    out = reinterpret_cast<UChar*>(result.data()) + done;
    made = unorm2_normalize(nfc, units + done, rest, out, made, &status);
  }
  if (U_FAILURE(status)) return text.normalized(QString::NormalizationForm_C);
  result.resize(done + made);
  return result;
}

TextForm textFormOf(QByteArrayView bytes) {
  using Encoding = TextForm::Encoding;
  if (bytes.startsWith(kUtf16LeMark) || bytes.startsWith(kUtf16BeMark)) {
    const bool bigEndian = bytes.startsWith(kUtf16BeMark);
    if (!isValidUtf16(bytes.sliced(2), bigEndian)) return {Encoding::Cp1252, 0};
    return {bigEndian ? Encoding::Utf16BE : Encoding::Utf16LE, 2};
  }
  const qsizetype start = bytes.startsWith(kUtf8Mark) ? kUtf8Mark.size() : 0;
  if (bytes.sliced(start).isValidUtf8()) return {Encoding::Utf8, start};
  return {Encoding::Cp1252, 0};
}

QString decodeText(QByteArrayView bytes) {
  return decodeText(bytes, textFormOf(bytes));
}

QString decodeText(QByteArrayView bytes, const TextForm& form) {
  const QByteArrayView text = bytes.sliced(form.start);
  switch (form.encoding) {
    case TextForm::Encoding::Cp1252:
      return composedText(decodeCp1252(text));
    case TextForm::Encoding::Utf8:
    case TextForm::Encoding::Utf16LE:
    case TextForm::Encoding::Utf16BE:
      break;
  }
  const QStringConverter::Encoding encoding =
      form.encoding == TextForm::Encoding::Utf8      ? QStringConverter::Utf8
      : form.encoding == TextForm::Encoding::Utf16LE ? QStringConverter::Utf16LE
                                                     : QStringConverter::Utf16BE;
  // A second mark is the text's own, and kept.
  QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
  return composedText(decoder.decode(text));
}

bool isWordProcessorFile(QByteArrayView bytes) {
  return bytes.startsWith("PK\x03\x04") || bytes.startsWith("{\\rtf") ||
         bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

}  // namespace tessivo
