#pragma once

#include <QString>
#include <optional>

namespace tessivo {

// "tessivo": the program's command, the product name in lower case.
QString commandName();

// Answers the command line before anything needs a display. The game takes two options:
// --help (-h) prints the help text and --version (-v) the command and version, on standard
// output; an unknown option or any other argument prints the error and a hint to use --help on
// standard error. Returns the exit status when the program is to end now (0 after --help or
// --version, 1 after an error), nothing when the game is to start.
std::optional<int> answerCommandLine(int argc, char* argv[]);

}  // namespace tessivo
