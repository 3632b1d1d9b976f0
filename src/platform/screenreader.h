#pragma once

#include <QByteArray>
#include <QString>

namespace tessivo {

// Whether a screen reader speaks on this desktop: the desktop's switch for it (the session bus
// property ScreenReaderEnabled of org.a11y.Status), or an Orca of this user started by hand.
// Other clients of the accessibility bus (an on-screen keyboard, a test) are no screen reader.

// Asks the desktop's switch; false without a session bus or an answer. Waits for the bus (half a
// second at most): never on the window's thread.
bool screenReaderSwitchedOn();

// Whether a process of `uid` among those under `procRoot` (a folder laid out as /proc) is a
// screen reader.
bool screenReaderProcessRunning(const QString& procRoot, uint uid);

// Whether a process is a screen reader, by its name (/proc/<pid>/comm, with or without its line
// end) and its command line (/proc/<pid>/cmdline, NUL-separated): Orca runs as "orca", or as a
// script of the Python interpreter.
bool isScreenReaderProcess(const QByteArray& comm, const QByteArray& cmdline);

}  // namespace tessivo
