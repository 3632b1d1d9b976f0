#pragma once

// The main window: a view of the game session (session/gamesession.h), which owns the game's
// flow: the lists, the lesson, the pupil, the game, its journal and the results. The window lays
// out the word, the result and score, the letter keyboard and the command bar; it hands the
// player's input to the session as commands; and it puts what the session tells it into words
// (gametexts.h), sounds and announcements for a screen reader.
//
// The player's input arrives as commands and answers, never as events kept for later: typed
// characters through a key preview (so a character is judged whichever control has the focus,
// before that control sees the key), letters through the letter
// keyboard, commands through the command bar (clicks, their Alt keys, a screen reader's actions)
// and the close box. Each passes the input gate: an answer runs only while a word waits on
// screen; during the pause after a right answer commands wait their turn; behind a dialog
// nothing runs. Every question, box and dialog opens with open() and answers through a
// callback or a signal: none opens from inside a game call, and none nests an event loop.

#include <QWidget>
#include <functional>

#include "session/sessionview.h"

class QLabel;

namespace tessivo {

class Announcer;
class AnswerBar;
class CommandBar;
class Desktop;
class GameSession;
class InputGate;
class LetterKeyboard;
class ListChooser;
class Panel;
class WordPanel;

class MainWindow : public QWidget, private SessionView {
  Q_OBJECT

 public:
  // How long the whole word stays on screen after a right answer.
  static constexpr int kPauseMilliseconds = 1000;

  // Shows `session`, which draws its lists now.
  MainWindow(GameSession& session, Desktop& desktop, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The chooser that "Liste" opens (made after this window, at start-up).
  void setListChooser(ListChooser* chooser);

  bool isPausing() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildWindow();
  void placeLowerPanels();
  // What the player asks, through the gate.
  void answer(char32_t letter);
  void onEasyModeToggled(bool on);
  void setEasyMode(bool on);

  // The window's commands.
  void openLists();
  void newLists();
  void showAbout();
  void quit();
  // The teacher's "Risultati", over the list chooser.
  void showResults();
  // Runs `leave` at once when no game is under way; otherwise only once the player, asked
  // `question`, chose `leaveButton` over going on playing.
  void leaveGameThen(const QString& question, const QString& leaveButton,
                     std::function<void()> leave);

  // SessionView
  void showNewWord(const Word& shown, Progress progress) override;
  void showSolvedWord(const Word& word) override;
  void showNoWord() override;
  void showAnswer(const Answer& answer) override;
  void clearResult() override;
  void showGameOver(const GameOver& end) override;
  void showListPlayed(const PlayedList& list) override;
  void showPlayState(PlayState state) override;
  void showTitle(const QString& pupil, const QString& listsPattern) override;
  void showDrawFailure(const ListError& error) override;
  void showGoneLists(const QStringList& paths, bool given) override;
  void askWhoPlays(const QStringList& pupils) override;
  void showPupilsFileError(const ResultsError& error) override;
  void showResultsNotKept(const ResultsError& error) override;
  void showVoice(bool available, bool on) override;

  // Where a box goes: over the window once it is on screen, else on its own.
  QWidget* boxParent();

  GameSession& m_session;
  Desktop& m_desktop;
  ListChooser* m_chooser = nullptr;
  InputGate* m_gate = nullptr;

  QWidget* m_client = nullptr;  // the client area inside the 6-pixel margin
  Panel* m_prompt = nullptr;
  WordPanel* m_wordPanel = nullptr;
  QLabel* m_listLabel = nullptr;
  QLabel* m_progressLabel = nullptr;
  AnswerBar* m_answerBar = nullptr;
  LetterKeyboard* m_keyboard = nullptr;
  CommandBar* m_commandBar = nullptr;
  Panel* m_hint = nullptr;
  Announcer* m_announcer = nullptr;

  bool m_firstShown = false;
  bool m_leaving = false;  // the player chose to leave the game under way: the window closes
};

}  // namespace tessivo
