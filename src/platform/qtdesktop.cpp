#include "platform/qtdesktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>

#include "platform/appinfo.h"

namespace tessivo {

namespace {

// The parent of the mail openers. It is never destroyed: an opener still running when the game
// quits is not destroyed either (a QProcess destroyed while running kills its program and warns),
// and it stays reachable until the process ends, so leak checkers do not report it.
QObject* mailOpeners() {
  static QObject* const parent = new QObject;
  return parent;
}

// Shows `dialog`, which is deleted once closed: modal to its parent's window, or to the whole
// program without a parent; `finished` runs when it closes (never once the dialog is gone).
void openModal(QDialog* dialog, std::function<void()> finished) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (finished) QObject::connect(dialog, &QDialog::finished, dialog, std::move(finished));
  if (dialog->parentWidget()) {
    dialog->open();
  } else {
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
  }
}

}  // namespace

void QtDesktop::showMessage(QWidget* parent, const QString& text, std::function<void()> closed) {
  openModal(new QMessageBox(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, parent),
            std::move(closed));
}

void QtDesktop::ask(QWidget* parent, const Question& question,
                    std::function<void(int pressed)> answered) {
  auto* box = new QMessageBox(QMessageBox::NoIcon, applicationTitle(), QString(),
                              QMessageBox::NoButton, parent);
  if (question.headline.isEmpty()) {
    box->setText(question.text);
  } else {
    // The headline in large print, the text as usual below it.
    box->setTextFormat(Qt::RichText);
    QString text = question.text.toHtmlEscaped();
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    box->setText(QStringLiteral("<p style=\"font-size:28px; font-weight:bold\">%1</p><p>%2</p>")
                     .arg(question.headline.toHtmlEscaped(), text));
  }
  QList<QAbstractButton*> buttons;
  for (const QString& text : question.buttons) {
    buttons << box->addButton(text, QMessageBox::AcceptRole);
  }
  QAbstractButton* defaultButton = buttons.value(question.defaultButton);
  box->setDefaultButton(static_cast<QPushButton*>(defaultButton));
  box->setEscapeButton(buttons.value(question.escapeButton));
  // The screen reader reads the box's text, then the focused button with its description.
  if (defaultButton) defaultButton->setAccessibleDescription(question.spoken);
  openModal(box, [box, buttons, escape = question.escapeButton, answered = std::move(answered)] {
    const auto pressed = buttons.indexOf(box->clickedButton());
    if (answered) answered(pressed < 0 ? escape : static_cast<int>(pressed));
  });
}

void QtDesktop::showError(QWidget* parent, const QString& message, std::function<void()> closed) {
  openModal(new QMessageBox(QMessageBox::Critical, applicationTitle(), message + QLatin1Char('.'),
                            QMessageBox::Ok, parent),
            std::move(closed));
}

void QtDesktop::chooseListFile(QWidget* parent, const QString& folder,
                               std::function<void(const QString& path)> chosen) {
  auto* dialog = new QFileDialog(parent, QStringLiteral("Scegli una lista di parole"), folder,
                                 QStringLiteral("Liste di parole (*.txt *.TXT);;Tutti i file (*)"));
  dialog->setFileMode(QFileDialog::ExistingFile);
  openModal(dialog, [dialog, chosen = std::move(chosen)] {
    if (dialog->result() == QDialog::Accepted && !dialog->selectedFiles().isEmpty() && chosen) {
      chosen(dialog->selectedFiles().constFirst());
    }
  });
}

void QtDesktop::chooseTableFile(QWidget* parent, const QString& title, const QString& suggested,
                                std::function<void(const QString& path)> chosen) {
  auto* dialog = new QFileDialog(parent, title);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters({QStringLiteral("Tabelle (*.csv)"), QStringLiteral("Tutti i file (*)")});
  // A name typed without an extension is given ".csv", which spreadsheets know.
  dialog->setDefaultSuffix(QStringLiteral("csv"));
  dialog->selectFile(suggested);
  openModal(dialog, [dialog, chosen = std::move(chosen)] {
    if (dialog->result() == QDialog::Accepted && !dialog->selectedFiles().isEmpty() && chosen) {
      chosen(dialog->selectedFiles().constFirst());
    }
  });
}

void QtDesktop::playSound(GameSound sound) {
  m_gameSounds.play(sound);
}

void QtDesktop::openMailLink(const QString& link, QObject* context,
                             std::function<void(bool taken)> done) {
  // The link is the opener's one argument, never part of a command line; the opener's exit
  // status tells whether a mail program took it. The opener is deleted once it has ended; when
  // the game quits first, it runs on alone. It writes to the game's own output and error (no
  // pipes that would close under it when the game ends) and reads nothing.
  auto* const opener = new QProcess(mailOpeners());
  opener->setProgram(QStringLiteral("xdg-open"));
  opener->setArguments({link});
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setProcessChannelMode(QProcess::ForwardedChannels);
  // The answer goes to `context` through its event queue: it comes after this call has
  // returned, and never when `context` is gone by then. A crash is followed by `finished`, a
  // failed start is not: each end is told once.
  QObject::connect(
      opener, &QProcess::finished, context,
      [done](int exitCode, QProcess::ExitStatus exitStatus) {
        done(exitStatus == QProcess::NormalExit && exitCode == 0);
      },
      Qt::QueuedConnection);
  QObject::connect(
      opener, &QProcess::errorOccurred, context,
      [done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) done(false);
      },
      Qt::QueuedConnection);
  QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
  QObject::connect(opener, &QProcess::errorOccurred, opener,
                   [opener](QProcess::ProcessError error) {
                     if (error == QProcess::FailedToStart) opener->deleteLater();
                   });
  opener->start();
}

}  // namespace tessivo
