#pragma once

#include <memory>

class QApplication;

namespace tessivo {

// Makes the application object, which opens the desktop's display. When no display is named
// (neither DISPLAY nor WAYLAND_DISPLAY is set and QT_QPA_PLATFORM chooses no platform), it
// prints so on standard error and returns null, before Qt is asked for anything. When Qt cannot
// open the platform (no server on the display, a missing plug-in), it prints Qt's reason on
// standard error and ends the program with status 1, where Qt would abort. Either way it is one
// line, in Italian and English, saying that the game needs a graphical desktop. Qt's other
// messages while the application object is made are not shown.
//
// `argc` and `argv` must outlive the application object.
std::unique_ptr<QApplication> startApplication(int& argc, char** argv);

}  // namespace tessivo
