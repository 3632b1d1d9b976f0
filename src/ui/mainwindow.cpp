#include "ui/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <utility>

#include "platform/accessiblerole.h"
#include "platform/announcer.h"
#include "platform/appinfo.h"
#include "platform/desktop.h"
#include "platform/inputgate.h"
#include "platform/keypreview.h"
#include "platform/panel.h"
#include "platform/theme.h"
#include "platform/windowplacement.h"
#include "results/resultsstore.h"
#include "session/gamesession.h"
#include "ui/aboutdialog.h"
#include "ui/answerbar.h"
#include "ui/commandbar.h"
#include "ui/gametexts.h"
#include "ui/letterkeyboard.h"
#include "ui/listchooser.h"
#include "ui/listerrortext.h"
#include "ui/pupilchooser.h"
#include "ui/resultserrortext.h"
#include "ui/resultswindow.h"
#include "ui/wordpanel.h"

namespace tessivo {

namespace {

constexpr int kMargin = 6;
constexpr QSize kClientSize(633, 445);
const QString kNoWordText = QStringLiteral("Parola da completare");
const QString kKeepPlaying = QStringLiteral("Continua a giocare");

}  // namespace

MainWindow::MainWindow(GameSession& session, Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_session(session), m_desktop(desktop), m_gate(new InputGate(this)) {
  // For assistive technology the window is a frame named after the program: its caption, the
  // list folder's path, means nothing when spoken.
  setAccessibleRole(this, QAccessible::Window);
  setAccessibleName(applicationTitle());
  buildWindow();
  m_session.setView(this);
  // The keyboard is there even when the lists could not be drawn: the player can still draw
  // new lists, and the window keeps its shape.
  m_session.drawLists();

  create();
  auto* keys = new KeyPreview(
      windowHandle(),
      [this] {
        QAbstractButton* focused = m_keyboard->focusedButton();
        return focused ? focused : m_commandBar->focusedCommand();
      },
      this);
  connect(keys, &KeyPreview::typed, this, &MainWindow::answer);
  runAfterFirstPaint(this, [this] { m_session.windowPainted(); });
  // What waited behind a dialog runs once it has closed.
  connect(keys, &KeyPreview::windowUnblocked, m_gate, &InputGate::resume);
}

MainWindow::~MainWindow() {
  m_session.setView(nullptr);
}

void MainWindow::buildWindow() {
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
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

  m_wordPanel = makeWordPanel(m_client, kNoWordText, {0, 65, w, 96}, kYellow, kBlue,
                              pixelFont(kVerdana, 48, true));
  m_wordPanel->setObjectName(QStringLiteral("wordPanel"));
  m_wordPanel->setEdge({.raised = false, .singleBorder = false});
  m_listLabel = makeLabel(m_wordPanel, QStringLiteral("Lista :"), {11, 3, 59, 20},
                          pixelFont(kVerdana, 17, true), kRed);
  m_listLabel->setObjectName(QStringLiteral("listLabel"));
  m_listLabel->adjustSize();
  m_progressLabel =
      makeLabel(m_wordPanel, {}, {w - 211, 3, 200, 20}, pixelFont(kVerdana, 17, true), kBlue);
  m_progressLabel->setObjectName(QStringLiteral("progress"));
  m_progressLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);

  m_answerBar = new AnswerBar(m_client);
  m_answerBar->setGeometry(0, 161, w, 89);

  m_keyboard = new LetterKeyboard(m_client);
  connect(m_keyboard, &LetterKeyboard::letterChosen, this, &MainWindow::answer);

  m_commandBar = new CommandBar(m_client);
  // Each command passes the gate.
  const auto command = [this](void (MainWindow::*run)()) {
    return [this, run] { m_gate->command([this, run] { (this->*run)(); }); };
  };
  const auto sessionCommand = [this](void (GameSession::*run)()) {
    return [this, run] { m_gate->command([this, run] { (m_session.*run)(); }); };
  };
  connect(m_commandBar, &CommandBar::listenClicked, this, sessionCommand(&GameSession::listen));
  connect(m_commandBar, &CommandBar::skipClicked, this, sessionCommand(&GameSession::skip));
  connect(m_commandBar, &CommandBar::listsClicked, this, command(&MainWindow::openLists));
  connect(m_commandBar, &CommandBar::newListsClicked, this, command(&MainWindow::newLists));
  connect(m_commandBar, &CommandBar::aboutClicked, this, command(&MainWindow::showAbout));
  connect(m_commandBar, &CommandBar::quitClicked, this, command(&MainWindow::quit));
  connect(m_commandBar, &CommandBar::easyModeToggled, this, &MainWindow::onEasyModeToggled);
  m_session.setEasyMode(m_commandBar->easyMode());
  // Not a command of the game: it holds from now on, the pause or not.
  connect(m_commandBar, &CommandBar::voiceToggled, &m_session, &GameSession::setVoiceOn);

  // Tab goes through the letters, then the command bar, and round again.
  setTabOrder(m_keyboard->buttons().last(), m_commandBar->firstTabStop());
  m_keyboard->buttons().first()->setFocus();

  m_hint = makePanel(m_client, playStateHint(PlayState::Playing, {}), {}, tooltipBackground(),
                     kMaroon, pixelFont(kVerdana, 13, true), false);
  m_hint->setObjectName(QStringLiteral("hint"));
  placeLowerPanels();

  m_announcer = new Announcer(this);
}

void MainWindow::placeLowerPanels() {
  // The keyboard grows by its rows of other characters; the window grows with it, and the
  // panels below move down.
  const int grown = LetterKeyboard::kRowHeight * m_keyboard->extraRows();
  const int w = kClientSize.width();
  m_keyboard->setGeometry(0, 250, w, 107 + grown);
  m_commandBar->setGeometry(0, 357 + grown, w, 66);
  m_hint->setGeometry(0, 423 + grown, w, 22);
  const QSize client = kClientSize + QSize(0, grown);
  m_client->resize(client);
  setFixedSize(client + QSize(2 * kMargin, 2 * kMargin));
}

void MainWindow::setListChooser(ListChooser* chooser) {
  m_chooser = chooser;
  connect(chooser, &ListChooser::choiceConfirmed, &m_session, &GameSession::playChosen);
  connect(chooser, &ListChooser::resultsRequested, this, &MainWindow::showResults);
}

bool MainWindow::isPausing() const {
  return m_gate->isPausing();
}

QWidget* MainWindow::boxParent() {
  return isVisible() ? this : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The player's input

void MainWindow::answer(char32_t letter) {
  if (!m_gate->isIdle()) return;
  // A word shown whole, the result and the score stay on screen for the pause.
  if (m_session.answer(letter)) {
    m_gate->startPause(kPauseMilliseconds, [this] { m_session.goOn(); });
  }
}

void MainWindow::onEasyModeToggled(bool on) {
  if (m_gate->isIdle()) {
    setEasyMode(on);
    return;
  }
  // The box shows the game's mode until the switch has run (after the pause), or not at all
  // (behind a dialog). Switched twice during the pause, it is switched twice after it.
  m_commandBar->setEasyMode(!on);
  m_gate->command([this] { setEasyMode(!m_session.easyMode()); });
}

void MainWindow::setEasyMode(bool on) {
  m_commandBar->setEasyMode(on);
  m_session.setEasyMode(on);
  // A screen reader tells the state of the focused control only: "Facile" switched without the
  // focus (by its key, or a screen reader's action) is told here.
  if (QApplication::focusWidget() != m_commandBar->firstTabStop()) {
    m_announcer->announce(on ? QStringLiteral("Facile attivo")
                             : QStringLiteral("Facile non attivo"));
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The focused control shows its focus from the start, not only once a key has moved it.
  // (Showing the window takes that away again: it is given here, once shown.)
  setAttribute(Qt::WA_KeyboardFocusChange);
  // The first game starts once, when the window is first shown; coming back to the window
  // after a dialog or another program never starts one.
  if (!std::exchange(m_firstShown, true)) m_session.start();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The close box is a command like the others: during the pause it waits its turn. A game
  // under way is not left on a slip.
  if (!m_gate->isIdle()) {
    event->ignore();
    m_gate->command([this] { close(); });
    return;
  }
  if (!m_leaving && m_session.isUnderWay()) {
    event->ignore();
    leaveGameThen(QStringLiteral("La partita non è finita: vuoi davvero uscire?"),
                  QStringLiteral("Esci"), [this] {
                    m_leaving = true;
                    // (Not from inside the close under way, which the box may still be part of.)
                    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
                  });
    return;
  }
  m_session.leave();
  QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The commands

void MainWindow::newLists() {
  leaveGameThen(QStringLiteral("La partita non è finita: vuoi davvero cominciare con nuove liste?"),
                QStringLiteral("Nuove liste"), [this] { m_session.newLists(); });
}

void MainWindow::leaveGameThen(const QString& question, const QString& leaveButton,
                               std::function<void()> leave) {
  if (!m_session.isUnderWay()) {
    leave();
    return;
  }
  // Going on playing is what Enter and Esc give.
  const Question ask{.headline = {},
                     .text = question,
                     .buttons = {kKeepPlaying, leaveButton},
                     .defaultButton = 0,
                     .escapeButton = 0,
                     .spoken = {}};
  m_desktop.ask(this, ask, [leave = std::move(leave)](int pressed) {
    if (pressed == 1) leave();
  });
}

void MainWindow::openLists() {
  // Without three drawn lists there is nothing to choose from: the reason is given again.
  if (const std::optional<ListError>& failure = m_session.drawFailure()) {
    m_desktop.showError(this, listErrorText(*failure));
    return;
  }
  if (m_chooser) {
    m_chooser->choose(m_session.draw(), m_session.played(), m_session.playedIndex(),
                      m_session.lesson());
  }
}

void MainWindow::showResults() {
  if (!m_chooser) return;
  auto* results = new ResultsWindow(m_desktop, ResultsStore(m_session.resultsFolder()), m_chooser);
  results->setAttribute(Qt::WA_DeleteOnClose);
  // A review closes the chooser too, and starts once the player has said so over the window.
  connect(results, &ResultsWindow::reviewRequested, this,
          [this](const QString& pupil, const Words& words) {
            m_chooser->reject();
            leaveGameThen(
                QStringLiteral("La partita non è finita: vuoi davvero cominciare il ripasso di %1?")
                    .arg(pupil),
                QStringLiteral("Ripassa"),
                [this, pupil, words] { m_session.review(pupil, words); });
          });
  results->open();
}

void MainWindow::showAbout() {
  AboutDialog::showFor(this, m_desktop);
}

void MainWindow::quit() {
  close();
}

// ---------------------------------------------------------------------------------------------
// What the session shows

void MainWindow::showNewWord(const Word& shown, Progress progress) {
  m_wordPanel->showText(shown);
  m_progressLabel->setText(progressText(progress));
  m_announcer->announce(spelledOut(m_wordPanel->text()) + QStringLiteral(", ") +
                        m_progressLabel->text());
}

void MainWindow::showSolvedWord(const Word& word) {
  // The whole word is not announced: the next one is, when it comes.
  m_wordPanel->showText(word);
}

void MainWindow::showNoWord() {
  m_wordPanel->showText(kNoWordText);
  m_progressLabel->clear();
  m_answerBar->clearResult();
  m_answerBar->clearScore();
}

void MainWindow::showAnswer(const Answer& answer) {
  m_answerBar->showResult(resultText(answer), answer.right);
  m_answerBar->showScore(scoreText(answer));
  // The score goes with the result it follows, in one announcement, and so does the right word
  // when it is shown after a mistake.
  QString announced = m_answerBar->resultText() + QStringLiteral(", ") + m_answerBar->scoreText();
  if (!answer.rightWord.isEmpty()) {
    // The whole word, its hidden character marked.
    m_wordPanel->showTextWithMark(answer.rightWord, answer.hiddenAt, answer.hiddenLength);
    announced += QStringLiteral(". Si scrive: ") + spelledOut(m_wordPanel->text());
  }
  m_announcer->announce(announced);
  m_desktop.playSound(answer.right ? GameSound::Right : GameSound::Wrong);
}

void MainWindow::clearResult() {
  m_answerBar->clearResult();
}

void MainWindow::showGameOver(const GameOver& end) {
  // The score of the whole game stays on screen, also after a last word skipped.
  m_answerBar->showScore(scoreText(
      {.offered = 0, .right = false, .score = end.score, .asked = end.asked, .rightWord = {}}));
  // The last result and the words to practise are told before the box, which the screen reader
  // reads by itself.
  const Question question = finalQuestion(end);
  m_announcer->announce(question.spoken);
  m_announcer->flush();
  m_desktop.ask(this, question, [this, buttons = question.buttons](int pressed) {
    if (buttons.value(pressed) == kRepeatMissed) m_session.replayMissed();
    if (buttons.value(pressed) == kNewGame) m_session.playAgain();
  });
}

void MainWindow::showListPlayed(const PlayedList& list) {
  m_listLabel->setText(listLabelText(list));
  m_listLabel->adjustSize();
  // The keyboard offers every character of the list.
  m_keyboard->setExtraCharacters(list.extraCharacters);
  placeLowerPanels();
  m_keyboard->setSmallLetters(list.letterCase == LetterCase::Small);
}

void MainWindow::showPlayState(PlayState state) {
  // While a game is over, or none can be played, the letters cannot be pressed and the hint
  // says what to do.
  m_keyboard->setLettersEnabled(state == PlayState::Playing);
  m_hint->setText(playStateHint(state, m_session.lesson().hide));
}

void MainWindow::showTitle(const QString& pupil, const QString& listsPattern) {
  setWindowTitle(pupil.isEmpty() ? listsPattern : pupil + QStringLiteral(" — ") + listsPattern);
}

void MainWindow::showDrawFailure(const ListError& error) {
  m_desktop.showError(boxParent(), listErrorText(error));
}

void MainWindow::showGoneLists(const QStringList& paths, bool given) {
  m_desktop.showMessage(boxParent(), goneListsText(paths, given));
}

void MainWindow::askWhoPlays(const QStringList& pupils) {
  PupilChooser::ask(this, pupils, [this](const QString& pupil) { m_session.playAs(pupil); });
}

void MainWindow::showPupilsFileError(const ResultsError& error) {
  m_desktop.showError(this, pupilsFileErrorText(error), [this] { m_session.playAs({}); });
}

void MainWindow::showResultsNotKept(const ResultsError& error) {
  m_desktop.showMessage(boxParent(), resultsNotKeptText(error) + u'.');
}

void MainWindow::showVoice(bool available, bool on) {
  m_commandBar->setVoiceAvailable(available);
  m_commandBar->setVoiceOn(on);
}

}  // namespace tessivo
