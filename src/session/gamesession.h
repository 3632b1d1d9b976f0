#pragma once

// A game's whole flow, without widgets. The session draws three lists from the list folders
// (lists/), plays one of them in a game (game/) as the lesson says, says each new word aloud
// (a Voice: the desktop's speech or a teacher's recording), notes what becomes of every word in
// a journal and hands each game ended or left to the results writer (results/), which keeps it
// in the pupil's file off the window's thread. It tells one view what to show (SessionView);
// the view puts it into words, asks the player, and answers through the session's commands.
// Nothing here waits for the player: a question is the view's, and its answer a command.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/lesson.h"
#include "core/randomsource.h"
#include "core/settings.h"
#include "core/words.h"
#include "game/game.h"
#include "game/gameview.h"
#include "lists/listdraw.h"
#include "lists/listerror.h"
#include "lists/recordings.h"
#include "results/gamejournal.h"
#include "results/resultserror.h"
#include "results/resultsfolder.h"
#include "session/sessionview.h"

namespace tessivo {

class ResultsWriter;
class Voice;

class GameSession : public QObject, private GameView {
  Q_OBJECT

 public:
  // The wall clock, which the journal's times come from.
  using Clock = std::function<QDateTime()>;

  // `programFolder` is the folder the list folder "tutte_le_liste" is looked for in;
  // `listsToPlay`, list files given for this run, are played before any other (else the lists
  // the settings keep in play are).
  GameSession(RandomSource& random, Voice& voice, QString programFolder,
              QStringList listsToPlay = {}, Clock clock = &QDateTime::currentDateTimeUtc,
              QObject* parent = nullptr);
  // A game under way is kept, and the writer finishes what it was handed.
  ~GameSession() override;

  // The view told from now on; it is told the voice's state at once.
  void setView(SessionView* view);

  // Draws three lists and makes the first the list played, without a game yet (a failure is
  // told, and no list is played): at start-up, before the window shows.
  void drawLists();
  // The window is on screen: who plays is asked when the class has a pupils file, else the
  // first game starts.
  void start();
  // `pupil` plays from now on, and a new game starts; an empty name: the desktop's user plays.
  void playAs(const QString& pupil);
  // The window has been painted for the first time: what would slow its first frame down
  // (the check that the pupil's games can be kept, which loads the database's plugins) may
  // start now.
  void windowPainted();

  // Judges `ch` for the word on screen. Returns true when the word now stays on screen whole
  // until goOn().
  bool answer(char32_t ch);
  // After a word shown whole: the next word, or the end.
  void goOn();
  // "Seguente": only in easy mode.
  void skip();
  // "Ascolta": the word on screen said again.
  void listen();
  void setEasyMode(bool on);
  bool easyMode() const { return m_game.easyMode(); }
  // "Voce", as the player sets it: it then stays as set, a screen reader or not.
  void setVoiceOn(bool on);
  bool voiceOn() const { return m_voiceOn; }

  // A game is under way and has been answered: leaving it now loses something.
  bool isUnderWay() const { return m_game.isUnderWay(); }
  // "Nuove liste": a new draw and a new game.
  void newLists();
  // The list chooser confirmed `list` (the drawn list at `drawIndex`, or -1 another list file)
  // with `lesson`, which is kept for the next start.
  void playChosen(const WordList& list, int drawIndex, const Lesson& lesson);
  // The ended game's missed words as a game of their own.
  void replayMissed();
  // The ended game's list again.
  void playAgain();
  // `pupil` plays `words`, the words missed most often, as a review.
  void review(const QString& pupil, const Words& words);
  // The program is closing: the game under way is kept.
  void leave();

  const ListDraw& draw() const { return m_draw; }
  const WordList& played() const { return m_played; }
  int playedIndex() const { return m_playedIndex; }
  // Why the last draw failed, while no draw has followed it.
  const std::optional<ListError>& drawFailure() const { return m_drawFailure; }
  const Lesson& lesson() const { return m_lesson; }
  const Game& game() const { return m_game; }
  const QString& pupil() const { return m_pupil; }
  // Where the pupils' results are kept.
  const ResultsFolder& resultsFolder() const { return m_resultsFolder; }
  ResultsWriter& results() { return *m_results; }

 private:
  // GameView: what the game reports.
  void showNewWord(const Word& word, const Word& shown, Progress progress) override;
  void showSolvedWord(const Word& word) override;
  void showNoWord() override;
  void showAnswer(const Answer& answer) override;
  void clearResult() override;
  void wordEnded(const EndedWord& word) override;
  void showGameOver(const GameOver& end) override;

  // Tells the view of a game that ended during the game's call just made.
  void tellGameOver();
  void tellGoneLists(const QStringList& gone, bool given);
  void showTitle();
  PlayedList playedList() const;
  PlayState noGameState() const;
  // Plays `list` from now on in a new game.
  void play(const WordList& list, int drawIndex, bool missedOnly = false, bool review = false);
  void newGame();
  void setPupil(const QString& pupil, bool named);
  // Checks that the games of the pupil playing can be kept: a failure is told at once.
  void checkResults();
  // Hands the game noted so far, with the word on screen if characters were offered for it, to
  // the results writer; the journal is closed.
  void keepGame();
  void onResultsFailed(const ResultsError& error);
  void onVoiceStateChanged();

  SessionView* m_view = nullptr;
  RandomSource& m_random;
  Voice& m_voice;
  const QString m_programFolder;
  const QStringList m_listsToPlay;  // given for this run
  const Clock m_now;
  const Settings m_settings;
  Lesson m_lesson;

  ListDraw m_draw;
  std::optional<ListError> m_drawFailure;
  QString m_listsPattern;  // the caption after the pupil's name: the list files' pattern
  WordList m_played;
  int m_playedIndex = -1;     // which of the drawn lists is played, or -1
  bool m_missedOnly = false;  // the words missed in a game of m_played
  bool m_review = false;      // m_played is a pupil's review: the words missed most often

  Game m_game;
  std::optional<GameOver> m_over;  // a game ended during the game's call under way
  Words m_missed;                  // the words the last ended game missed, as the list has them
  Word m_currentWord;              // the word on screen, whole, as the list has it
  Recordings m_recordings;         // of the list played
  bool m_voiceOn = true;
  bool m_voiceChosen = false;  // the player has set "Voce"

  QString m_pupil;
  bool m_pupilNamed = false;  // picked in "Chi gioca?" or for a review: named in the caption
  GameJournal m_journal;
  const ResultsFolder m_resultsFolder;
  std::unique_ptr<ResultsWriter> m_results;
  // A failure to keep results has been told, and no game has been kept since.
  bool m_resultsFailureTold = false;
  bool m_painted = false;       // the window has been painted: checks may run
  bool m_checkWaiting = false;  // a check waits for the window to be painted
};

}  // namespace tessivo
