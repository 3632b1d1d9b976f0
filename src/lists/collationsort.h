#pragma once

#include "core/words.h"

struct UCollator;

namespace tessivo {

// Sorts `words` (code page 1252) in the order of `collator`; words that compare equal end up
// side by side in no defined order.
//
// Made for big lists: every word gets its ICU sort key once (sort keys compare as plain bytes
// the way the collator compares the words). The keys go back to back into large blocks, and
// the words are sorted through 16-byte entries that carry the first 8 key bytes, so that most
// comparisons never leave the entry array. At the end the words are moved to their places within
// the list itself, without a second list.
//
// Throws std::bad_alloc when memory or a sort key cannot be had; `words` is then untouched.
void sortByCollation(const UCollator* collator, Words& words);

}  // namespace tessivo
