#include "platform/wordtext.h"

#include <QFile>

#include "core/cp1252.h"

namespace tessivo {

QString decodeCp1252(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char b : bytes) *out++ = QChar(cp1252ToUnicode(static_cast<unsigned char>(b)));
  return text;
}

QString shownText(std::string_view bytes) {
  if (bytes.size() <= kShownCharacters) return decodeCp1252(bytes);
  return decodeCp1252(bytes.substr(0, kShownCharacters)) + QChar(0x2026);
}

QString fileNameText(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

}  // namespace tessivo
