#include "results/resultswriter.h"

#include <QMetaObject>
#include <QSemaphore>
#include <QtDebug>

namespace tessivo {

namespace {

// A failure also goes to the program's output: one at the very end, with no window left to say
// it, is not lost unseen.
void report(const ResultsError& error) {
  qWarning("tessivo: the results of %s were not kept (%s): %s", qPrintable(error.pupil),
           qPrintable(error.path), qPrintable(error.detail));
}

}  // namespace

ResultsWriter::ResultsWriter(ResultsFolder folder, std::chrono::milliseconds busyTimeout,
                             QObject* parent)
    : QObject(parent), m_store(std::move(folder), busyTimeout), m_worker(new QObject) {
  m_thread.setObjectName(QStringLiteral("tessivo-results"));
  m_worker->moveToThread(&m_thread);
  m_thread.start();
}

ResultsWriter::~ResultsWriter() {
  // The end is queued behind every call already made, so that each of them is done first.
  QMetaObject::invokeMethod(
      m_worker, [this] { m_thread.quit(); }, Qt::QueuedConnection);
  m_thread.wait();
  delete m_worker;
}

void ResultsWriter::check(const QString& pupil) {
  QMetaObject::invokeMethod(
      m_worker,
      [this, pupil] {
        if (const auto error = m_store.check(pupil)) Q_EMIT failed(*error);
      },
      Qt::QueuedConnection);
}

void ResultsWriter::record(const PlayedGame& game) {
  QMetaObject::invokeMethod(
      m_worker,
      [this, game] {
        if (const auto error = m_store.record(game)) {
          report(*error);
          Q_EMIT failed(*error);
        } else {
          Q_EMIT recorded(game.pupil);
        }
      },
      Qt::QueuedConnection);
}

void ResultsWriter::waitUntilDone() {
  QSemaphore done;
  QMetaObject::invokeMethod(
      m_worker, [&done] { done.release(); }, Qt::QueuedConnection);
  done.acquire();
}

}  // namespace tessivo
