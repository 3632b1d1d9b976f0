#pragma once

// The teacher's "Risultati": one line per pupil with results (games, words, right at the first
// try, the last game), and for the pupil selected the words missed most often and the kinds of
// difficulty they fall in. "Ripassa" hands the pupil and those words on through
// reviewRequested(); "Esporta…" writes the table of every pupil listed to a file chosen in the
// desktop's dialog; "Cancella…", once confirmed, forgets the pupil's results.
//
// Every call of the store may wait for a file another computer holds: each runs on the window's
// worker thread, and its answer comes back to this window, which stays responsive meanwhile
// ("Caricamento…"); closed, the window no longer waits for what it asked. Failures are values of
// the store, put into Italian here (resultserrortext.h).

#include <QString>
#include <optional>

#include "core/words.h"
#include "core/worker.h"
#include "platform/plaindialog.h"
#include "results/misses.h"
#include "results/resultsstore.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tessivo {

class Desktop;

class ResultsWindow : public PlainDialog {
  Q_OBJECT

 public:
  ResultsWindow(Desktop& desktop, ResultsStore store, QWidget* parent = nullptr);

  // Whether a call of the store is under way.
  bool isBusy() const { return m_jobs > 0; }

 Q_SIGNALS:
  // "Ripassa": `pupil` is to play `words` (the words missed most often); the window has closed.
  void reviewRequested(const QString& pupil, const tessivo::Words& words);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Reads the overview again, then selects `pupil` if listed (else the first line).
  void refresh(const QString& pupil = {});
  void showOverview(const ResultsOverview& overview, const QString& pupil);
  // The pupil of the line selected; empty when none is.
  QString selectedPupil() const;
  void loadPupil(const QString& pupil);
  void showReport(const QString& pupil, const PupilReport& report);
  void updateButtons();

  void review();
  void exportTable();
  void forgetPupil();

  // Runs `work` (a call of the store, on a copy of it) on the worker's thread, then `done` with
  // its result here; the buttons wait meanwhile.
  template <typename Work, typename Done>
  void runInBackground(Work work, Done done);

  Desktop& m_desktop;
  const ResultsStore m_store;
  Worker m_worker;
  int m_jobs = 0;              // calls of the store under way
  quint64 m_pupilRequest = 0;  // the last pupil asked for: older answers are dropped
  QStringList m_listed;        // the pupils in the table, in its order
  QString m_reportPupil;       // whose report is shown, if any
  std::optional<PupilReport> m_report;
  QString m_lastExport;  // the file last exported to, proposed again

  QTableWidget* m_pupils = nullptr;
  QLabel* m_unreadable = nullptr;
  QLabel* m_status = nullptr;
  QLabel* m_details = nullptr;
  QListWidget* m_mostMissed = nullptr;
  QListWidget* m_missKinds = nullptr;
  QPushButton* m_review = nullptr;
  QPushButton* m_export = nullptr;
  QPushButton* m_forget = nullptr;
  QPushButton* m_close = nullptr;
};

}  // namespace tessivo
