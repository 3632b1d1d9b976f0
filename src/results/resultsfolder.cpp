/*
 * Decides where result files go and what each pupil's file is called. A folder from the settings
 * wins and is marked shared; a pupil's name is cleaned, cut, and given a hash if that changed it.
 */
#include "results/resultsfolder.h"

#include <QCryptographicHash>

#include "core/datafolder.h"
#include "core/settings.h"

namespace tessivo {

namespace {

constexpr QLatin1StringView kExtension(".sqlite");
constexpr qsizetype kMaxNameBytes = 120;

bool isForbidden(QChar c) {
  return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c);
}

}  // namespace

ResultsFolder resultsFolder(const Settings& settings) {
  if (const QString folder = settings.resultsFolder(); !folder.isEmpty()) return {folder, true};
  const QString data = userDataFolder();
  if (data.isEmpty()) return {};
  return {data + QLatin1StringView("/tessivo/risultati"), false};
}

QString pupilFileName(const QString& pupil) {
  QString name;
  name.reserve(pupil.size());
  for (const QChar c : pupil) name.append(isForbidden(c) ? u'_' : c);
  if (name.startsWith(u'.')) name[0] = u'_';
  // Windows servers drop trailing dots and spaces.
  for (qsizetype at = name.size() - 1; at >= 0 && (name[at] == u'.' || name[at] == u' '); --at) {
    name[at] = u'_';
  }
  // The limit is in UTF-8 bytes, so an è counts as two; a surrogate pair is removed whole.
  while (name.toUtf8().size() > kMaxNameBytes) {
    name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
  }
  if (name.isEmpty()) name = QStringLiteral("alunno");
  // The empty name counts as changed too, so its file differs from that of a pupil called
  // "alunno". The hash and extension come after the cut, making at most 120 + 9 + 7 = 136 bytes.
  if (name != pupil) {
    const QByteArray hash = QCryptographicHash::hash(pupil.toUtf8(), QCryptographicHash::Sha256);
    name += u'-' + QString::fromLatin1(hash.toHex().left(8));
  }
  return name + kExtension;
}

}  // namespace tessivo
