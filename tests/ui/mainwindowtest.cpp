// Widget tests of the main window on the offscreen platform: its layout, the routing of keys and
// clicks to the game, whole games, easy mode and skip, the pause after a right answer and what is
// taken during it, modal dialogs, new lists, failed draws, the start of the first game, and what
// a screen reader is told and sees.
//
// Keys and clicks are sent to the native window, as the windowing system delivers them, so that
// they pass the window's key preview and shortcuts. The tests end the pause themselves: no test
// waits for the second it lasts.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "childwidget.h"
#include "core/settings.h"
#include "core/words.h"
#include "fakedesktop.h"
#include "platform/announcer.h"
#include "platform/inputgate.h"
#include "platform/panelbutton.h"
#include "platform/qtdesktop.h"
#include "platform/theme.h"
#include "support/testsupport.h"
#include "ui/gametexts.h"
#include "ui/lessonnames.h"
#include "ui/listchooser.h"
#include "ui/mainwindow.h"
#include "windowfixture.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

using tessivo::MainWindow;
using tessivo::RandomSource;
using tessivo::Words;
using tessivo::test::FakeDesktop;
using tessivo::test::ScriptedRandom;
using tessivo::test::SeededRandom;
using tessivo::test::TempDir;

namespace {

const QColor kYellow(255, 255, 0);
const QColor kMaroon(128, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

using Fixture = tessivo::test::WindowFixture;
using tessivo::test::script;

// The result texts for one judged character.
QString wrongText(const QString& character) {
  return QStringLiteral("\"%1\" SBAGLIATO").arg(character);
}
QString wrongText(QChar character) {
  return wrongText(QString(character));
}
QString wrongText(const char* character) {
  return wrongText(QString::fromLatin1(character));
}
QString rightText(const QString& character) {
  return QStringLiteral("\"%1\" CORRETTO").arg(character);
}
QString rightText(QChar character) {
  return rightText(QString(character));
}
QString rightText(const char* character) {
  return rightText(QString::fromLatin1(character));
}
// A letter other than `hidden`.
QChar otherLetter(QChar hidden) {
  return hidden == QLatin1Char('K') ? QLatin1Char('J') : QLatin1Char('K');
}

// Counts the paintings of one widget that happen while the window pauses.
class PaintWatcher : public QObject {
 public:
  PaintWatcher(QWidget* watched, const MainWindow& window) : m_window(window) {
    watched->installEventFilter(this);
  }
  int paintsDuringPause = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && m_window.isPausing()) ++paintsDuringPause;
    return false;
  }

 private:
  const MainWindow& m_window;
};

enum class Breakage { NoFolder, NoListFile, OneFile, TwoFiles, SubFolder, TooLarge };

// Notes what a window announces to the screen reader, as the screen reader gets it: at each
// announcement, the name of the window's announcer, whose accessible role must be a
// notification. Made before the window is shown, it hears the start of the first game.
class AnnouncementRecorder {
 public:
  explicit AnnouncementRecorder(const MainWindow& window)
      : m_announcer(tessivo::test::childOf<tessivo::Announcer>(&window, "announcer")) {
    QObject::connect(m_announcer, &tessivo::Announcer::announced, m_announcer, [this] {
      QAccessibleInterface* told = QAccessible::queryAccessibleInterface(m_announcer);
      if (!told || told->role() != QAccessible::Notification) {
        m_announced << QStringLiteral("(not a notification)");
        return;
      }
      m_announced << told->text(QAccessible::Name);
    });
  }
  // What was announced, once the announcements waiting for the event loop are made.
  QStringList announced() {
    QCoreApplication::processEvents();
    return m_announced;
  }

 private:
  tessivo::Announcer* m_announcer;
  QStringList m_announced;
};

}  // namespace

Q_DECLARE_METATYPE(Breakage)

class MainWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { tessivo::applyLook(); }

  void layout_data();
  void layout();
  void windowAndKeyboard();
  void listNameShowsNoGap();

  void focusIsOnAAtStart();
  void keyRouting_data();
  void keyRouting();
  void accentedLetters_data();
  void accentedLetters();
  void letterOfAnotherWord();
  void keyboardRows_data();
  void keyboardRows();
  void keyboardRowsFollowTheList();
  void focusShowsFromTheStart();
  void shortcuts_data();
  void shortcuts();
  void shortcutsAreNamed();
  void clickFocus_data();
  void clickFocus();
  void enterPressesAFocusedCommand();
  void focusMarkIsPlainToSee_data();
  void focusMarkIsPlainToSee();
  void eachPressOfADoubleClickOnALetterCounts();

  void wholeGame_data();
  void wholeGame();

  void facileShowsAndHidesSeguente();
  void wrongAnswer_data();
  void wrongAnswer();
  void resultToldApartAtAGlance();
  void seguente_data();
  void seguente();
  void seguenteOnTheLastWordEndsTheGame();

  void inputDuringThePause_data();
  void inputDuringThePause();
  void heldKeysAnswerOnce_data();
  void heldKeysAnswerOnce();
  void keyRepeatKnownByItsTime_data();
  void keyRepeatKnownByItsTime();
  void heldRightLetterAnswersOnce();
  void pauseIsOneSecondAndKeepsPainting();
  void commandsWaitForTheOneBefore();
  void closeBoxDuringThePauseWaitsForIt();
  void nothingRunsBehindADialog_data();
  void nothingRunsBehindADialog();

  void finalMessage_data();
  void finalMessage();
  void praiseAndFirstTries_data();
  void praiseAndFirstTries();
  void gameOverWaitsForANewGame();
  void newGameOnTheSameList();
  void wordsPerGameFromTheChooser();
  void lessonFromTheChooser_data();
  void lessonFromTheChooser();
  void noWordFitsTheChoice();
  void listsKeptInPlay();
  void listsGivenToPlay();
  void leavingAGameAsksFirst_data();
  void leavingAGameAsksFirst();
  void repeatTheMissedWords();

  void newListsStartsANewGameOnAFreshDraw();
  void newListsKeepsTheKeyboard();
  void failedDraw_data();
  void failedDraw();

  void firstGameStartsOnce_data();
  void firstGameStartsOnce();

  void announcements_data();
  void announcements();
  void finalMessageComesAfterTheLastResult();
  void spelledOut_data();
  void spelledOut();
  void accessibleWindowAndFields();
  void checkBoxesTakeAToggle();
};

// ---------------------------------------------------------------------------------------------
// Layout

void MainWindowTest::layout_data() {
  QTest::addColumn<QString>("component");
  QTest::addColumn<QRect>("geometry");     // relative to the parent; list label: position only
  QTest::addColumn<QString>("caption");    // null: not checked
  QTest::addColumn<int>("fontPixels");     // 0: not checked
  QTest::addColumn<QColor>("text");        // invalid: not checked
  QTest::addColumn<QColor>("background");  // invalid: not checked; transparent: not filled

  const QColor tooltip = QApplication::palette().color(QPalette::ToolTipBase);
  const QColor none;
  const QColor transparent(Qt::transparent);
  const QString any;

  QTest::newRow("client") << "client" << QRect(6, 6, 633, 445) << any << 0 << none << none;
  QTest::newRow("prompt") << "prompt" << QRect(0, 0, 633, 65)
                          << "Indovina la lettera che manca nella parola :" << 24 << kBlack
                          << tooltip;
  QTest::newRow("wordPanel") << "wordPanel" << QRect(0, 65, 633, 96) << any << 48 << kBlue
                             << kYellow;
  QTest::newRow("listLabel") << "listLabel" << QRect(11, 3, 0, 0) << any << 17 << kRed
                             << transparent;
  QTest::newRow("answerBar") << "answerBar" << QRect(0, 161, 633, 89) << "" << 32 << kYellow
                             << kMaroon;
  QTest::newRow("resultCaption") << "resultCaption" << QRect(3, 3, 99, 20) << "Risultato :" << 17
                                 << kWhite << none;
  QTest::newRow("scoreCaption") << "scoreCaption" << QRect(428, 3, 169, 20)
                                << "Il tuo punteggio :" << 17 << kWhite << none;
  QTest::newRow("result") << "result" << QRect(8, 30, 412, 53) << "" << 34 << kWhite << kMaroon;
  QTest::newRow("score") << "score" << QRect(426, 32, 200, 49) << "" << 32 << kYellow << kMaroon;
  QTest::newRow("keyboard") << "keyboard" << QRect(0, 250, 633, 107) << "" << 27 << none << tooltip;
  QTest::newRow("commandBar") << "commandBar" << QRect(0, 357, 633, 66) << "" << 0 << none
                              << kMaroon;
  QTest::newRow("easyMode") << "easyMode" << QRect(10, 10, 78, 20) << "Facile" << 16 << kWhite
                            << kMaroon;
  QTest::newRow("voice") << "voice" << QRect(10, 36, 78, 20) << "Voce" << 16 << kWhite << kMaroon;
  QTest::newRow("listen") << "listen" << QRect(91, 8, 88, 45) << "Ascolta" << 17 << kBlue
                          << kYellow;
  QTest::newRow("skip") << "skip" << QRect(182, 8, 107, 45) << "Seguente" << 17 << kBlue << kYellow;
  QTest::newRow("lists") << "lists" << QRect(292, 8, 62, 45) << "Liste" << 17 << kBlue << kYellow;
  QTest::newRow("newLists") << "newLists" << QRect(357, 8, 124, 45) << "Nuove liste" << 17 << kBlue
                            << kYellow;
  QTest::newRow("about") << "about" << QRect(484, 8, 81, 45) << "Autore" << 17 << kBlue << kYellow;
  QTest::newRow("quit") << "quit" << QRect(568, 8, 54, 45) << "Esci" << 17 << kBlue << kYellow;
  QTest::newRow("hint")
      << "hint" << QRect(0, 423, 633, 22)
      << "Clicca su una lettera (o premi un tasto sulla tastiera) per completare la parola." << 13
      << kMaroon << tooltip;
  QTest::newRow("letter A") << "letterA" << QRect(6, 4, 44, 44) << "A" << 27 << none << none;
  QTest::newRow("letter M") << "letterM" << QRect(582, 4, 44, 44) << "M" << 27 << none << none;
  QTest::newRow("letter N") << "letterN" << QRect(6, 54, 44, 44) << "N" << 27 << none << none;
  QTest::newRow("letter Z") << "letterZ" << QRect(582, 54, 44, 44) << "Z" << 27 << none << none;
}

void MainWindowTest::layout() {
  QFETCH(QString, component);
  QFETCH(QRect, geometry);
  QFETCH(QString, caption);
  QFETCH(int, fontPixels);
  QFETCH(QColor, text);
  QFETCH(QColor, background);

  Fixture f;
  f.writeAnimals();
  MainWindow& w = f.open();
  QVERIFY(f.desktop.errors.isEmpty());

  QWidget* widget = w.findChild<QWidget*>(component);
  QVERIFY(widget);
  QVERIFY(widget->isVisible());

  if (component == QLatin1String("listLabel")) {
    // The list label sizes itself to its text.
    QCOMPARE(widget->pos(), geometry.topLeft());
    QCOMPARE(widget->size(), widget->sizeHint());
  } else {
    QCOMPARE(widget->geometry(), geometry);
  }

  if (!caption.isNull()) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      QCOMPARE(label->text(), caption);
    } else {
      auto* button = qobject_cast<QAbstractButton*>(widget);
      QVERIFY(button);
      QCOMPARE(button->text(), caption);
    }
  }

  if (fontPixels > 0) {
    QCOMPARE(widget->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(widget->font().pixelSize(), fontPixels);
    QVERIFY(widget->font().bold());
  }

  if (text.isValid()) QCOMPARE(widget->palette().color(QPalette::WindowText), text);

  if (background == QColor(Qt::transparent)) {
    QVERIFY(!widget->autoFillBackground());
  } else if (background.isValid()) {
    // As painted on screen, just inside the top-right corner (clear of bevels and captions).
    const QImage image = w.grab().toImage();
    const QPoint probe = widget->mapTo(&w, QPoint(widget->width() - 4, 2));
    QCOMPARE(image.pixelColor(probe), background);
  }
}

void MainWindowTest::listNameShowsNoGap() {
  // "_" on screen stands for a missing letter: the list label writes a file name's "_" as a
  // space.
  Fixture f;
  for (const char* name : {"frutta_a_mano.txt", "le_doppie.txt", "_vocali.txt"}) {
    f.writeList(name, {u"CASA"_s});
  }
  f.open();
  const QString label = f.child<QLabel>("listLabel")->text();
  QVERIFY2(QStringList({u"frutta a mano :"_s, u"le doppie :"_s, u" vocali :"_s}).contains(label),
           qPrintable(label));
}

void MainWindowTest::windowAndKeyboard() {
  // The window is fixed at its size, its caption is the list-file pattern and the list label
  // names the active list; the keyboard holds the 26 letters in order.
  Fixture f;
  f.writeAnimals();
  MainWindow& w = f.open();

  QCOMPARE(w.size(), QSize(645, 457));
  QCOMPARE(w.minimumSize(), QSize(645, 457));
  QCOMPARE(w.maximumSize(), QSize(645, 457));
  QCOMPARE(w.windowTitle(), f.caption());
  QCOMPARE(w.font().pixelSize(), 27);
  QVERIFY(w.font().bold());

  // The list label names the list whose word is on screen.
  const QString entry = f.shown().first;
  const QString list = entry == QLatin1String("BASSOTTO")   ? QStringLiteral("Cani")
                       : entry == QLatin1String("PERSIANO") ? QStringLiteral("Gatti")
                       : entry == QLatin1String("PASSERO")  ? QStringLiteral("Uccelli")
                                                            : QString();
  QVERIFY2(!list.isEmpty(), qPrintable(f.word()));
  QCOMPARE(f.child<QLabel>("listLabel")->text(), list + QStringLiteral(" :"));

  QCOMPARE(f.child<QButtonGroup>("letters")->buttons().size(), 26);
  for (int i = 0; i < 26; ++i) {
    QAbstractButton* button = f.letter(QLatin1Char(char('A' + i)));
    QCOMPARE(button->text(), QString(QLatin1Char(char('A' + i))));
    QCOMPARE(button->parentWidget(), f.child<QLabel>("keyboard"));
    QCOMPARE(button->size(), QSize(44, 44));
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
  }
  QCOMPARE(f.child<QLabel>("keyboard")->cursor().shape(), Qt::PointingHandCursor);
  QVERIFY(f.child<QCheckBox>("easyMode")->isChecked());
  QVERIFY(f.child<QAbstractButton>("skip")->isVisible());
}

// ---------------------------------------------------------------------------------------------
// Keys and clicks

