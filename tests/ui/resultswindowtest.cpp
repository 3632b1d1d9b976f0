// The teacher's "Risultati" window over a folder of real result files (SQLite through Qt SQL),
// on Qt's offscreen platform, and the way to it from the list chooser to a review game in the
// main window.
//
// The store's calls run on other threads: a test waits until the window has its answers
// (isBusy() false) before it reads what the window shows. The time zone is pinned (Europe/Rome)
// so that the last games' local times are known.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "../results/resultstestsupport.h"
#include "childwidget.h"
#include "fakedesktop.h"
#include "results/resultsstore.h"
#include "session/gamesession.h"
#include "support/testsupport.h"
#include "ui/listchooser.h"
#include "ui/mainwindow.h"
#include "ui/resultswindow.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using tessivo::ListChooser;
using tessivo::MainWindow;
using tessivo::ResultsStore;
using tessivo::ResultsWindow;
using tessivo::Words;
using tessivo::test::askedWord;
using tessivo::test::childOf;
using tessivo::test::FakeDesktop;
using tessivo::test::FileHold;
using tessivo::test::gameOf;
using tessivo::test::TempDir;

namespace {

QDateTime utc(int day, int hour, int minute) {
  return QDateTime(QDate(2024, 5, day), QTime(hour, minute), Qt::UTC);
}

// Giulia: two games, four words, right at the first try once; "palla" missed twice (a double),
// "chiesa" once (the H of CH). Marco: one game, one word, right.
void recordClass(const ResultsStore& store) {
  const tessivo::PlayedGame games[] = {
      gameOf(u"Giulia"_s, utc(2, 9, 30),
             {askedWord(u"ga[t]to"_s, u"t"_s), askedWord(u"pa[l]la"_s, u"xl"_s)}),
      gameOf(u"Giulia"_s, utc(3, 10, 0),
             {askedWord(u"pa[l]la"_s, u"il"_s), askedWord(u"c[h]iesa"_s, u"kh"_s)}),
      gameOf(u"Marco"_s, utc(4, 8, 15), {askedWord(u"so[l]e"_s, u"l"_s)}),
  };
  for (const auto& game : games) QVERIFY(!store.record(game));
}

QStringList rowTexts(const QTableWidget* table, int row) {
  QStringList texts;
  for (int column = 0; column < table->columnCount(); ++column) {
    texts << table->item(row, column)->text();
  }
  return texts;
}

QStringList itemTexts(const QListWidget* list) {
  QStringList texts;
  for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
  return texts;
}

// What is in the way of reading Luca's file.
enum class LucasFile { Damaged, Held, AnotherPrograms };

const QStringList kNoMisses = {
    u"doppie: 0"_s, u"accenti: 0"_s, u"H: 0"_s,    u"GN, GL, SC, CH, GH: 0"_s,
    u"CU, QU: 0"_s, u"vocali: 0"_s,  u"altro: 0"_s};

}  // namespace

Q_DECLARE_METATYPE(LucasFile)

class ResultsWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void cleanup();

  void listsEveryPupil();
  void pupilReport_data();
  void pupilReport();
  void review();
  void exportTable_data();
  void exportTable();
  void forget_data();
  void forget();
  void unreadableFiles_data();
  void unreadableFiles();
  void noResults();
  void keyboard();
  void reviewFromTheChooser_data();
  void reviewFromTheChooser();

 private:
  QString folder() const { return QString::fromStdString((m_dir->path() / "risultati").string()); }
  ResultsStore store() const { return ResultsStore({folder(), false}, 200ms); }
  // A window over the folder, shown, once it has read the overview and the first pupil.
  std::unique_ptr<ResultsWindow> openWindow() {
    auto window = std::make_unique<ResultsWindow>(*m_desktop, store());
    window->show();
    if (!QTest::qWaitFor([&] { return !window->isBusy(); })) qWarning("the window is still busy");
    return window;
  }
  void select(ResultsWindow* window, int row) {
    childOf<QTableWidget>(window, "pupils")->setCurrentCell(row, 0);
    QVERIFY(QTest::qWaitFor([&] { return !window->isBusy(); }));
  }

  std::unique_ptr<TempDir> m_dir;
  std::unique_ptr<FakeDesktop> m_desktop;
};

