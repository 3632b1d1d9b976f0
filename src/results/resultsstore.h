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
// The file's tables:
//   games(id INTEGER PRIMARY KEY, pupil TEXT, started TEXT, list_name TEXT, list_path TEXT,
//         hide TEXT)
//   answers(id INTEGER PRIMARY KEY, game INTEGER REFERENCES games(id), asked TEXT, word TEXT,
//           place INTEGER, hidden TEXT, given TEXT, first_try INTEGER, skipped INTEGER,
//           seconds REAL)
// with times as ISO 8601 UTC text ("2024-05-02T09:30:00.000Z") and user_version 1. Rows carry
// the pupil's name, so that a file two names share (on a file system blind to case) still
// tells them apart. The journal is SQLite's rollback journal, never WAL, which network file
// systems do not support.
class ResultsStore {
 public:
  explicit ResultsStore(ResultsFolder folder,
                        std::chrono::milliseconds busyTimeout = std::chrono::seconds(5));

  const ResultsFolder& folder() const { return m_folder; }
  // The path of `pupil`'s file.
  QString fileOf(const QString& pupil) const;

  // Keeps `game` and all its words in one transaction, or nothing of it. A guest's game, or one
  // without words, is not kept. The folder and the file are made when missing.
  std::optional<ResultsError> record(const PlayedGame& game) const;

  // Whether `pupil`'s games could be kept now: the folder and the file are made when missing,
  // the write lock is taken and a change made, then undone. Nothing is kept; a guest's file is
  // never made.
  std::optional<ResultsError> check(const QString& pupil) const;

  // One line per pupil with results in the folder.
  ResultsOverview overview() const;

  // `pupil`'s games in the order they started, each with its words in the order asked. None
  // when the pupil has no file.
  std::variant<std::vector<PlayedGame>, ResultsError> games(const QString& pupil) const;

  // The words `pupils` were asked (resultsTable) written to the file at `csvPath`, which is
  // replaced whole or left as it was.
  std::optional<ResultsError> exportTable(const QStringList& pupils, const QString& csvPath) const;

  // Deletes `pupil`'s games; the file's freed pages are overwritten.
  std::optional<ResultsError> forget(const QString& pupil) const;

 private:
  ResultsFolder m_folder;
  std::chrono::milliseconds m_busyTimeout;
};

}  // namespace tessivo
