#include "ui/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "core/settings.h"
#include "core/wordcollator.h"
#include "lists/listfile.h"
#include "lists/listfolder.h"
#include "platform/accessiblerole.h"
#include "platform/announcer.h"
#include "platform/appinfo.h"
#include "platform/desktop.h"
#include "platform/inputgate.h"
#include "platform/panel.h"
#include "platform/theme.h"
#include "platform/voice.h"
#include "platform/windowplacement.h"
#include "platform/wordtext.h"
#include "results/pupils.h"
#include "results/resultsfolder.h"
#include "results/resultswriter.h"
#include "ui/aboutdialog.h"
#include "ui/commandbar.h"
#include "ui/gametexts.h"
#include "ui/lessonnames.h"
#include "ui/letterkeyboard.h"
#include "ui/listerrortext.h"
#include "ui/pupilchooser.h"
#include "ui/resultserrortext.h"
#include "ui/resultswindow.h"
#include "ui/wordpanel.h"

namespace tessivo {

namespace {

// Whether the games of `pupil` are kept: never the guest's, nor those of a nameless player.
bool keepsResultsOf(const QString& pupil) {
  return !pupil.isEmpty() && !isGuest(pupil);
}

constexpr int kMargin = 6;
constexpr QSize kClientSize(633, 445);
const QString kNoWordText = QStringLiteral("Parola da completare");
const QString kHint = QStringLiteral(
    "Clicca su una lettera (o premi un tasto sulla tastiera) per completare la parola.");
const QString kGameOverHint =
    QStringLiteral("Partita finita: premi «Nuove liste» o «Liste» per giocare ancora.");
const QString kNoGameHint = QStringLiteral("Premi «Nuove liste» per provare altre liste");
const QString kTooFewListsHint =
    QStringLiteral("Servono almeno tre liste di parole: premi «Liste» per sapere dove metterle");
const QString kKeepPlaying = QStringLiteral("Continua a giocare");
const QString kNoFittingWordHint =
    QStringLiteral("Nessuna parola di questa lista è adatta a «%1»: premi «Liste» per cambiare");

// The result's colours: white on green for a right answer, on red for a wrong one (each more
// than 7:1), with a check mark or a cross, so that the colour is never the only sign.
const QColor kRightBackground(0, 100, 0);
const QColor kWrongBackground(180, 0, 0);
const QString kRightMark = QStringLiteral("✓");
const QString kWrongMark = QStringLiteral("✗");
constexpr int kResultPixels = 34;
constexpr int kMarkWidth = 44;

// The largest font of `label`'s face, at most `pixels` high, in which its text fits its width.
void fitText(QLabel* label, int pixels) {
  QFont font = label->font();
  const int width = label->contentsRect().width() - 8;
  for (; pixels > 10; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetrics(font).horizontalAdvance(label->text()) <= width) break;
  }
  label->setFont(font);
}

}  // namespace

MainWindow::MainWindow(Desktop& desktop, RandomSource& random, const QString& programFolder,
                       const QStringList& listsToPlay, QWidget* parent)
    : QWidget(parent),
      m_desktop(desktop),
      m_random(random),
      m_programFolder(programFolder),
      m_lesson(Settings().lesson()),
      m_listsToPlay(listsToPlay),
      m_game(*this, random),
      m_gate(new InputGate(this)),
      m_pupil(desktopPupil()),
      m_results(std::make_unique<ResultsWriter>(resultsFolder(), std::chrono::seconds(5), this)) {
  m_results->setObjectName(QStringLiteral("resultsWriter"));
  connect(m_results.get(), &ResultsWriter::failed, this, &MainWindow::onResultsFailed);
  connect(m_results.get(), &ResultsWriter::recorded, this,
          [this] { m_resultsFailureTold = false; });
  // For assistive technology the window is a frame named after the program: its caption, the
  // list folder's path, means nothing when spoken.
  setAccessibleRole(this, QAccessible::Window);
  setAccessibleName(applicationTitle());
  buildWindow();
  // The keyboard is there even when the lists could not be drawn: the player can still draw
  // new lists, and the window keeps its shape.
  drawLists();

  // Keys are watched on the native window, where they arrive before any control sees them.
  create();
  windowHandle()->installEventFilter(this);
  runAfterFirstPaint(this, [this] {
    m_painted = true;
    if (std::exchange(m_checkWaiting, false)) checkResults();
  });
}

