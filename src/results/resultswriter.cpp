#include "results/resultswriter.h"

#include <QSemaphore>
#include <QUuid>
#include <QtDebug>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "results/resultsstore.h"
#include "results/waitinggames.h"

namespace tessivo {

namespace {

// A failure also goes to the program's output: one at the very end, with no window left to say
// it, is not lost unseen.
void report(const ResultsError& error) {
  qWarning("tessivo: the results of %s were not kept (%s): %s", qPrintable(error.pupil),
           qPrintable(error.path), qPrintable(error.detail));
}

// What became of a game given to the thread.
struct Attempt {
  bool made = false;  // false: the writer had finished first, and saved the game aside
  std::optional<ResultsError> error;
};

}  // namespace

// The games handed over and not yet written, shared by the owner's thread and the worker's.
class ResultsWriter::Queue {
 public:
  Queue(ResultsFolder folder, std::chrono::milliseconds busyTimeout)
      : m_store(std::move(folder), busyTimeout), m_waitingFolder(waitingGamesFolder()) {}

  const ResultsStore& store() const { return m_store; }
  const QString& waitingFolder() const { return m_waitingFolder; }

  // The key of `game` in the queue; none once finished.
  std::optional<quint64> add(const PlayedGame& game) {
    const std::lock_guard lock(m_mutex);
    if (m_finished) return std::nullopt;
    m_unwritten.emplace(++m_lastKey, game);
    return m_lastKey;
  }

  bool isFinished() const {
    const std::lock_guard lock(m_mutex);
    return m_finished;
  }

  // On the worker's thread: writes the game of `key`, unless finish() came first. A game that
  // cannot be written is saved aside.
  Attempt write(quint64 key) {
    PlayedGame game;
    {
      const std::lock_guard lock(m_mutex);
      const auto found = m_unwritten.find(key);
      if (m_finished || found == m_unwritten.end()) return {};
      game = found->second;
    }
    Attempt attempt{true, m_store.record(game)};
    if (attempt.error) {
      report(*attempt.error);
      saveAside(game);
    }
    {
      const std::lock_guard lock(m_mutex);
      m_unwritten.erase(key);
    }
    m_changed.notify_all();
    return attempt;
  }

  // Waits until every game is written or `deadline` passes; then no more are. Those left.
  std::vector<PlayedGame> finish(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_until(lock, deadline, [this] { return m_unwritten.empty(); });
    m_finished = true;
    std::vector<PlayedGame> left;
    for (const auto& [key, game] : m_unwritten) left.push_back(game);
    return left;
  }

  // Saves `game` in the waiting folder; a game saved twice (by finish() and by the thread that
  // was writing it) is one file.
  void saveAside(const PlayedGame& game) const {
    if (const auto why = saveWaitingGame(m_waitingFolder, {m_store.folder(), game})) {
      qWarning("tessivo: a game of %s is lost: it could not be saved to be kept later (%s)",
               qPrintable(game.pupil), qPrintable(*why));
    }
  }

 private:
  const ResultsStore m_store;
  const QString m_waitingFolder;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::map<quint64, PlayedGame> m_unwritten;  // in the order handed over
  quint64 m_lastKey = 0;
  bool m_finished = false;
};

ResultsWriter::ResultsWriter(ResultsFolder folder, std::chrono::milliseconds busyTimeout,
                             QObject* parent)
    : QObject(parent),
      m_queue(std::make_shared<Queue>(std::move(folder), busyTimeout)),
      m_worker(QStringLiteral("tessivo-results")) {
  // The games a previous run could not write go first.
  m_worker.run(
      [queue = m_queue, busyTimeout] { writeWaitingGames(queue->waitingFolder(), busyTimeout); });
}

ResultsWriter::~ResultsWriter() {
  if (!m_queue->isFinished()) finish(std::chrono::steady_clock::now() + kFinishBudget);
}

void ResultsWriter::check(const QString& pupil) {
  m_worker.run(
      this,
      [queue = m_queue, pupil]() -> std::optional<ResultsError> {
        if (queue->isFinished()) return std::nullopt;
        return queue->store().check(pupil);
      },
      [this](const std::optional<ResultsError>& error) {
        if (error) Q_EMIT failed(*error);
      });
}

void ResultsWriter::record(const PlayedGame& game) {
  PlayedGame kept = game;
  if (kept.id.isEmpty()) kept.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const std::optional<quint64> key = m_queue->add(kept);
  if (!key) {
    m_queue->saveAside(kept);
    return;
  }
  m_worker.run(
      this, [queue = m_queue, key = *key] { return queue->write(key); },
      [this, pupil = kept.pupil](const Attempt& attempt) {
        if (!attempt.made) return;
        if (attempt.error) {
          Q_EMIT failed(*attempt.error);
        } else {
          Q_EMIT recorded(pupil);
        }
      });
}

void ResultsWriter::waitUntilDone() {
  QSemaphore done;
  m_worker.run([&done] { done.release(); });
  done.acquire();
}

void ResultsWriter::finish(std::chrono::steady_clock::time_point deadline) {
  for (const PlayedGame& game : m_queue->finish(deadline)) m_queue->saveAside(game);
}

}  // namespace tessivo
