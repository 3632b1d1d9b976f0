#include "platform/wordtext.h"

namespace tessivo {

QString shownText(const QString& word) {
  if (word.size() <= kShownCharacters) return word;
  // A letter written with two UTF-16 units is not cut in half.
  qsizetype cut = kShownCharacters;
  if (word[cut - 1].isHighSurrogate()) --cut;
  return word.first(cut) + QChar(0x2026);
}

}  // namespace tessivo
