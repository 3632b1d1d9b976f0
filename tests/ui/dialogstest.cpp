// The list chooser, the About box and the desktop's mail link, on Qt's offscreen platform.
//
// The dialogs are modal: a test opens one by clicking its panel on the main window, and a timer
// that fires inside the dialog's own event loop drives it (clicks, keys, closing) and notes what
// it shows. A dialog the driver leaves open is rejected, so a failing check never hangs the run.
// The pause after a right answer is ended by the window's input gate, never waited out.

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "childwidget.h"
#include "core/settings.h"
#include "lists/listfolder.h"
#include "platform/inputgate.h"
#include "platform/panelbutton.h"
#include "platform/qtdesktop.h"
#include "platform/qttexts.h"
#include "platform/theme.h"
#include "support/testsupport.h"
#include "ui/aboutdialog.h"
#include "ui/listchooser.h"
#include "ui/mainwindow.h"
#include "windowfixture.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;
using tessivo::AboutDialog;
using tessivo::ListChooser;
using tessivo::MainWindow;
using tessivo::PanelButton;
using tessivo::Words;
using tessivo::test::childOf;
using tessivo::test::FakeDesktop;
using tessivo::test::ScriptedRandom;
using tessivo::test::TempDir;

namespace {

// One list file of the fixture: its name, its bytes on disk (CR LF), its list name and its words
// in list order.
struct ListFixture {
  std::string file;
  std::string bytes;
  QString name;
  QStringList sorted;
};

const std::vector<ListFixture>& fixtureLists() {
  static const std::vector<ListFixture> lists = {
      {"animali.txt",
       "GATTO\r\nCANE\r\nAPE\r\n",
       QStringLiteral("animali"),
       {QStringLiteral("APE"), QStringLiteral("CANE"), QStringLiteral("GATTO")}},
      // Written in code page 1252, as older lists are.
      {"parole varie.txt",
       u"PERCHÉ\r\nCITTÀ\r\nCAFFÈ\r\nBLU\r\n"_s.toLatin1().toStdString(),
       QStringLiteral("parole varie"),
       {QStringLiteral("BLU"), QStringLiteral("CAFFÈ"), QStringLiteral("CITTÀ"),
        QStringLiteral("PERCHÉ")}},
      // The list name ends at the first ".txt"; the word PERA is in it twice.
      {"frutta.txt.txt",
       "PERA\r\nMELA\r\nPERA\r\nFICO\r\n",
       QStringLiteral("frutta"),
       {QStringLiteral("FICO"), QStringLiteral("MELA"), QStringLiteral("PERA"),
        QStringLiteral("PERA")}},
  };
  return lists;
}

const ListFixture& fixtureList(int n) {
  return fixtureLists()[static_cast<std::size_t>(n - 1)];
}

QStringList wordsShown(const ListChooser* chooser) {
  const QAbstractItemModel* model = childOf<QListView>(chooser, "words")->model();
  QStringList words;
  for (int row = 0; row < model->rowCount(); ++row) words << model->index(row, 0).data().toString();
  return words;
}

PanelButton* listButton(const ListChooser* chooser, int n) {
  const QByteArray name = "listButton" + QByteArray::number(n);
  return childOf<PanelButton>(chooser, name.constData());
}

QStringList buttonCaptions(const ListChooser* chooser) {
  return {listButton(chooser, 1)->caption(), listButton(chooser, 2)->caption(),
          listButton(chooser, 3)->caption()};
}

// The numbers of the list buttons that are pressed in.
QList<int> checkedLists(const ListChooser* chooser) {
  QList<int> checked;
  for (int n = 1; n <= 3; ++n) {
    if (listButton(chooser, n)->isChecked()) checked << n;
  }
  return checked;
}

// Every word of the three lists of the fixture.
Words allWords() {
  Words all;
  for (const auto& list : fixtureLists()) {
    all.insert(all.end(), list.sorted.begin(), list.sorted.end());
  }
  return all;
}

// The list entry behind the game's word, with its hidden letter.
std::optional<tessivo::test::ShownEntry> shownEntry(const tessivo::GameSession& session) {
  return tessivo::test::entryBehind(allWords(), session.game().shownWord());
}

bool isCentredOnScreen(const QWidget& window) {
  const QPoint centre = window.screen()->availableGeometry().center();
  const QPoint delta = window.frameGeometry().center() - centre;
  return std::abs(delta.x()) <= 1 && std::abs(delta.y()) <= 1;
}

// A key pressed and released on `window`'s native window, as the windowing system delivers it:
// the window's shortcuts are matched first, then the focused control gets it.
void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QString text;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      text = u"\r"_s;
      break;
    case Qt::Key_Escape:
      text = u"\x1b"_s;
      break;
    case Qt::Key_Tab:
      text = u"\t"_s;
      break;
    case Qt::Key_Space:
      text = u" "_s;
      break;
    default:
      if (key >= Qt::Key_0 && key <= Qt::Key_9) text = QChar(u'0' + (key - Qt::Key_0));
      if (key >= Qt::Key_A && key <= Qt::Key_Z) text = QChar(u'a' + (key - Qt::Key_A));
      break;
  }
  QTest::sendKeyEvent(QTest::Click, window->windowHandle(), key, text, modifiers);
}

// Makes `window` the active window, as a desktop does with a dialog that opens (offscreen leaves
// the focus where it was), so that its shortcuts work and its focused control shows its focus.
bool activate(QWidget* window) {
  window->activateWindow();
  return QTest::qWaitFor([&] { return QApplication::activeWindow() == window; });
}

// Opens a modal dialog with `open` and runs `drive` on it. A dialog that `drive` leaves open (a
// failed check returns early) is rejected. Returns whether a dialog of class Dialog came up.
template <typename Dialog, typename Open, typename Drive>
bool runModal(Open open, Drive drive) {
  open();
  auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
  if (!dialog) return false;
  const QPointer<Dialog> alive(dialog);
  drive(dialog);
  if (alive && alive->isVisible()) alive->reject();
  return true;
}

const QString kErrorMessage = QStringLiteral("Si è verificato un errore !!");
const QString kSubject = QStringLiteral("?Subject=A propos de : Tessivo Versione 1.0");

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();

  void chooserFlow_data();
  void chooserFlow();
  void chooserPreview_data();
  void chooserPreview();
  void otherList_data();
  void otherList();
  void otherListStartsInTheUsersFolder();
  void chooserKeys_data();
  void chooserKeys();
  void chooserShortcuts_data();
  void chooserShortcuts();
  void chooserTabOrder();
  void chooserToggleShowsTheList();
  void keepInPlayTakesAToggle();
  void chooserOptionsSideBySide_data();
  void chooserOptionsSideBySide();
  void listNameWithAmpersand();
  void dialogsByShortcut();
  void chooserKeepsPlaceAndSize();
  void chooserWordListLayout();
  void emptyListConfirmed_data();
  void emptyListConfirmed();
  void longWordsAreShownCut_data();
  void longWordsAreShownCut();

  void qtTextsInItalian();
  void wordListFocusLeavesAccentsInView();

  void aboutTexts();
  void aboutMailLink_data();
  void aboutMailLink();
  void aboutMailLinkByKeyboard_data();
  void aboutMailLinkByKeyboard();
  void aboutClosing_data();
  void aboutClosing();
  void aboutIsFreshEachTime();

  void desktopMailLink_data();
  void desktopMailLink();
  void desktopBoxes_data();
  void desktopBoxes();

 private:
  fs::path listPath(int n) const {
    return m_f->dir.path() / "tutte_le_liste" / fixtureList(n).file;
  }
  QString programFolder() const { return QString::fromStdString(m_f->dir.path().string()); }
  bool openChooser(const std::function<void(ListChooser*)>& drive) {
    return runModal<ListChooser>(
        [this] {
          QTest::mouseClick(childOf<QAbstractButton>(m_f->window.get(), "lists"), Qt::LeftButton);
        },
        drive);
  }
  bool openAbout(const std::function<void(AboutDialog*)>& drive) {
    return runModal<AboutDialog>(
        [this] {
          QTest::mouseClick(childOf<QAbstractButton>(m_f->window.get(), "about"), Qt::LeftButton);
        },
        drive);
  }
  void playRightThenWrong();
  void openProgram(const std::vector<std::pair<std::string, std::string>>& files,
                   const std::vector<int>& game);
  // Ends the pause after a right answer at once.
  void endPause() { childOf<tessivo::InputGate>(m_f->window.get(), "inputGate")->endPause(); }
  QString mainText(const char* name) const {
    return childOf<QLabel>(m_f->window.get(), name)->text();
  }
  // What the main window shows and where its game stands: word, result, score, list label and
  // "score/asked" of the game.
  QStringList mainWindowState() const {
    return {mainText("wordPanel"), mainText("result"), mainText("score"), mainText("listLabel"),
            QStringLiteral("%1/%2")
                .arg(m_f->session->game().score())
                .arg(m_f->session->game().asked())};
  }
  // Checks that the main window shows a new game on list `n` of the fixture.
  void verifyNewGameOn(int n);
  QAbstractButton* letter(char32_t c) const {
    const QByteArray name = "letter" + QString::fromUcs4(&c, 1).toUtf8();
    return childOf<QAbstractButton>(m_f->window.get(), name.constData());
  }

  std::unique_ptr<tessivo::test::WindowFixture> m_f;
};

