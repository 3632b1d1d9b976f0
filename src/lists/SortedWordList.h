#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/Words.h"

struct UCollator;

namespace tessivo {

// Compares words as the player's language orders them, without regard to case: "casa", "Casa"
// and "CASA" compare equal, accents still count ("ancora" < "àncora" < "ape").
class WordCollator {
 public:
  // `locale` is an ICU locale name such as "it_IT"; throws Error when ICU has no collator.
  explicit WordCollator(const std::string& locale);
  ~WordCollator();
  WordCollator(const WordCollator&) = delete;
  WordCollator& operator=(const WordCollator&) = delete;

  // The collator of the user's locale (LC_ALL, LC_COLLATE, LANG); Italian when that is C or POSIX.
  static const WordCollator& User();
  // The locale name User() is made for.
  static std::string UserLocaleName();

  // <0, 0 or >0 as `a` sorts before, with or after `b`.
  int Compare(std::string_view a, std::string_view b) const;

 private:
  friend class SortedWordList;  // sorts with the ICU collator itself

  UCollator* FCollator;
};

// A word list kept in sorted order: each word added goes to its place; words that compare
// equal all stay, side by side.
class SortedWordList {
 public:
  explicit SortedWordList(const WordCollator& collator = WordCollator::User())
      : FCollator(&collator) {}

  void Clear() { FWords.clear(); }

  // Adds every word of `words`. Throws Error("Unable to insert a line") when the list cannot
  // take them; the list is then as it was.
  // The whole list is sorted again, so add many words in one call rather than one by one.
  void Add(Words words);

  // Replaces the contents by those of `other`, in its order.
  void Assign(const SortedWordList& other) { FWords = other.FWords; }

  const Words& Items() const { return FWords; }
  std::size_t Count() const { return FWords.size(); }

 private:
  const WordCollator* FCollator;
  Words FWords;
};

}  // namespace tessivo
