// The desktop's switch for event sounds as an XSETTINGS property gives it: well formed
// properties in both byte orders, and properties cut short or broken anywhere, which must say
// nothing (and read nothing beyond their end: each is handed over in a block of its own size,
// where the sanitizers see a byte too far).

#include "platform/eventsoundswitch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace tessivo {
namespace {

constexpr char kName[] = "Net/EnableEventSounds";

// Writes a property as a settings manager does, in either byte order.
class Property {
 public:
  explicit Property(bool bigEndian = false, std::uint32_t count = 1) : m_bigEndian(bigEndian) {
    byte(bigEndian ? 1 : 0);
    pad(3);
    card32(7);  // serial
    card32(count);
  }

  Property& integer(const std::string& name, std::int32_t value) {
    head(0, name);
    card32(static_cast<std::uint32_t>(value));
    return *this;
  }
  Property& string(const std::string& name, const std::string& value) {
    head(1, name);
    card32(static_cast<std::uint32_t>(value.size()));
    text(value);
    return *this;
  }
  Property& colour(const std::string& name) {
    head(2, name);
    for (std::uint16_t part : {0xffff, 0x8000, 0x0000, 0xffff}) card16(part);
    return *this;
  }
  Property& byte(std::uint8_t value) {
    m_bytes.push_back(value);
    return *this;
  }
  Property& card16(std::uint16_t value) { return number(value, 2); }
  Property& card32(std::uint32_t value) { return number(value, 4); }

  std::vector<std::uint8_t> bytes() const { return m_bytes; }

 private:
  // Type, pad, name length, name padded to four, serial of the last change.
  void head(std::uint8_t type, const std::string& name) {
    byte(type);
    pad(1);
    card16(static_cast<std::uint16_t>(name.size()));
    text(name);
    card32(3);
  }
  void text(const std::string& value) {
    m_bytes.insert(m_bytes.end(), value.begin(), value.end());
    pad((4 - value.size() % 4) % 4);
  }
  void pad(std::size_t size) { m_bytes.insert(m_bytes.end(), size, 0); }
  Property& number(std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
      const int shift = 8 * (m_bigEndian ? size - 1 - i : i);
      byte(static_cast<std::uint8_t>(value >> shift));
    }
    return *this;
  }

  bool m_bigEndian;
  std::vector<std::uint8_t> m_bytes;
};

// The setting read from a copy of `bytes` in a block of exactly their size.
std::optional<bool> settingOf(const std::vector<std::uint8_t>& bytes) {
  const auto block = std::make_unique<std::uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), block.get());
  return eventSoundsSetting(std::span<const std::uint8_t>(block.get(), bytes.size()));
}

struct Case {
  const char* what;
  std::vector<std::uint8_t> property;
  std::optional<bool> expected;
};

