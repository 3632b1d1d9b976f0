#include "core/lesson.h"

#include <QChar>
#include <QList>

namespace tessivo {

QString inCase(const QString& text, LetterCase letterCase) {
  if (letterCase == LetterCase::AsInList) return text;
  QList<uint> characters = text.toUcs4();
  for (uint& ch : characters) {
    const char32_t changed =
        letterCase == LetterCase::Capitals ? QChar::toUpper(ch) : QChar::toLower(ch);
    // A character keeps its length in UTF-16 units, so that places in the text stay right.
    if (QChar::requiresSurrogates(changed) == QChar::requiresSurrogates(ch)) ch = changed;
  }
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                           characters.size());
}

}  // namespace tessivo
