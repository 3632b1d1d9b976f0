#pragma once

// What the teacher sets in the list chooser for the games to come: what is hidden, how the
// words are written, how many words a game has. Kept in the settings (lessonsettings.h).

#include <QString>
#include <QStringList>
#include <array>

#include "game/game.h"

namespace tessivo {

// How the words, the result and the letter buttons are written.
enum class LetterCase {
  AsInList,  // as the list has them
  Capitals,  // IN STAMPATO MAIUSCOLO
  Small,     // in stampato minuscolo
};

struct Lesson {
  HideTarget hide = HideTarget::AnyLetter;
  LetterCase letterCase = LetterCase::AsInList;
  int wordsPerGame = 0;  // 0: all
  // The list files always in play (at most kListsInPlay), by their paths.
  QStringList listsInPlay;

  GameOptions gameOptions() const { return {.wordsPerGame = wordsPerGame, .hide = hide}; }
  bool operator==(const Lesson&) const = default;
};

// The choices as the chooser offers them, in its order, with their names and the words that
// name them in the settings file.
struct HideChoice {
  HideTarget target;
  QString name;       // "Le doppie"
  QString shortName;  // for the list label: "doppie"; empty for any letter
  QString key;        // in the settings: "doppie"
};
const std::array<HideChoice, 7>& hideChoices();
const HideChoice& hideChoice(HideTarget target);

struct CaseChoice {
  LetterCase letterCase;
  QString name;  // "IN STAMPATO MAIUSCOLO"
  QString key;   // in the settings: "maiuscolo"
};
const std::array<CaseChoice, 3>& caseChoices();

// The most lists kept always in play: the lists a draw has.
inline constexpr int kListsInPlay = 3;

// The choices of "Parole per partita": 10, 20, or all (0).
inline constexpr std::array<int, 3> kWordsPerGameChoices = {10, 20, 0};

// `text` as `letterCase` writes it, character by character (one character stays one, so that
// places in it keep their meaning).
QString inCase(const QString& text, LetterCase letterCase);

}  // namespace tessivo
