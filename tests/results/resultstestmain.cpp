// The results tests, and the helpers that other processes of the same program run. Started as
//   results_tests --write-games FOLDER PUPIL GAMES WORDS
// it records GAMES games of WORDS words each for PUPIL in FOLDER and exits with 0, or prints the
// first error and exits with 1. Started as
//   results_tests --sqlite-driver-after check|record FOLDER PUPIL
// it checks PUPIL's file in FOLDER, or records a game of PUPIL there, and prints whether Qt's
// SQLite driver has been loaded by then ("loaded" or "not loaded"); it exits with 1 when the
// call failed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstring>

#include "results/resultsstore.h"
#include "resultstestsupport.h"
#include "support/testsupport.h"

namespace tessivo::test {

QString testProgram;

}  // namespace tessivo::test

namespace {

int writeGames(const QString& folder, const QString& pupil, int games, int words) {
  const tessivo::ResultsStore store({folder, true});
  for (int g = 0; g < games; ++g) {
    const tessivo::PlayedGame game = tessivo::test::numberedGame(pupil, g, words);
    if (const auto error = store.record(game)) {
      std::fprintf(stderr, "game %d: %s\n", g, qPrintable(error->detail));
      return 1;
    }
  }
  return 0;
}

// Whether the SQLite driver's plugin is mapped into this process.
bool sqliteDriverLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libqsqlite.so");
}

int reportSqliteDriverAfter(const char* call, const QString& folder, const QString& pupil) {
  const tessivo::ResultsStore store({folder, false});
  const auto error = std::strcmp(call, "record") == 0
                         ? store.record(tessivo::test::numberedGame(pupil, 0, 1))
                         : store.check(pupil);
  std::printf("%s\n", sqliteDriverLoaded() ? "loaded" : "not loaded");
  return error ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  tessivo::test::testProgram = QCoreApplication::applicationFilePath();
  if (argc == 6 && std::strcmp(argv[1], "--write-games") == 0) {
    return writeGames(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                      std::atoi(argv[4]), std::atoi(argv[5]));
  }
  if (argc == 5 && std::strcmp(argv[1], "--sqlite-driver-after") == 0) {
    return reportSqliteDriverAfter(argv[2], QString::fromLocal8Bit(argv[3]),
                                   QString::fromLocal8Bit(argv[4]));
  }
  testing::InitGoogleTest(&argc, argv);
  return tessivo::test::runTestsThenEndWorkers();
}
