#pragma once

// What the widget tests share: a program folder with its list folder, the test's own settings
// and data folders, the fake desktop, a random source, the game session and its main window,
// and the window's chooser; and the player's hands: keys and clicks sent to the native window as
// the windowing system delivers them, a screen reader's actions, and what the window shows.

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "childwidget.h"
#include "fakedesktop.h"
#include "results/playedgame.h"
#include "session/gamesession.h"
#include "support/testsupport.h"
#include "ui/listchooser.h"
#include "ui/mainwindow.h"

namespace tessivo::test {

// The draw of three list files takes the first three numbers: 0, 1, 2 draw three different
// files. The numbers after them pick the words and hidden letters of the first game.
std::unique_ptr<RandomSource> script(std::vector<int> game);

class WindowFixture {
 public:
  explicit WindowFixture(std::unique_ptr<RandomSource> random = std::make_unique<SeededRandom>(7));
  // The window goes first, then the session, once the games handed over are written.
  ~WindowFixture();

  std::filesystem::path listFolder() const { return dir.path() / "tutte_le_liste"; }
  QString programFolder() const { return QString::fromStdString(dir.path().string()); }
  // The caption while the desktop's user plays: the list files' pattern.
  QString caption() const { return programFolder() + QStringLiteral("/tutte_le_liste/*.txt"); }

  // A list file of `words`, one a line, CR LF, UTF-8.
  void writeList(const std::string& fileName, const QStringList& words);
  // Three list files of the same words: whichever is drawn first, these words are played.
  void writeSameLists(const QStringList& words);
  // Three list files of one word each, named after the word's list.
  void writeAnimals();
  // The class's pupils file of the user's data folder.
  void writePupils(const std::string& bytes);
  // The user's settings file.
  void writeSettings(const std::string& text);
  // The user's own results folder.
  QString resultsFolder() const;
  // The games of `pupil` in the user's own results folder.
  std::vector<PlayedGame> gamesOf(const QString& pupil) const;
  // Waits until the games handed over are written, and their failures told.
  void waitForResults();

  // Makes the session and the window and shows it, which starts the first game.
  MainWindow& open();
  // Makes the session and the window (the lists are drawn), without showing it.
  void create();
  void show();
  // The window's chooser, made on first use.
  ListChooser& chooser();

  template <typename T = QWidget>
  T* child(const char* name) const {
    return childOf<T>(window.get(), name);
  }
  InputGate& gate() const;
  // Ends the pause after a right answer now, as its timer would.
  void endPause();
  // Waits until no button of the window is still being pressed by a shortcut or a screen
  // reader's Press, which click a moment later.
  void waitForClicks() const;

  // A key as the windowing system delivers it, with the text it types.
  void type(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {});
  void typeLetter(QChar letter);
  // Alt and a letter.
  void alt(QChar letter);
  // A mouse click on the native window, at the middle of `target`.
  void click(QWidget* target, Qt::MouseButton button = Qt::LeftButton);
  void click(const char* name) { click(child(name)); }
  void doubleClick(QWidget* target);
  QPoint at(QWidget* target) const;
  QAbstractButton* letter(QChar letter) const;
  // A letter button by its caption, or a control by its object name ("easyMode", "lists"...).
  QWidget* focusTarget(const QString& name) const;
  // The focused control: a letter button's caption, or the object name of another control.
  QString focusName() const;
  // A screen reader's action on a control ("Press", "Toggle").
  static void act(QWidget* target, const QString& action);

  // The list entry on screen and its hidden letter, found by matching the shown word (with its
  // "_") against the words written; the lists of these tests have no two words that match, and
  // no hidden character beyond the first 65536.
  std::pair<QString, QChar> shown() const;
  // Types the letter the gap on screen stands for.
  void answerRight();

  QString result() const { return child<QLabel>("result")->text(); }
  QString score() const { return child<QLabel>("score")->text(); }
  QString word() const { return child<QLabel>("wordPanel")->text(); }
  int asked() const { return session->game().asked(); }

  TempDir dir;
  // Each test has settings of its own, empty at first, and its own data folder, where the
  // pupil's results go.
  ScopedEnvironment folders;
  FakeDesktop desktop;
  // The desktop the window is given: the fake, unless a test wants real boxes.
  Desktop* desktopInUse = &desktop;
  std::unique_ptr<RandomSource> random;
  QStringList listsToPlay;  // as given on the command line
  std::unique_ptr<GameSession> session;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<ListChooser> listChooser;  // a child of the window: goes first
  Words written;                             // every word of every list file written
};

}  // namespace tessivo::test