MainWindow::~MainWindow() {
  // A game left without closing the window (the program ended otherwise) is kept as well; the
  // writer goes first, once every game handed to it is written.
  keepGame();
  m_results.reset();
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

  m_answerBar = makePanel(m_client, {}, {0, 161, w, 89}, kMaroon, kYellow,
                          pixelFont(kVerdana, 32, true), true);
  m_answerBar->setObjectName(QStringLiteral("answerBar"));
  m_resultCaption = makeLabel(m_answerBar, QStringLiteral("Risultato :"), {3, 3, 99, 20},
                              pixelFont(kVerdana, 17, true), kWhite);
  m_resultCaption->setObjectName(QStringLiteral("resultCaption"));
  // The result takes the wider part: it is the first thing a child looks at.
  m_scoreCaption = makeLabel(m_answerBar, QStringLiteral("Il tuo punteggio :"), {428, 3, 169, 20},
                             pixelFont(kVerdana, 17, true), kWhite);
  m_scoreCaption->setObjectName(QStringLiteral("scoreCaption"));
  m_result = makePanel(m_answerBar, {}, {8, 30, 412, 53}, kMaroon, kWhite,
                       pixelFont(kVerdana, kResultPixels, true), false);
  m_result->setObjectName(QStringLiteral("result"));
  m_result->setContentsMargins(kMarkWidth, 1, 1, 1);
  m_resultMark = makeLabel(m_result, {}, {4, 0, kMarkWidth - 4, 53},
                           pixelFont(kVerdana, kResultPixels + 4, true), kWhite);
  m_resultMark->setObjectName(QStringLiteral("resultMark"));
  m_resultMark->setAlignment(Qt::AlignCenter);
  m_score =
      makePanel(m_answerBar, {}, {426, 32, 200, 49}, kMaroon, kYellow, m_answerBar->font(), false);
  m_score->setObjectName(QStringLiteral("score"));
  // The captions label the fields for assistive technology.
  m_resultCaption->setBuddy(m_result);
  m_scoreCaption->setBuddy(m_score);

  m_keyboard = new LetterKeyboard(m_client);
  connect(m_keyboard, &LetterKeyboard::letterChosen, this, &MainWindow::answer);

  m_commandBar = new CommandBar(m_client);
  connect(m_commandBar, &CommandBar::skipClicked, this, [this] { command(&MainWindow::skip); });
  connect(m_commandBar, &CommandBar::listsClicked, this,
          [this] { command(&MainWindow::openLists); });
  connect(m_commandBar, &CommandBar::newListsClicked, this,
          [this] { command(&MainWindow::newLists); });
  connect(m_commandBar, &CommandBar::aboutClicked, this,
          [this] { command(&MainWindow::showAbout); });
  connect(m_commandBar, &CommandBar::quitClicked, this, [this] { command(&MainWindow::quit); });
  connect(m_commandBar, &CommandBar::easyModeToggled, this, &MainWindow::onEasyModeToggled);
  m_game.setEasyMode(m_commandBar->easyMode());
  connect(m_commandBar, &CommandBar::listenClicked, this, [this] { command(&MainWindow::listen); });
  connect(m_commandBar, &CommandBar::voiceToggled, this, &MainWindow::onVoiceToggled);
  connect(&m_desktop.voice(), &Voice::stateChanged, this, &MainWindow::showVoiceState);
  showVoiceState();

  // Tab goes through the letters, then the command bar, and round again.
  setTabOrder(m_keyboard->buttons().last(), m_commandBar->firstTabStop());
  m_keyboard->buttons().first()->setFocus();

  m_hint = makePanel(m_client, kHint, {}, tooltipBackground(), kMaroon,
                     pixelFont(kVerdana, 13, true), false);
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
  connect(chooser, &ListChooser::choiceConfirmed, this,
          [this](const WordList& list, int drawIndex, const Lesson& lesson) {
            m_lesson = lesson;
            // Kept for the next start; a settings file that cannot be written changes nothing
            // in this game.
            Settings().setLesson(lesson);
            play(list, drawIndex);
          });
  connect(chooser, &ListChooser::resultsRequested, this, &MainWindow::showResults);
}

