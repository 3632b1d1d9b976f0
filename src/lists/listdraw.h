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
};

// Draws three lists of different file names at random from the lists in `folders` (see
// findLists) and reads each, sorted by `collator`. Every ordered choice of three different
// lists is equally likely. Fails when a folder or a drawn list cannot be read, or when the
// folders hold fewer than three lists.
std::variant<ListDraw, ListError> drawLists(const QStringList& folders, RandomSource& random,
                                            const WordCollator& collator);

}  // namespace tessivo
