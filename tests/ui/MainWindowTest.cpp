// Widget tests of the main window on the offscreen platform: its layout, the routing of keys and
// clicks to the game, whole games, easy mode and skip, the pause after a right answer, new lists,
// failed draws and the start of the first game.
//
// Keys and clicks are sent to the native window, as the windowing system delivers them, so that
// they pass the window's key preview and its hold on input during the pause.

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeDesktop.h"
#include "lists/Cp1252.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"
#include "ui/UGame.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

using tessivo::RandomSource;
using tessivo::TfGame;
using tessivo::test::FakeDesktop;
using tessivo::test::ScriptedRandom;
using tessivo::test::SeededRandom;
using tessivo::test::TempDir;

namespace {

// Exact colours that layout compares with palette entries and with a pixel of the grabbed window,
// so a shade one step away fails.
const QColor kYellow(255, 255, 0);
const QColor kMaroon(128, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// The draw of three list files takes the first three numbers: 0, 1, 2 draw three different
// files. The numbers after them pick the words and hidden letters of the first game.
std::unique_ptr<RandomSource> Script(std::vector<int> game) {
  // After the three draw numbers the script goes on in pairs, the position of a word and then the
  // position of its hidden letter. Script({0, 5}) thus gives 0, 1, 2, 0, 5: word 0 of the list
  // with its character 5 hidden.
  std::vector<int> values{0, 1, 2};
  values.insert(values.end(), game.begin(), game.end());
  return std::make_unique<ScriptedRandom>(std::move(values));
}

// A program folder with its list folder, the desktop and the random source the window is given,
// and the window itself (destroyed first).
class Fixture {
 public:
  // In the initializer below, the inner `random` is the parameter, which hides the member of the
  // same name. The default seed serves the tests that read the word from the screen with Shown()
  // and so need no fixed order.
  explicit Fixture(std::unique_ptr<RandomSource> random = std::make_unique<SeededRandom>(7))
      : random(std::move(random)) {}

  // Only names the folder. It exists once WriteList has run, so a test that writes no list starts
  // without one.
  fs::path ListFolder() const { return dir.Path() / "tutte_le_liste"; }
  QString Caption() const {
    return QString::fromStdString(dir.Path().string()) + QStringLiteral("/tutte_le_liste/*.txt");
  }

  // A list file of `words`, one a line, CR LF, code page 1252.
  void WriteList(const std::string& fileName, const std::vector<std::string>& words) const {
    // Succeeds also when the folder is already there, so lists can be added one after another, and
    // again after a test has removed the folder.
    fs::create_directories(ListFolder());
    // Binary mode keeps the CR LF written below as it is; text mode on Windows would turn the LF
    // into a second CR LF.
    std::ofstream out(ListFolder() / fileName, std::ios::binary);
    // The strings go out byte by byte, so a character beyond ASCII has to be given as its code
    // page 1252 byte, as in "PERCH\xC8".
    for (const std::string& word : words) out << word << "\r\n";
  }
  // Three list files of the same words: whichever is drawn first, these words are played.
  void WriteSameLists(const std::vector<std::string>& words) const {
    // Three is the number of files a draw takes; failedDraw expects an error when there are only
    // two.
    for (const char* name : {"uno.txt", "due.txt", "tre.txt"}) WriteList(name, words);
  }
  // Three list files of one word each, named after the word's list.
  void WriteAnimals() const {
    // With a single word in each file, the word on screen tells which file was drawn: BASSOTTO can
    // only come from Cani.txt.
    WriteList("Cani.txt", {"BASSOTTO"});
    WriteList("Gatti.txt", {"PERSIANO"});
    WriteList("Uccelli.txt", {"PASSERO"});
  }

  // Creates the window and shows it, which starts the first game.
  TfGame& Open(int pauseMs = 100) {
    // The lists have to be written before this call, because showing the window draws them at
    // once. The returned reference is good for as long as the fixture lives.
    Create(pauseMs);
    Show();
    return *window;
  }
  // Builds the window without showing it, so no game has started yet. A pause of 0 leaves the
  // window's own default in place, which pauseLastsOneSecondAndKeepsPainting needs.
  void Create(int pauseMs = 100) {
    window = std::make_unique<TfGame>(desktop, *random, dir.Path().string());
    if (pauseMs > 0) window->SetPauseMs(pauseMs);
  }
  // Waits until the window is both exposed and active. Keys and clicks go to its native window,
  // and QApplication::focusWidget() is null while the application has no active window, so going
  // on earlier would make the focus checks unreliable. The function is void because a failing
  // QVERIFY leaves it with a plain return.
  void Show() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }

  // A key as the windowing system delivers it, with the text it types.
  void Type(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
    QTest::sendKeyEvent(QTest::Click, window->windowHandle(), key, text, modifiers);
  }
  void TypeLetter(QChar letter) {
    // The key code is counted from A, so 'k' gives Qt::Key_A + 10, which is Qt::Key_K, with the
    // text "k". The sum holds for A to Z only; accented letters have to be sent with their own key
    // and text.
    const QChar upper = letter.toUpper();
    Type(Qt::Key(Qt::Key_A + (upper.unicode() - 'A')), QString(letter.toLower()));
  }
  // A mouse click on the native window, at the middle of `target`.
  void Click(QWidget* target, Qt::MouseButton button = Qt::LeftButton) {
    // The event goes to the whole window at a position, not to `target` itself, so it is the
    // window that finds the widget under that point.
    QTest::mouseClick(window->windowHandle(), button, {}, At(target));
  }
  // Used to tell widgets that take each press from those that take a double click as one click: a
  // letter button is expected to count two, Seguente one.
  void DoubleClick(QWidget* target) {
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, At(target));
  }
  // Native events need window coordinates. For a letter button of 44 by 44 the middle is (21, 21),
  // and mapTo adds the offset of each parent up to the window. `target` must be a descendant of
  // the window.
  QPoint At(QWidget* target) const { return target->mapTo(window.get(), target->rect().center()); }

  QAbstractButton* Letter(QChar letter) const {
    // The button ids run from 0 for A to 25 for Z, so 'm' becomes 'M' and then 77 - 65 = 12. For a
    // character outside A to Z the group has no such id and the result is null.
    return window->FLetters->button(letter.toUpper().unicode() - 'A');
  }
  // A letter button by its caption, or "CheckBox1".
  QWidget* FocusTarget(const QString& name) const {
    // The check box is the only widget known by name here. For other names only the first
    // character counts, so "T" gives the button with id 19.
    if (name == QLatin1String("CheckBox1")) return window->CheckBox1;
    return Letter(name.at(0));
  }
  QString FocusName() const {
    // QButtonGroup::id gives -1 for a button outside the group, so only the keyboard's letters are
    // reported by caption. For other widgets the class name is returned, so that a failed
    // comparison shows where the focus went.
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return QStringLiteral("none");
    if (focus == window->CheckBox1) return QStringLiteral("CheckBox1");
    auto* button = qobject_cast<QAbstractButton*>(focus);
    if (button && window->FLetters->id(button) >= 0) return button->text();
    return QString::fromLatin1(focus->metaObject()->className());
  }