void ResultsWindowTest::init() {
  m_dir = std::make_unique<TempDir>();
  m_desktop = std::make_unique<FakeDesktop>();
  recordClass(store());
}

void ResultsWindowTest::cleanup() {
  m_desktop.reset();
  m_dir.reset();
}

void ResultsWindowTest::listsEveryPupil() {
  // One line per pupil, in the overview's order, with the games, the words, the share right at
  // the first try and the last game's start in local time.
  const auto window = openWindow();
  const auto* table = childOf<QTableWidget>(window.get(), "pupils");
  QCOMPARE(window->windowTitle(), u"Risultati"_s);
  QCOMPARE(table->accessibleName(), u"Alunni"_s);
  QCOMPARE(table->rowCount(), 2);
  QCOMPARE(rowTexts(table, 0),
           (QStringList{u"Giulia"_s, u"2"_s, u"4"_s, u"25%"_s, u"03/05/2024 12:00"_s}));
  QCOMPARE(rowTexts(table, 1),
           (QStringList{u"Marco"_s, u"1"_s, u"1"_s, u"100%"_s, u"04/05/2024 10:15"_s}));
  QStringList headings;
  for (int column = 0; column < table->columnCount(); ++column) {
    headings << table->horizontalHeaderItem(column)->text();
  }
  QCOMPARE(headings, (QStringList{u"Alunno"_s, u"Partite"_s, u"Parole"_s,
                                  u"Giuste al primo tentativo"_s, u"Ultima partita"_s}));
  QVERIFY(!childOf<QLabel>(window.get(), "unreadable")->isVisible());
  QCOMPARE(childOf<QLabel>(window.get(), "status")->text(), QString());
}

void ResultsWindowTest::pupilReport_data() {
  // The pupil selected: the words missed most often with their counts, every kind of
  // difficulty with its count, and whether "Ripassa" can be pressed.
  QTest::addColumn<int>("row");
  QTest::addColumn<QStringList>("mostMissed");
  QTest::addColumn<QStringList>("kinds");
  QTest::addColumn<QString>("details");
  QTest::addColumn<bool>("canReview");

  QStringList giuliaKinds = kNoMisses;
  giuliaKinds[0] = u"doppie: 2"_s;
  giuliaKinds[3] = u"GN, GL, SC, CH, GH: 1"_s;
  QTest::newRow("missed words") << 0 << QStringList{u"palla (2)"_s, u"chiesa (1)"_s} << giuliaKinds
                                << u"Gli errori di Giulia:"_s << true;
  QTest::newRow("none missed") << 1 << QStringList{} << kNoMisses
                               << u"Marco non ha sbagliato nessuna parola."_s << false;
}

void ResultsWindowTest::pupilReport() {
  QFETCH(int, row);
  QFETCH(QStringList, mostMissed);
  QFETCH(QStringList, kinds);
  QFETCH(QString, details);
  QFETCH(bool, canReview);

  const auto window = openWindow();
  select(window.get(), row);
  QCOMPARE(itemTexts(childOf<QListWidget>(window.get(), "mostMissed")), mostMissed);
  QCOMPARE(itemTexts(childOf<QListWidget>(window.get(), "missKinds")), kinds);
  QCOMPARE(childOf<QLabel>(window.get(), "details")->text(), details);
  QCOMPARE(childOf<QPushButton>(window.get(), "review")->isEnabled(), canReview);
  QCOMPARE(childOf<QPushButton>(window.get(), "forget")->isEnabled(), true);
}

