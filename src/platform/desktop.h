#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;

namespace tessivo {

class Voice;

// The game's two sounds: a right answer's and a wrong one's.
enum class GameSound { Right, Wrong };

// A message box that asks: a line in large print (none when empty), the text below it, and its
// buttons, left to right.
struct Question {
  QString headline;
  QString text;
  QStringList buttons;
  int defaultButton = 0;  // the button Enter presses, which has the focus
  int escapeButton = 0;   // what Esc and the close box give
  // What a screen reader hears as well, with the default button, when the box comes up.
  QString spoken;
};

// What the windows ask of the desktop. The program uses QtDesktop; tests pass a recording fake.
// Boxes and file dialogs open modal to `parent` (to the whole program without one) and every
// call returns at once: what the player answers comes later, through the callback, on the
// window's thread, and never once `parent` is gone.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // The plain message box: the application's title, the text, one OK button. `closed` runs once
  // it has been closed.
  virtual void showMessage(QWidget* parent, const QString& text,
                           std::function<void()> closed = {}) = 0;
  // The message box of `question`, with the application's title. `answered` runs with the index
  // of the button pressed (the escape button's for Esc and the close box).
  virtual void ask(QWidget* parent, const Question& question,
                   std::function<void(int pressed)> answered) = 0;
  // The error box: the message with a full stop added, the application's title, the error
  // icon and an OK button. `closed` runs once it has been closed.
  virtual void showError(QWidget* parent, const QString& message,
                         std::function<void()> closed = {}) = 0;
  // The desktop's dialog for opening a file, showing list files ("*.txt") of `folder` first.
  // `chosen` runs with the path of the file chosen, unless none was.
  virtual void chooseListFile(QWidget* parent, const QString& folder,
                              std::function<void(const QString& path)> chosen) = 0;
  // The desktop's dialog for saving a table (a ".csv" file), `title` on top, proposing the path
  // `suggested`; replacing a file that is there is confirmed in the dialog. `chosen` runs with
  // the path chosen, unless none was.
  virtual void chooseTableFile(QWidget* parent, const QString& title, const QString& suggested,
                               std::function<void(const QString& path)> chosen) = 0;
  // Plays `sound`, unless the desktop's event sounds are switched off; returns at once.
  virtual void playSound(GameSound sound) = 0;
  // Hands a "mailto:" link to the desktop's opener and returns at once; `done` runs later on
  // this thread with whether the desktop took it (never, when `context` is gone by then).
  virtual void openMailLink(const QString& link, QObject* context,
                            std::function<void(bool taken)> done) = 0;
  // The voice that says the words aloud.
  virtual Voice& voice() = 0;
};

}  // namespace tessivo
