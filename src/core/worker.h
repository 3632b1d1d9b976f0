#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QThread;

namespace tessivo {

struct WorkerThread;

// A thread of its own for work that may wait (a speech server that does not answer, a file a
// class share keeps locked), so that the window's thread never does; the only way the program
// runs anything off it. Work runs there one call at a time, in the order the calls were made.
//
// Destroying a worker waits a moment only (kEndWait), enough for an idle thread to end: a busy
// one ends by itself once the work already given has run. Work must therefore hold what it uses
// (copies, shared pointers), never its caller's members. Every thread is known until it has ended,
// so that the program's end can let them all end and wait for them for a bounded time (finishAll),
// and never leaves one running into the destruction of its static objects.
class Worker {
 public:
  // How long destroying a worker waits for its thread.
  static constexpr std::chrono::milliseconds kEndWait{20};

  // `role` names the thread, as the system and a debugger list it.
  explicit Worker(const QString& role);
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Runs `work` on the thread, after every call made before.
  void run(std::function<void()> work);

  // Runs `work` on the thread, then `done` with what it returned on the caller's thread, where
  // `context` lives. `done` is dropped when `context` is gone by then, or when the work never
  // ran (the program ended first).
  template <typename Work, typename Done>
  void run(QObject* context, Work work, Done done);

  // The thread, for an object that is to live on it (QObject::moveToThread); such an object is
  // deleted on it too, by work given last.
  QThread* thread() const;

  // Lets the thread of every worker end once the work given to it has run, and waits until
  // they all have, for `budget` at most (none at all when it is not above zero). Whether they
  // all ended. Work given afterwards never runs. Called once, at the program's end.
  static bool finishAll(std::chrono::milliseconds budget);

 private:
  std::shared_ptr<WorkerThread> m_thread;
};

// The end of the program's worker threads, for main(): made before the windows, it is destroyed
// after them, once they have handed their last work over. Then every worker finishes
// (Worker::finishAll) within what is left of kBudget from the window's close; when one is still
// stuck (in a client library or a wait that nothing interrupts), the process ends at once, its
// output flushed, rather than destroy what that thread may still use. The budget leaves the
// rest of a second to the window's close and the process's own end.
class WorkersEnd {
 public:
  static constexpr std::chrono::milliseconds kBudget{900};

  WorkersEnd() = default;
  ~WorkersEnd();
  WorkersEnd(const WorkersEnd&) = delete;
  WorkersEnd& operator=(const WorkersEnd&) = delete;

  // The window has closed, and the event loop ended with `status`: returned, as the program's
  // exit status. Without this call the budget starts when the windows are gone.
  int windowClosed(int status);

 private:
  std::optional<std::chrono::steady_clock::time_point> m_closed;
  int m_status = 0;
};

template <typename Work, typename Done>
void Worker::run(QObject* context, Work work, Done done) {
  using Result = std::invoke_result_t<Work&>;
  // The watcher belongs to the context: with it goes every answer still to come. A promise
  // dropped unkept (the work never ran) cancels it.
  auto promise = std::make_shared<QPromise<Result>>();
  auto* watcher = new QFutureWatcher<Result>(context);
  QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                   [watcher, done = std::move(done)]() mutable {
                     watcher->deleteLater();
                     if (watcher->isCanceled()) return;
                     if constexpr (std::is_void_v<Result>) {
                       done();
                     } else {
                       done(watcher->result());
                     }
                   });
  watcher->setFuture(promise->future());
  promise->start();
  run([promise, work = std::move(work)]() mutable {
    if constexpr (std::is_void_v<Result>) {
      work();
    } else {
      promise->addResult(work());
    }
    promise->finish();
  });
}

}  // namespace tessivo
