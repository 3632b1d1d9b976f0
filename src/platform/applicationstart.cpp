#include "platform/applicationstart.h"

#include <sys/resource.h>

#include <QApplication>
#include <QStringList>
#include <algorithm>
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

// Whether the program may hold kFewestOpenFiles open files, the soft limit raised as far as
// needed and the hard limit allows; else prints so on standard error.
bool allowsEnoughOpenFiles() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= rlim_t{kFewestOpenFiles}) {
    return true;
  }
  // As many as an ordinary session gives, where the hard limit allows: a limit far higher would
  // let descriptors pass what select(), which some libraries still use, can watch.
  const rlim_t wanted = std::min(limit.rlim_max, rlim_t{1024});
  if (wanted >= rlim_t{kFewestOpenFiles}) {
    const rlimit raised{wanted, limit.rlim_max};
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) return true;
  }
  const QString allowed = QString::number(qulonglong{limit.rlim_max});
  const QString line =
      commandName() +
      QStringLiteral(
          ": il gioco ha bisogno di poter aprire almeno %1 file, ma il sistema gliene "
          "concede %2 (ulimit -n) / the game needs to open at least %1 files, but the "
          "system allows %2 (ulimit -n)\n")
          .arg(kFewestOpenFiles)
          .arg(allowed);
  std::fputs(line.toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
  return false;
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
  if (!allowsEnoughOpenFiles()) return nullptr;
  const QtMessageHandler previous = qInstallMessageHandler(watchStart);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  s_startMessages.clear();
  return application;
}

}  // namespace tessivo
