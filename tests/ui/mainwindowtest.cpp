// Widget tests of the main window on the offscreen platform: its layout, the routing of keys and
// clicks to the game, whole games, easy mode and skip, the pause after a right answer, new lists,
// failed draws, the start of the first game, and what a screen reader is told and sees.
//
// Keys and clicks are sent to the native window, as the windowing system delivers them, so that
// they pass the window's key preview and its hold on input during the pause.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "childwidget.h"
#include "core/cp1252.h"
#include "fakedesktop.h"
#include "platform/announcer.h"
#include "platform/theme.h"
#include "platform/wordtext.h"
#include "support/testsupport.h"
#include "ui/listchooser.h"
#include "ui/mainwindow.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

using tessivo::MainWindow;
using tessivo::RandomSource;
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

// The draw of three list files takes the first three numbers: 0, 1, 2 draw three different
// files. The numbers after them pick the words and hidden letters of the first game.
std::unique_ptr<RandomSource> script(std::vector<int> game) {
  std::vector<int> values{0, 1, 2};
  values.insert(values.end(), game.begin(), game.end());
  return std::make_unique<ScriptedRandom>(std::move(values));
}

// A program folder with its list folder, the desktop and the random source the window is given,
// and the window itself (destroyed first).
class Fixture {
 public:
  explicit Fixture(std::unique_ptr<RandomSource> random = std::make_unique<SeededRandom>(7))
      : random(std::move(random)) {}

  fs::path listFolder() const { return dir.path() / "tutte_le_liste"; }
  QString caption() const {
    return QString::fromStdString(dir.path().string()) + QStringLiteral("/tutte_le_liste/*.txt");
  }

  // A list file of `words`, one a line, CR LF, code page 1252.
  void writeList(const std::string& fileName, const std::vector<std::string>& words) {
    fs::create_directories(listFolder());
    std::string text;
    for (const std::string& word : words) text += word + "\r\n";
    dir.write("tutte_le_liste/" + fileName, text);
    written.insert(written.end(), words.begin(), words.end());
  }
  // Three list files of the same words: whichever is drawn first, these words are played.
  void writeSameLists(const std::vector<std::string>& words) {
    for (const char* name : {"uno.txt", "due.txt", "tre.txt"}) writeList(name, words);
  }
  // Three list files of one word each, named after the word's list.
  void writeAnimals() {
    writeList("Cani.txt", {"BASSOTTO"});
    writeList("Gatti.txt", {"PERSIANO"});
    writeList("Uccelli.txt", {"PASSERO"});
  }

  // A control of the window by its object name.
  template <typename T = QWidget>
  T* child(const char* name) const {
    return tessivo::test::childOf<T>(window.get(), name);
  }