  // The list entry on screen and its hidden letter, found by matching the shown word (with its
  // "_") against the active list; the lists of these tests have no two words that match.
  std::pair<QString, QChar> Shown() const {
    // With "_ELA" on screen the hole is at 0 and the length is 4; MELA fits because the parts
    // before the hole (both empty) and after it ("ELA") agree, and the result is {"MELA", 'M'}.
    // The entries are decoded first, as the screen shows Unicode text and the list holds code page
    // 1252 bytes.
    const QString shown = window->pMot->text();
    const qsizetype hole = shown.indexOf(QLatin1Char('_'));
    for (const std::string& entry : window->WordList()) {
      const QString word = tessivo::DecodeCp1252(entry);
      if (hole >= 0 && word.size() == shown.size() && word.left(hole) == shown.left(hole) &&
          word.mid(hole + 1) == shown.mid(hole + 1)) {
        return {word, word.at(hole)};
      }
    }
    // Reached when the text has no "_", such as a completed word, or when no entry fits. The
    // callers check for the empty word, so this has to be called before the right letter is
    // offered.
    return {};
  }

  QString Result() const { return window->lResultat->text(); }
  QString Score() const { return window->lScore->text(); }
  QString Word() const { return window->pMot->text(); }
  // Counts the words put on screen, the present one included: 1 when a game starts, 2 after one
  // skip. It differs from the second number of the score, which grows only once a word has been
  // judged.
  int Asked() const { return window->GetGame().Asked(); }

  TempDir dir;
  FakeDesktop desktop;
  std::unique_ptr<RandomSource> random;
  // Declared last because members are destroyed in reverse order. The window goes on using
  // `desktop` and `random` after its construction, so both have to outlive it.
  std::unique_ptr<TfGame> window;
};

// The result texts for one judged character.
QString Wrong(const QString& character) {
  // The quotes are part of the text on screen: Wrong("K") gives "K" in double quotes, a space and
  // SBAGLIATO.
  return QStringLiteral("\"%1\" SBAGLIATO").arg(character);
}
QString Wrong(QChar character) {
  return Wrong(QString(character));
}
// Decodes as Latin-1, one character for each byte, so control characters such as "\x01" or "\b"
// come through unchanged. For accented letters the tests pass a QString instead.
QString Wrong(const char* character) {
  return Wrong(QString::fromLatin1(character));
}
QString Right(const QString& character) {
  return QStringLiteral("\"%1\" CORRETTO").arg(character);
}
QString Right(QChar character) {
  return Right(QString(character));
}
QString Right(const char* character) {
  return Right(QString::fromLatin1(character));
}
// A letter other than `hidden`.
QChar OtherLetter(QChar hidden) {
  // K serves as the wrong letter unless it is itself the hidden one, in which case J does. The
  // words of wholeGame, where this is used, contain neither.
  return hidden == QLatin1Char('K') ? QLatin1Char('J') : QLatin1Char('K');
}

// Counts the paintings of one widget that happen while the window pauses.
class PaintWatcher : public QObject {
 public:
  // An event filter sees the events of `watched` before the widget does, so paintings can be
  // counted without changing the window's classes.
  PaintWatcher(QWidget* watched, const TfGame& window) : FWindow(window) {
    watched->installEventFilter(this);
  }
  int paintsDuringPause = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Only paintings during the pause count; those before the answer or after the next word
    // appears would prove nothing about the pause.
    if (event->type() == QEvent::Paint && FWindow.IsPausing()) ++paintsDuringPause;
    // Returning false passes the event on, so the widget still paints itself.
    return false;
  }

 private:
  // Held by reference and read at each paint event, so the window has to outlive the watching.
  const TfGame& FWindow;
};

// States of the list folder for failedDraw. TwoFiles and SubFolder both hold two real lists;
// SubFolder adds a directory whose name ends in .txt and so fits the list pattern.
enum class Breakage { NoFolder, TwoFiles, SubFolder };

}  // namespace

// Lets Breakage be used as a column type in the test data. The macro has to stand at global scope,
// after the enum, and before the first addColumn<Breakage>.
Q_DECLARE_METATYPE(Breakage)

class MainWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once before the other tests, so the substitution is in place before a window
  // is created. layout can still expect the family Verdana, as QFont::family() gives the requested
  // name and not the font found for it.
  void initTestCase() { tessivo::SubstituteFonts(); }

  // Qt Test pairs slots by name: a slot ending in _data fills a table, and the slot without the
  // suffix then runs once for each row. Renaming one of the two without the other breaks the pair.
  void layout_data();
  void layout();
  void windowAndKeyboard();

  void focusIsOnAAtStart();
  void keyRouting_data();
  void keyRouting();
  void accentedLetterIsJudged();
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

  void newListsStartsANewGameOnAFreshDraw();
  void newListsKeepsTheKeyboard();
  void failedDraw_data();
  void failedDraw();

  void firstGameStartsOnce_data();
  void firstGameStartsOnce();
};

// ---------------------------------------------------------------------------------------------
// Layout

