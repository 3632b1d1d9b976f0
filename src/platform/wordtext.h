#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tessivo {

// Code page 1252 text (words, the game's texts) as the screen shows it.
QString decodeCp1252(std::string_view bytes);

// A file or folder name, bytes as the file system has them, as the screen shows it.
QString fileNameText(const std::string& bytes);

}  // namespace tessivo