void DialogsTest::initTestCase() {
  tessivo::applyLook();
}

// A program folder with three lists; the draw is scripted so that list n is fixtureLists()[n - 1].
void DialogsTest::init() {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& list : fixtureLists()) files.emplace_back(list.file, list.bytes);
  openProgram(files, {});
  const auto shown = shownEntry(*m_f->session);
  QVERIFY(shown);
  QVERIFY(fixtureList(1).sorted.contains(shown->entry));
  QCOMPARE(mainText("listLabel"), fixtureList(1).name + QStringLiteral(" :"));
}

// A program folder with three list files (name, bytes), drawn in the order given; the numbers of
// `game` then pick the words and hidden letters of the first game.
void DialogsTest::openProgram(const std::vector<std::pair<std::string, std::string>>& files,
                              const std::vector<int>& game) {
  cleanup();
  m_f = std::make_unique<tessivo::test::WindowFixture>();
  fs::create_directory(m_f->listFolder());
  for (const auto& [name, bytes] : files) m_f->dir.write("tutte_le_liste/" + name, bytes);

  const auto found = tessivo::findListFiles(tessivo::listFolderIn(programFolder()));
  QVERIFY(std::holds_alternative<QStringList>(found));
  const QStringList& names = std::get<QStringList>(found);
  QCOMPARE(names.size(), 3);
  std::vector<int> numbers;
  for (const auto& file : files) {
    numbers.push_back(static_cast<int>(names.indexOf(QString::fromStdString(file.first))));
  }
  numbers.insert(numbers.end(), game.begin(), game.end());
  m_f->random = std::make_unique<ScriptedRandom>(numbers);
  m_f->create();
  m_f->chooser();
  m_f->window->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_f->window.get()));
  QCOMPARE(m_f->desktop.errors, QStringList());
}

void DialogsTest::cleanup() {
  m_f.reset();
}

// Puts a game under way with something to lose: a point, a second word and a wrong answer on it.
void DialogsTest::playRightThenWrong() {
  const auto shown = shownEntry(*m_f->session);
  QVERIFY(shown);
  const char32_t right = shown->hidden;
  QVERIFY(right >= U'A' && right <= U'Z');
  letter(right)->click();
  QVERIFY(m_f->window->isPausing());
  endPause();
  QVERIFY(!m_f->window->isPausing());
  const auto next = shownEntry(*m_f->session);
  QVERIFY(next);
  letter(next->hidden == U'Z' ? U'Y' : U'Z')->click();
  QCOMPARE(m_f->session->game().score(), 1);
  QCOMPARE(m_f->session->game().asked(), 2);
  QVERIFY(!mainText("result").isEmpty());
  QVERIFY(!mainText("score").isEmpty());
}

void DialogsTest::verifyNewGameOn(int n) {
  QCOMPARE(mainText("listLabel"), fixtureList(n).name + QStringLiteral(" :"));
  QCOMPARE(mainText("result"), QString());
  QCOMPARE(mainText("score"), QString());
  QCOMPARE(m_f->session->game().score(), 0);
  QCOMPARE(m_f->session->game().asked(), 1);
  const auto entry = shownEntry(*m_f->session);
  QVERIFY2(entry && fixtureList(n).sorted.contains(entry->entry),
           "the word on display is not one of the list confirmed");
}

void DialogsTest::chooserFlow_data() {
  // Each opening of the chooser is a list of steps: "1" to "3" click a list's button, then
  // "Conferma", "Annulla", "Esc" or "close" (the title bar's close box) ends the opening. A
  // list picked is shown in the chooser only; "Conferma" starts a new game on the list on
  // display, any other end leaves the main window as it was.
  QTest::addColumn<QList<QStringList>>("openings");
  QTest::addColumn<int>("removedList");         // list whose file is deleted; 0 for none
  QTest::addColumn<int>("removedBefore");       // ... before this opening (from 0)
  QTest::addColumn<QList<int>>("shownAtOpen");  // whose words, and button, each opening shows
  QTest::addColumn<QStringList>("captions");    // the buttons at the last opening
  QTest::addColumn<int>("played");              // the list played afterwards
  QTest::addColumn<int>("errors");              // reports that the removed list is gone

  const QStringList names = {fixtureList(1).name, fixtureList(2).name, fixtureList(3).name};
  const QStringList firstCaptions = {QStringLiteral("Lista 1"), QStringLiteral("Lista 2"),
                                     QStringLiteral("Lista 3")};
  const QString ok = QStringLiteral("Conferma");
  const QString cancel = QStringLiteral("Annulla");
  const QString esc = QStringLiteral("Esc");
  const QString closeBox = QStringLiteral("close");
  const QString l1 = QStringLiteral("1"), l2 = QStringLiteral("2"), l3 = QStringLiteral("3");

  QTest::newRow("Conferma at once: a new game on the same list")
      << QList<QStringList>{{ok}} << 0 << 0 << QList<int>{1} << names << 1 << 0;
  QTest::newRow("list 2, list 3 (a word twice), Conferma: list 3 played")
      << QList<QStringList>{{l2, l3, ok}} << 0 << 0 << QList<int>{1} << names << 3 << 0;
  QTest::newRow("list 2, list 1, Conferma: a new game on list 1")
      << QList<QStringList>{{l2, l1, ok}} << 0 << 0 << QList<int>{1} << names << 1 << 0;
  QTest::newRow("list 2, Annulla: the main window as it was")
      << QList<QStringList>{{l2, cancel}} << 0 << 0 << QList<int>{1} << names << 1 << 0;
  QTest::newRow("list 3, Esc: the main window as it was")
      << QList<QStringList>{{l3, esc}} << 0 << 0 << QList<int>{1} << names << 1 << 0;
  QTest::newRow("list 3, close box: the main window as it was")
      << QList<QStringList>{{l3, closeBox}} << 0 << 0 << QList<int>{1} << names << 1 << 0;
  QTest::newRow("reopened after list 3 and Annulla: shows the list played")
      << QList<QStringList>{{l3, cancel}, {cancel}} << 0 << 0 << QList<int>{1, 1} << names << 1
      << 0;
  QTest::newRow("reopened after list 2 and Conferma: shows list 2, Annulla keeps it")
      << QList<QStringList>{{l2, ok}, {l3, cancel}} << 0 << 0 << QList<int>{1, 2} << names << 2
      << 0;
  QTest::newRow("list 2 file gone at first opening: it and list 3 keep their captions")
      << QList<QStringList>{{l2, ok}} << 2 << 0 << QList<int>{1}
      << QStringList{names[0], firstCaptions[1], firstCaptions[2]} << 2 << 1;
  QTest::newRow("list 1 file gone at first opening: no button named")
      << QList<QStringList>{{l3, cancel}} << 1 << 0 << QList<int>{1} << firstCaptions << 1 << 1;
  QTest::newRow("list 3 file gone after an opening: its words still playable")
      << QList<QStringList>{{cancel}, {l3, ok}} << 3 << 1 << QList<int>{1, 1} << names << 3 << 1;
}

