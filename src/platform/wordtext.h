#pragma once

#include <QString>

namespace tessivo {

// The most characters of a word that the screen lays out: a list may hold a "word" of millions
// of characters, which no window can show but which would take minutes to lay out.
inline constexpr qsizetype kShownCharacters = 200;

// A word as the screen shows it: whole up to kShownCharacters, else its first kShownCharacters
// followed by "…".
QString shownText(const QString& word);

}  // namespace tessivo
