#pragma once

#include <QString>
#include <exception>

#include "platform/desktop.h"

namespace tessivo {

// The message of an error for the error box, in Italian. An Error of the program's own carries
// its message (UTF-8); any other failure gets a sentence that names `action`, what the program
// was doing, as an Italian infinitive ("pescare nuove liste"): no library's own text reaches the
// player.
QString errorMessage(const std::exception& error, const QString& action);
QString unexpectedErrorMessage(const QString& action);

// Runs one event handler, doing `action` (as errorMessage takes it): an error it raises skips
// the rest of the handler and is shown in the error box; the program goes on. No exception ever
// reaches Qt's event loop.
template <typename Handler>
void runHandler(Desktop& desktop, QWidget* parent, const QString& action,
                Handler&& handler) noexcept {
  try {
    try {
      handler();
    } catch (const std::exception& error) {
      desktop.showError(parent, errorMessage(error, action));
    } catch (...) {
      desktop.showError(parent, unexpectedErrorMessage(action));
    }
  } catch (...) {
    // Showing the error failed too (no memory left): nothing more can be done for the player.
  }
}

}  // namespace tessivo
