#pragma once

// The main window. Data flows one way: list files are read and sorted by the lists layer into
// the three drawn lists (`m_draw`), and the first of them, or the one confirmed in the list
// chooser, becomes the active word list (`m_activeWords`, shared and never changed once made).
// The game (`m_game`, plain C++) plays that list and talks back through the GameView interface
// that this window implements, which maps its texts onto the word, result and score panels, the
// warning sound and the final message box; the window maps the game's verdict on a right answer
// to the one-second pause. What a listener needs of what the game shows (a result with its
// score, a new word) goes to the screen reader through the announcer once the game is done. Every
// click and typed character arrives here first: keys through a filter on the native window (so a
// character is judged whichever control has the focus, before that control sees the key, and a
// key that was judged goes no further), the commands' Alt shortcuts through the same filter,
// letters through one button group. The list chooser and the About box talk back through signals.
// Errors raised by a handler are caught at the handler's edge (runHandler) and shown in the error
// box.
//
// During the pause after a right answer the window keeps painting, but the player's input to it
// (keys, clicks, the close box, and buttons pressed by a screen reader) is held back and handed on
// in order when the pause ends, as if it had waited in the system's input queue.

#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/randomsource.h"
#include "core/words.h"
#include "game/game.h"
#include "game/gameview.h"
#include "lists/listdraw.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QKeyEvent;
class QLabel;

namespace tessivo {

class Announcer;
class Desktop;
class ListChooser;
class Panel;
class PanelButton;

class MainWindow : public QWidget, private GameView {
  Q_OBJECT

 public:
  // `programFolder` is the folder the list folder "tutte_le_liste" is looked for in.
  MainWindow(Desktop& desktop, RandomSource& random, const std::string& programFolder,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // The chooser that "Liste" opens (made after this window, at start-up).
  void setListChooser(ListChooser* chooser);

  // How long the pause after a right answer lasts (one second unless a test shortens it).
  void setPauseLength(int milliseconds) { m_pauseLength = milliseconds; }
  bool isPausing() const { return m_pausing; }
  const Game& game() const { return m_game; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildWindow();
  void buildCommands();
  void buildKeyboard();
  void drawNewLists();
  void showListName(const QString& name);
  void startFirstGame();
  void newGame();
  void judge(char ch);
  // Announces what the game has just shown that a listener needs: the result with the score,
  // and a new word.
  void announceShown();
  // Returns true when the key was used up here and the focused control must not see it.
  bool handleTypedCharacter(QKeyEvent* event);
  // Runs the command whose shortcut is Alt and `key`; returns whether there is one.
  bool runShortcut(int key);
  void endPause();
  void replayHeldInput();
  // Runs a command the player gave now, or at the pause's end during the pause.
  void actOrHold(std::function<void()> action);

  void onLetterClicked(int letter);
  void onSkipClicked();
  void onListsClicked();
  void onNewListsClicked();
  void onAboutClicked();
  void onQuitClicked();
  void onEasyModeToggled(bool on);
  void onListPicked(const QString& name);
  void onChoiceConfirmed(const WordsSnapshot& words);

  // GameView
  void showWord(const Word& text) override;
  void showNoWord() override;
  void showResult(const std::string& text) override;
  void showScore(const std::string& text) override;
  void warn() override;
  void showFinalMessage(const std::string& text) override;

  Desktop& m_desktop;
  RandomSource& m_random;
  const std::string m_programFolder;
  ListDraw m_draw;
  // Why the last draw failed (its error box's message), while it has not been drawn again.
  std::optional<QString> m_drawFailure;
  WordsSnapshot m_activeWords;
  Game m_game;
  ListChooser* m_chooser = nullptr;

  QWidget* m_client = nullptr;  // the client area inside the 6-pixel margin
  Panel* m_prompt = nullptr;
  Panel* m_wordPanel = nullptr;
  QLabel* m_listLabel = nullptr;
  Panel* m_answerBar = nullptr;
  QLabel* m_resultCaption = nullptr;
  QLabel* m_scoreCaption = nullptr;
  Panel* m_result = nullptr;
  Panel* m_score = nullptr;
  Panel* m_keyboard = nullptr;
  QButtonGroup* m_letters = nullptr;  // the 26 letter buttons, ids 0 ("A") to 25 ("Z")
  Panel* m_commandBar = nullptr;
  QCheckBox* m_easyMode = nullptr;
  PanelButton* m_skip = nullptr;
  PanelButton* m_lists = nullptr;
  PanelButton* m_newLists = nullptr;
  PanelButton* m_about = nullptr;
  PanelButton* m_quit = nullptr;
  Panel* m_hint = nullptr;
  // The commands' shortcuts: Alt and a letter key.
  std::vector<std::pair<int, QAbstractButton*>> m_shortcuts;
  Announcer* m_announcer = nullptr;
  // What announceShown() tells next, noted as the game shows it.
  QString m_resultToAnnounce;
  QString m_wordToAnnounce;

  bool m_firstShown = false;
  int m_pauseLength = 1000;
  bool m_pausing = false;
  QTimer m_pauseTimer;
  // What the player did during the pause, to be done in order once it ends.
  std::deque<std::function<void()>> m_heldInput;
};

}  // namespace tessivo