void MainWindowTest::focusIsOnAAtStart() {
  Fixture f;
  f.writeSameLists({u"MELA"_s});
  f.open();
  QCOMPARE(f.focusName(), QStringLiteral("A"));
}

void MainWindowTest::keyRouting_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("text");    // as X11 types it
  QTest::addColumn<QString>("result");  // the last judged character's result; empty: none
  QTest::addColumn<int>("judged");      // number of characters judged (all are wrong here)
  QTest::addColumn<QString>("focusAfter");
  QTest::addColumn<bool>("facileAfter");

  const int none = Qt::NoModifier;
  const QString cb = QStringLiteral("easyMode");
  // clang-format off
  QTest::newRow("letter, focus on A")          << "A" << int(Qt::Key_K) << none << "k" << wrongText("K") << 1 << "A" << true;
  QTest::newRow("letter, focus on Facile")     << cb  << int(Qt::Key_K) << none << "k" << wrongText("K") << 1 << cb  << true;
  QTest::newRow("letter, focus on Liste")      << "lists" << int(Qt::Key_K) << none << "k" << wrongText("K") << 1 << "lists" << true;
  QTest::newRow("capital letter")              << "A" << int(Qt::Key_K) << int(Qt::ShiftModifier) << "K" << wrongText("K") << 1 << "A" << true;
  QTest::newRow("digit")                       << "A" << int(Qt::Key_7) << none << "7" << wrongText("7") << 1 << "A" << true;
  // A key is one answer at most: one that is judged does not also press the focused letter or
  // command, though Space still switches a focused Facile. Control characters are no answers.
  QTest::newRow("Space on A: one answer, a space") << "A" << int(Qt::Key_Space) << none << " " << wrongText(" ") << 1 << "A" << true;
  QTest::newRow("Space on Facile: an answer, Facile switched") << cb  << int(Qt::Key_Space) << none << " " << wrongText(" ") << 1 << cb  << false;
  QTest::newRow("Space on Esci: an answer, no exit") << "quit" << int(Qt::Key_Space) << none << " " << wrongText(" ") << 1 << "quit" << true;
  QTest::newRow("Enter on A: A once")          << "A" << int(Qt::Key_Return) << none << "\r" << wrongText("A") << 1 << "A" << true;
  QTest::newRow("keypad Enter on T: T once")   << "T" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << wrongText("T") << 1 << "T" << true;
  QTest::newRow("Enter on Facile: nothing")    << cb  << int(Qt::Key_Return) << none << "\r" << "" << 0 << cb  << true;
  QTest::newRow("Escape")                      << "A" << int(Qt::Key_Escape) << none << "\x1b" << "" << 0 << "A" << true;
  QTest::newRow("Backspace")                   << "A" << int(Qt::Key_Backspace) << none << "\b" << "" << 0 << "A" << true;
  QTest::newRow("Delete")                      << "A" << int(Qt::Key_Delete) << none << "\x7f" << "" << 0 << "A" << true;
  QTest::newRow("Ctrl+A")                      << "A" << int(Qt::Key_A) << int(Qt::ControlModifier) << "\x01" << "" << 0 << "A" << true;
  QTest::newRow("Ctrl+A, offscreen's text")    << "A" << int(Qt::Key_A) << int(Qt::ControlModifier) << "a" << "" << 0 << "A" << true;
  QTest::newRow("Alt+K, no command")           << "A" << int(Qt::Key_K) << int(Qt::AltModifier) << "k" << "" << 0 << "A" << true;
  QTest::newRow("Alt+S on Facile")             << cb  << int(Qt::Key_S) << int(Qt::AltModifier) << "s" << "" << 0 << cb  << true;
  // Tab goes through the letters, Facile and the commands, and round again.
  QTest::newRow("Tab on A")                    << "A" << int(Qt::Key_Tab) << none << "\t" << "" << 0 << "B" << true;
  QTest::newRow("Tab on Z")                    << "Z" << int(Qt::Key_Tab) << none << "\t" << "" << 0 << cb  << true;
  QTest::newRow("Tab on Facile: Voce")         << cb  << int(Qt::Key_Tab) << none << "\t" << "" << 0 << "voice" << true;
  QTest::newRow("Tab on Ascolta: Seguente")    << "listen" << int(Qt::Key_Tab) << none << "\t" << "" << 0 << "skip" << true;
  QTest::newRow("Tab on Esci wraps")           << "quit" << int(Qt::Key_Tab) << none << "\t" << "" << 0 << "A" << true;
  QTest::newRow("Shift+Tab on B")              << "B" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "" << 0 << "A" << true;
  QTest::newRow("Shift+Tab on A wraps")        << "A" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "" << 0 << "quit" << true;
  QTest::newRow("Shift+Tab on Facile")         << cb  << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "" << 0 << "Z" << true;
  QTest::newRow("Shift+Tab on Seguente")       << "skip" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "" << 0 << "listen" << true;
  QTest::newRow("Shift+Tab on Ascolta")        << "listen" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "" << 0 << "voice" << true;
  QTest::newRow("Shift+Tab as Tab with Shift") << "C" << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << "\t" << "" << 0 << "B" << true;
  QTest::newRow("Right on A")                  << "A" << int(Qt::Key_Right) << none << "" << "" << 0 << "B" << true;
  QTest::newRow("Right on Z wraps")            << "Z" << int(Qt::Key_Right) << none << "" << "" << 0 << "A" << true;
  QTest::newRow("Down on M")                   << "M" << int(Qt::Key_Down) << none << "" << "" << 0 << "N" << true;
  QTest::newRow("Left on B")                   << "B" << int(Qt::Key_Left) << none << "" << "" << 0 << "A" << true;
  QTest::newRow("Left on A wraps")             << "A" << int(Qt::Key_Left) << none << "" << "" << 0 << "Z" << true;
  QTest::newRow("Up on N")                     << "N" << int(Qt::Key_Up) << none << "" << "" << 0 << "M" << true;
  QTest::newRow("Up on A wraps")               << "A" << int(Qt::Key_Up) << none << "" << "" << 0 << "Z" << true;
  // clang-format on
}

