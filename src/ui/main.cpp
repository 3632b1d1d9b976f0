// Start-up: the application, its title and fonts, the main window and the list chooser, the
// event loop; the windows go in the reverse order of their making.

#include <QApplication>
#include <QIcon>

#include "core/Random.h"
#include "platform/Platform.h"
#include "ui/UGame.h"
#include "ui/uListes.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // No display name: window managers would add it to the main window's caption.
  QApplication::setApplicationName(QStringLiteral("tessivo"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tessivo"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/tessivo.png")));
  tessivo::SubstituteFonts();

  tessivo::QtDesktop desktop;
  tessivo::ClockRandom random;
  tessivo::TfGame fGame(desktop, random, tessivo::ExecutableFolder());
  tessivo::TfListes fListes(fGame);
  fGame.SetListChooser(&fListes);

  tessivo::CentreOnScreen(&fGame);
  fGame.show();
  return app.exec();
}