void DialogsTest::chooserFlow() {
  QFETCH(QList<QStringList>, openings);
  QFETCH(int, removedList);
  QFETCH(int, removedBefore);
  QFETCH(QList<int>, shownAtOpen);
  QFETCH(QStringList, captions);
  QFETCH(int, played);
  QFETCH(int, errors);

  playRightThenWrong();
  if (QTest::currentTestFailed()) return;

  QList<QStringList> shownAtOpenSeen;
  QList<QList<int>> checkedAtOpenSeen;
  QStringList captionsSeen;
  for (int i = 0; i < openings.size(); ++i) {
    if (removedList != 0 && removedBefore == i) QVERIFY(fs::remove(listPath(removedList)));
    const QStringList& steps = openings[i];
    const QStringList before = mainWindowState();
    const bool opened = openChooser([&](ListChooser* chooser) {
      shownAtOpenSeen << wordsShown(chooser);
      checkedAtOpenSeen << checkedLists(chooser);
      captionsSeen = buttonCaptions(chooser);
      for (const QString& step : steps) {
        if (step == QLatin1String("Conferma")) {
          QTest::mouseClick(childOf<QPushButton>(chooser, "confirm"), Qt::LeftButton);
        } else if (step == QLatin1String("Annulla")) {
          QTest::mouseClick(childOf<QPushButton>(chooser, "cancel"), Qt::LeftButton);
        } else if (step == QLatin1String("Esc")) {
          pressKey(chooser, Qt::Key_Escape);
        } else if (step == QLatin1String("close")) {
          chooser->close();
        } else {
          const int n = step.toInt();
          QTest::mouseClick(listButton(chooser, n), Qt::LeftButton);
          QCOMPARE(wordsShown(chooser), fixtureList(n).sorted);
          QCOMPARE(checkedLists(chooser), QList<int>{n});
          QCOMPARE(mainWindowState(), before);  // shown in the chooser only
        }
      }
      QVERIFY2(!chooser->isVisible(), "the last step did not close the chooser");
    });
    QVERIFY(opened);
    if (QTest::currentTestFailed()) return;
    if (steps.last() != QLatin1String("Conferma")) QCOMPARE(mainWindowState(), before);
  }

  QList<QStringList> expectedAtOpen;
  QList<QList<int>> expectedChecked;
  for (const int n : shownAtOpen) {
    expectedAtOpen << fixtureList(n).sorted;
    expectedChecked << QList<int>{n};
  }
  QCOMPARE(shownAtOpenSeen, expectedAtOpen);
  QCOMPARE(checkedAtOpenSeen, expectedChecked);
  QCOMPARE(captionsSeen, captions);
  QStringList gone;
  if (removedList != 0) {
    const ListFixture& removed = fixtureList(removedList);
    const QString path =
        tessivo::listFolderIn(programFolder()) + QString::fromStdString(removed.file);
    gone = QStringList(
        errors,
        QStringLiteral("La lista \"%1\" (file \"%2\") non esiste più").arg(removed.name, path));
  }
  QCOMPARE(m_f->desktop.errors, gone);

  const bool confirmed = std::any_of(openings.begin(), openings.end(), [](const QStringList& s) {
    return s.last() == QLatin1String("Conferma");
  });
  if (confirmed) {
    verifyNewGameOn(played);
  } else {
    QCOMPARE(mainText("listLabel"), fixtureList(played).name + QStringLiteral(" :"));
    QCOMPARE(m_f->session->game().score(), 1);
    QCOMPARE(m_f->session->game().asked(), 2);
  }
}

void DialogsTest::chooserPreview_data() {
  // However a list is picked (a click, Alt and its number, Enter or Space on its focused
  // button), the chooser shows its words with its button pressed in, and the main window stays
  // as it was (word, result, score, label, the game's score); "Conferma" then starts a new game
  // on it, "Annulla", Esc and the close box leave the main window as it was.
  QTest::addColumn<QString>("pick");
  QTest::addColumn<int>("list");
  QTest::addColumn<QString>("end");

  QTest::newRow("click list 2, Annulla") << u"click"_s << 2 << u"Annulla"_s;
  QTest::newRow("Alt+3, Esc") << u"Alt"_s << 3 << u"Esc"_s;
  QTest::newRow("Enter on list 2, close box") << u"Enter"_s << 2 << u"close"_s;
  QTest::newRow("Space on list 3, Annulla") << u"Space"_s << 3 << u"Annulla"_s;
  QTest::newRow("click list 3, Conferma") << u"click"_s << 3 << u"Conferma"_s;
  QTest::newRow("Alt+2, Conferma") << u"Alt"_s << 2 << u"Conferma"_s;
  QTest::newRow("Enter on list 3, Conferma") << u"Enter"_s << 3 << u"Conferma"_s;
  QTest::newRow("Space on list 2, Conferma") << u"Space"_s << 2 << u"Conferma"_s;
}

void DialogsTest::chooserPreview() {
  QFETCH(QString, pick);
  QFETCH(int, list);
  QFETCH(QString, end);

  playRightThenWrong();
  if (QTest::currentTestFailed()) return;
  const QStringList before = mainWindowState();
  QStringList shown;
  QList<int> checked;
  QStringList duringPreview;
  QVERIFY(openChooser([&](ListChooser* chooser) {
    QVERIFY(activate(chooser));
    PanelButton* button = listButton(chooser, list);
    if (pick == QLatin1String("click")) {
      QTest::mouseClick(button, Qt::LeftButton);
    } else if (pick == QLatin1String("Alt")) {
      pressKey(chooser, Qt::Key(Qt::Key_0 + list), Qt::AltModifier);
    } else {
      button->setFocus(Qt::TabFocusReason);
      QCOMPARE(QApplication::focusWidget(), button);
      pressKey(chooser, pick == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Space);
    }
    // A shortcut clicks its button a moment later.
    QTRY_COMPARE(wordsShown(chooser), fixtureList(list).sorted);
    QTRY_VERIFY(!button->isDown());
    shown = wordsShown(chooser);
    checked = checkedLists(chooser);
    duringPreview = mainWindowState();

    if (end == QLatin1String("Conferma")) {
      QTest::mouseClick(childOf<QPushButton>(chooser, "confirm"), Qt::LeftButton);
    } else if (end == QLatin1String("Annulla")) {
      QTest::mouseClick(childOf<QPushButton>(chooser, "cancel"), Qt::LeftButton);
    } else if (end == QLatin1String("Esc")) {
      pressKey(chooser, Qt::Key_Escape);
    } else {
      chooser->close();
    }
    QVERIFY2(!chooser->isVisible(), "the chooser stayed open");
  }));
  QCOMPARE(shown, fixtureList(list).sorted);
  QCOMPARE(checked, QList<int>{list});
  QCOMPARE(duringPreview, before);
  if (end == QLatin1String("Conferma")) {
    verifyNewGameOn(list);
  } else {
    QCOMPARE(mainWindowState(), before);
  }
}

void DialogsTest::otherList_data() {
  // "Altra lista…" reads a list file from anywhere as a drawn list is read and shows its words,
  // no list button pressed in; "Conferma" plays it. A file that cannot be read is reported, and
  // the chooser goes on showing what it showed.
  QTest::addColumn<QByteArray>("bytes");   // the file chosen; empty: a folder is chosen
  QTest::addColumn<QStringList>("words");  // shown after the choice; empty: an error
  QTest::addColumn<QString>("error");

  QTest::newRow("UTF-8 with accents, letters beyond code page 1252 too")
      << u"CITTÀ\nČEVAPČIČI\nCANE\nPERCHÉ\n"_s.toUtf8()
      << QStringList{u"CANE"_s, u"ČEVAPČIČI"_s, u"CITTÀ"_s, u"PERCHÉ"_s} << QString();
  QTest::newRow("a folder: reported, the chooser stays")
      << QByteArray() << QStringList{}
      << u"La lista \"mia lista\" (\"%1\") è una cartella, non un file di testo"_s;
}

