#include "core/worker.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <vector>

namespace tessivo {

// A worker's thread, and the object on it that work is queued to.
struct WorkerThread {
  // Only a thread that has ended is ever destroyed: this returns at once.
  ~WorkerThread() { thread.wait(); }

  // Queued behind the work already given, so that it all runs first.
  void askToEnd() {
    QMetaObject::invokeMethod(
        &inbox, [this] { thread.quit(); }, Qt::QueuedConnection);
  }

  QThread thread;
  QObject inbox;           // lives on `thread`: what is queued to it runs there, in order
  bool abandoned = false;  // its worker is gone
};

namespace {

using Threads = std::vector<std::shared_ptr<WorkerThread>>;

// The threads of the program's workers that may still run. Never destroyed: a thread still
// running at the program's end is never destroyed under it.
struct Registry {
  std::mutex mutex;
  Threads running;

  // Takes out the threads of workers gone that have ended; the caller destroys them once the
  // lock is let go.
  Threads takeEnded() {
    Threads ended;
    const auto isOver = [](const auto& thread) {
      return thread->abandoned && thread->thread.isFinished();
    };
    std::copy_if(running.begin(), running.end(), std::back_inserter(ended), isOver);
    std::erase_if(running, isOver);
    return ended;
  }
};

Registry& registry() {
  static auto* const all = new Registry;
  return *all;
}

}  // namespace

Worker::Worker(const QString& role) : m_thread(std::make_shared<WorkerThread>()) {
  m_thread->thread.setObjectName(role);
  m_thread->inbox.moveToThread(&m_thread->thread);
  m_thread->thread.start();
  Threads ended;  // destroyed after the lock
  const std::lock_guard lock(registry().mutex);
  registry().running.push_back(m_thread);
  ended = registry().takeEnded();
}

Worker::~Worker() {
  m_thread->askToEnd();
  m_thread->thread.wait(QDeadlineTimer(kEndWait, Qt::PreciseTimer));
  Threads ended;  // destroyed after the lock
  const std::lock_guard lock(registry().mutex);
  m_thread->abandoned = true;
  m_thread.reset();
  ended = registry().takeEnded();
}

void Worker::run(std::function<void()> work) {
  QMetaObject::invokeMethod(&m_thread->inbox, std::move(work), Qt::QueuedConnection);
}

QThread* Worker::thread() const {
  return &m_thread->thread;
}

bool Worker::finishAll(std::chrono::milliseconds budget) {
  const QDeadlineTimer deadline(std::max(budget, std::chrono::milliseconds(0)), Qt::PreciseTimer);
  Threads all;
  {
    const std::lock_guard lock(registry().mutex);
    all = registry().running;
  }
  for (const auto& thread : all) thread->askToEnd();
  bool allEnded = true;
  for (const auto& thread : all) allEnded = thread->thread.wait(deadline) && allEnded;
  Threads ended;  // destroyed after the lock
  const std::lock_guard lock(registry().mutex);
  ended = registry().takeEnded();
  return allEnded;
}

int WorkersEnd::windowClosed(int status) {
  m_closed = std::chrono::steady_clock::now();
  m_status = status;
  return status;
}

WorkersEnd::~WorkersEnd() {
  const auto now = std::chrono::steady_clock::now();
  const auto left = kBudget - (now - m_closed.value_or(now));
  if (Worker::finishAll(std::chrono::duration_cast<std::chrono::milliseconds>(left))) return;
  // Only the program's own output: flushing every stream would wait for the lock of one a stuck
  // thread reads from (the speech client library reads its socket through a FILE).
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(m_status);
}

}  // namespace tessivo
