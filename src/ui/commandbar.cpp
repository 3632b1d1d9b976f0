#include "ui/commandbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QSignalBlocker>

#include "platform/panelbutton.h"
#include "platform/theme.h"

namespace tessivo {

namespace {

// Names `button`'s key in its tooltip and accessible description: "Seguente (Alt+S)".
void giveKey(QAbstractButton* button, const QString& caption, Qt::Key letter) {
  const QKeySequence key(Qt::ALT | letter);
  button->setShortcut(key);
  const QString named =
      caption + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
  button->setToolTip(named);
  button->setAccessibleDescription(named);
}

}  // namespace

CommandBar::CommandBar(QWidget* parent) : Panel(parent) {
  setObjectName(QStringLiteral("commandBar"));
  setColours(kMaroon, kRed);
  setEdge({.raised = true, .singleBorder = true});

  m_easyMode = new QCheckBox(QStringLiteral("Facile"), this);
  m_easyMode->setObjectName(QStringLiteral("easyMode"));
  m_easyMode->setGeometry(12, 24, 81, 17);
  m_easyMode->setFont(pixelFont(kVerdana, 16, true));
  {
    QPalette pal = m_easyMode->palette();
    // A button fills its background with the Button colour.
    pal.setColor(QPalette::Button, kMaroon);
    pal.setColor(QPalette::WindowText, kWhite);
    m_easyMode->setPalette(pal);
    m_easyMode->setAutoFillBackground(true);
  }
  m_easyMode->setChecked(true);
  // A tab stop like the commands: a click or its key leaves the focus where it is.
  m_easyMode->setFocusPolicy(Qt::TabFocus);
  giveKey(m_easyMode, m_easyMode->text(), Qt::Key_F);
  connect(m_easyMode, &QCheckBox::toggled, this, &CommandBar::easyModeToggled);

  const QFont commandFont = pixelFont(kVerdana, 19, true);
  struct Command {
    const char* name;
    QString caption;
    QRect geometry;
    Qt::Key key;
    void (CommandBar::*clicked)();
  };
  const Command commands[] = {
      {"skip", QStringLiteral("Seguente"), {96, 8, 120, 45}, Qt::Key_S, &CommandBar::skipClicked},
      {"lists", QStringLiteral("Liste"), {236, 8, 77, 45}, Qt::Key_L, &CommandBar::listsClicked},
      {"newLists",
       QStringLiteral("Nuove liste"),
       {320, 8, 135, 45},
       Qt::Key_N,
       &CommandBar::newListsClicked},
      {"about", QStringLiteral("Autore"), {464, 8, 87, 45}, Qt::Key_A, &CommandBar::aboutClicked},
      {"quit", QStringLiteral("Esci"), {560, 8, 59, 45}, Qt::Key_E, &CommandBar::quitClicked},
  };
  QWidget* previous = m_easyMode;
  for (std::size_t i = 0; i < m_commands.size(); ++i) {
    const Command& command = commands[i];
    PanelButton* button =
        makePanelButton(this, command.caption, command.geometry, kYellow, kBlue, commandFont);
    button->setObjectName(QLatin1String(command.name));
    // A tab stop; a click leaves the focus where it is.
    button->setFocusPolicy(Qt::TabFocus);
    giveKey(button, command.caption, command.key);
    connect(button, &PanelButton::clicked, this, command.clicked);
    setTabOrder(previous, button);
    previous = button;
    m_commands[i] = button;
  }
  m_skip = m_commands[0];
}

bool CommandBar::easyMode() const {
  return m_easyMode->isChecked();
}

void CommandBar::setEasyMode(bool on) {
  const QSignalBlocker quiet(m_easyMode);
  m_easyMode->setChecked(on);
  m_skip->setVisible(on);
}

QWidget* CommandBar::firstTabStop() const {
  return m_easyMode;
}

QAbstractButton* CommandBar::focusedCommand() const {
  QWidget* focus = QApplication::focusWidget();
  for (PanelButton* command : m_commands) {
    if (command == focus) return command;
  }
  return nullptr;
}

}  // namespace tessivo
