#pragma once

#include <QList>
#include <QPointer>

#include "platform/panel.h"

class QAbstractButton;
class QButtonGroup;

namespace tessivo {

// The letter keyboard: a panel of push buttons, one for each of the letters "A" to "Z" in two
// rows of 13, 44 x 44 pixels with 4 between them. A button pressed (a click, Enter on the focused
// one, a screen reader's Press) chooses its letter. The buttons are tab stops in letter order,
// and the arrow keys move the focus among them (Right and Down forwards, Left and Up backwards,
// wrapping around).
class LetterKeyboard : public Panel {
  Q_OBJECT

 public:
  explicit LetterKeyboard(QWidget* parent);

  // The buttons, in their tab order.
  const QList<QAbstractButton*>& buttons() const { return m_buttons; }
  // The button that has the focus, or null.
  QAbstractButton* focusedButton() const;
  // Lets the buttons be pressed, or shows them disabled. A button that had the focus when they
  // were disabled gets it back, unless the focus has gone on meanwhile.
  void setLettersEnabled(bool enabled);

 Q_SIGNALS:
  // A button was pressed: `letter` is its character (code page 1252).
  void letterChosen(char letter);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QButtonGroup* m_group;  // ids: the letters' code page 1252 bytes
  QList<QAbstractButton*> m_buttons;
  // While the buttons are disabled: the one that had the focus, and where the focus went.
  QPointer<QAbstractButton> m_focusedBefore;
  QPointer<QWidget> m_focusMovedTo;
};

}  // namespace tessivo
