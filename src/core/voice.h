#pragma once

#include <QObject>
#include <QString>

namespace tessivo {

// The voice that says a word aloud: the desktop's speech synthesis in Italian, or a teacher's
// recording of the word. Nothing waits for it: every call returns at once, and what is said
// plays on its own. The program uses SpeechVoice; tests pass a recording fake.
class Voice : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Stops what is being said and says `word`; with a `recording` (the path of a sound file) plays
  // that instead, and says the word when it cannot be played.
  virtual void say(const QString& word, const QString& recording) = 0;
  // Stops what is being said or played.
  virtual void stop() = 0;
  // Whether words can be said: false once the speech server turned out to be out of reach. True
  // while that is not known yet.
  virtual bool isAvailable() const = 0;
  // Whether a screen reader runs, which speaks for itself: the voice of the game then starts off.
  // False while that is not known yet.
  virtual bool screenReaderRunning() const = 0;

 Q_SIGNALS:
  // isAvailable() or screenReaderRunning() changed.
  void stateChanged();
};

}  // namespace tessivo
