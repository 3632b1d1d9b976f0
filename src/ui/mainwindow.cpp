#include "ui/mainwindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <QWindow>

#include "core/cp1252.h"
#include "lists/listfolder.h"
#include "platform/accessiblerole.h"
#include "platform/announcer.h"
#include "platform/appinfo.h"
#include "platform/desktop.h"
#include "platform/handlerboundary.h"
#include "platform/panel.h"
#include "platform/panelbutton.h"
#include "platform/theme.h"
#include "platform/wordtext.h"
#include "ui/aboutdialog.h"
#include "ui/listchooser.h"

namespace tessivo {

namespace {

constexpr int kMargin = 6;
constexpr QSize kClientSize(633, 445);
constexpr int kLetterCount = 26;
const QString kNoWordText = QStringLiteral("Parola da completare");

// The input the player gives the window; held back during the pause.
bool isPlayerInput(const QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

// What replays an input event held during the pause, sent to the window again. Keys and the
// close request are copied whole. A copied mouse or wheel event would share its point with the
// pointer's later events, which move it: a click held after another one would come back where
// the later click was. Their values are kept instead, and a new event is made from them.
std::function<void(QWindow*)> replayOf(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      // The press that makes a double click comes back as a plain press, followed by the double
      // click: a widget that takes a double click for no click of its own undoes that press.
      const auto* mouse = static_cast<const QMouseEvent*>(event);
      return [type = event->type(), position = mouse->position(),
              scenePosition = mouse->scenePosition(), globalPosition = mouse->globalPosition(),
              button = mouse->button(), buttons = mouse->buttons(), modifiers = mouse->modifiers(),
              device = mouse->pointingDevice(), timestamp = mouse->timestamp()](QWindow* window) {
        QMouseEvent again(type, position, scenePosition, globalPosition, button, buttons, modifiers,
                          device);
        again.setTimestamp(timestamp);
        QCoreApplication::sendEvent(window, &again);
      };
    }
    case QEvent::Wheel: {
      const auto* wheel = static_cast<const QWheelEvent*>(event);
      return [position = wheel->position(), globalPosition = wheel->globalPosition(),
              pixelDelta = wheel->pixelDelta(), angleDelta = wheel->angleDelta(),
              buttons = wheel->buttons(), modifiers = wheel->modifiers(), phase = wheel->phase(),
              inverted = wheel->inverted(), source = wheel->source(),
              device = wheel->pointingDevice(), timestamp = wheel->timestamp()](QWindow* window) {
        QWheelEvent again(position, globalPosition, pixelDelta, angleDelta, buttons, modifiers,
                          phase, inverted, source, device);
        again.setTimestamp(timestamp);
        QCoreApplication::sendEvent(window, &again);
      };
    }
    default: {
      const std::shared_ptr<QEvent> copy(event->clone());
      return [copy](QWindow* window) { QCoreApplication::sendEvent(window, copy.get()); };
    }
  }
}

}  // namespace

