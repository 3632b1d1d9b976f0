#pragma once

#include <QList>
#include <QPointer>
#include <string>

#include "platform/panel.h"

class QAbstractButton;
class QButtonGroup;

namespace tessivo {

// The letter keyboard: a panel of push buttons, one for each of the letters "A" to "Z" in two
// rows of 13, 44 x 44 pixels with 4 between them, and below them rows of the same buttons for
// the other characters the words of the list need. A button pressed (a click, Enter on the
// focused one, a screen reader's Press) chooses its character. The buttons are tab stops in
// order, and the arrow keys move the focus among them (Right and Down forwards, Left and Up
// backwards, wrapping around).
class LetterKeyboard : public Panel {
  Q_OBJECT

 public:
  // The most rows of other characters: a list that needs more than fit is no list of words.
  static constexpr int kMaxExtraRows = 4;
  // How far one row is below the one before.
  static constexpr int kRowHeight = 50;

  explicit LetterKeyboard(QWidget* parent);

  // Shows a button after "Z" for each character of `characters` (capitals, in the order given), 13
  // to a row under the letters, as far as kMaxExtraRows rows go; a space shows as "␣". Characters
  // that show as nothing (controls, other spaces) get no button.
  void setExtraCharacters(const std::u32string& characters);
  // The rows of other characters shown (0 when the letters are all the list needs).
  int extraRows() const;
  // Writes the buttons' characters in small letters ("a" to "z"), or as capitals.
  void setSmallLetters(bool small);

  // The buttons, in their tab order.
  const QList<QAbstractButton*>& buttons() const { return m_buttons; }
  // The button that has the focus, or null.
  QAbstractButton* focusedButton() const;
  // Lets the buttons be pressed, or shows them disabled. A button that had the focus when they
  // were disabled gets it back, unless the focus has gone on meanwhile.
  void setLettersEnabled(bool enabled);

 Q_SIGNALS:
  // A button was pressed: `letter` is its character.
  void letterChosen(char32_t letter);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractButton* addButton(char32_t character, const QString& caption, int index);

  QButtonGroup* m_group;  // ids: the characters' code points
  QList<QAbstractButton*> m_buttons;
  int m_letterCount = 0;  // the buttons of "A" to "Z"
  bool m_smallLetters = false;
  std::u32string m_extraCharacters;  // what the buttons after "Z" were made for
  // While the buttons are disabled: the one that had the focus, and where the focus went.
  QPointer<QAbstractButton> m_focusedBefore;
  QPointer<QWidget> m_focusMovedTo;
};

}  // namespace tessivo
