#pragma once

// The main window. Data flows one way: list files are read and sorted by the lists layer into
// the three drawn lists (`FDraw`) and the active word list (`FWordList`); the game (`FGame`, plain
// C++) plays that list and talks back through the GameView interface that this window
// implements, which maps its texts onto the word, result and score panels, the warning sound,
// the one-second pause and the final message box. Every click and typed character arrives here
// first: keys through a filter on the native window (so a character is judged whichever control
// has the focus, before that control sees the key), letters through one button group. Errors
// raised by a handler are caught at the handler's edge (RunHandler) and shown in the error box.
//
// During the pause after a right answer the window keeps painting, but the player's input to it
// (keys, clicks, the close box) is held back and handed on in order when the pause ends, as if it
// had waited in the system's input queue.

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>
#include <string>

#include "core/Random.h"
#include "core/Words.h"
#include "game/Game.h"
#include "game/GameView.h"
#include "lists/Draw.h"
#include "platform/Panel.h"
#include "platform/Platform.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

namespace tessivo {

class TfListes;

class TfGame : public QWidget, private GameView {
  Q_OBJECT

 public:
  // `programFolder` is the folder the list folder "tutte_le_liste" is looked for in.
  TfGame(Desktop& desktop, RandomSource& random, const std::string& programFolder,
         QWidget* parent = nullptr);
  ~TfGame() override;

  // The chooser opened by "Liste" (created after this window, at start-up).
  void SetListChooser(TfListes* chooser) { FListes = chooser; }

  // Components, named as the rest of the program knows them.
  QWidget* Client = nullptr;  // the client area inside the 6-pixel margin
  Panel* Panel1 = nullptr;
  Panel* pMot = nullptr;
  Panel* pClavier = nullptr;
  Panel* Panel3 = nullptr;
  Panel* pQuitter = nullptr;
  Panel* pSuivant = nullptr;
  Panel* Panel2 = nullptr;
  Panel* pAbout = nullptr;
  Panel* pListe = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label1 = nullptr;
  Panel* lResultat = nullptr;
  Panel* lScore = nullptr;
  QLabel* Label3 = nullptr;
  Panel* Panel4 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  Panel* Panel5 = nullptr;
  QButtonGroup* FLetters = nullptr;  // the 26 letter buttons, ids 0 ("A") to 25 ("Z")

  // The draw of three lists (folder, candidates, names, lists) and the active word list.
  const ListDraw& Draw() const { return FDraw; }
  Words& WordList() { return FWordList; }
  Desktop& GetDesktop() { return FDesktop; }

  // Starts a game on the active word list.
  void NewGame();

  // Judges one typed or clicked character (code page 1252).
  void CheckLetter(char ch);

  // Length of the pause after a right answer.
  void SetPauseMs(int ms) { FPauseMs = ms; }
  bool IsPausing() const { return FPausing; }
  const Game& GetGame() const { return FGame; }

  // Handlers.
  void pQuitterClick();
  void bToucheClick(int letter);
  void pSuivantClick();
  void pAboutClick();
  void pListeClick();
  void CheckBox1Click();
  void Panel5Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildWindow();
  void BuildKeyboard();
  void FormCreate();
  void FormActivate();
  // Returns true when the key was used up here and the focused control must not see it.
  bool FormKeyPress(QKeyEvent* event);
  std::string RunDrawLists();
  void EndPause();
  void ReplayHeldInput();

  // GameView
  void ShowWord(const Word& text) override;
  void ShowResult(const std::string& text) override;
  void ShowScore(const std::string& text) override;
  void Warn() override;
  void Pause() override;
  void ShowFinalMessage(const std::string& text) override;
  bool IsEasyMode() const override;

  Desktop& FDesktop;
  RandomSource& FRandom;
  const std::string FProgramFolder;
  ListDraw FDraw;
  Words FWordList;
  Game FGame;
  TfListes* FListes = nullptr;

  bool FActivated = false;
  int FPauseMs = 1000;
  bool FPausing = false;
  QTimer FPauseTimer;
  std::deque<std::unique_ptr<QEvent>> FHeldInput;
};

}  // namespace tessivo
