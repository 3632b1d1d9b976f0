#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <optional>

#include "core/voice.h"
#include "core/worker.h"

namespace tessivo {

class SpeechWorker;

// The voice of the desktop: speech-dispatcher, in Italian, at the rate and volume the desktop
// has set, and a teacher's recordings through libcanberra. Everything that may wait (connecting
// to the server, which may start it first or hang when no sound server runs; asking the session
// bus whether a screen reader is on; every request to the server) happens on a Worker's thread,
// in an object living there that the window's thread reaches only through queued calls. Of the
// words asked for while the worker is busy only the last is said: each request carries a number,
// and one that a later request has overtaken is dropped.
class SpeechVoice final : public Voice {
  Q_OBJECT

 public:
  explicit SpeechVoice(QObject* parent = nullptr);
  // Does not wait for a busy worker, which is deleted on its thread once what was asked of it is
  // done; one stuck in the server's client library is left to the program's end
  // (Worker::finishAll).
  ~SpeechVoice() override;

  // Starts the worker, which looks for a screen reader, then connects. Called once, at start-up;
  // the last word asked for before is said once it has connected.
  void start();

  void say(const QString& word, const QString& recording) override;
  void stop() override;
  bool isAvailable() const override { return m_available; }
  bool screenReaderRunning() const override { return m_screenReader; }

 private:
  void onScreenReaderChecked(bool running);
  void onConnected(bool available);

  std::unique_ptr<Worker> m_thread;
  SpeechWorker* m_worker = nullptr;  // lives on m_thread's thread
  // The number of the latest request; shared with the worker.
  std::shared_ptr<std::atomic<quint64>> m_latest;
  bool m_connected = false;  // the worker has tried to connect
  bool m_available = true;
  bool m_screenReader = false;
  // The word asked for before the worker had started and connected, with its recording.
  std::optional<std::pair<QString, QString>> m_waiting;
};

}  // namespace tessivo
