#include "platform/plaindialog.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace tessivo {

void PlainDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (event->isAutoRepeat()) return;
      if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) button->click();
      return;
    default:
      // Esc rejects the dialog, as the close box does.
      QDialog::keyPressEvent(event);
  }
}

}  // namespace tessivo
