// Widget tests of who plays and what is kept of each game, on the offscreen platform: "Chi
// gioca?" before the first word when the class has a pupils file, the pupil's name in the
// caption, the games kept in the real SQLite files of a data folder of each test's own, and the
// one notice when they cannot be.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/settings.h"
#include "platform/inputgate.h"
#include "platform/theme.h"
#include "results/pupils.h"
#include "results/resultsstore.h"
#include "results/resultswriter.h"
#include "support/testsupport.h"
#include "ui/mainwindow.h"
#include "ui/resultserrortext.h"
#include "windowfixture.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

using tessivo::MainWindow;
using tessivo::PlayedGame;
using tessivo::test::FakeDesktop;
using tessivo::test::SeededRandom;
using tessivo::test::TempDir;

Q_DECLARE_METATYPE(std::function<void(QDialog*)>)
Q_DECLARE_METATYPE(tessivo::ResultsError)

namespace {

const QString kChooserTitle = u"Chi gioca?"_s;

// A program folder with three lists of the same words, the test's own settings and data
// folders, and the window.
class Fixture : public tessivo::test::WindowFixture {
 public:
  explicit Fixture(const QStringList& words = {u"CANE"_s, u"GATTO"_s})
      : WindowFixture(std::make_unique<SeededRandom>(5)) {
    writeSameLists(words);
  }

  void setResultsFolder(const QString& folder) {
    writeSettings((u"[risultati]\ncartella="_s + folder + u"\n"_s).toStdString());
  }

  // Runs `act` on "Chi gioca?" as soon as it is open.
  void whenChooserOpens(std::function<void(QDialog*)> act) {
    chooserWatch = std::make_unique<QTimer>();
    chooserWatch->setInterval(5);
    QObject::connect(chooserWatch.get(), &QTimer::timeout, [this, act] {
      auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!chooser || chooser->windowTitle() != kChooserTitle) return;
      chooserWatch->stop();
      ++choosersSeen;
      act(chooser);
      // A pick that did not close the dialog fails the test rather than hangs it: the guest plays.
      QTimer::singleShot(3000, chooser, &QDialog::reject);
    });
    chooserWatch->start();
  }

  MainWindow& open() {
    create();
    window->show();
    [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
    return *window;
  }

  void press(const char* command) { child<QAbstractButton>(command)->click(); }
  // Answers the word on screen right, after a wrong letter when `wrongFirst`; returns the word
  // and the letters given, as the game notes them.
  std::pair<QString, QString> answer(bool wrongFirst) {
    const auto [entry, hidden] = shown();
    QString given;
    if (wrongFirst) {
      const QChar other = hidden == u'K' ? u'J' : u'K';
      typeLetter(other);
      given += other;
    }
    typeLetter(hidden);
    given += hidden;
    endPause();
    return {entry, given};
  }

  std::unique_ptr<QTimer> chooserWatch;
  int choosersSeen = 0;
};

QStringList resultsNotices(const FakeDesktop& desktop) {
  QStringList notices;
  for (const QString& message : desktop.messages) {
    if (message.startsWith(u"I risultati di "_s)) notices << message;
  }
  return notices;
}

}  // namespace

class PupilsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { tessivo::applyLook(); }

  void whoPlays_data();
  void whoPlays();
  void nothingAskedWithoutAPupilsFile();
  void anUnreadablePupilsFileIsSaid();
  void aGameToTheEndIsKept();
  void theGuestsGamesAreNotKept();
  void aGameLeftKeepsItsEndedWords_data();
  void aGameLeftKeepsItsEndedWords();
  void aWrongLetterWithoutEasyModeEndsTheWord();
  void resultsThatCannotBeKeptAreToldOnce();
  void errorTexts_data();
  void errorTexts();
};

