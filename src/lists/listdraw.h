#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <variant>

#include "core/randomsource.h"
#include "core/words.h"
#include "lists/listerror.h"

namespace tessivo {

class WordCollator;

// A list as it is played and shown: its name, its file and its words, sorted.
struct WordList {
  QString name;
  QString path;
  WordsSnapshot words = makeSnapshot({});
};

// Three lists of different file names drawn from the list folders.
struct ListDraw {
  static constexpr int kLists = 3;
  std::array<WordList, kLists> lists;
  // The lists to keep in play that were gone, by their paths.
  QStringList goneKept;
};

// Draws three lists of different file names and reads each, sorted by `collator`: first the
// lists of `kept` (paths of list files to keep in play, at most three are taken), in their
// order, then at random from the lists in `folders` (see findLists) whose names are not taken
// yet. Every ordered choice of the lists drawn at random is equally likely. A kept list that is
// gone is left out, and named in `goneKept`. Fails when a folder or a list to play cannot be
// read, or when there are fewer than three lists.
std::variant<ListDraw, ListError> drawLists(const QStringList& folders, RandomSource& random,
                                            const WordCollator& collator,
                                            const QStringList& kept = {});

}  // namespace tessivo
