#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <thread>

#include "results/misses.h"
#include "results/pupils.h"
#include "results/resultscsv.h"
#include "results/resultsstore.h"
#include "resultstestsupport.h"
#include "support/testsupport.h"

namespace tessivo {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace {

const QDateTime kMonday(QDate(2024, 5, 6), QTime(9, 0, 0, 250), Qt::UTC);

PlayedGame annasFirstGame() {
  return test::gameOf(
      u"Anna"_s, kMonday,
      {test::askedWord(u"pa[l]la"_s, u"l"_s), test::askedWord(u"perch[é]"_s, u"eé"_s),
       test::askedWord(u"[h]o"_s, QString(), true)});
}

PlayedGame annasSecondGame() {
  return test::gameOf(
      u"Anna"_s, kMonday.addDays(1),
      {test::askedWord(u"pal[l]a"_s, u"al"_s), test::askedWord(u"[c]ane"_s, u"c"_s)});
}

PlayedGame lucasGame() {
  return test::gameOf(u"Luca"_s, kMonday.addSecs(3600), {test::askedWord(u"c[a]ne"_s, u"a"_s)});
}

PlayedGame withoutId(PlayedGame game) {
  game.id.clear();
  return game;
}

QString sqlText(const QString& text) {
  return u'\'' + QString(text).replace(u"'"_s, u"''"_s) + u'\'';
}

QString sqlTime(const QDateTime& time) {
  return sqlText(time.toUTC().toString(Qt::ISODateWithMs));
}

// A pupil's file at `path` as the first version of the program wrote it, with its very
// statements, holding `games`; then `more` statements.
void writeVersion1File(const QString& path, const std::vector<PlayedGame>& games,
                       const QStringList& more = {}) {
  QStringList statements = {
      u"CREATE TABLE IF NOT EXISTS games (id INTEGER PRIMARY KEY, pupil TEXT NOT NULL, "
      u"started TEXT NOT NULL, list_name TEXT NOT NULL, list_path TEXT NOT NULL, "
      u"hide TEXT NOT NULL)"_s,
      u"CREATE TABLE IF NOT EXISTS answers (id INTEGER PRIMARY KEY, "
      u"game INTEGER NOT NULL REFERENCES games(id), asked TEXT NOT NULL, word TEXT NOT NULL, "
      u"place INTEGER NOT NULL, hidden TEXT NOT NULL, given TEXT NOT NULL, "
      u"first_try INTEGER NOT NULL, skipped INTEGER NOT NULL, seconds REAL NOT NULL)"_s,
      u"CREATE INDEX IF NOT EXISTS games_by_pupil ON games (pupil)"_s,
      u"CREATE INDEX IF NOT EXISTS answers_by_game ON answers (game)"_s,
      u"PRAGMA user_version = 1"_s};
  for (const PlayedGame& game : games) {
    statements << u"INSERT INTO games (pupil, started, list_name, list_path, hide) "
                  u"VALUES (%1, %2, %3, %4, %5)"_s.arg(
                      sqlText(game.pupil), sqlTime(game.startedAt), sqlText(game.listName),
                      sqlText(game.listPath), sqlText(game.hideKey));
    for (const AskedWord& asked : game.words) {
      statements << u"INSERT INTO answers (game, asked, word, place, hidden, given, first_try, "
                    u"skipped, seconds) VALUES ((SELECT max(id) FROM games), %1, %2, %3, %4, %5, "
                    u"%6, %7, %8)"_s.arg(
                        sqlTime(asked.askedAt), sqlText(asked.word),
                        QString::number(asked.hiddenAt), sqlText(asked.hiddenLetter),
                        sqlText(asked.lettersGiven), QString::number(int{asked.rightAtFirstTry}),
                        QString::number(int{asked.skipped}), QString::number(asked.seconds));
    }
  }
  ASSERT_TRUE(test::runSql(path, statements + more));
}

// Another program's database, with a table of answers of its own.
void writeForeignFile(const QString& path) {
  ASSERT_TRUE(test::runSql(path, {u"CREATE TABLE answers (question TEXT, answer TEXT)"_s,
                                  u"INSERT INTO answers VALUES ('2 + 2', '4')"_s}));
}

void writeDamagedFile(const QString& path) {
  QFile damaged(path);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write(QByteArray(4096, '\x7f'));
}

// The application_id and user_version of the file at `path`.
std::pair<qint64, qint64> marksOf(const QString& path) {
  return {test::valuesOf(path, u"PRAGMA application_id"_s).value(0).toLongLong(),
          test::valuesOf(path, u"PRAGMA user_version"_s).value(0).toLongLong()};
}
const std::pair<qint64, qint64> kOurMarks{ResultsStore::kApplicationId,
                                          ResultsStore::kSchemaVersion};

std::optional<ResultsError::Kind> kindOf(const std::optional<ResultsError>& error) {
  return error ? std::optional(error->kind) : std::nullopt;
}

std::vector<PlayedGame> gamesOf(const ResultsStore& store, const QString& pupil) {
  auto games = store.games(pupil);
  if (auto* error = std::get_if<ResultsError>(&games)) {
    ADD_FAILURE() << testing::PrintToString(*error);
    return {};
  }
  return std::get<std::vector<PlayedGame>>(games);
}

class ResultsStoreTest : public testing::Test {
 protected:
  QString folderPath() const { return m_root.filePath(u"risultati"_s); }
  QTemporaryDir m_root;
  ResultsStore m_store{{m_root.filePath(u"risultati"_s), false}};
};

// A game is kept whole and read back as it was; the folder and the file are the user's alone.
TEST_F(ResultsStoreTest, KeepsAGameAndReadsItBack) {
  EXPECT_EQ(m_store.record(annasFirstGame()), std::nullopt);
  EXPECT_EQ(m_store.record(lucasGame()), std::nullopt);
  EXPECT_EQ(m_store.record(annasSecondGame()), std::nullopt);
  EXPECT_EQ(gamesOf(m_store, u"Anna"_s),
            (std::vector<PlayedGame>{annasFirstGame(), annasSecondGame()}));
  EXPECT_EQ(gamesOf(m_store, u"Luca"_s), std::vector<PlayedGame>{lucasGame()});
  EXPECT_EQ(gamesOf(m_store, u"Nessuno"_s), std::vector<PlayedGame>{});

  EXPECT_EQ(QFileInfo(folderPath()).permissions() & 0x0777, QFile::Permissions(0x0700));
  EXPECT_EQ(QFileInfo(m_store.fileOf(u"Anna"_s)).permissions() & 0x0777,
            QFile::Permissions(0x0600));
}

// A class folder set for every user makes files as the umask says.
TEST_F(ResultsStoreTest, AClassFolderFollowsTheUmask) {
  const ResultsStore shared({folderPath(), true});
  const mode_t before = umask(002);
  const auto error = shared.record(lucasGame());
  umask(before);
  EXPECT_EQ(error, std::nullopt);
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(shared.fileOf(u"Luca"_s)).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0664u);
}

// A guest's game, or one without words, leaves nothing behind.
TEST_F(ResultsStoreTest, KeepsNothingOfAGuest) {
  PlayedGame guest = lucasGame();
  guest.pupil = u"Ospite"_s;
  PlayedGame empty = lucasGame();
  empty.words.clear();
  EXPECT_EQ(m_store.record(guest), std::nullopt);
  EXPECT_EQ(m_store.record(empty), std::nullopt);
  EXPECT_FALSE(QFileInfo::exists(folderPath()));
}

// One line per pupil over every file; a file that is no results file is reported, not skipped
// silently, and the others still count.
TEST_F(ResultsStoreTest, SummarisesEveryPupil) {
  EXPECT_EQ(m_store.overview().pupils, std::vector<PupilSummary>{}) << "no folder yet";
  ASSERT_EQ(m_store.record(annasFirstGame()), std::nullopt);
  ASSERT_EQ(m_store.record(annasSecondGame()), std::nullopt);
  ASSERT_EQ(m_store.record(lucasGame()), std::nullopt);
  QFile damaged(folderPath() + u"/Rotto.sqlite"_s);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write(QByteArray(4096, 'x'));
  damaged.close();

  const ResultsOverview overview = m_store.overview();
  EXPECT_EQ(overview.pupils,
            (std::vector<PupilSummary>{{u"Anna"_s, 2, 5, 2, kMonday.addDays(1)},
                                       {u"Luca"_s, 1, 1, 1, kMonday.addSecs(3600)}}));
  ASSERT_EQ(overview.unreadable.size(), 1u);
  EXPECT_EQ(overview.unreadable[0].kind, ResultsError::Kind::NotResultsFile);
  EXPECT_EQ(overview.unreadable[0].path, damaged.fileName());
  EXPECT_EQ(percentOf(overview.pupils[0].rightAtFirstTry, overview.pupils[0].wordsAsked), 40);
}

// The table of a pupil's words as the CSV writer makes it, replacing any file there.
TEST_F(ResultsStoreTest, ExportsThePupilsTable) {
  ASSERT_EQ(m_store.record(annasFirstGame()), std::nullopt);
  ASSERT_EQ(m_store.record(lucasGame()), std::nullopt);
  const QString csv = m_root.filePath(u"risultati.csv"_s);
  QFile old(csv);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old rows\n");
  old.close();
  EXPECT_EQ(m_store.exportTable({u"Anna"_s, u"Luca"_s}, csv), std::nullopt);
  QFile written(csv);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), resultsTable({annasFirstGame(), lucasGame()}));

  const auto error = m_store.exportTable({u"Anna"_s}, m_root.filePath(u"no/such/folder.csv"_s));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, ResultsError::Kind::ExportFailed);
}

