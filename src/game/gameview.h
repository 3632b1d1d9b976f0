#pragma once

#include <cstddef>
#include <string>

#include "core/words.h"

namespace tessivo {

// What became of one offered character.
struct Answer {
  char32_t offered = 0;  // the character offered, as a capital
  bool right = false;
  int score = 0;  // right answers in this game so far
  int asked = 0;  // words shown in this game so far, the current one included
  // After a wrong answer that leaves no second try: the word, whole, and where in it (in UTF-16
  // units) the hidden character is. Empty otherwise.
  Word rightWord;
  qsizetype hiddenAt = 0;
  qsizetype hiddenLength = 0;
};

// Where a game is: the word on screen is the `number`th of `total`.
struct Progress {
  int number = 0;
  int total = 0;
};

// How a game ended.
struct GameOver {
  int score = 0;
  int asked = 0;
  int firstTry = 0;  // words answered right at the first try
  // The words answered wrong at least once or skipped, whole, in the order they were asked;
  // a word that came up twice is here once.
  Words missed;
};

// A word that has ended: answered right, answered wrong with no second try, or skipped; or, when
// the game is left, a word on screen for which letters were offered.
struct EndedWord {
  Word word;                 // as the list has it
  std::size_t hiddenAt = 0;  // where the hidden letter is, in code points
  char32_t hidden = 0;       // the letter hidden there, as the list has it
  std::u32string offered;    // every character offered for it, as capitals, in order
  bool rightAtFirstTry = false;
  bool skipped = false;
  bool operator==(const EndedWord&) const = default;
};

// What the game shows and asks of the window around it: the game reports what happened, the
// window puts it into words.
class GameView {
 public:
  virtual ~GameView() = default;

  // A new word to answer: `word` as the list has it, `shown` as the screen shows it (shownText,
  // core/words.h) with "_" in place of its hidden character, which is always among the
  // characters shown.
  virtual void showNewWord(const Word& word, const Word& shown, Progress progress) = 0;
  // The word just answered right, whole.
  virtual void showSolvedWord(const Word& word) = 0;
  // No word is waiting: the word panel shows its starting text, result and score are empty.
  virtual void showNoWord() = 0;
  // An offered character was judged; a wrong answer warns. Returns at once. After a wrong
  // answer with `rightWord`, the word stays on screen whole until the game goes on.
  virtual void showAnswer(const Answer& answer) = 0;
  // The game goes on after a word was shown whole: its result goes.
  virtual void clearResult() = 0;
  // A word has ended (after its answer is shown, before the next word or the end).
  virtual void wordEnded(const EndedWord& word) = 0;
  // The game is over.
  virtual void showGameOver(const GameOver& end) = 0;
};

}  // namespace tessivo
