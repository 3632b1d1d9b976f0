#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <string>

class QObject;
class QWidget;

namespace tessivo {

// The application's title: the caption of every message box and error box.
inline const QString kAppTitle = QStringLiteral("Tessivo 1.0");

// The folder of the running program's own executable, symbolic links resolved; it does not
// depend on the current folder. Bytes as the file system has them, without a final '/'.
std::string ExecutableFolder();

// Maps the fonts the windows ask for (Verdana, MS Sans Serif) to free fonts of close metrics.
void SubstituteFonts();

// What the windows ask of the desktop. The program uses QtDesktop; tests pass a recording fake.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // The plain message box: the application's title, the text, one OK button; modal.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // The error box: the message with a full stop added, the application's title, the error
  // icon and an OK button; modal.
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
  // The warning sound; returns at once.
  virtual void Beep() = 0;
  // Hands a "mailto:" link to the desktop's opener and returns at once; `done` runs later on
  // this thread with whether the desktop took it (never, when `context` is gone by then).
  virtual void OpenMailLink(const QString& link, QObject* context,
                            std::function<void(bool taken)> done) = 0;
};

class QtDesktop : public Desktop {
 public:
  void ShowMessage(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& message) override;
  void Beep() override;
  void OpenMailLink(const QString& link, QObject* context,
                    std::function<void(bool taken)> done) override;
};

// The message of an error for the error box (an error's text is UTF-8).
QString ErrorMessage(const std::exception& error);

// Runs one event handler: an error it raises skips the rest of the handler and is shown in the
// error box; the program goes on. No exception ever reaches Qt's event loop.
template <typename Handler>
void RunHandler(Desktop& desktop, QWidget* parent, Handler&& handler) noexcept {
  try {
    try {
      handler();
    } catch (const std::exception& error) {
      desktop.ShowError(parent, ErrorMessage(error));
    } catch (...) {
      desktop.ShowError(parent, QStringLiteral("Errore inatteso"));
    }
  } catch (...) {
    // Showing the error failed too (no memory left): nothing more can be done for the player.
  }
}

}  // namespace tessivo
