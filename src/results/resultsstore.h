#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <variant>
#include <vector>

#include "results/playedgame.h"
#include "results/resultserror.h"
#include "results/resultsfolder.h"

namespace tessivo {

// One line of the teacher's overview.
struct PupilSummary {
  QString pupil;
  int games = 0;
  int wordsAsked = 0;
  int rightAtFirstTry = 0;
  QDateTime lastGame;  // the last game's start, in UTC
  bool operator==(const PupilSummary&) const = default;
};

// Every pupil with results in the folder, and the files that could not be read: their pupils
// are missing from `pupils`, and the window says so.
struct ResultsOverview {
  std::vector<PupilSummary> pupils;  // in Italian order of their names
  std::vector<ResultsError> unreadable;
};

// The pupils' results in a folder: one SQLite file per pupil (pupilFileName), which many
// computers may write at once (a class folder on a server). Each call opens the file, does its
// work and closes it, so a store may be used from any thread, and copies of it at once from
// several; a call waits for a file another program holds up to the busy timeout, so the window
// calls it off its own thread. Every failure comes back as a ResultsError; nothing throws.
//
// The file's tables (version 2):
//   games(id INTEGER PRIMARY KEY, pupil TEXT, started TEXT, list_name TEXT, list_path TEXT,
//         hide TEXT, uid TEXT), with a UNIQUE index on uid
//   answers(id INTEGER PRIMARY KEY, game INTEGER REFERENCES games(id), asked TEXT, word TEXT,
//           place INTEGER, hidden TEXT, given TEXT, first_try INTEGER, skipped INTEGER,
//           seconds REAL)
// with times as ISO 8601 UTC text ("2024-05-02T09:30:00.000Z"). games.uid is the game's own id
// (PlayedGame::id), so that a game written twice is kept once; it is NULL for a game without
// one. Rows carry the pupil's name, so that a file two names share (on a file system blind to
// case) still tells them apart. Foreign keys are enforced. The journal is SQLite's rollback
// journal, never WAL, which network file systems do not support.
//
// The versions: a file of ours has the application_id "TsVo" and its tables' version in
// user_version. Version 1, the program's first, has no application_id, user_version 1, and the
// tables above without games.uid. A new file gets its tables, and an older one is brought up to
// this version, in the transaction of the write that finds it, or not at all. A file of a later
// version is read when it can be and never written (NewerVersion); a SQLite file of another
// program is neither read nor written (ForeignFile).
class ResultsStore {
 public:
  // The marks of a file of ours, in its SQLite header: application_id "TsVo" in ASCII, and the
  // version of its tables in user_version.
  static constexpr quint32 kApplicationId = 0x5473566f;
  static constexpr int kSchemaVersion = 2;

  explicit ResultsStore(ResultsFolder folder,
                        std::chrono::milliseconds busyTimeout = std::chrono::seconds(5));

  const ResultsFolder& folder() const { return m_folder; }
  // The path of `pupil`'s file.
  QString fileOf(const QString& pupil) const;

  // Keeps `game` and all its words in one transaction, or nothing of it. A guest's game, or one
  // without words, is not kept, nor a game whose id the file has already (it was kept before).
  // The folder and the file are made when missing.
  std::optional<ResultsError> record(const PlayedGame& game) const;

  // Whether `pupil`'s games could be kept now, found with plain file operations (Qt's SQLite
  // driver is not loaded): the folder and the file are made when missing, the file is opened to
  // be written, its header read (a damaged file, another program's, a later version's) and its
  // folder must take the journal. A lock held by another program is not seen: keeping a game
  // finds it. Nothing is kept; a guest's file is never made.
  std::optional<ResultsError> check(const QString& pupil) const;

  // One line per pupil with results in the folder.
  ResultsOverview overview() const;

  // `pupil`'s games in the order they started, each with its words in the order asked. None
  // when the pupil has no file.
  std::variant<std::vector<PlayedGame>, ResultsError> games(const QString& pupil) const;

  // The words `pupils` were asked (resultsTable) written to the file at `csvPath`, which is
  // replaced whole or left as it was.
  std::optional<ResultsError> exportTable(const QStringList& pupils, const QString& csvPath) const;

  // Deletes `pupil`'s games; the file's freed pages are overwritten. A file of a later version, or
  // another program's, is left as it is.
  std::optional<ResultsError> forget(const QString& pupil) const;

 private:
  ResultsFolder m_folder;
  std::chrono::milliseconds m_busyTimeout;
};

}  // namespace tessivo
