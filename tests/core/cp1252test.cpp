// The code page 1252 table that words and the game's texts are shown and sorted with.

#include "core/cp1252.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringDecoder>

namespace tessivo {
namespace {

// Every byte decodes as the system's own windows-1252 decoder decodes it; the five bytes the
// code page leaves undefined stand for the control characters of the same value.
TEST(Cp1252, EveryByteDecodesAsTheSystemDecoderDoes) {
  QStringDecoder system("windows-1252");
  ASSERT_TRUE(system.isValid());
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const char byte = static_cast<char>(b);
    const QString expected = system.decode(QByteArrayView(&byte, 1));
    ASSERT_EQ(expected.size(), 1);
    EXPECT_EQ(cp1252ToUnicode(static_cast<unsigned char>(b)), expected.at(0).unicode());
  }
  for (const unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(cp1252ToUnicode(undefined), undefined);
  }
  EXPECT_EQ(cp1252ToUnicode(0x80), u'\u20AC');  // the euro sign
  EXPECT_EQ(cp1252ToUnicode(0xE8), u'\u00E8');  // è
}

// Encoding gives every byte back, and a character the code page lacks becomes the replacement.
TEST(Cp1252, EncodingRoundTripsEveryByteAndReplacesTheRest) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(unicodeToCp1252(cp1252ToUnicode(static_cast<unsigned char>(b))),
              static_cast<char>(b));
  }
  EXPECT_EQ(unicodeToCp1252(U'\u0100'), '?');  // Ā
  EXPECT_EQ(unicodeToCp1252(U'\U0001F600', '#'), '#');
  EXPECT_EQ(unicodeToCp1252(U'\u00A0'), '\xA0');
}

}  // namespace
}  // namespace tessivo