void MainWindowTest::layout_data() {
  // The numbers hang together. The panels are stacked without gaps, 65 + 96 + 89 + 107 + 66 + 22 =
  // 445, which is the height of Client; its 6-pixel margin on each side gives the window of 645 by
  // 457 that windowAndKeyboard expects. Changing the height of one panel therefore moves the ones
  // below it.
  QTest::addColumn<QString>("component");
  QTest::addColumn<QRect>("geometry");     // relative to the parent; Label3: position only
  QTest::addColumn<QString>("caption");    // null: not checked
  QTest::addColumn<int>("fontPixels");     // 0: not checked
  QTest::addColumn<QColor>("text");        // invalid: not checked
  QTest::addColumn<QColor>("background");  // invalid: not checked; transparent: not filled

  // Taken from the running application's palette and not fixed as numbers, so that the expectation
  // follows the platform the tests run on.
  const QColor tooltip = QApplication::palette().color(QPalette::ToolTipBase);
  // A default QColor is invalid, which layout reads as "not checked". Qt::transparent is a valid
  // colour with alpha 0, so the two can be told apart.
  const QColor none;
  const QColor transparent(Qt::transparent);
  // A null string, unlike the "" of other rows: "" demands an empty caption, while this one skips
  // the caption check.
  const QString any;

  QTest::newRow("Client") << "Client" << QRect(6, 6, 633, 445) << any << 0 << none << none;
  QTest::newRow("Panel1") << "Panel1" << QRect(0, 0, 633, 65)
                          << "Indovina la lettera che manca nella parola :" << 24 << kBlack
                          << tooltip;
  QTest::newRow("pMot") << "pMot" << QRect(0, 65, 633, 96) << any << 48 << kBlue << kYellow;
  // The width and height of 0 are placeholders that layout does not compare for this label.
  QTest::newRow("Label3") << "Label3" << QRect(11, 3, 0, 0) << any << 17 << kRed << transparent;
  QTest::newRow("Panel2") << "Panel2" << QRect(0, 161, 633, 89) << "" << 32 << kYellow << kMaroon;
  QTest::newRow("Label2") << "Label2" << QRect(3, 3, 99, 20) << "Risultato :" << 17 << kWhite
                          << none;
  QTest::newRow("Label1") << "Label1" << QRect(328, 3, 169, 20) << "Il tuo punteggio :" << 17
                          << kWhite << none;
  QTest::newRow("lResultat") << "lResultat" << QRect(8, 32, 306, 49) << "" << 32 << kYellow
                             << kMaroon;
  QTest::newRow("lScore") << "lScore" << QRect(320, 32, 306, 49) << "" << 32 << kYellow << kMaroon;
  QTest::newRow("pClavier") << "pClavier" << QRect(0, 250, 633, 107) << "" << 27 << none << tooltip;
  QTest::newRow("Panel3") << "Panel3" << QRect(0, 357, 633, 66) << "" << 0 << none << kMaroon;
  QTest::newRow("CheckBox1") << "CheckBox1" << QRect(12, 24, 81, 17) << "Facile" << 16 << kWhite
                             << kMaroon;
  QTest::newRow("pSuivant") << "pSuivant" << QRect(96, 8, 120, 45) << "Seguente" << 19 << kBlue
                            << kYellow;
  QTest::newRow("pListe") << "pListe" << QRect(236, 8, 77, 45) << "Liste" << 19 << kBlue << kYellow;
  QTest::newRow("Panel5") << "Panel5" << QRect(320, 8, 135, 45) << "Nuove liste" << 19 << kBlue
                          << kYellow;
  QTest::newRow("pAbout") << "pAbout" << QRect(464, 8, 87, 45) << "Autore" << 19 << kBlue
                          << kYellow;
  QTest::newRow("pQuitter") << "pQuitter" << QRect(560, 8, 59, 45) << "Esci" << 19 << kBlue
                            << kYellow;
  QTest::newRow("Panel4")
      << "Panel4" << QRect(0, 423, 633, 22)
      << "Clicca su una lettera (o premi un tasto sulla tastiera) per completare la parola." << 13
      << kMaroon << tooltip;
  // The four corners of the keyboard, two rows of 13 letters. The columns are 48 pixels apart, so
  // the last one starts at 6 + 12 * 48 = 582, and the rows start at 4 and 54. The one-letter names
  // are not in layout's table of widgets and lead to the letter buttons.
  QTest::newRow("letter A") << "A" << QRect(6, 4, 44, 44) << "A" << 27 << none << none;
  QTest::newRow("letter M") << "M" << QRect(582, 4, 44, 44) << "M" << 27 << none << none;
  QTest::newRow("letter N") << "N" << QRect(6, 54, 44, 44) << "N" << 27 << none << none;
  QTest::newRow("letter Z") << "Z" << QRect(582, 54, 44, 44) << "Z" << 27 << none << none;
}

