#include "lists/sortedwordlist.h"

#include <climits>
#include <iterator>
#include <new>

#include "lists/collationsort.h"

namespace tessivo {

void SortedWordList::add(Words words) {
  if (words.empty()) return;
  const std::size_t before = m_words.size();
  try {
    if (before + words.size() > static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
    if (before == 0) {
      m_words = std::move(words);
    } else {
      m_words.reserve(before + words.size());
      std::move(words.begin(), words.end(), std::back_inserter(m_words));
    }
    // One word is in order already (and may be a giant line not worth a sort key).
    if (m_words.size() > 1) sortByCollation(m_collator->handle(), m_words);
  } catch (const std::bad_alloc&) {
    // The sort moved no word: the words added are the tail, and dropping it leaves the list as
    // it was.
    m_words.erase(m_words.begin() + static_cast<std::ptrdiff_t>(before), m_words.end());
    throw;
  }
}

}  // namespace tessivo