void MainWindowTest::keyRouting() {
  QFETCH(QString, focus);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, text);
  QFETCH(QString, result);
  QFETCH(int, judged);
  QFETCH(QString, focusAfter);
  QFETCH(bool, facileAfter);

  // One word whose hidden letter is "M": every key of the table is a wrong answer.
  Fixture f(script({0, 0}));
  f.writeSameLists({u"MELA"_s});
  f.open();
  QCOMPARE(f.word(), QStringLiteral("_ELA"));

  f.focusTarget(focus)->setFocus(Qt::OtherFocusReason);
  QTRY_COMPARE(f.focusName(), focus);

  f.type(Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
  f.waitForClicks();

  QVERIFY(f.window->isVisible());
  QCOMPARE(f.result(), result);
  QCOMPARE(f.desktop.wrongSounds, judged);
  // (Alt+S skips the one word, which ends the game with its score.)
  QCOMPARE(f.score(),
           judged > 0 || f.session->game().isOver() ? QStringLiteral("0 / 1") : QString());
  QCOMPARE(f.focusName(), focusAfter);
  QCOMPARE(f.child<QCheckBox>("easyMode")->isChecked(), facileAfter);
  QCOMPARE(f.word(), QStringLiteral("_ELA"));
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::accentedLetters_data() {
  // A typed or clicked character is compared with the hidden one as capitals: "è" answers a
  // hidden "È" and "È" a hidden "è", but "é" neither; so for letters beyond code page 1252. The
  // word is shown as written, the result shows the capital.
  QTest::addColumn<QString>("word");
  QTest::addColumn<int>("hidden");     // the position of the hidden character
  QTest::addColumn<QString>("typed");  // a key's text, or "button:X" for the button X
  QTest::addColumn<QString>("result");
  QTest::addColumn<QString>("wordAfter");

  const QString perche = u"PERCHÈ"_s, caffe = u"caffè"_s;
  const QString cevapcici = u"ČEVAPČIČI"_s, lodz = u"łódź"_s;
  // clang-format off
  QTest::newRow("è typed, È hidden")  << perche << 5 << u"è"_s << rightText(u"È"_s) << u"PERCHÈ"_s;
  QTest::newRow("È typed, È hidden")  << perche << 5 << u"È"_s << rightText(u"È"_s) << u"PERCHÈ"_s;
  QTest::newRow("é typed, È hidden")  << perche << 5 << u"é"_s << wrongText(u"É"_s) << u"PERCH_"_s;
  QTest::newRow("e typed, È hidden")  << perche << 5 << u"e"_s << wrongText(u"E"_s) << u"PERCH_"_s;
  QTest::newRow("È typed, è hidden")  << caffe << 4 << u"È"_s << rightText(u"È"_s) << u"caffè"_s;
  QTest::newRow("button È, è hidden") << caffe << 4 << u"button:È"_s << rightText(u"È"_s) << u"caffè"_s;
  QTest::newRow("button È, È hidden") << perche << 5 << u"button:È"_s << rightText(u"È"_s) << u"PERCHÈ"_s;
  QTest::newRow("č typed, Č hidden")  << cevapcici << 0 << u"č"_s << rightText(u"Č"_s) << u"ČEVAPČIČI"_s;
  QTest::newRow("c typed, Č hidden")  << cevapcici << 5 << u"c"_s << wrongText(u"C"_s) << u"ČEVAP_IČI"_s;
  QTest::newRow("ć typed, Č hidden")  << cevapcici << 7 << u"ć"_s << wrongText(u"Ć"_s) << u"ČEVAPČI_I"_s;
  QTest::newRow("button Č, Č hidden") << cevapcici << 5 << u"button:Č"_s << rightText(u"Č"_s) << u"ČEVAPČIČI"_s;
  QTest::newRow("Ł typed, ł hidden")  << lodz << 0 << u"Ł"_s << rightText(u"Ł"_s) << u"łódź"_s;
  QTest::newRow("button Ź, ź hidden") << lodz << 3 << u"button:Ź"_s << rightText(u"Ź"_s) << u"łódź"_s;
  // clang-format on
}

void MainWindowTest::accentedLetters() {
  QFETCH(QString, word);
  QFETCH(int, hidden);
  QFETCH(QString, typed);
  QFETCH(QString, result);
  QFETCH(QString, wordAfter);

  Fixture f(script({0, hidden}));
  f.writeSameLists({word});
  f.open();
  QString shown = word;
  shown[hidden] = u'_';
  QCOMPARE(f.word(), shown);
  if (typed.startsWith(u"button:"_s)) {
    f.click(f.child(qPrintable(u"character%1"_s.arg(typed.back().unicode()))));
  } else {
    // Offscreen, a key's code matters not: its text is what is typed.
    QTest::sendKeyEvent(QTest::Click, f.window->windowHandle(), Qt::Key_Egrave, typed, {});
  }
  QCOMPARE(f.result(), result);
  QCOMPARE(f.word(), wordAfter);
}

void MainWindowTest::letterOfAnotherWord() {
  // Where every letter of a word makes another word of the list, each letter that makes one is
  // right, and the word it makes is on screen during the pause. The list is played sorted (RA,
  // RE, TA, TE): RA is drawn, its R hidden; T makes TA, E makes no word there.
  Fixture f(script({0, 0}));
  f.writeSameLists({u"RE"_s, u"TE"_s, u"RA"_s, u"TA"_s});
  MainWindow& w = f.open();
  QCOMPARE(f.word(), u"_A"_s);
  f.typeLetter(u'e');
  QCOMPARE(f.result(), wrongText("E"));
  QCOMPARE(f.word(), u"_A"_s);
  f.click(f.letter(u'T'));
  QCOMPARE(f.result(), rightText("T"));
  QCOMPARE(f.word(), u"TA"_s);
  QVERIFY(w.isPausing());
  QCOMPARE(f.score(), u"1 / 1"_s);
}

void MainWindowTest::keyboardRows_data() {
  // The keyboard has a button for every character of the list beyond "A" to "Z" (as capitals),
  // in the order of their code points, 13 to a row under the letters; the window grows by the
  // rows and the panels below move down.
  QTest::addColumn<QStringList>("words");
  QTest::addColumn<QStringList>("extra");  // the other buttons' captions, in order
  QTest::addColumn<int>("rows");

  // 53 characters that show, in code point order: the first 52 get a button.
  const QString symbols = u"!#$%&'()*+,-./0123456789:;<=>?@[]^_`{|}~¡¢£¤¥¦§¨©«®°±"_s;
  QVERIFY(symbols.size() == 53 && std::is_sorted(symbols.begin(), symbols.end()));
  QStringList many;
  for (int i = 0; i < 13 * 4; ++i) many << QString(symbols[i]);

  QTest::newRow("A to Z, small letters too: none")
      << QStringList{u"CASA"_s, u"mare"_s, u"Sole"_s} << QStringList{} << 0;
  QTest::newRow("Italian accents: one row")
      << QStringList{u"CITTÀ"_s, u"caffè"_s, u"PERCHÉ"_s, u"più"_s, u"perché"_s}
      << QStringList{u"À"_s, u"È"_s, u"É"_s, u"Ù"_s} << 1;
  QTest::newRow("letters beyond code page 1252: one row")
      << QStringList{u"ČEVAPČIČI"_s, u"łódź"_s} << QStringList{u"Ó"_s, u"Č"_s, u"Ł"_s, u"Ź"_s} << 1;
  QTest::newRow("a letter beyond the first 65536: one button")
      << QStringList{u"a𐐨"_s, u"𐐀"_s} << QStringList{u"𐐀"_s} << 1;
  QTest::newRow("a space and an apostrophe")
      << QStringList{u"AL DENTE"_s, u"L'ORA"_s} << QStringList{u"␣"_s, u"'"_s} << 1;
  QTest::newRow("fourteen others: two rows")
      << QStringList{u"0123456789"_s, u"A-B.C,D!"_s}
      << QStringList{u"!"_s, u","_s, u"-"_s, u"."_s, u"0"_s, u"1"_s, u"2"_s,
                     u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s}
      << 2;
  QTest::newRow("controls and other spaces: no button")
      << QStringList{u"A\tB"_s, u"C\u00A0D"_s, u"E\u0081"_s, u"F\u2003G"_s} << QStringList{} << 0;
  QTest::newRow("more than four rows: four") << QStringList{symbols, u"CASA"_s} << many << 4;
}

void MainWindowTest::keyboardRows() {
  QFETCH(QStringList, words);
  QFETCH(QStringList, extra);
  QFETCH(int, rows);

  Fixture f;
  f.writeSameLists(words);
  MainWindow& w = f.open();

  const QList<QAbstractButton*> buttons = f.child<QButtonGroup>("letters")->buttons();
  QStringList captions;
  for (qsizetype i = 26; i < buttons.size(); ++i) captions << buttons[i]->text();
  QCOMPARE(captions, extra);
  const int grown = 50 * rows;
  QCOMPARE(w.size(), QSize(645, 457 + grown));
  QCOMPARE(f.child("keyboard")->geometry(), QRect(0, 250, 633, 107 + grown));
  QCOMPARE(f.child("commandBar")->geometry(), QRect(0, 357 + grown, 633, 66));
  QCOMPARE(f.child("hint")->geometry(), QRect(0, 423 + grown, 633, 22));
  for (qsizetype i = 26; i < buttons.size(); ++i) {
    const int index = static_cast<int>(i);
    QCOMPARE(buttons[i]->geometry(), QRect(6 + 48 * (index % 13), 4 + 50 * (index / 13), 44, 44));
    if (buttons[i]->text() == u"␣"_s) QCOMPARE(buttons[i]->accessibleName(), u"spazio"_s);
  }

  // Tab goes from "Z" through the other characters to "Facile".
  f.letter(u'Z')->setFocus(Qt::OtherFocusReason);
  QStringList visited;
  for (qsizetype i = 0; i <= captions.size(); ++i) {
    f.type(Qt::Key_Tab, QStringLiteral("\t"));
    visited << (qobject_cast<QAbstractButton*>(QApplication::focusWidget())
                    ? qobject_cast<QAbstractButton*>(QApplication::focusWidget())->text()
                    : QString());
  }
  QCOMPARE(visited, captions + QStringList{u"Facile"_s});
}

void MainWindowTest::keyboardRowsFollowTheList() {
  // The rows come and go with the list played: a new draw, a list confirmed in the chooser.
  Fixture f;
  f.writeList("uno.txt", {u"CITTÀ"_s});
  f.writeList("due.txt", {u"CASA"_s});
  f.writeList("tre.txt", {u"MARE"_s});
  MainWindow& w = f.open();
  for (int draws = 0; draws < 30 && f.word().size() != 5; ++draws) {
    f.click(f.child("newLists"));
  }
  QCOMPARE(f.word().size(), 5);  // CITTÀ is played: a row with "À"
  QCOMPARE(w.height(), 507);
  QCOMPARE(f.child<QButtonGroup>("letters")->buttons().size(), 27);

  tessivo::ListChooser& chooser = f.chooser();
  QTimer::singleShot(0, &chooser, [&] {
    const auto buttons = chooser.findChildren<tessivo::PanelButton*>();
    for (tessivo::PanelButton* button : buttons) {
      if (button->caption() == u"due"_s) button->click();
    }
    chooser.accept();
  });
  f.click(f.child("lists"));
  QCOMPARE(f.word().size(), 4);  // CASA
  QCOMPARE(w.height(), 457);
  QCOMPARE(f.child<QButtonGroup>("letters")->buttons().size(), 26);
}

void MainWindowTest::focusShowsFromTheStart() {
  // The focused letter shows its focus from the start, before any key has moved it, and still
  // after a click has.
  Fixture f;
  f.writeSameLists({u"MELA"_s});
  f.open();
  QAbstractButton* a = f.letter(u'A');
  QCOMPARE(QApplication::focusWidget(), a);
  const QImage focusedA = a->grab().toImage();
  f.click(f.letter(u'B'));
  QTRY_COMPARE(f.focusName(), QStringLiteral("B"));
  QVERIFY2(a->grab().toImage() != focusedA, "the focused A looked like an A without the focus");
  const QImage focusedB = f.letter(u'B')->grab().toImage();
  f.letter(u'C')->setFocus(Qt::OtherFocusReason);
  QVERIFY2(f.letter(u'B')->grab().toImage() != focusedB, "no focus shown after a click");
}

void MainWindowTest::shortcuts_data() {
  // Alt and a letter runs a command, whichever control has the focus, and is never an answer.
  QTest::addColumn<QList<int>>("game");     // the random numbers after the draw
  QTest::addColumn<QStringList>("before");  // "wrong", "easyOff", "right" (starts the pause)
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("wordAfter");
  QTest::addColumn<QString>("result");
  QTest::addColumn<bool>("facileAfter");
  QTest::addColumn<bool>("shownAfter");

  // CANE, then GATTO, then TOPO, first letters hidden; after a new draw (0, 1, 2), CANE again.
  const QList<int> game{0, 0, 1, 0, 0, 0};
  const QList<int> twoGames{0, 0, 0, 1, 2, 0, 0};
  const QStringList none;
  const QStringList wrong{u"wrong"_s};
  const QStringList easyOff{u"easyOff"_s};
  const QStringList right{u"right"_s};
  // clang-format off
  QTest::newRow("Alt+S: Seguente")                  << game << none << int(Qt::Key_S) << "_ATTO" << "" << true << true;
  QTest::newRow("Alt+S without easy mode: nothing") << game << easyOff << int(Qt::Key_S) << "_ANE" << "" << false << true;
  QTest::newRow("Alt+S in the pause: held, then Seguente")
                                                    << game << right << int(Qt::Key_S) << "_OPO" << "" << true << true;
  QTest::newRow("Alt+F: Facile off")                << game << none << int(Qt::Key_F) << "_ANE" << "" << false << true;
  QTest::newRow("Alt+F: Facile on again")           << game << easyOff << int(Qt::Key_F) << "_ANE" << "" << true << true;
  QTest::newRow("Alt+N: Nuove liste, a new game")   << twoGames << wrong << int(Qt::Key_N) << "_ANE" << "" << true << true;
  QTest::newRow("Alt+E: Esci")                      << game << none << int(Qt::Key_E) << "_ANE" << "" << true << false;
  QTest::newRow("Alt+Q: nothing, no answer")        << game << wrong << int(Qt::Key_Q) << "_ANE" << wrongText("K") << true << true;
  // clang-format on
}

void MainWindowTest::shortcuts() {
  QFETCH(QList<int>, game);
  QFETCH(QStringList, before);
  QFETCH(int, key);
  QFETCH(QString, wordAfter);
  QFETCH(QString, result);
  QFETCH(bool, facileAfter);
  QFETCH(bool, shownAfter);

  Fixture f(script(std::vector<int>(game.begin(), game.end())));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  MainWindow& w = f.open();
  for (const QString& step : before) {
    if (step == QLatin1String("wrong")) f.click(f.letter(u'K'));
    if (step == QLatin1String("easyOff")) f.click(f.child<QCheckBox>("easyMode"));
    if (step == QLatin1String("right")) f.click(f.letter(u'C'));
  }
  const int beeps = f.desktop.wrongSounds;
  const QString focus = f.focusName();
  f.desktop.answers = QStringList{u"Nuove liste"_s};  // asked after a wrong answer

  const QChar letter = QLatin1Char(static_cast<char>(key - Qt::Key_A + 'a'));
  f.type(Qt::Key(key), QString(letter), Qt::AltModifier);
  f.waitForClicks();
  f.endPause();

  QCOMPARE(w.isVisible(), shownAfter);
  QCOMPARE(f.word(), wordAfter);
  QCOMPARE(f.result(), result);
  QCOMPARE(f.desktop.wrongSounds, beeps);
  QCOMPARE(f.child<QCheckBox>("easyMode")->isChecked(), facileAfter);
  QCOMPARE(f.child<QAbstractButton>("skip")->isVisibleTo(&w), facileAfter);
  if (shownAfter) QCOMPARE(f.focusName(), focus);
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::shortcutsAreNamed() {
  // Each command's tooltip and accessible description name its key (its caption is unchanged:
  // see layout()).
  Fixture f;
  f.writeSameLists({u"MELA"_s});
  f.open();
  const std::pair<const char*, const char*> commands[] = {
      {"skip", "Seguente (Alt+S)"}, {"lists", "Liste (Alt+L)"}, {"newLists", "Nuove liste (Alt+N)"},
      {"about", "Autore (Alt+A)"},  {"quit", "Esci (Alt+E)"},   {"easyMode", "Facile (Alt+F)"},
      {"voice", "Voce (Alt+V)"}};
  for (const auto& [name, named] : commands) {
    QWidget* command = f.child(name);
    QCOMPARE(command->toolTip(), QString::fromUtf8(named));
    QCOMPARE(command->accessibleDescription(), QString::fromUtf8(named));
  }
}

void MainWindowTest::clickFocus_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("focusAfter");

  QTest::newRow("Seguente panel") << "skip"
                                  << "K";
  QTest::newRow("word panel") << "wordPanel"
                              << "K";
  QTest::newRow("score panel") << "score"
                               << "K";
  QTest::newRow("title panel") << "prompt"
                               << "K";
  QTest::newRow("keyboard background") << "keyboard"
                                       << "K";
  QTest::newRow("letter Q") << "Q"
                            << "Q";
  QTest::newRow("Facile") << "easyMode"
                          << "K";
}

void MainWindowTest::clickFocus() {
  // Clicking a letter button moves the focus to it; clicking a panel or "Facile" leaves the focus
  // alone.
  QFETCH(QString, target);
  QFETCH(QString, focusAfter);

  Fixture f(script({0, 0}));
  f.writeSameLists({u"MELA"_s, u"PERA"_s});
  MainWindow& w = f.open();
  f.letter(u'K')->setFocus(Qt::OtherFocusReason);
  QTRY_COMPARE(f.focusName(), QStringLiteral("K"));

  QWidget* widget = w.findChild<QWidget*>(target);
  if (!widget) widget = f.focusTarget(target);
  // Away from the letters on the keyboard's panel.
  const QPoint at = widget == f.child<QLabel>("keyboard")
                        ? f.child<QLabel>("keyboard")->mapTo(&w, QPoint(630, 104))
                        : f.at(widget);
  QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, at);
  QCOMPARE(f.focusName(), focusAfter);
}

void MainWindowTest::enterPressesAFocusedCommand() {
  // Tab reaches "Liste"; Enter presses it and the chooser opens; Esc closes it and the game goes
  // on as it was.
  Fixture f(script({0, 0}));
  f.writeSameLists({u"MELA"_s, u"PERA"_s});
  MainWindow& w = f.open();
  tessivo::ListChooser& chooser = f.chooser();
  f.child<QAbstractButton>("skip")->setFocus(Qt::OtherFocusReason);
  f.type(Qt::Key_Tab, QStringLiteral("\t"));
  QCOMPARE(f.focusName(), QStringLiteral("lists"));

  bool opened = false;
  QTimer::singleShot(0, &chooser, [&] {
    opened = QApplication::activeModalWidget() == &chooser;
    QTest::keyClick(&chooser, Qt::Key_Escape);
  });
  f.type(Qt::Key_Return, QStringLiteral("\r"));
  QVERIFY(opened);
  QVERIFY(!chooser.isVisible());
  QVERIFY(w.isVisible());
  QCOMPARE(f.word(), QStringLiteral("_ELA"));
  QCOMPARE(f.result(), QString());
  QCOMPARE(f.desktop.wrongSounds, 0);
  // The focus goes back to "Liste" when the window is active again.
  QCOMPARE(w.focusWidget(), f.child("lists"));
}

void MainWindowTest::focusMarkIsPlainToSee_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QColor>("mark");
  // Black on the letters' light face and on the yellow commands, white on the maroon bar.
  QTest::newRow("letter K") << "K" << kBlack;
  QTest::newRow("Facile") << "easyMode" << kWhite;
  QTest::newRow("Liste") << "lists" << kBlack;
  QTest::newRow("Esci") << "quit" << kBlack;
}

void MainWindowTest::focusMarkIsPlainToSee() {
  // The focused control shows a mark at least two pixels wide, in a colour that stands out from
  // its panel: along the middle row from the left, the first two pixels that the focus changes
  // are the mark's.
  QFETCH(QString, control);
  QFETCH(QColor, mark);

  Fixture f(script({0, 0}));
  f.writeSameLists({u"MELA"_s});
  f.open();
  QWidget* target = f.focusTarget(control);
  f.letter(u'A')->setFocus(Qt::OtherFocusReason);
  const QImage plain = target->grab().toImage();
  target->setFocus(Qt::TabFocusReason);
  QCOMPARE(f.focusName(), control);
  const QImage focused = target->grab().toImage();

  const int y = plain.height() / 2;
  int x = 0;
  while (x < plain.width() && focused.pixel(x, y) == plain.pixel(x, y)) ++x;
  QVERIFY2(x + 1 < plain.width(), "the focus shows nothing on the middle row");
  QCOMPARE(focused.pixelColor(x, y), mark);
  QCOMPARE(focused.pixelColor(x + 1, y), mark);
}

void MainWindowTest::eachPressOfADoubleClickOnALetterCounts() {
  Fixture f(script({0, 0}));
  f.writeSameLists({u"MELA"_s});
  f.open();
  f.doubleClick(f.letter(u'Y'));
  QCOMPARE(f.desktop.wrongSounds, 2);
  QCOMPARE(f.result(), wrongText("Y"));
}

// ---------------------------------------------------------------------------------------------
// Whole games

void MainWindowTest::wholeGame_data() {
  QTest::addColumn<bool>("byKeys");
  QTest::addColumn<bool>("easy");
  QTest::addColumn<QString>("finalScore");
  QTest::addColumn<QString>("firstTries");

  // In easy mode every word gets a wrong try, then the right letter; with easy mode off the
  // first word gets a wrong answer, which shows the word whole, then moves on.
  const QString none;
  QTest::newRow("clicks, easy mode") << false << true << "5/5"
                                     << "\nGiuste al primo tentativo: 0 su 5";
  QTest::newRow("keys, easy mode") << true << true << "5/5"
                                   << "\nGiuste al primo tentativo: 0 su 5";
  QTest::newRow("clicks, easy mode off") << false << false << "4/5" << none;
  QTest::newRow("keys, easy mode off") << true << false << "4/5" << none;
}

