#pragma once

#include <functional>

class QWidget;

namespace tessivo {

// Moves a top-level window, frame included, to the middle of its screen.
void centreOnScreen(QWidget* window);

// Runs `run` once, on the window's thread, just after `window` has first been painted (never,
// when the window goes first).
void runAfterFirstPaint(QWidget* window, std::function<void()> run);

}  // namespace tessivo
