#include "platform/applicationstart.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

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

QtMessageHandler s_previousHandler = nullptr;

// A message of Qt's held back while the application object is made.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
// Held back by watchStart(); Qt may report from a thread of its own.
std::mutex s_heldMutex;
std::vector<HeldMessage> s_heldMessages;

// The message handler while the application object is made. Qt's one fatal message there is the
// platform's failure to start, and the messages before it say why (qt.qpa.xcb: "could not
// connect to display :99"): all of them become the game's one line, and the program ends at once
// with status 1 (returning would let Qt abort, with a core dump). When the start succeeds, the
// messages held back go on to the handler as usual.
void watchStart(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const std::lock_guard lock(s_heldMutex);
  if (type != QtFatalMsg) {
    s_heldMessages.push_back({type, QByteArray(context.category), message});
    return;
  }
  QStringList reasons;
  for (const HeldMessage& held : s_heldMessages) reasons.append(held.text);
  reasons.append(message);
  for (QString& reason : reasons) {
    reason = reason.simplified();
    if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
  }
  printNeedsDesktop(
      QString(), QStringLiteral(" (Qt: ") + reasons.join(QStringLiteral("; ")) + QLatin1Char(')'));
  // Nothing else is to run: the application object is half made.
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
  s_previousHandler = qInstallMessageHandler(watchStart);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(s_previousHandler);
  std::vector<HeldMessage> held;
  {
    const std::lock_guard lock(s_heldMutex);
    held = std::exchange(s_heldMessages, {});
  }
  for (const HeldMessage& message : held) {
    const char* const category = message.category.isNull() ? nullptr : message.category.constData();
    s_previousHandler(message.type, QMessageLogContext(nullptr, 0, nullptr, category),
                      message.text);
  }
  return application;
}

}  // namespace tessivo
