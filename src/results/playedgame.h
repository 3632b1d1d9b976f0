#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace tessivo {

// A word asked in a game, and how the pupil answered.
struct AskedWord {
  QDateTime askedAt;       // when it was shown (kept in UTC)
  QString word;            // as the list has it
  qsizetype hiddenAt = 0;  // the hidden letter's place in `word`, in code points
  QString hiddenLetter;    // the letter hidden there
  QString lettersGiven;    // every letter the pupil offered for it, in order
  bool rightAtFirstTry = false;
  bool skipped = false;
  double seconds = 0;  // from showing the word to its end

  bool operator==(const AskedWord&) const = default;
};

// A game played by a pupil: its list, what was hidden, and every word asked.
struct PlayedGame {
  // Made once for each game where it is played (a UUID): a game written twice is kept once.
  QString id;
  QString pupil;
  QDateTime startedAt;  // kept in UTC
  QString listName;
  QString listPath;
  QString hideKey;  // what was hidden, as the settings name it ("doppie", "vocali", ...)
  std::vector<AskedWord> words;

  bool operator==(const PlayedGame&) const = default;
};

}  // namespace tessivo
