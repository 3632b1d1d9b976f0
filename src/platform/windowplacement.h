#pragma once

class QWidget;

namespace tessivo {

// Moves a top-level window, frame included, to the middle of its screen.
void centreOnScreen(QWidget* window);

}  // namespace tessivo
