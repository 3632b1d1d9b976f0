#pragma once

#include "core/words.h"

struct UCollator;

namespace tessivo {

// Sorts `words` (code page 1252) in the order of `collator`; words that compare equal keep
// their order.
//
// Made for big lists: every word gets the first 12 bytes of its ICU sort key (sort keys compare
// as plain bytes the way the collator compares the words), kept with the word's index in a
// 16-byte entry, and the entries are sorted, so that most comparisons never leave the entry
// array. Words whose keys begin alike for all 12 bytes are then ordered among themselves: a
// few by the collator, more by the bytes of their whole keys after the beginning they share.
// At the end the words are moved to their places within the list itself, without a second
// list: beside the words, a sort takes 20 bytes per word. One thread does it all: a second one
// saved less than a fifth of the time of a big list's load.
//
// Throws std::bad_alloc when memory or a sort key cannot be had; `words` is then untouched.
void sortByCollation(const UCollator* collator, Words& words);

}  // namespace tessivo
