#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tessivo {

// The desktop's switch for event sounds: the XSETTINGS integer "Net/EnableEventSounds", which
// the settings daemons of the X desktops publish (0: off).

// The value of "Net/EnableEventSounds" in `property`, the bytes of an _XSETTINGS_SETTINGS
// property: whether event sounds are on, or nothing when the setting is not there, is not an
// integer, or the property is not well formed (nothing is read beyond its end).
std::optional<bool> eventSoundsSetting(std::span<const std::uint8_t> property);

// Whether the desktop lets programs play event sounds: false only when the X display's settings
// manager says they are off. Without an X display (Wayland, offscreen), without a settings
// manager or without the setting, they are on. Asks the X server each time.
bool eventSoundsOn();

}  // namespace tessivo
