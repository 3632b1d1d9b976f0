#include "game/hidingplaces.h"

#include <QChar>
#include <QString>

namespace tessivo {

namespace {

// A character without its accents, as a capital: "è" is "E", "Ç" is "C". Characters made of no
// other (Œ, Ł) stay as they are.
char32_t baseCapital(char32_t ch) {
  if (ch >= 0x80) {
    for (int depth = 0; depth < 4 && QChar::decompositionTag(ch) == QChar::Canonical; ++depth) {
      const QString parts = QChar::decomposition(ch);
      if (parts.isEmpty()) break;
      ch = parts.front().isHighSurrogate() && parts.size() > 1
               ? QChar::surrogateToUcs4(parts[0], parts[1])
               : parts.front().unicode();
    }
  }
  return QChar::toUpper(ch);
}

// Whether `ch` is a letter with an accent: a letter that is another letter and marks.
bool isAccented(char32_t ch) {
  return isHideableLetter(ch) && QChar::decompositionTag(ch) == QChar::Canonical &&
         baseCapital(ch) != QChar::toUpper(ch);
}

bool isVowel(char32_t base) {
  return base == U'A' || base == U'E' || base == U'I' || base == U'O' || base == U'U';
}

}  // namespace

bool isHideableLetter(char32_t ch) {
  return QChar::isLetter(ch) && ch != U'\u02BC';
}

std::vector<std::size_t> targetedPlaces(const std::u32string& word, HideTarget target) {
  const std::size_t n = word.size();
  std::u32string bases(n, U'\0');
  for (std::size_t i = 0; i < n; ++i) {
    if (isHideableLetter(word[i])) bases[i] = baseCapital(word[i]);
  }
  // The base capital at `i`, or none beyond the word and for what is no letter.
  const auto at = [&](std::size_t i) { return i < n ? bases[i] : U'\0'; };
  const auto isConsonant = [&](std::size_t i) { return at(i) != U'\0' && !isVowel(at(i)); };

  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < n; ++i) {
    if (bases[i] == U'\0') continue;
    const char32_t b = bases[i];
    const char32_t before = i > 0 ? bases[i - 1] : U'\0';
    bool targeted = false;
    switch (target) {
      case HideTarget::AnyLetter:
        targeted = true;
        break;
      case HideTarget::Vowels:
        targeted = isVowel(b);
        break;
      case HideTarget::Doubles:
        targeted = isConsonant(i) && ((i > 0 && before == b) || at(i + 1) == b);
        break;
      case HideTarget::Digraphs:
        targeted = (b == U'G' && at(i + 1) == U'N') ||
                   (b == U'G' && at(i + 1) == U'L' && at(i + 2) == U'I') ||
                   (b == U'C' && before == U'S' && (at(i + 1) == U'E' || at(i + 1) == U'I')) ||
                   (b == U'H' && (before == U'C' || before == U'G'));
        break;
      case HideTarget::CuQu:
        targeted = ((b == U'C' || b == U'Q') && at(i + 1) == U'U' && isVowel(at(i + 2))) ||
                   (b == U'C' && at(i + 1) == U'Q' && at(i + 2) == U'U');
        break;
      case HideTarget::LetterH:
        targeted = b == U'H';
        break;
      case HideTarget::Accents:
        targeted = isAccented(word[i]);
        break;
    }
    if (targeted) places.push_back(i);
  }
  return places;
}

}  // namespace tessivo
