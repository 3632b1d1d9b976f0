/*
 * Fills the places of a draw in two passes that share the counter `taken`: kept paths first, then
 * random picks from what the folders hold. Names taken in the first pass are struck from the
 * candidates of the second. A list gets its place only once loadListFile has read it, and an error
 * that ends the draw is returned without the lists already read.
 */
#include "lists/listdraw.h"

#include "core/wordcollator.h"
#include "lists/listfile.h"
#include "lists/listfolder.h"

namespace tessivo {

std::variant<ListDraw, ListError> drawLists(const QStringList& folders, RandomSource& random,
                                            const WordCollator& collator, const QStringList& kept) {
  random.reseed();
  ListDraw draw;
  std::size_t taken = 0;
  QStringList takenNames;
  for (const QString& path : kept) {
    if (taken == ListDraw::kLists) break;
    if (takenNames.contains(listName(path))) continue;
    std::variant<Words, ListError> words = loadListFile(path, collator);
    if (auto* error = std::get_if<ListError>(&words)) {
      if (error->kind != ListError::Kind::Gone) return std::move(*error);
      draw.goneKept << path;
      continue;
    }
    // Noted only after a successful load, so a gone list does not block a later path of the same
    // name.
    takenNames << listName(path);
    draw.lists[taken++] = {listName(path), path, makeSnapshot(std::move(std::get<Words>(words)))};
  }

  std::variant<QStringList, ListError> found = findLists(folders);
  if (auto* error = std::get_if<ListError>(&found)) return std::move(*error);
  QStringList candidates = std::get<QStringList>(found);
  candidates.removeIf([&](const QString& path) { return takenNames.contains(listName(path)); });
  // Kept lists count too: one kept and one candidate make 2, which is too few. With fewer
  // candidates than open places the drawing loop below would never end.
  if (taken + static_cast<std::size_t>(candidates.size()) < ListDraw::kLists) {
    ListError error;
    error.kind = ListError::Kind::TooFewLists;
    for (const QString& folder : folders) {
      if (!error.folders.contains(folder)) error.folders << folder;
    }
    error.found = static_cast<int>(taken) + candidates.size();
    return error;
  }

  for (std::size_t i = taken; i < ListDraw::kLists; ++i) {
    // Drawing again until a new one comes up keeps every ordered choice equally likely.
    QString path;
    for (bool isNew = false; !isNew;) {
      path = candidates[random.below(static_cast<int>(candidates.size()))];
      isNew = true;
      // Starts at `taken`, as the kept lists' names are already out of the candidates.
      for (std::size_t j = taken; j < i; ++j) isNew = isNew && path != draw.lists[j].path;
    }
    std::variant<Words, ListError> words = loadListFile(path, collator);
    if (auto* error = std::get_if<ListError>(&words)) return std::move(*error);
    draw.lists[i] = {listName(path), path, makeSnapshot(std::move(std::get<Words>(words)))};
  }
  return draw;
}

}  // namespace tessivo
