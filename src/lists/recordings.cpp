#include "lists/recordings.h"

#include <QDir>
#include <QFileInfo>

namespace tessivo {

namespace {

// The form a word and a file's name are matched in.
QString matchForm(const QString& text) {
  return text.normalized(QString::NormalizationForm_C).toLower();
}

bool mayNameAFile(const QString& word) {
  // A file's name has at most 255 bytes (NAME_MAX), which a longer word has in UTF-8 whatever
  // it holds: it is looked no further into, as it may be megabytes long.
  return !word.isEmpty() && word.size() <= 255 && word != QLatin1String(".") &&
         word != QLatin1String("..") && !word.contains(QLatin1Char('/')) &&
         !word.contains(QChar(0));
}

}  // namespace

const QStringList Recordings::kExtensions = {QStringLiteral("ogg"), QStringLiteral("oga"),
                                             QStringLiteral("wav")};

Recordings::Recordings(const QString& folder, const QStringList& fileNames) : m_folder(folder) {
  QHash<QString, std::pair<qsizetype, QString>> best;  // word -> (extension's rank, name)
  for (const QString& name : fileNames) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) continue;
    const qsizetype rank = kExtensions.indexOf(name.sliced(dot + 1).toLower());
    if (rank < 0) continue;
    const QString word = matchForm(name.first(dot));
    const auto known = best.constFind(word);
    if (known == best.cend() || std::pair(rank, name) < *known) best[word] = {rank, name};
  }
  for (auto it = best.cbegin(); it != best.cend(); ++it) m_files.insert(it.key(), it->second);
}

Recordings Recordings::besideList(const QString& listPath) {
  const QFileInfo list(listPath);
  const QString folder = list.dir().filePath(list.completeBaseName());
  QStringList filters;
  for (const QString& extension : kExtensions) filters << QStringLiteral("*.") + extension;
  // (A folder that is not there lists nothing.)
  return {folder, QDir(folder).entryList(filters, QDir::Files | QDir::Readable, QDir::Name)};
}

QString Recordings::find(const Word& word) const {
  if (!mayNameAFile(word)) return {};
  const auto file = m_files.constFind(matchForm(word));
  if (file == m_files.cend()) return {};
  return m_folder + QLatin1Char('/') + *file;
}

}  // namespace tessivo