  // Creates the window and shows it, which starts the first game.
  MainWindow& open(int pauseMs = 100) {
    create(pauseMs);
    show();
    return *window;
  }
  void create(int pauseMs = 100) {
    window = std::make_unique<MainWindow>(desktop, *random, dir.path().string());
    if (pauseMs > 0) window->setPauseLength(pauseMs);
  }
  void show() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }

  // A key as the windowing system delivers it, with the text it types.
  void type(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
    QTest::sendKeyEvent(QTest::Click, window->windowHandle(), key, text, modifiers);
  }
  void typeLetter(QChar letter) {
    const QChar upper = letter.toUpper();
    type(Qt::Key(Qt::Key_A + (upper.unicode() - 'A')), QString(letter.toLower()));
  }
  // A mouse click on the native window, at the middle of `target`.
  void click(QWidget* target, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(window->windowHandle(), button, {}, at(target));
  }
  void doubleClick(QWidget* target) {
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at(target));
  }
  QPoint at(QWidget* target) const { return target->mapTo(window.get(), target->rect().center()); }

  QAbstractButton* letter(QChar letter) const {
    return child<QButtonGroup>("letters")->button(letter.toUpper().unicode() - 'A');
  }
  // A letter button by its caption, or "easyMode".
  QWidget* focusTarget(const QString& name) const {
    if (name == QLatin1String("easyMode")) return child<QCheckBox>("easyMode");
    return letter(name.at(0));
  }
  QString focusName() const {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return QStringLiteral("none");
    if (focus == child<QCheckBox>("easyMode")) return QStringLiteral("easyMode");
    auto* button = qobject_cast<QAbstractButton*>(focus);
    if (button && child<QButtonGroup>("letters")->id(button) >= 0) return button->text();
    return QString::fromLatin1(focus->metaObject()->className());
  }

  // The list entry on screen and its hidden letter, found by matching the shown word (with its
  // "_") against the words written; the lists of these tests have no two words that match.
  std::pair<QString, QChar> shown() const {
    std::string bytes;
    for (const char32_t ch : word().toUcs4()) bytes.push_back(tessivo::unicodeToCp1252(ch));
    const auto entry = tessivo::test::entryBehind(written, bytes);
    if (!entry) return {};
    return {tessivo::decodeCp1252(entry->entry),
            tessivo::decodeCp1252(std::string(1, entry->hidden)).at(0)};
  }

  QString result() const { return child<QLabel>("result")->text(); }
  QString score() const { return child<QLabel>("score")->text(); }
  QString word() const { return child<QLabel>("wordPanel")->text(); }
  int asked() const { return window->game().asked(); }

  TempDir dir;
  FakeDesktop desktop;
  std::unique_ptr<RandomSource> random;
  std::unique_ptr<MainWindow> window;
  std::vector<std::string> written;  // every word of every list file written
};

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
  void initTestCase() { tessivo::substituteFonts(); }

  void layout_data();
  void layout();
  void windowAndKeyboard();

  void focusIsOnAAtStart();
  void keyRouting_data();
  void keyRouting();
  void accentedLetterIsJudged();
  void focusShowsFromTheStart();
  void shortcuts_data();
  void shortcuts();
  void shortcutsAreNamed();
  void clickFocus_data();
  void clickFocus();
  void eachPressOfADoubleClickOnALetterCounts();

  void wholeGame_data();
  void wholeGame();

  void facileShowsAndHidesSeguente();
  void wrongAnswer_data();
  void wrongAnswer();
  void seguente_data();
  void seguente();

  void pauseHoldsInput_data();
  void pauseHoldsInput();
  void pauseLastsOneSecondAndKeepsPainting();
  void closeBoxDuringPauseWaitsForIt();
  void doubleClickOnACommandInThePause();
  void pressActionsDuringPauseWait_data();
  void pressActionsDuringPauseWait();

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
  QTest::newRow("scoreCaption") << "scoreCaption" << QRect(328, 3, 169, 20)
                                << "Il tuo punteggio :" << 17 << kWhite << none;
  QTest::newRow("result") << "result" << QRect(8, 32, 306, 49) << "" << 32 << kYellow << kMaroon;
  QTest::newRow("score") << "score" << QRect(320, 32, 306, 49) << "" << 32 << kYellow << kMaroon;
  QTest::newRow("keyboard") << "keyboard" << QRect(0, 250, 633, 107) << "" << 27 << none << tooltip;
  QTest::newRow("commandBar") << "commandBar" << QRect(0, 357, 633, 66) << "" << 0 << none
                              << kMaroon;
  QTest::newRow("easyMode") << "easyMode" << QRect(12, 24, 81, 17) << "Facile" << 16 << kWhite
                            << kMaroon;
  QTest::newRow("skip") << "skip" << QRect(96, 8, 120, 45) << "Seguente" << 19 << kBlue << kYellow;
  QTest::newRow("lists") << "lists" << QRect(236, 8, 77, 45) << "Liste" << 19 << kBlue << kYellow;
  QTest::newRow("newLists") << "newLists" << QRect(320, 8, 135, 45) << "Nuove liste" << 19 << kBlue
                            << kYellow;
  QTest::newRow("about") << "about" << QRect(464, 8, 87, 45) << "Autore" << 19 << kBlue << kYellow;
  QTest::newRow("quit") << "quit" << QRect(560, 8, 59, 45) << "Esci" << 19 << kBlue << kYellow;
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
    QAbstractButton* button = f.child<QButtonGroup>("letters")->button(i);
    QVERIFY(button);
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
  f.writeSameLists({"MELA"});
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
  QTest::newRow("capital letter")              << "A" << int(Qt::Key_K) << int(Qt::ShiftModifier) << "K" << wrongText("K") << 1 << "A" << true;
  QTest::newRow("digit")                       << "A" << int(Qt::Key_7) << none << "7" << wrongText("7") << 1 << "A" << true;
  // A key is one answer at most: one that is judged does not also click the focused letter (Space
  // did), though Space still switches a focused Facile. Control characters are no answers.
  QTest::newRow("Space on A: one answer, a space") << "A" << int(Qt::Key_Space) << none << " " << wrongText(" ") << 1 << "A" << true;
  QTest::newRow("Space on Facile: an answer, Facile switched") << cb  << int(Qt::Key_Space) << none << " " << wrongText(" ") << 1 << cb  << false;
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
  QTest::newRow("Tab on A")                    << "A" << int(Qt::Key_Tab) << none << "\t" << "" << 0 << "B" << true;
  QTest::newRow("Tab on Z")                    << "Z" << int(Qt::Key_Tab) << none << "\t" << "" << 0 << cb  << true;
  QTest::newRow("Tab on Facile wraps")         << cb  << int(Qt::Key_Tab) << none << "\t" << "" << 0 << "A" << true;
  QTest::newRow("Shift+Tab on B")              << "B" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "" << 0 << "A" << true;
  QTest::newRow("Shift+Tab on A wraps")        << "A" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "" << 0 << cb  << true;
  QTest::newRow("Shift+Tab on Facile")         << cb  << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "" << 0 << "Z" << true;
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
  f.writeSameLists({"MELA"});
  f.open();
  QCOMPARE(f.word(), QStringLiteral("_ELA"));

  f.focusTarget(focus)->setFocus(Qt::OtherFocusReason);
  QTRY_COMPARE(f.focusName(), focus);

  f.type(Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));

  QCOMPARE(f.result(), result);
  QCOMPARE(f.desktop.beeps, judged);
  QCOMPARE(f.score(), judged > 0 ? QStringLiteral("0 / 1") : QString());
  QCOMPARE(f.focusName(), focusAfter);
  QCOMPARE(f.child<QCheckBox>("easyMode")->isChecked(), facileAfter);
  QCOMPARE(f.word(), QStringLiteral("_ELA"));
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::accentedLetterIsJudged() {
  // An accented letter is judged as itself: it matches a hidden "È" only in its own case.
  Fixture f(script({0, 5}));
  f.writeSameLists({"PERCH\xC8"});
  f.open();
  QCOMPARE(f.word(), QStringLiteral("PERCH_"));

  QTest::sendKeyEvent(QTest::Click, f.window->windowHandle(), Qt::Key_Egrave, QStringLiteral("è"),
                      {});
  QCOMPARE(f.result(), wrongText(QStringLiteral("è")));
  QCOMPARE(f.desktop.beeps, 1);

  QTest::sendKeyEvent(QTest::Click, f.window->windowHandle(), Qt::Key_Egrave, QStringLiteral("È"),
                      Qt::ShiftModifier);
  QCOMPARE(f.result(), rightText(QStringLiteral("È")));
  QCOMPARE(f.word(), QStringLiteral("PERCHÈ"));
  QCOMPARE(f.score(), QStringLiteral("1 / 1"));
}

