#include "lists/listdraw.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <set>

#include "core/error.h"
#include "lists/listfile.h"
#include "lists/listfolder.h"
#include "lists/sortedwordlist.h"

namespace tessivo {

namespace {

// Draws a candidate other than the first `taken` paths of `paths`. Drawing again until a new
// one comes up keeps every ordered choice of different candidates equally likely.
const std::string& drawPath(const std::vector<std::string>& candidates, RandomSource& random,
                            const std::array<std::string, ListDraw::kLists>& paths,
                            std::size_t taken) {
  for (;;) {
    const std::string& path =
        candidates[static_cast<std::size_t>(random.below(static_cast<int>(candidates.size())))];
    bool isNew = true;
    for (std::size_t i = 0; i < taken; ++i) isNew = isNew && path != paths[i];
    if (isNew) return path;
  }
}

QString quoted(const std::string& folder) {
  return QLatin1Char('"') + QFile::decodeName(QByteArray::fromStdString(folder)) + QLatin1Char('"');
}

[[noreturn]] void throwTooFewLists(const std::vector<std::string>& folders, std::size_t found) {
  // One folder keeps its own wording; several are listed as "A", "B" e "C".
  QString where;
  if (folders.size() == 1) {
    where = QStringLiteral("Nella cartella %1").arg(quoted(folders.front()));
  } else {
    QStringList named;
    for (const std::string& folder : folders) named << quoted(folder);
    const QString last = named.takeLast();
    where = QStringLiteral("Nelle cartelle delle liste (%1 e %2)")
                .arg(named.join(QStringLiteral(", ")), last);
  }
  const QString message =
      QStringLiteral("%1 %2: per giocare servono almeno tre liste di parole (file .txt)")
          .arg(where, found == 0   ? QStringLiteral("non c'è nessuna lista di parole")
                      : found == 1 ? QStringLiteral("c'è una sola lista di parole")
                                   : QStringLiteral("ci sono solo %1 liste di parole").arg(found));
  throw Error(message.toStdString());
}

}  // namespace

std::string drawLists(ListDraw& draw, const std::vector<std::string>& folders, RandomSource& random,
                      const std::function<void(const std::string&)>& folderSet) {
  draw.folders = folders;
  if (folderSet) folderSet(draw.folders.back());

  random.reseed();
  draw.candidates.clear();
  for (WordsSnapshot& list : draw.lists) list = makeSnapshot({});

  // Two names are the same list when they are equal byte for byte. A folder holds no two
  // entries of one name, so the names kept from the earlier folders are all that can hide one.
  std::vector<std::string> lookedIn;
  std::set<std::string> names;
  for (const std::string& folder : draw.folders) {
    if (std::find(lookedIn.begin(), lookedIn.end(), folder) != lookedIn.end()) continue;
    lookedIn.push_back(folder);
    for (std::string& name : findListFiles(folder)) {
      if (names.insert(name).second) draw.candidates.push_back(folder + name);
    }
  }
  if (draw.candidates.size() < ListDraw::kLists) {
    throwTooFewLists(lookedIn, draw.candidates.size());
  }

  for (std::size_t i = 0; i < ListDraw::kLists; ++i) {
    const std::string& path = drawPath(draw.candidates, random, draw.paths, i);
    draw.paths[i] = path;
    draw.files[i] = path.substr(path.rfind('/') + 1);
    SortedWordList list(*draw.collator);
    try {
      loadListFile(draw.paths[i], list);
    } catch (...) {
      draw.lists[i] = makeSnapshot(list.release());  // the words read before the failure
      throw;
    }
    draw.lists[i] = makeSnapshot(list.release());
  }
  return listName(draw.files[0]);
}

}  // namespace tessivo
