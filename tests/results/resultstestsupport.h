#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>
#include <initializer_list>
#include <ostream>

#include "results/playedgame.h"
#include "results/resultserror.h"

namespace tessivo::test {

// The path of the running test program, which other processes run as a helper.
extern QString testProgram;

// A word as a compact fixture: "pa[l]la" hides the l at place 2; then what the pupil gave, and
// whether it was right at the first try ("l" alone) or skipped (no letters, or ending in none).
AskedWord askedWord(const QString& marked, const QString& given, bool skipped = false);

// A game of `pupil` on the list "prime" at `startedAt` (UTC), hiding "doppie"; its id is made
// from the pupil and the time.
PlayedGame gameOf(const QString& pupil, const QDateTime& startedAt,
                  std::initializer_list<AskedWord> words);

// Game number `number` of `words` words: the words are "g<number>w<i>", so every row is known.
// Its id is new each time: games made alike are still different games.
PlayedGame numberedGame(const QString& pupil, int number, int words);

// Runs `statements` on the SQLite file at `path` (made when missing) through a connection of
// its own, with foreign keys enforced, as another program would: false, with a warning, at the
// first that fails.
bool runSql(const QString& path, const QStringList& statements);

// The first column of what `query` gives on the SQLite file at `path`.
QVariantList valuesOf(const QString& path, const QString& query);

// The bytes of the file at `path`.
QByteArray bytesOf(const QString& path);

// Another program's hold on a results file: a connection of its own that opens `path` and runs
// `lockStatement` ("BEGIN IMMEDIATE" to hold the write lock, "BEGIN EXCLUSIVE" to keep readers
// out too), and lets go when it goes. One at a time.
class FileHold {
 public:
  FileHold(const QString& path, const QString& lockStatement);
  ~FileHold();
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;

  // Whether the lock was taken.
  bool isHeld() const { return m_held; }

 private:
  bool m_held = false;
};

}  // namespace tessivo::test

namespace tessivo {
void PrintTo(const ResultsError& error, std::ostream* os);
void PrintTo(const PlayedGame& game, std::ostream* os);
}  // namespace tessivo
