#include "core/lesson.h"

#include <QChar>

namespace tessivo {

QString inCase(const QString& text, LetterCase letterCase) {
  if (letterCase == LetterCase::AsInList) return text;
  const auto changed = [letterCase](char32_t ch) -> char32_t {
    return letterCase == LetterCase::Capitals ? QChar::toUpper(ch) : QChar::toLower(ch);
  };
  // Changed in place, in UTF-16: a word may be megabytes long. A character keeps its length in
  // UTF-16 units, so that places in the text stay right.
  QString result = text;
  QChar* units = result.data();
  const qsizetype size = result.size();
  for (qsizetype i = 0; i < size; ++i) {
    if (units[i].isHighSurrogate() && i + 1 < size && units[i + 1].isLowSurrogate()) {
      const char32_t ch = changed(QChar::surrogateToUcs4(units[i], units[i + 1]));
      if (QChar::requiresSurrogates(ch)) {
        units[i] = QChar(QChar::highSurrogate(ch));
        units[i + 1] = QChar(QChar::lowSurrogate(ch));
      }
      ++i;
    } else if (const char32_t ch = changed(units[i].unicode()); !QChar::requiresSurrogates(ch)) {
      units[i] = QChar(static_cast<char16_t>(ch));
    }
  }
  return result;
}

}  // namespace tessivo
