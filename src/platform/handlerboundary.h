#pragma once

#include <QString>
#include <exception>

#include "platform/desktop.h"

namespace tessivo {

// The message of an error for the error box (an error's text is UTF-8).
QString errorMessage(const std::exception& error);

// Runs one event handler: an error it raises skips the rest of the handler and is shown in the
// error box; the program goes on. No exception ever reaches Qt's event loop.
template <typename Handler>
void runHandler(Desktop& desktop, QWidget* parent, Handler&& handler) noexcept {
  try {
    try {
      handler();
    } catch (const std::exception& error) {
      desktop.showError(parent, errorMessage(error));
    } catch (...) {
      desktop.showError(parent, QStringLiteral("Errore inatteso"));
    }
  } catch (...) {
    // Showing the error failed too (no memory left): nothing more can be done for the player.
  }
}

}  // namespace tessivo
