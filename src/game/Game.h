#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Words.h"
#include "game/GameView.h"

namespace tessivo {

// How an offered character was judged.
enum class Verdict {
  Ignored,  // no word is waiting for an answer: no words, a pause, or the game is over
  Right,    // the hidden character: the game pauses, then goes on at EndPause()
  Wrong,
};

// One game through the active word list: each non-empty word once, in random order, with one
// random character hidden. The list belongs to the caller; the game reads it from NewGame() on,
// and a list that changes size under a game ends that game's input until the next NewGame().
class Game {
 public:
  Game(const Words& wordList, GameView& view, RandomSource& random);

  // Starts a game on the words of the list now; the result and score fields keep their texts.
  void NewGame();

  // Judges `ch`: "a" to "z" count as "A" to "Z"; every other byte, accented letters included,
  // must match the hidden character exactly.
  Verdict CheckLetter(char ch);

  // Ends the pause after a right answer: empties the result, then the next word or the end.
  void EndPause();

  // Skips to the next word, if there is one; the skipped word counts as shown.
  void Skip();

  int Score() const { return FScore; }
  int Asked() const { return FAsked; }
  const Word& ShownWord() const { return FWord; }
  bool IsPausing() const { return FPhase == Phase::Pausing; }
  bool IsOver() const { return FPhase == Phase::Over; }

 private:
  enum class Phase { NoWord, Playing, Pausing, Over };

  bool InPlay() const { return FPhase == Phase::Playing && FWordList.size() == FListSize; }
  void NextWord();
  void EndCheck();
  std::string ScoreText() const;

  const Words& FWordList;
  GameView& FView;
  RandomSource& FRandom;

  Word FWord;  // the word as shown, with "_" in place of the hidden character
  char FMissingLetter = 0;
  int FScore = 0;  // right answers
  int FAsked = 0;  // words shown, skipped ones and the current one included
  std::size_t FWordIndex = 0;
  std::size_t FMissingPos = 0;  // 1-based
  int FWordCount = 0;           // non-empty words in the list when the game began
  // Indexes of the non-empty words not shown yet: any list length, O(1) per word.
  std::vector<std::size_t> FUnused;
  std::size_t FListSize = 0;
  Phase FPhase = Phase::NoWord;
};

// "a" to "z" upper-cased; every other byte unchanged.
char UpCase(char ch);

}  // namespace tessivo
