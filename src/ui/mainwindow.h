#pragma once

// The main window. Data flows one way: list files are read and sorted by the lists layer into
// the three drawn lists (`m_draw`), and the first of them, or the one confirmed in the list
// chooser, becomes the list played (`m_played`, shared and never changed once made). The game
// (`m_game`, plain C++) plays that list and reports through the GameView interface, which this
// window implements: it puts what happened into words (gametexts.h) on the word, result and
// score panels, plays the warning sound, opens the final message box, and tells a screen reader
// what a listener needs (a result with its score, a new word) through the announcer. Each new
// word is also said aloud, whole, by the desktop's voice (unless "Voce" is off), or played from a
// teacher's recording of it (`m_recordings`, the folder beside the list file, listed once a game);
// "Ascolta" says it again. The voice never makes the window wait: it is asked, and says it on its
// own. Each game is played by a pupil (`m_pupil`: the desktop's user, or the name picked in "Chi
// gioca?" from the class's pupils file, then named in the caption); what becomes of each word is
// noted in a journal (`m_journal`, plain C++, told the time of each event), and a game ended, or
// left with words ended, is handed to the results writer (`m_results`), which writes it to the
// pupil's file on its own thread, so that the window never waits for a disk. The teacher's
// "Risultati", opened from the chooser, reads the pupils' files in a window of its own
// (resultswindow.h); a review asked for there is played here, for that pupil, as a game of the
// words the pupil missed most often ("Giulia (ripasso)").
//
// The player's input arrives as the window's own commands and answers, never as events kept for
// later: typed characters through a key preview on the native window (so a character is judged
// whichever control has the focus, before that control sees the key), letters through the
// letter keyboard, commands through the command bar (clicks, their Alt keys, a screen reader's
// actions) and the close box. Each passes the input gate: an answer runs only while a word waits
// on screen; during the pause after a right answer commands wait their turn; behind a modal
// dialog nothing runs. The failures a player hears about: a list or the pupils file that cannot
// be read (the lower layer says what went wrong, and the error box says it in Italian), and
// results that cannot be kept (said once, in a plain box, while the games go on).

#include <QWidget>
#include <memory>
#include <optional>

#include "core/lesson.h"
#include "core/randomsource.h"
#include "core/words.h"
#include "game/game.h"
#include "game/gameview.h"
#include "lists/listdraw.h"
#include "platform/recordings.h"
#include "results/gamejournal.h"
#include "results/resultserror.h"
#include "ui/listchooser.h"

class QKeyEvent;
class QLabel;

namespace tessivo {

class Announcer;
class CommandBar;
class Desktop;
class InputGate;
class LetterKeyboard;
class Panel;
class ResultsWriter;
class WordPanel;

class MainWindow : public QWidget, private GameView {
  Q_OBJECT

 public:
  // How long the whole word stays on screen after a right answer.
  static constexpr int kPauseMilliseconds = 1000;

