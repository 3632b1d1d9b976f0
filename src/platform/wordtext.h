#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace tessivo {

// Code page 1252 text (words, the game's texts) as the screen shows it.
QString decodeCp1252(std::string_view bytes);

// The most characters of a word that the screen lays out: a list may hold a "word" of millions
// of characters, which no window can show but which would take minutes to lay out.
inline constexpr std::size_t kShownCharacters = 200;

// A word as the screen shows it: whole up to kShownCharacters, else its first kShownCharacters
// followed by "…". Only the shown part is decoded.
QString shownText(std::string_view bytes);

// A file or folder name, bytes as the file system has them, as the screen shows it.
QString fileNameText(const std::string& bytes);

}  // namespace tessivo