void DialogsTest::otherList() {
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, words);
  QFETCH(QString, error);

  TempDir elsewhere;
  const std::string path = (elsewhere.path() / "mia lista.txt").string();
  if (bytes.isEmpty()) {
    fs::create_directory(path);
  } else {
    elsewhere.write("mia lista.txt", bytes.toStdString());
  }
  m_f->desktop.fileChosen = QString::fromStdString(path);
  const QStringList before = mainWindowState();
  QStringList shown;
  QList<int> checked;
  const bool confirm = !words.isEmpty();
  QVERIFY(openChooser([&](ListChooser* chooser) {
    QTest::mouseClick(listButton(chooser, 2), Qt::LeftButton);
    QTest::mouseClick(childOf<QPushButton>(chooser, "otherList"), Qt::LeftButton);
    QVERIFY2(chooser->isVisible(), "the chooser closed");
    shown = wordsShown(chooser);
    checked = checkedLists(chooser);
    QTest::mouseClick(childOf<QPushButton>(chooser, confirm ? "confirm" : "cancel"),
                      Qt::LeftButton);
  }));
  if (!confirm) {
    QCOMPARE(m_f->desktop.errors, QStringList{error.arg(QString::fromStdString(path))});
    QCOMPARE(shown, fixtureList(2).sorted);
    QCOMPARE(checked, QList<int>{2});
    QCOMPARE(mainWindowState(), before);
    return;
  }
  QCOMPARE(m_f->desktop.errors, QStringList());
  QCOMPARE(shown, words);
  QCOMPARE(checked, QList<int>{});
  QCOMPARE(mainText("listLabel"), u"mia lista :"_s);
  QCOMPARE(m_f->session->game().asked(), 1);
  const auto entry = tessivo::test::entryBehind(Words(words.begin(), words.end()),
                                                m_f->session->game().shownWord());
  QVERIFY(entry);
}

void DialogsTest::otherListStartsInTheUsersFolder() {
  // The file dialog opens in the user's list folder when she has one, else in her home folder;
  // a dialog closed without a choice changes nothing.
  TempDir home;
  const std::string userFolder = (home.path() / "dati/tessivo/tutte_le_liste/").string();
  const std::string dataHome = (home.path() / "dati").string();
  tessivo::test::ScopedEnvironment environment(
      {{"HOME", home.path().c_str()}, {"XDG_DATA_HOME", dataHome.c_str()}});
  m_f->desktop.fileChosen.clear();
  for (const bool made : {false, true}) {
    if (made) fs::create_directories(userFolder);
    QVERIFY(openChooser([&](ListChooser* chooser) {
      QTest::mouseClick(childOf<QPushButton>(chooser, "otherList"), Qt::LeftButton);
      QCOMPARE(wordsShown(chooser), fixtureList(1).sorted);
      QVERIFY(chooser->isVisible());
    }));
  }
  QCOMPARE(m_f->desktop.fileDialogFolders,
           (QStringList{QString::fromStdString(home.path().string()),
                        QString::fromStdString(userFolder)}));
  QVERIFY(m_f->desktop.errors.isEmpty());
}

void DialogsTest::chooserKeys_data() {
  // Neither button is the default button: only a focused button takes Enter. Esc cancels the
  // chooser wherever the focus is.
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("focus");
  QTest::addColumn<bool>("closes");
  QTest::addColumn<bool>("accepted");

  const QString list = QStringLiteral("list");
  const QString listButton = QStringLiteral("list button");
  const QString ok = QStringLiteral("Conferma");
  const QString cancel = QStringLiteral("Annulla");
  QTest::newRow("Esc on the word list cancels") << int(Qt::Key_Escape) << list << true << false;
  QTest::newRow("Esc on a list button cancels")
      << int(Qt::Key_Escape) << listButton << true << false;
  QTest::newRow("Esc on Conferma cancels") << int(Qt::Key_Escape) << ok << true << false;
  QTest::newRow("Esc on Annulla cancels") << int(Qt::Key_Escape) << cancel << true << false;
  QTest::newRow("Enter on the word list stays") << int(Qt::Key_Return) << list << false << false;
  QTest::newRow("keypad Enter on the word list stays")
      << int(Qt::Key_Enter) << list << false << false;
  QTest::newRow("Enter on Conferma presses it") << int(Qt::Key_Return) << ok << true << true;
  QTest::newRow("keypad Enter on Conferma presses it") << int(Qt::Key_Enter) << ok << true << true;
  QTest::newRow("Enter on Annulla presses it") << int(Qt::Key_Return) << cancel << true << false;
  QTest::newRow("Space on Conferma presses it") << int(Qt::Key_Space) << ok << true << true;
}

void DialogsTest::chooserKeys() {
  QFETCH(int, key);
  QFETCH(QString, focus);
  QFETCH(bool, closes);
  QFETCH(bool, accepted);

  playRightThenWrong();
  if (QTest::currentTestFailed()) return;
  const QStringList before = mainWindowState();
  bool closed = false;
  QVERIFY(openChooser([&](ListChooser* chooser) {
    QWidget* target = focus == QLatin1String("Conferma")  ? childOf<QPushButton>(chooser, "confirm")
                      : focus == QLatin1String("Annulla") ? childOf<QPushButton>(chooser, "cancel")
                      : focus == QLatin1String("list button")
                          ? static_cast<QWidget*>(listButton(chooser, 1))
                          : static_cast<QWidget*>(childOf<QListView>(chooser, "words"));
    target->setFocus();
    QCOMPARE(chooser->focusWidget(), target);
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    closed = !chooser->isVisible();
  }));
  QCOMPARE(closed, closes);
  if (closes) QCOMPARE(m_f->listChooser->result() == QDialog::Accepted, accepted);
  // Only "Conferma" starts a game; otherwise the main window stays as it was.
  if (accepted) {
    verifyNewGameOn(1);
  } else {
    QCOMPARE(mainWindowState(), before);
  }
}

void DialogsTest::chooserShortcuts_data() {
  // Alt and a list's number picks that list through its button's shortcut, wherever the focus
  // is, also after the buttons have been given the lists' names; the button's tooltip names
  // the list file and the key, its accessible description the key.
  QTest::addColumn<QString>("focus");
  QTest::addColumn<QList<int>>("keys");  // 1 to 3: Alt+1 to Alt+3

  QTest::newRow("Alt+2 on the word list") << u"list"_s << QList<int>{2};
  QTest::newRow("Alt+3 on Conferma") << u"Conferma"_s << QList<int>{3};
  QTest::newRow("Alt+2, then Alt+1, on a list button") << u"list button"_s << QList<int>{2, 1};
  QTest::newRow("Alt+1, the list on display") << u"list"_s << QList<int>{1};
}

void DialogsTest::chooserShortcuts() {
  QFETCH(QString, focus);
  QFETCH(QList<int>, keys);

  const QStringList before = mainWindowState();
  QList<QStringList> shown;
  QList<QList<int>> checked;
  QStringList tips;
  QVERIFY(openChooser([&](ListChooser* chooser) {
    QVERIFY(activate(chooser));  // shortcuts work in the active window
    (focus == QLatin1String("list") ? static_cast<QWidget*>(childOf<QListView>(chooser, "words"))
     : focus == QLatin1String("list button") ? static_cast<QWidget*>(listButton(chooser, 3))
                                             : childOf<QPushButton>(chooser, "confirm"))
        ->setFocus();
    for (const int n : keys) {
      pressKey(chooser, Qt::Key(Qt::Key_0 + n), Qt::AltModifier);
      // The button is clicked a moment after the key: wait until it is up again.
      QTRY_VERIFY(listButton(chooser, n)->isDown());
      QTRY_VERIFY(!listButton(chooser, n)->isDown());
      shown << wordsShown(chooser);
      checked << checkedLists(chooser);
    }
    for (int n = 1; n <= 3; ++n) {
      tips << listButton(chooser, n)->toolTip() << listButton(chooser, n)->accessibleDescription();
    }
    QTest::mouseClick(childOf<QPushButton>(chooser, "cancel"), Qt::LeftButton);
  }));
  QList<QStringList> expected;
  QList<QList<int>> expectedChecked;
  for (const int n : keys) {
    expected << fixtureList(n).sorted;
    expectedChecked << QList<int>{n};
  }
  QCOMPARE(shown, expected);
  QCOMPARE(checked, expectedChecked);
  QStringList expectedTips;
  for (int n = 1; n <= 3; ++n) {
    const QString key = u"Alt+"_s + QString::number(n);
    expectedTips << QString::fromStdString(listPath(n).string()) + u'\n' + key << key;
  }
  QCOMPARE(tips, expectedTips);
  QCOMPARE(mainWindowState(), before);  // nothing was judged, nothing changed
}

