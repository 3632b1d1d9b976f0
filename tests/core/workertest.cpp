// The threads that run what may wait: work in the order given, off the caller's thread; answers
// on the caller's thread to a context still there, never to one gone nor for work that never
// ran; and the program's end, which waits a bounded time and says whether a thread is stuck.
// Runs with an event loop of its own (coretestmain.cpp), as the program does.

#include "core/worker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <semaphore>
#include <vector>

namespace tessivo {
namespace {

using namespace std::chrono_literals;

// Waits until everything given to `worker` before has run.
void waitForWork(Worker& worker) {
  std::binary_semaphore done(0);
  worker.run([&done] { done.release(); });
  done.acquire();
}

// A job that holds its thread until the test lets it go, as a library call that never returns.
class Stuck {
 public:
  std::function<void()> job() {
    return [gate = m_gate] { gate->acquire(); };
  }
  void release() { m_gate->release(); }

 private:
  std::shared_ptr<std::binary_semaphore> m_gate = std::make_shared<std::binary_semaphore>(0);
};

TEST(Worker, RunsWorkInOrderOffTheCallersThread) {
  Worker worker(QStringLiteral("tessivo-test"));
  auto ran = std::make_shared<std::vector<int>>();  // touched on the worker's thread only
  auto threads = std::make_shared<std::vector<QThread*>>();
  for (int i = 0; i < 100; ++i) {
    worker.run([ran, threads, i] {
      ran->push_back(i);
      threads->push_back(QThread::currentThread());
    });
  }
  QObject context;
  std::vector<int> answer;
  QThread* answeredOn = nullptr;
  worker.run(
      &context, [ran] { return *ran; },
      [&](const std::vector<int>& order) {
        answer = order;
        answeredOn = QThread::currentThread();
      });
  waitForWork(worker);
  QCoreApplication::processEvents();

  std::vector<int> expected(100);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(answer, expected);
  EXPECT_EQ(answeredOn, QThread::currentThread());
  ASSERT_FALSE(threads->empty());
  EXPECT_EQ(std::count(threads->begin(), threads->end(), worker.thread()), 100);
  EXPECT_NE(worker.thread(), QThread::currentThread());
  EXPECT_EQ(worker.thread()->objectName(), QStringLiteral("tessivo-test"));
}

TEST(Worker, AnswersWorkWithoutAResult) {
  Worker worker(QStringLiteral("tessivo-test"));
  QObject context;
  bool ran = false, answered = false;
  worker.run(
      &context, [&ran] { ran = true; }, [&answered] { answered = true; });
  waitForWork(worker);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(answered);
}

// The context goes before the work has run, or after it has but before its answer is delivered:
// either way the answer is dropped, and nothing touches the context gone.
TEST(Worker, NoAnswerToAContextGone) {
  for (const bool workRunFirst : {false, true}) {
    SCOPED_TRACE(workRunFirst ? "gone after the work ran" : "gone before the work ran");
    Worker worker(QStringLiteral("tessivo-test"));
    Stuck stuck;
    worker.run(stuck.job());
    auto context = std::make_unique<QObject>();
    bool answered = false;
    worker.run(
        context.get(), [] { return 42; }, [&answered](int) { answered = true; });
    if (workRunFirst) {
      stuck.release();
      waitForWork(worker);
      context.reset();
    } else {
      context.reset();
      stuck.release();
      waitForWork(worker);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
  }
}

// A budget spent with a thread still stuck says so, at about the budget; the thread keeps what
// was queued behind the stuck call and runs it once let go, then ends.
TEST(Worker, FinishingWithAStuckThreadSaysSo) {
  auto worker = std::make_unique<Worker>(QStringLiteral("tessivo-stuck"));
  Worker idle(QStringLiteral("tessivo-idle"));
  Stuck stuck;
  worker->run(stuck.job());
  auto queuedRan = std::make_shared<std::atomic<bool>>(false);
  worker->run([queuedRan] { *queuedRan = true; });

  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(Worker::finishAll(100ms));
  // Only a wait without end would cross this.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  EXPECT_TRUE(idle.thread()->wait(30'000));  // asked to end too
  EXPECT_FALSE(*queuedRan);

  // Destroying a worker does not wait for a stuck thread.
  worker.reset();
  stuck.release();
  EXPECT_TRUE(Worker::finishAll(30s));
  EXPECT_TRUE(*queuedRan);
}

// Once the threads have ended, work given never runs and its answer never comes.
TEST(Worker, WorkGivenAfterTheEndNeverRuns) {
  auto worker = std::make_unique<Worker>(QStringLiteral("tessivo-test"));
  ASSERT_TRUE(Worker::finishAll(30s));
  QObject context;
  bool ran = false, answered = false;
  worker->run(
      &context,
      [&ran] {
        ran = true;
        return 1;
      },
      [&answered](int) { answered = true; });
  // The worker gone, its ended thread is taken away, and the work queued to it with it.
  worker.reset();
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran);
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace tessivo
