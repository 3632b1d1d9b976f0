#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "fakevoice.h"
#include "platform/desktop.h"

namespace tessivo::test {

// Records what the windows ask of the desktop instead of opening boxes or ringing the bell.
// Message and error boxes return at once, as if OK had been pressed.
class FakeDesktop final : public Desktop {
 public:
  void showMessage(QWidget*, const QString& text) override {
    messages << text;
    if (whileMessageShown) whileMessageShown();
  }
  int ask(QWidget*, const Question& question) override {
    questions.push_back(question);
    messages << question.text;
    if (whileMessageShown) whileMessageShown();
    if (answers.empty()) return question.escapeButton;
    const QString answer = answers.takeFirst();
    const auto index = question.buttons.indexOf(answer);
    return index < 0 ? question.escapeButton : static_cast<int>(index);
  }
  void showError(QWidget*, const QString& message) override { errors << message; }
  QString chooseListFile(QWidget*, const QString& folder) override {
    fileDialogFolders << folder;
    return fileChosen;
  }
  QString chooseTableFile(QWidget*, const QString& title, const QString& suggested) override {
    tableDialogs << title + u'|' + suggested;
    return tableChosen;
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