void PupilsTest::whoPlays_data() {
  QTest::addColumn<std::function<void(QDialog*)>>("pick");
  QTest::addColumn<QString>("pupil");
  const auto list = [](QDialog* chooser) { return chooser->findChild<QListWidget*>(); };
  QTest::newRow("Enter plays the first name") << std::function<void(QDialog*)>([=](QDialog* d) {
    QTest::keyClick(list(d), Qt::Key_Return);
  }) << u"Giulia"_s;
  QTest::newRow("Down, then Enter") << std::function<void(QDialog*)>([=](QDialog* d) {
    QTest::keyClick(list(d), Qt::Key_Down);
    QTest::keyClick(list(d), Qt::Key_Return);
  }) << u"Marco"_s;
  QTest::newRow("a letter jumps to a name") << std::function<void(QDialog*)>([=](QDialog* d) {
    QTest::keyClick(list(d), 'm');
    QTest::keyClick(d, Qt::Key_Enter);
  }) << u"Marco"_s;
  QTest::newRow("a double click on a name") << std::function<void(QDialog*)>([=](QDialog* d) {
    // As the windowing system delivers one: a click, then the second press as a double click.
    QListWidget* names = list(d);
    const QPoint at = names->visualItemRect(names->item(1)).center();
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(names->viewport(), Qt::LeftButton, {}, at);
  }) << u"Marco"_s;
  QTest::newRow("Gioca") << std::function<void(QDialog*)>([=](QDialog* d) {
    QTest::keyClick(list(d), Qt::Key_End);
    d->findChild<QAbstractButton*>(u"play"_s)->click();
  }) << u"Ospite"_s;
  QTest::newRow("closed without a pick: the guest")
      << std::function<void(QDialog*)>([=](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); })
      << u"Ospite"_s;
}

// With a class's pupils file, "Chi gioca?" comes before the first word, shows the names and the
// guest, and the game starts for the name picked, which the caption shows.
void PupilsTest::whoPlays() {
  QFETCH(std::function<void(QDialog*)>, pick);
  QFETCH(QString, pupil);
  Fixture f;
  f.writePupils("Giulia\r\nMarco\r\n");
  bool wordBeforePick = true;
  QStringList names;
  QString accessibleName;
  int startRow = -1;
  f.whenChooserOpens([&](QDialog* chooser) {
    wordBeforePick = f.session->game().hasWord();
    auto* list = chooser->findChild<QListWidget*>();
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    accessibleName = list->accessibleName();
    startRow = list->currentRow();
    pick(chooser);
  });
  MainWindow& w = f.open();
  QTRY_COMPARE(f.choosersSeen, 1);
  QTRY_VERIFY(f.session->game().hasWord());
  QVERIFY(!wordBeforePick);
  QCOMPARE(names, (QStringList{u"Giulia"_s, u"Marco"_s, u"Ospite"_s}));
  QCOMPARE(accessibleName, u"Alunni"_s);
  QCOMPARE(startRow, 0);
  QCOMPARE(w.windowTitle(), pupil + u" — "_s + f.caption());
  QCOMPARE(f.desktop.errors, QStringList());
}

// Without a pupils file the desktop's user plays: nothing is asked, the caption is the lists'.
void PupilsTest::nothingAskedWithoutAPupilsFile() {
  Fixture f;
  f.whenChooserOpens([](QDialog* chooser) { chooser->reject(); });
  MainWindow& w = f.open();
  QVERIFY(f.session->game().hasWord());
  QTest::qWait(50);
  QCOMPARE(f.choosersSeen, 0);
  QCOMPARE(w.windowTitle(), f.caption());
}

// A pupils file that cannot be read is said, naming it; then the desktop's user plays.
void PupilsTest::anUnreadablePupilsFileIsSaid() {
  Fixture f;
  // A word processor's document, not a text of names.
  f.writePupils(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(512, '\0'));
  f.whenChooserOpens([](QDialog* chooser) { chooser->reject(); });
  MainWindow& w = f.open();
  QTRY_VERIFY(f.session->game().hasWord());
  QCOMPARE(f.choosersSeen, 0);
  QCOMPARE(f.desktop.errors.size(), 1);
  const QString path = QString::fromStdString((f.dir.path() / "data/tessivo/alunni.txt").string());
  QVERIFY2(f.desktop.errors[0].startsWith(u"L'elenco degli alunni (file \""_s + path + u"\")"_s),
           qPrintable(f.desktop.errors[0]));
  QCOMPARE(w.windowTitle(), f.caption());
}