void MainWindowTest::wholeGame() {
  QFETCH(bool, byKeys);
  QFETCH(bool, easy);
  QFETCH(QString, finalScore);
  QFETCH(QString, firstTries);

  const QStringList words{u"CANE"_s, u"GATTO"_s, u"TOPO"_s, u"LUPO"_s, u"ORSO"_s};
  Fixture f(std::make_unique<SeededRandom>(11));
  f.writeSameLists(words);
  MainWindow& w = f.open();
  if (!easy) f.click(f.child<QCheckBox>("easyMode"));
  QCOMPARE(f.child<QCheckBox>("easyMode")->isChecked(), easy);

  auto offer = [&](QChar letter) {
    if (byKeys) {
      f.typeLetter(letter);
    } else {
      f.click(f.letter(letter));
    }
  };

  QStringList played;
  int wrong = 0;
  for (int i = 0; i < words.size(); ++i) {
    const auto [entry, hidden] = f.shown();
    QVERIFY2(!entry.isEmpty(), qPrintable(f.word()));
    played << entry;
    QVERIFY(f.desktop.messages.isEmpty());

    if (easy || i == 0) {
      offer(otherLetter(hidden));
      ++wrong;
      QCOMPARE(f.result(), wrongText(otherLetter(hidden)));
      QCOMPARE(f.desktop.wrongSounds, wrong);
      if (!easy) {
        // The right word, whole, for the pause; then the next word.
        QCOMPARE(f.word(), entry);
        QVERIFY(w.isPausing());
        f.endPause();
        continue;
      }
      QCOMPARE(f.shown().first, entry);
    }
    offer(hidden);
    QCOMPARE(f.result(), rightText(hidden));
    QCOMPARE(f.word(), entry);
    QVERIFY(w.isPausing());
    f.endPause();
  }

  // Every word got a wrong try in easy mode, the first one alone without it: they are named in
  // the order they were asked.
  const QStringList missed = easy ? played : QStringList{played.first()};
  QCOMPARE(f.desktop.messages,
           QStringList{u"La partita è finita. Il tuo punteggio è di "_s + finalScore + firstTries +
                       u"\n\nDa ripassare: "_s + missed.join(u", "_s)});
  QCOMPARE(f.desktop.questions[0].headline, u"Molto bene!"_s);
  // The ended game stays on screen, the last word whole, and judges nothing more.
  const QString lastWord = f.word();
  QCOMPARE(lastWord, played.last());
  played.sort();
  QStringList expected = words;
  expected.sort();
  QCOMPARE(played, expected);
  QCOMPARE(f.result(), QString());
  QCOMPARE(f.score(), QString(finalScore).replace(QLatin1Char('/'), QStringLiteral(" / ")));
  for (const QChar letter : QStringLiteral("CGTLOAEKZ")) offer(letter);
  f.type(Qt::Key_Return, QStringLiteral("\r"));
  f.click(f.child<QAbstractButton>("skip"));
  QTest::qWait(50);
  QCOMPARE(f.desktop.wrongSounds, wrong);
  QCOMPARE(f.desktop.messages.size(), 1);
  QCOMPARE(f.word(), lastWord);
  QCOMPARE(f.result(), QString());
  QVERIFY(!w.isPausing());
  QVERIFY(f.desktop.errors.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Easy mode and skip

void MainWindowTest::facileShowsAndHidesSeguente() {
  Fixture f(script({0, 0}));
  f.writeSameLists({u"MELA"_s, u"PERA"_s});
  f.open();
  QVERIFY(f.child<QAbstractButton>("skip")->isVisible());

  f.click(f.child<QCheckBox>("easyMode"));
  QVERIFY(!f.child<QCheckBox>("easyMode")->isChecked());
  QVERIFY(!f.child<QAbstractButton>("skip")->isVisible());

  f.click(f.child<QCheckBox>("easyMode"));
  QVERIFY(f.child<QCheckBox>("easyMode")->isChecked());
  QVERIFY(f.child<QAbstractButton>("skip")->isVisible());
  // The switch changes nothing in the game.
  QCOMPARE(f.asked(), 1);
}

void MainWindowTest::wrongAnswer_data() {
  QTest::addColumn<bool>("easy");
  QTest::addColumn<QString>("wordShown");
  QTest::addColumn<QString>("wordAfterThePause");
  QTest::addColumn<int>("askedAfterThePause");

  QTest::newRow("easy mode keeps the word") << true << "_ANE"
                                            << "_ANE" << 1;
  QTest::newRow("easy mode off shows it whole, then moves on") << false << "CANE"
                                                               << "_OPO" << 2;
}

void MainWindowTest::wrongAnswer() {
  QFETCH(bool, easy);
  QFETCH(QString, wordShown);
  QFETCH(QString, wordAfterThePause);
  QFETCH(int, askedAfterThePause);

  // CANE with its C hidden, then TOPO with its T hidden.
  Fixture f(script({0, 0, 0, 0}));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  MainWindow& w = f.open();
  QCOMPARE(f.word(), QStringLiteral("_ANE"));
  if (!easy) f.click(f.child<QCheckBox>("easyMode"));
  AnnouncementRecorder recorder(w);

  f.click(f.letter(u'K'));
  QCOMPARE(f.word(), wordShown);
  QCOMPARE(f.result(), wrongText("K"));
  QCOMPARE(f.score(), QStringLiteral("0 / 1"));
  QCOMPARE(f.desktop.wrongSounds, 1);
  QCOMPARE(f.asked(), 1);
  QCOMPARE(w.isPausing(), !easy);
  // A screen reader hears the result, the score and, shown whole, the word spelled.
  QCOMPARE(recorder.announced().value(0),
           wrongText("K") + u", 0 / 1"_s + (easy ? QString() : u". Si scrive: C A N E"_s));

  f.endPause();
  QCOMPARE(f.word(), wordAfterThePause);
  QCOMPARE(f.asked(), askedAfterThePause);
  QCOMPARE(f.result(), easy ? wrongText("K") : QString());
  QCOMPARE(f.desktop.wrongSounds, 1);
}

void MainWindowTest::resultToldApartAtAGlance() {
  // A right answer is white on green with a check mark, a wrong one white on red with a cross:
  // the colour is never the only sign, each reads at more than 4.5:1, and the longest result
  // fits its field. Each has its own sound; the next word takes the result away.
  Fixture f(script({0, 0, 0, 0}));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  f.open();
  auto* result = f.child<QLabel>("result");
  auto* mark = f.child<QLabel>("resultMark");
  const auto contrast = [](const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
      const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
             0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  };
  const auto background = [](const QLabel* l) { return l->palette().color(QPalette::Window); };
  const auto text = [](const QLabel* l) { return l->palette().color(QPalette::WindowText); };

  f.click(f.letter(u'W'));
  QCOMPARE(mark->text(), u"✗"_s);
  const QColor wrongBackground = background(result);
  QVERIFY(wrongBackground.red() > 2 * wrongBackground.green());
  QVERIFY2(contrast(background(result), text(result)) >= 4.5,
           qPrintable(background(result).name()));
  QCOMPARE(text(mark), text(result));
  QVERIFY(mark->isVisible());
  QVERIFY(QFontMetrics(result->font()).horizontalAdvance(result->text()) <=
          result->contentsRect().width());
  QCOMPARE(f.desktop.wrongSounds, 1);
  QCOMPARE(f.desktop.rightSounds, 0);

  f.click(f.letter(u'C'));
  QCOMPARE(mark->text(), u"✓"_s);
  const QColor rightBackground = background(result);
  QVERIFY(rightBackground.green() > 2 * rightBackground.red());
  QVERIFY2(contrast(background(result), text(result)) >= 4.5,
           qPrintable(background(result).name()));
  QCOMPARE(f.desktop.rightSounds, 1);
  QCOMPARE(f.desktop.wrongSounds, 1);

  f.endPause();
  QCOMPARE(result->text(), QString());
  QCOMPARE(mark->text(), QString());
  QCOMPARE(background(result), background(f.child<QLabel>("answerBar")));
}

void MainWindowTest::seguente_data() {
  QTest::addColumn<QStringList>("gestures");
  QTest::addColumn<int>("skips");

  QTest::newRow("click") << QStringList{u"click"_s} << 1;
  QTest::newRow("double click counts once") << QStringList{u"double"_s} << 1;
  QTest::newRow("two clicks") << QStringList{u"click"_s, u"click"_s} << 2;
  QTest::newRow("released outside") << QStringList{u"outside"_s} << 0;
  QTest::newRow("right button") << QStringList{u"right"_s} << 0;
}

void MainWindowTest::seguente() {
  // Seguente is a panel that acts as a button for the mouse: a left press released inside it.
  QFETCH(QStringList, gestures);
  QFETCH(int, skips);

  // CANE, then GATTO, then TOPO, each with its first letter hidden.
  Fixture f(script({0, 0, 1, 0, 0, 0}));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  MainWindow& w = f.open();
  QCOMPARE(f.word(), QStringLiteral("_ANE"));

  QWindow* native = w.windowHandle();
  const QPoint inside = f.at(f.child<QAbstractButton>("skip"));
  const QPoint outside = f.child<QAbstractButton>("lists")->mapTo(&w, QPoint(2, 2));
  for (const QString& gesture : gestures) {
    if (gesture == QLatin1String("click")) {
      f.click(f.child<QAbstractButton>("skip"));
    } else if (gesture == QLatin1String("double")) {
      f.doubleClick(f.child<QAbstractButton>("skip"));
    } else if (gesture == QLatin1String("outside")) {
      QTest::mousePress(native, Qt::LeftButton, {}, inside);
      QTest::mouseMove(native, outside);
      QTest::mouseRelease(native, Qt::LeftButton, {}, outside);
    } else if (gesture == QLatin1String("right")) {
      f.click(f.child<QAbstractButton>("skip"), Qt::RightButton);
    }
  }

  const QStringList words{u"_ANE"_s, u"_ATTO"_s, u"_OPO"_s};
  QCOMPARE(f.word(), words.at(skips));
  QCOMPARE(f.asked(), 1 + skips);
  // A skip judges nothing.
  QCOMPARE(f.result(), QString());
  QCOMPARE(f.score(), QString());
  QCOMPARE(f.focusName(), QStringLiteral("A"));
}

void MainWindowTest::seguenteOnTheLastWordEndsTheGame() {
  // "Seguente" on the last word ends the game as an answer would: the word counts as missed.
  Fixture f(script({0, 0, 1, 0, 0, 0}));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  f.open();
  for (int i = 0; i < 3; ++i) f.click(f.child<QAbstractButton>("skip"));
  QCOMPARE(f.desktop.messages,
           QStringList{u"La partita è finita. Il tuo punteggio è di 0/3\n\nDa ripassare: CANE, "
                       u"GATTO, TOPO"_s});
  QVERIFY(f.session->game().isOver());
  QVERIFY(!f.letter(u'A')->isEnabled());
  QCOMPARE(f.score(), u"0 / 3"_s);
}

// ---------------------------------------------------------------------------------------------
// The pause after a right answer, and what is taken during it

void MainWindowTest::inputDuringThePause_data() {
  // What the player gives during the pause, a step each: "key:x" types x, "alt:x" types Alt+x,
  // "click:X" clicks the letter X or the control named X, "double:X" double-clicks it, "press:X"
  // is a screen reader's Press on it and "toggle" its Toggle on "Facile".
  QTest::addColumn<QStringList>("given");
  QTest::addColumn<QString>("wordAfter");
  QTest::addColumn<QString>("result");
  QTest::addColumn<QString>("score");
  QTest::addColumn<bool>("easyAfter");

  // The words come in the order CANE, GATTO, TOPO, MELA, each with its first letter hidden.
  const QString gatto = u"_ATTO"_s, topo = u"_OPO"_s, mela = u"_ELA"_s;
  const QString one = u"1 / 1"_s;
  const auto row = [](const char* name, const QStringList& given, const QString& word,
                      bool easy = true) {
    QTest::newRow(name) << given << word << QString() << u"1 / 1"_s << easy;
  };
  Q_UNUSED(one);
  // Answers are dropped: the child answers only a word on screen.
  row("nothing: the result goes, the next word comes", {}, gatto);
  row("typed letters, the right one too: dropped", {u"key:g"_s, u"key:x"_s}, gatto);
  row("clicked letters: dropped", {u"click:G"_s, u"click:Y"_s}, gatto);
  row("a letter double-clicked: dropped", {u"double:Y"_s}, gatto);
  row("Space on the focused A: dropped", {u"key: "_s}, gatto);
  row("a screen reader's Press on a letter: dropped", {u"press:G"_s}, gatto);
  // Commands wait, and run in order at the end.
  row("Seguente: after the pause", {u"click:skip"_s}, topo);
  row("Seguente, then a letter: the skip alone", {u"click:skip"_s, u"click:K"_s}, topo);
  row("Seguente double-clicked: one skip", {u"double:skip"_s}, topo);
  row("Seguente twice: two skips", {u"click:skip"_s, u"click:skip"_s}, mela);
  row("Alt+S: a skip after the pause", {u"alt:s"_s}, topo);
  row("a screen reader's Press on Seguente: a skip after it", {u"press:skip"_s}, topo);
  row("Seguente, then Facile off: both, in order", {u"click:skip"_s, u"click:easyMode"_s}, topo,
      false);
  row("Facile off, then Seguente: no skip without easy mode",
      {u"click:easyMode"_s, u"click:skip"_s}, gatto, false);
  row("Alt+F: Facile off after the pause", {u"alt:f"_s}, gatto, false);
  row("a screen reader's Toggle on Facile: after the pause", {u"toggle"_s}, gatto, false);
  row("Facile switched twice: on again", {u"click:easyMode"_s, u"alt:f"_s}, gatto, true);
}

void MainWindowTest::inputDuringThePause() {
  // During the pause the whole word, its result and the score stay on screen, and so does
  // "Facile" as it was; letters given meanwhile are dropped, commands run once it is over.
  QFETCH(QStringList, given);
  QFETCH(QString, wordAfter);
  QFETCH(QString, result);
  QFETCH(QString, score);
  QFETCH(bool, easyAfter);

  Fixture f(script({0, 0, 1, 0, 0, 0, 0, 0}));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s, u"MELA"_s});
  MainWindow& w = f.open();
  QCOMPARE(f.word(), QStringLiteral("_ANE"));
  f.typeLetter(u'c');
  QVERIFY(w.isPausing());

  for (const QString& step : given) {
    const QString what = step.section(QLatin1Char(':'), 0, 0);
    const QString name = step.section(QLatin1Char(':'), 1);
    if (what == QLatin1String("key")) {
      f.type(name == QLatin1String(" ") ? Qt::Key_Space
                                        : Qt::Key(Qt::Key_A + name.at(0).toUpper().unicode() - 'A'),
             name);
    } else if (what == QLatin1String("alt")) {
      f.type(Qt::Key(Qt::Key_A + name.at(0).toUpper().unicode() - 'A'), name, Qt::AltModifier);
    } else if (what == QLatin1String("toggle")) {
      f.act(f.child("easyMode"), QAccessibleActionInterface::toggleAction());
    } else {
      QWidget* target = f.focusTarget(name);
      if (what == QLatin1String("click")) {
        f.click(target);
      } else if (what == QLatin1String("double")) {
        f.doubleClick(target);
      } else {
        f.act(target, QAccessibleActionInterface::pressAction());
      }
    }
  }
  f.waitForClicks();
  QVERIFY(w.isPausing());
  QCOMPARE(f.word(), QStringLiteral("CANE"));
  QCOMPARE(f.result(), rightText("C"));
  QCOMPARE(f.score(), QStringLiteral("1 / 1"));
  QVERIFY(f.child<QCheckBox>("easyMode")->isChecked());
  QVERIFY(f.child<QAbstractButton>("skip")->isVisible());

  f.endPause();
  QVERIFY(!w.isPausing());
  QCOMPARE(f.word(), wordAfter);
  QCOMPARE(f.result(), result);
  QCOMPARE(f.score(), score);
  QCOMPARE(f.child<QCheckBox>("easyMode")->isChecked(), easyAfter);
  QCOMPARE(f.child<QAbstractButton>("skip")->isVisibleTo(&w), easyAfter);
  QCOMPARE(f.desktop.wrongSounds, 0);
  QVERIFY(f.desktop.messages.isEmpty());
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::heldKeysAnswerOnce_data() {
  // A key held down on the focused control: its first press, five repetitions (each a release
  // and a press marked as repeated), its last release.
  QTest::addColumn<QString>("focus");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("easy");
  QTest::addColumn<QString>("wordAfter");
  QTest::addColumn<QString>("scoreAfter");
  QTest::addColumn<int>("beeps");
  QTest::addColumn<bool>("easyAfter");

  // The words come in the order CANE, GATTO, TOPO, each with its first letter hidden.
  // clang-format off
  QTest::newRow("a wrong letter held, easy mode off: one answer") << "A" << int(Qt::Key_K) << "k" << false << "CANE" << "0 / 1" << 1 << false;
  QTest::newRow("a wrong letter held, easy mode: one answer")     << "A" << int(Qt::Key_K) << "k" << true << "_ANE" << "0 / 1" << 1 << true;
  QTest::newRow("Enter held on K: pressed once")                  << "K" << int(Qt::Key_Return) << "\r" << true << "_ANE" << "0 / 1" << 1 << true;
  QTest::newRow("Space held on Facile: one answer, switched once") << "easyMode" << int(Qt::Key_Space) << " " << true << "_ANE" << "0 / 1" << 1 << false;
  // clang-format on
}

void MainWindowTest::heldKeysAnswerOnce() {
  QFETCH(QString, focus);
  QFETCH(int, key);
  QFETCH(QString, text);
  QFETCH(bool, easy);
  QFETCH(QString, wordAfter);
  QFETCH(QString, scoreAfter);
  QFETCH(int, beeps);
  QFETCH(bool, easyAfter);

  Fixture f(script({0, 0, 1, 0, 0, 0}));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  MainWindow& w = f.open();
  if (!easy) f.click(f.child<QCheckBox>("easyMode"));
  f.focusTarget(focus)->setFocus(Qt::OtherFocusReason);
  QTRY_COMPARE(f.focusName(), focus);

  QWindow* native = w.windowHandle();
  QTest::simulateEvent(native, true, key, {}, text, false);
  for (int i = 0; i < 5; ++i) {
    QTest::simulateEvent(native, false, key, {}, text, true);
    QTest::simulateEvent(native, true, key, {}, text, true);
  }
  QTest::simulateEvent(native, false, key, {}, text, false);

  QCOMPARE(f.word(), wordAfter);
  QCOMPARE(f.score(), scoreAfter);
  QCOMPARE(f.desktop.wrongSounds, beeps);
  QCOMPARE(f.child<QCheckBox>("easyMode")->isChecked(), easyAfter);
  QCOMPARE(f.desktop.messages.size(), 0);
}

void MainWindowTest::keyRepeatKnownByItsTime_data() {
  // X11 sends a held key's repeats as a release and a press at the same moment, and Qt does not
  // always mark the first one: a press at the moment of the last release of that key is a
  // repeat. Keys that carry no moment (a screen reader listening to keys sends them back so) are
  // all answers.
  QTest::addColumn<ulong>("releasedAt");
  QTest::addColumn<ulong>("pressedAgainAt");
  QTest::addColumn<int>("answers");
  QTest::newRow("pressed again later: two answers") << 1000ul << 1200ul << 2;
  QTest::newRow("pressed again as released: a repeat") << 1000ul << 1000ul << 1;
  QTest::newRow("no times: two answers") << 0ul << 0ul << 2;
}

void MainWindowTest::keyRepeatKnownByItsTime() {
  QFETCH(ulong, releasedAt);
  QFETCH(ulong, pressedAgainAt);
  QFETCH(int, answers);

  Fixture f(script({0, 0}));
  f.writeSameLists({u"MELA"_s});
  f.open();
  QWindow* native = f.window->windowHandle();
  const auto send = [&](QEvent::Type type, ulong time) {
    QKeyEvent key(type, Qt::Key_K, Qt::NoModifier, 45, 0x6b, 0, u"k"_s);
    key.setTimestamp(time);
    QCoreApplication::sendEvent(native, &key);
  };
  send(QEvent::KeyPress, releasedAt == 0 ? 0 : releasedAt - 100);
  send(QEvent::KeyRelease, releasedAt);
  send(QEvent::KeyPress, pressedAgainAt);
  QCOMPARE(f.desktop.wrongSounds, answers);
}

void MainWindowTest::heldRightLetterAnswersOnce() {
  // The right letter held down: one right answer; its repeats during the pause and after it
  // judge nothing.
  Fixture f(script({0, 0, 1, 0, 0, 0}));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  MainWindow& w = f.open();
  QWindow* native = w.windowHandle();
  QTest::simulateEvent(native, true, Qt::Key_C, {}, u"c"_s, false);
  QVERIFY(w.isPausing());
  QTest::simulateEvent(native, true, Qt::Key_C, {}, u"c"_s, true);
  f.endPause();
  QCOMPARE(f.word(), QStringLiteral("_ATTO"));
  QTest::simulateEvent(native, true, Qt::Key_C, {}, u"c"_s, true);
  QTest::simulateEvent(native, false, Qt::Key_C, {}, u"c"_s, false);
  QCOMPARE(f.word(), QStringLiteral("_ATTO"));
  QCOMPARE(f.result(), QString());
  QCOMPARE(f.score(), QStringLiteral("1 / 1"));
  QCOMPARE(f.desktop.wrongSounds, 0);
}

void MainWindowTest::pauseIsOneSecondAndKeepsPainting() {
  // The pause lasts one second; meanwhile the event loop runs and the new texts are painted.
  Fixture f(script({0, 0}));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s});
  MainWindow& w = f.open();
  PaintWatcher watcher(f.child<QLabel>("wordPanel"), w);
  f.click(f.letter(u'C'));
  QVERIFY(w.isPausing());
  QCOMPARE(f.gate().pauseLength(), 1000);
  QTRY_VERIFY(watcher.paintsDuringPause > 0);
  QVERIFY(w.isPausing());
  f.endPause();
  QCOMPARE(f.result(), QString());
}

