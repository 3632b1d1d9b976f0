#include "lists/Draw.h"

#include <QFile>
#include <QString>

#include "core/Error.h"
#include "lists/ListFiles.h"

namespace tessivo {

namespace {

// Draws a candidate other than the names in `taken`. Drawing again until a new name comes up
// keeps every ordered choice of different names equally likely.
const std::string& DrawName(const std::vector<std::string>& candidates, RandomSource& random,
                            std::initializer_list<const std::string*> taken) {
  for (;;) {
    const std::string& name =
        candidates[static_cast<std::size_t>(random.Random(static_cast<int>(candidates.size())))];
    bool isNew = true;
    for (const std::string* t : taken) isNew = isNew && name != *t;
    if (isNew) return name;
  }
}

[[noreturn]] void ThrowTooFewLists(const std::string& folder, std::size_t found) {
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

std::string DrawLists(ListDraw& draw, const std::string& listFolder, Words& activeList,
                      RandomSource& random,
                      const std::function<void(const std::string&)>& folderSet) {
  draw.ListFolder = listFolder;
  if (folderSet) folderSet(draw.ListFolder);

  draw.Memo1 = FindListFiles(draw.ListFolder);
  random.Randomize();
  activeList.clear();
  draw.lbLista1.Clear();
  draw.lbLista2.Clear();
  draw.lbLista3.Clear();

  // Two names are the same list when they are equal byte for byte; the folder cannot hold
  // two entries of one name, so the candidates are all different.
  if (draw.Memo1.size() < 3) ThrowTooFewLists(draw.ListFolder, draw.Memo1.size());

  draw.ListFile1 = DrawName(draw.Memo1, random, {});
  LoadListFile(draw.ListFolder + draw.ListFile1, draw.lbLista1);
  draw.ListFile2 = DrawName(draw.Memo1, random, {&draw.ListFile1});
  LoadListFile(draw.ListFolder + draw.ListFile2, draw.lbLista2);
  draw.ListFile3 = DrawName(draw.Memo1, random, {&draw.ListFile1, &draw.ListFile2});
  LoadListFile(draw.ListFolder + draw.ListFile3, draw.lbLista3);

  activeList = draw.lbLista1.Items();
  return ListName(draw.ListFile1);
}

}  // namespace tessivo
