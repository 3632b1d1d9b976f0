/*
 * Turns a caught exception into the Italian sentence for the error box, choosing by the
 * exception's dynamic type.
 */
#include "platform/handlerboundary.h"

#include <new>

#include "core/error.h"

namespace tessivo {

QString errorMessage(const std::exception& error, const QString& action) {
  if (dynamic_cast<const Error*>(&error)) return QString::fromUtf8(error.what());
  // Classes derived from bad_alloc, such as std::bad_array_new_length, match here too.
  if (dynamic_cast<const std::bad_alloc*>(&error)) {
    return QStringLiteral("Non c'è abbastanza memoria per ") + action;
  }
  return unexpectedErrorMessage(action);
}

QString unexpectedErrorMessage(const QString& action) {
  return QStringLiteral("Si è verificato un errore inatteso: non è stato possibile ") + action;
}

}  // namespace tessivo
