#include "platform/applicationstart.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "platform/commandline.h"

namespace tessivo {

namespace {

// "tessivo: il gioco ha bisogno di un desktop grafico (why) / the game needs ..." on standard
// error.
void printNeedsDesktop(const QString& whyItalian, const QString& whyEnglish) {
  const QString line =
      commandName() + QStringLiteral(": il gioco ha bisogno di un desktop grafico") + whyItalian +
      QStringLiteral(" / the game needs a graphical desktop") + whyEnglish + QLatin1Char('\n');
  std::fputs(line.toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
}

// Qt's messages while the application object is made; its one fatal message there is the
// platform's failure to start, and the messages before it say why ("could not connect to
// display :99").
QStringList s_startMessages;

void watchStart(QtMsgType type, const QMessageLogContext&, const QString& message) {
  QString reason = message.simplified();
  if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
  s_startMessages << reason;
  if (type != QtFatalMsg) return;
  printNeedsDesktop(QString(), QStringLiteral(" (Qt: ") +
                                   s_startMessages.join(QStringLiteral("; ")) + QLatin1Char(')'));
  // Returning would let Qt abort, with a core dump; the application object is half made.
  std::_Exit(1);
}

}  // namespace

std::unique_ptr<QApplication> startApplication(int& argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    printNeedsDesktop(
        QStringLiteral(" (nessun display: DISPLAY e WAYLAND_DISPLAY non sono impostate)"),
        QStringLiteral(" (no display: DISPLAY and WAYLAND_DISPLAY are not set)"));
    return nullptr;
  }
  const QtMessageHandler previous = qInstallMessageHandler(watchStart);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  s_startMessages.clear();
  return application;
}

}  // namespace tessivo