MainWindow::MainWindow(Desktop& desktop, RandomSource& random, const std::string& programFolder,
                       QWidget* parent)
    : QWidget(parent),
      m_desktop(desktop),
      m_random(random),
      m_programFolder(programFolder),
      m_activeWords(makeSnapshot({})),
      m_game(*this, random) {
  // For assistive technology the window is a frame named after the program: its caption, the
  // list folder's path, means nothing when spoken.
  setAccessibleRole(this, QAccessible::Window);
  setAccessibleName(applicationTitle());
  buildWindow();
  m_pauseTimer.setSingleShot(true);
  m_pauseTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_pauseTimer, &QTimer::timeout, this, &MainWindow::endPause);

  runHandler(m_desktop, nullptr, [this] { drawNewLists(); });
  // The keyboard is there even when the lists could not be drawn: the player can still draw
  // new lists, and the window keeps its shape.
  buildKeyboard();

  // Keys are watched on the native window, where they arrive before any control sees them.
  create();
  windowHandle()->installEventFilter(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildWindow() {
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientSize + QSize(2 * kMargin, 2 * kMargin));
  setFont(pixelFont(kVerdana, 27, true));
  setWindowIcon(QIcon(QStringLiteral(":/tessivo.png")));
  setWindowIconText(applicationTitle());
  {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, kRed);
    setPalette(pal);
  }

  m_client = new QWidget(this);
  m_client->setObjectName(QStringLiteral("client"));
  m_client->setGeometry(QRect(QPoint(kMargin, kMargin), kClientSize));

  const int w = kClientSize.width();
  m_prompt =
      makePanel(m_client, QStringLiteral("Indovina la lettera che manca nella parola :"),
                {0, 0, w, 65}, tooltipBackground(), kBlack, pixelFont(kVerdana, 24, true), true);
  m_prompt->setObjectName(QStringLiteral("prompt"));

  m_wordPanel = makePanel(m_client, kNoWordText, {0, 65, w, 96}, kYellow, kBlue,
                          pixelFont(kVerdana, 48, true), false);
  m_wordPanel->setObjectName(QStringLiteral("wordPanel"));
  m_wordPanel->setEdge({.raised = false, .singleBorder = false});
  m_listLabel = makeLabel(m_wordPanel, QStringLiteral("Lista :"), {11, 3, 59, 20},
                          pixelFont(kVerdana, 17, true), kRed);
  m_listLabel->setObjectName(QStringLiteral("listLabel"));
  m_listLabel->adjustSize();

  m_answerBar = makePanel(m_client, {}, {0, 161, w, 89}, kMaroon, kYellow,
                          pixelFont(kVerdana, 32, true), true);
  m_answerBar->setObjectName(QStringLiteral("answerBar"));
  m_resultCaption = makeLabel(m_answerBar, QStringLiteral("Risultato :"), {3, 3, 99, 20},
                              pixelFont(kVerdana, 17, true), kWhite);
  m_resultCaption->setObjectName(QStringLiteral("resultCaption"));
  m_scoreCaption = makeLabel(m_answerBar, QStringLiteral("Il tuo punteggio :"), {328, 3, 169, 20},
                             pixelFont(kVerdana, 17, true), kWhite);
  m_scoreCaption->setObjectName(QStringLiteral("scoreCaption"));
  m_result =
      makePanel(m_answerBar, {}, {8, 32, 306, 49}, kMaroon, kYellow, m_answerBar->font(), false);
  m_result->setObjectName(QStringLiteral("result"));
  m_score =
      makePanel(m_answerBar, {}, {320, 32, 306, 49}, kMaroon, kYellow, m_answerBar->font(), false);
  m_score->setObjectName(QStringLiteral("score"));
  // The captions label the fields for assistive technology.
  m_resultCaption->setBuddy(m_result);
  m_scoreCaption->setBuddy(m_score);

  m_keyboard = makePanel(m_client, {}, {0, 250, w, 107}, tooltipBackground(), kRed, font(), false);
  m_keyboard->setObjectName(QStringLiteral("keyboard"));
  m_keyboard->setCursor(Qt::PointingHandCursor);

  buildCommands();

  m_hint = makePanel(
      m_client,
      QStringLiteral(
          "Clicca su una lettera (o premi un tasto sulla tastiera) per completare la parola."),
      {0, 423, w, 22}, tooltipBackground(), kMaroon, pixelFont(kVerdana, 13, true), false);
  m_hint->setObjectName(QStringLiteral("hint"));

  m_announcer = new Announcer(this);

  m_letters = new QButtonGroup(this);
  m_letters->setObjectName(QStringLiteral("letters"));
  connect(m_letters, &QButtonGroup::idClicked, this,
          [this](int letter) { actOrHold([this, letter] { onLetterClicked(letter); }); });
}