void ResultsWindowTest::review() {
  // "Ripassa" hands on the pupil and the words missed most often, most missed first, and closes.
  const auto window = openWindow();
  QSignalSpy asked(window.get(), &ResultsWindow::reviewRequested);
  QTest::mouseClick(childOf<QPushButton>(window.get(), "review"), Qt::LeftButton);
  QCOMPARE(asked.size(), 1);
  QCOMPARE(asked[0][0].toString(), u"Giulia"_s);
  QCOMPARE(asked[0][1].value<Words>(), (Words{u"palla"_s, u"chiesa"_s}));
  QVERIFY(!window->isVisible());
}

void ResultsWindowTest::exportTable_data() {
  // "Esporta…" writes every pupil listed to the file chosen in the save dialog; a file that
  // cannot be written is said in an error box naming it, and the window stays.
  QTest::addColumn<QString>("file");  // in the test's folder
  QTest::addColumn<bool>("written");

  QTest::newRow("written") << u"tabella.csv"_s << true;
  QTest::newRow("in a missing folder") << u"manca/tabella.csv"_s << false;
}

void ResultsWindowTest::exportTable() {
  QFETCH(QString, file);
  QFETCH(bool, written);

  const QString path = QString::fromStdString(m_dir->path().string()) + u'/' + file;
  m_desktop->tableChosen = path;
  const auto window = openWindow();
  QTest::mouseClick(childOf<QPushButton>(window.get(), "export"), Qt::LeftButton);
  QTRY_VERIFY(!window->isBusy());
  QCOMPARE(m_desktop->tableDialogs.size(), 1);
  QVERIFY2(m_desktop->tableDialogs[0].endsWith(u"/risultati.csv"_s),
           qPrintable(m_desktop->tableDialogs[0]));
  QVERIFY(window->isVisible());
  if (!written) {
    QCOMPARE(m_desktop->errors.size(), 1);
    QVERIFY2(m_desktop->errors[0].contains(u'"' + path + u'"'), qPrintable(m_desktop->errors[0]));
    QVERIFY(!QFile::exists(path));
    return;
  }
  QCOMPARE(m_desktop->errors, QStringList());
  QFile table(path);
  QVERIFY(table.open(QIODevice::ReadOnly));
  const QByteArray bytes = table.readAll();
  QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
  QVERIFY(bytes.endsWith("\r\n"));
  const QStringList rows = QString::fromUtf8(bytes.sliced(3).chopped(2)).split(u"\r\n"_s);
  QCOMPARE(rows.size(), 1 + 5);  // the heading, then one row per word asked
  const QStringList heading = rows[0].split(u';');
  QCOMPARE(heading.value(1), u"Alunno"_s);
  QCOMPARE(heading.value(5), u"Parola"_s);
  QStringList pupilWords;
  for (const QString& row : rows.sliced(1)) {
    const QStringList fields = row.split(u';');
    QCOMPARE(fields.size(), heading.size());
    pupilWords << fields[1] + u' ' + fields[5];
  }
  QCOMPARE(pupilWords, (QStringList{u"Giulia gatto"_s, u"Giulia palla"_s, u"Giulia palla"_s,
                                    u"Giulia chiesa"_s, u"Marco sole"_s}));
  QVERIFY(childOf<QLabel>(window.get(), "status")->text().contains(path));
}

void ResultsWindowTest::forget_data() {
  // "Cancella…" asks first, keeping being what Enter and Esc give; confirmed, the pupil's
  // results are gone and the line with them.
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<QStringList>("pupilsAfter");

  QTest::newRow("Esc keeps them") << QStringList{} << QStringList{u"Giulia"_s, u"Marco"_s};
  QTest::newRow("Annulla keeps them")
      << QStringList{u"Annulla"_s} << QStringList{u"Giulia"_s, u"Marco"_s};
  QTest::newRow("Cancella forgets them") << QStringList{u"Cancella"_s} << QStringList{u"Marco"_s};
}