void MainWindowTest::layout() {
  QFETCH(QString, component);
  QFETCH(QRect, geometry);
  QFETCH(QString, caption);
  QFETCH(int, fontPixels);
  QFETCH(QColor, text);
  QFETCH(QColor, background);

  Fixture f;
  f.WriteAnimals();
  TfGame& w = f.Open();
  QVERIFY(f.desktop.errors.isEmpty());

  // Ties the names of the data rows to the window's members. A new row for a widget needs an entry
  // here with exactly the same name.
  const std::vector<std::pair<QString, QWidget*>> components{
      {u"Client"_s, w.Client},     {u"Panel1"_s, w.Panel1},       {u"pMot"_s, w.pMot},
      {u"Label3"_s, w.Label3},     {u"Panel2"_s, w.Panel2},       {u"Label2"_s, w.Label2},
      {u"Label1"_s, w.Label1},     {u"lResultat"_s, w.lResultat}, {u"lScore"_s, w.lScore},
      {u"pClavier"_s, w.pClavier}, {u"Panel3"_s, w.Panel3},       {u"CheckBox1"_s, w.CheckBox1},
      {u"pSuivant"_s, w.pSuivant}, {u"pListe"_s, w.pListe},       {u"Panel5"_s, w.Panel5},
      {u"pAbout"_s, w.pAbout},     {u"pQuitter"_s, w.pQuitter},   {u"Panel4"_s, w.Panel4}};
  QWidget* widget = nullptr;
  for (const auto& [name, pointer] : components) {
    if (name == component) widget = pointer;
  }
  // Names missing from the table above are taken as letters by their first character, so a
  // misspelt name ends at a letter button and fails on the geometry.
  if (!widget) widget = f.Letter(component.at(0));
  QVERIFY(widget);
  QVERIFY(widget->isVisible());

  if (component == QLatin1String("Label3")) {
    // The list label sizes itself to its text.
    QCOMPARE(widget->pos(), geometry.topLeft());
    // Its size depends on the list name and the font, so it is held against the size hint instead
    // of fixed numbers.
    QCOMPARE(widget->size(), widget->sizeHint());
  } else {
    QCOMPARE(widget->geometry(), geometry);
  }

  if (!caption.isNull()) {
    // Captions are read from labels or from buttons; the check box is a QAbstractButton too. A row
    // that gives a caption to another kind of widget fails at the QVERIFY below.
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

  // Transparent has to be tested first, because it is a valid colour as well and would otherwise
  // be compared with a pixel. A widget that does not fill its background lets its parent show
  // through.
  if (background == QColor(Qt::transparent)) {
    QVERIFY(!widget->autoFillBackground());
  } else if (background.isValid()) {
    // As painted on screen, just inside the top-right corner (clear of bevels and captions).
    const QImage image = w.grab().toImage();
    // For Panel1, 633 wide, the probe is (629, 2) in its own coordinates. It is mapped to the
    // window because the picture is of the whole window; widget and picture coordinates agree at a
    // device pixel ratio of 1.
    const QPoint probe = widget->mapTo(&w, QPoint(widget->width() - 4, 2));
    QCOMPARE(image.pixelColor(probe), background);
  }
}

void MainWindowTest::windowAndKeyboard() {
  // The window is fixed at its size, its caption is the list-file pattern and the list label
  // names the active list; the keyboard holds the 26 letters in order.
  Fixture f;
  f.WriteAnimals();
  TfGame& w = f.Open();

  // Equal minimum and maximum sizes are what keeps the user from resizing the window.
  QCOMPARE(w.size(), QSize(645, 457));
  QCOMPARE(w.minimumSize(), QSize(645, 457));
  QCOMPARE(w.maximumSize(), QSize(645, 457));
  QCOMPARE(w.windowTitle(), f.Caption());
  QCOMPARE(w.font().pixelSize(), 27);
  QVERIFY(w.font().bold());

  // The list label names the list whose word is on screen.
  const QString entry = f.Shown().first;
  // Follows WriteAnimals, where each word stands in one list only. An unknown word leaves the name
  // empty, and the check below then prints the text on screen.
  const QString list = entry == QLatin1String("BASSOTTO")   ? QStringLiteral("Cani")
                       : entry == QLatin1String("PERSIANO") ? QStringLiteral("Gatti")
                       : entry == QLatin1String("PASSERO")  ? QStringLiteral("Uccelli")
                                                            : QString();
  QVERIFY2(!list.isEmpty(), qPrintable(f.Word()));
  QCOMPARE(w.Label3->text(), list + QStringLiteral(" :"));

  QCOMPARE(w.FLetters->buttons().size(), 26);
  // Checks that id i carries the letter 'A' + i. Fixture::Letter and FocusName rely on this, so a
  // fault here would mislead the other tests as well.
  for (int i = 0; i < 26; ++i) {
    QAbstractButton* button = w.FLetters->button(i);
    QVERIFY(button);
    QCOMPARE(button->text(), QString(QLatin1Char(char('A' + i))));
    QCOMPARE(button->parentWidget(), w.pClavier);
    QCOMPARE(button->size(), QSize(44, 44));
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
  }
  QCOMPARE(w.pClavier->cursor().shape(), Qt::PointingHandCursor);
  // Easy mode is on when the window opens. The other tests count on it: those that need it off
  // click the check box once.
  QVERIFY(w.CheckBox1->isChecked());
  QVERIFY(w.pSuivant->isVisible());
}

// ---------------------------------------------------------------------------------------------
// Keys and clicks

void MainWindowTest::focusIsOnAAtStart() {
  Fixture f;
  f.WriteSameLists({"MELA"});
  f.Open();
  // The starting point of the tests that go on without setting the focus, such as seguente and
  // newListsKeepsTheKeyboard.
  QCOMPARE(f.FocusName(), QStringLiteral("A"));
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

  // The modifiers travel through the table as int, so keyRouting converts them back before sending
  // the key.
  const int none = Qt::NoModifier;
  const QString cb = QStringLiteral("CheckBox1");
  // clang-format off
  QTest::newRow("letter, focus on A")          << "A" << int(Qt::Key_K) << none << "k" << Wrong("K") << 1 << "A" << true;
  QTest::newRow("letter, focus on Facile")     << cb  << int(Qt::Key_K) << none << "k" << Wrong("K") << 1 << cb  << true;
  QTest::newRow("capital letter")              << "A" << int(Qt::Key_K) << int(Qt::ShiftModifier) << "K" << Wrong("K") << 1 << "A" << true;
  QTest::newRow("digit")                       << "A" << int(Qt::Key_7) << none << "7" << Wrong("7") << 1 << "A" << true;
  // With Ctrl held, the typed text is the control character 1 and not "a", and it is that
  // character which is judged.
  QTest::newRow("Ctrl+A")                      << "A" << int(Qt::Key_A) << int(Qt::ControlModifier) << "\x01" << Wrong("\x01") << 1 << "A" << true;
  // One key, two judgements: the space as a typed character, then A because Space also clicks the
  // focused button. `result` holds only the last one, so the count of 2 is what shows that the
  // space was judged as well.
  QTest::newRow("Space on A: space, then A")   << "A" << int(Qt::Key_Space) << none << " " << Wrong("A") << 2 << "A" << true;
  // Space is judged and also switches the check box off. The word is still expected to stay, so
  // the judgement falls while easy mode is on.
  QTest::newRow("Space on Facile")             << cb  << int(Qt::Key_Space) << none << " " << Wrong(" ") << 1 << cb  << false;
  // Here Enter stands for a click on the focused letter and its "\r" is not judged. With the focus
  // on the check box, two rows down, "\r" is judged and the box keeps its state.
  QTest::newRow("Enter on A: A once")          << "A" << int(Qt::Key_Return) << none << "\r" << Wrong("A") << 1 << "A" << true;
  QTest::newRow("keypad Enter on T: T once")   << "T" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << Wrong("T") << 1 << "T" << true;
  QTest::newRow("Enter on Facile")             << cb  << int(Qt::Key_Return) << none << "\r" << Wrong("\r") << 1 << cb  << true;
  QTest::newRow("Escape")                      << "A" << int(Qt::Key_Escape) << none << "\x1b" << Wrong("\x1b") << 1 << "A" << true;
  QTest::newRow("Backspace")                   << "A" << int(Qt::Key_Backspace) << none << "\b" << Wrong("\b") << 1 << "A" << true;
  // Tab and Shift+Tab move round a ring of 27 stops, the 26 letters and the check box. They are
  // not judged, even where they carry the text "\t".
  QTest::newRow("Tab on A")                    << "A" << int(Qt::Key_Tab) << none << "\t" << "" << 0 << "B" << true;
  QTest::newRow("Tab on Z")                    << "Z" << int(Qt::Key_Tab) << none << "\t" << "" << 0 << cb  << true;
  QTest::newRow("Tab on Facile wraps")         << cb  << int(Qt::Key_Tab) << none << "\t" << "" << 0 << "A" << true;
  QTest::newRow("Shift+Tab on B")              << "B" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "" << 0 << "A" << true;
  QTest::newRow("Shift+Tab on A wraps")        << "A" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "" << 0 << cb  << true;
  QTest::newRow("Shift+Tab on Facile")         << cb  << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << "" << 0 << "Z" << true;
  // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift; both have to move backwards.
  QTest::newRow("Shift+Tab as Tab with Shift") << "C" << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << "\t" << "" << 0 << "B" << true;
  // The arrows walk the letters alone and leave out the check box: Right on Z goes to A, where Tab
  // goes to Facile. They follow the alphabet and not the picture, so Down on M gives N although Z
  // is the button below M.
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
  Fixture f(Script({0, 0}));
  f.WriteSameLists({"MELA"});
  f.Open();
  QCOMPARE(f.Word(), QStringLiteral("_ELA"));

  f.FocusTarget(focus)->setFocus(Qt::OtherFocusReason);
  // The focus has to have arrived before the key is sent, as the same key gives different results
  // on a letter and on the check box.
  QTRY_COMPARE(f.FocusName(), focus);

  f.Type(Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));

  QCOMPARE(f.Result(), result);
  // Each wrong character beeps once, so the beeps count the judgements, even when a later result
  // has replaced the earlier one on screen.
  QCOMPARE(f.desktop.beeps, judged);
  // The score counts words and not tries: two wrong characters on the same word still give "0 /
  // 1". It stays empty until something is judged.
  QCOMPARE(f.Score(), judged > 0 ? QStringLiteral("0 / 1") : QString());
  QCOMPARE(f.FocusName(), focusAfter);
  QCOMPARE(f.window->CheckBox1->isChecked(), facileAfter);
  QCOMPARE(f.Word(), QStringLiteral("_ELA"));
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::accentedLetterIsJudged() {
  // An accented letter is judged as itself: it matches a hidden "È" only in its own case.
  Fixture f(Script({0, 5}));
  // Byte C8 is "È" in code page 1252, and position 5 of the word is that letter. The escape ends
  // the literal on purpose: a following character from 0 to 9 or A to F would be read as part of
  // it.
  f.WriteSameLists({"PERCH\xC8"});
  f.Open();
  QCOMPARE(f.Word(), QStringLiteral("PERCH_"));

  // Both events carry the same key code, Key_Egrave, and differ in text and modifier; the expected
  // results follow the text.
  QTest::sendKeyEvent(QTest::Click, f.window->windowHandle(), Qt::Key_Egrave, QStringLiteral("è"),
                      {});
  QCOMPARE(f.Result(), Wrong(QStringLiteral("è")));
  QCOMPARE(f.desktop.beeps, 1);

  QTest::sendKeyEvent(QTest::Click, f.window->windowHandle(), Qt::Key_Egrave, QStringLiteral("È"),
                      Qt::ShiftModifier);
  QCOMPARE(f.Result(), Right(QStringLiteral("È")));
  QCOMPARE(f.Word(), QStringLiteral("PERCHÈ"));
  // The wrong try before does not cost the point in easy mode: the score goes from "0 / 1" to "1 /
  // 1" on the same word. These checks run without returning to the event loop, so the pause cannot
  // end in between.
  QCOMPARE(f.Score(), QStringLiteral("1 / 1"));
}

void MainWindowTest::clickFocus_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("focusAfter");

  // The rows start with the focus on K and not on A, so that a focus left alone can be told from
  // one set back to the first letter.
  QTest::newRow("Seguente panel") << "pSuivant"
                                  << "K";
  QTest::newRow("word panel") << "pMot"
                              << "K";
  QTest::newRow("score panel") << "lScore"
                               << "K";
  QTest::newRow("title panel") << "Panel1"
                               << "K";
  QTest::newRow("keyboard background") << "pClavier"
                                       << "K";
  QTest::newRow("letter Q") << "Q"
                            << "Q";
  QTest::newRow("Facile") << "CheckBox1"
                          << "CheckBox1";
}

