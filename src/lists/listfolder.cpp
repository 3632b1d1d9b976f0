#include "lists/listfolder.h"

#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/datafolder.h"
#include "lists/filename.h"

namespace tessivo {

namespace {

// Where the lists are inside a folder of data files.
constexpr QLatin1StringView kDataListFolder("tessivo/tutte_le_liste/");

QString withSlash(const QString& folder) {
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

ListError unreadableFolder(const QString& folder, int err) {
  ListError error;
  error.kind = ListError::Kind::FolderUnreadable;
  error.path = folder;
  error.systemError = err;
  return error;
}

}  // namespace

QString listFolderIn(const QString& programFolder) {
  return withSlash(programFolder) + QLatin1StringView("tutte_le_liste/");
}

QString userListFolder() {
  const QString data = userDataFolder();
  return data.isEmpty() ? QString() : withSlash(data) + kDataListFolder;
}

QStringList listFolders(const QString& programFolder) {
  // The user's folder first, then the school's, as the XDG base directory rules order them.
  QStringList folders;
  if (const QString user = userListFolder(); !user.isEmpty()) folders << user;
  // The school's: Qt leaves out the relative ones, as the XDG rules say.
  QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
  data.removeFirst();
  for (const QString& folder : data) folders << withSlash(folder) + kDataListFolder;
  folders << listFolderIn(programFolder);
  return folders;
}

std::variant<QStringList, ListError> findListFiles(const QString& folder) {
  errno = 0;
  const QFileInfo info(folder);
  if (!info.exists()) {
    if (errno == 0 || errno == ENOENT) return QStringList();
    return unreadableFolder(folder, errno);
  }
  if (!info.isDir()) return unreadableFolder(folder, ENOTDIR);
  if (!info.isReadable() || !info.isExecutable()) return unreadableFolder(folder, EACCES);
  // Read as bytes: QDir's listing leaves out a name that is not valid UTF-8 (see filename.h).
  // The names are matched here, as a name filter of QDir's would load a regular expression
  // engine for one ending.
  QStringList names;
  std::error_code error;
  const std::filesystem::path native = fileNameBytes(folder).toStdString();
  for (std::filesystem::directory_iterator entry(native, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string bytes = entry->path().filename().native();
    const QString name = fileNameFromBytes(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (name.endsWith(QLatin1StringView(".txt"), Qt::CaseInsensitive)) names << name;
  }
  if (error) return unreadableFolder(folder, error.value());
  return names;
}

std::variant<QStringList, ListError> findLists(const QStringList& folders) {
  QStringList paths;
  QSet<QString> names;
  QStringList lookedIn;
  for (const QString& folder : folders) {
    if (lookedIn.contains(folder)) continue;
    lookedIn << folder;
    std::variant<QStringList, ListError> found = findListFiles(folder);
    if (auto* error = std::get_if<ListError>(&found)) return std::move(*error);
    for (const QString& name : std::get<QStringList>(found)) {
      if (!names.contains(name)) {
        names.insert(name);
        paths << withSlash(folder) + name;
      }
    }
  }
  return paths;
}

}  // namespace tessivo