void DialogsTest::chooserToggleShowsTheList() {
  // A screen reader's or a switch's Toggle on a list button shows that list, as a click does,
  // and names it under the words.
  for (int n = 1; n <= 3; ++n) {
    QStringList shown;
    QString named;
    QVERIFY(openChooser([&](ListChooser* chooser) {
      QAccessibleInterface* button = QAccessible::queryAccessibleInterface(listButton(chooser, n));
      QVERIFY(button && button->actionInterface());
      button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      shown = wordsShown(chooser);
      named = childOf<QLabel>(chooser, "onDisplay")->text();
      chooser->close();
    }));
    QCOMPARE(shown, fixtureList(n).sorted);
    QCOMPARE(named, u"In mostra: "_s + fixtureList(n).name);
  }
}

void DialogsTest::keepInPlayTakesAToggle() {
  // A screen reader's or a switch's Toggle ticks "Gioca sempre con questa lista" as a click
  // does, and the list is kept in play on "Conferma"; a second Toggle lets it go.
  for (const bool keep : {true, false}) {
    QVERIFY(openChooser([&](ListChooser* chooser) {
      auto* box = childOf<QCheckBox>(chooser, "keepInPlay");
      QCOMPARE(box->isChecked(), !keep);
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
      QVERIFY(face && face->actionInterface());
      face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      QCOMPARE(box->isChecked(), keep);
      QTest::mouseClick(childOf<QPushButton>(chooser, "confirm"), Qt::LeftButton);
    }));
    QCOMPARE(m_f->session->lesson().listsInPlay,
             keep ? QStringList{QString::fromStdString(listPath(1).string())} : QStringList{});
    QCOMPARE(tessivo::Settings().lesson().listsInPlay, m_f->session->lesson().listsInPlay);
  }
}

void DialogsTest::chooserOptionsSideBySide_data() {
  // The list on display and the lesson's choices, and the buttons under them, each have a place
  // of their own in their bar, inside it, and each caption's text fits its place.
  QTest::addColumn<QString>("bar");
  QTest::addColumn<int>("controls");  // at least

  QTest::newRow("options") << u"optionBar"_s << 8;
  QTest::newRow("buttons") << u"buttonBar"_s << 4;
}

void DialogsTest::chooserOptionsSideBySide() {
  QFETCH(QString, bar);
  QFETCH(int, controls);

  QList<QPair<QString, QRect>> places;
  QStringList cut;
  QRect inside;
  QVERIFY(openChooser([&](ListChooser* chooser) {
    QWidget* shown = childOf<QWidget>(chooser, qPrintable(bar));
    inside = shown->rect();
    for (QWidget* child : shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isVisible()) continue;
      const auto* label = qobject_cast<QLabel*>(child);
      const auto* button = qobject_cast<QPushButton*>(child);
      const QString name = label ? label->text() : child->objectName();
      places.append({name, child->geometry()});
      const QString text = label ? label->text() : button ? button->text() : QString();
      if (QFontMetrics(child->font()).horizontalAdvance(QString(text).remove(u'&')) >
          child->width()) {
        cut << name;
      }
    }
    chooser->close();
  }));
  QVERIFY(places.size() >= controls);
  for (qsizetype i = 0; i < places.size(); ++i) {
    QVERIFY2(inside.contains(places[i].second), qPrintable(places[i].first));
    for (qsizetype j = i + 1; j < places.size(); ++j) {
      QVERIFY2(!places[i].second.intersects(places[j].second),
               qPrintable(places[i].first + u" / "_s + places[j].first));
    }
  }
  QCOMPARE(cut, QStringList{});
}

void DialogsTest::chooserTabOrder() {
  // The list buttons are tab stops before the word list; Tab goes on to "Conferma" and
  // "Annulla", "Altra lista…" and "Risultati", then round again, Shift+Tab back. The button of the
  // list played is pressed in at opening, in blue; a focused list button shows the focus mark,
  // black on a yellow face and white on the blue one.
  QVERIFY(openChooser([&](ListChooser* chooser) {
    QTest::mouseClick(listButton(chooser, 2), Qt::LeftButton);
    QTest::mouseClick(childOf<QPushButton>(chooser, "confirm"), Qt::LeftButton);
  }));
  QStringList forward, backward;
  QList<int> checkedAtOpen;
  QList<QRgb> ringFocused, ringUnfocused;
  QVERIFY(openChooser([&](ListChooser* chooser) {
    checkedAtOpen = checkedLists(chooser);
    QVERIFY(activate(chooser));
    // A point of the focus mark: just inside the button's 2-pixel edge, halfway down.
    auto ring = [](QWidget* button) {
      return button->grab().toImage().pixel(tessivo::kFocusMarkWidth + 1, button->height() / 2);
    };
    for (int n = 1; n <= 3; ++n) ringUnfocused << ring(listButton(chooser, n));
    listButton(chooser, 1)->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 12; ++i) {
      QWidget* focused = QApplication::focusWidget();
      if (qobject_cast<PanelButton*>(focused)) ringFocused << ring(focused);
      pressKey(chooser, Qt::Key_Tab);
      forward << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"-"_s);
    }
    for (int i = 0; i < 12; ++i) {
      QTest::sendKeyEvent(QTest::Click, chooser->windowHandle(), Qt::Key_Backtab, QString(),
                          Qt::ShiftModifier);
      backward << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                               : u"-"_s);
    }
    chooser->close();
  }));
  QCOMPARE(checkedAtOpen, QList<int>{2});
  QCOMPARE(forward, (QStringList{u"listButton2"_s, u"listButton3"_s, u"words"_s, u"keepInPlay"_s,
                                 u"hide"_s, u"letterCase"_s, u"wordsPerGame"_s, u"confirm"_s,
                                 u"cancel"_s, u"otherList"_s, u"results"_s, u"listButton1"_s}));
  QCOMPARE(backward,
           (QStringList{u"results"_s, u"otherList"_s, u"cancel"_s, u"confirm"_s, u"wordsPerGame"_s,
                        u"letterCase"_s, u"hide"_s, u"keepInPlay"_s, u"words"_s, u"listButton3"_s,
                        u"listButton2"_s, u"listButton1"_s}));
  const QRgb black = QColor(Qt::black).rgb();
  const QRgb yellow = tessivo::kYellow.rgb();
  const QRgb white = QColor(Qt::white).rgb();
  const QRgb blue = tessivo::kBlue.rgb();
  QCOMPARE(ringFocused, (QList<QRgb>{black, white, black}));
  QCOMPARE(ringUnfocused, (QList<QRgb>{yellow, blue, yellow}));
}

void DialogsTest::listNameWithAmpersand() {
  // A list file named "sole & luna.txt" is the list "sole & luna": its button shows the name as
  // it is (the "&" is no keyboard accelerator, and takes no key from the button), a screen
  // reader reads it so, and once confirmed the main window's label shows it.
  openProgram({{"animali.txt", "CANE\r\n"},
               {"sole & luna.txt", "SOLE\r\nLUNA\r\n"},
               {"mare.txt", "ONDA\r\n"}},
              {});
  const QString name = QStringLiteral("sole & luna");
  QString caption, text, accessibleName, tip;
  QKeySequence key;
  QStringList shown;
  QVERIFY(openChooser([&](ListChooser* chooser) {
    PanelButton* button = listButton(chooser, 2);
    caption = button->caption();
    text = button->text();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    QVERIFY(face);
    accessibleName = face->text(QAccessible::Name);
    tip = button->toolTip();
    key = button->shortcut();
    QVERIFY(activate(chooser));
    pressKey(chooser, Qt::Key_2, Qt::AltModifier);
    QTRY_COMPARE(wordsShown(chooser), (QStringList{u"LUNA"_s, u"SOLE"_s}));
    QTRY_VERIFY(!button->isDown());
    QCOMPARE(mainText("listLabel"), u"animali :"_s);
    QTest::mouseClick(childOf<QPushButton>(chooser, "confirm"), Qt::LeftButton);
  }));
  QCOMPARE(caption, name);
  QCOMPARE(text, u"sole && luna"_s);
  QCOMPARE(accessibleName, name);
  QCOMPARE(tip, QString::fromStdString(
                    (m_f->dir.path() / "tutte_le_liste" / "sole & luna.txt").string()) +
                    u"\nAlt+2"_s);
  QCOMPARE(key, QKeySequence(Qt::ALT | Qt::Key_2));
  QCOMPARE(mainText("listLabel"), name + u" :"_s);
  QCOMPARE(m_f->session->game().shownWord().size(), 4);  // a word of "sole & luna"
}

