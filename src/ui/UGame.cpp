/*
 * Builds the game window at fixed pixel positions and carries traffic between the player, the list
 * draw and FGame. Clicks and keys end in calls on FGame, which answers through the GameView
 * methods near the end, and those write to the panels that BuildWindow made. FWordList is the
 * shared list: a draw or the chooser fills it first, and NewGame then plays it. FPausing links the
 * timer and the input: Pause sets it, eventFilter queues input while it holds, and EndPause clears
 * it before the queue is replayed.
 */
#include "ui/UGame.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "lists/Cp1252.h"
#include "lists/ListFiles.h"
#include "ui/uAbout.h"
#include "ui/uListes.h"

namespace tessivo {

namespace {

constexpr int kMargin = 6;
// With the margin on both sides the window is 645 by 457 pixels: 633 + 12 and 445 + 12.
constexpr QSize kClientSize(633, 445);
constexpr int kLetters = 26;

QString Verdana() {
  return QStringLiteral("Verdana");
}

// The input the player gives the window; held back during the pause.
bool IsPlayerInput(const QEvent* event) {
  // Anything not named here, such as paint events, falls to the default and passes during a pause,
  // so the window stays drawn. Close is in the list, so closing the window by its title bar waits
  // too.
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

// File and folder names go through Qt's file-name decoding, while word texts are code page 1252
// and go through DecodeCp1252. The two must not be swapped, or accented characters can come out
// wrong.
QString FileName(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

}  // namespace

TfGame::TfGame(Desktop& desktop, RandomSource& random, const std::string& programFolder,
               QWidget* parent)
    : QWidget(parent),
      FDesktop(desktop),
      FRandom(random),
      FProgramFolder(programFolder),
      FGame(FWordList, *this, random) {
  // This must run first: FormCreate writes to Label3, and BuildKeyboard needs pClavier, FLetters
  // and CheckBox1.
  BuildWindow();
  FPauseTimer.setSingleShot(true);
  // Qt's default coarse timer may be about 5 % off, some 50 ms on a pause of 1000 ms.
  FPauseTimer.setTimerType(Qt::PreciseTimer);
  connect(&FPauseTimer, &QTimer::timeout, this, &TfGame::EndPause);

  RunHandler(FDesktop, nullptr, [this] { FormCreate(); });
  // The keyboard is there even when the lists could not be drawn: the player can still draw
  // new lists, and the window keeps its shape.
  BuildKeyboard();

  // Keys are watched on the native window, where they arrive before any control sees them.
  create();
  // windowHandle() is null until create() has made the native window, so these two calls cannot
  // change places.
  windowHandle()->installEventFilter(this);
}

TfGame::~TfGame() = default;

void TfGame::BuildWindow() {
  // CustomizeWindowHint drops the default title bar buttons, so just the hints named here apply.
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientSize + QSize(2 * kMargin, 2 * kMargin));
  setFont(PixelFont(Verdana(), 27, true));
  setWindowIcon(QIcon(QStringLiteral(":/tessivo.png")));

  Client = new QWidget(this);
  Client->setObjectName(QStringLiteral("Client"));
  Client->setGeometry(QRect(QPoint(kMargin, kMargin), kClientSize));
  {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, kRed);
    setPalette(pal);
  }

  const int w = kClientSize.width();
  // The boxes in Client are stacked without gaps, each top being the sum of the heights above: 65,
  // 161, 250, 357 and 423, and the last one ends at 423 + 22 = 445, the client height. Changing
  // one height means moving all boxes below it.
  Panel1 =
      MakePanel(Client, QStringLiteral("Indovina la lettera che manca nella parola :"),
                {0, 0, w, 65}, TooltipBackground(), kBlack, PixelFont(Verdana(), 24, true), true);
  pMot = MakePanel(Client, QStringLiteral("Parola da completare"), {0, 65, w, 96}, kYellow, kBlue,
                   PixelFont(Verdana(), 48, true), false);
  pMot->SetRaisedBevel(false);
  Label3 = MakeLabel(pMot, QStringLiteral("Lista :"), {11, 3, 59, 20},
                     PixelFont(Verdana(), 17, true), kRed);
  // No layout manages this label, so it must be resized by hand after each change of text, or a
  // longer list name would be cut off.
  Label3->adjustSize();

  Panel2 = MakePanel(Client, {}, {0, 161, w, 89}, kMaroon, kYellow, PixelFont(Verdana(), 32, true),
                     true);
  Label2 = MakeLabel(Panel2, QStringLiteral("Risultato :"), {3, 3, 99, 20},
                     PixelFont(Verdana(), 17, true), kWhite);
  Label1 = MakeLabel(Panel2, QStringLiteral("Il tuo punteggio :"), {328, 3, 169, 20},
                     PixelFont(Verdana(), 17, true), kWhite);
  lResultat = MakePanel(Panel2, {}, {8, 32, 306, 49}, kMaroon, kYellow, Panel2->font(), false);
  lScore = MakePanel(Panel2, {}, {320, 32, 306, 49}, kMaroon, kYellow, Panel2->font(), false);

