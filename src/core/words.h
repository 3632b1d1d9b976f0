#pragma once

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace tessivo {

// A word is one line of a list file, as Unicode text in composed form (NFC). Nothing in the
// program changes a word once it has been read.
using Word = QString;

// A plain ordered list of words.
using Words = std::vector<Word>;

// A list of words that nobody changes any more; holders share it instead of copying it.
using WordsSnapshot = std::shared_ptr<const Words>;

inline WordsSnapshot makeSnapshot(Words words) {
  return std::make_shared<const Words>(std::move(words));
}

// The most UTF-16 units of a word that are shown, said, laid out or looked into: a list may hold
// a "word" of millions of characters, which no window can show, whose layout would take minutes
// and whose letters, spelled out, no child would sit through. A word is played whole, but its
// hidden letter is among the characters shown.
inline constexpr qsizetype kShownCharacters = 200;

// How many of the UTF-16 units at the start of `word` are shown: all up to kShownCharacters,
// else kShownCharacters, or one fewer where the cut would halve a character written with two.
inline qsizetype shownUnits(QStringView word) {
  if (word.size() <= kShownCharacters) return word.size();
  return word[kShownCharacters - 1].isHighSurrogate() ? kShownCharacters - 1 : kShownCharacters;
}

// A word as the screen shows it: whole up to kShownCharacters, else its first shownUnits()
// followed by "…".
inline QString shownText(const QString& word) {
  if (word.size() <= kShownCharacters) return word;
  return word.first(shownUnits(word)) + QChar(0x2026);
}

}  // namespace tessivo