void MainWindowTest::commandsWaitForTheOneBefore() {
  // "Liste" and then "Seguente" given during the pause: at its end the chooser opens on the next
  // word, and the skip runs only once the chooser has closed. A Press on a main window's button
  // while the chooser is open runs nothing.
  Fixture f(script({0, 0, 1, 0, 0, 0, 0, 0}));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s, u"MELA"_s});
  MainWindow& w = f.open();
  tessivo::ListChooser& chooser = f.chooser();

  // Drives the chooser whenever it opens, from before the pause: a chooser that opens too soon
  // is noted and closed too, so that the test fails rather than waits for ever.
  QStringList seenInChooser;
  bool driving = false;
  QTimer driver;
  connect(&driver, &QTimer::timeout, &chooser, [&] {
    if (driving || QApplication::activeModalWidget() != &chooser) return;
    driving = true;
    seenInChooser << f.word();
    f.act(f.child("skip"), QAccessibleActionInterface::pressAction());
    f.act(f.letter(u'G'), QAccessibleActionInterface::pressAction());
    f.waitForClicks();
    seenInChooser << f.word() << f.result();
    chooser.reject();
    driving = false;
  });
  driver.start(10);

  f.typeLetter(u'c');
  f.click(f.child("lists"));
  f.click(f.child("skip"));
  QCOMPARE(f.word(), QStringLiteral("CANE"));
  QVERIFY(seenInChooser.isEmpty());
  f.endPause();
  QTRY_COMPARE(seenInChooser, (QStringList{u"_ATTO"_s, u"_ATTO"_s, QString()}));
  QTRY_COMPARE(f.word(), QStringLiteral("_OPO"));
  QCOMPARE(f.word(), QStringLiteral("_OPO"));
  QCOMPARE(f.score(), QStringLiteral("1 / 1"));
  QVERIFY(!w.isPausing());
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::closeBoxDuringThePauseWaitsForIt() {
  // The close box is a command like the others: during the pause the close is refused and waits,
  // the whole word stays on screen, and the window closes once the pause is over.
  Fixture f(script({0, 0}));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s});
  MainWindow& w = f.open();
  f.typeLetter(u'c');
  QVERIFY(w.isPausing());
  f.desktop.answers = QStringList{u"Esci"_s};  // asked, as the game is under way

  QCloseEvent close;
  QCoreApplication::sendEvent(w.windowHandle(), &close);
  QVERIFY(!close.isAccepted());
  QVERIFY(w.isVisible());
  QCOMPARE(f.word(), QStringLiteral("CANE"));

  f.endPause();
  QTRY_VERIFY(!w.isVisible());
  QCOMPARE(f.desktop.messages, QStringList{u"La partita non è finita: vuoi davvero uscire?"_s});
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::nothingRunsBehindADialog_data() {
  QTest::addColumn<QString>("dialog");
  QTest::newRow("list chooser") << "chooser";
  QTest::newRow("About box") << "about";
  QTest::newRow("final message box") << "message";
  QTest::newRow("error box") << "error";
}

void MainWindowTest::nothingRunsBehindADialog() {
  // A screen reader's Press and Toggle reach a window's buttons even when a modal dialog is in
  // front of it; behind one of the program's dialogs they run nothing.
  QFETCH(QString, dialog);

  tessivo::QtDesktop realBoxes;  // message and error boxes that open for real
  Fixture f(script({0, 0, 0, 0}));
  f.desktopInUse = &realBoxes;
  f.writeSameLists(dialog == QLatin1String("message") ? QStringList{u"CANE"_s}
                                                      : QStringList{u"CANE"_s, u"TOPO"_s});
  MainWindow& w = f.open();
  f.chooser();
  f.click(f.letter(u'K'));

  struct Shown {
    QString word, result, score, label;
    int asked;
    bool easy;
    bool operator==(const Shown&) const = default;
  };
  const auto shownNow = [&] {
    return Shown{f.word(),  f.result(),
                 f.score(), f.child<QLabel>("listLabel")->text(),
                 f.asked(), f.child<QCheckBox>("easyMode")->isChecked()};
  };
  Shown before, after;
  int dialogsSeen = 0;
  QTimer watch;
  connect(&watch, &QTimer::timeout, &w, [&] {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!modal || modal->property("tessivoTestSeen").toBool()) return;
    modal->setProperty("tessivoTestSeen", true);
    if (++dialogsSeen > 1) {
      modal->reject();
      return;
    }
    before = shownNow();
    for (const char* name :
         {"letterC", "letterK", "skip", "lists", "newLists", "about", "quit", "easyMode"}) {
      f.act(f.child(name), QAccessibleActionInterface::pressAction());
    }
    f.act(f.child("easyMode"), QAccessibleActionInterface::toggleAction());
    f.waitForClicks();
    after = shownNow();
    modal->reject();
  });
  watch.start(10);

  if (dialog == QLatin1String("chooser")) {
    f.click(f.child("lists"));
  } else if (dialog == QLatin1String("about")) {
    f.click(f.child("about"));
  } else if (dialog == QLatin1String("message")) {
    f.click(f.letter(u'C'));  // the last word: its pause ends in the final message
    f.endPause();
  } else {
    fs::remove_all(f.listFolder());
    f.click(f.child("newLists"));
  }
  QTRY_VERIFY(dialogsSeen > 0 && !QApplication::activeModalWidget());
  QCOMPARE(dialogsSeen, 1);
  QVERIFY(after == before);
  QVERIFY(w.isVisible());
}

// ---------------------------------------------------------------------------------------------
// The end of a game

void MainWindowTest::finalMessage_data() {
  QTest::addColumn<int>("missed");  // how many words were missed (named W01, W02...)
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("spoken");

  const QString first = u"La partita è finita. Il tuo punteggio è di 3/24"_s;
  QStringList words, spelled;
  for (int i = 1; i <= 20; ++i) {
    words << u"W%1"_s.arg(i, 2, 10, QLatin1Char('0'));
    spelled << tessivo::spelledOut(words.last());
  }
  QTest::newRow("none missed: the first line alone") << 0 << first << QString();
  QTest::newRow("one missed") << 1 << first + u"\n\nDa ripassare: W01"_s
                              << u"Da ripassare: W 0 1"_s;
  QTest::newRow("twenty missed: all named")
      << 20 << first + u"\n\nDa ripassare: "_s + words.join(u", "_s)
      << u"Da ripassare: "_s + spelled.join(u", "_s);
  QTest::newRow("twenty-one missed: one more")
      << 21 << first + u"\n\nDa ripassare: "_s + words.join(u", "_s) + u" … e un'altra"_s
      << u"Da ripassare: "_s + spelled.join(u", "_s) + u", e un'altra"_s;
  QTest::newRow("twenty-four missed: four more")
      << 24 << first + u"\n\nDa ripassare: "_s + words.join(u", "_s) + u" … e altre 4"_s
      << u"Da ripassare: "_s + spelled.join(u", "_s) + u", e altre 4"_s;
}

void MainWindowTest::finalMessage() {
  // The final message's first line is as it always was; missed words follow in a second
  // paragraph, twenty at most, and a screen reader hears them spelled.
  QFETCH(int, missed);
  QFETCH(QString, message);
  QFETCH(QString, spoken);
  tessivo::GameOver end{.score = 3, .asked = 24, .firstTry = 3, .missed = {}};
  for (int i = 1; i <= missed; ++i) {
    end.missed.push_back(QStringLiteral("W%1").arg(i, 2, 10, QLatin1Char('0')));
  }
  QCOMPARE(tessivo::finalMessage(end), message);
  QCOMPARE(tessivo::missedWordsSpoken(end), spoken);
}

void MainWindowTest::praiseAndFirstTries_data() {
  QTest::addColumn<int>("score");
  QTest::addColumn<int>("asked");
  QTest::addColumn<int>("firstTry");
  QTest::addColumn<QString>("firstTryLine");  // after the first line, or none
  QTest::addColumn<QString>("praise");

  const QString none;
  // clang-format off
  QTest::newRow("all at the first try")       << 20 << 20 << 20 << none << "Bravissimo!";
  QTest::newRow("all, some at a second try")  << 20 << 20 << 14 << "Giuste al primo tentativo: 14 su 20" << "Molto bene!";
  QTest::newRow("eight in ten")               << 8 << 10 << 8 << none << "Molto bene!";
  QTest::newRow("just under eight in ten")    << 15 << 20 << 15 << none << "Bene, continua così!";
  QTest::newRow("half")                       << 5 << 10 << 3 << "Giuste al primo tentativo: 3 su 10" << "Bene, continua così!";
  QTest::newRow("under half")                 << 4 << 10 << 4 << none << "Continua a esercitarti: ogni partita ti fa migliorare!";
  QTest::newRow("none")                       << 0 << 1 << 0 << none << "Continua a esercitarti: ogni partita ti fa migliorare!";
  // clang-format on
}

