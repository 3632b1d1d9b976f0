// The games handed to the writer are never lost: those it cannot write in time (a pupil's file
// held locked by another program, a folder out of reach) wait on this computer, each in a file
// of its own that holds every field of the game and the folder it is meant for, and the next
// writer's start keeps them; a damaged waiting file is put aside, never deleted.

#include "results/resultswriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>

#include "results/resultsstore.h"
#include "results/waitinggames.h"
#include "resultstestsupport.h"
#include "support/testsupport.h"

namespace tessivo {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace {

const QDateTime kMonday(QDate(2024, 5, 6), QTime(9, 0, 0, 250), Qt::UTC);

PlayedGame gameOf(const QString& pupil, int hour, const QString& id) {
  PlayedGame game =
      test::gameOf(pupil, kMonday.addSecs(3600 * hour),
                   {test::askedWord(u"pa[l]la"_s, u"xl"_s), test::askedWord(u"perch[é]"_s, u"é"_s),
                    test::askedWord(u"[h]o"_s, QString(), true)});
  game.id = id;
  return game;
}

const PlayedGame kFirst = gameOf(u"Anna"_s, 0, u"00000000-0000-4000-8000-000000000001"_s);
const PlayedGame kSecond = gameOf(u"Anna"_s, 1, u"00000000-0000-4000-8000-000000000002"_s);
const PlayedGame kThird = gameOf(u"Anna"_s, 2, u"00000000-0000-4000-8000-000000000003"_s);
const PlayedGame kLucas = gameOf(u"Luca"_s, 3, u"00000000-0000-4000-8000-000000000004"_s);

QString fileOf(const PlayedGame& game) {
  return game.id + u".json"_s;
}

// The games as the store reads them back, which may not carry their ids.
std::vector<PlayedGame> withoutIds(std::vector<PlayedGame> games) {
  for (PlayedGame& game : games) game.id.clear();
  return games;
}

mode_t modeOf(const QString& path) {
  struct stat status {};
  return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class ResultsWriterTest : public testing::Test {
 protected:
  ResultsFolder folder() const { return {m_root.filePath(u"risultati"_s), false}; }
  QString waitingFolder() const { return m_root.filePath(u"data/tessivo/risultati-in-attesa"_s); }
  QStringList waitingFiles() const {
    return QDir(waitingFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  std::vector<PlayedGame> gamesOf(const QString& pupil) const {
    auto games = m_store.games(pupil);
    if (auto* error = std::get_if<ResultsError>(&games)) {
      ADD_FAILURE() << testing::PrintToString(*error);
      return {};
    }
    return withoutIds(std::get<std::vector<PlayedGame>>(games));
  }
  // A writer started, and done with the games waiting.
  void startAndWait(std::chrono::milliseconds busyTimeout = 5s) {
    ResultsWriter writer(folder(), busyTimeout);
    writer.waitUntilDone();
  }
  QByteArray waitingBytes(const QString& name) const {
    QFile file(waitingFolder() + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void writeWaiting(const QString& name, const QByteArray& bytes) const {
    QDir().mkpath(waitingFolder());
    QFile file(waitingFolder() + u'/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir m_root;
  // The waiting folder is in the data folder of the test's own.
  test::ScopedEnvironment m_dataFolder{
      {"XDG_DATA_HOME", QFile::encodeName(m_root.filePath(u"data"_s)).constData()}};
  ResultsStore m_store{folder(), 50ms};
};

// The game being written when the end comes, and the one queued behind it, wait on this computer
// in the user's own files; the writer of the next start keeps them.
TEST_F(ResultsWriterTest, GamesNotWrittenByTheEndAreKeptAtTheNextStart) {
  ASSERT_EQ(m_store.record(kFirst), std::nullopt);
  {
    const test::FileHold hold(m_store.fileOf(u"Anna"_s), u"BEGIN EXCLUSIVE"_s);
    ASSERT_TRUE(hold.isHeld());
    ResultsWriter writer(folder(), 300ms);
    writer.record(kSecond);
    writer.record(kThird);
    writer.finish(std::chrono::steady_clock::now() + 100ms);
    EXPECT_EQ(waitingFiles(), (QStringList{fileOf(kSecond), fileOf(kThird)}));
    // The game being written fails its wait; the one behind it is no longer tried.
    writer.waitUntilDone();
    EXPECT_EQ(waitingFiles(), (QStringList{fileOf(kSecond), fileOf(kThird)}));
  }
  EXPECT_EQ(gamesOf(u"Anna"_s), withoutIds({kFirst}));
  EXPECT_EQ(modeOf(waitingFolder()), mode_t(0700));
  for (const PlayedGame& game : {kSecond, kThird}) {
    EXPECT_EQ(modeOf(waitingFolder() + u'/' + fileOf(game)), mode_t(0600));
    const auto saved = parseWaitingGame(waitingBytes(fileOf(game)));
    ASSERT_TRUE(std::holds_alternative<WaitingGame>(saved));
    EXPECT_EQ(std::get<WaitingGame>(saved), (WaitingGame{folder(), game}));
  }

  startAndWait();
  EXPECT_EQ(gamesOf(u"Anna"_s), withoutIds({kFirst, kSecond, kThird}));
  EXPECT_EQ(waitingFiles(), QStringList());
}

// Disabled while ResultsStore::record keeps a game given twice twice: it is to keep a game whose
// id the file holds only once.
// The game being written when the end comes is saved to wait, and then written all the same
// once the other program lets go: the next start keeps it once.
TEST_F(ResultsWriterTest, AGameSavedAndWrittenTooIsKeptOnce) {
  ASSERT_EQ(m_store.record(kFirst), std::nullopt);
  {
    auto hold = std::make_unique<test::FileHold>(m_store.fileOf(u"Anna"_s), u"BEGIN EXCLUSIVE"_s);
    ASSERT_TRUE(hold->isHeld());
    ResultsWriter writer(folder(), 30s);
    writer.record(kSecond);
    writer.finish(std::chrono::steady_clock::now() + 200ms);
    EXPECT_EQ(waitingFiles(), QStringList{fileOf(kSecond)});
    hold.reset();
    writer.waitUntilDone();
  }
  EXPECT_EQ(gamesOf(u"Anna"_s), withoutIds({kFirst, kSecond}));
  startAndWait();
  EXPECT_EQ(gamesOf(u"Anna"_s), withoutIds({kFirst, kSecond}));
  EXPECT_EQ(waitingFiles(), QStringList());
}

// A game whose pupil's file is still held stays for the next start, and so do the other games
// of that file, while the games of other files are kept.
TEST_F(ResultsWriterTest, AWaitingGameWhoseFileIsStillLockedStays) {
  ASSERT_EQ(m_store.record(kFirst), std::nullopt);
  for (const PlayedGame& game : {kSecond, kThird, kLucas}) {
    ASSERT_EQ(saveWaitingGame(waitingFolder(), {folder(), game}), std::nullopt);
  }
  {
    const test::FileHold hold(m_store.fileOf(u"Anna"_s), u"BEGIN IMMEDIATE"_s);
    ASSERT_TRUE(hold.isHeld());
    startAndWait(50ms);
    EXPECT_EQ(waitingFiles(), (QStringList{fileOf(kSecond), fileOf(kThird)}));
  }
  EXPECT_EQ(gamesOf(u"Anna"_s), withoutIds({kFirst}));
  EXPECT_EQ(gamesOf(u"Luca"_s), withoutIds({kLucas}));

  startAndWait();
  EXPECT_EQ(gamesOf(u"Anna"_s), withoutIds({kFirst, kSecond, kThird}));
  EXPECT_EQ(waitingFiles(), QStringList());
}

// A game that fails while the program runs (its folder cannot be made) is told, and waits for a
// start that can keep it.
TEST_F(ResultsWriterTest, AGameThatCannotBeWrittenWaits) {
  QFile notFolder(folder().path);
  ASSERT_TRUE(notFolder.open(QIODevice::WriteOnly));
  notFolder.close();
  {
    ResultsWriter writer(folder(), 50ms);
    std::vector<ResultsError> failures;
    QObject::connect(&writer, &ResultsWriter::failed,
                     [&](const ResultsError& error) { failures.push_back(error); });
    writer.record(kLucas);
    writer.waitUntilDone();
    QCoreApplication::processEvents();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind, ResultsError::Kind::FolderUnusable);
    EXPECT_EQ(waitingFiles(), QStringList{fileOf(kLucas)});
  }
  startAndWait();
  EXPECT_EQ(waitingFiles(), QStringList{fileOf(kLucas)});

  ASSERT_TRUE(QFile::remove(folder().path));
  startAndWait();
  EXPECT_EQ(gamesOf(u"Luca"_s), withoutIds({kLucas}));
  EXPECT_EQ(waitingFiles(), QStringList());
}

// A waiting file that is not a waiting game is put aside as it is, never deleted; one saved by
// a later version of the program is left for it.
TEST_F(ResultsWriterTest, ADamagedWaitingFileIsPutAside) {
  ASSERT_EQ(saveWaitingGame(waitingFolder(), {folder(), kLucas}), std::nullopt);
  const QByteArray damaged = "{\"format\": \"tessivo-waiting-game\", \"vers";
  writeWaiting(u"damaged.json"_s, damaged);
  QJsonObject later = QJsonDocument::fromJson(waitingBytes(fileOf(kLucas))).object();
  later[u"version"_s] = 2;
  later[u"game"_s] = QJsonObject{{u"pupil"_s, u"Anna"_s}};
  const QByteArray laterBytes = QJsonDocument(later).toJson();
  writeWaiting(u"later.json"_s, laterBytes);

  startAndWait();
  EXPECT_EQ(gamesOf(u"Luca"_s), withoutIds({kLucas}));
  EXPECT_EQ(waitingFiles(), (QStringList{u"damaged.json.guasto"_s, u"later.json"_s}));
  EXPECT_EQ(waitingBytes(u"damaged.json.guasto"_s), damaged);
  EXPECT_EQ(waitingBytes(u"later.json"_s), laterBytes);
}

// Every field of a game survives its wait, texts beyond ASCII and a time not known included.
TEST_F(ResultsWriterTest, AWaitingGameHoldsEveryField) {
  PlayedGame game = kSecond;
  game.pupil = u"Zoë \"la\" Ørsted"_s;
  game.listPath = u"/liste/città\\prime.txt"_s;
  game.words[1].askedAt = QDateTime();
  game.words[1].seconds = 0.125;
  game.words[2].rightAtFirstTry = true;
  const WaitingGame waiting{{u"/srv/classe 3ª/risultati"_s, true}, game};
  ASSERT_EQ(saveWaitingGame(waitingFolder(), waiting), std::nullopt);
  const auto read = parseWaitingGame(waitingBytes(fileOf(game)));
  ASSERT_TRUE(std::holds_alternative<WaitingGame>(read));
  EXPECT_EQ(std::get<WaitingGame>(read), waiting);
}

// What makes a waiting file damaged: each change below, to a file as saved.
TEST_F(ResultsWriterTest, WhatADamagedWaitingFileIs) {
  ASSERT_EQ(saveWaitingGame(waitingFolder(), {folder(), kFirst}), std::nullopt);
  const QJsonObject saved = QJsonDocument::fromJson(waitingBytes(fileOf(kFirst))).object();
  ASSERT_TRUE(std::holds_alternative<WaitingGame>(parseWaitingGame(QJsonDocument(saved).toJson())));

  using Change = std::function<void(QJsonObject&)>;
  const auto inGame = [](const Change& change) {
    return [change](QJsonObject& file) {
      QJsonObject game = file[u"game"_s].toObject();
      change(game);
      file[u"game"_s] = game;
    };
  };
  const auto inFirstWord = [inGame](const Change& change) {
    return inGame([change](QJsonObject& game) {
      QJsonArray words = game[u"words"_s].toArray();
      QJsonObject word = words[0].toObject();
      change(word);
      words[0] = word;
      game[u"words"_s] = words;
    });
  };
  const std::vector<std::pair<const char*, Change>> changes = {
      {"another format", [](QJsonObject& f) { f[u"format"_s] = u"tessivo-game"_s; }},
      {"no version", [](QJsonObject& f) { f.remove(u"version"_s); }},
      {"no folder", [](QJsonObject& f) { f.remove(u"folder"_s); }},
      {"an empty folder path",
       [](QJsonObject& f) {
         f[u"folder"_s] = QJsonObject{{u"path"_s, QString()}, {u"shared"_s, false}};
       }},
      {"no game", [](QJsonObject& f) { f.remove(u"game"_s); }},
      {"no pupil", inGame([](QJsonObject& g) { g.remove(u"pupil"_s); })},
      {"a start that is no time", inGame([](QJsonObject& g) { g[u"startedAt"_s] = u"lunedì"_s; })},
      {"words that are no list", inGame([](QJsonObject& g) { g[u"words"_s] = 3; })},
      {"a word without its letter",
       inFirstWord([](QJsonObject& w) { w.remove(u"hiddenLetter"_s); })},
      {"a place that is no whole number",
       inFirstWord([](QJsonObject& w) { w[u"hiddenAt"_s] = 1.5; })},
      {"a place before the word", inFirstWord([](QJsonObject& w) { w[u"hiddenAt"_s] = -1; })},
      {"a flag given as text", inFirstWord([](QJsonObject& w) { w[u"skipped"_s] = u"no"_s; })},
  };
  for (const auto& [name, change] : changes) {
    QJsonObject file = saved;
    change(file);
    const auto read = parseWaitingGame(QJsonDocument(file).toJson());
    const auto* problem = std::get_if<WaitingFileProblem>(&read);
    EXPECT_TRUE(problem && *problem == WaitingFileProblem::Damaged) << name;
  }
  EXPECT_TRUE(std::holds_alternative<WaitingFileProblem>(parseWaitingGame("[1, 2]")));
  EXPECT_TRUE(std::holds_alternative<WaitingFileProblem>(parseWaitingGame("")));
}

}  // namespace
}  // namespace tessivo