void MainWindowTest::focusShowsFromTheStart() {
  // The focused letter shows its focus from the start, before any key has moved it, and still
  // after a click has.
  Fixture f;
  f.writeSameLists({"MELA"});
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
  f.writeSameLists({"CANE", "GATTO", "TOPO"});
  MainWindow& w = f.open(100);
  for (const QString& step : before) {
    if (step == QLatin1String("wrong")) f.click(f.letter(u'K'));
    if (step == QLatin1String("easyOff")) f.click(f.child<QCheckBox>("easyMode"));
    if (step == QLatin1String("right")) f.click(f.letter(u'C'));
  }
  const int beeps = f.desktop.beeps;
  const QString focus = f.focusName();

  const QChar letter = QLatin1Char(static_cast<char>(key - Qt::Key_A + 'a'));
  f.type(Qt::Key(key), QString(letter), Qt::AltModifier);
  QTRY_VERIFY_WITH_TIMEOUT(!w.isPausing(), 5000);

  QCOMPARE(w.isVisible(), shownAfter);
  QCOMPARE(f.word(), wordAfter);
  QCOMPARE(f.result(), result);
  QCOMPARE(f.desktop.beeps, beeps);
  QCOMPARE(f.child<QCheckBox>("easyMode")->isChecked(), facileAfter);
  QCOMPARE(f.child<QAbstractButton>("skip")->isVisibleTo(&w), facileAfter);
  if (shownAfter) QCOMPARE(f.focusName(), focus);
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::shortcutsAreNamed() {
  // Each command's tooltip and accessible description name its key (its caption is unchanged:
  // see layout()).
  Fixture f;
  f.writeSameLists({"MELA"});
  f.open();
  const std::pair<const char*, const char*> commands[] = {
      {"skip", "Seguente (Alt+S)"}, {"lists", "Liste (Alt+L)"}, {"newLists", "Nuove liste (Alt+N)"},
      {"about", "Autore (Alt+A)"},  {"quit", "Esci (Alt+E)"},   {"easyMode", "Facile (Alt+F)"}};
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
                          << "easyMode";
}

void MainWindowTest::clickFocus() {
  // Clicking a letter button moves the focus to it; clicking a panel leaves the focus alone.
  QFETCH(QString, target);
  QFETCH(QString, focusAfter);

  Fixture f(script({0, 0}));
  f.writeSameLists({"MELA"});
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

void MainWindowTest::eachPressOfADoubleClickOnALetterCounts() {
  Fixture f(script({0, 0}));
  f.writeSameLists({"MELA"});
  f.open();
  f.doubleClick(f.letter(u'Y'));
  QCOMPARE(f.desktop.beeps, 2);
  QCOMPARE(f.result(), wrongText("Y"));
}

// ---------------------------------------------------------------------------------------------
// Whole games

void MainWindowTest::wholeGame_data() {
  QTest::addColumn<bool>("byKeys");
  QTest::addColumn<bool>("easy");
  QTest::addColumn<QString>("finalScore");

  // In easy mode every word gets a wrong try, then the right letter; with easy mode off the
  // first word gets a wrong answer, which moves on.
  QTest::newRow("clicks, easy mode") << false << true << "5/5";
  QTest::newRow("keys, easy mode") << true << true << "5/5";
  QTest::newRow("clicks, easy mode off") << false << false << "4/5";
  QTest::newRow("keys, easy mode off") << true << false << "4/5";
}

void MainWindowTest::wholeGame() {
  QFETCH(bool, byKeys);
  QFETCH(bool, easy);
  QFETCH(QString, finalScore);

  const QStringList words{u"CANE"_s, u"GATTO"_s, u"TOPO"_s, u"LUPO"_s, u"ORSO"_s};
  Fixture f(std::make_unique<SeededRandom>(11));
  std::vector<std::string> list;
  for (const QString& word : words) list.push_back(word.toStdString());
  f.writeSameLists(list);
  MainWindow& w = f.open(20);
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
      QCOMPARE(f.desktop.beeps, wrong);
      if (!easy) continue;  // moved on to the next word
      QCOMPARE(f.shown().first, entry);
    }
    offer(hidden);
    QCOMPARE(f.result(), rightText(hidden));
    QCOMPARE(f.word(), entry);
    QVERIFY(w.isPausing());
    QTRY_VERIFY(!w.isPausing());
  }

  QCOMPARE(f.desktop.messages,
           QStringList{u"La partita è finita. Il tuo punteggio è di "_s + finalScore});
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
  QCOMPARE(f.desktop.beeps, wrong);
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
  f.writeSameLists({"MELA", "PERA"});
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
  QTest::addColumn<QString>("wordAfter");
  QTest::addColumn<int>("asked");

  QTest::newRow("easy mode keeps the word") << true << "_ANE" << 1;
  QTest::newRow("easy mode off moves on") << false << "_OPO" << 2;
}

