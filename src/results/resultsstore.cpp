#include "results/resultsstore.h"

#include <fcntl.h>
#include <sys/statvfs.h>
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
#include <QtEndian>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>

#include "core/wordcollator.h"
#include "results/pupils.h"
#include "results/resultscsv.h"

namespace tessivo {

namespace {

using namespace Qt::StringLiterals;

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

// Version 1's tables, as the program's first version made them. A new file is made as them and
// brought up by the same steps as an old one, so that every file of a version has the very same
// tables.
const QStringList kVersion1Tables = {
    QStringLiteral("CREATE TABLE games (id INTEGER PRIMARY KEY, pupil TEXT NOT NULL, "
                   "started TEXT NOT NULL, list_name TEXT NOT NULL, list_path TEXT NOT NULL, "
                   "hide TEXT NOT NULL)"),
    QStringLiteral("CREATE TABLE answers (id INTEGER PRIMARY KEY, "
                   "game INTEGER NOT NULL REFERENCES games(id), asked TEXT NOT NULL, "
                   "word TEXT NOT NULL, place INTEGER NOT NULL, hidden TEXT NOT NULL, "
                   "given TEXT NOT NULL, first_try INTEGER NOT NULL, skipped INTEGER NOT NULL, "
                   "seconds REAL NOT NULL)"),
    QStringLiteral("CREATE INDEX games_by_pupil ON games (pupil)"),
    QStringLiteral("CREATE INDEX answers_by_game ON answers (game)"),
};
// How a version 1 file is known, having no application_id: its tables' columns.
const QStringList kVersion1Games = {u"id"_s,        u"pupil"_s,     u"started"_s,
                                    u"list_name"_s, u"list_path"_s, u"hide"_s};
const QStringList kVersion1Answers = {u"id"_s,      u"game"_s,   u"asked"_s, u"word"_s,
                                      u"place"_s,   u"hidden"_s, u"given"_s, u"first_try"_s,
                                      u"skipped"_s, u"seconds"_s};

// The steps from each version to the next: kMigrations[n - 1] takes a file of version n to
// n + 1. A later version adds its step at the end.
const std::array<QStringList, 1> kMigrations = {
    // To 2: each game's own id, so that a game written twice is kept once. Version 1's games
    // have none: NULL, which the UNIQUE index allows any number of times. answers.game keeps
    // the reference to games(id) version 1 made, which SQLite cannot alter and which needs no
    // change now that foreign keys are enforced: it has no ON DELETE CASCADE, so forget()
    // deletes a game's answers before the game.
    QStringList{QStringLiteral("ALTER TABLE games ADD COLUMN uid TEXT"),
                QStringLiteral("CREATE UNIQUE INDEX games_by_uid ON games (uid)")},
};
static_assert(ResultsStore::kSchemaVersion == 1 + int(std::tuple_size_v<decltype(kMigrations)>));
// The first version whose files carry kApplicationId, and the first whose games have an id.
constexpr int kFirstMarkedVersion = 2;
constexpr int kGameIdsSince = 2;

// The header of a SQLite file (sqlite.org/fileformat.html): its first 100 bytes, beginning with
// "SQLite format 3" and a NUL, with big-endian 32-bit numbers at these offsets.
constexpr QByteArrayView kSqliteMagic("SQLite format 3\0", 16);
constexpr qsizetype kHeaderSize = 100;
constexpr qsizetype kSchemaCookieAt = 40;  // 0 until a table is made
constexpr qsizetype kUserVersionAt = 60;
constexpr qsizetype kApplicationIdAt = 68;

// A game's rows, the pages they change and the rollback journal's copy of those take some
// pages of 4 KiB: with less room than this on its disk, a game will not be kept.
constexpr qint64 kRoomForAGame = 64 * 1024;

// What a file holds, as far as this program may use it: the version of its tables (0: none
// yet, a new file), or why it is not to be written (nor, for ForeignFile and NotResultsFile,
// read).
using FileVersion = std::variant<int, ResultsError::Kind>;

// What a file's marks say: its application_id, its user_version, and whether it has no tables
// (nor anything else) yet.
FileVersion versionOfMarks(quint32 applicationId, qint32 userVersion, bool noSchema) {
  if (applicationId == ResultsStore::kApplicationId) {
    if (userVersion > ResultsStore::kSchemaVersion) return ResultsError::Kind::NewerVersion;
    if (userVersion >= kFirstMarkedVersion) return int(userVersion);
    return ResultsError::Kind::ForeignFile;
  }
  if (applicationId != 0) return ResultsError::Kind::ForeignFile;
  // Version 1 wrote no application_id: its tables tell it from another program's file.
  if (userVersion == 1) return 1;
  if (userVersion == 0 && noSchema) return 0;
  return ResultsError::Kind::ForeignFile;
}

// What the first bytes of a file say, read without SQLite. Version 1 is taken on its marks
// alone: its tables are looked at when the file is opened.
FileVersion versionOfHeader(QByteArrayView header) {
  if (header.isEmpty()) return 0;  // made and not written yet
  if (header.size() < kHeaderSize || !header.startsWith(kSqliteMagic)) {
    return ResultsError::Kind::NotResultsFile;
  }
  const auto number = [&](qsizetype at) { return qFromBigEndian<quint32>(header.data() + at); };
  return versionOfMarks(number(kApplicationIdAt), qint32(number(kUserVersionAt)),
                        number(kSchemaCookieAt) == 0);
}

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
// A failed read of `version`'s file: one of a later version has tables this program cannot read.
ResultsError readError(const QSqlError& sqlError, const QString& pupil, const QString& path,
                       const FileVersion& version) {
  ResultsError error = databaseError(sqlError, pupil, path);
  if (error.kind == ResultsError::Kind::Failed &&
      version == FileVersion(ResultsError::Kind::NewerVersion)) {
    error.kind = ResultsError::Kind::NewerVersion;
  }
  return error;
}

// Why a file of `version` is not read: a damaged file or another program's. A later version's
// is tried.
std::optional<ResultsError::Kind> notToRead(const FileVersion& version) {
  const auto* kind = std::get_if<ResultsError::Kind>(&version);
  if (!kind || *kind == ResultsError::Kind::NewerVersion) return std::nullopt;
  return *kind;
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
    if (!database.open()) {
      m_openError = database.lastError();
      return;
    }
    // SQLite enforces foreign keys only on the connections that ask for it.
    QSqlQuery foreignKeys(database);
    if (!foreignKeys.exec(QStringLiteral("PRAGMA foreign_keys = ON"))) {
      m_openError = foreignKeys.lastError();
    }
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
  // The one value `sql` gives, as a number (0 after a failure).
  qlonglong number(const QString& sql) {
    return run(sql) && m_query.next() ? m_query.value(0).toLongLong() : 0;
  }
  // The names of `table`'s columns, in their order; none when there is no such table.
  QStringList columnsOf(const QString& table) {
    QStringList names;
    if (run(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(table))) {
      while (m_query.next()) names << m_query.value(0).toString();
    }
    return names;
  }
  // What the file holds, read in the call's transaction so that it holds to its end. A file
  // marked as version 1 is one only with version 1's tables.
  FileVersion version() {
    const auto applicationId = quint32(number(QStringLiteral("PRAGMA application_id")));
    const auto userVersion = qint32(number(QStringLiteral("PRAGMA user_version")));
    const bool noSchema = number(QStringLiteral("SELECT count(*) FROM sqlite_master")) == 0;
    const FileVersion version = versionOfMarks(applicationId, userVersion, noSchema);
    if (version == FileVersion(1) && (columnsOf(QStringLiteral("games")) != kVersion1Games ||
                                      columnsOf(QStringLiteral("answers")) != kVersion1Answers)) {
      return ResultsError::Kind::ForeignFile;
    }
    return version;
  }

  QSqlQuery& query() { return m_query; }
  const std::optional<QSqlError>& error() const { return m_error; }

 private:
  QSqlQuery m_query;
  std::optional<QSqlError> m_error;
};

// Makes a new file's tables (`from` 0), or brings an older file's up to this version, and
// marks the file as ours and of this version.
void bringUp(Statements& sql, int from) {
  if (from == ResultsStore::kSchemaVersion) return;
  if (from == 0) {
    for (const QString& statement : kVersion1Tables) sql.run(statement);
  }
  for (int version = std::max(from, 1); version < ResultsStore::kSchemaVersion; ++version) {
    for (const QString& statement : kMigrations[std::size_t(version - 1)]) sql.run(statement);
  }
  sql.run(QStringLiteral("PRAGMA user_version = %1").arg(ResultsStore::kSchemaVersion));
  sql.run(QStringLiteral("PRAGMA application_id = %1").arg(qint32(ResultsStore::kApplicationId)));
}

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

// The first bytes of the file at `path` (kHeaderSize at most), opened with `flags`; or the errno
// of the call that failed.
std::variant<QByteArray, int> readHeader(const QString& path, int flags) {
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
  if (fd < 0) return errno;
  QByteArray header(kHeaderSize, '\0');
  const ssize_t got = ::pread(fd, header.data(), std::size_t(header.size()), 0);
  const int readError = errno;
  ::close(fd);
  if (got < 0) return readError;
  header.truncate(got);
  return header;
}

// Why a file there already could not be opened to be written, or read, after the errno `err`.
ResultsError::Kind openFailure(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ResultsError::Kind::ReadOnly;
    case ENOSPC:
      return ResultsError::Kind::DiskFull;
    default:
      return ResultsError::Kind::Failed;
  }
}

// Whether the file at `path` is of a later version or another program's, as its header says.
// A header that is no SQLite header is left to SQLite, which first rolls back a write cut short
// (its journal beside the file), then says whether the file is damaged.
std::optional<ResultsError> refusedByHeader(const QString& path, const QString& pupil) {
  const auto header = readHeader(path, O_RDONLY);
  const auto* bytes = std::get_if<QByteArray>(&header);
  if (!bytes) return std::nullopt;
  const FileVersion version = versionOfHeader(*bytes);
  const auto* kind = std::get_if<ResultsError::Kind>(&version);
  if (!kind || *kind == ResultsError::Kind::NotResultsFile) return std::nullopt;
  return errorAbout(*kind, pupil, path);
}

// Runs `write` on `pupil`'s file at `path` in one write transaction, in which a new file's
// tables are made first (unless `makeTables` is false: then a new file is left as it is and
// `write` is not run) and an older file's are brought up to this version; a failure anywhere
// undoes all of it. A file of a later version, or another program's, is left as it is.
std::optional<ResultsError> writeFile(const QString& path, const QString& pupil,
                                      std::chrono::milliseconds busyTimeout, bool makeTables,
                                      const std::function<void(Statements&)>& write) {
  // Such a file is not even opened to be written: setting the journal mode below rewrites a file
  // left in WAL mode.
  if (auto error = refusedByHeader(path, pupil)) return error;
  const Connection connection(path, false, busyTimeout);
  if (connection.openError()) return databaseError(*connection.openError(), pupil, path);
  Statements sql(connection.database());
  // The rollback journal: a file left in WAL mode by another program is set back.
  sql.run(QStringLiteral("PRAGMA journal_mode = DELETE"));
  // The write lock from the start, waiting for it up to the busy timeout: a transaction that
  // read first and then wanted to write could fail at once instead. Another writer may have
  // made or brought up the file meanwhile: its version is read under the lock.
  if (!sql.run(QStringLiteral("BEGIN IMMEDIATE"))) {
    return databaseError(*sql.error(), pupil, path);
  }
  std::optional<ResultsError> error;
  const FileVersion version = sql.version();
  if (!sql.error()) {
    if (const auto* kind = std::get_if<ResultsError::Kind>(&version)) {
      error = errorAbout(*kind, pupil, path);
    } else if (const int from = std::get<int>(version); from != 0 || makeTables) {
      bringUp(sql, from);
      write(sql);
    }
  }
  if (!error) sql.run(QStringLiteral("COMMIT"));
  if (!error && sql.error()) error = databaseError(*sql.error(), pupil, path);
  if (error) QSqlQuery(connection.database()).exec(QStringLiteral("ROLLBACK"));
  return error;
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

  const QDateTime started =
      game.startedAt.isValid() ? game.startedAt : QDateTime::currentDateTimeUtc();
  return writeFile(path, game.pupil, m_busyTimeout, true, [&](Statements& sql) {
    // A game kept already (written again after a crash, say) is left as it is, words and all.
    // A game without an id has NULL, which never conflicts.
    sql.prepare(
        QStringLiteral("INSERT INTO games (uid, pupil, started, list_name, list_path, hide) "
                       "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (uid) DO NOTHING"));
    sql.runPrepared({game.id.isEmpty() ? QVariant() : QVariant(game.id), textValue(game.pupil),
                     timeText(started), textValue(game.listName), textValue(game.listPath),
                     textValue(game.hideKey)});
    if (sql.query().numRowsAffected() != 1) return;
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
  });
}

std::optional<ResultsError> ResultsStore::check(const QString& pupil) const {
  if (isGuest(pupil)) return std::nullopt;
  const QString path = fileOf(pupil);
  if (auto error = makePupilFile(m_folder, path, pupil)) return error;

  // Opened to be written, as keeping a game opens it.
  const auto header = readHeader(path, O_RDWR);
  if (const int* err = std::get_if<int>(&header)) {
    return errorAbout(openFailure(*err), pupil, path, *err);
  }
  const FileVersion version = versionOfHeader(std::get<QByteArray>(header));
  if (const auto* kind = std::get_if<ResultsError::Kind>(&version)) {
    return errorAbout(*kind, pupil, path);
  }
  // Keeping a game makes the rollback journal beside the file.
  const QByteArray folder = QFile::encodeName(m_folder.path);
  if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
    if (errno == EROFS) return errorAbout(ResultsError::Kind::ReadOnly, pupil, path, errno);
    return errorAbout(ResultsError::Kind::FolderUnusable, pupil, m_folder.path, errno);
  }
  struct statvfs disk {};
  if (::statvfs(folder.constData(), &disk) == 0 &&
      qint64(disk.f_bavail) * qint64(disk.f_frsize) < kRoomForAGame) {
    return errorAbout(ResultsError::Kind::DiskFull, pupil, path, ENOSPC);
  }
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
    sql.run(QStringLiteral("BEGIN"));
    const FileVersion version = sql.version();
    if (const auto kind = notToRead(version); kind && !sql.error()) {
      overview.unreadable.push_back(errorAbout(*kind, {}, path));
      continue;
    }
    if (version == FileVersion(0) && !sql.error()) continue;  // no game kept yet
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
    sql.run(QStringLiteral("COMMIT"));
    if (sql.error()) {
      overview.unreadable.push_back(readError(*sql.error(), {}, path, version));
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
  const FileVersion version = sql.version();
  if (sql.error()) return databaseError(*sql.error(), pupil, path);
  if (const auto kind = notToRead(version)) return errorAbout(*kind, pupil, path);
  if (version == FileVersion(0)) return games;
  const int* readVersion = std::get_if<int>(&version);
  const bool hasIds = !readVersion || *readVersion >= kGameIdsSince;
  QHash<qlonglong, std::size_t> indexOf;
  sql.prepare(QStringLiteral("SELECT id, started, list_name, list_path, hide, %1 FROM games "
                             "WHERE pupil = ? ORDER BY started, id")
                  .arg(hasIds ? QLatin1StringView("uid") : QLatin1StringView("NULL")));
  if (sql.runPrepared({pupil})) {
    while (sql.query().next()) {
      const QSqlQuery& row = sql.query();
      indexOf.insert(row.value(0).toLongLong(), games.size());
      games.push_back({row.value(5).toString(),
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
  if (sql.error()) return readError(*sql.error(), pupil, path, version);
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
  return writeFile(path, pupil, m_busyTimeout, false, [&](Statements& sql) {
    sql.run(QStringLiteral("PRAGMA secure_delete = ON"));
    sql.prepare(
        QStringLiteral("DELETE FROM answers WHERE game IN (SELECT id FROM games WHERE pupil = ?)"));
    sql.runPrepared({pupil});
    sql.prepare(QStringLiteral("DELETE FROM games WHERE pupil = ?"));
    sql.runPrepared({pupil});
  });
}

}  // namespace tessivo
