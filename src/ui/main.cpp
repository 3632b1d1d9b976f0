// Start-up: the command line, the application on the desktop's display, its title and fonts, the
// game's sounds and voice, the game session, the main window and the list chooser, the event
// loop; the windows go in the reverse order of their making, then the session, then the worker
// threads.

#include <QApplication>
#include <QIcon>
#include <memory>
#include <optional>

#include "core/randomsource.h"
#include "core/worker.h"
#include "platform/applicationstart.h"
#include "platform/commandline.h"
#include "platform/qtdesktop.h"
#include "platform/qttexts.h"
#include "platform/theme.h"
#include "platform/windowplacement.h"
#include "session/gamesession.h"
#include "ui/listchooser.h"
#include "ui/mainwindow.h"

int main(int argc, char* argv[]) {
  // --help and --version are answered, and a wrong command line refused, without a display.
  const tessivo::CommandLine commandLine = tessivo::answerCommandLine(argc, argv);
  if (commandLine.exitStatus) return *commandLine.exitStatus;
  const std::unique_ptr<QApplication> app = tessivo::startApplication(argc, argv);
  if (!app) return 1;
  // No display name: window managers would add it to the main window's caption.
  QApplication::setApplicationName(QStringLiteral("tessivo"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tessivo"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/tessivo.png")));
  tessivo::applyLook();
  tessivo::useItalianQtTexts();

  // Made before the windows, it goes after them: the worker threads end within a second of the
  // window's close, or the process ends then.
  tessivo::WorkersEnd workersEnd;
  tessivo::QtDesktop desktop;
  tessivo::ClockRandom random;
  // The lists beside the program are found from its real path, whatever link started it (Qt
  // reads it from /proc/self/exe).
  tessivo::GameSession session(random, desktop.voice(), QCoreApplication::applicationDirPath(),
                               commandLine.lists);
  tessivo::MainWindow mainWindow(session, desktop);
  tessivo::ListChooser chooser(desktop, &mainWindow);
  mainWindow.setListChooser(&chooser);

  tessivo::centreOnScreen(&mainWindow);
  // The voice connects, on its own thread, once the window has been painted: a speech server
  // started meanwhile would slow down the first frame. The first word is said once it has.
  // So does the one sound context of the program (a sound server can be slow to answer), before
  // the first answer can be given.
  tessivo::runAfterFirstPaint(&mainWindow, [&desktop] {
    desktop.openGameSounds();
    desktop.startVoice();
  });
  mainWindow.show();
  return workersEnd.windowClosed(QApplication::exec());
}
