#include "platform/startup.h"

#include <QCoreApplication>
#include <QFile>

namespace tessivo {

std::string executableFolder() {
  // On Linux Qt reads the executable's path from /proc/self/exe, where the kernel has already
  // resolved every symbolic link.
  return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

}  // namespace tessivo