  pClavier = MakePanel(Client, {}, {0, 250, w, 107}, TooltipBackground(), kRed, font(), false);
  pClavier->setCursor(Qt::PointingHandCursor);

  Panel3 = MakePanel(Client, {}, {0, 357, w, 66}, kMaroon, kRed, font(), true);
  CheckBox1 = new QCheckBox(QStringLiteral("Facile"), Panel3);
  CheckBox1->setGeometry(12, 24, 81, 17);
  CheckBox1->setFont(PixelFont(Verdana(), 16, true));
  {
    QPalette pal = CheckBox1->palette();
    // A button fills its background with the Button colour.
    pal.setColor(QPalette::Button, kMaroon);
    pal.setColor(QPalette::WindowText, kWhite);
    CheckBox1->setPalette(pal);
    CheckBox1->setAutoFillBackground(true);
  }
  // Ticked before the connect below, so that toggled does not reach CheckBox1Click while pSuivant
  // is still null. The button starts out visible, which matches the ticked box.
  CheckBox1->setChecked(true);
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });

  const QFont commandFont = PixelFont(Verdana(), 19, true);
  auto command = [&](const QString& caption, const QRect& geometry, void (TfGame::*handler)()) {
    Panel* panel = MakePanel(Panel3, caption, geometry, kYellow, kBlue, commandFont, true);
    panel->SetClickable(true);
    connect(panel, &Panel::clicked, this, handler);
    return panel;
  };
  pSuivant = command(QStringLiteral("Seguente"), {96, 8, 120, 45}, &TfGame::pSuivantClick);
  pListe = command(QStringLiteral("Liste"), {236, 8, 77, 45}, &TfGame::pListeClick);
  Panel5 = command(QStringLiteral("Nuove liste"), {320, 8, 135, 45}, &TfGame::Panel5Click);
  pAbout = command(QStringLiteral("Autore"), {464, 8, 87, 45}, &TfGame::pAboutClick);
  pQuitter = command(QStringLiteral("Esci"), {560, 8, 59, 45}, &TfGame::pQuitterClick);

  Panel4 = MakePanel(
      Client,
      QStringLiteral(
          "Clicca su una lettera (o premi un tasto sulla tastiera) per completare la parola."),
      {0, 423, w, 22}, TooltipBackground(), kMaroon, PixelFont(Verdana(), 13, true), false);

  // The group is empty here; BuildKeyboard adds the letters, and one connection serves them all
  // because idClicked carries the button's id.
  FLetters = new QButtonGroup(this);
  connect(FLetters, &QButtonGroup::idClicked, this, &TfGame::bToucheClick);
}

void TfGame::BuildKeyboard() {
  QWidget* previous = nullptr;
  // Two rows of 13. For i = 15, "P", row is 1 and column is 2, which puts the button at x = 6 + 96
  // = 102 and y = 4 + 50 = 54.
  for (int i = 0; i < kLetters; ++i) {
    auto* button = new QPushButton(QString(QLatin1Char(static_cast<char>('A' + i))), pClavier);
    const int row = i / 13;
    const int column = i % 13;
    button->setGeometry(6 + 48 * column, 4 + 50 * row, 44, 44);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    // The id has to equal the letter's distance from "A": bToucheClick turns it back into a
    // character, and FormKeyPress counts with it for the arrow keys.
    FLetters->addButton(button, i);
    if (previous) setTabOrder(previous, button);
    previous = button;
  }
  setTabOrder(previous, CheckBox1);
  FLetters->button(0)->setFocus();
}

// When the draw raises an error, the label lines are skipped and the caption stays "Lista :".
void TfGame::FormCreate() {
  FWordList.clear();
  const std::string listName = RunDrawLists();
  Label3->setText(FileName(listName) + QStringLiteral(" :"));
  Label3->adjustSize();
}

std::string TfGame::RunDrawLists() {
  return DrawLists(FDraw, ListFolderIn(FProgramFolder), FWordList, FRandom,
                   [this](const std::string& folder) {
                     setWindowTitle(FileName(folder) + QLatin1String(kListPattern));
                   });
}

void TfGame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The first game starts once, when the window is first shown; coming back to the window
  // after a dialog or another program never starts one.
  if (!FActivated) {
    // Set before the game starts, so a second show event arriving while FormActivate still runs
    // cannot start another game.
    FActivated = true;
    RunHandler(FDesktop, this, [this] { FormActivate(); });
  }
}

void TfGame::FormActivate() {
  NewGame();
}

// Takes no list: FGame was tied to FWordList in the constructor, so callers change that list
// before they call this.
void TfGame::NewGame() {
  FGame.NewGame();
}

void TfGame::CheckLetter(char ch) {
  FGame.CheckLetter(ch);
}