// A game played to its end is kept for the pupil who played it: each word with the letters
// given, whether right at the first try, whether skipped.
void PupilsTest::aGameToTheEndIsKept() {
  Fixture f;
  f.writePupils("Giulia\nMarco\n");
  f.whenChooserOpens([](QDialog* chooser) { chooser->accept(); });
  f.open();
  QTRY_VERIFY(f.session->game().hasWord());
  const auto [firstWord, given] = f.answer(true);
  const QString skipped = f.shown().first;
  f.press("skip");
  QTRY_COMPARE(f.desktop.questions.size(), 1);  // the final box, closed with "Chiudi"
  f.waitForResults();

  const std::vector<PlayedGame> games = f.gamesOf(u"Giulia"_s);
  QCOMPARE(games.size(), std::size_t{1});
  const PlayedGame& game = games[0];
  QCOMPARE(game.pupil, u"Giulia"_s);
  QCOMPARE(game.hideKey, tessivo::hideKey(tessivo::HideTarget::AnyLetter));
  QVERIFY(game.listPath.endsWith(u".txt"_s));
  QCOMPARE(game.words.size(), std::size_t{2});
  QCOMPARE(game.words[0].word, firstWord);
  QCOMPARE(game.words[0].lettersGiven, given);
  QVERIFY(!game.words[0].rightAtFirstTry);
  QVERIFY(!game.words[0].skipped);
  QCOMPARE(game.words[0].hiddenLetter, given.right(1));
  QCOMPARE(game.words[1].word, skipped);
  QVERIFY(game.words[1].skipped);
  QCOMPARE(game.words[1].lettersGiven, QString());
  QVERIFY(resultsNotices(f.desktop).isEmpty());
  QVERIFY(f.gamesOf(u"Marco"_s).empty());
}

// The guest plays as anyone, and nothing of the game is kept.
void PupilsTest::theGuestsGamesAreNotKept() {
  Fixture f;
  f.writePupils("Giulia\n");
  f.whenChooserOpens([](QDialog* chooser) { chooser->reject(); });
  f.open();
  QTRY_VERIFY(f.session->game().hasWord());
  f.answer(false);
  f.answer(false);
  QTRY_COMPARE(f.desktop.questions.size(), 1);
  f.waitForResults();
  QCOMPARE(QDir(f.resultsFolder()).entryList(QDir::Files), QStringList());
  QVERIFY(resultsNotices(f.desktop).isEmpty());
}

void PupilsTest::aGameLeftKeepsItsEndedWords_data() {
  QTest::addColumn<bool>("byClosing");
  QTest::newRow("Nuove liste") << false;
  QTest::newRow("closing the window") << true;
}

