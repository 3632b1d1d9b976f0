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

  const WordCollator* collator;  // the order of the lists' words
  // The list folders, in order of precedence, each ending with '/'.
  std::vector<std::string> folders;
  // The full paths of the list files found, folder by folder in the folders' order: a file
  // name found in an earlier folder hides the same name in later ones.
  std::vector<std::string> candidates;
  std::array<std::string, kLists> files;  // bare file names of the three drawn lists
  std::array<std::string, kLists> paths;  // their full paths
  // Their words, sorted; the game and the list chooser share them.
  std::array<WordsSnapshot, kLists> lists{makeSnapshot({}), makeSnapshot({}), makeSnapshot({})};
};

// Draws three list files of different names from the list folders `folders` (in order of
// precedence, the folder beside the program last; not empty) at random and loads them into `draw`,
// each in the order of `draw.collator`. A folder named again is not looked in again; missing
// folders are skipped. `folderSet` runs with the last folder as soon as `draw.folders` is set.
// Returns the list name of the first list, the one the game plays.
//
// Every ordered choice of three different candidates is equally likely. On failure (a list
// folder or file that cannot be read, or fewer than three list files in all the folders) it
// throws, and what was done before stays: the folders, the candidates found so far, the names
// and paths drawn so far, the emptied lists and the words loaded.
std::string drawLists(ListDraw& draw, const std::vector<std::string>& folders, RandomSource& random,
                      const std::function<void(const std::string&)>& folderSet = {});

}  // namespace tessivo