void DialogsTest::dialogsByShortcut() {
  // Alt+L opens the chooser and Alt+A the About box, from the main window's keyboard, through
  // the buttons' shortcuts (each clicks its button a moment after the key).
  QVERIFY(QTest::qWaitForWindowActive(m_f->window.get()));
  QStringList opened;
  QTimer closer;
  closer.setInterval(10);
  connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      opened << QString::fromLatin1(dialog->metaObject()->className());
      dialog->close();
    }
  });
  closer.start();
  pressKey(m_f->window.get(), Qt::Key_L, Qt::AltModifier);
  QTRY_COMPARE(opened.size(), 1);
  QVERIFY(activate(m_f->window.get()));  // as a desktop does when the dialog has closed
  pressKey(m_f->window.get(), Qt::Key_A, Qt::AltModifier);
  QTRY_COMPARE(opened.size(), 2);
  closer.stop();
  QCOMPARE(opened, (QStringList{u"tessivo::ListChooser"_s, u"tessivo::AboutDialog"_s}));
  QCOMPARE(m_f->session->game().asked(), 1);
  QCOMPARE(mainText("result"), QString());
}

void DialogsTest::chooserKeepsPlaceAndSize() {
  QSize contentAtFirstOpening;
  bool centred = false;
  QRect placed;
  QVERIFY(openChooser([&](ListChooser* chooser) {
    contentAtFirstOpening = childOf<QWidget>(chooser, "content")->size();
    centred = isCentredOnScreen(*chooser);
    chooser->move(10, 20);
    chooser->resize(780, 420);
    placed = chooser->geometry();
    QTest::mouseClick(childOf<QPushButton>(chooser, "cancel"), Qt::LeftButton);
  }));
  QCOMPARE(contentAtFirstOpening, QSize(742, 410));
  QVERIFY2(centred, "the first opening is not centred on the screen");
  QCOMPARE(placed.size(), QSize(780, 420));

  for (int opening = 2; opening <= 3; ++opening) {
    QRect again;
    QVERIFY(openChooser([&](ListChooser* chooser) {
      again = chooser->geometry();
      chooser->close();
    }));
    QCOMPARE(again, placed);
  }
}

void DialogsTest::chooserWordListLayout() {
  // Words run down the first column, then the second and the third, and scroll sideways when
  // they do not fit; each column is a third of the list's inner width and each row 23 pixels
  // high, at the first opening and after a resize.
  Words many;
  for (int i = 0; i < 40; ++i) many.push_back(u"PAROLA"_s + QString::number(100 + i));
  QList<QSize> grids;
  QList<int> viewportWidths;
  QStringList shown;
  QList<QPoint> places;
  // A chooser of its own, shown on the fixture's lists with the many words on display.
  FakeDesktop desktop;
  ListChooser own(desktop);
  tessivo::ListDraw draw;
  const QString folder = tessivo::listFolderIn(programFolder());
  for (std::size_t i = 0; i < 3; ++i) {
    const ListFixture& list = fixtureList(static_cast<int>(i) + 1);
    draw.lists[i] = {list.name, folder + QString::fromStdString(list.file),
                     tessivo::makeSnapshot(Words(list.sorted.begin(), list.sorted.end()))};
  }
  QVERIFY(runModal<ListChooser>(
      [&] {
        own.choose(draw, {u"molte"_s, QString(), tessivo::makeSnapshot(many)}, -1, {});
      },
      [&](ListChooser* chooser) {
        QListView* view = childOf<QListView>(chooser, "words");
        shown = wordsShown(chooser);
        grids << view->gridSize();
        viewportWidths << view->viewport()->width();
        QTRY_VERIFY(view->horizontalScrollBar()->maximum() > 0);  // laid out by the event loop
        for (int row = 0; row < view->model()->rowCount(); ++row) {
          places << view->visualRect(view->model()->index(row, 0)).topLeft();
        }
        chooser->resize(chooser->width() + 90, chooser->height() + 60);
        grids << view->gridSize();
        viewportWidths << view->viewport()->width();
        chooser->close();
      }));
  QCOMPARE(shown, QStringList(many.begin(), many.end()));
  QVERIFY(viewportWidths[1] > viewportWidths[0]);
  for (int i = 0; i < grids.size(); ++i) QCOMPARE(grids[i], QSize(viewportWidths[i] / 3, 23));

  const auto secondColumn =
      std::find_if(places.begin(), places.end(), [](const QPoint& p) { return p.x() != 0; });
  const int rows = static_cast<int>(secondColumn - places.begin());
  QVERIFY2(rows > 1 && rows * 3 < places.size(), "the words do not run down the columns");
  for (int i = 0; i < places.size(); ++i) {
    QCOMPARE(places[i], QPoint(i / rows * grids[0].width(), i % rows * 23));
  }
}

void DialogsTest::emptyListConfirmed_data() {
  QTest::addColumn<int>("list");
  QTest::addColumn<QString>("blank");  // the text of list 2, "bianca"
  QTest::newRow("a list of blank lines") << 2 << u"\r\n\r\n\r\n"_s;
  QTest::newRow("a list of words without a letter") << 2 << u"123\r\n  \t\r\n--\r\n'\r\n😀\r\n"_s;
  QTest::newRow("an empty file") << 3 << QString();
}

void DialogsTest::emptyListConfirmed() {
  // A list with no word to show, confirmed in the chooser: the word panel shows its starting
  // text, not the previous word; result and score are empty; input is ignored.
  QFETCH(int, list);
  QFETCH(QString, blank);
  openProgram({{"piena.txt", "CANE\r\n"}, {"bianca.txt", blank.toStdString()}, {"vuota.txt", ""}},
              {0, 0});
  QCOMPARE(mainText("wordPanel"), QStringLiteral("_ANE"));
  letter(U'K')->click();
  QCOMPARE(mainText("score"), QStringLiteral("0 / 1"));

  QVERIFY(openChooser([&](ListChooser* chooser) {
    QTest::mouseClick(listButton(chooser, list), Qt::LeftButton);
    QTest::mouseClick(childOf<QPushButton>(chooser, "confirm"), Qt::LeftButton);
  }));
  QCOMPARE(mainText("listLabel"), QString::fromLatin1(list == 2 ? "bianca :" : "vuota :"));
  QCOMPARE(mainText("wordPanel"), QStringLiteral("Parola da completare"));
  QCOMPARE(mainText("result"), QString());
  QCOMPARE(mainText("score"), QString());

  letter(U'C')->click();
  QTest::mouseClick(childOf<QAbstractButton>(m_f->window.get(), "skip"), Qt::LeftButton);
  QCOMPARE(m_f->desktop.wrongSounds, 1);
  QCOMPARE(mainText("result"), QString());
  QCOMPARE(mainText("wordPanel"), QStringLiteral("Parola da completare"));
  QCOMPARE(m_f->desktop.errors, QStringList());
  QCOMPARE(m_f->desktop.messages, QStringList());
}

void DialogsTest::longWordsAreShownCut_data() {
  // A word of any length is played whole, but the word panel and the chooser lay out at most its
  // first 200 UTF-16 units, then "…"; a character written with two units is not cut in half.
  // The word is "Z" followed by `count` times `filler`.
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("filler");
  QTest::addColumn<QString>("onScreen");  // with "_" for the hidden "Z"

  const QString a = u"A"_s;
  QTest::newRow("199 characters") << 198 << a << u"_"_s + a.repeated(198);
  QTest::newRow("200 characters") << 199 << a << u"_"_s + a.repeated(199);
  QTest::newRow("201 characters") << 200 << a << u"_"_s + a.repeated(199) + u"…"_s;
  QTest::newRow("5,000,000 characters") << 4'999'999 << a << u"_"_s + a.repeated(199) + u"…"_s;
  QTest::newRow("two-unit letters across the cut")
      << 150 << u"𐐨"_s << u"_"_s + u"𐐨"_s.repeated(99) + u"…"_s;
}

