#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessivo {

// What a game hides: any letter, or the letters of one difficulty of Italian spelling.
enum class HideTarget {
  AnyLetter,  // any letter
  Vowels,     // A E I O U, accented or not
  Doubles,    // either letter of two equal consonants side by side: PA_LA, PAL_A
  Digraphs,   // the G of GN, the G of GL before I, the C of SC before E or I, the H of CH and GH
  CuQu,       // the C or Q before U and a vowel, the C of CQU: _UORE, _UADERNO, A_QUA
  LetterH,    // any H
  Accents,    // any accented letter
};

// A letter of the word that may be hidden. The modifier letter apostrophe (ʼ) is a letter to
// Unicode, but to the child it is an apostrophe, typed as the keyboard's "'".
bool isHideableLetter(char32_t ch);

// The places (indexes of code points) of `word` that a game hiding `target` may hide, in order:
// letters only, found without regard to case or accents (È is an E, and a vowel).
std::vector<std::size_t> targetedPlaces(const std::u32string& word, HideTarget target);

}  // namespace tessivo
