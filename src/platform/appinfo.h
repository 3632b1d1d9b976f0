#pragma once

#include <QString>

#include "core/version.h"

namespace tessivo {

// "Tessivo": the program's name.
inline QString productName() {
  return QString::fromUtf8(kProductName.data(), static_cast<qsizetype>(kProductName.size()));
}

// "1.0": the program's version.
inline QString versionNumber() {
  return QString::fromUtf8(kVersion.data(), static_cast<qsizetype>(kVersion.size()));
}

// "Tessivo 1.0": the application's title, the caption of every message box and error box.
inline QString applicationTitle() {
  return productName() + QLatin1Char(' ') + versionNumber();
}

}  // namespace tessivo
