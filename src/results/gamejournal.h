#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "results/playedgame.h"

namespace tessivo {

// Notes what happens in one game as it is played, to keep it as a PlayedGame: the window tells
// it each event with the time it happened, so that the journal itself reads no clock.
//
// A word ends with a right answer, a skip, or a wrong answer after which it is shown whole (no
// second try). A game ends at its end, or when it is left: then the words already ended are
// kept, and the word on screen too when a letter was offered for it (as not right at the first
// try, not skipped).
class GameJournal {
 public:
  // A new game begins; a game not yet finished is forgotten. `hideKey` is what is hidden, as
  // the settings name it.
  void start(const QString& pupil, const QDateTime& at, const QString& listName,
             const QString& listPath, const QString& hideKey);

  // A word is shown: `word` as the list has it, `shown` the same with "_" in place of the hidden
  // character. A word still on screen without an end is ended as when the game is left.
  void wordShown(const QString& word, const QString& shown, const QDateTime& at);
  // A letter offered for the word on screen (as the game reports it: a capital). `endsWord`:
  // a right answer, or a wrong one after which the word is shown whole.
  void letterOffered(char32_t letter, bool right, bool endsWord, const QDateTime& at);
  // The word on screen is skipped.
  void skipped(const QDateTime& at);

  // Whether a game is being noted (started and not finished yet).
  bool isOpen() const { return m_open; }

  // The game as it is kept, ending at `at`, and the journal closed: none when it was not open,
  // or no word of it has ended.
  std::optional<PlayedGame> finish(const QDateTime& at);

 private:
  void endWord(const QDateTime& at);
  // The word on screen as left now: kept only when a letter was offered for it.
  void leaveWord(const QDateTime& at);

  bool m_open = false;
  PlayedGame m_game;
  std::optional<AskedWord> m_current;  // the word on screen, not ended yet
};

}  // namespace tessivo