void ResultsWindowTest::forget() {
  QFETCH(QStringList, answers);
  QFETCH(QStringList, pupilsAfter);

  m_desktop->answers = answers;
  const auto window = openWindow();
  QTest::mouseClick(childOf<QPushButton>(window.get(), "forget"), Qt::LeftButton);
  QTRY_VERIFY(!window->isBusy());
  QCOMPARE(m_desktop->questions.size(), 1);
  const tessivo::Question& question = m_desktop->questions[0];
  QCOMPARE(question.text, u"Vuoi davvero cancellare tutti i risultati di Giulia?"_s);
  QCOMPARE(question.buttons.value(question.defaultButton), u"Annulla"_s);
  QCOMPARE(question.buttons.value(question.escapeButton), u"Annulla"_s);
  QVERIFY(question.buttons.contains(u"Cancella"_s));

  QStringList listed;
  for (const auto& line : store().overview().pupils) listed << line.pupil;
  QCOMPARE(listed, pupilsAfter);
  const auto* table = childOf<QTableWidget>(window.get(), "pupils");
  QStringList shown;
  for (int row = 0; row < table->rowCount(); ++row) shown << table->item(row, 0)->text();
  QCOMPARE(shown, pupilsAfter);
  QCOMPARE(m_desktop->errors, QStringList());
}

void ResultsWindowTest::unreadableFiles_data() {
  // A file that cannot be read is named in one sentence under the table, with why; the pupils
  // of the other files are still listed. A file held by another program makes the window wait
  // no longer than the store's busy timeout, and says so.
  QTest::addColumn<LucasFile>("lucasFile");
  QTest::addColumn<QString>("why");

  QTest::newRow("damaged") << LucasFile::Damaged << u"è danneggiato"_s;
  QTest::newRow("held by another program")
      << LucasFile::Held << u"è in uso da un altro programma"_s;
  QTest::newRow("another program's")
      << LucasFile::AnotherPrograms << u"non è un file di risultati di Tessivo"_s;
}

void ResultsWindowTest::unreadableFiles() {
  QFETCH(LucasFile, lucasFile);
  QFETCH(QString, why);

  const QString file = tessivo::pupilFileName(u"Luca"_s);
  const QString path = folder() + u'/' + file;
  std::optional<FileHold> hold;
  switch (lucasFile) {
    case LucasFile::Damaged: {
      QFile damaged(path);
      QVERIFY(damaged.open(QIODevice::WriteOnly));
      damaged.write(QByteArray(4096, '\x5a'));
      break;
    }
    case LucasFile::Held:
      QVERIFY(!store().record(gameOf(u"Luca"_s, utc(5, 9, 0), {askedWord(u"ca[n]e"_s, u"m"_s)})));
      hold.emplace(path, u"BEGIN EXCLUSIVE"_s);
      QVERIFY(hold->isHeld());
      break;
    case LucasFile::AnotherPrograms:
      QVERIFY(tessivo::test::runSql(path, {u"CREATE TABLE answers (question TEXT, answer TEXT)"_s,
                                           u"INSERT INTO answers VALUES ('2 + 2', '4')"_s}));
      break;
  }
  const auto window = openWindow();
  hold.reset();

  const auto* table = childOf<QTableWidget>(window.get(), "pupils");
  QCOMPARE(table->rowCount(), 2);
  QCOMPARE(table->item(0, 0)->text(), u"Giulia"_s);
  QCOMPARE(table->item(1, 0)->text(), u"Marco"_s);
  const auto* unreadable = childOf<QLabel>(window.get(), "unreadable");
  QVERIFY(unreadable->isVisible());
  const QString sentence = unreadable->text();
  QVERIFY2(sentence.contains(u'"' + file + u'"') && sentence.contains(why), qPrintable(sentence));
  QVERIFY(sentence.endsWith(u'.'));
}

