#pragma once

#include <QList>
#include <QString>
#include <utility>

#include "core/voice.h"

namespace tessivo::test {

// Records what the window asks the voice to say, and stands for a voice that can or cannot speak,
// with or without a screen reader beside it.
class FakeVoice final : public Voice {
 public:
  void say(const QString& word, const QString& recording) override {
    said << std::pair(word, recording);
  }
  void stop() override { ++stops; }
  bool isAvailable() const override { return available; }
  bool screenReaderRunning() const override { return screenReader; }

  // Changes what the voice reports, as the real one does once it knows.
  void report(bool canSpeak, bool readerRunning) {
    available = canSpeak;
    screenReader = readerRunning;
    Q_EMIT stateChanged();
  }

  // The words said, in order, each with the recording asked for (empty: none).
  QList<std::pair<QString, QString>> said;
  int stops = 0;
  bool available = true;
  bool screenReader = false;
};

}  // namespace tessivo::test
