#include "platform/eventsoundswitch.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace tessivo {

namespace {

constexpr std::string_view kEventSoundsName = "Net/EnableEventSounds";
// The types of a setting's value.
constexpr std::uint8_t kIntegerType = 0;
constexpr std::uint8_t kStringType = 1;
constexpr std::uint8_t kColourType = 2;

// Reads a property front to back; every read checks that the bytes are there, and once one was
// not, every later read fails too.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  void setBigEndian(bool bigEndian) { m_bigEndian = bigEndian; }
  bool failed() const { return m_failed; }

  std::uint8_t card8() {
    const std::span<const std::uint8_t> bytes = take(1);
    return bytes.empty() ? 0 : bytes[0];
  }
  std::uint16_t card16() { return static_cast<std::uint16_t>(number(2)); }
  std::uint32_t card32() { return number(4); }
  // `size` bytes, then the padding to a multiple of four.
  std::span<const std::uint8_t> padded(std::size_t size) {
    const std::span<const std::uint8_t> bytes = take(size);
    skip((4 - size % 4) % 4);
    return bytes;
  }
  void skip(std::size_t size) { take(size); }

 private:
  std::span<const std::uint8_t> take(std::size_t size) {
    if (m_failed || size > m_bytes.size() - m_position) {
      m_failed = true;
      return {};
    }
    const std::span<const std::uint8_t> bytes = m_bytes.subspan(m_position, size);
    m_position += size;
    return bytes;
  }
  std::uint32_t number(std::size_t size) {
    const std::span<const std::uint8_t> bytes = take(size);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::uint8_t byte = bytes[m_bigEndian ? i : bytes.size() - 1 - i];
      value = (value << 8) | byte;
    }
    return value;
  }

  std::span<const std::uint8_t> m_bytes;
  std::size_t m_position = 0;
  bool m_bigEndian = false;
  bool m_failed = false;
};

template <typename T>
struct FreeDeleter {
  void operator()(T* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter<T>>;

// The atom of `name`, or none when no client has made it yet (then no window can have it).
xcb_atom_t existingAtom(xcb_connection_t* connection, std::string_view name) {
  const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The number of the display's default screen, from $DISPLAY: Qt connects to the display it
// names, the game taking no -display option.
int defaultScreen() {
  const QByteArray name = qgetenv("DISPLAY");
  char* host = nullptr;  // xcb fills in every part, the host in a block of its own
  int display = 0;
  int screen = 0;
  const bool parsed = xcb_parse_display(name.constData(), &host, &display, &screen) != 0;
  std::free(host);
  return parsed ? screen : 0;
}

}  // namespace

std::optional<bool> eventSoundsSetting(std::span<const std::uint8_t> property) {
  Reader reader(property);
  // The byte order of the numbers: LSBFirst (0) or MSBFirst (1), as in the X protocol.
  const std::uint8_t byteOrder = reader.card8();
  if (reader.failed() || byteOrder > 1) return std::nullopt;
  reader.setBigEndian(byteOrder == 1);
  reader.skip(3);
  reader.card32();  // the serial of the property
  const std::uint32_t count = reader.card32();
  std::optional<bool> found;
  // Every setting is read, to its last byte: a property that is not well formed to its end is
  // not trusted at all. A count too large for the property ends in a failed read.
  for (std::uint32_t i = 0; i < count && !reader.failed(); ++i) {
    const std::uint8_t type = reader.card8();
    reader.skip(1);
    const std::uint16_t nameSize = reader.card16();
    const std::span<const std::uint8_t> name = reader.padded(nameSize);
    reader.card32();  // the serial of the setting's last change
    std::optional<std::int32_t> integer;
    switch (type) {
      case kIntegerType:
        integer = static_cast<std::int32_t>(reader.card32());
        break;
      case kStringType:
        reader.padded(reader.card32());
        break;
      case kColourType:
        reader.skip(4 * 2);
        break;
      default:
        return std::nullopt;
    }
    const bool isEventSounds = name.size() == kEventSoundsName.size() &&
                               std::string_view(reinterpret_cast<const char*>(name.data()),
                                                name.size()) == kEventSoundsName;
    if (isEventSounds && integer && !found) found = *integer != 0;
  }
  if (reader.failed()) return std::nullopt;
  return found;
}

bool eventSoundsOn() {
  // Read afresh at every sound, nothing kept: the switch may change while the game runs, and a
  // sound comes at most once or twice a second, while the few round trips to a local X server
  // take well under a millisecond. Watching the settings manager's window for changes instead
  // would need events from Qt's connection, for no gain.
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* const connection = x11 ? x11->connection() : nullptr;
  if (!connection || xcb_connection_has_error(connection)) return true;

  const xcb_atom_t selection =
      existingAtom(connection, "_XSETTINGS_S" + std::to_string(defaultScreen()));
  const xcb_atom_t settings = existingAtom(connection, "_XSETTINGS_SETTINGS");
  if (selection == XCB_ATOM_NONE || settings == XCB_ATOM_NONE) return true;

  const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, selection), nullptr));
  if (!owner || owner->owner == XCB_WINDOW_NONE) return true;

  // The whole property. The manager's window may be gone by now: the error comes back here
  // instead of going to Qt's event loop.
  xcb_generic_error_t* error = nullptr;
  const XcbReply<xcb_get_property_reply_t> property(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, owner->owner, settings, settings, 0,
                                              std::numeric_limits<std::uint32_t>::max() / 4),
                             &error));
  std::free(error);
  if (!property || property->type != settings || property->format != 8) return true;
  const auto* const bytes =
      static_cast<const std::uint8_t*>(xcb_get_property_value(property.get()));
  const auto size = static_cast<std::size_t>(xcb_get_property_value_length(property.get()));
  return eventSoundsSetting({bytes, size}).value_or(true);
}

}  // namespace tessivo