void DialogsTest::longWordsAreShownCut() {
  QFETCH(int, count);
  QFETCH(QString, filler);
  QFETCH(QString, onScreen);

  // The long word is list 1's only word; its first character, "Z", is hidden.
  const QString word = u"Z"_s + filler.repeated(count);
  openProgram(
      {{"lunga.txt", (word + u"\r\n"_s).toStdString()}, {"due.txt", "DUE"}, {"tre.txt", "TRE"}},
      {0, 0});
  auto* panel = childOf<QLabel>(m_f->window.get(), "wordPanel");
  QCOMPARE(panel->text(), onScreen);
  QCOMPARE(m_f->session->game().shownWord(), onScreen);

  QStringList shown;
  QVERIFY(openChooser([&](ListChooser* chooser) {
    shown = wordsShown(chooser);
    chooser->close();
  }));
  const QString whole = u"Z"_s + onScreen.mid(1);
  QCOMPARE(shown, QStringList{whole});

  // The hidden "Z" is the right answer; the whole word, cut the same way, is on screen.
  letter(U'Z')->click();
  QCOMPARE(mainText("result"), QStringLiteral("\"Z\" CORRETTO"));
  QCOMPARE(panel->text(), whole);
  endPause();
  QCOMPARE(m_f->desktop.messages.size(), 1);
}

void DialogsTest::qtTextsInItalian() {
  // Qt's own texts, such as those of the file dialog "Altra lista…" opens, are Italian.
  QVERIFY(tessivo::useItalianQtTexts());
  QFileDialog dialog(nullptr, {}, {}, {});
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QCOMPARE(dialog.labelText(QFileDialog::LookIn), u"Cerca in:"_s);
  QCOMPARE(dialog.labelText(QFileDialog::Accept), u"&Apri"_s);
}

void DialogsTest::wordListFocusLeavesAccentsInView() {
  // The focus mark is for buttons: the focused word of the chooser's list keeps the style's thin
  // frame, which does not cover the accent of a capital on the top of its row.
  QVERIFY(openChooser([&](ListChooser* chooser) {
    QVERIFY(activate(chooser));
    QTest::mouseClick(listButton(chooser, 2), Qt::LeftButton);
    auto* words = childOf<QListView>(chooser, "words");
    words->setFocus(Qt::TabFocusReason);
    QVERIFY(words->hasFocus());
    words->setCurrentIndex(words->model()->index(1, 0));  // CAFFÈ
    const QRect row = words->visualRect(words->currentIndex());
    const QImage picture = words->viewport()->grab().toImage();
    const QRgb black = QColor(Qt::black).rgb();
    int blackOnTop = 0;
    for (int x = row.left(); x <= row.right(); ++x) {
      if (picture.pixel(x, row.top() + 1) == black) ++blackOnTop;
    }
    QVERIFY2(blackOnTop < row.width() / 2, "a dark frame runs along the top of the word");
    chooser->close();
  }));
}

void DialogsTest::aboutTexts() {
  QVERIFY(openAbout([&](AboutDialog* about) {
    QCOMPARE(about->parentWidget(), m_f->window.get());
    QCOMPARE(about->windowTitle(), QStringLiteral("Informazioni sull'autore"));
    QCOMPARE(childOf<QLabel>(about, "productName")->text(), QStringLiteral("Tessivo"));
    QCOMPARE(childOf<QLabel>(about, "version")->text(), QStringLiteral("Versione 1.0"));
    const QString developer = QStringLiteral("Sviluppato da ");
    const QString translator = QStringLiteral("Adattato e tradotto da ");
    QVERIFY2(childOf<QLabel>(about, "developer")->text().startsWith(developer) &&
                 childOf<QLabel>(about, "developer")->text().size() > developer.size(),
             qPrintable(childOf<QLabel>(about, "developer")->text()));
    QVERIFY2(childOf<QLabel>(about, "translator")->text().startsWith(translator) &&
                 childOf<QLabel>(about, "translator")->text().size() > translator.size(),
             qPrintable(childOf<QLabel>(about, "translator")->text()));
    QCOMPARE(childOf<QAbstractButton>(about, "mailLink")->text().count(QLatin1Char('@')), 1);
    QCOMPARE(childOf<QLabel>(about, "logo")->pixmap().size(), QSize(113, 45));
    QCOMPARE(childOf<QLabel>(about, "logo")->size(), QSize(113, 45));
    QCOMPARE(childOf<QWidget>(about, "content")->size(), QSize(281, 255));
    QCOMPARE(about->minimumSize(), about->size());
    QCOMPARE(about->maximumSize(), about->size());
    QVERIFY(isCentredOnScreen(*about));
    QTest::mouseClick(childOf<QPushButton>(about, "close"), Qt::LeftButton);
  }));
  QCOMPARE(m_f->desktop.mailLinks, QStringList());
  QCOMPARE(m_f->session->game().asked(), 1);  // the game goes on
}

void DialogsTest::aboutMailLink_data() {
  QTest::addColumn<bool>("taken");  // the desktop's answer
  QTest::addColumn<int>("clicks");

  QTest::newRow("taken") << true << 1;
  QTest::newRow("clicked twice, handed on twice") << true << 2;
  QTest::newRow("refused: message, box stays open") << false << 1;
  QTest::newRow("refused twice: two messages") << false << 2;
}

void DialogsTest::aboutMailLink() {
  QFETCH(bool, taken);
  QFETCH(int, clicks);

  m_f->desktop.mailTaken = taken;
  QString address;
  bool stayedOpen = false;
  QVERIFY(openAbout([&](AboutDialog* about) {
    address = childOf<QAbstractButton>(about, "mailLink")->text();
    for (int i = 0; i < clicks; ++i)
      QTest::mouseClick(childOf<QAbstractButton>(about, "mailLink"), Qt::LeftButton);
    stayedOpen = about->isVisible();
    QTest::mouseClick(childOf<QPushButton>(about, "close"), Qt::LeftButton);
  }));
  QVERIFY(!address.isEmpty());
  QCOMPARE(m_f->desktop.mailLinks,
           QStringList(clicks, QStringLiteral("mailto:") + address + kSubject));
  QCOMPARE(m_f->desktop.messages, taken ? QStringList() : QStringList(clicks, kErrorMessage));
  QVERIFY(stayedOpen);
}

void DialogsTest::aboutMailLinkByKeyboard_data() {
  // The mail link is a tab stop after "Chiudi", and shows its focus; Enter or Space opens it.
  QTest::addColumn<int>("key");
  QTest::newRow("Enter") << int(Qt::Key_Return);
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
  QTest::newRow("Space") << int(Qt::Key_Space);
}

void DialogsTest::aboutMailLinkByKeyboard() {
  QFETCH(int, key);

  QString focusAfterTab;
  bool looksFocused = false;
  bool stayedOpen = false;
  QVERIFY(openAbout([&](AboutDialog* about) {
    // Made the active window as on a desktop (offscreen leaves the focus in the main window).
    about->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), about);
    auto* link = childOf<QAbstractButton>(about, "mailLink");
    const QImage unfocused = link->grab().toImage();
    QCOMPARE(about->focusWidget(), childOf<QPushButton>(about, "close"));
    QTest::sendKeyEvent(QTest::Click, about->windowHandle(), Qt::Key_Tab, u"\t"_s, {});
    focusAfterTab = about->focusWidget() ? about->focusWidget()->objectName() : QString();
    looksFocused = link->grab().toImage() != unfocused;
    QTest::sendKeyEvent(QTest::Click, about->windowHandle(), Qt::Key(key),
                        key == Qt::Key_Space ? u" "_s : u"\r"_s, {});
    stayedOpen = about->isVisible();
    about->close();
  }));
  QCOMPARE(focusAfterTab, QStringLiteral("mailLink"));
  QVERIFY2(looksFocused, "the focused mail link looks as without the focus");
  QCOMPARE(m_f->desktop.mailLinks.size(), 1);
  QVERIFY(m_f->desktop.mailLinks[0].startsWith(QStringLiteral("mailto:")));
  QVERIFY(stayedOpen);
}

void DialogsTest::aboutClosing_data() {
  // "&Chiudi", Esc (wherever the focus is) and the close box end the box.
  QTest::addColumn<QString>("how");

  QTest::newRow("Esc") << QStringLiteral("Esc");
  QTest::newRow("Esc on the focused mail link") << QStringLiteral("Esc on mail link");
  QTest::newRow("Chiudi clicked") << QStringLiteral("click");
  QTest::newRow("Alt+C, the accelerator of Chiudi") << QStringLiteral("Alt+C");
  QTest::newRow("Enter on the focused Chiudi") << QStringLiteral("Enter");
  QTest::newRow("close box") << QStringLiteral("close");
}

