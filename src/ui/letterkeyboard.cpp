/*
 * Shows a grid of letter buttons, "A" to "Z" first and then a changeable set of extra characters,
 * and reports a click as the character chosen. All buttons are in one list, with the letters in
 * front and m_letterCount marking where the extras begin. A button's id in the group is its code
 * point, which stays the same whatever case its caption has. Disabling the keyboard remembers the
 * focused button so that enabling it can give the focus back.
 */
#include "ui/letterkeyboard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/theme.h"

namespace tessivo {

namespace {

constexpr int kColumns = 13;
constexpr int kButtonSize = 44;
constexpr int kStep = 48;  // from one column to the next

}  // namespace

LetterKeyboard::LetterKeyboard(QWidget* parent) : Panel(parent), m_group(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("keyboard"));
  setColours(tooltipBackground(), kRed);
  setEdge({.raised = true, .singleBorder = false});
  setCursor(Qt::PointingHandCursor);
  m_group->setObjectName(QStringLiteral("letters"));

  for (char32_t letter = U'A'; letter <= U'Z'; ++letter) {
    const QString caption = QString::fromUcs4(&letter, 1);
    addButton(letter, caption, letter - 'A')->setObjectName(QStringLiteral("letter") + caption);
  }
  // Taken before any extra character is added, so it stays the boundary between the fixed letters
  // and the buttons that setExtraCharacters() may delete.
  m_letterCount = static_cast<int>(m_buttons.size());
  connect(m_group, &QButtonGroup::idClicked, this,
          [this](int id) { Q_EMIT letterChosen(static_cast<char32_t>(id)); });
}

QAbstractButton* LetterKeyboard::addButton(char32_t character, const QString& caption, int index) {
  auto* button = new QPushButton(m_smallLetters ? caption.toLower() : caption, this);
  // The index runs row by row over 13 columns: index 28 is column 2 of row 2, so its x is 6 + 48 *
  // 2 = 102.
  button->setGeometry(6 + kStep * (index % kColumns), 4 + kRowHeight * (index / kColumns),
                      kButtonSize, kButtonSize);
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::StrongFocus);
  button->setAutoDefault(false);
  // A button added while the keyboard is disabled must be disabled too; the first button gives the
  // state for all of them.
  button->setEnabled(m_buttons.isEmpty() || m_buttons.first()->isEnabled());
  button->installEventFilter(this);
  m_group->addButton(button, static_cast<int>(character));
  // After the last button: the ones after it in the tab order follow the new one.
  if (!m_buttons.isEmpty()) setTabOrder(m_buttons.last(), button);
  m_buttons.append(button);
  // Made after the keyboard is on screen, it must be shown itself.
  button->show();
  return button;
}

void LetterKeyboard::setExtraCharacters(const std::u32string& characters) {
  // The same characters keep their buttons, and the focus on one of them.
  if (characters == m_extraCharacters) return;
  m_extraCharacters = characters;
  while (m_buttons.size() > m_letterCount) delete m_buttons.takeLast();
  // The limit counts the 26 letters too, which fill the first two rows.
  const int most = kColumns * (2 + kMaxExtraRows);
  for (const char32_t character : characters) {
    if (m_buttons.size() == most) break;
    const bool space = character == U' ';
    // Characters that cannot be seen on a button are left out. The plain space is the exception,
    // as it gets a visible sign and a spoken name.
    if (!space && (!QChar::isPrint(character) || QChar::isSpace(character))) continue;
    // "A" to "Z" fill two rows: the others start a row of their own.
    QAbstractButton* button =
        addButton(character, space ? QStringLiteral("␣") : QString::fromUcs4(&character, 1),
                  static_cast<int>(m_buttons.size()));
    button->setObjectName(QStringLiteral("character%1").arg(static_cast<uint>(character)));
    if (space) button->setAccessibleName(QStringLiteral("spazio"));
  }
}

void LetterKeyboard::setSmallLetters(bool small) {
  if (small == m_smallLetters) return;
  m_smallLetters = small;
  for (QAbstractButton* button : m_buttons) {
    // The character comes from the id, not from the caption, so going back to capitals restores
    // exactly what was there. The character reported on a click does not change with the case.
    const auto character = static_cast<char32_t>(m_group->id(button));
    if (character == U' ') continue;  // "␣"
    const char32_t shown = small ? QChar::toLower(character) : character;
    button->setText(QString::fromUcs4(&shown, 1));
  }
}

int LetterKeyboard::extraRows() const {
  const int extra = static_cast<int>(m_buttons.size()) - m_letterCount;
  // Rounds up to whole rows: 14 extras give 26 / 13 = 2, and none give 12 / 13 = 0.
  return (extra + kColumns - 1) / kColumns;
}

QAbstractButton* LetterKeyboard::focusedButton() const {
  QWidget* focus = QApplication::focusWidget();
  for (QAbstractButton* button : m_buttons) {
    if (button == focus) return button;
  }
  return nullptr;
}

void LetterKeyboard::setLettersEnabled(bool enabled) {
  // The buttons are enabled and disabled together, so the first one speaks for all.
  if (enabled == m_buttons.first()->isEnabled()) return;
  if (!enabled) {
    // Must be noted before the loop, because Qt takes the focus away from a widget that is
    // disabled. Where the focus went is noted after it.
    m_focusedBefore = focusedButton();
    for (QAbstractButton* button : m_buttons) button->setEnabled(false);
    m_focusMovedTo = m_focusedBefore ? window()->focusWidget() : nullptr;
    return;
  }
  for (QAbstractButton* button : m_buttons) button->setEnabled(true);
  // Gives the focus back only if it is still where the disabling left it; if the player has moved
  // it meanwhile, it stays there.
  if (m_focusedBefore && window()->focusWidget() == m_focusMovedTo) {
    m_focusedBefore->setFocus(Qt::OtherFocusReason);
  }
  m_focusedBefore = nullptr;
  m_focusMovedTo = nullptr;
}

bool LetterKeyboard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return Panel::eventFilter(watched, event);
  const qsizetype at = m_buttons.indexOf(static_cast<QAbstractButton*>(watched));
  if (at < 0) return false;
  int step = 0;
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
      step = 1;
      break;
    case Qt::Key_Left:
    case Qt::Key_Up:
      step = -1;
      break;
    default:
      return false;
  }
  const qsizetype count = m_buttons.size();
  // Adding the count keeps the sum from going below zero: with 26 buttons, Left on "A" gives (0 -
  // 1 + 26) % 26 = 25, which is "Z". Up and Down also move by one button, not by a row.
  m_buttons[(at + step + count) % count]->setFocus(step > 0 ? Qt::TabFocusReason
                                                            : Qt::BacktabFocusReason);
  // Consumes the key, so the button's own handling of arrow keys does not move the focus a second
  // time.
  return true;
}

}  // namespace tessivo
