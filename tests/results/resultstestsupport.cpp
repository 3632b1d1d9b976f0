/*
 * Builds games with known contents and works on results files from outside the store, so that
 * tests can compare, inspect or lock them. The SQL helpers go through withConnection, which opens
 * and drops a connection for each call, while FileHold keeps its connection open from constructor
 * to destructor. Both find their connections by fixed names in Qt's process-wide registry. Games
 * are built up in layers: askedWord makes a word, gameOf wraps words in a game, and numberedGame
 * fills an empty one from gameOf.
 */
#include "resultstestsupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtDebug>
#include <functional>

namespace tessivo::test {

namespace {

const QString kHolder = QStringLiteral("another program");

// Runs `use` on a connection of its own to `path`, with foreign keys enforced.
void withConnection(const QString& path, const std::function<void(QSqlDatabase&)>& use) {
  // The name is fixed, so `use` must not call withConnection again: adding a connection under a
  // name in use replaces the earlier one.
  const QString name = QStringLiteral("a test's own");
  {
    // The inner block destroys this handle before removeDatabase, which warns of a connection
    // still in use otherwise.
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    database.setDatabaseName(path);
    if (database.open()) {
      // SQLite sets this per connection and ignores it inside a transaction, so it runs before
      // `use` can begin one.
      QSqlQuery(QStringLiteral("PRAGMA foreign_keys = ON"), database);
      use(database);
    } else {
      qWarning() << "cannot open" << path << database.lastError().text();
    }
    database.close();
  }
  QSqlDatabase::removeDatabase(name);
}

}  // namespace

bool runSql(const QString& path, const QStringList& statements) {
  bool ran = true;
  withConnection(path, [&](QSqlDatabase& database) {
    QSqlQuery query(database);
    for (const QString& statement : statements) {
      if (query.exec(statement)) continue;
      qWarning() << statement << "failed:" << query.lastError().text();
      ran = false;
      return;
    }
  });
  return ran;
}

QVariantList valuesOf(const QString& path, const QString& query) {
  QVariantList values;
  withConnection(path, [&](QSqlDatabase& database) {
    QSqlQuery rows(database);
    // A failed query only warns: next() then gives false and the list stays empty.
    if (!rows.exec(query)) qWarning() << query << "failed:" << rows.lastError().text();
    while (rows.next()) values << rows.value(0);
  });
  return values;
}

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

FileHold::FileHold(const QString& path, const QString& lockStatement) {
  QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kHolder);
  holder.setDatabaseName(path);
  // The query object dies here, but the transaction it began belongs to the registered connection,
  // so the lock lasts until the destructor's rollback.
  m_held = holder.open() && QSqlQuery(lockStatement, holder).isActive();
}

FileHold::~FileHold() {
  {
    // Passing false stops Qt from trying to open the connection again if the constructor could
    // not.
    QSqlDatabase holder = QSqlDatabase::database(kHolder, false);
    holder.rollback();
    holder.close();
  }
  QSqlDatabase::removeDatabase(kHolder);
}

AskedWord askedWord(const QString& marked, const QString& given, bool skipped) {
  // Needs one bracketed part: "pa[l]la" has open 2 and close 4, giving "pa" + "l" + "la".
  const qsizetype open = marked.indexOf(u'[');
  const qsizetype close = marked.indexOf(u']');
  AskedWord asked;
  asked.word =
      marked.first(open) + marked.sliced(open + 1, close - open - 1) + marked.sliced(close + 1);
  // Counted in code points, so a character stored as a surrogate pair counts as one place.
  asked.hiddenAt = QStringView(marked).first(open).toUcs4().size();
  asked.hiddenLetter = marked.sliced(open + 1, close - open - 1);
  asked.lettersGiven = given;
  asked.skipped = skipped;
  asked.rightAtFirstTry = !skipped && given == asked.hiddenLetter;
  asked.seconds = 2.5;
  return asked;
}

PlayedGame gameOf(const QString& pupil, const QDateTime& startedAt,
                  std::initializer_list<AskedWord> words) {
  // The same id each time the same game is made, as a fixture is made again to be compared.
  const QUuid id =
      QUuid::createUuidV5(QUuid(), pupil + u' ' + startedAt.toUTC().toString(Qt::ISODate));
  // The id's time has whole seconds only, so two games of a pupil within the same second share an
  // id.
  PlayedGame game{id.toString(QUuid::WithoutBraces),
                  pupil,
                  startedAt.toUTC(),
                  QStringLiteral("prime"),
                  QStringLiteral("/liste/prime.txt"),
                  QStringLiteral("doppie"),
                  words};
  // Replaces any askedAt the words came with: 0, 10, 20 seconds after the start.
  for (qsizetype i = 0; i < qsizetype(game.words.size()); ++i) {
    game.words[std::size_t(i)].askedAt = game.startedAt.addSecs(10 * i);
  }
  return game;
}

PlayedGame numberedGame(const QString& pupil, int number, int words) {
  PlayedGame game = gameOf(pupil, QDateTime(QDate(2024, 5, 2), QTime(9, 0), Qt::UTC), {});
  // Each one made is a game of its own, as every writer at once plays its own.
  game.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  game.startedAt = game.startedAt.addSecs(60 * number);
  for (int i = 0; i < words; ++i) {
    // Game 3, word 1 becomes "g3w1a" with its last letter hidden at place 4.
    AskedWord asked =
        askedWord(QStringLiteral("g%1w%2[a]").arg(number).arg(i), QStringLiteral("a"));
    asked.askedAt = game.startedAt.addSecs(i);
    game.words.push_back(asked);
  }
  return game;
}

}  // namespace tessivo::test

namespace tessivo {
// GoogleTest finds PrintTo through the argument's namespace, so it must stay in tessivo.
void PrintTo(const ResultsError& error, std::ostream* os) {
  *os << "ResultsError{kind " << int(error.kind) << ", " << error.path.toStdString() << ", "
      << error.detail.toStdString() << "}";
}
void PrintTo(const PlayedGame& game, std::ostream* os) {
  *os << "PlayedGame{" << game.pupil.toStdString() << ", id " << game.id.toStdString() << ", "
      << game.startedAt.toString(Qt::ISODateWithMs).toStdString() << ", " << game.words.size()
      << " words}";
}
}  // namespace tessivo