void MainWindow::showResults() {
  if (!m_chooser) return;
  ResultsWindow results(m_desktop, ResultsStore(resultsFolder()), m_chooser);
  // A review closes the chooser too, and starts once the chooser has closed (openLists).
  connect(&results, &ResultsWindow::reviewRequested, this,
          [this](const QString& pupil, const Words& words) {
            m_reviewAsked = Review{pupil, words};
          });
  connect(&results, &ResultsWindow::reviewRequested, m_chooser, &QDialog::reject);
  results.exec();
}

void MainWindow::playReview(const QString& pupil, const Words& words) {
  if (!mayLeaveGame(
          QStringLiteral("La partita non è finita: vuoi davvero cominciare il ripasso di %1?")
              .arg(pupil),
          QStringLiteral("Ripassa"))) {
    return;
  }
  setPupil(pupil);
  play(WordList{pupil, {}, makeSnapshot(words)}, -1, false, true);
}

bool MainWindow::isPausing() const {
  return m_gate->isPausing();
}

// ---------------------------------------------------------------------------------------------
// The player's input

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::KeyPress) {
    return handleKey(static_cast<QKeyEvent*>(event));
  }
  if (watched == windowHandle() && event->type() == QEvent::KeyRelease) {
    const auto* released = static_cast<QKeyEvent*>(event);
    m_lastRelease = {released->nativeScanCode(), released->timestamp()};
  }
  return QWidget::eventFilter(watched, event);
}

bool MainWindow::isRepeat(const QKeyEvent* event) const {
  // X11 repeats a held key as a release and a press at the same time. Qt marks the press as a
  // repeat only when both have reached it together, which the first repeat often has not: a
  // press of the key just let go, at the very time it was let go, is a repeat too. Keys that
  // carry no time (those a screen reader listening to keys hands back to the program) can only
  // be known as repeats by their mark.
  return event->isAutoRepeat() || (event->nativeScanCode() != 0 && event->timestamp() != 0 &&
                                   event->nativeScanCode() == m_lastRelease.scanCode &&
                                   event->timestamp() == m_lastRelease.time);
}

bool MainWindow::handleKey(QKeyEvent* event) {
  const int key = event->key();
  const bool repeat = isRepeat(event);
  // Tab and Shift+Tab only move the focus.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
  // A key held with Alt, Ctrl or the logo key is never an answer (a command's Alt key is its
  // button's shortcut, which Qt matches before the key gets here).
  if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) {
    return false;
  }

  QAbstractButton* focusedButton = m_keyboard->focusedButton();
  if (!focusedButton) focusedButton = m_commandBar->focusedCommand();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter presses a focused letter or command (once, however long it is held).
    if (!focusedButton) return false;
    if (!repeat) focusedButton->click();
    return true;
  }

  // Every character typed is an answer; control characters (Esc, Backspace, Enter, Ctrl and a
  // letter) are in no word and are none. A key held down answers once: its repeats are no
  // answers.
  std::u32string typed;
  for (const char32_t ch : event->text().toUcs4()) {
    if (ch >= 0x20 && ch != 0x7F) typed.push_back(ch);
  }
  if (typed.empty()) return false;
  if (!repeat) {
    for (const char32_t ch : typed) answer(ch);
  }
  // The key that typed the answer goes no further when a letter or a command has the focus:
  // Space would press it as well. On a focused "Facile" Space still switches it, once.
  return focusedButton != nullptr || repeat;
}

void MainWindow::answer(char32_t letter) {
  if (!m_gate->isIdle()) return;
  m_game.judge(letter);
  // A word shown whole, the result and the score stay on screen for the pause.
  if (m_game.isWaiting()) m_gate->startPause(kPauseMilliseconds, [this] { m_game.goOn(); });
}

