#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/randomsource.h"
#include "core/words.h"
#include "game/gameview.h"
#include "game/hidingplaces.h"

namespace tessivo {

// How a game is played.
struct GameOptions {
  int wordsPerGame = 0;  // 0: all the words that fit
  HideTarget hide = HideTarget::AnyLetter;
};

// How an offered character was judged.
enum class Verdict {
  Ignored,  // no word is waiting for an answer: no words, a word shown whole, or the game is over
  Right,    // a right letter: the word is solved, and the game waits for goOn()
  Wrong,    // without easy mode, the word is then shown whole, and the game waits for goOn()
};

// One game through a list of words: each word that has two letters or more, and a place the game
// aims at (GameOptions::hide), once (or as many of them as a game is set to have), in random
// order, with one of those letters hidden at random. Only what is shown of a word counts (its
// first kShownCharacters UTF-16 units, see core/words.h): the hidden letter is always on screen,
// while the word is played, judged and reported whole. Where the list
// allows, the letter hidden is one that no other letter could replace to make another word of the
// list (of GIÀ and GIÙ, the G or the I); where every letter of a word could be so replaced, each
// letter that makes a word of the list is right. The game shares the list it is given, which nobody
// changes any more. It reports what happens to its view as data; the view puts it into words.
class Game {
 public:
  Game(GameView& view, RandomSource& random);

  // Starts a game on `words` as `options` say; the result and score fields keep their texts.
  // When `words` holds no word to show, there is no game: the view shows that no word is
  // waiting.
  void newGame(WordsSnapshot words, GameOptions options = {});

  // Ends the game under way without a word (its list is gone): the view shows that no word is
  // waiting, and nothing is judged or skipped until the next game.
  void stop();

  // Easy mode: a wrong answer leaves the word on screen for another try. Without it, a wrong
  // answer shows the word whole, as a right one does, and the game goes on at goOn().
  void setEasyMode(bool on) { m_easyMode = on; }
  bool easyMode() const { return m_easyMode; }

  // Judges `ch`: it and the hidden letter are compared in their answer forms (answerForm), so
  // "a" counts as "A" and "č" as "Č", whichever of them the word holds. After Verdict::Right the
  // word is solved: the caller keeps it on screen for a while, then calls goOn(); so too after
  // Verdict::Wrong when isWaiting().
  Verdict judge(char32_t ch);

  // After a word shown whole: empties the result, then the next word or the end.
  void goOn();

  // Skips to the next word, or on the last word ends the game; the skipped word counts as shown,
  // and as missed.
  void skip();

  // The word on screen as it ends when the game is left now: none unless a word waits for an
  // answer and characters were offered for it (it is then not right at the first try).
  std::optional<EndedWord> unfinishedWord() const;

  int score() const { return m_score; }
  int asked() const { return m_asked; }
  // The word on screen as shown (shownText), with "_" in place of its hidden character.
  const Word& shownWord() const { return m_shownWord; }
  int firstTry() const { return m_firstTry; }
  // The words this game has, the ones shown included.
  int total() const { return m_total; }
  // A word is on screen whole, and the game waits for goOn().
  bool isWaiting() const { return m_phase == Phase::ShownWhole; }
  bool isOver() const { return m_phase == Phase::Over; }
  // A word is on screen: the game has not stopped, nor found no word to show.
  bool hasWord() const { return m_phase != Phase::NoWord; }
  // A game is under way and has been answered (a character judged or a word skipped): stopping
  // it now loses something.
  bool isUnderWay() const {
    return (m_phase == Phase::Playing || m_phase == Phase::ShownWhole) && m_answered;
  }

 private:
  enum class Phase { NoWord, Playing, ShownWhole, Over };

  void nextWord();
  // The word on screen with `ch`, a right answer, in its gap.
  Word solvedWith(char32_t ch) const;
  // The UTF-16 units of the hidden character: 1, or 2 for one written with a surrogate pair.
  qsizetype hiddenLength() const;
  void endCheck();
  void noteMissed();
  // The word on screen, ended as `rightAtFirstTry` and `skipped` say.
  EndedWord endedWord(bool rightAtFirstTry, bool skipped) const;

  GameView& m_view;
  RandomSource& m_random;
  bool m_easyMode = true;

  WordsSnapshot m_words;
  GameOptions m_options;
  Word m_shownWord;  // see shownWord()
  char32_t m_hidden = 0;
  std::size_t m_hiddenAt = 0;  // where, in code points
  qsizetype m_hiddenUnit = 0;  // where, in UTF-16 units
  // The answer forms of the letters that are right in the gap.
  std::set<char32_t> m_rightAnswers;
  int m_score = 0;     // right answers
  int m_asked = 0;     // words shown, skipped ones and the current one included
  int m_firstTry = 0;  // words right at the first answer
  int m_total = 0;     // words in this game
  bool m_answered = false;
  std::size_t m_wordIndex = 0;
  // Indexes of the words with a letter not shown yet: any list length, O(1) per word.
  std::vector<std::size_t> m_unused;
  // Indexes of the words missed so far, in the order they were asked.
  std::vector<std::size_t> m_missed;
  bool m_currentMissed = false;  // the word on screen is in m_missed
  std::u32string m_offered;      // the characters offered for the word on screen, as capitals
  Phase m_phase = Phase::NoWord;
};

// A character as a capital, by Unicode's simple case mapping: "a" becomes "A", "č" "Č"; a
// character without a single capital ("ß") stays as it is.
char32_t upCase(char32_t ch);

// The form an offered or hidden character is compared in: its capital, and for the typographic
// apostrophes (’ ‘ ʼ) the keyboard's "'".
char32_t answerForm(char32_t ch);

// Whether a word is asked in a game hiding `hide`: what is shown of it has two letters or more
// (one letter alone, or with an apostrophe, leaves nothing to guess it from), and a place `hide`
// aims at.
bool isAskable(const Word& word, HideTarget hide = HideTarget::AnyLetter);

// How many words of `words` a game hiding `hide` asks.
std::size_t countAskable(const Words& words, HideTarget hide);

// The characters a player may need beyond "A" to "Z" to answer any word of `words`: every
// character of what is shown of them, as a capital, other than "A" to "Z", once each, in the
// order of their code points.
std::u32string charactersBeyondAToZ(const Words& words);

}  // namespace tessivo