void MainWindow::buildCommands() {
  m_commandBar =
      makePanel(m_client, {}, {0, 357, kClientSize.width(), 66}, kMaroon, kRed, font(), true);
  m_commandBar->setObjectName(QStringLiteral("commandBar"));

  m_easyMode = new QCheckBox(QStringLiteral("Facile"), m_commandBar);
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
  m_game.setEasyMode(true);
  connect(m_easyMode, &QCheckBox::toggled, this, &MainWindow::onEasyModeToggled);

  // Each command has a key, Alt and a letter of its caption, named in its tooltip and its
  // accessible description; the captions are drawn as before, without a mnemonic underline.
  const auto addShortcut = [this](QAbstractButton* button, Qt::Key letter) {
    const QString name = button->text() + QStringLiteral(" (Alt+") +
                         QChar(QLatin1Char(static_cast<char>(letter))) + QLatin1Char(')');
    button->setToolTip(name);
    button->setAccessibleDescription(name);
    m_shortcuts.push_back({letter, button});
  };
  addShortcut(m_easyMode, Qt::Key_F);

  const QFont commandFont = pixelFont(kVerdana, 19, true);
  const auto command = [&](const char* name, const QString& caption, const QRect& geometry,
                           Qt::Key letter, void (MainWindow::*handler)()) {
    PanelButton* button =
        makePanelButton(m_commandBar, caption, geometry, kYellow, kBlue, commandFont);
    button->setObjectName(QLatin1String(name));
    connect(button, &PanelButton::clicked, this,
            [this, handler] { actOrHold([this, handler] { (this->*handler)(); }); });
    addShortcut(button, letter);
    return button;
  };
  m_skip = command("skip", QStringLiteral("Seguente"), {96, 8, 120, 45}, Qt::Key_S,
                   &MainWindow::onSkipClicked);
  m_lists = command("lists", QStringLiteral("Liste"), {236, 8, 77, 45}, Qt::Key_L,
                    &MainWindow::onListsClicked);
  m_newLists = command("newLists", QStringLiteral("Nuove liste"), {320, 8, 135, 45}, Qt::Key_N,
                       &MainWindow::onNewListsClicked);
  m_about = command("about", QStringLiteral("Autore"), {464, 8, 87, 45}, Qt::Key_A,
                    &MainWindow::onAboutClicked);
  m_quit = command("quit", QStringLiteral("Esci"), {560, 8, 59, 45}, Qt::Key_E,
                   &MainWindow::onQuitClicked);
}

void MainWindow::buildKeyboard() {
  QWidget* previous = nullptr;
  for (int i = 0; i < kLetterCount; ++i) {
    const QChar letter = QLatin1Char(static_cast<char>('A' + i));
    auto* button = new QPushButton(QString(letter), m_keyboard);
    button->setObjectName(QStringLiteral("letter") + letter);
    const int row = i / 13;
    const int column = i % 13;
    button->setGeometry(6 + 48 * column, 4 + 50 * row, 44, 44);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    m_letters->addButton(button, i);
    if (previous) setTabOrder(previous, button);
    previous = button;
  }
  setTabOrder(previous, m_easyMode);
  m_letters->button(0)->setFocus();
}

void MainWindow::setListChooser(ListChooser* chooser) {
  m_chooser = chooser;
  connect(chooser, &ListChooser::listPicked, this, &MainWindow::onListPicked);
  connect(chooser, &ListChooser::choiceConfirmed, this, &MainWindow::onChoiceConfirmed);
}

void MainWindow::drawNewLists() {
  // The active list is emptied before the draw: a game under way has no words left to play.
  m_game.stop();
  m_activeWords = makeSnapshot({});
  std::string name;
  try {
    name = drawLists(m_draw, listFolders(m_programFolder), m_random,
                     [this](const std::string& folder) {
                       setWindowTitle(fileNameText(folder) + QLatin1String(kListPattern));
                     });
  } catch (const std::exception& error) {
    m_drawFailure = errorMessage(error);
    throw;
  }
  m_drawFailure.reset();
  m_activeWords = m_draw.lists[0];
  showListName(fileNameText(name));
}

