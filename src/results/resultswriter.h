#pragma once

#include <QObject>
#include <chrono>
#include <memory>

#include "core/worker.h"
#include "results/playedgame.h"
#include "results/resultserror.h"
#include "results/resultsfolder.h"

namespace tessivo {

// Keeps the games handed over in a ResultsStore on a Worker's thread, so that a slow disk, or a
// file another computer holds locked, never makes a window wait. Calls return at once and are
// done in the order they were made; what became of each comes back as a signal, delivered on
// the thread of the writer's owner.
//
// No game handed over is lost. One that cannot be written (its file locked past the wait, its
// folder out of reach), and at the end every one not yet written, is saved in the waiting folder
// (waitinggames.h) on this computer; before anything else, the writer of the next start writes
// the games waiting there.
class ResultsWriter : public QObject {
  Q_OBJECT

 public:
  // How long the end waits for the games handed over, unless finish() is told otherwise.
  static constexpr std::chrono::milliseconds kFinishBudget{500};

  // Games are kept in `folder`, each file waited for `busyTimeout` at most; the games waiting
  // are read from waitingGamesFolder() (the user's data folder).
  explicit ResultsWriter(ResultsFolder folder,
                         std::chrono::milliseconds busyTimeout = std::chrono::seconds(5),
                         QObject* parent = nullptr);
  // Finishes within kFinishBudget, unless finished already.
  ~ResultsWriter() override;

  // Checks that `pupil`'s games can be kept (ResultsStore::check): only a failure is told.
  void check(const QString& pupil);
  // Keeps `game` (ResultsStore::record). A game without an id is given one.
  void record(const PlayedGame& game);
  // Waits until every call made so far has been done. Their signals are still to come.
  void waitUntilDone();

  // Waits until every game handed over is written, or `deadline` passes; the games still not
  // written then, the one being written included, are saved in the waiting folder (a few small
  // files, written here). Nothing more is written or checked afterwards; a game handed over
  // later is saved there at once. Called once, at the end, on the owner's thread.
  void finish(std::chrono::steady_clock::time_point deadline);

 Q_SIGNALS:
  // A game has been kept.
  void recorded(const QString& pupil);
  // A check or a game failed.
  void failed(const tessivo::ResultsError& error);

 private:
  class Queue;
  std::shared_ptr<Queue> m_queue;  // shared with the work given to m_worker
  Worker m_worker;
};

}  // namespace tessivo