TEST(EventSoundsSetting, WellFormedProperties) {
  const Case cases[] = {
      {"on, little-endian", Property().integer(kName, 1).bytes(), true},
      {"off, little-endian", Property().integer(kName, 0).bytes(), false},
      {"on, big-endian", Property(true).integer(kName, 1).bytes(), true},
      {"off, big-endian", Property(true).integer(kName, 0).bytes(), false},
      // Only zero is off; a value with its low byte zero is not.
      {"any other value is on", Property().integer(kName, 256).bytes(), true},
      {"negative is on", Property(true).integer(kName, -1).bytes(), true},
      {"no settings", Property(false, 0).bytes(), std::nullopt},
      {"other settings only",
       Property(false, 2).integer("Net/CursorBlink", 0).string("Net/ThemeName", "Adwaita").bytes(),
       std::nullopt},
      // Strings and names of every length modulo four, and a colour, before the switch.
      {"after settings of every padding",
       Property(true, 6)
           .string("Net/ThemeName", "Adwaita")
           .string("Gtk/FontName", "Cantarell 11")
           .string("Net/IconThemeName", "gnome")
           .colour("Gtk/Colour")
           .string("Net/SoundThemeName", "")
           .integer(kName, 0)
           .bytes(),
       false},
      {"before other settings",
       Property(false, 2).integer(kName, 0).string("Net/SoundThemeName", "freedesktop").bytes(),
       false},
      {"a name that only begins like it", Property().integer("Net/EnableEventSoundsNow", 0).bytes(),
       std::nullopt},
      {"a name cut short", Property().integer("Net/EnableEventSound", 0).bytes(), std::nullopt},
      {"a string, not an integer", Property().string(kName, "0").bytes(), std::nullopt},
      {"a colour, not an integer", Property().colour(kName).bytes(), std::nullopt},
      // Bytes after the settings the count gives are no setting.
      {"bytes after the last setting", Property().integer(kName, 0).card32(0xdeadbeef).bytes(),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(settingOf(c.property), c.expected);
  }
}

TEST(EventSoundsSetting, MalformedPropertiesSayNothing) {
  const Case cases[] = {
      {"empty", {}, std::nullopt},
      {"byte order alone", {0}, std::nullopt},
      {"header without count", {0, 0, 0, 0, 7, 0, 0, 0}, std::nullopt},
      // The byte order byte is 0 or 1, not the letters of X's connection set-up.
      {"byte order 'l'",
       [] {
         auto bytes = Property().integer(kName, 0).bytes();
         bytes[0] = 'l';
         return bytes;
       }(),
       std::nullopt},
      {"byte order 2",
       [] {
         auto bytes = Property().integer(kName, 0).bytes();
         bytes[0] = 2;
         return bytes;
       }(),
       std::nullopt},
      {"more settings counted than written", Property(false, 2).integer(kName, 0).bytes(),
       std::nullopt},
      {"the largest count", Property(true, 0xffffffff).integer(kName, 0).bytes(), std::nullopt},
      {"an unknown type",
       Property().byte(3).byte(0).card16(4).card32(0x41414141).card32(0).card32(0).bytes(),
       std::nullopt},
      {"a name longer than the property", Property().byte(0).byte(0).card16(0xffff).bytes(),
       std::nullopt},
      {"a string longer than the property",
       Property(false, 2)
           .integer(kName, 0)
           .byte(1)
           .byte(0)
           .card16(1)
           .card32(0x41)
           .card32(0)
           .card32(0xffffffff)
           .bytes(),
       std::nullopt},
      {"a string's padding missing",
       [] {
         auto bytes = Property().string("Net/ThemeName", "Adwaita").bytes();
         bytes.pop_back();
         return bytes;
       }(),
       std::nullopt},
      // The switch comes first, but what follows it is broken: the property is not trusted.
      {"a broken setting after the switch",
       Property(false, 2).integer(kName, 0).byte(9).byte(0).card16(0).card32(0).card32(0).bytes(),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(settingOf(c.property), c.expected);
  }
}

// Every property cut short, at every length, says nothing.
TEST(EventSoundsSetting, EveryShorterPropertySaysNothing) {
  for (const bool bigEndian : {false, true}) {
    const std::vector<std::uint8_t> whole = Property(bigEndian, 3)
                                                .string("Net/ThemeName", "Adwaita")
                                                .colour("Gtk/Colour")
                                                .integer(kName, 0)
                                                .bytes();
    ASSERT_EQ(settingOf(whole), false);
    for (std::size_t size = 0; size < whole.size(); ++size) {
      SCOPED_TRACE("big-endian " + std::to_string(bigEndian) + ", the first " +
                   std::to_string(size) + " bytes");
      EXPECT_EQ(settingOf({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)}),
                std::nullopt);
    }
  }
}

// Bytes changed at random, a few at a time, in a property with every type of setting: whatever
// lengths and counts come of it, nothing is read beyond the end (the sanitizers watch) and the
// reading ends at once.
TEST(EventSoundsSetting, PropertiesChangedAtRandomAreReadSafely) {
  const std::vector<std::uint8_t> whole = Property(false, 4)
                                              .string("Net/ThemeName", "Adwaita")
                                              .colour("Gtk/Colour")
                                              .integer("Net/CursorBlink", 1)
                                              .integer(kName, 0)
                                              .bytes();
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> position(0, whole.size() - 1);
  std::uniform_int_distribution<int> value(0, 255);
  for (int round = 0; round < 20000; ++round) {
    std::vector<std::uint8_t> changed = whole;
    const int changes = 1 + round % 3;
    for (int i = 0; i < changes; ++i)
      changed[position(random)] = static_cast<std::uint8_t>(value(random));
    settingOf(changed);
  }
}

}  // namespace
}  // namespace tessivo