void MainWindowTest::clickFocus() {
  // Clicking a letter button moves the focus to it; clicking a panel leaves the focus alone.
  QFETCH(QString, target);
  QFETCH(QString, focusAfter);

  Fixture f(Script({0, 0}));
  f.WriteSameLists({"MELA"});
  TfGame& w = f.Open();
  f.Letter(u'K')->setFocus(Qt::OtherFocusReason);
  QTRY_COMPARE(f.FocusName(), QStringLiteral("K"));

  QWidget* widget = target == QLatin1String("pSuivant")   ? w.pSuivant
                    : target == QLatin1String("pMot")     ? w.pMot
                    : target == QLatin1String("lScore")   ? w.lScore
                    : target == QLatin1String("Panel1")   ? w.Panel1
                    : target == QLatin1String("pClavier") ? w.pClavier
                                                          : f.FocusTarget(target);
  // Away from the letters on the keyboard's panel.
  const QPoint at = widget == w.pClavier ? w.pClavier->mapTo(&w, QPoint(630, 104)) : f.At(widget);
  // The point (630, 104) of the 633 by 107 panel lies clear of the buttons: the last column ends
  // at 582 + 44 = 626 and the lower row at 54 + 44 = 98.
  QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, at);
  QCOMPARE(f.FocusName(), focusAfter);
}

void MainWindowTest::eachPressOfADoubleClickOnALetterCounts() {
  Fixture f(Script({0, 0}));
  f.WriteSameLists({"MELA"});
  f.Open();
  f.DoubleClick(f.Letter(u'Y'));
  // Two wrong answers, one for each press. A fast player who hits the same letter twice loses
  // neither press, unlike on Seguente, where a double click skips once.
  QCOMPARE(f.desktop.beeps, 2);
  QCOMPARE(f.Result(), Wrong("Y"));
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
  // The score counts a word as right if it was completed in the end, so five wrong tries still
  // give 5/5 in easy mode. With easy mode off the first word is lost for good, and 4/5 remain.
  QTest::newRow("keys, easy mode") << true << true << "5/5";
  QTest::newRow("clicks, easy mode off") << false << false << "4/5";
  QTest::newRow("keys, easy mode off") << true << false << "4/5";
}

