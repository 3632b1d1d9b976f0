#include "results/pupils.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <vector>

#include "lists/listfile.h"
#include "lists/listfolder.h"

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
  if (const qsizetype comma = gecos.indexOf(','); comma >= 0) gecos.truncate(comma);
  const QString fullName = decodeListText(gecos).simplified();
  return fullName.isEmpty() ? decodeListText(login).trimmed() : fullName;
}

QString desktopPupil() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    return decodeListText(qgetenv("USER")).trimmed();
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
    if (info.exists() || info.isSymLink()) return path;
  }
  return {};
}

std::variant<QStringList, ResultsError> readPupilNames(const QString& path) {
  std::variant<Words, ListError> read = readListFile(path, kMaxPupilsFileBytes);
  if (const auto* error = std::get_if<ListError>(&read)) {
    ResultsError unreadable;
    unreadable.kind = ResultsError::Kind::PupilsFileUnreadable;
    unreadable.path = path;
    unreadable.systemError = error->systemError;
    return unreadable;
  }
  // Inner runs of white space count as one, as the teacher sees them.
  QStringList names;
  QSet<QString> seen;
  for (const Word& line : std::get<Words>(read)) {
    const QString name = line.simplified();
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
