#include "platform/qtdesktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <memory>

#include "platform/appinfo.h"
#include "platform/warningsound.h"

namespace tessivo {

void QtDesktop::showMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, parent);
  box.exec();
}

void QtDesktop::showError(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, applicationTitle(), message + QLatin1Char('.'),
                  QMessageBox::Ok, parent);
  box.exec();
}

void QtDesktop::beep() {
  m_warningSound.play();
}

void QtDesktop::openMailLink(const QString& link, QObject* context,
                             std::function<void(bool taken)> done) {
  // The link is one argument of the opener, never part of a command line. The opener runs on
  // its own; its exit status tells whether a mail program took the link.
  auto* opener = new QProcess(QCoreApplication::instance());
  opener->setProgram(QStringLiteral("xdg-open"));
  opener->setArguments({link});
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setProcessChannelMode(QProcess::ForwardedChannels);
  QPointer<QObject> guard(context);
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
                     if (error != QProcess::FailedToStart) return;
                     (*report)(false);
                     opener->deleteLater();
                   });
  opener->start();
}

}  // namespace tessivo
