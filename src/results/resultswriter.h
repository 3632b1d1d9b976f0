#pragma once

#include <QObject>
#include <QThread>
#include <chrono>

#include "results/playedgame.h"
#include "results/resultserror.h"
#include "results/resultsstore.h"

namespace tessivo {

// Keeps the games handed over in a ResultsStore on a thread of its own, so that a slow disk, or
// a file another computer holds locked, never makes a window wait. Calls return at once and are
// done in the order they were made; what became of each comes back as a signal, delivered on
// the thread of the writer's owner. Destroying the writer waits until every game handed over has
// been written (each waits at most the store's busy timeout for a lock).
class ResultsWriter : public QObject {
  Q_OBJECT

 public:
  explicit ResultsWriter(ResultsFolder folder,
                         std::chrono::milliseconds busyTimeout = std::chrono::seconds(5),
                         QObject* parent = nullptr);
  ~ResultsWriter() override;

  // Checks that `pupil`'s games can be kept (ResultsStore::check): only a failure is told.
  void check(const QString& pupil);
  // Keeps `game` (ResultsStore::record).
  void record(const PlayedGame& game);
  // Waits until every call made so far has been done. Their signals are still to come.
  void waitUntilDone();

 Q_SIGNALS:
  // A game has been kept.
  void recorded(const QString& pupil);
  // A check or a game failed.
  void failed(const tessivo::ResultsError& error);

 private:
  const ResultsStore m_store;
  QThread m_thread;
  QObject* m_worker;  // lives on m_thread: what is queued to it runs there
};

}  // namespace tessivo