// A game left for new lists, or by closing the program, keeps the words ended, and the word on
// screen when a letter was given for it; a game left before any word ended keeps nothing.
void PupilsTest::aGameLeftKeepsItsEndedWords() {
  QFETCH(bool, byClosing);
  const QString pupil = tessivo::desktopPupil();
  if (pupil.isEmpty()) QSKIP("the system knows no name for this user");
  Fixture f({u"CANE"_s, u"GATTO"_s, u"TOPO"_s});
  MainWindow& w = f.open();
  const auto [first, given] = f.answer(false);
  const auto [second, hidden] = f.shown();
  const QChar wrong = hidden == u'K' ? u'J' : u'K';
  f.typeLetter(wrong);
  if (byClosing) {
    f.desktop.answers = QStringList{u"Esci"_s};
    w.close();  // asks, then closes once the question has gone
    QTRY_VERIFY(!w.isVisible());
    f.window.reset();
    f.session.reset();  // the program's end waits for the game to be written
  } else {
    f.desktop.answers = QStringList{u"Nuove liste"_s};
    f.press("newLists");
    QVERIFY(f.session->game().hasWord());
    f.press("newLists");  // nothing answered: no question, and nothing to keep
    f.waitForResults();
  }
  QCOMPARE(f.desktop.questions.size(), 1);

  const std::vector<PlayedGame> games = f.gamesOf(pupil);
  QCOMPARE(games.size(), std::size_t{1});
  QCOMPARE(games[0].words.size(), std::size_t{2});
  QCOMPARE(games[0].words[0].word, first);
  QVERIFY(games[0].words[0].rightAtFirstTry);
  QCOMPARE(games[0].words[1].word, second);
  QCOMPARE(games[0].words[1].lettersGiven, QString(wrong));
  QVERIFY(!games[0].words[1].rightAtFirstTry);
  QVERIFY(!games[0].words[1].skipped);
}

// Without "Facile" a wrong letter ends the word, shown whole: it is kept with that one letter.
void PupilsTest::aWrongLetterWithoutEasyModeEndsTheWord() {
  const QString pupil = tessivo::desktopPupil();
  if (pupil.isEmpty()) QSKIP("the system knows no name for this user");
  Fixture f;
  MainWindow& w = f.open();
  tessivo::test::childOf<QAbstractButton>(&w, "easyMode")->click();
  const auto [first, hidden] = f.shown();
  const QChar wrong = hidden == u'K' ? u'J' : u'K';
  f.typeLetter(wrong);
  f.endPause();
  const auto [second, given] = f.answer(false);
  QTRY_COMPARE(f.desktop.questions.size(), 1);
  f.waitForResults();
  const std::vector<PlayedGame> games = f.gamesOf(pupil);
  QCOMPARE(games.size(), std::size_t{1});
  QCOMPARE(games[0].words.size(), std::size_t{2});
  QCOMPARE(games[0].words[0].word, first);
  QCOMPARE(games[0].words[0].lettersGiven, QString(wrong));
  QVERIFY(!games[0].words[0].rightAtFirstTry);
  QCOMPARE(games[0].words[1].lettersGiven, given);
  QVERIFY(games[0].words[1].rightAtFirstTry);
}

// Results that cannot be written are told once, naming the pupil and the folder, while the
// games go on; a second game failing the same way is not told again.
void PupilsTest::resultsThatCannotBeKeptAreToldOnce() {
  Fixture f;
  f.writePupils("Giulia\n");
  // A file where the folder should be: no folder can be made there, whoever runs the test.
  const QString notAFolder = f.dir.write("not-a-folder", "x");
  f.setResultsFolder(notAFolder);
  f.whenChooserOpens([](QDialog* chooser) { chooser->accept(); });
  f.open();
  QTRY_VERIFY(f.session->game().hasWord());
  // Told at the game's start, once the window has been painted.
  QTRY_COMPARE(resultsNotices(f.desktop).size(), 1);
  for (int game = 1; game <= 2; ++game) {
    f.answer(false);
    f.answer(true);
    QTRY_COMPARE(f.desktop.questions.size(), game);
    f.waitForResults();
    if (game == 1) f.press("newLists");
  }
  const QStringList notices = resultsNotices(f.desktop);
  QCOMPARE(notices.size(), 1);
  QVERIFY2(notices[0].startsWith(u"I risultati di Giulia non vengono salvati: "_s),
           qPrintable(notices[0]));
  QVERIFY2(notices[0].contains(notAFolder), qPrintable(notices[0]));
}