void MainWindowTest::praiseAndFirstTries() {
  // The final message tells the words right at the first try when they differ from the score;
  // the praise matches the result, "Bravissimo!" only for every word right at once.
  QFETCH(int, score);
  QFETCH(int, asked);
  QFETCH(int, firstTry);
  QFETCH(QString, firstTryLine);
  QFETCH(QString, praise);
  const tessivo::GameOver end{.score = score, .asked = asked, .firstTry = firstTry, .missed = {}};
  const QString first = u"La partita è finita. Il tuo punteggio è di %1/%2"_s.arg(score).arg(asked);
  QCOMPARE(tessivo::finalMessage(end),
           firstTryLine.isEmpty() ? first : first + u"\n"_s + firstTryLine);
  QCOMPARE(tessivo::praise(end), praise);
}

void MainWindowTest::gameOverWaitsForANewGame() {
  // Once a game is over the letters are shown disabled and the hint says how to play again; OK
  // leaves the ended game on screen; a new game brings the letters and the hint back.
  Fixture f;
  f.writeSameLists({u"CANE"_s, u"TOPO"_s});
  MainWindow& w = f.open();
  const QString hint = f.child<QLabel>("hint")->text();
  f.click(f.child<QCheckBox>("easyMode"));
  const QString first = f.shown().first;
  f.letter(otherLetter(f.shown().second))->setFocus(Qt::OtherFocusReason);
  f.type(Qt::Key_Return, u"\r"_s);  // the first word, wrong
  f.endPause();
  const auto [last, hidden] = f.shown();
  f.click(f.letter(hidden));  // the last word, right; its letter has the focus
  f.endPause();
  QCOMPARE(f.focusName(), QStringLiteral("easyMode"));  // the disabled letters gave it on

  QCOMPARE(
      f.desktop.messages,
      QStringList{u"La partita è finita. Il tuo punteggio è di 1/2\n\nDa ripassare: "_s + first});
  QCOMPARE(f.desktop.questions.size(), 1);
  QCOMPARE(f.desktop.questions[0].buttons,
           (QStringList{u"Ripeti gli errori"_s, u"Nuova partita"_s, u"Chiudi"_s}));
  QCOMPARE(f.desktop.questions[0].escapeButton, 2);
  // A screen reader hears the words spelled when the box comes up.
  QCOMPARE(f.desktop.questions[0].spoken, u"Da ripassare: "_s + tessivo::spelledOut(first));
  QCOMPARE(f.word(), last);
  QCOMPARE(f.child<QLabel>("hint")->text(),
           u"Partita finita: premi «Nuove liste» o «Liste» per giocare ancora."_s);
  for (const QAbstractButton* button : f.child<QButtonGroup>("letters")->buttons()) {
    QVERIFY(!button->isEnabled());
  }
  f.click(f.letter(hidden));
  f.typeLetter(hidden);
  QCOMPARE(f.desktop.wrongSounds, 1);
  QCOMPARE(f.word(), last);

  f.click(f.child("newLists"));
  QCOMPARE(f.child<QLabel>("hint")->text(), hint);
  for (const QAbstractButton* button : f.child<QButtonGroup>("letters")->buttons()) {
    QVERIFY(button->isEnabled());
  }
  QCOMPARE(f.focusName(), QString(hidden));  // back on the letter that had it
  QCOMPARE(f.asked(), 1);
  QVERIFY(w.isVisible());
}

void MainWindowTest::newGameOnTheSameList() {
  // "Nuova partita" plays the same list again from a score of 0, each word once more, the number
  // of the word on screen beside it.
  Fixture f(script({0, 0, 0, 0, 0, 0, 0, 0}));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s});
  f.open();
  const QString label = f.child<QLabel>("listLabel")->text();
  QCOMPARE(f.child<QLabel>("progress")->text(), u"Parola 1 di 2"_s);
  f.click(f.child<QAbstractButton>("skip"));
  QCOMPARE(f.child<QLabel>("progress")->text(), u"Parola 2 di 2"_s);
  f.desktop.answers = QStringList{u"Nuova partita"_s};
  f.click(f.letter(f.shown().second));
  f.endPause();
  QCOMPARE(f.desktop.questions.size(), 1);
  QCOMPARE(f.desktop.questions[0].headline, u"Bene, continua così!"_s);

  QTRY_COMPARE(f.asked(), 1);
  QCOMPARE(f.child<QLabel>("progress")->text(), u"Parola 1 di 2"_s);
  QCOMPARE(f.child<QLabel>("listLabel")->text(), label);
  QCOMPARE(f.score(), QString());
  QVERIFY(f.letter(u'A')->isEnabled());
  QCOMPARE(f.child<QLabel>("hint")->text(),
           u"Clicca su una lettera (o premi un tasto sulla tastiera) per completare la parola."_s);
}

void MainWindowTest::wordsPerGameFromTheChooser() {
  // "Parole per partita" in the chooser sets how many words the next games have, on
  // "Conferma" only; the chooser shows the choice in force when it opens again.
  QStringList words;
  for (int i = 0; i < 25; ++i) words << u"PAROLA"_s + QChar(u'A' + i);
  Fixture f(std::make_unique<SeededRandom>(7));
  f.writeSameLists(words);
  MainWindow& w = f.open();
  QCOMPARE(f.child<QLabel>("progress")->text(), u"Parola 1 di 25"_s);
  tessivo::ListChooser chooser(f.desktop, &w);
  w.setListChooser(&chooser);

  // Opens the chooser, notes the choice shown, picks `choice` and closes it with `button`.
  const auto choose = [&](const QString& choice, const char* button) {
    QString shown;
    QTimer::singleShot(0, &chooser, [&] {
      auto* box = tessivo::test::childOf<QComboBox>(&chooser, "wordsPerGame");
      QCOMPARE(box->accessibleName(), u"Parole per partita"_s);
      QCOMPARE(box->count(), 3);
      shown = box->currentText();
      box->setCurrentIndex(box->findText(choice));
      QTest::mouseClick(tessivo::test::childOf<QPushButton>(&chooser, button), Qt::LeftButton);
    });
    f.click(f.child<QAbstractButton>("lists"));
    return shown;
  };

  QCOMPARE(choose(u"10"_s, "confirm"), u"Tutte"_s);
  QCOMPARE(f.child<QLabel>("progress")->text(), u"Parola 1 di 10"_s);
  for (int i = 0; i < 10; ++i) f.click(f.child<QAbstractButton>("skip"));
  QVERIFY(
      f.desktop.messages.value(0).startsWith(u"La partita è finita. Il tuo punteggio è di 0/10"_s));

  QCOMPARE(choose(u"Tutte"_s, "cancel"), u"10"_s);
  f.click(f.child<QAbstractButton>("newLists"));
  QCOMPARE(f.child<QLabel>("progress")->text(), u"Parola 1 di 10"_s);
  QCOMPARE(choose(u"20"_s, "confirm"), u"10"_s);
  QCOMPARE(f.child<QLabel>("progress")->text(), u"Parola 1 di 20"_s);
  QCOMPARE(choose(u"Tutte"_s, "confirm"), u"20"_s);
  QCOMPARE(f.child<QLabel>("progress")->text(), u"Parola 1 di 25"_s);
}

void MainWindowTest::lessonFromTheChooser_data() {
  // What is chosen in the chooser: how the word looks (its possible forms), what the list label
  // adds, the letter buttons' captions, the letter typed and its result, and what the chooser
  // counts as fitting. Each word of the list has one difficulty only.
  QTest::addColumn<QString>("hide");
  QTest::addColumn<QString>("letterCase");
  QTest::addColumn<QStringList>("shownForms");
  QTest::addColumn<QString>("labelEnd");
  QTest::addColumn<QString>("buttonA");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("result");

  // clang-format off
  QTest::newRow("doppie, as in the list")
      << "Le doppie" << "Come nella lista" << QStringList{u"Pa_la"_s, u"Pal_a"_s}
      << " (doppie) :" << "A" << "l" << "\"L\" CORRETTO";
  QTest::newRow("the H, in capitals")
      << "L'acca" << "IN STAMPATO MAIUSCOLO" << QStringList{u"_OTEL"_s}
      << " (acca) :" << "A" << "h" << "\"H\" CORRETTO";
  QTest::newRow("accents, in small letters")
      << "Gli accenti" << "in stampato minuscolo" << QStringList{u"pi_"_s}
      << " (accenti) :" << "a" << "Ù" << "\"ù\" CORRETTO";
  // clang-format on
}

void MainWindowTest::lessonFromTheChooser() {
  QFETCH(QString, hide);
  QFETCH(QString, letterCase);
  QFETCH(QStringList, shownForms);
  QFETCH(QString, labelEnd);
  QFETCH(QString, buttonA);
  QFETCH(QString, typed);
  QFETCH(QString, result);

  Fixture f(std::make_unique<SeededRandom>(3));
  f.writeSameLists({u"Palla"_s, u"hotel"_s, u"PIÙ"_s});
  MainWindow& w = f.open();
  tessivo::ListChooser chooser(f.desktop, &w);
  w.setListChooser(&chooser);
  QString fittingShown;
  QTimer::singleShot(0, &chooser, [&] {
    auto* hideBox = tessivo::test::childOf<QComboBox>(&chooser, "hide");
    QCOMPARE(hideBox->accessibleName(), u"Cosa nascondere"_s);
    hideBox->setCurrentIndex(hideBox->findText(hide));
    auto* caseBox = tessivo::test::childOf<QComboBox>(&chooser, "letterCase");
    QCOMPARE(caseBox->accessibleName(), u"Scrivi le parole"_s);
    caseBox->setCurrentIndex(caseBox->findText(letterCase));
    fittingShown = tessivo::test::childOf<QLabel>(&chooser, "fittingWords")->text();
    QTest::mouseClick(tessivo::test::childOf<QPushButton>(&chooser, "confirm"), Qt::LeftButton);
  });
  f.click(f.child<QAbstractButton>("lists"));

  QCOMPARE(fittingShown, u"Parole adatte: 1 su 3"_s);
  QVERIFY2(shownForms.contains(f.word()), qPrintable(f.word()));
  const QString label = f.child<QLabel>("listLabel")->text();
  QVERIFY2(label.endsWith(labelEnd), qPrintable(label));
  QCOMPARE(f.letter(u'A')->text(), buttonA);
  QCOMPARE(f.child<QLabel>("progress")->text(), u"Parola 1 di 1"_s);
  // The right letter, typed in either case, is shown as the words are written.
  f.typeLetter(typed.at(0));
  QCOMPARE(f.result(), result);
  f.endPause();
  // Kept for the next start.
  QCOMPARE(tessivo::hideChoice(tessivo::Settings().lesson().hide).name, hide);
  QCOMPARE(tessivo::Settings().lesson().letterCase == tessivo::LetterCase::AsInList,
           letterCase == u"Come nella lista"_s);
}

void MainWindowTest::noWordFitsTheChoice() {
  // "Conferma" on a list with no word for the choice says so and leaves the chooser open; the
  // game goes on as it was.
  Fixture f(std::make_unique<SeededRandom>(3));
  f.writeSameLists({u"CASA"_s, u"MELA"_s});
  MainWindow& w = f.open();
  const QString word = f.word();
  tessivo::ListChooser chooser(f.desktop, &w);
  w.setListChooser(&chooser);
  bool stillOpen = false;
  QStringList focused;
  QTimer::singleShot(0, &chooser, [&] {
    auto* hideBox = tessivo::test::childOf<QComboBox>(&chooser, "hide");
    // Each choice has its key.
    const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_N, "hide"},
                                                    {Qt::Key_S, "letterCase"},
                                                    {Qt::Key_P, "wordsPerGame"},
                                                    {Qt::Key_G, "keepInPlay"}};
    chooser.activateWindow();
    QTRY_VERIFY(chooser.isActiveWindow());
    for (const auto& [key, name] : keys) {
      QTest::keyClick(&chooser, key, Qt::AltModifier);
      focused << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                              : QString());
    }
    hideBox->setCurrentIndex(hideBox->findText(u"Le doppie"_s));
    QCOMPARE(tessivo::test::childOf<QLabel>(&chooser, "fittingWords")->text(),
             u"Parole adatte: 0 su 2"_s);
    QTest::mouseClick(tessivo::test::childOf<QPushButton>(&chooser, "confirm"), Qt::LeftButton);
    stillOpen = chooser.isVisible();
    chooser.reject();
  });
  f.click(f.child<QAbstractButton>("lists"));
  QCOMPARE(focused, (QStringList{u"hide"_s, u"letterCase"_s, u"wordsPerGame"_s, u"keepInPlay"_s}));
  QVERIFY(stillOpen);
  QCOMPARE(f.desktop.messages.size(), 1);
  QVERIFY2(f.desktop.messages[0].contains(u"«Le doppie»"_s), qPrintable(f.desktop.messages[0]));
  QCOMPARE(f.word(), word);
  QCOMPARE(tessivo::Settings().lesson(), tessivo::Lesson{});
}

