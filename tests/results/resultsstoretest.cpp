#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <thread>

#include "results/misses.h"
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
  EXPECT_EQ(m_store.forget(u"Anna"_s), std::nullopt);
  EXPECT_EQ(m_store.forget(u"Nessuno"_s), std::nullopt);
  EXPECT_EQ(gamesOf(m_store, u"Anna"_s), std::vector<PlayedGame>{});
  EXPECT_EQ(gamesOf(m_store, u"Luca"_s), std::vector<PlayedGame>{lucasGame()});
  ASSERT_EQ(m_store.overview().pupils.size(), 1u);
  EXPECT_EQ(m_store.overview().pupils[0].pupil, u"Luca"_s);
  EXPECT_EQ(m_store.record(annasSecondGame()), std::nullopt) << "and may play again";
}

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
  EXPECT_TRUE(m_store.record(lucasGame()));
  QFile::setPermissions(folderPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile::setPermissions(m_store.fileOf(u"Luca"_s), QFile::ReadOwner);
  const auto readOnly = m_store.record(lucasGame());
  ASSERT_TRUE(readOnly);
  EXPECT_EQ(readOnly->kind, ResultsError::Kind::ReadOnly);
  EXPECT_EQ(gamesOf(m_store, u"Luca"_s), std::vector<PlayedGame>{lucasGame()});
}

// The check before a game finds what would stop its words being kept, and keeps nothing itself.
TEST_F(ResultsStoreTest, ChecksAPupilsFileCanBeWritten) {
  EXPECT_EQ(m_store.check(u"Luca"_s), std::nullopt);
  EXPECT_EQ(gamesOf(m_store, u"Luca"_s), std::vector<PlayedGame>{});
  EXPECT_EQ(m_store.record(lucasGame()), std::nullopt);
  EXPECT_EQ(m_store.check(u"Luca"_s), std::nullopt);
  EXPECT_EQ(gamesOf(m_store, u"Luca"_s), std::vector<PlayedGame>{lucasGame()});
  // The guest's file is never made.
  EXPECT_EQ(m_store.check(u"ospite"_s), std::nullopt);
  EXPECT_FALSE(QFileInfo::exists(m_store.fileOf(u"ospite"_s)));

  QFile notFolder(m_root.filePath(u"file"_s));
  ASSERT_TRUE(notFolder.open(QIODevice::WriteOnly));
  notFolder.close();
  const auto inFile = ResultsStore({notFolder.fileName(), true}).check(u"Luca"_s);
  ASSERT_TRUE(inFile);
  EXPECT_EQ(inFile->kind, ResultsError::Kind::FolderUnusable);
  EXPECT_EQ(inFile->pupil, u"Luca"_s);

  QFile damaged(m_store.fileOf(u"Anna"_s));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write(QByteArray(4096, '\x7f'));
  damaged.close();
  const auto notResults = m_store.check(u"Anna"_s);
  ASSERT_TRUE(notResults);
  EXPECT_EQ(notResults->kind, ResultsError::Kind::NotResultsFile);
}

// A file another program holds past the wait fails the check; once let go, it passes.
TEST_F(ResultsStoreTest, ACheckOnALockedFileIsAnError) {
  const ResultsStore impatient({folderPath(), false}, 50ms);
  ASSERT_EQ(impatient.record(annasFirstGame()), std::nullopt);
  {
    // Another writer holds the write lock.
    const test::FileHold hold(impatient.fileOf(u"Anna"_s), u"BEGIN IMMEDIATE"_s);
    ASSERT_TRUE(hold.isHeld());
    const auto error = impatient.check(u"Anna"_s);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, ResultsError::Kind::Locked);
  }
  EXPECT_EQ(impatient.check(u"Anna"_s), std::nullopt);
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
  EXPECT_TRUE(m_store.check(u"Luca"_s));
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
