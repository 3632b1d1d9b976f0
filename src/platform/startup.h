#pragma once

#include <string>

namespace tessivo {

// The folder of the running program's own executable, symbolic links resolved; it does not
// depend on the current folder. Bytes as the file system has them, without a final '/'.
// Needs the application object.
std::string executableFolder();

}  // namespace tessivo