  // `programFolder` is the folder the list folder "tutte_le_liste" is looked for in;
  // `listsToPlay`, list files given for this run, are played before any other (else the lists
  // the settings keep in play are).
  MainWindow(Desktop& desktop, RandomSource& random, const QString& programFolder,
             const QStringList& listsToPlay = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The chooser that "Liste" opens (made after this window, at start-up).
  void setListChooser(ListChooser* chooser);

  bool isPausing() const;
  const Game& game() const { return m_game; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildWindow();
  void placeLowerPanels();
  // Returns true when the key was used up here and the focused control must not see it.
  bool handleKey(QKeyEvent* event);
  // Whether a key press repeats a key held down.
  bool isRepeat(const QKeyEvent* event) const;

  // What the player asks, through the gate.
  void answer(char32_t letter);
  void command(void (MainWindow::*run)());
  void onEasyModeToggled(bool on);
  void onVoiceToggled(bool on);
  // Follows the voice: whether it can speak, whether a screen reader speaks instead.
  void showVoiceState();

  // The commands.
  void listen();
  void skip();
  void openLists();
  void newLists();
  void showAbout();
  void quit();
  void setEasyMode(bool on);

  // Draws three lists and makes the first the list played; a failure is shown, and no list is
  // played.
  void drawLists();
  // Says which lists to play first were gone (`given`: for this run; else kept in play, and
  // then let go).
  void tellGoneLists(const QStringList& gone, bool given);
  // Plays `list` (the drawn list at `drawIndex`, or -1) from now on: the result and score are
  // emptied, and a new game starts. `missedOnly`: the words missed in a game of the list.
  void play(const WordList& list, int drawIndex, bool missedOnly = false, bool review = false);
  // The teacher's "Risultati", over the list chooser.
  void showResults();
  // Plays `words`, the words `pupil` missed most often, as a game of their own ("ripasso"),
  // unless the player keeps to a game under way.
  void playReview(const QString& pupil, const Words& words);
  void clearResultAndScore();
  void showListName();
  // While a game is over, or none can be played, the letters cannot be pressed and the hint says
  // what to do.
  enum class PlayState { Playing, Over, NoGame };
  void showPlayState(PlayState state);
  // What the hint says while no game can be played.
  QString noGameHint() const;
  void newGame();
  // Who plays, from the class's pupils file `pupilsFile`, asked before the first game; when it
  // cannot be read (which is said), the desktop's user plays.
  void choosePupil(const QString& pupilsFile);
  // `pupil` plays the games from now on (named in the caption).
  void setPupil(const QString& pupil);
  void showTitle();
  // Checks that the games of the pupil playing can be kept: a failure is told at once.
  void checkResults();
  // Hands the game noted so far to the results writer (when it has a word ended) and closes the
  // journal: at the game's end, and before a game under way is left.
  void keepGame();
  // A pupil's results could not be kept: said once while the failure lasts.
  void onResultsFailed(const ResultsError& error);
  // Whether the player, asked with `question` while a game is under way, chose `leave` over
  // going on playing. True at once when no game is under way.
  bool mayLeaveGame(const QString& question, const QString& leave);

  // GameView
  void showNewWord(const Word& word, const Word& shown, Progress progress) override;
  void showSolvedWord(const Word& word) override;
  void showNoWord() override;
  void showAnswer(const Answer& answer) override;
  void clearResult() override;
  void showGameOver(const GameOver& end) override;

  Desktop& m_desktop;
  RandomSource& m_random;
  const QString m_programFolder;
  ListDraw m_draw;
  // Why the last draw failed (its error box's message), while it has not been drawn again.
  std::optional<QString> m_drawFailure;
  // What the hint says while no game can be played.
  QString m_noGameHint;
  Lesson m_lesson;
  const QStringList m_listsToPlay;  // given for this run
  WordList m_played;
  int m_playedIndex = -1;     // which of the drawn lists is played, or -1
  bool m_missedOnly = false;  // the words missed in a game of m_played
  bool m_review = false;      // m_played is a pupil's review: the words missed most often
  // A review asked for in the results window, while the chooser was still open.
  struct Review {
    QString pupil;
    Words words;
  };
  std::optional<Review> m_reviewAsked;
  Game m_game;
  // The word on screen, whole, as the list has it; and the recordings of the list played.
  Word m_currentWord;
  Recordings m_recordings;
  // The player has switched "Voce" (a screen reader found later leaves it as the player set it).
  bool m_voiceChosen = false;
  ListChooser* m_chooser = nullptr;
  InputGate* m_gate = nullptr;

  QWidget* m_client = nullptr;  // the client area inside the 6-pixel margin
  Panel* m_prompt = nullptr;
  WordPanel* m_wordPanel = nullptr;
  QLabel* m_listLabel = nullptr;
  QLabel* m_progressLabel = nullptr;
  Panel* m_answerBar = nullptr;
  QLabel* m_resultCaption = nullptr;
  QLabel* m_scoreCaption = nullptr;
  Panel* m_result = nullptr;
  QLabel* m_resultMark = nullptr;
  Panel* m_score = nullptr;
  LetterKeyboard* m_keyboard = nullptr;
  CommandBar* m_commandBar = nullptr;
  Panel* m_hint = nullptr;
  Announcer* m_announcer = nullptr;

  // Who plays, and whether the name was picked (and is shown in the caption).
  QString m_pupil;
  bool m_pupilInTitle = false;
  // The caption's text after the pupil's name: the lists' search pattern.
  QString m_listsTitle;
  GameJournal m_journal;
  std::unique_ptr<ResultsWriter> m_results;
  // A failure to keep results has been told, and no game has been kept since.
  bool m_resultsFailureTold = false;
  // The window has been painted; a check of the results waits for that.
  bool m_painted = false;
  bool m_checkWaiting = false;

  bool m_firstShown = false;
  // The key last let go (its scan code) and when, by the windowing system's clock.
  struct {
    quint32 scanCode = 0;
    quint64 time = 0;
  } m_lastRelease;
};

}  // namespace tessivo
