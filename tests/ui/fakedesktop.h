#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/desktop.h"

namespace tessivo::test {

// Records what the windows ask of the desktop instead of opening boxes or ringing the bell.
// Message and error boxes return at once, as if OK had been pressed.
class FakeDesktop final : public Desktop {
 public:
  void showMessage(QWidget*, const QString& text) override {
    messages << text;
    choicesOffered << QString();
    if (whileMessageShown) whileMessageShown();
  }
  bool showMessageWithChoice(QWidget*, const QString& text, const QString& choice,
                             const QString& spoken) override {
    messages << text;
    spokenWithMessages << spoken;
    choicesOffered << choice;
    if (whileMessageShown) whileMessageShown();
    return takeChoice;
  }
  void showError(QWidget*, const QString& message) override { errors << message; }
  QString chooseListFile(QWidget*, const QString& folder) override {
    fileDialogFolders << folder;
    return fileChosen;
  }
  void beep() override { ++beeps; }
  void openMailLink(const QString& link, QObject* context,
                    std::function<void(bool)> done) override {
    mailLinks << link;
    if (context) done(mailTaken);
  }

  QStringList messages;
  QStringList spokenWithMessages;  // what a message with a choice gives a screen reader
  QStringList choicesOffered;      // for each message, its second button, or a null string
  bool takeChoice = false;         // whether a message with a second button is answered with it
  QStringList errors;
  int beeps = 0;
  QStringList fileDialogFolders;  // where each file dialog opened
  QString fileChosen;             // what the file dialog answers; empty: none chosen
  QStringList mailLinks;
  bool mailTaken = true;                    // what the desktop answers to a mail link
  std::function<void()> whileMessageShown;  // runs as a message box would be open
};

}  // namespace tessivo::test