void PupilsTest::errorTexts_data() {
  using Kind = tessivo::ResultsError::Kind;
  QTest::addColumn<tessivo::ResultsError>("error");
  QTest::addColumn<QString>("text");
  const auto error = [](Kind kind, const QString& path, int systemError = 0,
                        const QString& detail = {}) {
    return tessivo::ResultsError{kind, u"Giulia"_s, path, systemError, detail};
  };
  const QString start = u"I risultati di Giulia non vengono salvati: "_s;
  QTest::newRow("a folder without write permission")
      << error(Kind::FolderUnusable, u"/srv/classe"_s, EACCES)
      << start + u"la cartella \"/srv/classe\" non si può scrivere"_s;
  QTest::newRow("a file that cannot be made: its folder is named")
      << error(Kind::FolderUnusable, u"/srv/classe/Giulia.sqlite"_s, EACCES)
      << start + u"la cartella \"/srv/classe\" non si può scrivere"_s;
  QTest::newRow("a file in the folder's path")
      << error(Kind::FolderUnusable, u"/srv/classe"_s, ENOTDIR)
      << start +
             u"la cartella \"/srv/classe\" non si può creare: nel percorso c'è un file al posto "
             u"di una cartella"_s;
  QTest::newRow("no folder at all") << error(Kind::FolderUnusable, {}, ENOENT)
                                    << start + u"non si trova una cartella per i risultati"_s;
  QTest::newRow("locked") << error(Kind::Locked, u"/r/Giulia.sqlite"_s)
                          << start +
                                 u"il file \"/r/Giulia.sqlite\" è usato da un altro "
                                 u"programma da troppo tempo"_s;
  QTest::newRow("damaged") << error(Kind::NotResultsFile, u"/r/Giulia.sqlite"_s)
                           << start +
                                  u"il file \"/r/Giulia.sqlite\" è rovinato, o non è un "
                                  u"file di risultati"_s;
  QTest::newRow("read-only") << error(Kind::ReadOnly, u"/r/Giulia.sqlite"_s)
                             << start +
                                    u"il file \"/r/Giulia.sqlite\" (o la sua cartella) si "
                                    u"può solo leggere"_s;
  QTest::newRow("disk full") << error(Kind::DiskFull, u"/r/Giulia.sqlite"_s)
                             << start + u"il disco del file \"/r/Giulia.sqlite\" è pieno"_s;
  QTest::newRow("a later version's file")
      << error(Kind::NewerVersion, u"/r/Giulia.sqlite"_s)
      << start + u"il file \"/r/Giulia.sqlite\" è di una versione più recente di Tessivo"_s;
  QTest::newRow("another program's file")
      << error(Kind::ForeignFile, u"/r/Giulia.sqlite"_s)
      << start + u"il file \"/r/Giulia.sqlite\" non è un file di risultati di Tessivo"_s;
  QTest::newRow("no driver") << error(Kind::NoDriver, {})
                             << start +
                                    u"manca il componente per i file SQLite di Qt "
                                    u"(pacchetto libqt6sql6-sqlite)"_s;
  QTest::newRow("anything else: the database's words")
      << error(Kind::Failed, u"/r/Giulia.sqlite"_s, 0, u"disk I/O error"_s)
      << start + u"il file \"/r/Giulia.sqlite\" non si può scrivere (disk I/O error)"_s;
  QTest::newRow("a pupils file without read permission")
      << error(Kind::PupilsFileUnreadable, u"/s/alunni.txt"_s, EACCES)
      << u"L'elenco degli alunni (file \"/s/alunni.txt\") non si può leggere: manca il "
         u"permesso di lettura"_s;
  QTest::newRow("a pupils file that is no text")
      << error(Kind::PupilsFileUnreadable, u"/s/alunni.txt"_s)
      << u"L'elenco degli alunni (file \"/s/alunni.txt\") non si può leggere: non è un file di "
         u"testo con un nome per riga"_s;
}

// Each failure is one Italian sentence naming the pupil and the folder or file concerned.
void PupilsTest::errorTexts() {
  QFETCH(tessivo::ResultsError, error);
  QFETCH(QString, text);
  QCOMPARE(tessivo::resultsNotKeptText(error), text);
}

QTEST_MAIN(PupilsTest)
#include "pupilstest.moc"
