#pragma once

#include <QString>
#include <array>
#include <vector>

#include "core/words.h"
#include "results/playedgame.h"

namespace tessivo {

// The spelling difficulty a missed letter belongs to, in the order the teacher reads them.
enum class MissKind {
  Doubles,   // doppie
  Accents,   // accenti
  LetterH,   // H
  Digraphs,  // GN, GL, SC, CH, GH
  CuQu,      // CU, QU
  Vowels,    // vocali
  Other,     // altro
};
inline constexpr std::array<MissKind, 7> kMissKinds = {
    MissKind::Doubles, MissKind::Accents, MissKind::LetterH, MissKind::Digraphs,
    MissKind::CuQu,    MissKind::Vowels,  MissKind::Other};

// The difficulty of the letter at `place` (in code points) of `word`, by the places a game
// hiding each difficulty may hide (targetedPlaces). A place of more than one counts once, for
// the first of: doubles, digraphs (the H of CH is a digraph's before it is an H), CU/QU,
// accents (an È is an accent's before it is a vowel), H, vowels; any other place is "other".
MissKind missKindOf(const QString& word, qsizetype place);

// A word missed (not right at the first try, skipped ones included) and how many times.
struct MissedWord {
  QString word;
  int times = 0;
  bool operator==(const MissedWord&) const = default;
};

// How many missed words fall in a difficulty.
struct MissKindCount {
  MissKind kind = MissKind::Other;
  int times = 0;
  bool operator==(const MissKindCount&) const = default;
};

// What the teacher reads of one pupil's games.
struct PupilReport {
  int games = 0;
  int wordsAsked = 0;
  int rightAtFirstTry = 0;
  std::vector<MissedWord> mostMissed;    // most missed first; at most kMostMissed
  std::vector<MissKindCount> missKinds;  // every kind, in the enum's order
};

inline constexpr int kMostMissed = 20;

// The report of `games`: the words missed most often first (equal counts: the one missed
// last first), at most `limit`; the misses of each difficulty.
PupilReport reportOf(const std::vector<PlayedGame>& games, int limit = kMostMissed);

// The words of `report`'s most missed, as a list to play again.
Words replayWords(const PupilReport& report);

// Right at the first try of `asked`, in percent, rounded; 0 when nothing was asked.
int percentOf(int right, int asked);

}  // namespace tessivo
