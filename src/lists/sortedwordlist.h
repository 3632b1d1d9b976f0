#pragma once

#include <cstddef>
#include <utility>

#include "core/words.h"
#include "lists/wordcollator.h"

namespace tessivo {

// A word list kept in sorted order: each word added goes to its place; words that compare
// equal all stay, side by side.
class SortedWordList {
 public:
  explicit SortedWordList(const WordCollator& collator = WordCollator::user())
      : m_collator(&collator) {}

  // Adds every word of `words`. Throws std::bad_alloc when the list cannot take them; the list
  // is then as it was.
  // The whole list is sorted again, so add many words in one call rather than one by one.
  void add(Words words);

  const Words& items() const { return m_words; }
  // Hands the words over, in order, and leaves the list empty.
  Words release() { return std::exchange(m_words, {}); }
  std::size_t count() const { return m_words.size(); }

 private:
  const WordCollator* m_collator;
  Words m_words;
};

}  // namespace tessivo