void ResultsWindowTest::noResults() {
  // Without a result file there is nothing to select, review, export or forget, and the window
  // says so.
  fs::remove_all(m_dir->path() / "risultati");
  const auto window = openWindow();
  QCOMPARE(childOf<QTableWidget>(window.get(), "pupils")->rowCount(), 0);
  QCOMPARE(childOf<QLabel>(window.get(), "status")->text(), u"Non ci sono ancora risultati."_s);
  for (const char* button : {"review", "export", "forget"}) {
    QVERIFY2(!childOf<QPushButton>(window.get(), button)->isEnabled(), button);
  }
  QVERIFY(childOf<QPushButton>(window.get(), "close")->isEnabled());
}

void ResultsWindowTest::keyboard() {
  // Tab goes from the table to the two lists and the buttons, round again; each button has its
  // Alt key; Esc closes.
  const auto window = openWindow();
  window->activateWindow();
  QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));
  QStringList order;
  childOf<QTableWidget>(window.get(), "pupils")->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 7; ++i) {
    QTest::sendKeyEvent(QTest::Click, window->windowHandle(), Qt::Key_Tab, u"\t"_s, {});
    order << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"-"_s);
  }
  QCOMPARE(order, (QStringList{u"mostMissed"_s, u"missKinds"_s, u"review"_s, u"export"_s,
                               u"forget"_s, u"close"_s, u"pupils"_s}));
  QStringList keys;
  for (const char* button : {"review", "export", "forget", "close"}) {
    keys << childOf<QPushButton>(window.get(), button)->shortcut().toString();
  }
  QCOMPARE(keys, (QStringList{u"Alt+R"_s, u"Alt+E"_s, u"Alt+C"_s, u"Alt+H"_s}));
  QCOMPARE(childOf<QListWidget>(window.get(), "mostMissed")->accessibleName(),
           u"Parole sbagliate più spesso"_s);
  QCOMPARE(childOf<QListWidget>(window.get(), "missKinds")->accessibleName(), u"Tipi di errore"_s);

  QSignalSpy asked(window.get(), &ResultsWindow::reviewRequested);
  QTest::sendKeyEvent(QTest::Click, window->windowHandle(), Qt::Key_R, u"r"_s, Qt::AltModifier);
  QTRY_COMPARE(asked.size(), 1);
  QVERIFY(!window->isVisible());
  window->show();
  QVERIFY(QTest::qWaitFor([&] { return !window->isBusy(); }));
  window->activateWindow();
  QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));
  QTest::sendKeyEvent(QTest::Click, window->windowHandle(), Qt::Key_Escape, u"\x1b"_s, {});
  QTRY_VERIFY(!window->isVisible());
  QCOMPARE(asked.size(), 1);
}

void ResultsWindowTest::reviewFromTheChooser_data() {
  // In the list chooser "Risultati" (a click or Alt+R) opens the results over it; "Ripassa"
  // there closes both, and the main window plays the pupil's most missed words, labelled
  // "<pupil> (ripasso) :". A game that has been answered is left only if the player says so.
  QTest::addColumn<bool>("byKey");
  QTest::addColumn<bool>("answered");      // a letter answered in the game before
  QTest::addColumn<QStringList>("leave");  // the buttons pressed in the question to leave it
  QTest::addColumn<bool>("reviewed");

  QTest::newRow("Risultati clicked") << false << false << QStringList{} << true;
  QTest::newRow("Alt+R") << true << false << QStringList{} << true;
  QTest::newRow("a game under way, left") << false << true << QStringList{u"Ripassa"_s} << true;
  QTest::newRow("a game under way, kept on") << false << true << QStringList{} << false;
}

