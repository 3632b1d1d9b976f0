#include "results/resultsstore.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/wordcollator.h"
#include "results/pupils.h"
#include "results/resultscsv.h"

namespace tessivo {

namespace {

const QString kDriver = QStringLiteral("QSQLITE");

// SQLite's primary result codes that the window tells apart.
enum SqliteCode {
  kSqliteReadOnly = 8,
  kSqliteBusy = 5,
  kSqliteLocked = 6,
  kSqliteCorrupt = 11,
  kSqliteFull = 13,
  kSqliteCantOpen = 14,
  kSqliteNotADatabase = 26,
};

const QString kCreateGames = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS games (id INTEGER PRIMARY KEY, pupil TEXT NOT NULL, "
    "started TEXT NOT NULL, list_name TEXT NOT NULL, list_path TEXT NOT NULL, "
    "hide TEXT NOT NULL)");
const QString kCreateAnswers = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS answers (id INTEGER PRIMARY KEY, "
    "game INTEGER NOT NULL REFERENCES games(id), asked TEXT NOT NULL, word TEXT NOT NULL, "
    "place INTEGER NOT NULL, hidden TEXT NOT NULL, given TEXT NOT NULL, "
    "first_try INTEGER NOT NULL, skipped INTEGER NOT NULL, seconds REAL NOT NULL)");
const QString kCreatePupilIndex =
    QStringLiteral("CREATE INDEX IF NOT EXISTS games_by_pupil ON games (pupil)");
const QString kCreateGameIndex =
    QStringLiteral("CREATE INDEX IF NOT EXISTS answers_by_game ON answers (game)");

// `value` as a text column's value: SQL's NULL for a null QString would break NOT NULL.
QVariant textValue(const QString& value) {
  return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

QString timeText(const QDateTime& time) {
  return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime timeOf(const QVariant& text) {
  QDateTime time = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
  return time.isValid() ? time.toUTC() : time;
}

ResultsError errorAbout(ResultsError::Kind kind, const QString& pupil, const QString& path,
                        int systemError = 0) {
  ResultsError error;
  error.kind = kind;
  error.pupil = pupil;
  error.path = path;
  error.systemError = systemError;
  if (systemError != 0) error.detail = QString::fromLocal8Bit(std::strerror(systemError));
  return error;
}

ResultsError databaseError(const QSqlError& sqlError, const QString& pupil, const QString& path) {
  ResultsError error = errorAbout(ResultsError::Kind::Failed, pupil, path);
  error.detail = sqlError.text();
  switch (sqlError.nativeErrorCode().toInt() & 0xff) {
    case kSqliteBusy:
    case kSqliteLocked:
      error.kind = ResultsError::Kind::Locked;
      break;
    case kSqliteCorrupt:
    case kSqliteNotADatabase:
      error.kind = ResultsError::Kind::NotResultsFile;
      break;
    case kSqliteReadOnly:
      error.kind = ResultsError::Kind::ReadOnly;
      break;
    case kSqliteFull:
      error.kind = ResultsError::Kind::DiskFull;
      break;
    case kSqliteCantOpen:
      error.kind = ResultsError::Kind::FolderUnusable;
      break;
    default:
      break;
  }
  return error;
}

// A connection of its own to one file, for one call: Qt's connections belong to the thread that
// opens them. Closed and removed when it goes, after every query on it.
class Connection {
 public:
  Connection(const QString& path, bool readOnly, std::chrono::milliseconds busyTimeout)
      : m_name(QStringLiteral("tessivo-results-%1").arg(s_next.fetch_add(1))) {
    QSqlDatabase database = QSqlDatabase::addDatabase(kDriver, m_name);
    database.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout.count());
    if (readOnly) options += QLatin1StringView(";QSQLITE_OPEN_READONLY");
    database.setConnectOptions(options);
    if (!database.open()) m_openError = database.lastError();
  }
  ~Connection() {
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const std::optional<QSqlError>& openError() const { return m_openError; }
  QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

 private:
  static inline std::atomic<quint64> s_next{0};
  QString m_name;
  std::optional<QSqlError> m_openError;
};

// Runs statements on one connection; the first failure is kept and stops the rest.
class Statements {
 public:
  explicit Statements(const QSqlDatabase& database) : m_query(database) {
    m_query.setForwardOnly(true);
  }

  bool run(const QString& sql) {
    if (m_error) return false;
    if (!m_query.exec(sql)) m_error = m_query.lastError();
    return !m_error;
  }
  bool prepare(const QString& sql) {
    if (m_error) return false;
    if (!m_query.prepare(sql)) m_error = m_query.lastError();
    return !m_error;
  }
  bool runPrepared(const QVariantList& values) {
    if (m_error) return false;
    for (qsizetype i = 0; i < values.size(); ++i) m_query.bindValue(int(i), values[i]);
    if (!m_query.exec()) m_error = m_query.lastError();
    return !m_error;
  }
  // Whether the file has the tables of results (a new file has none yet).
  bool hasTables() {
    return run(QStringLiteral(
               "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'answers'")) &&
           m_query.next() && m_query.value(0).toInt() > 0;
  }

  QSqlQuery& query() { return m_query; }
  const std::optional<QSqlError>& error() const { return m_error; }

 private:
  QSqlQuery m_query;
  std::optional<QSqlError> m_error;
};

// Makes `folder` when it is missing: the user's own readable by the user only.
std::optional<ResultsError> makeFolder(const ResultsFolder& folder) {
  if (folder.path.isEmpty()) return errorAbout(ResultsError::Kind::FolderUnusable, {}, {}, ENOENT);
  const QFileInfo info(folder.path);
  if (info.isDir()) return std::nullopt;
  if (info.exists()) {
    return errorAbout(ResultsError::Kind::FolderUnusable, {}, folder.path, ENOTDIR);
  }
  errno = 0;
  bool made = false;
  if (folder.shared) {
    made = QDir().mkpath(folder.path);
  } else {
    made = QDir().mkpath(QFileInfo(folder.path).absolutePath()) &&
           QDir().mkdir(folder.path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  if (made || QFileInfo(folder.path).isDir()) return std::nullopt;  // or made by another
  return errorAbout(ResultsError::Kind::FolderUnusable, {}, folder.path, errno ? errno : EIO);
}

// Makes the empty file at `path` when it is missing (SQLite takes an empty file for an empty
// database), so that it has the permissions meant: the owner's only, unless `shared`.
std::optional<ResultsError> makeFile(const QString& path, bool shared, const QString& pupil) {
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, shared ? 0666 : 0600);
  if (fd >= 0) {
    ::close(fd);
    return std::nullopt;
  }
  if (errno == EEXIST) return std::nullopt;
  return errorAbout(errno == EROFS    ? ResultsError::Kind::ReadOnly
                    : errno == ENOSPC ? ResultsError::Kind::DiskFull
                                      : ResultsError::Kind::FolderUnusable,
                    pupil, path, errno);
}

std::optional<ResultsError> noDriver(const QString& pupil = {}) {
  if (QSqlDatabase::isDriverAvailable(kDriver)) return std::nullopt;
  return errorAbout(ResultsError::Kind::NoDriver, pupil, {});
}

std::optional<ResultsError> withPupil(std::optional<ResultsError> error, const QString& pupil) {
  if (error) error->pupil = pupil;
  return error;
}

// Makes `pupil`'s file at `path` in `folder` (and the folder) where they are missing.
std::optional<ResultsError> makePupilFile(const ResultsFolder& folder, const QString& path,
                                          const QString& pupil) {
  if (auto error = noDriver(pupil)) return error;
  if (auto error = withPupil(makeFolder(folder), pupil)) return error;
  return makeFile(path, folder.shared, pupil);
}

}  // namespace

ResultsStore::ResultsStore(ResultsFolder folder, std::chrono::milliseconds busyTimeout)
    : m_folder(std::move(folder)), m_busyTimeout(busyTimeout) {}

QString ResultsStore::fileOf(const QString& pupil) const {
  return m_folder.path + u'/' + pupilFileName(pupil);
}

std::optional<ResultsError> ResultsStore::record(const PlayedGame& game) const {
  if (isGuest(game.pupil) || game.words.empty()) return std::nullopt;
  const QString path = fileOf(game.pupil);
  if (auto error = makePupilFile(m_folder, path, game.pupil)) return error;

  const Connection connection(path, false, m_busyTimeout);
  if (connection.openError()) return databaseError(*connection.openError(), game.pupil, path);
  Statements sql(connection.database());
  const QDateTime started =
      game.startedAt.isValid() ? game.startedAt : QDateTime::currentDateTimeUtc();
  // The rollback journal: a file left in WAL mode by another program is set back.
  sql.run(QStringLiteral("PRAGMA journal_mode = DELETE"));
  // The write lock from the start, waiting for it up to the busy timeout: a transaction that
  // read first and then wanted to write could fail at once instead.
  if (!sql.run(QStringLiteral("BEGIN IMMEDIATE"))) {
    return databaseError(*sql.error(), game.pupil, path);
  }
  sql.run(kCreateGames);
  sql.run(kCreateAnswers);
  sql.run(kCreatePupilIndex);
  sql.run(kCreateGameIndex);
  sql.run(QStringLiteral("PRAGMA user_version = 1"));
  sql.prepare(
      QStringLiteral("INSERT INTO games (pupil, started, list_name, list_path, hide) "
                     "VALUES (?, ?, ?, ?, ?)"));
  sql.runPrepared({textValue(game.pupil), timeText(started), textValue(game.listName),
                   textValue(game.listPath), textValue(game.hideKey)});
  const qlonglong gameId = sql.query().lastInsertId().toLongLong();
  sql.prepare(
      QStringLiteral("INSERT INTO answers (game, asked, word, place, hidden, given, first_try, "
                     "skipped, seconds) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  for (const AskedWord& asked : game.words) {
    sql.runPrepared({gameId, timeText(asked.askedAt.isValid() ? asked.askedAt : started),
                     textValue(asked.word), qlonglong{asked.hiddenAt},
                     textValue(asked.hiddenLetter), textValue(asked.lettersGiven),
                     int{asked.rightAtFirstTry}, int{asked.skipped}, asked.seconds});
  }
  sql.run(QStringLiteral("COMMIT"));
  if (sql.error()) {
    const ResultsError error = databaseError(*sql.error(), game.pupil, path);
    QSqlQuery(connection.database()).exec(QStringLiteral("ROLLBACK"));
    return error;
  }
  return std::nullopt;
}

std::optional<ResultsError> ResultsStore::check(const QString& pupil) const {
  if (isGuest(pupil)) return std::nullopt;
  const QString path = fileOf(pupil);
  if (auto error = makePupilFile(m_folder, path, pupil)) return error;

  const Connection connection(path, false, m_busyTimeout);
  if (connection.openError()) return databaseError(*connection.openError(), pupil, path);
  Statements sql(connection.database());
  sql.run(QStringLiteral("PRAGMA journal_mode = DELETE"));
  sql.run(QStringLiteral("BEGIN IMMEDIATE"));
  // Reading the tables finds a damaged file; changing the header writes the rollback journal
  // beside the file, as keeping a game does, which a read-only file or folder refuses.
  sql.hasTables();
  sql.run(QStringLiteral("PRAGMA user_version = 1"));
  if (sql.error()) {
    const ResultsError error = databaseError(*sql.error(), pupil, path);
    QSqlQuery(connection.database()).exec(QStringLiteral("ROLLBACK"));
    return error;
  }
  sql.run(QStringLiteral("ROLLBACK"));
  if (sql.error()) return databaseError(*sql.error(), pupil, path);
  return std::nullopt;
}

ResultsOverview ResultsStore::overview() const {
  ResultsOverview overview;
  if (auto error = noDriver()) {
    overview.unreadable.push_back(*error);
    return overview;
  }
  const QFileInfo folderInfo(m_folder.path);
  if (m_folder.path.isEmpty() || !folderInfo.exists()) return overview;
  if (!folderInfo.isDir() || !folderInfo.isReadable() || !folderInfo.isExecutable()) {
    overview.unreadable.push_back(errorAbout(ResultsError::Kind::FolderUnusable, {}, m_folder.path,
                                             folderInfo.isDir() ? EACCES : ENOTDIR));
    return overview;
  }
  QHash<QString, std::size_t> lineOf;
  const QStringList files = QDir(m_folder.path)
                                .entryList({QStringLiteral("*.sqlite")},
                                           QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& file : files) {
    const QString path = m_folder.path + u'/' + file;
    const Connection connection(path, true, m_busyTimeout);
    if (connection.openError()) {
      overview.unreadable.push_back(databaseError(*connection.openError(), {}, path));
      continue;
    }
    Statements sql(connection.database());
    if (!sql.hasTables()) {
      if (sql.error()) overview.unreadable.push_back(databaseError(*sql.error(), {}, path));
      continue;
    }
    std::vector<PupilSummary> found;
    if (sql.run(QStringLiteral(
            "SELECT g.pupil, COUNT(DISTINCT g.id), COUNT(a.id), COALESCE(SUM(a.first_try != 0), "
            "0), MAX(g.started) FROM games g LEFT JOIN answers a ON a.game = g.id "
            "GROUP BY g.pupil"))) {
      while (sql.query().next()) {
        const QSqlQuery& row = sql.query();
        found.push_back({row.value(0).toString(), row.value(1).toInt(), row.value(2).toInt(),
                         row.value(3).toInt(), timeOf(row.value(4))});
      }
    }
    if (sql.error()) {
      overview.unreadable.push_back(databaseError(*sql.error(), {}, path));
      continue;
    }
    for (PupilSummary& summary : found) {
      const auto at = lineOf.constFind(summary.pupil);
      if (at == lineOf.cend()) {
        lineOf.insert(summary.pupil, overview.pupils.size());
        overview.pupils.push_back(std::move(summary));
        continue;
      }
      PupilSummary& line = overview.pupils[*at];
      line.games += summary.games;
      line.wordsAsked += summary.wordsAsked;
      line.rightAtFirstTry += summary.rightAtFirstTry;
      line.lastGame = std::max(line.lastGame, summary.lastGame);
    }
  }
  const WordCollator& collator = WordCollator::user();
  std::stable_sort(overview.pupils.begin(), overview.pupils.end(),
                   [&](const PupilSummary& a, const PupilSummary& b) {
                     return collator.compare(a.pupil, b.pupil) < 0;
                   });
  return overview;
}

std::variant<std::vector<PlayedGame>, ResultsError> ResultsStore::games(
    const QString& pupil) const {
  std::vector<PlayedGame> games;
  if (isGuest(pupil)) return games;
  if (auto error = noDriver(pupil)) return *error;
  const QString path = fileOf(pupil);
  if (!QFileInfo::exists(path)) return games;

  const Connection connection(path, true, m_busyTimeout);
  if (connection.openError()) return databaseError(*connection.openError(), pupil, path);
  Statements sql(connection.database());
  // One read transaction: the games and their words as one writer left them.
  sql.run(QStringLiteral("BEGIN"));
  if (!sql.hasTables()) {
    if (sql.error()) return databaseError(*sql.error(), pupil, path);
    return games;
  }
  QHash<qlonglong, std::size_t> indexOf;
  sql.prepare(
      QStringLiteral("SELECT id, started, list_name, list_path, hide FROM games "
                     "WHERE pupil = ? ORDER BY started, id"));
  if (sql.runPrepared({pupil})) {
    while (sql.query().next()) {
      const QSqlQuery& row = sql.query();
      indexOf.insert(row.value(0).toLongLong(), games.size());
      games.push_back({{},
                       pupil,
                       timeOf(row.value(1)),
                       row.value(2).toString(),
                       row.value(3).toString(),
                       row.value(4).toString(),
                       {}});
    }
  }
  sql.prepare(QStringLiteral(
      "SELECT a.game, a.asked, a.word, a.place, a.hidden, a.given, a.first_try, a.skipped, "
      "a.seconds FROM answers a JOIN games g ON a.game = g.id WHERE g.pupil = ? "
      "ORDER BY a.game, a.id"));
  if (sql.runPrepared({pupil})) {
    while (sql.query().next()) {
      const QSqlQuery& row = sql.query();
      const auto at = indexOf.constFind(row.value(0).toLongLong());
      if (at == indexOf.cend()) continue;
      games[*at].words.push_back({timeOf(row.value(1)), row.value(2).toString(),
                                  row.value(3).toLongLong(), row.value(4).toString(),
                                  row.value(5).toString(), row.value(6).toInt() != 0,
                                  row.value(7).toInt() != 0, row.value(8).toDouble()});
    }
  }
  sql.run(QStringLiteral("COMMIT"));
  if (sql.error()) return databaseError(*sql.error(), pupil, path);
  return games;
}

std::optional<ResultsError> ResultsStore::exportTable(const QStringList& pupils,
                                                      const QString& csvPath) const {
  std::vector<PlayedGame> all;
  for (const QString& pupil : pupils) {
    auto read = games(pupil);
    if (auto* error = std::get_if<ResultsError>(&read)) return std::move(*error);
    auto& played = std::get<std::vector<PlayedGame>>(read);
    std::move(played.begin(), played.end(), std::back_inserter(all));
  }
  QSaveFile file(csvPath);
  const QByteArray table = resultsTable(all);
  if (!file.open(QIODevice::WriteOnly) || file.write(table) != table.size() || !file.commit()) {
    ResultsError error = errorAbout(ResultsError::Kind::ExportFailed, {}, csvPath);
    error.detail = file.errorString();
    return error;
  }
  return std::nullopt;
}

std::optional<ResultsError> ResultsStore::forget(const QString& pupil) const {
  if (auto error = noDriver(pupil)) return error;
  const QString path = fileOf(pupil);
  if (!QFileInfo::exists(path)) return std::nullopt;
  const Connection connection(path, false, m_busyTimeout);
  if (connection.openError()) return databaseError(*connection.openError(), pupil, path);
  Statements sql(connection.database());
  sql.run(QStringLiteral("PRAGMA secure_delete = ON"));
  sql.run(QStringLiteral("PRAGMA journal_mode = DELETE"));
  sql.run(QStringLiteral("BEGIN IMMEDIATE"));
  if (sql.hasTables()) {
    sql.prepare(
        QStringLiteral("DELETE FROM answers WHERE game IN (SELECT id FROM games WHERE pupil = ?)"));
    sql.runPrepared({pupil});
    sql.prepare(QStringLiteral("DELETE FROM games WHERE pupil = ?"));
    sql.runPrepared({pupil});
  }
  sql.run(QStringLiteral("COMMIT"));
  if (sql.error()) {
    const ResultsError error = databaseError(*sql.error(), pupil, path);
    QSqlQuery(connection.database()).exec(QStringLiteral("ROLLBACK"));
    return error;
  }
  return std::nullopt;
}

}  // namespace tessivo
