#include "platform/keypreview.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWindow>
#include <string>

namespace tessivo {

KeyPreview::KeyPreview(QWindow* window, std::function<QAbstractButton*()> focusedButton,
                       QObject* parent)
    : QObject(parent), m_focusedButton(std::move(focusedButton)) {
  window->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      return handleKey(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: {
      const auto* released = static_cast<QKeyEvent*>(event);
      m_lastRelease = {released->nativeScanCode(), released->timestamp()};
      break;
    }
    case QEvent::WindowUnblocked:
      Q_EMIT windowUnblocked();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

bool KeyPreview::isRepeat(const QKeyEvent* event) const {
  // X11 repeats a held key as a release and a press at the same time. Qt marks the press as a
  // repeat only when both have reached it together, which the first repeat often has not: a
  // press of the key just let go, at the very time it was let go, is a repeat too. Keys that
  // carry no time (those a screen reader listening to keys hands back to the program) can only
  // be known as repeats by their mark.
  return event->isAutoRepeat() || (event->nativeScanCode() != 0 && event->timestamp() != 0 &&
                                   event->nativeScanCode() == m_lastRelease.scanCode &&
                                   event->timestamp() == m_lastRelease.time);
}

bool KeyPreview::handleKey(QKeyEvent* event) {
  const int key = event->key();
  const bool repeat = isRepeat(event);
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
  if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) {
    return false;
  }
  QAbstractButton* focusedButton = m_focusedButton();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (!focusedButton) return false;
    if (!repeat) focusedButton->click();
    return true;
  }
  std::u32string typed;
  for (const char32_t ch : event->text().toUcs4()) {
    if (ch >= 0x20 && ch != 0x7F) typed.push_back(ch);
  }
  if (typed.empty()) return false;
  if (!repeat) {
    for (const char32_t ch : typed) Q_EMIT this->typed(ch);
  }
  // The key that typed the answer goes no further when a button has the focus: Space would
  // press it as well. On a focused check box Space still switches it, once.
  return focusedButton != nullptr || repeat;
}

}  // namespace tessivo