void MainWindowTest::listsKeptInPlay() {
  // A list ticked "Gioca sempre con questa lista" (here one from elsewhere, through "Altra
  // lista…") is, from the next start on, the first of the lists drawn; a ticked list whose file
  // has gone is let go with a sentence.
  Fixture f(std::make_unique<SeededRandom>(5));
  f.writeSameLists({u"CANE"_s});
  const QString mine = f.dir.write("mia.txt", "TOPO\r\n");
  f.desktop.fileChosen = mine;
  f.open();
  tessivo::ListChooser& chooser = f.chooser();
  QString shownName;
  QTimer::singleShot(0, &chooser, [&] {
    QTest::mouseClick(tessivo::test::childOf<QPushButton>(&chooser, "otherList"), Qt::LeftButton);
    shownName = tessivo::test::childOf<QLabel>(&chooser, "onDisplay")->text();
    auto* keep = tessivo::test::childOf<QCheckBox>(&chooser, "keepInPlay");
    QCOMPARE(keep->accessibleName(), u"Gioca sempre con questa lista"_s);
    QVERIFY(!keep->isChecked());
    keep->click();
    QTest::mouseClick(tessivo::test::childOf<QPushButton>(&chooser, "confirm"), Qt::LeftButton);
  });
  f.click(f.child<QAbstractButton>("lists"));
  QCOMPARE(shownName, u"In mostra: mia"_s);
  QCOMPARE(tessivo::Settings().lesson().listsInPlay, QStringList{mine});
  QCOMPARE(f.session->game().shownWord().size(), 4);

  // The next start, and "Nuove liste", begin with it. (The chooser goes with its window.)
  static_cast<void>(f.listChooser.release());
  f.window.reset();
  f.open();
  QCOMPARE(f.child<QLabel>("listLabel")->text(), u"mia :"_s);
  f.click(f.child<QAbstractButton>("newLists"));
  QCOMPARE(f.child<QLabel>("listLabel")->text(), u"mia :"_s);
  QVERIFY(f.desktop.messages.isEmpty());

  // Gone: let go, and said once.
  QFile::remove(mine);
  f.window.reset();
  f.open();
  QCOMPARE(f.desktop.messages.size(), 1);
  QVERIFY2(f.desktop.messages[0].contains(u"non è più sempre in gioco"_s),
           qPrintable(f.desktop.messages[0]));
  QCOMPARE(tessivo::Settings().lesson().listsInPlay, QStringList{});
  QVERIFY(f.child<QLabel>("listLabel")->text() != u"mia :"_s);
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::listsGivenToPlay() {
  // Lists given on the command line are played first, the first one at once, for this run only;
  // one that is not there is said.
  Fixture f(std::make_unique<SeededRandom>(5));
  f.writeSameLists({u"CANE"_s});
  const QString mine = f.dir.write("mia.txt", "TOPO\r\n");
  f.listsToPlay = {mine, f.dir.folder() + u"manca.txt"_s};
  f.open();
  QCOMPARE(f.child<QLabel>("listLabel")->text(), u"mia :"_s);
  QCOMPARE(f.desktop.messages.size(), 1);
  QVERIFY2(f.desktop.messages[0].contains(u"manca"_s), qPrintable(f.desktop.messages[0]));
  QCOMPARE(tessivo::Settings().lesson().listsInPlay, QStringList{});
}

void MainWindowTest::leavingAGameAsksFirst_data() {
  // How the player leaves ("quit": "Esci"; "close": the close box; "newLists"), what happened
  // before ("wrong", "skip", "end": the whole game), the button pressed on the question (none:
  // no question is expected), and whether the game was left.
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("pressed");
  QTest::addColumn<bool>("left");

  const QString keep = u"Continua a giocare"_s;
  const QString none;
  // clang-format off
  QTest::newRow("Esci, nothing answered: no question")   << "quit" << "" << none << true;
  QTest::newRow("Esci after a wrong answer: kept")       << "quit" << "wrong" << keep << false;
  QTest::newRow("Esci after a skip: left")               << "quit" << "skip" << "Esci" << true;
  QTest::newRow("Esci with Esc on the question: kept")   << "quit" << "wrong" << "Esc" << false;
  QTest::newRow("Esci after the end: no question")       << "quit" << "end" << none << true;
  QTest::newRow("close box after a wrong answer: kept")  << "close" << "wrong" << keep << false;
  QTest::newRow("close box after a wrong answer: left")  << "close" << "wrong" << "Esci" << true;
  QTest::newRow("Nuove liste, nothing answered: no question") << "newLists" << "" << none << true;
  QTest::newRow("Nuove liste after a wrong answer: kept") << "newLists" << "wrong" << keep << false;
  QTest::newRow("Nuove liste after the end: no question") << "newLists" << "end" << none << true;
  // clang-format on
}

void MainWindowTest::leavingAGameAsksFirst() {
  QFETCH(QString, how);
  QFETCH(QString, before);
  QFETCH(QString, pressed);
  QFETCH(bool, left);

  Fixture f(std::make_unique<SeededRandom>(5));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s});
  MainWindow& w = f.open();
  if (before == QLatin1String("wrong")) f.click(f.letter(u'K'));
  if (before == QLatin1String("skip")) f.click(f.child<QAbstractButton>("skip"));
  if (before == QLatin1String("end")) {
    for (int i = 0; i < 2; ++i) f.click(f.child<QAbstractButton>("skip"));
    f.desktop.messages.clear();
    f.desktop.questions.clear();
  }
  const QString word = f.word();
  const QString score = f.score();
  if (!pressed.isEmpty()) f.desktop.answers = QStringList{pressed};

  if (how == QLatin1String("close")) {
    w.close();
  } else {
    f.click(f.child<QAbstractButton>(qPrintable(how)));
  }
  f.waitForClicks();

  const QString leaving =
      how == QLatin1String("newLists")
          ? u"La partita non è finita: vuoi davvero cominciare con nuove liste?"_s
          : u"La partita non è finita: vuoi davvero uscire?"_s;
  QCOMPARE(f.desktop.messages, pressed.isEmpty() ? QStringList{} : QStringList{leaving});
  if (!pressed.isEmpty()) {
    const tessivo::Question& asked = f.desktop.questions.at(0);
    QCOMPARE(asked.buttons,
             (QStringList{u"Continua a giocare"_s,
                          how == QLatin1String("newLists") ? u"Nuove liste"_s : u"Esci"_s}));
    // Enter and Esc keep the game.
    QCOMPARE(asked.defaultButton, 0);
    QCOMPARE(asked.escapeButton, 0);
  }
  if (how == QLatin1String("newLists")) {
    QVERIFY(w.isVisible());
    QCOMPARE(f.word() == word && f.score() == score, !left);
  } else {
    QCoreApplication::processEvents();  // a close chosen is made once the box has gone
    QCOMPARE(w.isVisible(), !left);
    if (!left) QCOMPARE(f.word(), word);
  }
}