void MainWindow::command(void (MainWindow::*run)()) {
  m_gate->command([this, run] { (this->*run)(); });
}

void MainWindow::onEasyModeToggled(bool on) {
  if (m_gate->isIdle()) {
    setEasyMode(on);
    return;
  }
  // The box shows the game's mode until the switch has run (after the pause), or not at all
  // (behind a dialog). Switched twice during the pause, it is switched twice after it.
  m_commandBar->setEasyMode(!on);
  m_gate->command([this] { setEasyMode(!m_game.easyMode()); });
}

void MainWindow::onVoiceToggled(bool on) {
  // Not a command of the game: it holds from now on, the pause or not.
  m_voiceChosen = true;
  if (!on) m_desktop.voice().stop();
}

void MainWindow::showVoiceState() {
  const Voice& voice = m_desktop.voice();
  m_commandBar->setVoiceAvailable(voice.isAvailable());
  // Two voices would talk over each other: beside a screen reader, the game's starts off.
  if (voice.screenReaderRunning() && !m_voiceChosen && m_commandBar->voiceOn()) {
    m_commandBar->setVoiceOn(false);
    m_desktop.voice().stop();
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The close box is a command like the others: during the pause it waits its turn. A game
  // under way is not left on a slip.
  if (!m_gate->isIdle()) {
    event->ignore();
    m_gate->command([this] { close(); });
    return;
  }
  if (!mayLeaveGame(QStringLiteral("La partita non è finita: vuoi davvero uscire?"),
                    QStringLiteral("Esci"))) {
    event->ignore();
    return;
  }
  keepGame();
  QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The commands

void MainWindow::listen() {
  // Any word on screen, "Voce" on or off: the player asked.
  if (m_game.hasWord() && !m_currentWord.isEmpty() && m_desktop.voice().isAvailable()) {
    m_desktop.voice().say(m_currentWord, m_recordings.find(m_currentWord));
  }
}

void MainWindow::skip() {
  // "Seguente" is there only in easy mode: one that waited through the pause while easy mode
  // was switched off does nothing.
  if (!m_game.easyMode()) return;
  // Noted before the game goes on: a skip of the last word ends the game at once.
  if (m_game.hasWord() && !m_game.isWaiting() && !m_game.isOver()) {
    m_journal.skipped(QDateTime::currentDateTimeUtc());
  }
  m_game.skip();
}

void MainWindow::setEasyMode(bool on) {
  m_commandBar->setEasyMode(on);
  m_game.setEasyMode(on);
  // A screen reader tells the state of the focused control only: "Facile" switched without the
  // focus (by its key, or a screen reader's action) is told here.
  if (QApplication::focusWidget() != m_commandBar->firstTabStop()) {
    m_announcer->announce(on ? QStringLiteral("Facile attivo")
                             : QStringLiteral("Facile non attivo"));
  }
}

void MainWindow::newLists() {
  if (!mayLeaveGame(
          QStringLiteral("La partita non è finita: vuoi davvero cominciare con nuove liste?"),
          QStringLiteral("Nuove liste"))) {
    return;
  }
  drawLists();
  newGame();
}

bool MainWindow::mayLeaveGame(const QString& question, const QString& leave) {
  if (!m_game.isUnderWay()) return true;
  // Going on playing is what Enter and Esc give.
  const Question ask{.headline = {},
                     .text = question,
                     .buttons = {kKeepPlaying, leave},
                     .defaultButton = 0,
                     .escapeButton = 0,
                     .spoken = {}};
  return m_desktop.ask(this, ask) == 1;
}

void MainWindow::openLists() {
  // Without three drawn lists there is nothing to choose from: the reason is given again.
  if (m_drawFailure) {
    m_desktop.showError(this, *m_drawFailure);
    return;
  }
  if (m_chooser) m_chooser->choose(m_draw, m_played, m_playedIndex, m_lesson);
  if (std::optional<Review> review = std::exchange(m_reviewAsked, std::nullopt)) {
    playReview(review->pupil, review->words);
  }
}

void MainWindow::showAbout() {
  AboutDialog::showFor(this, m_desktop);
}

void MainWindow::quit() {
  close();
}

// ---------------------------------------------------------------------------------------------
// Lists and games

void MainWindow::drawLists() {
  // The list played is emptied before the draw: a game under way has no words left to play.
  keepGame();
  m_game.stop();
  m_played = {};
  m_playedIndex = -1;
  m_missedOnly = false;
  m_review = false;
  const QStringList folders = listFolders(m_programFolder);
  m_listsTitle = folders.back() + kListPattern;
  showTitle();
  // The lists given for this run, else those kept in play, come first.
  const bool given = !m_listsToPlay.isEmpty();
  std::variant<ListDraw, ListError> drawn = tessivo::drawLists(
      folders, m_random, WordCollator::user(), given ? m_listsToPlay : m_lesson.listsInPlay);
  if (const ListDraw* draw = std::get_if<ListDraw>(&drawn); draw && !draw->goneKept.isEmpty()) {
    tellGoneLists(draw->goneKept, given);
  }
  if (const ListError* error = std::get_if<ListError>(&drawn)) {
    m_draw = {};
    m_drawFailure = listErrorText(*error);
    m_noGameHint = error->kind == ListError::Kind::TooFewLists ? kTooFewListsHint : kNoGameHint;
    m_desktop.showError(isVisible() ? this : nullptr, *m_drawFailure);
    return;
  }
  m_drawFailure.reset();
  m_noGameHint = kNoGameHint;
  m_draw = std::move(std::get<ListDraw>(drawn));
  m_played = m_draw.lists[0];
  m_playedIndex = 0;
  showListName();
}

void MainWindow::tellGoneLists(const QStringList& gone, bool given) {
  QStringList sentences;
  for (const QString& path : gone) {
    if (given) {
      ListError error;
      error.kind = ListError::Kind::Gone;
      error.name = listName(path);
      error.path = path;
      sentences << listErrorText(error);
      continue;
    }
    // A list kept in play that has gone is let go.
    m_lesson.listsInPlay.removeAll(path);
    sentences << QStringLiteral(
                     "La lista \"%1\" (file \"%2\") non c'è più e non è più sempre in gioco")
                     .arg(listName(path), path);
  }
  if (!given) Settings().setLesson(m_lesson);
  m_desktop.showMessage(isVisible() ? this : nullptr, sentences.join(QStringLiteral(".\n")) + u'.');
}

void MainWindow::play(const WordList& list, int drawIndex, bool missedOnly, bool review) {
  clearResultAndScore();
  m_played = list;
  m_playedIndex = drawIndex;
  m_missedOnly = missedOnly;
  m_review = review;
  newGame();  // which shows the list's name
}

void MainWindow::showListName() {
  // What is practised and whether only the missed words are played, in brackets.
  QStringList notes;
  if (const QString& practised = hideChoice(m_lesson.hide).shortName; !practised.isEmpty()) {
    notes << practised;
  }
  if (m_missedOnly) notes << QStringLiteral("errori");
  if (m_review) notes << QStringLiteral("ripasso");
  m_listLabel->setText(
      shownListName(m_played.name) +
      (notes.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(notes.join(u", "))) +
      QStringLiteral(" :"));
  m_listLabel->adjustSize();
}

void MainWindow::showPlayState(PlayState state) {
  m_keyboard->setLettersEnabled(state == PlayState::Playing);
  m_hint->setText(state == PlayState::Playing ? kHint
                  : state == PlayState::Over  ? kGameOverHint
                                              : noGameHint());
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
    // With a class's pupils file the pupil says who plays first, once the window is on screen.
    if (const QString pupils = pupilsFile(); pupils.isEmpty()) {
      newGame();
    } else {
      QTimer::singleShot(0, this, [this, pupils] {
        choosePupil(pupils);
        newGame();
      });
    }
  }
}

void MainWindow::newGame() {
  keepGame();
  showPlayState(PlayState::Playing);
  // The keyboard offers every character of the list.
  m_keyboard->setExtraCharacters(charactersBeyondAToZ(*m_played.words));
  placeLowerPanels();
  m_keyboard->setSmallLetters(m_lesson.letterCase == LetterCase::Small);
  showListName();
  // Recordings added or changed since the last game are found in this one.
  m_recordings = m_played.path.isEmpty() ? Recordings() : Recordings::besideList(m_played.path);
  // A review's words come from many lists: it is kept as a review.
  m_journal.start(m_pupil, QDateTime::currentDateTimeUtc(),
                  m_review ? QStringLiteral("ripasso") : m_played.name, m_played.path,
                  hideKey(m_lesson.hide));
  m_game.newGame(m_played.words, {.wordsPerGame = m_lesson.wordsPerGame, .hide = m_lesson.hide});
  if (!m_game.hasWord()) {
    showPlayState(PlayState::NoGame);
    return;
  }
  // A pupil whose games cannot be kept hears so now, not after the game.
  checkResults();
}

void MainWindow::checkResults() {
  if (!keepsResultsOf(m_pupil)) return;
  // Not before the window is on screen: opening the database loads a driver, which would
  // delay the first frame.
  if (!m_painted) {
    m_checkWaiting = true;
    return;
  }
  m_results->check(m_pupil);
}

void MainWindow::choosePupil(const QString& pupilsFile) {
  std::variant<QStringList, ResultsError> names = readPupilNames(pupilsFile);
  if (const ResultsError* error = std::get_if<ResultsError>(&names)) {
    m_desktop.showError(this, pupilsFileErrorText(*error));
    return;
  }
  const QStringList& pupils = std::get<QStringList>(names);
  if (!pupils.isEmpty()) setPupil(PupilChooser::choose(this, pupils));
}

void MainWindow::setPupil(const QString& pupil) {
  if (pupil != m_pupil) m_resultsFailureTold = false;
  m_pupil = pupil;
  m_pupilInTitle = true;
  showTitle();
}

void MainWindow::showTitle() {
  setWindowTitle(m_pupilInTitle && !m_pupil.isEmpty()
                     ? m_pupil + QStringLiteral(" — ") + m_listsTitle
                     : m_listsTitle);
}

void MainWindow::keepGame() {
  // The game is kept for the pupil who played it, whoever plays next.
  std::optional<PlayedGame> game = m_journal.finish(QDateTime::currentDateTimeUtc());
  if (game && keepsResultsOf(game->pupil)) m_results->record(*game);
}

void MainWindow::onResultsFailed(const ResultsError& error) {
  if (m_resultsFailureTold) return;
  m_resultsFailureTold = true;
  m_desktop.showMessage(isVisible() ? this : nullptr, resultsNotKeptText(error) + u'.');
}

QString MainWindow::noGameHint() const {
  // A list with words, none of which has what is to be hidden, says so.
  if (m_lesson.hide != HideTarget::AnyLetter && !m_drawFailure &&
      countAskable(*m_played.words, HideTarget::AnyLetter) > 0) {
    return kNoFittingWordHint.arg(hideChoice(m_lesson.hide).name);
  }
  return m_noGameHint;
}

// ---------------------------------------------------------------------------------------------
// What the game shows

void MainWindow::showNewWord(const Word& word, const Word& shown, Progress progress) {
  m_journal.wordShown(word, shown, QDateTime::currentDateTimeUtc());
  m_currentWord = word;
  if (m_commandBar->voiceOn() && m_desktop.voice().isAvailable()) {
    m_desktop.voice().say(word, m_recordings.find(word));
  }
  m_wordPanel->showText(shownText(inCase(shown, m_lesson.letterCase)));
  m_progressLabel->setText(progressText(progress));
  m_announcer->announce(spelledOut(m_wordPanel->text()) + QStringLiteral(", ") +
                        m_progressLabel->text());
}

void MainWindow::showSolvedWord(const Word& word) {
  // The whole word is not announced: the next one is, when it comes.
  m_wordPanel->showText(shownText(inCase(word, m_lesson.letterCase)));
}

void MainWindow::clearResultAndScore() {
  clearResult();
  m_score->clear();
}

void MainWindow::showNoWord() {
  m_currentWord.clear();
  m_desktop.voice().stop();
  m_wordPanel->showText(kNoWordText);
  m_progressLabel->clear();
  clearResultAndScore();
}

void MainWindow::showAnswer(const Answer& given) {
  // A right answer ends the word; so does a wrong one after which the word is shown whole.
  m_journal.letterOffered(given.offered, given.right, given.right || !given.rightWord.isEmpty(),
                          QDateTime::currentDateTimeUtc());
  // The answer as the words are written.
  Answer answer = given;
  if (m_lesson.letterCase == LetterCase::Small) answer.offered = QChar::toLower(answer.offered);
  answer.rightWord = inCase(answer.rightWord, m_lesson.letterCase);
  m_result->setText(resultText(answer));
  m_result->setColours(answer.right ? kRightBackground : kWrongBackground, kWhite);
  m_resultMark->setText(answer.right ? kRightMark : kWrongMark);
  m_score->setText(scoreText(answer));
  fitText(m_score, m_answerBar->font().pixelSize());
  // The score goes with the result it follows, in one announcement, and so does the right word
  // when it is shown after a mistake.
  QString announced = m_result->text() + QStringLiteral(", ") + m_score->text();
  if (!answer.rightWord.isEmpty()) {
    // The whole word, its hidden character marked (when it is among the characters shown).
    const QString shown = shownText(answer.rightWord);
    const qsizetype visible =
        shown.size() == answer.rightWord.size() ? shown.size() : shown.size() - 1;  // "…"
    if (answer.hiddenAt + answer.hiddenLength <= visible) {
      m_wordPanel->showTextWithMark(shown, answer.hiddenAt, answer.hiddenLength);
    } else {
      m_wordPanel->showText(shown);
    }
    announced += QStringLiteral(". Si scrive: ") + spelledOut(m_wordPanel->text());
  }
  m_announcer->announce(announced);
  m_desktop.playSound(answer.right ? GameSound::Right : GameSound::Wrong);
}

void MainWindow::clearResult() {
  m_result->clear();
  m_result->setColours(kMaroon, kWhite);
  m_resultMark->clear();
}

void MainWindow::showGameOver(const GameOver& over) {
  keepGame();
  showPlayState(PlayState::Over);
  // The score of the whole game stays on screen, also after a last word skipped.
  m_score->setText(scoreText(
      {.offered = 0, .right = false, .score = over.score, .asked = over.asked, .rightWord = {}}));
  // The words to practise as the words are written; the list's own are played again.
  GameOver end = over;
  for (Word& word : end.missed) word = inCase(word, m_lesson.letterCase);
  // The last result and the words to practise are told before the box, which the screen reader
  // reads by itself.
  const QString missedSpoken = missedWordsSpoken(end);
  m_announcer->announce(missedSpoken);
  m_announcer->flush();
  // The box offers the missed words again (when there are), the same list again, or to stay on
  // the ended game; Enter takes the first, Esc the last.
  Question question;
  question.headline = praise(end);
  question.text = finalMessage(end);
  if (!end.missed.empty()) question.buttons << kRepeatMissed;
  question.buttons << kNewGame << kCloseFinalMessage;
  question.escapeButton = static_cast<int>(question.buttons.size()) - 1;
  question.spoken = missedSpoken;  // (the headline and text are read with the box)
  const QString pressed = question.buttons.value(m_desktop.ask(this, question));
  if (pressed == kCloseFinalMessage) return;
  // The new game starts once the game has finished telling its end.
  const WordList list = pressed == kRepeatMissed
                            ? WordList{m_played.name, m_played.path, makeSnapshot(over.missed)}
                            : m_played;
  const bool missedOnly = pressed == kRepeatMissed || m_missedOnly;
  const int drawIndex = pressed == kRepeatMissed ? -1 : m_playedIndex;
  QMetaObject::invokeMethod(
      this,
      [this, list, drawIndex, missedOnly, review = m_review] {
        play(list, drawIndex, missedOnly, review);
      },
      Qt::QueuedConnection);
}

}  // namespace tessivo
