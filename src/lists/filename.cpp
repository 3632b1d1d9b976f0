#include "lists/filename.h"

#include <QFile>

namespace tessivo {

namespace {

constexpr char16_t kFirstEscape = 0xDC80;  // for the byte 0x80; bytes below it are ASCII
constexpr char16_t kLastEscape = 0xDCFF;

// The length of the valid UTF-8 sequence at the start of `bytes` (Unicode's table of
// well-formed sequences: no overlong form, no surrogate, nothing past U+10FFFF), or 0.
qsizetype validSequenceAt(QByteArrayView bytes) {
  const auto byte = [&](qsizetype i) { return static_cast<uchar>(bytes[i]); };
  const auto continues = [&](qsizetype i, uchar low = 0x80, uchar high = 0xBF) {
    return i < bytes.size() && byte(i) >= low && byte(i) <= high;
  };
  const uchar first = byte(0);
  if (first < 0x80) return 1;
  if (first >= 0xC2 && first <= 0xDF) return continues(1) ? 2 : 0;
  if (first >= 0xE0 && first <= 0xEF) {
    const uchar low = first == 0xE0 ? 0xA0 : 0x80;
    const uchar high = first == 0xED ? 0x9F : 0xBF;
    return continues(1, low, high) && continues(2) ? 3 : 0;
  }
  if (first >= 0xF0 && first <= 0xF4) {
    const uchar low = first == 0xF0 ? 0x90 : 0x80;
    const uchar high = first == 0xF4 ? 0x8F : 0xBF;
    return continues(1, low, high) && continues(2) && continues(3) ? 4 : 0;
  }
  return 0;
}

// Whether the unit at `at` of `name` is an escaped byte: a lone surrogate of the escapes' range.
bool isEscapeAt(QStringView name, qsizetype at) {
  const char16_t unit = name[at].unicode();
  return unit >= kFirstEscape && unit <= kLastEscape &&
         (at == 0 || !name[at - 1].isHighSurrogate());
}

}  // namespace

QString fileNameFromBytes(QByteArrayView bytes) {
  if (bytes.isValidUtf8()) return QFile::decodeName(bytes.toByteArray());
  QString name;
  name.reserve(bytes.size());
  qsizetype run = 0;  // where the valid UTF-8 not yet taken starts
  for (qsizetype at = 0; at < bytes.size();) {
    if (const qsizetype length = validSequenceAt(bytes.sliced(at)); length > 0) {
      at += length;
      continue;
    }
    name += QString::fromUtf8(bytes.sliced(run, at - run));
    name += QChar(static_cast<char16_t>(0xDC00 + static_cast<uchar>(bytes[at])));
    run = ++at;
  }
  return name + QString::fromUtf8(bytes.sliced(run));
}

QByteArray fileNameBytes(QStringView name) {
  if (!hasEscapedBytes(name)) return QFile::encodeName(name.toString());
  QByteArray bytes;
  qsizetype run = 0;  // where the text not yet taken starts
  for (qsizetype at = 0; at < name.size(); ++at) {
    if (!isEscapeAt(name, at)) continue;
    bytes += name.sliced(run, at - run).toUtf8();
    bytes += static_cast<char>(name[at].unicode() - 0xDC00);
    run = at + 1;
  }
  return bytes + name.sliced(run).toUtf8();
}

bool hasEscapedBytes(QStringView name) {
  for (qsizetype at = 0; at < name.size(); ++at) {
    if (isEscapeAt(name, at)) return true;
  }
  return false;
}

QString shownFileName(QString name) {
  for (qsizetype at = 0; at < name.size(); ++at) {
    if (isEscapeAt(name, at)) name[at] = QChar::ReplacementCharacter;
  }
  return name;
}

}  // namespace tessivo
