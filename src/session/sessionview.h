#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "core/lesson.h"
#include "core/words.h"
#include "game/gameview.h"
#include "lists/listerror.h"
#include "results/resultserror.h"

namespace tessivo {

// Whether a game can be played now, and if not, why not.
enum class PlayState {
  Playing,
  Over,           // the game has ended; a new one is the player's choice
  NoLists,        // the last draw failed
  TooFewLists,    // the last draw found fewer than three lists
  NoFittingWord,  // no word of the list has what the lesson hides (the list has other words)
  NoWord,         // no word of the list can be asked
};

// The list a game plays, as the windows show it.
struct PlayedList {
  QString name;
  HideTarget hide = HideTarget::AnyLetter;
  bool missedOnly = false;  // the words missed in a game of the list
  bool review = false;      // a pupil's most missed words
  LetterCase letterCase = LetterCase::AsInList;
  // Every character the list's words have beyond "A" to "Z", as capitals (charactersBeyondAToZ).
  std::u32string extraCharacters;
};

// What a game session tells the windows to show; they put it into words. Words come as the
// screen shows them (shownText: cut after kShownCharacters) and as the lesson writes them
// (LetterCase). Every call returns at once: a view that asks the player
// something (who plays, the end of a game) answers later through the session's commands.
class SessionView {
 public:
  virtual ~SessionView() = default;

  // The game (see GameView).
  virtual void showNewWord(const Word& shown, Progress progress) = 0;
  virtual void showSolvedWord(const Word& word) = 0;
  virtual void showNoWord() = 0;
  virtual void showAnswer(const Answer& answer) = 0;
  virtual void clearResult() = 0;
  // The game has ended and has been kept. The view offers what comes next:
  // GameSession::replayMissed(), GameSession::playAgain(), or nothing.
  virtual void showGameOver(const GameOver& end) = 0;

  // The list played from now on (also after a draw, before its game starts).
  virtual void showListPlayed(const PlayedList& list) = 0;
  virtual void showPlayState(PlayState state) = 0;
  // The caption: the pupil named (empty while the desktop's user plays unnamed) and the list
  // files' pattern.
  virtual void showTitle(const QString& pupil, const QString& listsPattern) = 0;

  // A draw of lists failed: no game can be played until the next.
  virtual void showDrawFailure(const ListError& error) = 0;
  // Lists to play first that are not there: given for this run (`given`), or kept in play, which
  // the lesson has let go.
  virtual void showGoneLists(const QStringList& paths, bool given) = 0;

  // Who plays? The view answers with GameSession::playAs().
  virtual void askWhoPlays(const QStringList& pupils) = 0;
  // The class's pupils file cannot be read; once the player has read why, the view answers with
  // GameSession::playAs() and no name: the desktop's user plays.
  virtual void showPupilsFileError(const ResultsError& error) = 0;
  // The games of the pupil playing cannot be kept: told once while the failure lasts.
  virtual void showResultsNotKept(const ResultsError& error) = 0;

  // Whether words can be said aloud, and whether each new word is.
  virtual void showVoice(bool available, bool on) = 0;
};

}  // namespace tessivo
