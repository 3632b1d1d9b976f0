#include "platform/qtdesktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/appinfo.h"
#include "platform/detachedprocess.h"

namespace tessivo {

void QtDesktop::showMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, parent);
  box.exec();
}

bool QtDesktop::showMessageWithChoice(QWidget* parent, const QString& text, const QString& choice) {
  QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::NoButton, parent);
  const QAbstractButton* chosen = box.addButton(choice, QMessageBox::AcceptRole);
  QAbstractButton* ok = box.addButton(QMessageBox::Ok);
  box.setDefaultButton(static_cast<QPushButton*>(ok));
  box.setEscapeButton(ok);
  box.exec();
  return box.clickedButton() == chosen;
}

void QtDesktop::showError(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, applicationTitle(), message + QLatin1Char('.'),
                  QMessageBox::Ok, parent);
  box.exec();
}

QString QtDesktop::chooseListFile(QWidget* parent, const QString& folder) {
  return QFileDialog::getOpenFileName(
      parent, QStringLiteral("Scegli una lista di parole"), folder,
      QStringLiteral("Liste di parole (*.txt *.TXT);;Tutti i file (*)"));
}

void QtDesktop::beep() {
  m_warningSound.play();
}

void QtDesktop::openMailLink(const QString& link, QObject* context,
                             std::function<void(bool taken)> done) {
  // The link is one argument of the opener, never part of a command line. The opener runs on
  // its own, beyond the game's end if need be; its exit status tells whether a mail program
  // took the link.
  QPointer<QObject> guard(context);
  startDetached("xdg-open", {link.toUtf8()}, [guard, done = std::move(done)](bool succeeded) {
    if (guard) done(succeeded);
  });
}

}  // namespace tessivo
