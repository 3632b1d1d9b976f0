#include "core/textdecoder.h"

#include <unicode/unorm2.h>

#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace tessivo {

namespace {

constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");
constexpr QByteArrayView kUtf16LeMark("\xFF\xFE");
constexpr QByteArrayView kUtf16BeMark("\xFE\xFF");

// Whether `text` holds a surrogate that is not half of a pair.
bool hasUnpairedSurrogate(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else if (text[i].isSurrogate()) {
      return true;
    }
  }
  return false;
}

// `bytes` decoded as `encoding`, or nothing when they are not valid in it. Qt's UTF-16 decoder
// reports neither an odd last byte (it gives a replacement character) nor a surrogate without
// its other half (it keeps it): both are looked for here.
std::optional<QString> decodeStrictly(QStringConverter::Encoding encoding, QByteArrayView bytes) {
  const bool utf16 = encoding != QStringConverter::Utf8;
  if (utf16 && bytes.size() % 2 != 0) return std::nullopt;
  QStringDecoder decoder(
      encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  QString text = decoder.decode(bytes);
  if (decoder.hasError() || (utf16 && hasUnpairedSurrogate(text))) return std::nullopt;
  return text;
}

QString decodeCp1252(QByteArrayView bytes) {
  QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
  return decoder.decode(bytes);
}

QString decodeBytes(QByteArrayView bytes) {
  if (bytes.startsWith(kUtf16LeMark) || bytes.startsWith(kUtf16BeMark)) {
    const auto encoding =
        bytes.startsWith(kUtf16LeMark) ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
    if (std::optional<QString> text = decodeStrictly(encoding, bytes.sliced(2))) return *text;
    return decodeCp1252(bytes);
  }
  const QByteArrayView afterMark = bytes.startsWith(kUtf8Mark) ? bytes.sliced(3) : bytes;
  if (afterMark.isValidUtf8()) {
    // A second mark is the text's own, and kept.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(afterMark);
  }
  return decodeCp1252(bytes);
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

QString decodeText(QByteArrayView bytes) {
  return composedText(decodeBytes(bytes));
}

bool isWordProcessorFile(QByteArrayView bytes) {
  return bytes.startsWith("PK\x03\x04") || bytes.startsWith("{\\rtf") ||
         bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

}  // namespace tessivo
