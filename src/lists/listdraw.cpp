#include "lists/listdraw.h"

#include "lists/listfile.h"
#include "lists/listfolder.h"
#include "lists/wordcollator.h"

namespace tessivo {

std::variant<ListDraw, ListError> drawLists(const QStringList& folders, RandomSource& random,
                                            const WordCollator& collator) {
  random.reseed();
  std::variant<QStringList, ListError> found = findLists(folders);
  if (auto* error = std::get_if<ListError>(&found)) return std::move(*error);
  const QStringList& candidates = std::get<QStringList>(found);
  if (candidates.size() < ListDraw::kLists) {
    ListError error;
    error.kind = ListError::Kind::TooFewLists;
    for (const QString& folder : folders) {
      if (!error.folders.contains(folder)) error.folders << folder;
    }
    error.found = candidates.size();
    return error;
  }

  ListDraw draw;
  for (std::size_t i = 0; i < ListDraw::kLists; ++i) {
    // Drawing again until a new one comes up keeps every ordered choice equally likely.
    QString path;
    for (bool isNew = false; !isNew;) {
      path = candidates[random.below(static_cast<int>(candidates.size()))];
      isNew = true;
      for (std::size_t j = 0; j < i; ++j) isNew = isNew && path != draw.lists[j].path;
    }
    std::variant<Words, ListError> words = loadListFile(path, collator);
    if (auto* error = std::get_if<ListError>(&words)) return std::move(*error);
    draw.lists[i] = {listName(path), path, makeSnapshot(std::move(std::get<Words>(words)))};
  }
  return draw;
}

}  // namespace tessivo
