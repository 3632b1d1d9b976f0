#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Words.h"
#include "lists/SortedWordList.h"

namespace tessivo {

// What a draw of three lists leaves behind, until the next draw replaces it. The main window
// holds one and the list chooser reads it.
struct ListDraw {
  explicit ListDraw(const WordCollator& collator = WordCollator::User())
      : lbLista1(collator), lbLista2(collator), lbLista3(collator) {}

  std::string ListFolder;          // the list folder, ending with '/'
  std::vector<std::string> Memo1;  // the list files found, in the order of the folder
  std::string ListFile1;           // bare file names of the three drawn lists
  std::string ListFile2;
  std::string ListFile3;
  SortedWordList lbLista1;  // the words of the three drawn lists
  SortedWordList lbLista2;
  SortedWordList lbLista3;
};

// Draws three different list files of `listFolder` at random, loads them into `draw` and makes
// the first the active list: `activeList` is emptied, then filled with list 1's words once all
// three have loaded. `folderSet` runs as soon as `draw.ListFolder` is set. Returns the list name
// of list 1.
//
// Every ordered choice of three different files is equally likely. On failure (a list file that
// cannot be read, or fewer than three list files) it throws, and what was done before stays:
// the folder, the candidates, the names drawn so far, the emptied lists and the words loaded.
std::string DrawLists(ListDraw& draw, const std::string& listFolder, Words& activeList,
                      RandomSource& random,
                      const std::function<void(const std::string&)>& folderSet = {});

}  // namespace tessivo
