#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tessivo {

// "tessivo": the program's command, the product name in lower case.
QString commandName();

// What the command line asks.
struct CommandLine {
  // The exit status when the program is to end now (0 after --help or --version, 1 after an
  // error), nothing when the game is to start.
  std::optional<int> exitStatus;
  // The list files to play at once, by their full paths, in the order given (the first three).
  QStringList lists;
};

// Answers the command line before anything needs a display. The game takes two options:
// --help (-h) prints the help text and --version (-v) the command and version, on standard
// output; an unknown option prints the error and a hint to use --help on standard error. Other
// arguments are list files to play.
CommandLine answerCommandLine(int argc, char* argv[]);

}  // namespace tessivo
