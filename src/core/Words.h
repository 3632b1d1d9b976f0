#pragma once

#include <string>
#include <vector>

namespace tessivo {

// A word is one line of a list file, kept byte for byte: single-byte characters in code page
// 1252 ("è" is 0xE8). Nothing in the program changes a word once it has been read.
using Word = std::string;

// A plain ordered list of words, such as the active word list of the main window.
using Words = std::vector<Word>;

}  // namespace tessivo
