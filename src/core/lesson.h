#pragma once

// What the teacher sets for the games to come: what is hidden, how the words are written, how
// many words a game has, and which lists are always in play. Kept in the settings (settings.h);
// the windows name each choice (ui/lessonnames.h).

#include <QString>
#include <QStringList>
#include <array>

namespace tessivo {

// What a game hides: any letter, or the letters of one difficulty of Italian spelling.
enum class HideTarget {
  AnyLetter,  // any letter
  Vowels,     // A E I O U, accented or not
  Doubles,    // either letter of two equal consonants side by side: PA_LA, PAL_A
  Digraphs,   // the G of GN, the G of GL before I, the C of SC before E or I, the H of CH and GH
  CuQu,       // the C or Q before U and a vowel, the C of CQU: _UORE, _UADERNO, A_QUA
  LetterH,    // any H
  Accents,    // any accented letter
};
inline constexpr std::array<HideTarget, 7> kHideTargets = {
    HideTarget::AnyLetter, HideTarget::Vowels,  HideTarget::Doubles, HideTarget::Digraphs,
    HideTarget::CuQu,      HideTarget::LetterH, HideTarget::Accents};

// How the words, the result and the letter buttons are written.
enum class LetterCase {
  AsInList,  // as the list has them
  Capitals,  // IN STAMPATO MAIUSCOLO
  Small,     // in stampato minuscolo
};
inline constexpr std::array<LetterCase, 3> kLetterCases = {LetterCase::AsInList,
                                                           LetterCase::Capitals, LetterCase::Small};

// The most lists kept always in play: the lists a draw has.
inline constexpr int kListsInPlay = 3;

// The choices of "Parole per partita": 10, 20, or all (0).
inline constexpr std::array<int, 3> kWordsPerGameChoices = {10, 20, 0};

struct Lesson {
  HideTarget hide = HideTarget::AnyLetter;
  LetterCase letterCase = LetterCase::AsInList;
  int wordsPerGame = 0;  // one of kWordsPerGameChoices; 0: all
  // The list files always in play (at most kListsInPlay), by their full paths.
  QStringList listsInPlay;

  bool operator==(const Lesson&) const = default;
};

// `text` as `letterCase` writes it, character by character (one character stays one, so that
// places in it keep their meaning).
QString inCase(const QString& text, LetterCase letterCase);

}  // namespace tessivo
