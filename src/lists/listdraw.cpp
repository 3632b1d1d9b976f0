#include "lists/listdraw.h"

#include <QFile>
#include <QString>

#include "core/error.h"
#include "lists/listfile.h"
#include "lists/listfolder.h"
#include "lists/sortedwordlist.h"

namespace tessivo {

namespace {

// Draws a candidate other than the first `taken` names of `files`. Drawing again until a new
// name comes up keeps every ordered choice of different names equally likely.
const std::string& drawName(const std::vector<std::string>& candidates, RandomSource& random,
                            const std::array<std::string, ListDraw::kLists>& files,
                            std::size_t taken) {
  for (;;) {
    const std::string& name =
        candidates[static_cast<std::size_t>(random.below(static_cast<int>(candidates.size())))];
    bool isNew = true;
    for (std::size_t i = 0; i < taken; ++i) isNew = isNew && name != files[i];
    if (isNew) return name;
  }
}

[[noreturn]] void throwTooFewLists(const std::string& folder, std::size_t found) {
  const QString message =
      QStringLiteral(
          "Nella cartella \"%1\" %2: per giocare servono almeno tre liste di parole "
          "(file .txt)")
          .arg(QFile::decodeName(QByteArray::fromStdString(folder)),
               found == 0   ? QStringLiteral("non c'è nessuna lista di parole")
               : found == 1 ? QStringLiteral("c'è una sola lista di parole")
                            : QStringLiteral("ci sono solo %1 liste di parole").arg(found));
  throw Error(message.toStdString());
}

}  // namespace

std::string drawLists(ListDraw& draw, const std::string& listFolder, RandomSource& random,
                      const std::function<void(const std::string&)>& folderSet) {
  draw.folder = listFolder;
  if (folderSet) folderSet(draw.folder);

  random.reseed();
  for (WordsSnapshot& list : draw.lists) list = makeSnapshot({});
  draw.candidates = findListFiles(draw.folder);

  // Two names are the same list when they are equal byte for byte; the folder cannot hold
  // two entries of one name, so the candidates are all different.
  if (draw.candidates.size() < ListDraw::kLists) {
    throwTooFewLists(draw.folder, draw.candidates.size());
  }

  for (std::size_t i = 0; i < ListDraw::kLists; ++i) {
    draw.files[i] = drawName(draw.candidates, random, draw.files, i);
    SortedWordList list(*draw.collator);
    try {
      loadListFile(draw.folder + draw.files[i], list);
    } catch (...) {
      draw.lists[i] = makeSnapshot(list.release());  // the words read before the failure
      throw;
    }
    draw.lists[i] = makeSnapshot(list.release());
  }
  return listName(draw.files[0]);
}

}  // namespace tessivo
