#pragma once

#include <QObject>
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWindow;

namespace tessivo {

// Sees every key pressed in a window once, before the focused control does (an event filter on
// the native window, where keys arrive first). Every character typed is an answer, whichever
// control has the focus; control characters (Esc, Backspace, Ctrl and a letter) are none, and
// neither is a key held with Alt, Ctrl or the logo key (a command's Alt key is its button's
// shortcut, which Qt matches first). Tab and Shift+Tab only move the focus. Enter presses the
// focused button. A key held down answers, or presses, once.
class KeyPreview : public QObject {
  Q_OBJECT

 public:
  // `focusedButton` gives the button that has the focus among those Enter presses, or null.
  KeyPreview(QWindow* window, std::function<QAbstractButton*()> focusedButton, QObject* parent);

 Q_SIGNALS:
  void typed(char32_t character);
  // A dialog in front of the window has closed.
  void windowUnblocked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Returns true when the key was used up here and the focused control must not see it.
  bool handleKey(QKeyEvent* event);
  bool isRepeat(const QKeyEvent* event) const;

  std::function<QAbstractButton*()> m_focusedButton;
  // The key last let go (its scan code) and when, by the windowing system's clock.
  struct {
    quint32 scanCode = 0;
    quint64 time = 0;
  } m_lastRelease;
};

}  // namespace tessivo