void MainWindowTest::wholeGame() {
  QFETCH(bool, byKeys);
  QFETCH(bool, easy);
  QFETCH(QString, finalScore);

  const QStringList words{u"CANE"_s, u"GATTO"_s, u"TOPO"_s, u"LUPO"_s, u"ORSO"_s};
  // The seed decides the order and the hidden letters, and the test does not know them: it reads
  // each word back with Shown(). No two of the five words differ in just one letter, so that
  // reading has a single answer.
  Fixture f(std::make_unique<SeededRandom>(11));
  std::vector<std::string> list;
  // toStdString gives UTF-8, which equals code page 1252 only for ASCII, so these words have to
  // stay free of accents.
  for (const QString& word : words) list.push_back(word.toStdString());
  f.WriteSameLists(list);
  // A short pause keeps the test quick, as it goes through up to five of them.
  TfGame& w = f.Open(20);
  if (!easy) f.Click(w.CheckBox1);
  QCOMPARE(w.CheckBox1->isChecked(), easy);

  // Keys are sent in lower case and clicks on capital buttons, yet the same results are expected
  // from both: a typed letter from a to z is judged as its capital.
  auto offer = [&](QChar letter) {
    if (byKeys) {
      f.TypeLetter(letter);
    } else {
      f.Click(f.Letter(letter));
    }
  };

  QStringList played;
  int wrong = 0;
  for (int i = 0; i < words.size(); ++i) {
    // Has to be read before a letter is offered, because the completed word no longer shows what
    // was hidden.
    const auto [entry, hidden] = f.Shown();
    QVERIFY2(!entry.isEmpty(), qPrintable(f.Word()));
    played << entry;
    QVERIFY(f.desktop.messages.isEmpty());

    // With easy mode on, this runs for each of the five words and leaves 5 beeps; with it off,
    // only for the first, leaving 1.
    if (easy || i == 0) {
      offer(OtherLetter(hidden));
      ++wrong;
      QCOMPARE(f.Result(), Wrong(OtherLetter(hidden)));
      QCOMPARE(f.desktop.beeps, wrong);
      // A wrong answer brings no pause, so the next word is already on screen when the loop starts
      // again.
      if (!easy) continue;  // moved on to the next word
      QCOMPARE(f.Shown().first, entry);
    }
    offer(hidden);
    QCOMPARE(f.Result(), Right(hidden));
    QCOMPARE(f.Word(), entry);
    QVERIFY(w.IsPausing());
    // Waiting lets the event loop run, and with it the end of the pause, which brings the next
    // word or the closing message.
    QTRY_VERIFY(!w.IsPausing());
  }

  // Compares the whole list, so the message has to come exactly once. It writes the score without
  // spaces, "5/5", while the panel shows "5 / 5"; the check of the panel below converts it.
  QCOMPARE(f.desktop.messages,
           QStringList{u"La partita è finita. Il tuo punteggio è di "_s + finalScore});
  // The ended game stays on screen, the last word whole, and judges nothing more.
  const QString lastWord = f.Word();
  QCOMPARE(lastWord, played.last());
  // The order depends on the random source, so both lists are sorted before they are compared.
  // Equal lists mean that each word was played once and none was left out.
  played.sort();
  QStringList expected = words;
  expected.sort();
  QCOMPARE(played, expected);
  QCOMPARE(f.Result(), QString());
  QCOMPARE(f.Score(), QString(finalScore).replace(QLatin1Char('/'), QStringLiteral(" / ")));
  // The letters include the first letter of each of the five words, so a game still judging would
  // react to at least some of them.
  for (const QChar letter : QStringLiteral("CGTLOAEKZ")) offer(letter);
  f.Type(Qt::Key_Return, QStringLiteral("\r"));
  f.Click(w.pSuivant);
  // Longer than the 20 ms pause, so a late effect of the input above, such as a second message,
  // would have appeared by now.
  QTest::qWait(50);
  QCOMPARE(f.desktop.beeps, wrong);
  QCOMPARE(f.desktop.messages.size(), 1);
  QCOMPARE(f.Word(), lastWord);
  QCOMPARE(f.Result(), QString());
  QVERIFY(!w.IsPausing());
  QVERIFY(f.desktop.errors.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Easy mode and skip

void MainWindowTest::facileShowsAndHidesSeguente() {
  Fixture f(Script({0, 0}));
  f.WriteSameLists({"MELA", "PERA"});
  TfGame& w = f.Open();
  QVERIFY(w.pSuivant->isVisible());

  f.Click(w.CheckBox1);
  // Seguente belongs to easy mode: with the mode off a wrong answer already moves on, and the
  // panel is hidden.
  QVERIFY(!w.CheckBox1->isChecked());
  QVERIFY(!w.pSuivant->isVisible());

  f.Click(w.CheckBox1);
  QVERIFY(w.CheckBox1->isChecked());
  QVERIFY(w.pSuivant->isVisible());
  // The switch changes nothing in the game.
  QCOMPARE(f.Asked(), 1);
}

void MainWindowTest::wrongAnswer_data() {
  QTest::addColumn<bool>("easy");
  QTest::addColumn<QString>("wordAfter");
  QTest::addColumn<int>("asked");

  // Same wrong letter in both rows. In easy mode CANE stays with one word asked; without it the
  // next word is on screen and two have been asked.
  QTest::newRow("easy mode keeps the word") << true << "_ANE" << 1;
  QTest::newRow("easy mode off moves on") << false << "_OPO" << 2;
}

void MainWindowTest::wrongAnswer() {
  QFETCH(bool, easy);
  QFETCH(QString, wordAfter);
  QFETCH(int, asked);

  // CANE with its C hidden, then TOPO with its T hidden.
  Fixture f(Script({0, 0, 0, 0}));
  // The second pair 0, 0 is expected to give TOPO and not GATTO. This fits a list where the last
  // word takes the place of the one just played: CANE goes, TOPO moves to position 0. Reordering
  // the words changes what the numbers mean.
  f.WriteSameLists({"CANE", "GATTO", "TOPO"});
  TfGame& w = f.Open();
  QCOMPARE(f.Word(), QStringLiteral("_ANE"));
  if (!easy) f.Click(w.CheckBox1);

  f.Click(f.Letter(u'K'));
  QCOMPARE(f.Word(), wordAfter);
  QCOMPARE(f.Result(), Wrong("K"));
  // The score still says one word although two may have been asked, since the second has not been
  // judged yet.
  QCOMPARE(f.Score(), QStringLiteral("0 / 1"));
  QCOMPARE(f.desktop.beeps, 1);
  QCOMPARE(f.Asked(), asked);
  QVERIFY(!w.IsPausing());
}

void MainWindowTest::seguente_data() {
  QTest::addColumn<QStringList>("gestures");
  QTest::addColumn<int>("skips");

  QTest::newRow("click") << QStringList{u"click"_s} << 1;
  QTest::newRow("double click counts once") << QStringList{u"double"_s} << 1;
  QTest::newRow("two clicks") << QStringList{u"click"_s, u"click"_s} << 2;
  QTest::newRow("released outside") << QStringList{u"outside"_s} << 0;
  QTest::newRow("right button") << QStringList{u"right"_s} << 0;
  // Three words allow two skips; the third click is expected to change neither the word nor the
  // number of words asked.
  QTest::newRow("no skip past the last word")
      << QStringList{u"click"_s, u"click"_s, u"click"_s} << 2;
}

void MainWindowTest::seguente() {
  // Seguente is a panel that acts as a button for the mouse: a left press released inside it.
  QFETCH(QStringList, gestures);
  QFETCH(int, skips);

  // CANE, then GATTO, then TOPO, each with its first letter hidden.
  Fixture f(Script({0, 0, 1, 0, 0, 0}));
  // The pairs 1, 0 and 0, 0 pick from what is left after CANE. With TOPO moved to position 0,
  // number 1 gives GATTO, and then 0 gives TOPO, the only one left.
  f.WriteSameLists({"CANE", "GATTO", "TOPO"});
  TfGame& w = f.Open();
  QCOMPARE(f.Word(), QStringLiteral("_ANE"));

  QWindow* native = w.windowHandle();
  const QPoint inside = f.At(w.pSuivant);
  // Just inside the neighbouring panel Liste, so the release falls on another widget that acts on
  // clicks.
  const QPoint outside = w.pListe->mapTo(&w, QPoint(2, 2));
  for (const QString& gesture : gestures) {
    if (gesture == QLatin1String("click")) {
      f.Click(w.pSuivant);
    } else if (gesture == QLatin1String("double")) {
      f.DoubleClick(w.pSuivant);
    } else if (gesture == QLatin1String("outside")) {
      // Pressed on Seguente, dragged away and released there. This is how a user takes back a
      // click, so no skip may follow.
      QTest::mousePress(native, Qt::LeftButton, {}, inside);
      QTest::mouseMove(native, outside);
      QTest::mouseRelease(native, Qt::LeftButton, {}, outside);
    } else if (gesture == QLatin1String("right")) {
      f.Click(w.pSuivant, Qt::RightButton);
    }
  }

  const QStringList words{u"_ANE"_s, u"_ATTO"_s, u"_OPO"_s};
  QCOMPARE(f.Word(), words.at(skips));
  // The first word counts as asked, so no skip gives 1 and two skips give 3.
  QCOMPARE(f.Asked(), 1 + skips);
  // A skip judges nothing.
  QCOMPARE(f.Result(), QString());
  QCOMPARE(f.Score(), QString());
  QCOMPARE(f.FocusName(), QStringLiteral("A"));
}

// ---------------------------------------------------------------------------------------------
// The pause after a right answer

void MainWindowTest::pauseHoldsInput_data() {
  QTest::addColumn<QStringList>("held");  // "key:x" types x, "click:X" clicks X, "double:X"
  QTest::addColumn<QString>("wordAfter");
  QTest::addColumn<QString>("result");
  QTest::addColumn<QString>("score");
  QTest::addColumn<int>("beeps");

  // The words come in the order CANE, GATTO, TOPO, each with its first letter hidden.
  QTest::newRow("nothing: result emptied, next word") << QStringList{} << "_ATTO"
                                                      << ""
                                                      << "1 / 1" << 0;
  QTest::newRow("typed, then clicked")
      << QStringList{u"key:x"_s, u"click:Y"_s} << "_ATTO" << Wrong("Y") << "1 / 2" << 2;
  // The same two inputs as in the row above in reverse order. The last result on screen changes
  // from Y to X, which shows that keys and clicks share one queue and are not handled in two
  // groups.
  QTest::newRow("clicked, then typed")
      << QStringList{u"click:Y"_s, u"key:x"_s} << "_ATTO" << Wrong("X") << "1 / 2" << 2;
  QTest::newRow("double click on a letter")
      << QStringList{u"double:Y"_s} << "_ATTO" << Wrong("Y") << "1 / 2" << 2;
  QTest::newRow("Space on the focused A")
      << QStringList{u"key: "_s} << "_ATTO" << Wrong("A") << "1 / 2" << 2;
  // The held g completes GATTO, giving 2 / 2 and a second pause; K has to wait for that one too
  // and is then wrong for TOPO, giving 2 / 3 and a single beep.
  QTest::newRow("right letter held: next pause, then the rest")
      << QStringList{u"key:g"_s, u"click:K"_s} << "_OPO" << Wrong("K") << "2 / 3" << 1;
  // G completes GATTO and t completes TOPO, the last word. The game ends, so the word stays whole
  // and the result is emptied.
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

  Fixture f(Script({0, 0, 1, 0, 0, 0}));
  f.WriteSameLists({"CANE", "GATTO", "TOPO"});
  // Long enough for the input below to be sent and checked before the pause is over.
  TfGame& w = f.Open(200);
  QCOMPARE(f.Word(), QStringLiteral("_ANE"));

  f.TypeLetter(u'c');
  QVERIFY(w.IsPausing());
  QCOMPARE(f.Word(), QStringLiteral("CANE"));
  QCOMPARE(f.Result(), Right("C"));
  QCOMPARE(f.Score(), QStringLiteral("1 / 1"));

  for (const QString& action : held) {
    // Cuts at the first colon, so "key: " gives the action "key" and a single space as its letter.
    const QString what = action.section(QLatin1Char(':'), 0, 0);
    const QString letter = action.section(QLatin1Char(':'), 1);
    if (what == QLatin1String("key")) {
      f.Type(letter == QLatin1String(" ")
                 ? Qt::Key_Space
                 : Qt::Key(Qt::Key_A + letter.at(0).toUpper().unicode() - 'A'),
             letter);
    } else if (what == QLatin1String("click")) {
      f.Click(f.Letter(letter.at(0)));
    } else {
      f.DoubleClick(f.Letter(letter.at(0)));
    }
  }
  // Nothing was judged yet.
  QVERIFY(w.IsPausing());
  // The screen still shows the answered word and no beep has sounded, even with wrong letters
  // among the held input.
  QCOMPARE(f.Word(), QStringLiteral("CANE"));
  QCOMPARE(f.Result(), Right("C"));
  QCOMPARE(f.desktop.beeps, 0);

  // For rows with a right letter held, one pause is followed by another. The checks below rely on
  // IsPausing() staying true until the held input has been worked through, so that the wait cannot
  // end between two pauses.
  QTRY_VERIFY_WITH_TIMEOUT(!w.IsPausing(), 5000);
  QCOMPARE(f.Word(), wordAfter);
  QCOMPARE(f.Result(), result);
  QCOMPARE(f.Score(), score);
  QCOMPARE(f.desktop.beeps, beeps);
  // Only the row that completes all three words ends the game, so it alone expects the closing
  // message.
  const bool ended = score == QLatin1String("3 / 3");
  QCOMPARE(f.desktop.messages.size(), ended ? 1 : 0);
  QVERIFY(f.desktop.errors.isEmpty());
}

void MainWindowTest::pauseLastsOneSecondAndKeepsPainting() {
  // The pause lasts one second by default; meanwhile the event loop runs and the new texts are
  // painted.
  Fixture f(Script({0, 0}));
  f.WriteSameLists({"CANE", "GATTO"});
  // Passing 0 leaves the pause unset, so that the window's default is measured and not the short
  // pause of the other tests.
  f.Create(0);
  f.Show();
  TfGame& w = *f.window;
  PaintWatcher watcher(w.pMot, w);
  bool timerFiredDuringPause = false;

  // Started before the click, so the measured time covers the whole pause. Only the lower limit is
  // checked; the long timeout below leaves room for a slow machine.
  QElapsedTimer clock;
  clock.start();
  f.Click(f.Letter(u'C'));
  QVERIFY(w.IsPausing());
  // The timer can fire only if the event loop runs. A pause that blocked the thread would delay it
  // until IsPausing() is false again, and the flag would stay false.
  QTimer::singleShot(50, &w, [&] { timerFiredDuringPause = w.IsPausing(); });

  QTRY_VERIFY_WITH_TIMEOUT(!w.IsPausing(), 10000);
  QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
  QVERIFY(timerFiredDuringPause);
  // The word panel changes from the word with its gap to the whole word, and this must reach the
  // screen before the pause ends.
  QVERIFY(watcher.paintsDuringPause > 0);
  QCOMPARE(f.Result(), QString());
}

// ---------------------------------------------------------------------------------------------
// New lists

void MainWindowTest::newListsStartsANewGameOnAFreshDraw() {
  Fixture f;
  f.WriteSameLists({"CANE"});
  TfGame& w = f.Open();
  // Gives the result and the score a text first, so that their being empty after the new draw
  // means something.
  f.Click(f.Letter(u'K'));
  QCOMPARE(f.Result(), Wrong("K"));
  QCOMPARE(f.Score(), QStringLiteral("0 / 1"));

  // The folder now holds other lists: the new draw must take them.
  fs::remove_all(f.ListFolder());
  // None of these words is in the old list, so a game still played from CANE would be noticed.
  f.WriteAnimals();
  f.Click(w.Panel5);

  QVERIFY(f.desktop.errors.isEmpty());
  QCOMPARE(f.Result(), QString());
  QCOMPARE(f.Score(), QString());
  QCOMPARE(w.windowTitle(), f.Caption());
  const auto [entry, hidden] = f.Shown();
  const QStringList animals{u"BASSOTTO"_s, u"PERSIANO"_s, u"PASSERO"_s};
  QVERIFY2(animals.contains(entry), qPrintable(f.Word()));
  const QStringList names{u"Cani :"_s, u"Gatti :"_s, u"Uccelli :"_s};
  // The two lists run in parallel: PERSIANO is at position 1 in the first and its label "Gatti :"
  // at position 1 in the second.
  QCOMPARE(w.Label3->text(), names.at(animals.indexOf(entry)));
  QCOMPARE(f.Asked(), 1);

  // Completing the word shows that the new game really judges answers; the score starts again and
  // does not go on from "0 / 1".
  f.Click(f.Letter(hidden));
  QCOMPARE(f.Result(), Right(hidden));
  QCOMPARE(f.Score(), QStringLiteral("1 / 1"));
}

void MainWindowTest::newListsKeepsTheKeyboard() {
  // After any number of new draws the keyboard is the same 26 letters: Tab visits them and the
  // check box, then wraps around.
  Fixture f;
  f.WriteAnimals();
  TfGame& w = f.Open();
  for (int i = 0; i < 5; ++i) f.Click(w.Panel5);
  QVERIFY(f.desktop.errors.isEmpty());

  QCOMPARE(w.FLetters->buttons().size(), 26);
  // Counts the child widgets besides the button group, so buttons left behind by an earlier draw
  // would show up even if the group had forgotten them.
  QCOMPARE(w.pClavier->findChildren<QAbstractButton*>().size(), 26);
  QCOMPARE(f.FocusName(), QStringLiteral("A"));
  QStringList visited;
  // 29 steps from A: 25 for B to Z, one for the check box and three more to A, B and C, to see
  // that the second round starts like the first.
  for (int i = 0; i < 29; ++i) {
    f.Type(Qt::Key_Tab, QStringLiteral("\t"));
    visited << f.FocusName();
  }
  QStringList expected;
  for (char c = 'B'; c <= 'Z'; ++c) expected << QString(QLatin1Char(c));
  expected << u"CheckBox1"_s << u"A"_s << u"B"_s << u"C"_s;
  QCOMPARE(visited, expected);
  QCOMPARE(f.desktop.beeps, 0);
}

void MainWindowTest::failedDraw_data() {
  QTest::addColumn<Breakage>("breakage");
  QTest::addColumn<bool>("atStartUp");
  QTest::addColumn<QString>("error");

  const QString tooFew = QStringLiteral("ci sono solo 2 liste di parole");
  const QString noList = QStringLiteral("non c'è nessuna lista di parole");
  const QString denied = QStringLiteral("File access denied");
  // Each kind of damage is tried twice, when the window opens and during a running game, as the
  // failure meets a different state of the window each time.
  QTest::newRow("start-up, no list folder") << Breakage::NoFolder << true << noList;
  QTest::newRow("start-up, two list files") << Breakage::TwoFiles << true << tooFew;
  // x.txt fits the list pattern and brings the number of matches to three, so the expected error
  // is about access and not about too few lists.
  QTest::newRow("start-up, a sub-folder x.txt") << Breakage::SubFolder << true << denied;
  QTest::newRow("new lists, no list folder") << Breakage::NoFolder << false << noList;
  QTest::newRow("new lists, two list files") << Breakage::TwoFiles << false << tooFew;
  QTest::newRow("new lists, a sub-folder x.txt") << Breakage::SubFolder << false << denied;
}

void MainWindowTest::failedDraw() {
  // A draw that fails shows one error; the window stays usable, and a draw from the repaired
  // folder starts a game.
  QFETCH(Breakage, breakage);
  QFETCH(bool, atStartUp);
  QFETCH(QString, error);

  Fixture f;
  auto breakFolder = [&] {
    // Removing a folder that does not exist is no error, so this works at start-up as well, before
    // a list has been written.
    fs::remove_all(f.ListFolder());
    if (breakage == Breakage::NoFolder) return;
    f.WriteList("uno.txt", {"CANE"});
    f.WriteList("due.txt", {"GATTO"});
    if (breakage == Breakage::SubFolder) fs::create_directory(f.ListFolder() / "x.txt");
  };

  if (atStartUp) {
    breakFolder();
    // The draw happens while the window is being shown, so the error has been recorded by the time
    // Open returns.
    f.Open();
  } else {
    f.WriteSameLists({"CANE"});
    f.Open();
    f.Click(f.Letter(u'K'));
    QCOMPARE(f.Score(), QStringLiteral("0 / 1"));
    QVERIFY(f.desktop.errors.isEmpty());
    breakFolder();
    f.Click(f.window->Panel5);
    // The result and score were emptied before the draw.
    QCOMPARE(f.Result(), QString());
    // Even though the draw fails, the old score does not stay on screen as if the old game were
    // still running.
    QCOMPARE(f.Score(), QString());
  }
  TfGame& w = *f.window;
  // Exactly one error for one failed draw; the same count is checked again after the input below
  // and after the repaired draw.
  QCOMPARE(f.desktop.errors.size(), 1);
  QVERIFY2(f.desktop.errors.at(0).contains(error), qPrintable(f.desktop.errors.at(0)));
  QCOMPARE(w.windowTitle(), f.Caption());
  QVERIFY(w.isVisible());
  QCOMPARE(w.FLetters->buttons().size(), 26);

  // Keys, clicks and the commands do nothing harmful.
  for (const QChar letter : QStringLiteral("cak")) f.TypeLetter(letter);
  f.Type(Qt::Key_Space, QStringLiteral(" "));
  f.Type(Qt::Key_Return, QStringLiteral("\r"));
  f.Click(f.Letter(u'C'));
  f.Click(w.pSuivant);
  // Switches easy mode off, so that the letter clicked afterwards takes the other path, where a
  // wrong answer would move on. The mode is switched back on before the folder is repaired.
  f.Click(w.CheckBox1);
  QVERIFY(!w.pSuivant->isVisible());
  f.Click(f.Letter(u'E'));
  // Gives events still waiting a chance to run, so a delayed pause, error or message would be
  // caught by the checks below.
  QTest::qWait(20);
  QVERIFY(!w.IsPausing());
  QCOMPARE(f.desktop.errors.size(), 1);
  QVERIFY(f.desktop.messages.isEmpty());
  f.Click(w.CheckBox1);

  // Repaired, the next draw starts a game.
  fs::remove_all(f.ListFolder());
  f.WriteAnimals();
  f.Click(w.Panel5);
  QCOMPARE(f.desktop.errors.size(), 1);
  // With no game nothing could be matched here, so an entry that is not empty shows that a word
  // from the new lists is on screen.
  const auto [entry, hidden] = f.Shown();
  QVERIFY2(!entry.isEmpty(), qPrintable(f.Word()));
  QVERIFY(w.Label3->text().endsWith(QStringLiteral(" :")));
  QCOMPARE(f.Asked(), 1);
  f.Click(f.Letter(hidden));
  QCOMPARE(f.Result(), Right(hidden));
  QCOMPARE(f.Score(), QStringLiteral("1 / 1"));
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
  f.WriteSameLists({"CANE", "GATTO", "TOPO"});
  TfGame& w = f.Open();
  // The skip sets the count to 2. If showing or activating the window started another game, the
  // count would fall back to 1.
  f.Click(w.pSuivant);
  QCOMPARE(f.Asked(), 2);
  const QString word = f.Word();

  if (what == QLatin1String("hide")) {
    // Hiding and showing again delivers another show event to the same window, the event that
    // started the first game.
    w.hide();
    QTRY_VERIFY(!w.isVisible());
    f.Show();
  } else {
    // Lives only in this block. It has to become active first, so that the window under test
    // really loses its activation and gets it back.
    QWidget other;
    other.resize(100, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
  }

  QCOMPARE(f.Asked(), 2);
  // The same word as before, besides the same count, so the running game was neither replaced nor
  // moved on.
  QCOMPARE(f.Word(), word);
  QVERIFY(f.desktop.errors.isEmpty());
}

// Supplies main() with an application object and runs the slots of the class. The .moc file has to
// be included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
