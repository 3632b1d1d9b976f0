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
// Before that, it makes sure the program may hold kFewestOpenFiles open files (descriptors):
// when the system's soft limit is lower, it is raised towards the hard one; when the hard limit
// is lower too, it prints one line, in Italian and English, saying how many the game needs and
// how many it is allowed, and returns null.
//
// `argc` and `argv` must outlive the application object.
std::unique_ptr<QApplication> startApplication(int& argc, char** argv);

// The fewest open files the game runs with. It holds about 20 at most (the display, the wake-up
// of each thread's events, the session and accessibility buses, the voice, the sound server, a
// pupil's results file and its journal, a file dialog's watch); short of them, Qt, GLib and
// SQLite each fail in their own way, from an error box that cannot be painted to GLib ending
// the program.
inline constexpr int kFewestOpenFiles = 64;

}  // namespace tessivo
