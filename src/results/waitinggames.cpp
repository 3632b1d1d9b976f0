/*
 * Turns a game into a JSON file of its own, and such files back into entries of a results store.
 * On the way out, saveWaitingGame builds the document with the toJson functions and writes it
 * under a name taken from the game's id. On the way back, writeWaitingGames lists the folder, has
 * parseWaitingGame read each file through Fields, and passes the game to ResultsStore::record. A
 * file is deleted only after record has returned no error, so a run cut short between the two
 * leaves the game to be recorded again under the same id.
 */
#include "results/waitinggames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QUuid>
#include <QtDebug>
#include <cmath>

#include "core/datafolder.h"
#include "results/resultsstore.h"

namespace tessivo {

namespace {

const QString kFormat = QStringLiteral("tessivo-waiting-game");
// parseWaitingGame takes a greater number for a later version's file, which is then left
// untouched; a number up to this one is read with the fields below.
constexpr int kVersion = 1;
const QString kSuffix = QStringLiteral(".json");
// Added after ".json", it takes the file out of the "*.json" filter in writeWaitingGames, so a
// damaged file is not read again at each start.
const QString kDamagedSuffix = QStringLiteral(".guasto");

// An invalid time becomes "", which Fields::time reads back as an invalid time without failing.
QString timeText(const QDateTime& time) {
  return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QJsonObject toJson(const AskedWord& asked) {
  return {{QStringLiteral("askedAt"), timeText(asked.askedAt)},
          {QStringLiteral("word"), asked.word},
          {QStringLiteral("hiddenAt"), double(asked.hiddenAt)},
          {QStringLiteral("hiddenLetter"), asked.hiddenLetter},
          {QStringLiteral("lettersGiven"), asked.lettersGiven},
          {QStringLiteral("rightAtFirstTry"), asked.rightAtFirstTry},
          {QStringLiteral("skipped"), asked.skipped},
          {QStringLiteral("seconds"), asked.seconds}};
}

QJsonObject toJson(const WaitingGame& waiting) {
  const PlayedGame& game = waiting.game;
  QJsonArray words;
  for (const AskedWord& asked : game.words) words.append(toJson(asked));
  return {
      {QStringLiteral("format"), kFormat},
      {QStringLiteral("version"), kVersion},
      {QStringLiteral("folder"), QJsonObject{{QStringLiteral("path"), waiting.folder.path},
                                             {QStringLiteral("shared"), waiting.folder.shared}}},
      {QStringLiteral("game"), QJsonObject{{QStringLiteral("id"), game.id},
                                           {QStringLiteral("pupil"), game.pupil},
                                           {QStringLiteral("startedAt"), timeText(game.startedAt)},
                                           {QStringLiteral("listName"), game.listName},
                                           {QStringLiteral("listPath"), game.listPath},
                                           {QStringLiteral("hide"), game.hideKey},
                                           {QStringLiteral("words"), words}}}};
}

// Reads the fields of a JSON object, each of the type asked for; any missing, or of another
// type, makes the whole read fail.
class Fields {
 public:
  // A value that is not an object leaves m_object empty and the read already failed, so the
  // getters can still be called on it.
  explicit Fields(const QJsonValue& value) : m_object(value.toObject()), m_ok(value.isObject()) {}

  bool ok() const { return m_ok; }

  // A getter that fails returns a default value and clears m_ok, which nothing sets again: callers
  // read all their fields in a row and ask ok() once at the end.
  QString text(const char* name) { return get(name, QJsonValue::String).toString(); }
  bool flag(const char* name) { return get(name, QJsonValue::Bool).toBool(); }
  double number(const char* name) { return get(name, QJsonValue::Double).toDouble(); }
  qsizetype whole(const char* name) {
    const double value = number(name);
    // 2 passes; 2.5 differs from its floor, 2, and -1 is below 0, so both fail the read.
    if (value != std::floor(value) || value < 0) m_ok = false;
    return m_ok ? qsizetype(value) : 0;
  }
  // An ISO 8601 time; "" for a time not known.
  QDateTime time(const char* name) {
    const QString value = text(name);
    // A missing field comes here as "" too, but text() has already marked the read as failed.
    if (value.isEmpty()) return {};
    QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!time.isValid()) m_ok = false;
    return time.toUTC();
  }
  QJsonValue get(const char* name, QJsonValue::Type type) {
    // A name that is not there gives a value of type Undefined, so this one comparison catches
    // both a missing field and one of another type.
    const QJsonValue value = m_object.value(QLatin1StringView(name));
    if (value.type() != type) m_ok = false;
    return value;
  }

 private:
  QJsonObject m_object;
  bool m_ok;
};

std::optional<AskedWord> wordFrom(const QJsonValue& value) {
  Fields fields(value);
  AskedWord asked;
  asked.askedAt = fields.time("askedAt");
  asked.word = fields.text("word");
  asked.hiddenAt = fields.whole("hiddenAt");
  asked.hiddenLetter = fields.text("hiddenLetter");
  asked.lettersGiven = fields.text("lettersGiven");
  asked.rightAtFirstTry = fields.flag("rightAtFirstTry");
  asked.skipped = fields.flag("skipped");
  asked.seconds = fields.number("seconds");
  if (!fields.ok()) return std::nullopt;
  return asked;
}

// The file of the game `id` in the folder: named after the id where it is a UUID, as the
// journal makes them, else after a new one.
QString fileNameOf(const QString& id) {
  // Text that is not a UUID, such as "../x", parses to the null UUID, so the id's own characters
  // never become part of the path.
  QUuid uuid = QUuid::fromString(id);
  if (uuid.isNull()) uuid = QUuid::createUuid();
  return uuid.toString(QUuid::WithoutBraces) + kSuffix;
}

void reportNotWritten(const QString& path, const QString& why) {
  qWarning("tessivo: the game waiting in %s was not kept (%s); it waits for the next start",
           qPrintable(path), qPrintable(why));
}

}  // namespace

QString waitingGamesFolder() {
  const QString data = userDataFolder();
  return data.isEmpty() ? QString() : data + QStringLiteral("/tessivo/risultati-in-attesa");
}

std::optional<QString> saveWaitingGame(const QString& waitingFolder, const WaitingGame& waiting) {
  if (waitingFolder.isEmpty()) return QStringLiteral("the user has no data folder");
  // absolutePath() is the parent's path: mkpath makes the missing parents with default
  // permissions, and only the last folder is made with the owner's alone. A folder already there
  // keeps the permissions it has.
  const QFileInfo folder(waitingFolder);
  // The games are the pupils': the folder is made the user's alone.
  if (!folder.isDir() &&
      !(QDir().mkpath(folder.absolutePath()) &&
        QDir().mkdir(waitingFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))) {
    return QStringLiteral("the folder %1 cannot be made").arg(waitingFolder);
  }
  // QSaveFile writes to a temporary file that takes this name only at commit(); a failure before
  // that leaves a file saved earlier for the same game as it was.
  QSaveFile file(waitingFolder + u'/' + fileNameOf(waiting.game.id));
  // The permissions are narrowed before the first byte is written, so the pupil's data is not
  // readable by others even for a moment.
  if (!file.open(QIODevice::WriteOnly) ||
      !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
      file.write(QJsonDocument(toJson(waiting)).toJson()) < 0 || !file.commit()) {
    return QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
  }
  return std::nullopt;
}

std::variant<WaitingGame, WaitingFileProblem> parseWaitingGame(const QByteArray& json) {
  const QJsonDocument document = QJsonDocument::fromJson(json);
  Fields top(document.object());
  // Format and version are judged before the other fields: a later version may have changed those,
  // and its file must come out as LaterVersion, not as Damaged, which would get it renamed.
  if (!document.isObject() || top.text("format") != kFormat) return WaitingFileProblem::Damaged;
  const double version = top.number("version");
  if (!top.ok()) return WaitingFileProblem::Damaged;
  if (version > kVersion) return WaitingFileProblem::LaterVersion;

  WaitingGame waiting;
  Fields folder(top.get("folder", QJsonValue::Object));
  waiting.folder.path = folder.text("path");
  waiting.folder.shared = folder.flag("shared");
  Fields game(top.get("game", QJsonValue::Object));
  PlayedGame& played = waiting.game;
  played.id = game.text("id");
  played.pupil = game.text("pupil");
  played.startedAt = game.time("startedAt");
  played.listName = game.text("listName");
  played.listPath = game.text("listPath");
  played.hideKey = game.text("hide");
  // A missing "words" gives an empty array and no turn of the loop; the failure shows in game.ok()
  // below. An empty list that is there is accepted.
  for (const QJsonValue& value : game.get("words", QJsonValue::Array).toArray()) {
    const std::optional<AskedWord> asked = wordFrom(value);
    if (!asked) return WaitingFileProblem::Damaged;
    played.words.push_back(*asked);
  }
  if (!top.ok() || !folder.ok() || !game.ok() || waiting.folder.path.isEmpty()) {
    return WaitingFileProblem::Damaged;
  }
  return waiting;
}

void writeWaitingGames(const QString& waitingFolder, std::chrono::milliseconds busyTimeout) {
  // QDir takes an empty path for the current directory, whose unrelated .json files would then be
  // read and renamed as damaged.
  if (waitingFolder.isEmpty()) return;
  const QDir folder(waitingFolder);
  // Pupils' files found locked: their other games wait too, rather than each wait in turn.
  QSet<QString> locked;
  // The names are listed before the loop starts, so the renames and deletions in it do not disturb
  // the walk.
  for (const QString& name : folder.entryList({u'*' + kSuffix}, QDir::Files, QDir::Name)) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      reportNotWritten(path, file.errorString());
      continue;
    }
    const auto parsed = parseWaitingGame(file.readAll());
    // Closed before the rename or removal below, which some systems refuse for an open file.
    file.close();
    if (const auto* problem = std::get_if<WaitingFileProblem>(&parsed)) {
      if (*problem == WaitingFileProblem::LaterVersion) {
        qWarning("tessivo: %s was saved by a later version of the program: it is left for it",
                 qPrintable(path));
      } else if (QFile::rename(path, path + kDamagedSuffix)) {
        qWarning("tessivo: %s is not a game waiting to be kept: it is left as %s%s",
                 qPrintable(path), qPrintable(path), qPrintable(kDamagedSuffix));
      } else {
        qWarning("tessivo: %s is not a game waiting to be kept, and cannot be renamed",
                 qPrintable(path));
      }
      continue;
    }
    const WaitingGame& waiting = std::get<WaitingGame>(parsed);
    // Each game carries the folder it was meant for, which may not be the one in use now, so the
    // store is made anew for each file.
    const ResultsStore store(waiting.folder, busyTimeout);
    const QString pupilsFile = store.fileOf(waiting.game.pupil);
    if (locked.contains(pupilsFile)) continue;
    if (const auto error = store.record(waiting.game)) {
      // Only a lock is remembered. With a wait of 5 seconds, ten games for one locked file cost
      // about 5 seconds, not 50; after another kind of error the pupil's next game is still tried.
      if (error->kind == ResultsError::Kind::Locked) locked.insert(pupilsFile);
      reportNotWritten(path, error->detail.isEmpty() ? error->path : error->detail);
      continue;
    }
    if (!QFile::remove(path)) {
      // Kept again at the next start, which keeps it once.
      qWarning("tessivo: %s was kept but cannot be deleted", qPrintable(path));
    }
  }
}

}  // namespace tessivo