bool TfGame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle()) {
    if (FPausing && IsPlayerInput(event)) {
      // Qt keeps ownership of the event and may destroy it after delivery, so a copy is queued.
      // Returning true then stops the original from reaching any control.
      FHeldInput.emplace_back(event->clone());
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      // Stays false if the handler fails, so the key still goes on to the focused control.
      bool usedUp = false;
      RunHandler(FDesktop, this, [&] { usedUp = FormKeyPress(static_cast<QKeyEvent*>(event)); });
      return usedUp;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool TfGame::FormKeyPress(QKeyEvent* event) {
  const int key = event->key();
  // Tab and Shift+Tab only move the focus.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;

  // id() gives -1 when the focus is on no button or on one outside the group, such as CheckBox1;
  // keys then skip the letter navigation.
  const int letter = FLetters->id(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
  if (letter >= 0) {
    switch (key) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Enter presses the focused letter button; only its letter is judged.
        FLetters->button(letter)->click();
        return true;
      case Qt::Key_Right:
      case Qt::Key_Down:
        // Wraps from "Z" to "A": (25 + 1) % 26 = 0. Down moves by one letter like Right, not by a
        // row.
        FLetters->button((letter + 1) % kLetters)->setFocus(Qt::TabFocusReason);
        return true;
      case Qt::Key_Left:
      case Qt::Key_Up:
        // kLetters is added because -1 % 26 is -1 in C++. From "A" this gives (0 + 26 - 1) % 26 =
        // 25, "Z".
        FLetters->button((letter + kLetters - 1) % kLetters)->setFocus(Qt::BacktabFocusReason);
        return true;
      default:
        break;
    }
  }
  // Every character is judged, then the focused control handles the key as usual. A character
  // without a place in code page 1252 is judged as "?".
  for (const char32_t ch : event->text().toUcs4()) CheckLetter(UnicodeToCp1252(ch, '?'));
  // Keys without text, such as Shift, have judged nothing by now. Returning false lets the control
  // act as well, so Space can still toggle a focused CheckBox1.
  return false;
}

void TfGame::pQuitterClick() {
  close();
}

void TfGame::bToucheClick(int letter) {
  RunHandler(FDesktop, this, [&] { CheckLetter(static_cast<char>('A' + letter)); });
}

void TfGame::pSuivantClick() {
  RunHandler(FDesktop, this, [this] { FGame.Skip(); });
}

// No mode is stored: IsEasyMode reads the same box whenever the game asks.
void TfGame::CheckBox1Click() {
  pSuivant->setVisible(CheckBox1->isChecked());
}

// The order matters: the draw refills the word list before NewGame plays it. If the draw fails,
// the rest is skipped, with the result and score already blank.
void TfGame::Panel5Click() {
  RunHandler(FDesktop, this, [this] {
    lResultat->clear();
    lScore->clear();
    const std::string listName = RunDrawLists();
    Label3->setText(FileName(listName) + QStringLiteral(" :"));
    Label3->adjustSize();
    NewGame();
  });
}

void TfGame::pListeClick() {
  RunHandler(FDesktop, this, [this] {
    // Until SetListChooser has been called, the click does nothing.
    if (!FListes) return;
    FListes->SetWords(FWordList);
    // exec() blocks until the chooser closes. Unless it was accepted, the word list and the game
    // under way stay as they were.
    if (FListes->exec() == QDialog::Accepted) {
      FWordList = FListes->WordsOnDisplay();
      NewGame();
    }
  });
}

void TfGame::pAboutClick() {
  RunHandler(FDesktop, this, [this] { ShowAbout(this, FDesktop); });
}

void TfGame::EndPause() {
  // Cleared before the game goes on, because FGame may call Pause() again and that new pause must
  // not be wiped out. ReplayHeldInput also runs after an error, since RunHandler has caught it.
  FPausing = false;
  RunHandler(FDesktop, this, [this] { FGame.EndPause(); });
  ReplayHeldInput();
}

void TfGame::ReplayHeldInput() {
  // Stops when a held letter starts another pause: the rest waits for that one to end.
  while (!FPausing && !FHeldInput.empty()) {
    // Taken off the queue before it is sent, so a nested replay cannot send it twice. sendEvent
    // does not take ownership, and the local pointer frees the copy afterwards.
    const std::unique_ptr<QEvent> event = std::move(FHeldInput.front());
    FHeldInput.pop_front();
    // The event passes through eventFilter again. With "A" and "B" held, if "A" starts a pause,
    // "B" stays queued for the next EndPause.
    if (QWindow* window = windowHandle()) QCoreApplication::sendEvent(window, event.get());
  }
}

void TfGame::ShowWord(const Word& text) {
  pMot->setText(DecodeCp1252(text));
}

void TfGame::ShowResult(const std::string& text) {
  lResultat->setText(DecodeCp1252(text));
}

void TfGame::ShowScore(const std::string& text) {
  lScore->setText(DecodeCp1252(text));
}

void TfGame::Warn() {
  FDesktop.Beep();
}

// Returns at once, without blocking; the game is resumed by EndPause when the timer fires. A
// second call while the timer runs starts the full time again.
void TfGame::Pause() {
  FPausing = true;
  FPauseTimer.start(FPauseMs);
}

void TfGame::ShowFinalMessage(const std::string& text) {
  FDesktop.ShowMessage(this, DecodeCp1252(text));
}

bool TfGame::IsEasyMode() const {
  return CheckBox1->isChecked();
}

}  // namespace tessivo