void MainWindow::showListName(const QString& name) {
  m_listLabel->setText(name + QStringLiteral(" :"));
  m_listLabel->adjustSize();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The focused control shows its focus from the start, not only once a key has moved it.
  // (Showing the window takes that away again: it is given here, once shown.)
  setAttribute(Qt::WA_KeyboardFocusChange);
  // The first game starts once, when the window is first shown; coming back to the window
  // after a dialog or another program never starts one.
  if (!m_firstShown) {
    m_firstShown = true;
    runHandler(m_desktop, this, [this] { startFirstGame(); });
  }
}

void MainWindow::startFirstGame() {
  newGame();
}

void MainWindow::newGame() {
  m_game.newGame(m_activeWords);
  announceShown();
}

void MainWindow::judge(char ch) {
  const Verdict verdict = m_game.judge(ch);
  if (verdict == Verdict::Right) {
    // The whole word, the result and the score stay on screen for the pause; the whole word is
    // not announced, the next one is when it comes.
    m_wordToAnnounce.clear();
    m_pausing = true;
    m_pauseTimer.start(m_pauseLength);
  }
  announceShown();
}

void MainWindow::announceShown() {
  m_announcer->announce(m_resultToAnnounce);
  m_announcer->announce(m_wordToAnnounce);
  m_resultToAnnounce.clear();
  m_wordToAnnounce.clear();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle()) {
    if (m_pausing && isPlayerInput(event)) {
      m_heldInput.emplace_back([this, replay = replayOf(event)] {
        if (QWindow* window = windowHandle()) replay(window);
      });
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      bool usedUp = false;
      runHandler(m_desktop, this,
                 [&] { usedUp = handleTypedCharacter(static_cast<QKeyEvent*>(event)); });
      return usedUp;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool MainWindow::handleTypedCharacter(QKeyEvent* event) {
  const int key = event->key();
  // Tab and Shift+Tab only move the focus.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;

  // A key held with Alt, Ctrl or the logo key is never an answer; Alt and a command's letter
  // runs the command.
  const Qt::KeyboardModifiers chord =
      event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
  if (chord) return chord == Qt::AltModifier && runShortcut(key);

  const int letter = m_letters->id(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
  if (letter >= 0) {
    switch (key) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Enter presses the focused letter button; only its letter is judged.
        m_letters->button(letter)->click();
        return true;
      case Qt::Key_Right:
      case Qt::Key_Down:
        m_letters->button((letter + 1) % kLetterCount)->setFocus(Qt::TabFocusReason);
        return true;
      case Qt::Key_Left:
      case Qt::Key_Up:
        m_letters->button((letter + kLetterCount - 1) % kLetterCount)
            ->setFocus(Qt::BacktabFocusReason);
        return true;
      default:
        break;
    }
  }
  // Every character is judged, then the focused control handles the key as usual (Space switches
  // a focused "Facile"), except a focused letter button: a judged key must not make a second
  // answer of it (Space would click it). Control characters (Esc, Backspace, Enter, Ctrl and a
  // letter) are in no word: they are not answers. A character without a place in code page 1252
  // is judged as "?".
  bool judged = false;
  for (const char32_t ch : event->text().toUcs4()) {
    if (ch < 0x20 || ch == 0x7F) continue;
    judge(unicodeToCp1252(ch, '?'));
    judged = true;
  }
  return judged && letter >= 0;
}

bool MainWindow::runShortcut(int key) {
  for (const auto& [letter, command] : m_shortcuts) {
    if (letter != key) continue;
    // A command off screen ("Seguente" without easy mode) cannot be pressed.
    if (command->isVisible()) command->click();
    // A screen reader tells the state of the focused control only: "Facile" switched by its key
    // without the focus is told here.
    if (command == m_easyMode && QApplication::focusWidget() != m_easyMode) {
      m_announcer->announce(m_easyMode->isChecked() ? QStringLiteral("Facile attivo")
                                                    : QStringLiteral("Facile non attivo"));
    }
    return true;
  }
  return false;
}

// Clicks and keys given to the window during the pause are held as they arrive; a button pressed
// otherwise (by a screen reader's Press action) is held here.
void MainWindow::actOrHold(std::function<void()> action) {
  if (m_pausing) {
    m_heldInput.push_back(std::move(action));
  } else {
    action();
  }
}

void MainWindow::onLetterClicked(int letter) {
  runHandler(m_desktop, this, [&] { judge(static_cast<char>('A' + letter)); });
}

void MainWindow::onSkipClicked() {
  runHandler(m_desktop, this, [this] {
    m_game.skip();
    announceShown();
  });
}

void MainWindow::onEasyModeToggled(bool on) {
  runHandler(m_desktop, this, [this, on] {
    m_game.setEasyMode(on);
    m_skip->setVisible(on);
  });
}

void MainWindow::onNewListsClicked() {
  runHandler(m_desktop, this, [this] {
    m_result->clear();
    m_score->clear();
    drawNewLists();
    newGame();
  });
}

void MainWindow::onListsClicked() {
  runHandler(m_desktop, this, [this] {
    // Without three drawn lists there is nothing to choose from: the reason is given again.
    if (m_drawFailure) {
      m_desktop.showError(this, *m_drawFailure);
      return;
    }
    if (m_chooser) m_chooser->choose(m_draw, m_activeWords);
  });
}

void MainWindow::onListPicked(const QString& name) {
  runHandler(m_desktop, this, [&] {
    showListName(name);
    m_result->clear();
    m_score->clear();
  });
}

void MainWindow::onChoiceConfirmed(const WordsSnapshot& words) {
  runHandler(m_desktop, this, [&] {
    m_activeWords = words;
    newGame();
  });
}

void MainWindow::onAboutClicked() {
  runHandler(m_desktop, this, [this] { AboutDialog::showFor(this, m_desktop); });
}

void MainWindow::onQuitClicked() {
  runHandler(m_desktop, this, [this] { close(); });
}

void MainWindow::endPause() {
  m_pausing = false;
  runHandler(m_desktop, this, [this] {
    m_game.endPause();
    announceShown();
  });
  replayHeldInput();
}

void MainWindow::replayHeldInput() {
  // Stops when a held letter starts another pause: the rest waits for that one to end.
  while (!m_pausing && !m_heldInput.empty()) {
    const std::function<void()> action = std::move(m_heldInput.front());
    m_heldInput.pop_front();
    action();
  }
}

void MainWindow::showWord(const Word& text) {
  m_wordPanel->setText(shownText(text));
  m_wordToAnnounce = spelledOut(m_wordPanel->text());
}

void MainWindow::showNoWord() {
  m_wordPanel->setText(kNoWordText);
  m_result->clear();
  m_score->clear();
  m_resultToAnnounce.clear();
  m_wordToAnnounce.clear();
}

void MainWindow::showResult(const std::string& text) {
  m_result->setText(decodeCp1252(text));
  m_resultToAnnounce = m_result->text();
}

void MainWindow::showScore(const std::string& text) {
  m_score->setText(decodeCp1252(text));
  // The score goes with the result it follows, in one announcement.
  if (!m_resultToAnnounce.isEmpty()) m_resultToAnnounce += QStringLiteral(", ") + m_score->text();
}

void MainWindow::warn() {
  m_desktop.beep();
}

void MainWindow::showFinalMessage(const std::string& text) {
  // The last result is told before the box, which the screen reader reads by itself.
  announceShown();
  m_announcer->flush();
  m_desktop.showMessage(this, decodeCp1252(text));
}

}  // namespace tessivo
