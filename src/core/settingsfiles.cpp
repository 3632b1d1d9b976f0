/*
 * Builds the paths of the settings files from Qt's generic configuration folders, without checking
 * that the files exist. The user's path comes first, and is left out of the joined list when Qt
 * names no writable folder.
 */
#include "core/settingsfiles.h"

#include <QStandardPaths>

namespace tessivo {

namespace {
constexpr QLatin1StringView kFile("/tessivo/tessivo.conf");
}

QString userSettingsFile() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return folder.isEmpty() ? QString() : folder + kFile;
}

QStringList systemSettingsFiles() {
  QStringList files;
  QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
  // The first is the user's own.
  if (!folders.isEmpty()) folders.removeFirst();
  for (const QString& folder : folders) files << folder + kFile;
  return files;
}

QStringList settingsFiles() {
  QStringList files = systemSettingsFiles();
  if (const QString user = userSettingsFile(); !user.isEmpty()) files.prepend(user);
  return files;
}

}  // namespace tessivo
