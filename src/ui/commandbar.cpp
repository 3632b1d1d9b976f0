/*
 * Builds two check boxes and six command buttons at fixed positions and forwards their signals as
 * the bar's own. A click changes nothing else here: the owner answers the signals and calls the
 * setters, which block the boxes' signals so that a change made by the program is not reported as
 * the player's. The commands come from one table, whose order also gives the tab order and the
 * places of the two buttons that are later shown, hidden or disabled.
 */
#include "ui/commandbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QSignalBlocker>

#include "platform/panelbutton.h"
#include "platform/theme.h"

namespace tessivo {

namespace {

const QString kNoVoice = QStringLiteral("Sintesi vocale non disponibile");
const QString kListenCaption = QStringLiteral("Ascolta la parola");

// `caption` with `key` named after it: "Seguente (Alt+S)".
QString withKey(const QString& caption, const QKeySequence& key) {
  return caption + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

// Names `button`'s key in its tooltip and accessible description: "Seguente (Alt+S)".
void giveKey(QAbstractButton* button, const QString& caption, Qt::Key letter) {
  // The shortcut is set on the button itself, so pressing it acts as a click, and
  // setVoiceAvailable() can read it back to rebuild a tooltip.
  const QKeySequence key(Qt::ALT | letter);
  button->setShortcut(key);
  const QString named = withKey(caption, key);
  button->setToolTip(named);
  button->setAccessibleDescription(named);
}

// A check box of the bar: white on the bar's maroon.
QCheckBox* makeCheckBox(QWidget* parent, const QString& caption, const char* name,
                        const QRect& geometry) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(geometry);
  box->setFont(pixelFont(kVerdana, 16, true));
  QPalette pal = box->palette();
  // A button fills its background with the Button colour.
  pal.setColor(QPalette::Button, kMaroon);
  pal.setColor(QPalette::WindowText, kWhite);
  box->setPalette(pal);
  box->setAutoFillBackground(true);
  // A tab stop like the commands: a click or its key leaves the focus where it is.
  box->setFocusPolicy(Qt::TabFocus);
  return box;
}

}  // namespace

CommandBar::CommandBar(QWidget* parent) : Panel(parent) {
  setObjectName(QStringLiteral("commandBar"));
  setColours(kMaroon, kRed);
  setEdge({.raised = true, .singleBorder = true});

  m_easyMode = makeCheckBox(this, QStringLiteral("Facile"), "easyMode", {10, 10, 78, 20});
  // Ticked before the signal is connected, so the starting state is not reported as a toggle. The
  // same goes for "Voce".
  m_easyMode->setChecked(true);
  giveKey(m_easyMode, m_easyMode->text(), Qt::Key_F);
  connect(m_easyMode, &QCheckBox::toggled, this, &CommandBar::easyModeToggled);

  m_voice = makeCheckBox(this, QStringLiteral("Voce"), "voice", {10, 36, 78, 20});
  m_voice->setChecked(true);
  giveKey(m_voice, m_voice->text(), Qt::Key_V);
  connect(m_voice, &QCheckBox::toggled, this, &CommandBar::voiceToggled);
  setTabOrder(m_easyMode, m_voice);

  const QFont commandFont = pixelFont(kVerdana, 17, true);
  struct Command {
    const char* name;
    QString caption;
    QRect geometry;
    Qt::Key key;
    // The bar's own signal that the button's click is forwarded to.
    void (CommandBar::*clicked)();
  };
  const Command commands[] = {
      {"listen", QStringLiteral("Ascolta"), {91, 8, 88, 45}, Qt::Key_C, &CommandBar::listenClicked},
      {"skip", QStringLiteral("Seguente"), {182, 8, 107, 45}, Qt::Key_S, &CommandBar::skipClicked},
      {"lists", QStringLiteral("Liste"), {292, 8, 62, 45}, Qt::Key_L, &CommandBar::listsClicked},
      {"newLists",
       QStringLiteral("Nuove liste"),
       {357, 8, 124, 45},
       Qt::Key_N,
       &CommandBar::newListsClicked},
      {"about", QStringLiteral("Autore"), {484, 8, 81, 45}, Qt::Key_A, &CommandBar::aboutClicked},
      {"quit", QStringLiteral("Esci"), {568, 8, 54, 45}, Qt::Key_E, &CommandBar::quitClicked},
  };
  QWidget* previous = m_voice;
  // The loop runs over the six places of m_commands, so the table must have a row for each of
  // them; adding or removing a command means changing the array's size in the header too.
  for (std::size_t i = 0; i < m_commands.size(); ++i) {
    const Command& command = commands[i];
    PanelButton* button =
        makePanelButton(this, command.caption, command.geometry, kYellow, kBlue, commandFont);
    button->setObjectName(QLatin1String(command.name));
    // A tab stop; a click leaves the focus where it is.
    button->setFocusPolicy(Qt::TabFocus);
    giveKey(button, command.caption, command.key);
    connect(button, &PanelButton::clicked, this, command.clicked);
    // Each button is chained to the one before it, starting from "Voce", so tabbing follows the
    // table.
    setTabOrder(previous, button);
    previous = button;
    m_commands[i] = button;
  }
  // These rely on "listen" and "skip" being the first two rows of the table.
  m_listen = m_commands[0];
  m_skip = m_commands[1];
  // Its name says what it does; the description says more.
  m_listen->setAccessibleName(m_listen->caption());
  // Comes last because it needs m_listen and the shortcuts already set. It also replaces the
  // tooltip that giveKey() gave "Ascolta" with the fuller "Ascolta la parola" and its key.
  setVoiceAvailable(true);
}

bool CommandBar::easyMode() const {
  return m_easyMode->isChecked();
}

void CommandBar::setEasyMode(bool on) {
  // Holds back the box's toggled signal until the function returns. Without it, setting the mode
  // from outside would come back as easyModeToggled.
  const QSignalBlocker quiet(m_easyMode);
  m_easyMode->setChecked(on);
  // The only place where "Seguente" is shown or hidden: a click on "Facile" just emits
  // easyModeToggled, and the button follows when this is called.
  m_skip->setVisible(on);
}

bool CommandBar::voiceOn() const {
  return m_voice->isChecked();
}

void CommandBar::setVoiceOn(bool on) {
  const QSignalBlocker quiet(m_voice);
  m_voice->setChecked(on);
}

void CommandBar::setVoiceAvailable(bool available) {
  // Disabling leaves the tick as it was, so voiceOn() can still return true while speech is
  // unavailable.
  m_voice->setEnabled(available);
  m_listen->setEnabled(available);
  const QString voiceText = available ? withKey(m_voice->text(), m_voice->shortcut()) : kNoVoice;
  m_voice->setToolTip(voiceText);
  m_voice->setAccessibleDescription(voiceText);
  m_listen->setToolTip(available ? withKey(kListenCaption, m_listen->shortcut()) : kNoVoice);
  m_listen->setAccessibleDescription(available ? kListenCaption : kNoVoice);
}

QWidget* CommandBar::firstTabStop() const {
  return m_easyMode;
}

QAbstractButton* CommandBar::focusedCommand() const {
  QWidget* focus = QApplication::focusWidget();
  // With no focused widget the pointer is null and matches no button, so the result is null.
  for (PanelButton* command : m_commands) {
    if (command == focus) return command;
  }
  return nullptr;
}

}  // namespace tessivo
