#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/randomsource.h"
#include "core/words.h"
#include "lists/wordcollator.h"

namespace tessivo {

// What a draw of three lists leaves behind, until the next draw replaces it.
struct ListDraw {
  static constexpr int kLists = 3;

  explicit ListDraw(const WordCollator& collator = WordCollator::user()) : collator(&collator) {}

  const WordCollator* collator;           // the order of the lists' words
  std::string folder;                     // the list folder, ending with '/'
  std::vector<std::string> candidates;    // the list files found, in the folder's order
  std::array<std::string, kLists> files;  // bare file names of the three drawn lists
  // Their words, sorted; the game and the list chooser share them.
  std::array<WordsSnapshot, kLists> lists{makeSnapshot({}), makeSnapshot({}), makeSnapshot({})};
};

// Draws three different list files of `listFolder` at random and loads them into `draw`, each
// in the order of `draw.collator`. `folderSet` runs as soon as `draw.folder` is set. Returns the
// list name of the first list, the one the game plays.
//
// Every ordered choice of three different files is equally likely. On failure (a list folder
// or file that cannot be read, or fewer than three list files) it throws, and what was done
// before stays: the folder, the candidates, the names drawn so far, the emptied lists and the
// words loaded.
std::string drawLists(ListDraw& draw, const std::string& listFolder, RandomSource& random,
                      const std::function<void(const std::string&)>& folderSet = {});

}  // namespace tessivo
