#pragma once

namespace tessivo {

// Words and the game's texts are single-byte text in code page 1252; the screen and the
// collator work in Unicode. The five bytes that code page 1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the control characters of the same value, so that every byte
// survives a round trip.

// The Unicode character of a code page 1252 byte.
char16_t cp1252ToUnicode(unsigned char byte);

// The code page 1252 byte of a Unicode character, or `replacement` where it has none.
char unicodeToCp1252(char32_t ch, char replacement = '?');

}  // namespace tessivo