void MainWindowTest::wrongAnswer() {
  QFETCH(bool, easy);
  QFETCH(QString, wordAfter);
  QFETCH(int, asked);

  // CANE with its C hidden, then TOPO with its T hidden.
  Fixture f(script({0, 0, 0, 0}));
  f.writeSameLists({"CANE", "GATTO", "TOPO"});
  MainWindow& w = f.open();
  QCOMPARE(f.word(), QStringLiteral("_ANE"));
  if (!easy) f.click(f.child<QCheckBox>("easyMode"));

  f.click(f.letter(u'K'));
  QCOMPARE(f.word(), wordAfter);
  QCOMPARE(f.result(), wrongText("K"));
  QCOMPARE(f.score(), QStringLiteral("0 / 1"));
  QCOMPARE(f.desktop.beeps, 1);
  QCOMPARE(f.asked(), asked);
  QVERIFY(!w.isPausing());
}

void MainWindowTest::seguente_data() {
  QTest::addColumn<QStringList>("gestures");
  QTest::addColumn<int>("skips");

  QTest::newRow("click") << QStringList{u"click"_s} << 1;
  QTest::newRow("double click counts once") << QStringList{u"double"_s} << 1;
  QTest::newRow("two clicks") << QStringList{u"click"_s, u"click"_s} << 2;
  QTest::newRow("released outside") << QStringList{u"outside"_s} << 0;
  QTest::newRow("right button") << QStringList{u"right"_s} << 0;
  QTest::newRow("no skip past the last word")
      << QStringList{u"click"_s, u"click"_s, u"click"_s} << 2;
}

