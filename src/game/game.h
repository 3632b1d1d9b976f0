#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/randomsource.h"
#include "core/words.h"
#include "game/gameview.h"

namespace tessivo {

// How an offered character was judged.
enum class Verdict {
  Ignored,  // no word is waiting for an answer: no words, a word solved, or the game is over
  Right,    // the hidden character: the word is solved, and the game waits for goOn()
  Wrong,
};

// One game through a list of words: each non-empty word once, in random order, with one random
// character hidden. The game shares the list it is given, which nobody changes any more. It
// reports what happens to its view as data; the view puts it into words.
class Game {
 public:
  Game(GameView& view, RandomSource& random);

  // Starts a game on `words`; the result and score fields keep their texts. When `words` holds
  // no word to show, there is no game: the view shows that no word is waiting.
  void newGame(WordsSnapshot words);

  // Ends the game under way without a word (its list is gone): the view shows that no word is
  // waiting, and nothing is judged or skipped until the next game.
  void stop();

  // Easy mode: a wrong answer leaves the word on screen for another try.
  void setEasyMode(bool on) { m_easyMode = on; }
  bool easyMode() const { return m_easyMode; }

  // Judges `ch`: it and the hidden character are compared as capitals (upCase), so "a" counts
  // as "A" and "č" as "Č", whichever of them the word holds. After Verdict::Right the word is
  // solved: the caller keeps it on screen for a while, then calls goOn().
  Verdict judge(char32_t ch);

  // After a solved word: empties the result, then the next word or the end.
  void goOn();

  // Skips to the next word, if there is one; the skipped word counts as shown, and as missed.
  void skip();

  int score() const { return m_score; }
  int asked() const { return m_asked; }
  const Word& shownWord() const { return m_shownWord; }
  bool isSolved() const { return m_phase == Phase::Solved; }
  bool isOver() const { return m_phase == Phase::Over; }

 private:
  enum class Phase { NoWord, Playing, Solved, Over };

  void nextWord();
  void endCheck();
  void noteMissed();

  GameView& m_view;
  RandomSource& m_random;
  bool m_easyMode = true;

  WordsSnapshot m_words;
  Word m_shownWord;  // the word as shown, with "_" in place of the hidden character
  char32_t m_hidden = 0;
  int m_score = 0;  // right answers
  int m_asked = 0;  // words shown, skipped ones and the current one included
  std::size_t m_wordIndex = 0;
  // Indexes of the non-empty words not shown yet: any list length, O(1) per word.
  std::vector<std::size_t> m_unused;
  // Indexes of the words missed so far, in the order they were asked.
  std::vector<std::size_t> m_missed;
  bool m_currentMissed = false;  // the word on screen is in m_missed
  Phase m_phase = Phase::NoWord;
};

// A character as a capital, by Unicode's simple case mapping: "a" becomes "A", "č" "Č"; a
// character without a single capital ("ß") stays as it is.
char32_t upCase(char32_t ch);

// The characters a player may need beyond "A" to "Z" to answer any word of `words`: every
// character of them, as a capital, other than "A" to "Z", once each, in the order of their
// code points.
std::u32string charactersBeyondAToZ(const Words& words);

}  // namespace tessivo
