#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/lesson.h"

namespace tessivo {

// A letter of the word that may be hidden. The modifier letter apostrophe (ʼ) is a letter to
// Unicode, but to the child it is an apostrophe, typed as the keyboard's "'".
bool isHideableLetter(char32_t ch);

// The places (indexes of code points) of `word` that a game hiding `target` may hide, in order:
// letters only, found without regard to case or accents (È is an E, and a vowel).
std::vector<std::size_t> targetedPlaces(const std::u32string& word, HideTarget target);

}  // namespace tessivo