void MainWindowTest::seguente() {
  // Seguente is a panel that acts as a button for the mouse: a left press released inside it.
  QFETCH(QStringList, gestures);
  QFETCH(int, skips);

  // CANE, then GATTO, then TOPO, each with its first letter hidden.
  Fixture f(script({0, 0, 1, 0, 0, 0}));
  f.writeSameLists({"CANE", "GATTO", "TOPO"});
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

// ---------------------------------------------------------------------------------------------
// The pause after a right answer

void MainWindowTest::pauseHoldsInput_data() {
  // "key:x" types x, "click:X" clicks the letter X or the command named X, "double:X" double-clicks
  QTest::addColumn<QStringList>("held");
  QTest::addColumn<QString>("wordAfter");
  QTest::addColumn<QString>("result");
  QTest::addColumn<QString>("score");
  QTest::addColumn<int>("beeps");

  // The words come in the order CANE, GATTO, TOPO, each with its first letter hidden.
  QTest::newRow("nothing: result emptied, next word") << QStringList{} << "_ATTO"
                                                      << ""
                                                      << "1 / 1" << 0;
  QTest::newRow("typed, then clicked")
      << QStringList{u"key:x"_s, u"click:Y"_s} << "_ATTO" << wrongText("Y") << "1 / 2" << 2;
  QTest::newRow("clicked, then typed")
      << QStringList{u"click:Y"_s, u"key:x"_s} << "_ATTO" << wrongText("X") << "1 / 2" << 2;
  QTest::newRow("double click on a letter")
      << QStringList{u"double:Y"_s} << "_ATTO" << wrongText("Y") << "1 / 2" << 2;
  // Each held click comes back where it was given, not where a later one was.
  QTest::newRow("clicks on two letters")
      << QStringList{u"click:Y"_s, u"click:K"_s} << "_ATTO" << wrongText("K") << "1 / 2" << 2;
  QTest::newRow("double click, then a click on another letter")
      << QStringList{u"double:Y"_s, u"click:K"_s} << "_ATTO" << wrongText("K") << "1 / 2" << 3;
  QTest::newRow("Seguente, then a letter")
      << QStringList{u"click:skip"_s, u"click:K"_s} << "_OPO" << wrongText("K") << "1 / 3" << 1;
  QTest::newRow("Seguente double-clicked: one skip, then a letter")
      << QStringList{u"double:skip"_s, u"click:K"_s} << "_OPO" << wrongText("K") << "1 / 3" << 1;
  QTest::newRow("Space on the focused A: one answer")
      << QStringList{u"key: "_s} << "_ATTO" << wrongText(" ") << "1 / 2" << 1;
  QTest::newRow("right letter held: next pause, then the rest")
      << QStringList{u"key:g"_s, u"click:K"_s} << "_OPO" << wrongText("K") << "2 / 3" << 1;
  QTest::newRow("two right letters held") << QStringList{u"click:G"_s, u"key:t"_s} << "TOPO"
                                          << ""
                                          << "3 / 3" << 0;
}

void MainWindowTest::pauseHoldsInput() {
  // During the pause the whole word, the result and the score stay on screen; keys and clicks
  // given meanwhile are judged afterwards, in order, against the next word.
  QFETCH(QStringList, held);
  QFETCH(QString, wordAfter);
  QFETCH(QString, result);
  QFETCH(QString, score);
  QFETCH(int, beeps);

  Fixture f(script({0, 0, 1, 0, 0, 0}));
  f.writeSameLists({"CANE", "GATTO", "TOPO"});
  MainWindow& w = f.open(200);
  QCOMPARE(f.word(), QStringLiteral("_ANE"));

  f.typeLetter(u'c');
  QVERIFY(w.isPausing());
  QCOMPARE(f.word(), QStringLiteral("CANE"));
  QCOMPARE(f.result(), rightText("C"));
  QCOMPARE(f.score(), QStringLiteral("1 / 1"));

  for (const QString& action : held) {
    const QString what = action.section(QLatin1Char(':'), 0, 0);
    const QString letter = action.section(QLatin1Char(':'), 1);
    if (what == QLatin1String("key")) {
      f.type(letter == QLatin1String(" ")
                 ? Qt::Key_Space
                 : Qt::Key(Qt::Key_A + letter.at(0).toUpper().unicode() - 'A'),
             letter);
    } else {
      // A letter, or a command by its object name.
      QWidget* target = letter.size() == 1 ? f.letter(letter.at(0))
                                           : f.child<QAbstractButton>(qPrintable(letter));
      if (what == QLatin1String("click")) {
        f.click(target);
      } else {
        f.doubleClick(target);
      }
    }
  }
  // Nothing was judged yet.
  QVERIFY(w.isPausing());
  QCOMPARE(f.word(), QStringLiteral("CANE"));
  QCOMPARE(f.result(), rightText("C"));
  QCOMPARE(f.desktop.beeps, 0);

  QTRY_VERIFY_WITH_TIMEOUT(!w.isPausing(), 5000);
  QCOMPARE(f.word(), wordAfter);
  QCOMPARE(f.result(), result);
  QCOMPARE(f.score(), score);
  QCOMPARE(f.desktop.beeps, beeps);
  const bool ended = score == QLatin1String("3 / 3");
  QCOMPARE(f.desktop.messages.size(), ended ? 1 : 0);
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::pauseLastsOneSecondAndKeepsPainting() {
  // The pause lasts one second by default; meanwhile the event loop runs and the new texts are
  // painted.
  Fixture f(script({0, 0}));
  f.writeSameLists({"CANE", "GATTO"});
  MainWindow& w = f.open(0);
  PaintWatcher watcher(f.child<QLabel>("wordPanel"), w);
  bool timerFiredDuringPause = false;

  QElapsedTimer clock;
  clock.start();
  f.click(f.letter(u'C'));
  QVERIFY(w.isPausing());
  QTimer::singleShot(50, &w, [&] { timerFiredDuringPause = w.isPausing(); });

  QTRY_VERIFY_WITH_TIMEOUT(!w.isPausing(), 10000);
  QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
  QVERIFY(timerFiredDuringPause);
  QVERIFY(watcher.paintsDuringPause > 0);
  QCOMPARE(f.result(), QString());
}

void MainWindowTest::doubleClickOnACommandInThePause() {
  // A command double-clicked during the pause runs once after it, as it does at any other time;
  // a letter double-clicked is two answers (see pauseHoldsInput).
  // CANE, GATTO, TOPO, MELA, each with its first letter hidden.
  Fixture f(script({0, 0, 1, 0, 0, 0, 0, 0}));
  f.writeSameLists({"CANE", "GATTO", "TOPO", "MELA"});
  MainWindow& w = f.open(200);
  f.typeLetter(u'c');
  QVERIFY(w.isPausing());

  f.doubleClick(f.child<QAbstractButton>("skip"));
  QTRY_VERIFY_WITH_TIMEOUT(!w.isPausing(), 5000);
  QCOMPARE(f.word(), QStringLiteral("_OPO"));

  f.doubleClick(f.child<QAbstractButton>("skip"));
  QCOMPARE(f.word(), QStringLiteral("_ELA"));
  QCOMPARE(f.score(), QStringLiteral("1 / 1"));
}

void MainWindowTest::closeBoxDuringPauseWaitsForIt() {
  // The close box is input like any other: during the pause it waits, and the window closes
  // once the pause is over, with the whole word shown until then.
  Fixture f(script({0, 0}));
  f.writeSameLists({"CANE", "GATTO"});
  MainWindow& w = f.open(200);
  f.typeLetter(u'c');
  QVERIFY(w.isPausing());

  QCloseEvent close;
  QCoreApplication::sendEvent(w.windowHandle(), &close);
  QTest::qWait(50);
  QVERIFY(w.isVisible());
  QVERIFY(w.isPausing());
  QCOMPARE(f.word(), QStringLiteral("CANE"));

  QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 5000);
  QVERIFY(!w.isPausing());
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::pressActionsDuringPauseWait_data() {
  // A button pressed during the pause without the mouse (a screen reader's Press action clicks
  // it) waits for the pause's end like a click.
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("wordAfter");
  QTest::addColumn<QString>("resultAfter");
  QTest::addColumn<bool>("chooserOpened");

  QTest::newRow("letter G: judged against the next word") << "letterG"
                                                          << "GATTO" << rightText("G") << false;
  QTest::newRow("letter K: a wrong answer to the next word") << "letterK"
                                                             << "_ATTO" << wrongText("K") << false;
  QTest::newRow("Seguente: the word after the next") << "skip"
                                                     << "_OPO"
                                                     << "" << false;
  QTest::newRow("Liste: the chooser after the pause") << "lists"
                                                      << "_ATTO"
                                                      << "" << true;
}

void MainWindowTest::pressActionsDuringPauseWait() {
  QFETCH(QString, button);
  QFETCH(QString, wordAfter);
  QFETCH(QString, resultAfter);
  QFETCH(bool, chooserOpened);

  // CANE, then GATTO, then TOPO, each with its first letter hidden.
  Fixture f(script({0, 0, 1, 0, 0, 0}));
  f.writeSameLists({"CANE", "GATTO", "TOPO"});
  MainWindow& w = f.open(200);
  tessivo::ListChooser chooser(f.desktop, &w);
  w.setListChooser(&chooser);
  bool opened = false;
  bool openedDuringPause = false;
  QTimer watch;
  connect(&watch, &QTimer::timeout, &chooser, [&] {
    if (QApplication::activeModalWidget() != &chooser) return;
    opened = true;
    openedDuringPause = openedDuringPause || w.isPausing();
    chooser.reject();
  });
  watch.start(5);

  f.typeLetter(u'c');
  QVERIFY(w.isPausing());
  f.child<QAbstractButton>(qPrintable(button))->click();
  QCOMPARE(f.word(), QStringLiteral("CANE"));
  QCOMPARE(f.result(), rightText("C"));

  QTRY_VERIFY_WITH_TIMEOUT(!w.isPausing() || f.word() == wordAfter, 5000);
  QTRY_COMPARE(f.word(), wordAfter);
  QCOMPARE(f.result(), resultAfter);
  QTRY_COMPARE(opened, chooserOpened);
  QVERIFY(!openedDuringPause);
  QVERIFY(f.desktop.errors.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// New lists

void MainWindowTest::newListsStartsANewGameOnAFreshDraw() {
  Fixture f;
  f.writeSameLists({"CANE"});
  MainWindow& w = f.open();
  f.click(f.letter(u'K'));
  QCOMPARE(f.result(), wrongText("K"));
  QCOMPARE(f.score(), QStringLiteral("0 / 1"));

  // The folder now holds other lists: the new draw must take them.
  fs::remove_all(f.listFolder());
  f.writeAnimals();
  f.click(f.child<QAbstractButton>("newLists"));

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
  // After any number of new draws the keyboard is the same 26 letters: Tab visits them and the
  // check box, then wraps around.
  Fixture f;
  f.writeAnimals();
  f.open();
  for (int i = 0; i < 5; ++i) f.click(f.child<QAbstractButton>("newLists"));
  QVERIFY(f.desktop.errors.isEmpty());

  QCOMPARE(f.child<QButtonGroup>("letters")->buttons().size(), 26);
  QCOMPARE(f.child<QLabel>("keyboard")->findChildren<QAbstractButton*>().size(), 26);
  QCOMPARE(f.focusName(), QStringLiteral("A"));
  QStringList visited;
  for (int i = 0; i < 29; ++i) {
    f.type(Qt::Key_Tab, QStringLiteral("\t"));
    visited << f.focusName();
  }
  QStringList expected;
  for (char c = 'B'; c <= 'Z'; ++c) expected << QString(QLatin1Char(c));
  expected << u"easyMode"_s << u"A"_s << u"B"_s << u"C"_s;
  QCOMPARE(visited, expected);
  QCOMPARE(f.desktop.beeps, 0);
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
    f.writeList("uno.txt", {"CANE"});
    if (breakage == Breakage::OneFile) return;
    f.writeList("due.txt", {"GATTO"});
    if (breakage == Breakage::SubFolder) fs::create_directory(f.listFolder() / "x.txt");
    if (breakage == Breakage::TooLarge) {
      f.writeList("x.txt", {"TOPO"});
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
    f.writeSameLists({"CANE"});
    f.open();
    f.click(f.letter(u'K'));
    QCOMPARE(f.score(), QStringLiteral("0 / 1"));
    QVERIFY(f.desktop.errors.isEmpty());
    breakFolder();
    f.click(f.child<QAbstractButton>("newLists"));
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
  QVERIFY(!f.child<QAbstractButton>("skip")->isVisible());
  f.click(f.letter(u'E'));
  QTest::qWait(20);
  QVERIFY(!w.isPausing());
  QCOMPARE(f.desktop.errors.size(), 1);
  QVERIFY(f.desktop.messages.isEmpty());
  f.click(f.child<QCheckBox>("easyMode"));

  // Repaired, the next draw starts a game.
  fs::remove_all(f.listFolder());
  f.writeAnimals();
  f.click(f.child<QAbstractButton>("newLists"));
  QCOMPARE(f.desktop.errors.size(), 1);
  const auto [entry, hidden] = f.shown();
  QVERIFY2(!entry.isEmpty(), qPrintable(f.word()));
  QVERIFY(f.child<QLabel>("listLabel")->text().endsWith(QStringLiteral(" :")));
  QCOMPARE(f.asked(), 1);
  f.click(f.letter(hidden));
  QCOMPARE(f.result(), rightText(hidden));
  QCOMPARE(f.score(), QStringLiteral("1 / 1"));
  QTRY_VERIFY(!w.isPausing());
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
  f.writeSameLists({"CANE", "GATTO", "TOPO"});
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
  // "key:x" types x, "alt:x" types Alt+x, "click:X", "skip", "easyOff" (a click), "pause"
  QTest::addColumn<QStringList>("actions");
  QTest::addColumn<QStringList>("announced");

  // The words come in the order CANE, GATTO, TOPO, each with its first letter hidden.
  const QString cane = u"trattino basso A N E"_s;
  const QString gatto = u"trattino basso A T T O"_s;
  QTest::newRow("start: the first word, spelled") << QStringList{} << QStringList{cane};
  QTest::newRow("wrong: the result with the score")
      << QStringList{u"click:K"_s} << QStringList{cane, u"\"K\" SBAGLIATO, 0 / 1"_s};
  QTest::newRow("typed wrong, twice: one announcement each")
      << QStringList{u"key:k"_s, u"key:j"_s}
      << QStringList{cane, u"\"K\" SBAGLIATO, 0 / 1"_s, u"\"J\" SBAGLIATO, 0 / 1"_s};
  QTest::newRow("wrong with easy mode off: result, score and the next word at one go")
      << QStringList{u"easyOff"_s, u"click:K"_s}
      << QStringList{cane, u"\"K\" SBAGLIATO, 0 / 1. "_s + gatto};
  QTest::newRow("right: the result with the score, the next word after the pause")
      << QStringList{u"key:c"_s, u"pause"_s}
      << QStringList{cane, u"\"C\" CORRETTO, 1 / 1"_s, gatto};
  QTest::newRow("a letter held in the pause: the next word with its result at one go")
      << QStringList{u"click:C"_s, u"key:x"_s, u"pause"_s}
      << QStringList{cane, u"\"C\" CORRETTO, 1 / 1"_s, gatto + u". \"X\" SBAGLIATO, 1 / 2"_s};
  QTest::newRow("skip: the next word") << QStringList{u"skip"_s} << QStringList{cane, gatto};
  QTest::newRow("Facile clicked: nothing (the screen reader tells its focused box)")
      << QStringList{u"easyOff"_s} << QStringList{cane};
  QTest::newRow("Facile switched by Alt+F, twice: its state each time")
      << QStringList{u"alt:f"_s, u"alt:f"_s}
      << QStringList{cane, u"Facile non attivo"_s, u"Facile attivo"_s};
  QTest::newRow("Alt+S: the next word") << QStringList{u"alt:s"_s} << QStringList{cane, gatto};
}

void MainWindowTest::announcements() {
  // After each judged answer the screen reader is told the result and the score, and each new
  // word when it comes; what comes together is told at one go, since of two announcements back
  // to back a screen reader speaks only the last.
  QFETCH(QStringList, actions);
  QFETCH(QStringList, announced);

  Fixture f(script({0, 0, 1, 0, 0, 0}));
  f.writeSameLists({"CANE", "GATTO", "TOPO"});
  f.create(50);
  AnnouncementRecorder recorder(*f.window);
  f.show();
  MainWindow& w = *f.window;
  for (const QString& action : actions) {
    const QString letter = action.section(QLatin1Char(':'), 1);
    if (action.startsWith(QLatin1String("key:"))) {
      f.typeLetter(letter.at(0));
    } else if (action.startsWith(QLatin1String("click:"))) {
      f.click(f.letter(letter.at(0)));
    } else if (action.startsWith(QLatin1String("alt:"))) {
      f.type(Qt::Key(Qt::Key_A + letter.at(0).unicode() - 'a'), letter, Qt::AltModifier);
    } else if (action == QLatin1String("skip")) {
      f.click(f.child<QAbstractButton>("skip"));
    } else if (action == QLatin1String("easyOff")) {
      f.click(f.child<QCheckBox>("easyMode"));
    } else if (action == QLatin1String("pause")) {
      QTRY_VERIFY_WITH_TIMEOUT(!w.isPausing(), 5000);
    }
  }
  QCOMPARE(recorder.announced(), announced);
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::finalMessageComesAfterTheLastResult() {
  // A wrong last answer with easy mode off ends the game at once: its result and the score are
  // told before the final box opens, which the screen reader then reads.
  Fixture f(script({0, 0}));
  f.writeSameLists({"CANE"});
  f.create();
  AnnouncementRecorder recorder(*f.window);
  f.show();
  f.click(f.child<QCheckBox>("easyMode"));
  QStringList toldBeforeTheBox;
  f.desktop.whileMessageShown = [&] { toldBeforeTheBox = recorder.announced(); };

  f.click(f.letter(u'K'));
  QCOMPARE(f.desktop.messages.size(), 1);
  const QStringList told{u"trattino basso A N E"_s, u"\"K\" SBAGLIATO, 0 / 1"_s};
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
  const std::string longWord(300, 'E');
  f.writeSameLists({"M" + longWord});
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
  QCOMPARE(recorder.announced(), QStringList{tessivo::spelledOut(shown)});
}

QTEST_MAIN(MainWindowTest)
#include "mainwindowtest.moc"