void ResultsWindowTest::reviewFromTheChooser() {
  QFETCH(bool, byKey);
  QFETCH(bool, answered);
  QFETCH(QStringList, leave);
  QFETCH(bool, reviewed);

  // The results are where the program looks for them: the user's data folder.
  const std::string data = (m_dir->path() / "data").string();
  tessivo::test::ScopedEnvironment environment({{"XDG_DATA_HOME", data.c_str()}});
  recordClass(ResultsStore(tessivo::resultsFolder()));
  fs::create_directory(m_dir->path() / "tutte_le_liste");
  for (const char* name : {"animali.txt", "frutta.txt", "mare.txt"}) {
    m_dir->write(std::string("tutte_le_liste/") + name, "CANE\r\nPERA\r\nONDA\r\n");
  }
  tessivo::test::SeededRandom random;
  tessivo::GameSession session(random, m_desktop->voice(),
                               QString::fromStdString(m_dir->path().string()));
  MainWindow game(session, *m_desktop);
  ListChooser chooser(*m_desktop, &game);
  game.setListChooser(&chooser);
  QSignalSpy opened(&chooser, &ListChooser::resultsRequested);
  game.show();
  QVERIFY(QTest::qWaitForWindowExposed(&game));
  // No word of the lists has a Z.
  if (answered) QTest::mouseClick(childOf<QAbstractButton>(&game, "letterZ"), Qt::LeftButton);
  QCOMPARE(session.game().isUnderWay(), answered);
  const QString labelBefore = childOf<QLabel>(&game, "listLabel")->text();
  const QString wordBefore = session.game().shownWord();
  m_desktop->answers = leave;

  bool sawResults = false;
  bool chooserOpenBehind = false;
  const auto driveChooser = [&] {
    auto* shown = qobject_cast<ListChooser*>(QApplication::activeModalWidget());
    if (!shown) return;
    auto* button = childOf<QPushButton>(shown, "results");
    QCOMPARE(button->accessibleName(), u"Risultati"_s);
    if (byKey) {
      shown->activateWindow();
      QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == shown; }));
    }
    // Once the results have opened over the chooser (a button's key clicks it a moment
    // later), "Ripassa" there.
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, &game, [&] {
      auto* results = qobject_cast<ResultsWindow*>(QApplication::activeModalWidget());
      if (!results) return;
      driver.stop();
      sawResults = true;
      chooserOpenBehind = chooser.isVisible();
      if (!QTest::qWaitFor([&] { return !results->isBusy(); })) return;
      QTest::mouseClick(childOf<QPushButton>(results, "review"), Qt::LeftButton);
    });
    driver.start();
    if (byKey) {
      QTest::sendKeyEvent(QTest::Click, shown->windowHandle(), Qt::Key_R, u"r"_s, Qt::AltModifier);
    } else {
      QTest::mouseClick(button, Qt::LeftButton);
    }
    const bool closed = QTest::qWaitFor([&] { return !shown->isVisible(); });
    driver.stop();
    // Whatever happened, the chooser does not stay open.
    if (!closed) shown->reject();
  };
  QTest::mouseClick(childOf<QAbstractButton>(&game, "lists"), Qt::LeftButton);
  driveChooser();

  QCOMPARE(opened.size(), 1);
  QVERIFY(sawResults);
  QVERIFY(chooserOpenBehind);
  QVERIFY(!chooser.isVisible());
  QCOMPARE(m_desktop->questions.size(), answered ? 1 : 0);
  if (!reviewed) {
    QCOMPARE(childOf<QLabel>(&game, "listLabel")->text(), labelBefore);
    QCOMPARE(session.game().shownWord(), wordBefore);
    QVERIFY(session.game().isUnderWay());
    return;
  }
  QCOMPARE(childOf<QLabel>(&game, "listLabel")->text(), u"Giulia (ripasso) :"_s);
  const auto shown =
      tessivo::test::entryBehind({u"palla"_s, u"chiesa"_s}, session.game().shownWord());
  QVERIFY2(shown, qPrintable(session.game().shownWord()));
  QVERIFY(!session.game().isUnderWay());
}

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The local time the window shows the last games in.
  qputenv("TZ", "Europe/Rome");
  // Settings of this run only: no lesson another test chose changes the games played here.
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
  QApplication app(argc, argv);
  ResultsWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "resultswindowtest.moc"
