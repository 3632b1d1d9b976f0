#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace tessivo {

// What the windows ask of the desktop. The program uses QtDesktop; tests pass a recording fake.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // The plain message box: the application's title, the text, one OK button; modal.
  virtual void showMessage(QWidget* parent, const QString& text) = 0;
  // The plain message box with a second button, `choice`, before OK; OK is the default (Enter)
  // and what Esc gives. A screen reader also hears `spoken` when the box comes up. Returns
  // whether `choice` was pressed.
  virtual bool showMessageWithChoice(QWidget* parent, const QString& text, const QString& choice,
                                     const QString& spoken) = 0;
  // The error box: the message with a full stop added, the application's title, the error
  // icon and an OK button; modal.
  virtual void showError(QWidget* parent, const QString& message) = 0;
  // The desktop's dialog for opening a file, showing list files ("*.txt") of `folder` first.
  // Returns the path of the file chosen, or an empty text when none was.
  virtual QString chooseListFile(QWidget* parent, const QString& folder) = 0;
  // The warning sound; returns at once.
  virtual void beep() = 0;
  // Hands a "mailto:" link to the desktop's opener and returns at once; `done` runs later on
  // this thread with whether the desktop took it (never, when `context` is gone by then).
  virtual void openMailLink(const QString& link, QObject* context,
                            std::function<void(bool taken)> done) = 0;
};

}  // namespace tessivo
