#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace tessivo {

// A word is one line of a list file, as Unicode text in composed form (NFC). Nothing in the
// program changes a word once it has been read.
using Word = QString;

// A plain ordered list of words.
using Words = std::vector<Word>;

// A list of words that nobody changes any more; holders share it instead of copying it.
using WordsSnapshot = std::shared_ptr<const Words>;

inline WordsSnapshot makeSnapshot(Words words) {
  return std::make_shared<const Words>(std::move(words));
}

}  // namespace tessivo
