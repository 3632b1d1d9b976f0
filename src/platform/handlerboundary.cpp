#include "platform/handlerboundary.h"

namespace tessivo {

QString errorMessage(const std::exception& error) {
  return QString::fromUtf8(error.what());
}

}  // namespace tessivo
