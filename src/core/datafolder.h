#pragma once

#include <QString>

namespace tessivo {

// The user's data folder ($XDG_DATA_HOME, by default ~/.local/share), or an empty text when it
// cannot be an absolute path (a relative XDG_DATA_HOME is not used, nor an unset HOME).
QString userDataFolder();

}  // namespace tessivo
