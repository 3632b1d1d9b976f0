#include "platform/windowplacement.h"

#include <QScreen>
#include <QWidget>

namespace tessivo {

void centreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  window->winId();  // the frame around the window is known once its native window exists
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace tessivo
