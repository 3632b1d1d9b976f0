#include "platform/speechvoice.h"

#include <canberra.h>
#include <libspeechd.h>
#include <unistd.h>

#include <QFile>

#include "core/words.h"
#include "platform/screenreader.h"

namespace tessivo {

// Lives on the voice's thread; every call reaches it queued, in order.
class SpeechWorker : public QObject {
  Q_OBJECT

 public:
  explicit SpeechWorker(std::shared_ptr<std::atomic<quint64>> latest)
      : m_latest(std::move(latest)) {}
  ~SpeechWorker() override {
    // (No playback's end is reported after this.)
    if (m_sounds) ca_context_destroy(m_sounds);
    if (m_speech) spd_close(m_speech);
  }

  void open() {
    Q_EMIT screenReaderChecked(screenReaderSwitchedOn() ||
                               screenReaderProcessRunning(QStringLiteral("/proc"), getuid()));
    connectToServer();
    Q_EMIT connected(m_speech != nullptr);
  }

  void say(const QString& word, const QString& recording, quint64 request) {
    if (request != m_latest->load()) return;
    stopAll();
    if (!recording.isEmpty() && play(word, recording, request)) return;
    speak(word);
  }

  void stop() { stopAll(); }

 Q_SIGNALS:
  void screenReaderChecked(bool running);
  void connected(bool available);

 private:
  void connectToServer() {
    // A server named by SPEECHD_ADDRESS is used as it is; without one, the client library
    // starts the user's server when none runs.
    const bool autospawn = qEnvironmentVariableIsEmpty("SPEECHD_ADDRESS");
    char* error = nullptr;
    m_speech = spd_open2("tessivo", "main", nullptr, SPD_MODE_SINGLE, nullptr, autospawn, &error);
    free(error);
    if (m_speech) spd_set_language(m_speech, "it");
  }

  void stopAll() {
    if (m_speech) spd_cancel(m_speech);
    if (m_sounds && m_playing.id) ca_context_cancel(m_sounds, m_playing.id);
    m_playing = Playback{};
  }

  void speak(const QString& word) {
    if (!m_speech) return;
    // As far as the screen shows it: a list's "word" may be megabytes long.
    const QByteArray text = QStringView(word).first(shownUnits(word)).toUtf8();
    if (spd_say(m_speech, SPD_TEXT, text.constData()) >= 0) return;
    // The server went away: connected again once, or the voice is out of reach.
    spd_close(m_speech);
    connectToServer();
    if (m_speech && spd_say(m_speech, SPD_TEXT, text.constData()) >= 0) return;
    Q_EMIT connected(m_speech != nullptr);
  }

  // Starts playing `recording`; false when it cannot be played at all. A recording that fails
  // later, while it plays, has the word said instead.
  bool play(const QString& word, const QString& recording, quint64 request) {
    if (!m_sounds && !openSounds()) return false;
    const QByteArray path = QFile::encodeName(recording);
    ca_proplist* properties = nullptr;
    if (ca_proplist_create(&properties) != CA_SUCCESS) return false;
    ca_proplist_sets(properties, CA_PROP_MEDIA_FILENAME, path.constData());
    ca_proplist_sets(properties, CA_PROP_MEDIA_ROLE, "a11y");
    ca_proplist_sets(properties, CA_PROP_EVENT_DESCRIPTION, "Parola");
    // Each playback has an id of its own (never 0), by which its end is known as its own.
    m_playing = Playback{static_cast<uint32_t>(request % 0xFFFFFFF0u) + 1, word};
    const int status =
        ca_context_play_full(m_sounds, m_playing.id, properties, &SpeechWorker::played, this);
    ca_proplist_destroy(properties);
    return status == CA_SUCCESS;
  }

  bool openSounds() {
    if (ca_context_create(&m_sounds) != CA_SUCCESS) return false;
    ca_context_change_props(m_sounds, CA_PROP_APPLICATION_NAME, "Tessivo", CA_PROP_APPLICATION_ID,
                            "tessivo", nullptr);
    if (ca_context_open(m_sounds) == CA_SUCCESS) return true;
    ca_context_destroy(m_sounds);
    m_sounds = nullptr;
    return false;
  }

  // Runs on libcanberra's thread when a playback has ended, or failed.
  static void played(ca_context*, uint32_t id, int error, void* data) {
    if (error == CA_SUCCESS || error == CA_ERROR_CANCELED || error == CA_ERROR_DESTROYED) return;
    auto* worker = static_cast<SpeechWorker*>(data);
    QMetaObject::invokeMethod(
        worker,
        [worker, id] {
          // Unless another word has come since, the word is said instead.
          if (id == worker->m_playing.id) worker->speak(worker->m_playing.word);
        },
        Qt::QueuedConnection);
  }

  std::shared_ptr<std::atomic<quint64>> m_latest;
  SPDConnection* m_speech = nullptr;
  ca_context* m_sounds = nullptr;
  struct Playback {
    uint32_t id = 0;  // 0: none
    QString word;
  };
  Playback m_playing;
};

SpeechVoice::SpeechVoice(QObject* parent)
    : Voice(parent), m_latest(std::make_shared<std::atomic<quint64>>(0)) {}

SpeechVoice::~SpeechVoice() {
  if (!m_thread) return;
  // Words still queued are not said.
  m_latest->fetch_add(1);
  m_thread->run([worker = m_worker] { delete worker; });
}

void SpeechVoice::start() {
  if (m_thread) return;
  m_thread = std::make_unique<Worker>(QStringLiteral("tessivo-voice"));
  m_worker = new SpeechWorker(m_latest);
  m_worker->moveToThread(m_thread->thread());
  connect(m_worker, &SpeechWorker::screenReaderChecked, this, &SpeechVoice::onScreenReaderChecked);
  connect(m_worker, &SpeechWorker::connected, this, &SpeechVoice::onConnected);
  QMetaObject::invokeMethod(m_worker, &SpeechWorker::open, Qt::QueuedConnection);
}

void SpeechVoice::say(const QString& word, const QString& recording) {
  if (!m_available) return;
  const quint64 request = m_latest->fetch_add(1) + 1;
  // Before the worker has started, or connected: kept for then.
  if (!m_connected) {
    m_waiting = {word, recording};
    return;
  }
  QMetaObject::invokeMethod(
      m_worker,
      [worker = m_worker, word, recording, request] { worker->say(word, recording, request); },
      Qt::QueuedConnection);
}

void SpeechVoice::stop() {
  m_latest->fetch_add(1);
  m_waiting.reset();
  if (!m_thread) return;
  QMetaObject::invokeMethod(m_worker, &SpeechWorker::stop, Qt::QueuedConnection);
}

void SpeechVoice::onScreenReaderChecked(bool running) {
  if (running == m_screenReader) return;
  m_screenReader = running;
  Q_EMIT stateChanged();
}

void SpeechVoice::onConnected(bool available) {
  const bool first = !m_connected;
  m_connected = true;
  if (available != m_available) {
    m_available = available;
    Q_EMIT stateChanged();
  }
  // A word asked for while connecting is said now, unless it was stopped meanwhile (by the
  // window, told of a screen reader just before).
  if (first && m_available && m_waiting) {
    const auto [word, recording] = *std::exchange(m_waiting, std::nullopt);
    say(word, recording);
  }
  if (!m_available) m_waiting.reset();
}

}  // namespace tessivo

#include "speechvoice.moc"
