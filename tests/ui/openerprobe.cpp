// Hands a mail link to the real desktop and quits while the opener still runs; run by
// opener-outlives-program.sh, which provides the opener.

#include <QApplication>
#include <QTimer>

#include "platform/qtdesktop.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tessivo::QtDesktop desktop;
  QObject asker;
  desktop.openMailLink(QStringLiteral("mailto:tessivo@example.org?Subject=prova"), &asker,
                       [](bool) {});
  QTimer::singleShot(300, &app, &QCoreApplication::quit);
  return app.exec();
}
