#pragma once

#include <QList>
#include <QString>
#include <string>
#include <string_view>

namespace tessivo {

// Words and the game's texts are single-byte text in code page 1252; the screen shows Unicode.
// The five bytes that code page 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for
// the control characters of the same value, so that every byte survives a round trip.

char16_t Cp1252ToUnicode(unsigned char byte);

// The code page 1252 byte of a Unicode character, or `replacement` where it has none.
char UnicodeToCp1252(char32_t ch, char replacement = '?');

QString DecodeCp1252(std::string_view bytes);
std::string EncodeCp1252(QStringView text, char replacement = '?');

}  // namespace tessivo
