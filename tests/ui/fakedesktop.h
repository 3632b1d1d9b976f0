#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/desktop.h"
#include "support/fakevoice.h"

namespace tessivo::test {

// Records what the windows ask of the desktop instead of opening boxes or ringing the bell.
// Boxes and file dialogs are answered at once, before the call returns, as if the player had
// answered straight away: message and error boxes as if OK had been pressed.
class FakeDesktop final : public Desktop {
 public:
  void showMessage(QWidget*, const QString& text, std::function<void()> closed) override {
    messages << text;
    if (whileMessageShown) whileMessageShown();
    if (closed) closed();
  }
  void ask(QWidget*, const Question& question, std::function<void(int)> answered) override {
    questions.push_back(question);
    messages << question.text;
    if (whileMessageShown) whileMessageShown();
    int pressed = question.escapeButton;
    if (!answers.empty()) {
      const auto index = question.buttons.indexOf(answers.takeFirst());
      if (index >= 0) pressed = static_cast<int>(index);
    }
    if (answered) answered(pressed);
  }
  void showError(QWidget*, const QString& message, std::function<void()> closed) override {
    errors << message;
    if (closed) closed();
  }
  void chooseListFile(QWidget*, const QString& folder,
                      std::function<void(const QString&)> chosen) override {
    fileDialogFolders << folder;
    if (!fileChosen.isEmpty() && chosen) chosen(fileChosen);
  }
  void chooseTableFile(QWidget*, const QString& title, const QString& suggested,
                       std::function<void(const QString&)> chosen) override {
    tableDialogs << title + u'|' + suggested;
    if (!tableChosen.isEmpty() && chosen) chosen(tableChosen);
  }
  void playSound(GameSound sound) override {
    ++(sound == GameSound::Right ? rightSounds : wrongSounds);
  }
  void openMailLink(const QString& link, QObject* context,
                    std::function<void(bool)> done) override {
    mailLinks << link;
    if (context) done(mailTaken);
  }
  Voice& voice() override { return fakeVoice; }

  QStringList messages;
  QList<Question> questions;  // the questions asked, each also in `messages`
  // The buttons pressed on the next questions, by their text, first first; when none is left
  // (or a text no button has), the box is closed with Esc.
  QStringList answers;
  QStringList errors;
  int rightSounds = 0;
  int wrongSounds = 0;
  QStringList fileDialogFolders;  // where each file dialog opened
  QString fileChosen;             // what the file dialog answers; empty: none chosen
  QStringList tableDialogs;       // each table file dialog opened, as "title|suggested path"
  QString tableChosen;            // what the table file dialog answers; empty: none chosen
  QStringList mailLinks;
  bool mailTaken = true;                    // what the desktop answers to a mail link
  std::function<void()> whileMessageShown;  // runs as a message box would be open
  FakeVoice fakeVoice;
};

}  // namespace tessivo::test
