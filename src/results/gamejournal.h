#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "game/gameview.h"
#include "results/playedgame.h"

namespace tessivo {

// Notes one game as it is played, to keep it as a PlayedGame: what the game reports of each word
// that ends, with the time it was shown and the time it ended, which the journal is told (it
// reads no clock itself).
class GameJournal {
 public:
  // A new game begins, with an id of its own; a game not yet finished is forgotten. `hideKey` is
  // what is hidden, as the settings name it.
  void start(const QString& pupil, const QDateTime& at, const QString& listName,
             const QString& listPath, const QString& hideKey);

  // A word is shown at `at`.
  void wordShown(const QDateTime& at);
  // The word shown last has ended at `at`, as the game reports it.
  void wordEnded(const EndedWord& word, const QDateTime& at);

  // Whether a game is being noted (started and not finished yet).
  bool isOpen() const { return m_open; }

  // The game as it is kept, and the journal closed: none when it was not open, or no word of it
  // has ended.
  std::optional<PlayedGame> finish();

 private:
  bool m_open = false;
  PlayedGame m_game;
  QDateTime m_wordShownAt;
};

}  // namespace tessivo
