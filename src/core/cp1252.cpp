/*
 * Converts single characters between code page 1252 and Unicode, with both directions reading one
 * 32-entry table so that they stay each other's inverse.
 */
#include "core/cp1252.h"

#include <array>
#include <cstddef>

namespace tessivo {

namespace {

// 0x80 to 0x9F: the only range where code page 1252 differs from Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

char16_t cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

char unicodeToCp1252(char32_t ch, char replacement) {
  // U+0080 to U+009F must go through the table: U+0081 is found there, but U+0080 is not and gives
  // the replacement.
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<char>(ch);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    // The index is the offset from 0x80: U+0178, at index 31, gives 0x9F.
    if (kHighControls[i] == ch) return static_cast<char>(0x80 + i);
  }
  return replacement;
}

}  // namespace tessivo
