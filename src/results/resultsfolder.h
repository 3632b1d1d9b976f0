#pragma once

#include <QString>

#include "core/settings.h"

namespace tessivo {

// Where the pupils' result files are.
struct ResultsFolder {
  QString path;
  // Set in a settings file, for every user of the computer (a class folder, perhaps on a
  // server): files are made as the umask says. Otherwise the user's own folder, and each file is
  // made readable by its owner only.
  bool shared = false;

  bool operator==(const ResultsFolder&) const = default;
};

// The folder of the settings' [risultati] cartella, else XDG_DATA_HOME/tessivo/risultati. Its
// path is empty when neither can be had (no absolute XDG_DATA_HOME or HOME).
ResultsFolder resultsFolder(const Settings& settings = Settings());

// The name of `pupil`'s result file in the folder: the name as it is, with ".sqlite", where it
// is a safe file name. Characters a file name cannot hold ('/', '\', NUL and other controls, and
// those Windows refuses), a leading '.' and trailing dots or spaces become '_'; a name longer
// than 120 bytes is cut; an empty one becomes "alunno". A name changed so is followed by a
// short hash of the name itself, so that two names never share a file once cleaned ("a/b" and
// "a_b" stay apart).
QString pupilFileName(const QString& pupil);

}  // namespace tessivo
