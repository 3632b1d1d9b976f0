#include "core/datafolder.h"

#include <QDir>
#include <QStandardPaths>

namespace tessivo {

QString userDataFolder() {
  // Qt takes a relative XDG_DATA_HOME as it is, where the XDG base directory rules say to use
  // the default, and takes the root folder for an unset HOME, where no user keeps lists.
  if (QDir::isAbsolutePath(qEnvironmentVariable("XDG_DATA_HOME"))) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  }
  const QString home = qEnvironmentVariable("HOME");
  return QDir::isAbsolutePath(home) ? QDir::cleanPath(home) + QLatin1StringView("/.local/share")
                                    : QString();
}

}  // namespace tessivo