void DialogsTest::aboutClosing() {
  QFETCH(QString, how);

  QPointer<AboutDialog> shown;
  bool closed = false;
  QVERIFY(openAbout([&](AboutDialog* about) {
    shown = about;
    if (how == QLatin1String("Esc")) {
      pressKey(about, Qt::Key_Escape);
    } else if (how == QLatin1String("Esc on mail link")) {
      childOf<QAbstractButton>(about, "mailLink")->setFocus();
      pressKey(about, Qt::Key_Escape);
    } else if (how == QLatin1String("click")) {
      QTest::mouseClick(childOf<QPushButton>(about, "close"), Qt::LeftButton);
    } else if (how == QLatin1String("Alt+C")) {
      QVERIFY(activate(about));  // the accelerator works in the active window
      pressKey(about, Qt::Key_C, Qt::AltModifier);
      QTRY_VERIFY(!shown ||
                  !shown->isVisible());  // the button shows itself pressed for a moment first
    } else if (how == QLatin1String("Enter")) {
      childOf<QPushButton>(about, "close")->setFocus();
      QTest::keyClick(childOf<QPushButton>(about, "close"), Qt::Key_Return);
    } else {
      about->close();
    }
    closed = !shown || !shown->isVisible();  // (a box closed goes once the events run)
  }));
  QVERIFY(closed);
  QTRY_VERIFY2(shown.isNull(), "the box outlived its showing");
  QCOMPARE(m_f->desktop.mailLinks, QStringList());
  QCOMPARE(m_f->session->game().asked(), 1);  // the game goes on
}

void DialogsTest::aboutIsFreshEachTime() {
  // Each "Autore" makes a new box, centred, with the texts it starts with; the old one is gone.
  QPointer<AboutDialog> first;
  QVERIFY(openAbout([&](AboutDialog* about) {
    first = about;
    about->setProperty("seen", true);
    childOf<QLabel>(about, "productName")->setText(QStringLiteral("Altro"));
    about->move(about->pos() + QPoint(70, -40));
    QTest::mouseClick(childOf<QPushButton>(about, "close"), Qt::LeftButton);
  }));
  QTRY_VERIFY(first.isNull());

  QVERIFY(openAbout([&](AboutDialog* about) {
    QVERIFY2(!about->property("seen").isValid(), "the first box was shown again");
    QCOMPARE(childOf<QLabel>(about, "productName")->text(), QStringLiteral("Tessivo"));
    QVERIFY(isCentredOnScreen(*about));
    QTest::mouseClick(childOf<QAbstractButton>(about, "mailLink"), Qt::LeftButton);
    about->close();
  }));
  QCOMPARE(m_f->desktop.mailLinks.size(), 1);
  QVERIFY(m_f->desktop.mailLinks[0].contains(QStringLiteral("Tessivo Versione 1.0")));
}

void DialogsTest::desktopMailLink_data() {
  // The real desktop layer against a stand-in xdg-open that notes its arguments, then waits for
  // the test's go-ahead before it exits with the given status.
  QTest::addColumn<int>("exitCode");      // -1: no xdg-open on PATH
  QTest::addColumn<bool>("askerGone");    // the asking object is deleted before the answer
  QTest::addColumn<int>("answer");        // 1 taken, 0 not taken, -1 no answer at all
  QTest::addColumn<bool>("boxInAnswer");  // the answer runs an event loop, as a message box does

  QTest::newRow("exit 0: taken") << 0 << false << 1 << false;
  QTest::newRow("exit 3: not taken") << 3 << false << 0 << false;
  QTest::newRow("exit 3: not taken, a box shown in the answer") << 3 << false << 0 << true;
  QTest::newRow("no xdg-open: not taken") << -1 << false << 0 << false;
  QTest::newRow("asker gone before the answer: no call") << 0 << true << -1 << false;
}

void DialogsTest::desktopMailLink() {
  QFETCH(int, exitCode);
  QFETCH(bool, askerGone);
  QFETCH(int, answer);
  QFETCH(bool, boxInAnswer);

  const TempDir bin;
  const QString log = QString::fromStdString((bin.path() / "arguments").string());
  if (exitCode >= 0) {
    // Notes its arguments, one a line between < and >, then waits for the go-ahead (10 s at
    // most, so that a caller blocking on it gets it back) and exits with the row's status.
    const std::string script = "#!/bin/sh\nDIR='" + bin.path().string() +
                               "'\nCODE=" + std::to_string(exitCode) + "\n" + R"(
printf '%s\n' "$#" > "$DIR/arguments.new"
for a in "$@"; do printf '<%s>\n' "$a" >> "$DIR/arguments.new"; done
/bin/mv "$DIR/arguments.new" "$DIR/arguments"
n=0
while [ ! -e "$DIR/gate" ] && [ $n -lt 500 ]; do /bin/sleep 0.02; n=$((n + 1)); done
: > "$DIR/ending"
exit $CODE
)";
    fs::permissions(bin.write("xdg-open", script).toStdString(), fs::perms::owner_all);
  }
  const QByteArray path = qgetenv("PATH");
  const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
  qputenv("PATH", QFile::encodeName(QString::fromStdString(bin.path().string())));

  const QString link = QStringLiteral("mailto:tessivo@example.org") + kSubject;
  tessivo::QtDesktop desktop;
  auto asker = std::make_unique<QObject>();
  int answers = 0;
  bool taken = false;
  bool boxClosed = false;
  desktop.openMailLink(link, asker.get(), [&](bool t) {
    ++answers;
    taken = t;
    if (boxInAnswer) {
      // The error box's event loop: the ended opener must not be answered for a second time.
      QEventLoop box;
      QTimer::singleShot(300, &box, &QEventLoop::quit);
      box.exec();
      boxClosed = true;
    }
  });

  if (exitCode >= 0) {
    // The call came back before the opener ended, and the event loop runs while it waits.
    QCOMPARE(answers, 0);
    const QObject scope;
    bool ticked = false;
    QTimer::singleShot(0, &scope, [&] { ticked = true; });
    QTRY_VERIFY(ticked);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 10000);
    QCOMPARE(answers, 0);

    QFile arguments(log);
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(arguments.readAll()),
             QStringLiteral("1\n<") + link + QStringLiteral(">\n"));

    if (askerGone) asker.reset();
    bin.write("gate", "");
  }
  if (answer < 0) {
    // The opener ends; its end comes back to nobody.
    const QString ending = QString::fromStdString((bin.path() / "ending").string());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ending), 10000);
    QTest::qWait(300);
    QCOMPARE(answers, 0);
  } else {
    QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 10000);
    QTRY_COMPARE(boxClosed, boxInAnswer);
    QTest::qWait(100);
    QCOMPARE(answers, 1);
    QCOMPARE(taken, answer == 1);
  }
}

void DialogsTest::desktopBoxes_data() {
  // The real message and error boxes: the application's title, the text (the error box adds a
  // full stop), their icon and one OK button.
  QTest::addColumn<bool>("error");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("icon");

  QTest::newRow("error box adds a full stop")
      << true << QStringLiteral("File not found") << QStringLiteral("File not found.")
      << int(QMessageBox::Critical);
  QTest::newRow("message box shows the text as it is")
      << false << QStringLiteral("La partita è finita. Il tuo punteggio è di 1/1")
      << QStringLiteral("La partita è finita. Il tuo punteggio è di 1/1")
      << int(QMessageBox::NoIcon);
}

void DialogsTest::desktopBoxes() {
  QFETCH(bool, error);
  QFETCH(QString, text);
  QFETCH(QString, shown);
  QFETCH(int, icon);

  tessivo::QtDesktop desktop;
  QString title, seen;
  int seenIcon = -1;
  QList<QMessageBox::StandardButton> buttons;
  const bool opened = runModal<QMessageBox>(
      [&] {
        if (error) {
          desktop.showError(m_f->window.get(), text, {});
        } else {
          desktop.showMessage(m_f->window.get(), text, {});
        }
      },
      [&](QMessageBox* box) {
        title = box->windowTitle();
        seen = box->text();
        seenIcon = int(box->icon());
        for (QAbstractButton* button : box->buttons()) buttons << box->standardButton(button);
        box->accept();
      });
  QVERIFY(opened);
  QCOMPARE(title, QStringLiteral("Tessivo 1.0"));
  QCOMPARE(seen, shown);
  QCOMPARE(seenIcon, icon);
  QCOMPARE(buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  DialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "dialogstest.moc"