// Forgetting a pupil removes their games and no one else's.
TEST_F(ResultsStoreTest, ForgetsOnePupil) {
  ASSERT_EQ(m_store.record(annasFirstGame()), std::nullopt);
  ASSERT_EQ(m_store.record(lucasGame()), std::nullopt);
  ASSERT_TRUE(test::bytesOf(m_store.fileOf(u"Anna"_s)).contains("perch"));
  EXPECT_EQ(m_store.forget(u"Anna"_s), std::nullopt);
  EXPECT_EQ(m_store.forget(u"Nessuno"_s), std::nullopt);
  EXPECT_FALSE(test::bytesOf(m_store.fileOf(u"Anna"_s)).contains("perch"))
      << "the words forgotten are overwritten";
  EXPECT_EQ(gamesOf(m_store, u"Anna"_s), std::vector<PlayedGame>{});
  EXPECT_EQ(gamesOf(m_store, u"Luca"_s), std::vector<PlayedGame>{lucasGame()});
  ASSERT_EQ(m_store.overview().pupils.size(), 1u);
  EXPECT_EQ(m_store.overview().pupils[0].pupil, u"Luca"_s);
  EXPECT_EQ(m_store.record(annasSecondGame()), std::nullopt) << "and may play again";
}

// A game written again (after a crash, or by a second try) is kept once, as it was first; games
// without an id are each a game of their own.
TEST_F(ResultsStoreTest, KeepsAGameOnceHoweverOftenWritten) {
  PlayedGame longer = lucasGame();
  longer.words.push_back(test::askedWord(u"g[a]tto"_s, u"a"_s));
  EXPECT_EQ(m_store.record(lucasGame()), std::nullopt);
  EXPECT_EQ(m_store.record(lucasGame()), std::nullopt);
  EXPECT_EQ(m_store.record(longer), std::nullopt);
  EXPECT_EQ(gamesOf(m_store, u"Luca"_s), std::vector<PlayedGame>{lucasGame()});

  const PlayedGame noId = withoutId(annasFirstGame());
  EXPECT_EQ(m_store.record(noId), std::nullopt);
  EXPECT_EQ(m_store.record(noId), std::nullopt);
  EXPECT_EQ(gamesOf(m_store, u"Anna"_s), (std::vector<PlayedGame>{noId, noId}));
}

