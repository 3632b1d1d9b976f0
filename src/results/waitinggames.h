#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>
#include <variant>

#include "results/playedgame.h"
#include "results/resultsfolder.h"

namespace tessivo {

// Games handed over to be kept that could not be written in time (a class share held locked,
// out of reach, a program's end that does not wait): each waits in a small file of its own in
// the user's data folder until a later start writes it to the pupil's file in the results
// folder it was meant for. The folder is the user's alone (0700), each file too (0600); a file
// is written whole or not at all, named after its game's id.
//
// The file is a JSON document:
//   {"format": "tessivo-waiting-game", "version": 1,
//    "folder": {"path": "/srv/classe/risultati", "shared": true},
//    "game": {"id": "…", "pupil": "…", "startedAt": "2024-05-02T09:30:00.000Z",
//             "listName": "…", "listPath": "…", "hide": "doppie",
//             "words": [{"askedAt": "…", "word": "…", "hiddenAt": 2, "hiddenLetter": "l",
//                        "lettersGiven": "xl", "rightAtFirstTry": false, "skipped": false,
//                        "seconds": 2.5}, …]}}
// with times as ISO 8601 UTC text (an unknown time as "").
struct WaitingGame {
  ResultsFolder folder;  // where the game is to be kept
  PlayedGame game;
  bool operator==(const WaitingGame&) const = default;
};

// XDG_DATA_HOME/tessivo/risultati-in-attesa; empty when the user has no data folder.
QString waitingGamesFolder();

// Saves `waiting` in `waitingFolder`, made when missing; a game saved before under the same id
// is replaced. Why it could not be, for a report, on failure.
std::optional<QString> saveWaitingGame(const QString& waitingFolder, const WaitingGame& waiting);

// Why a waiting file cannot be read: not a waiting game (damaged), or one of a later version of
// the program, which only that version may write.
enum class WaitingFileProblem { Damaged, LaterVersion };

std::variant<WaitingGame, WaitingFileProblem> parseWaitingGame(const QByteArray& json);

// Writes every game waiting in `waitingFolder` to its pupil's file (ResultsStore::record, which
// keeps a game already kept only once), deleting each file once its game is written. A game that
// cannot be written now stays for the next time, and the other games of a file found locked wait
// with it; a damaged file is renamed aside with ".guasto" added, never deleted. Whatever is not
// written is reported on standard error.
void writeWaitingGames(const QString& waitingFolder, std::chrono::milliseconds busyTimeout);

}  // namespace tessivo
