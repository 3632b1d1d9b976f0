/*
 * Gives the windows their desktop services through Qt and finds the program's own folder. The
 * message boxes block in exec() until closed, while a mail link goes to a separate process whose
 * outcome comes back through a callback. That process object belongs to the application, so it can
 * outlive the window that asked, and it deletes itself once it has reported.
 */
#include "platform/Platform.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <filesystem>
#include <memory>
#include <system_error>

namespace tessivo {

std::string ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
  // Without a readable /proc, Qt's answer is used; this needs the application object to exist
  // already.
  if (error) return QCoreApplication::applicationDirPath().toStdString();
  return exe.parent_path().string();
}

void SubstituteFonts() {
  QFont::insertSubstitutions(QStringLiteral("Verdana"),
                             {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

void QtDesktop::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, kAppTitle, text, QMessageBox::Ok, parent);
  box.exec();
}

void QtDesktop::ShowError(QWidget* parent, const QString& message) {
  // The full stop is added unconditionally, so a message must come without one: "File mancante" is
  // shown as "File mancante.".
  QMessageBox box(QMessageBox::Critical, kAppTitle, message + QLatin1Char('.'), QMessageBox::Ok,
                  parent);
  box.exec();
}

void QtDesktop::Beep() {
  QApplication::beep();
}

void QtDesktop::OpenMailLink(const QString& link, QObject* context,
                             std::function<void(bool taken)> done) {
  // The link is one argument of the opener, never part of a command line. The opener runs on
  // its own; its exit status tells whether a mail program took the link.
  auto* opener = new QProcess(QCoreApplication::instance());
  opener->setProgram(QStringLiteral("xdg-open"));
  opener->setArguments({link});
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setProcessChannelMode(QProcess::ForwardedChannels);
  // The guard turns null when the context is destroyed, and the callback, which may use that
  // object, is then skipped. A null context also means no report.
  QPointer<QObject> guard(context);
  // Shared because both connections below need the same callback.
  auto report =
      std::make_shared<std::function<void(bool)>>([guard, done = std::move(done)](bool taken) {
        if (guard) done(taken);
      });
  QObject::connect(opener, &QProcess::finished, opener,
                   [opener, report](int exitCode, QProcess::ExitStatus status) {
                     (*report)(status == QProcess::NormalExit && exitCode == 0);
                     opener->deleteLater();
                   });
  QObject::connect(opener, &QProcess::errorOccurred, opener,
                   [opener, report](QProcess::ProcessError error) {
                     // Other errors, such as a crash, are followed by finished(), which reports
                     // them; reporting here too would call the callback twice. After a failed
                     // start finished() never comes.
                     if (error != QProcess::FailedToStart) return;
                     (*report)(false);
                     // Deferred, since the process is still emitting this signal.
                     opener->deleteLater();
                   });
  // Started last, with both handlers connected, so no outcome is missed.
  opener->start();
}

QString ErrorMessage(const std::exception& error) {
  return QString::fromUtf8(error.what());
}

}  // namespace tessivo