void MainWindowTest::repeatTheMissedWords() {
  // "Ripeti gli errori" plays exactly the missed words, each once, from a score of 0, under the
  // list's name with "(errori)"; its own end offers again the words still missed.
  const QStringList list{u"CANE"_s, u"GATTO"_s, u"TOPO"_s, u"MELA"_s, u"PERA"_s};
  Fixture f(std::make_unique<SeededRandom>(3));
  f.writeSameLists(list);
  f.open();
  const QString label = f.child<QLabel>("listLabel")->text();
  f.click(f.child<QCheckBox>("easyMode"));  // easy mode off: one answer a word
  f.desktop.answers = QStringList{u"Ripeti gli errori"_s, u"Chiudi"_s};

  // The first game: every word but the first two right.
  QStringList missed;
  for (int i = 0; i < 5; ++i) {
    const auto [entry, hidden] = f.shown();
    QVERIFY2(!entry.isEmpty(), qPrintable(f.word()));
    if (i < 2) {
      missed << entry;
      f.click(f.letter(otherLetter(hidden)));
      f.endPause();
    } else {
      f.click(f.letter(hidden));
      f.endPause();
    }
  }
  QCOMPARE(f.desktop.messages.size(), 1);
  QVERIFY2(f.desktop.messages[0].endsWith(u"Da ripassare: "_s + missed.join(u", "_s)),
           qPrintable(f.desktop.messages[0]));
  QCOMPARE(f.desktop.questions[0].buttons.first(), u"Ripeti gli errori"_s);

  // The replay starts once the box has closed.
  QTRY_COMPARE(f.child<QLabel>("listLabel")->text(), label.chopped(2) + u" (errori) :"_s);
  QCOMPARE(f.result(), QString());
  QCOMPARE(f.score(), QString());
  QCOMPARE(f.asked(), 1);
  QStringList replayed;
  for (int i = 0; i < 2; ++i) {
    const auto [entry, hidden] = f.shown();
    replayed << entry;
    f.click(f.letter(i == 0 ? hidden : otherLetter(hidden)));
    f.endPause();
  }
  replayed.sort();
  missed.sort();
  QCOMPARE(replayed, missed);
  QCOMPARE(f.desktop.messages.size(), 2);
  QVERIFY2(f.desktop.messages[1].startsWith(
               u"La partita è finita. Il tuo punteggio è di 1/2\n\nDa ripassare: "_s),
           qPrintable(f.desktop.messages[1]));
  QCOMPARE(f.desktop.questions.size(), 2);
  QVERIFY(f.desktop.errors.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// New lists

void MainWindowTest::newListsStartsANewGameOnAFreshDraw() {
  Fixture f;
  f.writeSameLists({u"CANE"_s});
  MainWindow& w = f.open();
  f.click(f.letter(u'K'));
  QCOMPARE(f.result(), wrongText("K"));
  QCOMPARE(f.score(), QStringLiteral("0 / 1"));

  // The folder now holds other lists: the new draw must take them. The game was answered: the
  // player is asked first.
  fs::remove_all(f.listFolder());
  f.writeAnimals();
  f.desktop.answers = QStringList{u"Nuove liste"_s};
  f.click(f.child<QAbstractButton>("newLists"));

  QCOMPARE(f.desktop.messages,
           QStringList{u"La partita non è finita: vuoi davvero cominciare con nuove liste?"_s});
  QVERIFY(f.desktop.errors.isEmpty());
  QCOMPARE(f.result(), QString());
  QCOMPARE(f.score(), QString());
  QCOMPARE(w.windowTitle(), f.caption());
  const auto [entry, hidden] = f.shown();
  const QStringList animals{u"BASSOTTO"_s, u"PERSIANO"_s, u"PASSERO"_s};
  QVERIFY2(animals.contains(entry), qPrintable(f.word()));
  const QStringList names{u"Cani :"_s, u"Gatti :"_s, u"Uccelli :"_s};
  QCOMPARE(f.child<QLabel>("listLabel")->text(), names.at(animals.indexOf(entry)));
  QCOMPARE(f.asked(), 1);

  f.click(f.letter(hidden));
  QCOMPARE(f.result(), rightText(hidden));
  QCOMPARE(f.score(), QStringLiteral("1 / 1"));
}

void MainWindowTest::newListsKeepsTheKeyboard() {
  // After any number of new draws the keyboard is the same 26 letters: Tab visits them, the
  // check box and the commands, then wraps around.
  Fixture f;
  f.writeAnimals();
  f.open();
  for (int i = 0; i < 5; ++i) f.click(f.child<QAbstractButton>("newLists"));
  QVERIFY(f.desktop.errors.isEmpty());

  QCOMPARE(f.child<QButtonGroup>("letters")->buttons().size(), 26);
  QCOMPARE(f.child<QLabel>("keyboard")->findChildren<QAbstractButton*>().size(), 26);
  QCOMPARE(f.focusName(), QStringLiteral("A"));
  QStringList visited;
  for (int i = 0; i < 36; ++i) {
    f.type(Qt::Key_Tab, QStringLiteral("\t"));
    visited << f.focusName();
  }
  QStringList expected;
  for (char c = 'B'; c <= 'Z'; ++c) expected << QString(QLatin1Char(c));
  expected << u"easyMode"_s << u"voice"_s << u"listen"_s << u"skip"_s << u"lists"_s << u"newLists"_s
           << u"about"_s << u"quit"_s << u"A"_s << u"B"_s << u"C"_s;
  QCOMPARE(visited, expected);
  // Without easy mode "Seguente" is no stop.
  f.child<QCheckBox>("easyMode")->setFocus(Qt::OtherFocusReason);
  f.type(Qt::Key_Space, QStringLiteral(" "));
  QVERIFY(!f.child<QCheckBox>("easyMode")->isChecked());
  f.child<QAbstractButton>("listen")->setFocus(Qt::OtherFocusReason);
  f.type(Qt::Key_Tab, QStringLiteral("\t"));
  QCOMPARE(f.focusName(), QStringLiteral("lists"));
  QCOMPARE(f.desktop.wrongSounds, 1);  // the Space that switched Facile is an answer too
}

void MainWindowTest::failedDraw_data() {
  QTest::addColumn<Breakage>("breakage");
  QTest::addColumn<bool>("atStartUp");
  QTest::addColumn<QString>("error");

  const QString tooFew = QStringLiteral("ci sono solo 2 liste di parole");
  const QString noList = QStringLiteral("non c'è nessuna lista di parole");
  const QString folder = QStringLiteral("è una cartella, non un file di testo");
  const QString one = QStringLiteral("c'è una sola lista di parole");
  const QString tooLarge = QStringLiteral("troppo grande");
  for (const bool atStartUp : {true, false}) {
    const char* when = atStartUp ? "start-up" : "new lists";
    QTest::addRow("%s, no list folder", when) << Breakage::NoFolder << atStartUp << noList;
    QTest::addRow("%s, no list file", when) << Breakage::NoListFile << atStartUp << noList;
    QTest::addRow("%s, one list file", when) << Breakage::OneFile << atStartUp << one;
    QTest::addRow("%s, two list files", when) << Breakage::TwoFiles << atStartUp << tooFew;
    QTest::addRow("%s, a sub-folder x.txt", when) << Breakage::SubFolder << atStartUp << folder;
    QTest::addRow("%s, a list file over the limit", when)
        << Breakage::TooLarge << atStartUp << tooLarge;
  }
}

void MainWindowTest::failedDraw() {
  // A draw that fails shows one error; the window stays usable, and a draw from the repaired
  // folder starts a game.
  QFETCH(Breakage, breakage);
  QFETCH(bool, atStartUp);
  QFETCH(QString, error);

  Fixture f;
  auto breakFolder = [&] {
    fs::remove_all(f.listFolder());
    if (breakage == Breakage::NoFolder) return;
    fs::create_directories(f.listFolder());
    if (breakage == Breakage::NoListFile) return;
    f.writeList("uno.txt", {u"CANE"_s});
    if (breakage == Breakage::OneFile) return;
    f.writeList("due.txt", {u"GATTO"_s});
    if (breakage == Breakage::SubFolder) fs::create_directory(f.listFolder() / "x.txt");
    if (breakage == Breakage::TooLarge) {
      f.writeList("x.txt", {u"TOPO"_s});
      fs::resize_file(f.listFolder() / "x.txt", std::uintmax_t{20} << 30);  // sparse: 20 GiB
    }
  };
  // Whether "Liste" opens its chooser: a chooser that opens is closed at once.
  auto listsOpensChooser = [&](tessivo::ListChooser& chooser) {
    bool opened = false;
    QTimer::singleShot(0, &chooser, [&] {
      if (QApplication::activeModalWidget() != &chooser) return;
      opened = true;
      chooser.reject();
    });
    f.click(f.child<QAbstractButton>("lists"));
    return opened;
  };

  if (atStartUp) {
    breakFolder();
    f.open();
  } else {
    f.writeSameLists({u"CANE"_s});
    f.open();
    f.click(f.letter(u'K'));
    QCOMPARE(f.score(), QStringLiteral("0 / 1"));
    QVERIFY(f.desktop.errors.isEmpty());
    breakFolder();
    f.desktop.answers = QStringList{u"Nuove liste"_s};
    f.click(f.child<QAbstractButton>("newLists"));
    f.desktop.messages.clear();
    // The result and score were emptied before the draw.
    QCOMPARE(f.result(), QString());
    QCOMPARE(f.score(), QString());
  }
  MainWindow& w = *f.window;
  QCOMPARE(f.desktop.errors.size(), 1);
  QVERIFY2(f.desktop.errors.at(0).contains(error), qPrintable(f.desktop.errors.at(0)));
  QCOMPARE(w.windowTitle(), f.caption());
  QVERIFY(w.isVisible());
  QCOMPARE(f.child<QButtonGroup>("letters")->buttons().size(), 26);
  // No word is left on screen, and no result or score.
  QCOMPARE(f.word(), QStringLiteral("Parola da completare"));
  QCOMPARE(f.result(), QString());
  QCOMPARE(f.score(), QString());
  QCOMPARE(f.child<QLabel>("progress")->text(), QString());
  // The letters cannot be pressed, and the hint says the way out.
  for (const QAbstractButton* button : f.child<QButtonGroup>("letters")->buttons()) {
    QVERIFY(!button->isEnabled());
  }
  const bool tooFew = breakage == Breakage::NoFolder || breakage == Breakage::NoListFile ||
                      breakage == Breakage::OneFile || breakage == Breakage::TwoFiles;
  QCOMPARE(f.child<QLabel>("hint")->text(),
           tooFew ? u"Servono almeno tre liste di parole: premi «Liste» per sapere dove metterle"_s
                  : u"Premi «Nuove liste» per provare altre liste"_s);

  // "Liste" gives the draw's reason again and does not open: there are no lists to choose.
  tessivo::ListChooser chooser(f.desktop, &w);
  w.setListChooser(&chooser);
  QVERIFY(!listsOpensChooser(chooser));
  QCOMPARE(f.desktop.errors, QStringList(2, f.desktop.errors.at(0)));
  f.desktop.errors.removeLast();

  // Keys, clicks and the commands do nothing harmful.
  for (const QChar letter : QStringLiteral("cak")) f.typeLetter(letter);
  f.type(Qt::Key_Space, QStringLiteral(" "));
  f.type(Qt::Key_Return, QStringLiteral("\r"));
  f.click(f.letter(u'C'));
  f.click(f.child<QAbstractButton>("skip"));
  f.click(f.child<QCheckBox>("easyMode"));
  QCOMPARE(f.child<QAbstractButton>("skip")->isVisible(),
           f.child<QCheckBox>("easyMode")->isChecked());
  f.click(f.letter(u'E'));
  QTest::qWait(20);
  QVERIFY(!w.isPausing());
  QCOMPARE(f.desktop.errors.size(), 1);
  QVERIFY(f.desktop.messages.isEmpty());
  if (!f.child<QCheckBox>("easyMode")->isChecked()) f.click(f.child<QCheckBox>("easyMode"));

  // Repaired, the next draw starts a game.
  fs::remove_all(f.listFolder());
  f.writeAnimals();
  f.click(f.child<QAbstractButton>("newLists"));
  QCOMPARE(f.desktop.errors.size(), 1);
  const auto [entry, hidden] = f.shown();
  QVERIFY2(!entry.isEmpty(), qPrintable(f.word()));
  QVERIFY(f.child<QLabel>("listLabel")->text().endsWith(QStringLiteral(" :")));
  QCOMPARE(f.asked(), 1);
  QVERIFY(f.letter(hidden)->isEnabled());
  QCOMPARE(f.child<QLabel>("hint")->text(),
           u"Clicca su una lettera (o premi un tasto sulla tastiera) per completare la parola."_s);
  f.click(f.letter(hidden));
  QCOMPARE(f.result(), rightText(hidden));
  QCOMPARE(f.score(), QStringLiteral("1 / 1"));
  f.endPause();
  QVERIFY(listsOpensChooser(chooser));
  QCOMPARE(f.desktop.errors.size(), 1);
}

// ---------------------------------------------------------------------------------------------
// The first game

void MainWindowTest::firstGameStartsOnce_data() {
  QTest::addColumn<QString>("what");
  QTest::newRow("hidden and shown again") << "hide";
  QTest::newRow("another window activated, then this one") << "activate";
}

void MainWindowTest::firstGameStartsOnce() {
  QFETCH(QString, what);

  Fixture f;
  f.writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  MainWindow& w = f.open();
  f.click(f.child<QAbstractButton>("skip"));
  QCOMPARE(f.asked(), 2);
  const QString word = f.word();

  if (what == QLatin1String("hide")) {
    w.hide();
    QTRY_VERIFY(!w.isVisible());
    f.show();
  } else {
    QWidget other;
    other.resize(100, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
  }

  QCOMPARE(f.asked(), 2);
  QCOMPARE(f.word(), word);
  QVERIFY(f.desktop.errors.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// What a screen reader is told and sees

void MainWindowTest::announcements_data() {
  // "key:x" types x, "alt:x" types Alt+x, "click:X", "skip", "easyOff" (a click), "toggle" (a
  // screen reader's Toggle on Facile), "pause" (ends it)
  QTest::addColumn<QStringList>("actions");
  QTest::addColumn<QStringList>("announced");

  // The words come in the order CANE, GATTO, TOPO, each with its first letter hidden.
  const QString cane = u"trattino basso A N E, Parola 1 di 3"_s;
  const QString gatto = u"trattino basso A T T O, Parola 2 di 3"_s;
  QTest::newRow("start: the first word, spelled") << QStringList{} << QStringList{cane};
  QTest::newRow("wrong: the result with the score")
      << QStringList{u"click:K"_s} << QStringList{cane, u"\"K\" SBAGLIATO, 0 / 1"_s};
  QTest::newRow("typed wrong, twice: one announcement each")
      << QStringList{u"key:k"_s, u"key:j"_s}
      << QStringList{cane, u"\"K\" SBAGLIATO, 0 / 1"_s, u"\"J\" SBAGLIATO, 0 / 1"_s};
  QTest::newRow("wrong with easy mode off: result, score and the word spelled, then the next")
      << QStringList{u"easyOff"_s, u"click:K"_s, u"pause"_s}
      << QStringList{cane, u"Facile non attivo"_s, u"\"K\" SBAGLIATO, 0 / 1. Si scrive: C A N E"_s,
                     gatto};
  QTest::newRow("right: the result with the score, the next word after the pause")
      << QStringList{u"key:c"_s, u"pause"_s}
      << QStringList{cane, u"\"C\" CORRETTO, 1 / 1"_s, gatto};
  QTest::newRow("a letter in the pause: dropped, the next word alone after it")
      << QStringList{u"click:C"_s, u"key:x"_s, u"pause"_s}
      << QStringList{cane, u"\"C\" CORRETTO, 1 / 1"_s, gatto};
  QTest::newRow("Facile switched in the pause without the focus: the next word, then its state")
      << QStringList{u"click:C"_s, u"toggle"_s, u"pause"_s}
      << QStringList{cane, u"\"C\" CORRETTO, 1 / 1"_s, gatto + u". Facile non attivo"_s};
  QTest::newRow("skip: the next word") << QStringList{u"skip"_s} << QStringList{cane, gatto};
  // "Facile" takes no focus from a click or its key: its new state is told.
  QTest::newRow("Facile clicked: its state")
      << QStringList{u"easyOff"_s} << QStringList{cane, u"Facile non attivo"_s};
  QTest::newRow("Facile switched without the focus, twice: its state each time")
      << QStringList{u"toggle"_s, u"toggle"_s}
      << QStringList{cane, u"Facile non attivo"_s, u"Facile attivo"_s};
  QTest::newRow("Facile switched by Alt+F: its state")
      << QStringList{u"alt:f"_s} << QStringList{cane, u"Facile non attivo"_s};
  QTest::newRow("Alt+S: the next word") << QStringList{u"alt:s"_s} << QStringList{cane, gatto};
}

void MainWindowTest::announcements() {
  // After each judged answer the screen reader is told the result and the score, and each new
  // word when it comes; what comes together is told at one go, since of two announcements back
  // to back a screen reader speaks only the last.
  QFETCH(QStringList, actions);
  QFETCH(QStringList, announced);

  Fixture f(script({0, 0, 1, 0, 0, 0}));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  f.create();
  AnnouncementRecorder recorder(*f.window);
  f.show();
  for (const QString& action : actions) {
    const QString letter = action.section(QLatin1Char(':'), 1);
    if (action.startsWith(QLatin1String("key:"))) {
      f.typeLetter(letter.at(0));
    } else if (action.startsWith(QLatin1String("click:"))) {
      f.click(f.letter(letter.at(0)));
    } else if (action.startsWith(QLatin1String("alt:"))) {
      f.type(Qt::Key(Qt::Key_A + letter.at(0).unicode() - 'a'), letter, Qt::AltModifier);
      f.waitForClicks();
    } else if (action == QLatin1String("toggle")) {
      f.act(f.child("easyMode"), QAccessibleActionInterface::toggleAction());
    } else if (action == QLatin1String("skip")) {
      f.click(f.child<QAbstractButton>("skip"));
    } else if (action == QLatin1String("easyOff")) {
      f.click(f.child<QCheckBox>("easyMode"));
    } else if (action == QLatin1String("pause")) {
      f.endPause();
    }
    QCoreApplication::processEvents();
  }
  QCOMPARE(recorder.announced(), announced);
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::finalMessageComesAfterTheLastResult() {
  // A wrong last answer with easy mode off ends the game after the word shown whole: its result,
  // the score, the word and the words to practise are told before the final box opens, which the
  // screen reader then reads.
  Fixture f(script({0, 0}));
  f.writeSameLists({u"CANE"_s});
  f.create();
  AnnouncementRecorder recorder(*f.window);
  f.show();
  f.click(f.child<QCheckBox>("easyMode"));
  QStringList toldBeforeTheBox;
  f.desktop.whileMessageShown = [&] { toldBeforeTheBox = recorder.announced(); };

  f.click(f.letter(u'K'));
  QVERIFY(f.desktop.messages.isEmpty());  // the word is shown whole first
  f.endPause();
  QCOMPARE(f.desktop.messages.size(), 1);
  const QStringList told{u"trattino basso A N E, Parola 1 di 1"_s, u"Facile non attivo"_s,
                         u"\"K\" SBAGLIATO, 0 / 1. Si scrive: C A N E"_s,
                         u"Da ripassare: C A N E"_s};
  QCOMPARE(toldBeforeTheBox, told);
  QCOMPARE(recorder.announced(), told);
}

void MainWindowTest::spelledOut_data() {
  QTest::addColumn<QString>("word");
  QTest::addColumn<QString>("spoken");

  QTest::newRow("gap inside") << "CA_A"
                              << "C A trattino basso A";
  QTest::newRow("gap first, accented letter") << "_ERCHÉ"
                                              << "trattino basso E R C H É";
  QTest::newRow("a space") << "PESCE _ANE"
                           << "P E S C E spazio trattino basso A N E";
  QTest::newRow("cut short") << "AB_C…"
                             << "A B trattino basso C …";
  QTest::newRow("letters beyond code page 1252")
      << u"ČEVAP_IČI"_s << u"Č E V A P trattino basso I Č I"_s;
  QTest::newRow("a character beyond the first 65536") << u"A𐐀_"_s << u"A 𐐀 trattino basso"_s;
}

void MainWindowTest::spelledOut() {
  QFETCH(QString, word);
  QFETCH(QString, spoken);
  QCOMPARE(tessivo::spelledOut(word), spoken);
}

void MainWindowTest::accessibleWindowAndFields() {
  // The window is a frame named after the program, and so is its icon; its caption stays the
  // list folder's pattern. The result and score fields are labelled by their captions, the word
  // panel is named by the word shown (at most 200 characters of it, as on screen), and that word
  // is announced as shown.
  Fixture f(script({0, 0}));
  f.writeSameLists({u"M"_s + QString(300, u'E')});
  f.create();
  AnnouncementRecorder recorder(*f.window);
  f.show();
  MainWindow& w = *f.window;

  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
  QVERIFY(window);
  QCOMPARE(window->role(), QAccessible::Window);
  QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Tessivo 1.0"));
  QCOMPARE(w.windowIconText(), QStringLiteral("Tessivo 1.0"));
  QCOMPARE(w.windowTitle(), f.caption());

  for (const auto& [field, caption] :
       {std::pair{"result", "resultCaption"}, std::pair{"score", "scoreCaption"}}) {
    QAccessibleInterface* fieldFace = QAccessible::queryAccessibleInterface(f.child(field));
    QAccessibleInterface* captionFace = QAccessible::queryAccessibleInterface(f.child(caption));
    const auto labels = fieldFace->relations(QAccessible::Label);
    QVERIFY2(labels.size() == 1 && labels[0].first->object() == f.child(caption), field);
    const auto labelled = captionFace->relations(QAccessible::Labelled);
    QVERIFY2(labelled.size() == 1 && labelled[0].first->object() == f.child(field), caption);
  }

  const QString shown = u"_"_s + QString(199, u'E') + QChar(0x2026);
  QCOMPARE(f.word(), shown);
  QAccessibleInterface* word = QAccessible::queryAccessibleInterface(f.child("wordPanel"));
  QCOMPARE(word->text(QAccessible::Name), shown);
  QCOMPARE(recorder.announced(), QStringList{tessivo::spelledOut(shown) + u", Parola 1 di 1"_s});
}

void MainWindowTest::checkBoxesTakeAToggle() {
  // A screen reader's or a switch's Toggle on "Facile" and "Voce" switches them as a click does,
  // and the game follows: "Seguente" goes with easy mode, and a new word is said with "Voce" only.
  Fixture f(script({0, 0, 0, 0}));
  f.writeSameLists({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  f.open();
  auto* easy = f.child<QCheckBox>("easyMode");
  auto* voice = f.child<QCheckBox>("voice");
  QVERIFY(easy->isChecked() && voice->isChecked());

  f.act(easy, QAccessibleActionInterface::toggleAction());
  QVERIFY(!easy->isChecked());
  QVERIFY(!f.session->easyMode());
  QVERIFY(!f.child("skip")->isVisible());
  f.act(easy, QAccessibleActionInterface::toggleAction());
  QVERIFY(f.session->easyMode());

  f.act(voice, QAccessibleActionInterface::toggleAction());
  QVERIFY(!voice->isChecked());
  QVERIFY(!f.session->voiceOn());
  const auto said = f.desktop.fakeVoice.said.size();
  f.answerRight();
  f.endPause();
  QCOMPARE(f.desktop.fakeVoice.said.size(), said);
  f.act(voice, QAccessibleActionInterface::toggleAction());
  QVERIFY(f.session->voiceOn());
}

QTEST_MAIN(MainWindowTest)
#include "mainwindowtest.moc"
