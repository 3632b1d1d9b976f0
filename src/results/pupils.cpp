/*
 * Finds who may play: the names in a class file, looked for first in the user's data folder and
 * then in the shared ones, or a name taken from the system account. Reading yields either the
 * names or an error carrying the path and, where there is one, the system's error number. A class
 * file that does not exist gives an empty list, not an error.
 */
#include "results/pupils.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <cerrno>
#include <vector>

#include "core/datafolder.h"
#include "core/textdecoder.h"

namespace tessivo {

namespace {

constexpr QLatin1StringView kPupilsFile("tessivo/alunni.txt");

QString withSlash(const QString& folder) {
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

}  // namespace

QString guestName() {
  return QStringLiteral("Ospite");
}

bool isGuest(const QString& pupil) {
  return pupil.trimmed().compare(guestName(), Qt::CaseInsensitive) == 0;
}

QString pupilOfAccount(QByteArrayView gecos, QByteArrayView login) {
  // "Anna Rossi,,," gives "Anna Rossi"; ",,," gives an empty name, and the login is used.
  if (const qsizetype comma = gecos.indexOf(','); comma >= 0) gecos.truncate(comma);
  const QString fullName = decodeText(gecos).simplified();
  return fullName.isEmpty() ? decodeText(login).trimmed() : fullName;
}

QString desktopPupil() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when it knows no limit, hence the fixed size. The strings of the entry
  // point into this buffer, so it must outlive their use below.
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry is no failure to getpwuid_r: it returns 0 and leaves `found` null, so
  // both are tested.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    return decodeText(qgetenv("USER")).trimmed();
  }
  return pupilOfAccount(found->pw_gecos ? QByteArrayView(found->pw_gecos) : QByteArrayView(),
                        found->pw_name ? QByteArrayView(found->pw_name) : QByteArrayView());
}

QString pupilsFile() {
  QStringList folders;
  if (const QString user = userDataFolder(); !user.isEmpty()) folders << user;
  QStringList school = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
  if (!school.isEmpty()) school.removeFirst();  // the user's
  folders << school;
  for (const QString& folder : folders) {
    const QString path = withSlash(folder) + kPupilsFile;
    // A link that leads nowhere is there too, and said to be unreadable.
    const QFileInfo info(path);
    // The first file there wins even if it cannot be read: the error is reported rather than
    // hidden by a later folder's file.
    if (info.exists() || info.isSymLink()) return path;
  }
  return {};
}

std::variant<QStringList, ResultsError> readPupilNames(const QString& path) {
  const auto unreadable = [&path](int systemError) {
    ResultsError error;
    error.kind = ResultsError::Kind::PupilsFileUnreadable;
    error.path = path;
    error.systemError = systemError;
    return error;
  };
  // Successful calls do not clear errno, so it is zeroed first, lest an older error be reported as
  // this one's.
  errno = 0;
  const QFileInfo info(path);
  if (!info.exists()) return unreadable(errno != 0 ? errno : ENOENT);
  if (info.isDir()) return unreadable(EISDIR);
  // A pipe or a device named so is no list of names (and a pipe may never end).
  if (!info.isFile()) return unreadable(0);
  QFile file(path);
  if (file.size() > kMaxPupilsFileBytes) return unreadable(0);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) return unreadable(errno != 0 ? errno : EIO);
  // One byte over the limit is asked for, so that a file grown since its size was tested is still
  // found too large.
  const QByteArray bytes = file.read(kMaxPupilsFileBytes + 1);
  if (file.error() != QFileDevice::NoError) return unreadable(EIO);
  if (bytes.size() > kMaxPupilsFileBytes || isWordProcessorFile(bytes)) return unreadable(0);
  // Inner runs of white space count as one, as the teacher sees them.
  QStringList names;
  QSet<QString> seen;
  const QString text = decodeText(bytes);
  for (const QStringView line : QStringView(text).split(u'\n')) {
    // This also removes the CR that lines ending in CR LF keep after the split.
    const QString name = line.toString().simplified();
    if (name.isEmpty() || seen.contains(name)) continue;
    seen.insert(name);
    names << name;
  }
  return names;
}

std::variant<QStringList, ResultsError> pupilNames() {
  const QString path = pupilsFile();
  if (path.isEmpty()) return QStringList();
  return readPupilNames(path);
}

}  // namespace tessivo