// The same game written by several at once is still kept once: whether it is there is found
// under the write lock.
TEST_F(ResultsStoreTest, AGameWrittenFromManyThreadsAtOnceIsKeptOnce) {
  std::vector<std::thread> writers;
  for (int i = 0; i < 4; ++i) {
    writers.emplace_back([store = m_store] {
      for (int n = 0; n < 5; ++n) EXPECT_EQ(store.record(lucasGame()), std::nullopt);
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(gamesOf(m_store, u"Luca"_s), std::vector<PlayedGame>{lucasGame()});
}

// A file with no tables yet (the check leaves it empty; or a database made and never written)
// is a new file: nothing to read or report, and the first game makes its tables.
TEST_F(ResultsStoreTest, AFileWithoutTablesIsANewOne) {
  ASSERT_EQ(m_store.check(u"Anna"_s), std::nullopt);
  ASSERT_TRUE(test::runSql(m_store.fileOf(u"Luca"_s), {u"PRAGMA user_version = 0"_s}));
  ASSERT_FALSE(test::bytesOf(m_store.fileOf(u"Luca"_s)).isEmpty());

  const ResultsOverview overview = m_store.overview();
  EXPECT_EQ(overview.pupils, std::vector<PupilSummary>{});
  EXPECT_TRUE(overview.unreadable.empty()) << testing::PrintToString(overview.unreadable);
  for (const PlayedGame& game : {annasFirstGame(), lucasGame()}) {
    SCOPED_TRACE(game.pupil.toStdString());
    EXPECT_EQ(gamesOf(m_store, game.pupil), std::vector<PlayedGame>{});
    EXPECT_EQ(m_store.forget(game.pupil), std::nullopt);
    EXPECT_EQ(m_store.check(game.pupil), std::nullopt);
    EXPECT_EQ(m_store.record(game), std::nullopt);
    EXPECT_EQ(gamesOf(m_store, game.pupil), std::vector<PlayedGame>{game});
    EXPECT_EQ(marksOf(m_store.fileOf(game.pupil)), kOurMarks);
  }
}

// A file of an earlier version: how to write one, holding `games` as that version keeps them.
struct EarlierVersion {
  const char* name;
  std::function<void(const QString& path, const std::vector<PlayedGame>& games)> write;
  // How the version keeps a game: version 1 has no ids.
  std::function<PlayedGame(const PlayedGame&)> keptAs;
};
void PrintTo(const EarlierVersion& version, std::ostream* os) {
  *os << version.name;
}

class EarlierVersionTest : public ResultsStoreTest,
                           public testing::WithParamInterface<EarlierVersion> {};

// A file of an earlier version is read as it is, the check passes it, and the first game kept
// brings it up to this version in the same transaction, every old game still there; then a game
// written twice is kept once there too.
TEST_P(EarlierVersionTest, IsReadThenBroughtUpByTheFirstGameKept) {
  const EarlierVersion& version = GetParam();
  const QString path = m_store.fileOf(u"Anna"_s);
  ASSERT_TRUE(QDir().mkpath(folderPath()));
  version.write(path, {annasFirstGame(), annasSecondGame()});
  const std::vector<PlayedGame> old = {version.keptAs(annasFirstGame()),
                                       version.keptAs(annasSecondGame())};
  const PlayedGame third =
      test::gameOf(u"Anna"_s, kMonday.addDays(2), {test::askedWord(u"so[l]e"_s, u"l"_s)});

  EXPECT_EQ(gamesOf(m_store, u"Anna"_s), old);
  EXPECT_EQ(m_store.overview().pupils,
            (std::vector<PupilSummary>{{u"Anna"_s, 2, 5, 2, kMonday.addDays(1)}}));
  EXPECT_EQ(m_store.check(u"Anna"_s), std::nullopt);

  EXPECT_EQ(m_store.record(third), std::nullopt);
  EXPECT_EQ(m_store.record(third), std::nullopt);
  EXPECT_EQ(gamesOf(m_store, u"Anna"_s), (std::vector<PlayedGame>{old[0], old[1], third}));
  EXPECT_EQ(marksOf(path), kOurMarks);
  EXPECT_EQ(test::valuesOf(path, u"PRAGMA foreign_key_check"_s), QVariantList{});
}

INSTANTIATE_TEST_SUITE_P(
    ResultsStoreTest, EarlierVersionTest,
    testing::Values(EarlierVersion{"Version1",
                                   [](const QString& path, const std::vector<PlayedGame>& games) {
                                     std::vector<PlayedGame> kept;
                                     for (const PlayedGame& game : games)
                                       kept.push_back(withoutId(game));
                                     writeVersion1File(path, kept);
                                   },
                                   withoutId}),
    [](const testing::TestParamInfo<EarlierVersion>& info) { return info.param.name; });

// A write that fails leaves an older file exactly as it was: bringing it up is undone with it.
TEST_F(ResultsStoreTest, AFailedWriteLeavesAnOlderFileAsItWas) {
  const QString path = m_store.fileOf(u"Anna"_s);
  ASSERT_TRUE(QDir().mkpath(folderPath()));
  writeVersion1File(path, {withoutId(annasFirstGame())},
                    {u"CREATE TRIGGER no_more_answers BEFORE INSERT ON answers "
                     u"BEGIN SELECT RAISE(ABORT, 'no more answers'); END"_s});
  const QByteArray before = test::bytesOf(path);
  EXPECT_TRUE(m_store.record(annasSecondGame()));
  EXPECT_EQ(test::bytesOf(path), before);
  EXPECT_EQ(gamesOf(m_store, u"Anna"_s), std::vector<PlayedGame>{withoutId(annasFirstGame())});
}

// The file itself keeps every answer with a game of its own, in a new file and in one brought up
// from version 1.
TEST_F(ResultsStoreTest, AnswersBelongToAGameOfTheirFile) {
  ASSERT_EQ(m_store.record(lucasGame()), std::nullopt);
  writeVersion1File(m_store.fileOf(u"Anna"_s), {withoutId(annasFirstGame())});
  ASSERT_EQ(m_store.record(annasSecondGame()), std::nullopt);
  for (const QString& pupil : {u"Luca"_s, u"Anna"_s}) {
    SCOPED_TRACE(pupil.toStdString());
    const QString path = m_store.fileOf(pupil);
    EXPECT_FALSE(test::runSql(
        path, {u"INSERT INTO answers (game, asked, word, place, hidden, given, first_try, "
               u"skipped, seconds) VALUES (999, '', 'cane', 1, 'a', 'a', 1, 0, 1)"_s}));
    EXPECT_FALSE(test::runSql(path, {u"DELETE FROM games"_s}));
    EXPECT_EQ(gamesOf(m_store, pupil).size(), pupil == u"Anna"_s ? 2u : 1u);
  }
}

// A file that is not to be written: how it is made for Luca, and what the store finds.
struct UnwrittenFile {
  const char* name;
  std::function<void(const ResultsStore&, const QString& path)> make;
  bool readable;            // Luca's game is read from it; else reading fails as `kind`
  ResultsError::Kind kind;  // why it is not written
  std::optional<ResultsError::Kind> checkFinds;  // from its header alone
};
void PrintTo(const UnwrittenFile& file, std::ostream* os) {
  *os << file.name;
}

class UnwrittenFileTest : public ResultsStoreTest,
                          public testing::WithParamInterface<UnwrittenFile> {};

// A file of a later version is read when it can be, another program's file or a damaged one
// not at all; none is written: a game is not kept there, nor is a pupil forgotten, and the file
// stays as it was, byte for byte.
TEST_P(UnwrittenFileTest, IsLeftAsItWas) {
  const UnwrittenFile& file = GetParam();
  const QString path = m_store.fileOf(u"Luca"_s);
  ASSERT_TRUE(QDir().mkpath(folderPath()));
  file.make(m_store, path);
  const QByteArray before = test::bytesOf(path);

  const auto games = m_store.games(u"Luca"_s);
  const ResultsOverview overview = m_store.overview();
  if (file.readable) {
    EXPECT_EQ(gamesOf(m_store, u"Luca"_s), std::vector<PlayedGame>{lucasGame()});
    EXPECT_EQ(overview.pupils.size(), 1u);
    EXPECT_TRUE(overview.unreadable.empty());
  } else {
    ASSERT_TRUE(std::holds_alternative<ResultsError>(games));
    EXPECT_EQ(std::get<ResultsError>(games).kind, file.kind);
    EXPECT_EQ(overview.pupils, std::vector<PupilSummary>{});
    ASSERT_EQ(overview.unreadable.size(), 1u);
    EXPECT_EQ(overview.unreadable[0].kind, file.kind);
    EXPECT_EQ(overview.unreadable[0].path, path);
  }
  const auto recorded = m_store.record(test::numberedGame(u"Luca"_s, 1, 2));
  EXPECT_EQ(kindOf(recorded), file.kind);
  if (recorded) {
    EXPECT_EQ(recorded->path, path);
  }
  EXPECT_EQ(kindOf(m_store.forget(u"Luca"_s)), file.kind);
  EXPECT_EQ(kindOf(m_store.check(u"Luca"_s)), file.checkFinds);
  EXPECT_EQ(test::bytesOf(path), before);
  EXPECT_FALSE(QFileInfo::exists(path + u"-journal"_s));
}

INSTANTIATE_TEST_SUITE_P(
    ResultsStoreTest, UnwrittenFileTest,
    testing::Values(
        UnwrittenFile{"ALaterVersion",
                      [](const ResultsStore& store, const QString& path) {
                        ASSERT_EQ(store.record(lucasGame()), std::nullopt);
                        ASSERT_TRUE(test::runSql(path, {u"PRAGMA user_version = 3"_s}));
                      },
                      true, ResultsError::Kind::NewerVersion, ResultsError::Kind::NewerVersion},
        UnwrittenFile{"ALaterVersionThatCannotBeRead",
                      [](const ResultsStore& store, const QString& path) {
                        ASSERT_EQ(store.record(lucasGame()), std::nullopt);
                        ASSERT_TRUE(test::runSql(
                            path, {u"ALTER TABLE games RENAME COLUMN started TO began"_s,
                                   u"PRAGMA user_version = 3"_s}));
                      },
                      false, ResultsError::Kind::NewerVersion, ResultsError::Kind::NewerVersion},
        UnwrittenFile{"AnotherProgramsAnswers",
                      [](const ResultsStore&, const QString& path) { writeForeignFile(path); },
                      false, ResultsError::Kind::ForeignFile, ResultsError::Kind::ForeignFile},
        UnwrittenFile{"AnotherProgramsMark",
                      [](const ResultsStore&, const QString& path) {
                        writeVersion1File(path, {withoutId(lucasGame())},
                                          {u"PRAGMA application_id = 1347768144"_s});
                      },
                      false, ResultsError::Kind::ForeignFile, ResultsError::Kind::ForeignFile},
        // The header says version 1; the tables, read when the file is opened, say otherwise.
        UnwrittenFile{"Version1sMarkOnOtherTables",
                      [](const ResultsStore&, const QString& path) {
                        ASSERT_TRUE(test::runSql(
                            path, {u"CREATE TABLE games (id INTEGER PRIMARY KEY, name TEXT)"_s,
                                   u"CREATE TABLE answers (id INTEGER PRIMARY KEY, game INTEGER, "
                                   u"text TEXT)"_s,
                                   u"PRAGMA user_version = 1"_s}));
                      },
                      false, ResultsError::Kind::ForeignFile, std::nullopt},
        UnwrittenFile{"ADamagedFile",
                      [](const ResultsStore&, const QString& path) { writeDamagedFile(path); },
                      false, ResultsError::Kind::NotResultsFile,
                      ResultsError::Kind::NotResultsFile}),
    [](const testing::TestParamInfo<UnwrittenFile>& info) { return info.param.name; });

// Results that cannot be written come back as an error value, and nothing of the game is kept.
TEST_F(ResultsStoreTest, SaysWhyAGameWasNotKept) {
  // The folder is a file.
  QFile notFolder(m_root.filePath(u"file"_s));
  ASSERT_TRUE(notFolder.open(QIODevice::WriteOnly));
  notFolder.close();
  const auto inFile = ResultsStore({notFolder.fileName(), true}).record(lucasGame());
  ASSERT_TRUE(inFile);
  EXPECT_EQ(inFile->kind, ResultsError::Kind::FolderUnusable);

  // The pupil's file is damaged.
  ASSERT_TRUE(QDir().mkpath(folderPath()));
  QFile damaged(m_store.fileOf(u"Luca"_s));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write(QByteArray(4096, '\x7f'));
  damaged.close();
  const auto notResults = m_store.record(lucasGame());
  ASSERT_TRUE(notResults);
  EXPECT_EQ(notResults->kind, ResultsError::Kind::NotResultsFile);
  EXPECT_EQ(notResults->path, damaged.fileName());
  EXPECT_TRUE(std::holds_alternative<ResultsError>(m_store.games(u"Luca"_s)));
}

// Another program holding the file past the wait is an error, not a wait without end; once it
// lets go, the game is kept.
TEST_F(ResultsStoreTest, ALockHeldPastTheWaitIsAnError) {
  const ResultsStore impatient({folderPath(), false}, 50ms);
  ASSERT_EQ(impatient.record(annasFirstGame()), std::nullopt);
  {
    const test::FileHold hold(impatient.fileOf(u"Anna"_s), u"BEGIN EXCLUSIVE"_s);
    ASSERT_TRUE(hold.isHeld());
    const auto error = impatient.record(annasSecondGame());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, ResultsError::Kind::Locked);
    EXPECT_TRUE(std::holds_alternative<ResultsError>(impatient.games(u"Anna"_s)));
  }
  EXPECT_EQ(impatient.record(annasSecondGame()), std::nullopt);
  EXPECT_EQ(gamesOf(impatient, u"Anna"_s),
            (std::vector<PlayedGame>{annasFirstGame(), annasSecondGame()}));
}

// Run by as-ordinary-user.sh when the tests run as root: keep "Permission" in the name.
TEST_F(ResultsStoreTest, AFolderWithoutWritePermissionIsAnError) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes every folder";
  ASSERT_EQ(m_store.record(lucasGame()), std::nullopt);
  QFile::setPermissions(folderPath(), QFile::ReadOwner | QFile::ExeOwner);
  const auto newFile = m_store.record(annasFirstGame());
  ASSERT_TRUE(newFile);
  EXPECT_EQ(newFile->kind, ResultsError::Kind::FolderUnusable);
  EXPECT_EQ(newFile->systemError, EACCES);
  // A file there already cannot have its journal made beside it.
  const PlayedGame lucasNextGame = test::numberedGame(u"Luca"_s, 1, 1);
  EXPECT_TRUE(m_store.record(lucasNextGame));
  QFile::setPermissions(folderPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile::setPermissions(m_store.fileOf(u"Luca"_s), QFile::ReadOwner);
  const auto readOnly = m_store.record(lucasNextGame);
  ASSERT_TRUE(readOnly);
  EXPECT_EQ(readOnly->kind, ResultsError::Kind::ReadOnly);
  EXPECT_EQ(gamesOf(m_store, u"Luca"_s), std::vector<PlayedGame>{lucasGame()});
}

// A case of the check before a game: the file `make` leaves for Luca (none when it is null),
// and what the check finds.
struct CheckCase {
  const char* name;
  QString pupil;
  std::function<void(const ResultsStore&, const QString& path)> make;
  std::optional<ResultsError::Kind> finds;
};
void PrintTo(const CheckCase& check, std::ostream* os) {
  *os << check.name;
}

class CheckTest : public ResultsStoreTest, public testing::WithParamInterface<CheckCase> {};

// The check before a game finds what would stop its words being kept, from the file's header,
// and changes nothing; a file it makes is the user's alone, and empty.
TEST_P(CheckTest, FindsWhatWouldStopAGameBeingKept) {
  const CheckCase& check = GetParam();
  const QString path = m_store.fileOf(check.pupil);
  if (check.make) {
    ASSERT_TRUE(QDir().mkpath(folderPath()));
    check.make(m_store, path);
  }
  const QByteArray before = test::bytesOf(path);
  const auto error = m_store.check(check.pupil);
  EXPECT_EQ(kindOf(error), check.finds) << testing::PrintToString(error);
  if (error) {
    EXPECT_EQ(error->pupil, check.pupil);
    EXPECT_EQ(error->path, path);
  }
  if (isGuest(check.pupil)) {
    EXPECT_FALSE(QFileInfo::exists(path));
    return;
  }
  EXPECT_EQ(test::bytesOf(path), before);
  if (!check.make) {
    EXPECT_EQ(QFileInfo(folderPath()).permissions() & 0x0777, QFile::Permissions(0x0700));
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0777, QFile::Permissions(0x0600));
  }
}

INSTANTIATE_TEST_SUITE_P(
    ResultsStoreTest, CheckTest,
    testing::Values(
        CheckCase{"NoFileYet", u"Luca"_s, nullptr, std::nullopt},
        CheckCase{"AFileWithGames", u"Luca"_s,
                  [](const ResultsStore& store, const QString&) {
                    ASSERT_EQ(store.record(lucasGame()), std::nullopt);
                  },
                  std::nullopt},
        CheckCase{"AVersion1File", u"Luca"_s,
                  [](const ResultsStore&, const QString& path) {
                    writeVersion1File(path, {withoutId(lucasGame())});
                  },
                  std::nullopt},
        CheckCase{"ALaterVersion", u"Luca"_s,
                  [](const ResultsStore& store, const QString& path) {
                    ASSERT_EQ(store.record(lucasGame()), std::nullopt);
                    ASSERT_TRUE(test::runSql(path, {u"PRAGMA user_version = 3"_s}));
                  },
                  ResultsError::Kind::NewerVersion},
        CheckCase{"AnotherProgramsFile", u"Luca"_s,
                  [](const ResultsStore&, const QString& path) { writeForeignFile(path); },
                  ResultsError::Kind::ForeignFile},
        CheckCase{"AnotherProgramsMark", u"Luca"_s,
                  [](const ResultsStore& store, const QString& path) {
                    ASSERT_EQ(store.record(lucasGame()), std::nullopt);
                    ASSERT_TRUE(test::runSql(path, {u"PRAGMA application_id = 1347768144"_s}));
                  },
                  ResultsError::Kind::ForeignFile},
        CheckCase{"ADamagedFile", u"Luca"_s,
                  [](const ResultsStore&, const QString& path) { writeDamagedFile(path); },
                  ResultsError::Kind::NotResultsFile},
        CheckCase{"AHeaderCutShort", u"Luca"_s,
                  [](const ResultsStore&, const QString& path) {
                    QFile cut(path);
                    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
                    cut.write(QByteArray("SQLite format 3", 16) + QByteArray(40, '\0'));
                  },
                  ResultsError::Kind::NotResultsFile},
        CheckCase{"TheGuest", u"ospite"_s, nullptr, std::nullopt}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

// A folder that is a file is found as when a game is kept.
TEST_F(ResultsStoreTest, ACheckInAFolderThatIsAFileIsAnError) {
  QFile notFolder(m_root.filePath(u"file"_s));
  ASSERT_TRUE(notFolder.open(QIODevice::WriteOnly));
  notFolder.close();
  const auto inFile = ResultsStore({notFolder.fileName(), true}).check(u"Luca"_s);
  ASSERT_TRUE(inFile);
  EXPECT_EQ(inFile->kind, ResultsError::Kind::FolderUnusable);
  EXPECT_EQ(inFile->pupil, u"Luca"_s);
}

// The check takes none of SQLite's locks, so a file another program holds does not make it
// wait: that is found when the game is kept.
TEST_F(ResultsStoreTest, ACheckDoesNotWaitForALock) {
  const ResultsStore impatient({folderPath(), false}, 50ms);
  ASSERT_EQ(impatient.record(annasFirstGame()), std::nullopt);
  const test::FileHold hold(impatient.fileOf(u"Anna"_s), u"BEGIN EXCLUSIVE"_s);
  ASSERT_TRUE(hold.isHeld());
  EXPECT_EQ(impatient.check(u"Anna"_s), std::nullopt);
}

// The check at a game's start leaves Qt's SQLite driver unloaded, in a process of its own that
// has not loaded it otherwise; keeping a game loads it, which shows the probe sees it.
TEST_F(ResultsStoreTest, ACheckLoadsNoSqliteDriver) {
  for (const auto& [call, after] : {std::pair{"check", "not loaded"}, {"record", "loaded"}}) {
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(test::testProgram,
                {u"--sqlite-driver-after"_s, QString::fromLatin1(call), folderPath(), u"Luca"_s});
    ASSERT_TRUE(probe.waitForFinished(60'000)) << call;
    EXPECT_EQ(probe.exitCode(), 0) << call;
    EXPECT_EQ(probe.readAllStandardOutput().trimmed().toStdString(), after) << call;
  }
}

// Run by as-ordinary-user.sh when the tests run as root: keep "Permission" in the name.
TEST_F(ResultsStoreTest, ACheckWithoutWritePermissionIsAnError) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes every folder";
  ASSERT_EQ(m_store.record(lucasGame()), std::nullopt);
  QFile::setPermissions(folderPath(), QFile::ReadOwner | QFile::ExeOwner);
  const auto newFile = m_store.check(u"Anna"_s);
  ASSERT_TRUE(newFile);
  EXPECT_EQ(newFile->kind, ResultsError::Kind::FolderUnusable);
  // A file there already cannot have its journal made beside it.
  const auto noJournal = m_store.check(u"Luca"_s);
  ASSERT_TRUE(noJournal);
  EXPECT_EQ(noJournal->kind, ResultsError::Kind::FolderUnusable);
  EXPECT_EQ(noJournal->path, folderPath());
  EXPECT_EQ(noJournal->systemError, EACCES);
  QFile::setPermissions(folderPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile::setPermissions(m_store.fileOf(u"Luca"_s), QFile::ReadOwner);
  const auto readOnly = m_store.check(u"Luca"_s);
  ASSERT_TRUE(readOnly);
  EXPECT_EQ(readOnly->kind, ResultsError::Kind::ReadOnly);
}

// Every word of every game written at once by other processes (other computers on a class
// folder) and threads is kept, each game whole.
TEST_F(ResultsStoreTest, WritersAtOnceLoseNothing) {
  constexpr int kGames = 15, kWords = 12;
  const QString pupil = u"Classe"_s;
  std::vector<std::unique_ptr<QProcess>> writers;
  for (int i = 0; i < 2; ++i) {
    auto writer = std::make_unique<QProcess>();
    writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer->start(test::testProgram, {u"--write-games"_s, folderPath(), pupil,
                                      QString::number(kGames), QString::number(kWords)});
    writers.push_back(std::move(writer));
  }
  std::thread inThread([&] {
    const ResultsStore store({folderPath(), true});
    for (int g = 0; g < kGames; ++g) {
      EXPECT_EQ(store.record(test::numberedGame(pupil, g, kWords)), std::nullopt);
    }
  });
  for (auto& writer : writers) {
    ASSERT_TRUE(writer->waitForFinished(120'000));
    EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(writer->exitCode(), 0);
  }
  inThread.join();

  const std::vector<PlayedGame> games = gamesOf(m_store, pupil);
  ASSERT_EQ(games.size(), std::size_t{3 * kGames});
  QHash<QString, int> times;
  for (const PlayedGame& game : games) {
    ASSERT_EQ(game.words.size(), std::size_t{kWords});
    for (const AskedWord& asked : game.words) ++times[asked.word];
  }
  ASSERT_EQ(times.size(), kGames * kWords);
  for (auto at = times.cbegin(); at != times.cend(); ++at)
    EXPECT_EQ(at.value(), 3) << at.key().toStdString();
}

}  // namespace
}  // namespace tessivo
