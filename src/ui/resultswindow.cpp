/*
 * Fills the results table from the store and keeps the details, lists and buttons below it in step
 * with the selected row. Opening the window calls refresh(), whose answer goes to showOverview(),
 * which rebuilds the table and calls loadPupil(); that answer goes on to showReport(). Store calls
 * go through runInBackground(), which counts them in m_jobs, and updateButtons() enables review,
 * export and deletion only while that count is zero. m_listed mirrors the table rows, so
 * selectedPupil() can turn the current row into a name. m_pupilRequest tells the latest request
 * for a pupil from older ones still on their way.
 */
#include "ui/resultswindow.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>
#include <variant>

#include "platform/desktop.h"
#include "platform/theme.h"
#include "ui/resultserrortext.h"

namespace tessivo {

namespace {

// A difficulty as a teacher names it.
QString missKindName(MissKind kind) {
  // There is no default label, so a compiler can warn when a kind is added without a name. Other
  // leaves the switch and takes the text below it.
  switch (kind) {
    case MissKind::Doubles:
      return QStringLiteral("doppie");
    case MissKind::Accents:
      return QStringLiteral("accenti");
    case MissKind::LetterH:
      return QStringLiteral("H");
    case MissKind::Digraphs:
      return QStringLiteral("GN, GL, SC, CH, GH");
    case MissKind::CuQu:
      return QStringLiteral("CU, QU");
    case MissKind::Vowels:
      return QStringLiteral("vocali");
    case MissKind::Other:
      break;
  }
  return QStringLiteral("altro");
}

const QString kLoading = QStringLiteral("Caricamento…");
const QString kNoResults = QStringLiteral("Non ci sono ancora risultati.");
const QString kForget = QStringLiteral("Cancella");
const QString kKeep = QStringLiteral("Annulla");

// The order must match the header labels set in the constructor. kColumnCount stays last so that
// it equals the number of real columns, here 5.
enum Column { PupilColumn, GamesColumn, WordsColumn, RightColumn, LastGameColumn, kColumnCount };

// The time of a game as Italians write it, on this computer's clock.
QString localTime(const QDateTime& time) {
  // An invalid time gives an empty string, which leaves the cell blank.
  return time.isValid() ? QLocale(QLocale::Italian, QLocale::Italy)
                              .toString(time.toLocalTime(), QStringLiteral("dd/MM/yyyy HH:mm"))
                        : QString();
}

// Callers pass only the horizontal alignment; vertical centring is added here. The new item
// belongs to nobody until setItem() hands it to the table.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(alignment | Qt::AlignVCenter);
  return item;
}

// Where the exported table goes unless the teacher chose a file before: her documents, else
// her home.
QString suggestedTablePath() {
  // Qt can return an empty path, or a documents folder that does not exist on this computer, so
  // both are checked before the folder is proposed.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  return folder + QStringLiteral("/risultati.csv");
}

// A pupil's report, or why it could not be had.
using ReportOrError = std::variant<PupilReport, ResultsError>;

}  // namespace

// The count goes up and the buttons go off before the work is queued, so no second action can be
// started from them in between. The template is defined in this file, so only code here can use
// it.
template <typename Work, typename Done>
void ResultsWindow::runInBackground(Work work, Done done) {
  ++m_jobs;
  updateButtons();
  // A window closed meanwhile never hears the answer.
  m_worker.run(this, std::move(work), [this, done = std::move(done)](const auto& answer) {
    // Lowered before `done` runs, because `done` may start another job. After an overview the
    // count goes from 1 to 0, loadPupil() raises it to 1 again, and the updateButtons() below then
    // keeps the buttons off until the report has arrived.
    --m_jobs;
    done(answer);
    updateButtons();
  });
}

ResultsWindow::ResultsWindow(Desktop& desktop, ResultsStore store, QWidget* parent)
    : PlainDialog(parent),
      m_desktop(desktop),
      m_store(std::move(store)),
      m_worker(QStringLiteral("tessivo-results-window")) {
  setWindowTitle(QStringLiteral("Risultati"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(pixelFont(kVerdana, 15, false));
  resize(780, 600);

  auto* layout = new QVBoxLayout(this);

  m_pupils = new QTableWidget(0, kColumnCount, this);
  m_pupils->setObjectName(QStringLiteral("pupils"));
  m_pupils->setAccessibleName(QStringLiteral("Alunni"));
  m_pupils->setHorizontalHeaderLabels(
      {QStringLiteral("Alunno"), QStringLiteral("Partite"), QStringLiteral("Parole"),
       QStringLiteral("Giuste al primo tentativo"), QStringLiteral("Ultima partita")});
  m_pupils->verticalHeader()->hide();
  // This call covers all columns, so the Stretch for the pupil column has to come after it or it
  // would be overwritten.
  m_pupils->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_pupils->horizontalHeader()->setSectionResizeMode(PupilColumn, QHeaderView::Stretch);
  m_pupils->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pupils->setSelectionMode(QAbstractItemView::SingleSelection);
  m_pupils->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the table for the next control; the arrows move between pupils.
  m_pupils->setTabKeyNavigation(false);
  connect(m_pupils, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int previousRow, int) {
            // The signal also fires when the current cell moves sideways in the same row;
            // comparing rows avoids reading the same pupil again.
            if (row != previousRow) loadPupil(selectedPupil());
          });
  layout->addWidget(m_pupils, 3);

  m_unreadable = new QLabel(this);
  m_unreadable->setObjectName(QStringLiteral("unreadable"));
  m_unreadable->setWordWrap(true);
  m_unreadable->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_unreadable->hide();
  layout->addWidget(m_unreadable);

  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("status"));
  m_status->setWordWrap(true);
  layout->addWidget(m_status);

  m_details = new QLabel(this);
  m_details->setObjectName(QStringLiteral("details"));
  m_details->setWordWrap(true);
  layout->addWidget(m_details);

  // The words missed most often, and the kinds of difficulty of the misses, side by side.
  auto* misses = new QHBoxLayout;
  // Builds one captioned list and adds it to the row of lists. Called twice, it puts mostMissed on
  // the left and missKinds on the right. The caption doubles as the accessible name, without the
  // colon that the visible label gets.
  const auto addList = [&](const char* name, const QString& caption) {
    auto* column = new QVBoxLayout;
    auto* list = new QListWidget(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(caption);
    QLabel* label = new QLabel(caption + u':', this);
    label->setBuddy(list);
    column->addWidget(label);
    column->addWidget(list);
    misses->addLayout(column);
    return list;
  };
  m_mostMissed = addList("mostMissed", QStringLiteral("Parole sbagliate più spesso"));
  m_missKinds = addList("missKinds", QStringLiteral("Tipi di errore"));
  layout->addLayout(misses, 2);

  auto* buttons = new QHBoxLayout;
  const auto addButton = [&](const char* name, const QString& text, const QString& tip) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the
    // table could then trigger one of them.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setToolTip(tip);
    buttons->addWidget(button);
    return button;
  };
  m_review = addButton("review", QStringLiteral("&Ripassa"),
                       QStringLiteral("L'alunno scelto gioca con le parole che ha sbagliato più "
                                      "spesso"));
  m_export = addButton("export", QStringLiteral("&Esporta…"),
                       QStringLiteral("Salva in un file (.csv, per i fogli di calcolo) tutte le "
                                      "parole date a tutti gli alunni elencati"));
  m_forget = addButton("forget", QStringLiteral("&Cancella…"),
                       QStringLiteral("Cancella tutti i risultati dell'alunno scelto"));
  buttons->addStretch();
  m_close = addButton("close", QStringLiteral("C&hiudi"), {});
  layout->addLayout(buttons);
  connect(m_review, &QPushButton::clicked, this, &ResultsWindow::review);
  connect(m_export, &QPushButton::clicked, this, &ResultsWindow::exportTable);
  connect(m_forget, &QPushButton::clicked, this, &ResultsWindow::forgetPupil);
  connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
  // Nothing is listed and no job is running yet, so review, export and delete start disabled. The
  // call must follow the creation of these buttons, since it uses their pointers.
  updateButtons();
}

void ResultsWindow::showEvent(QShowEvent* event) {
  PlainDialog::showEvent(event);
  // Read afresh each time it opens: other computers may have written meanwhile.
  if (!event->spontaneous()) {
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, and do not reload. On a real reopening the pupil selected before is passed on, so
    // the selection survives if that pupil is still listed.
    m_pupils->setFocus(Qt::OtherFocusReason);
    refresh(selectedPupil());
  }
}

void ResultsWindow::refresh(const QString& pupil) {
  m_status->setText(kLoading);
  runInBackground(
      [store = m_store] { return store.overview(); },
      [this, pupil](const ResultsOverview& overview) { showOverview(overview, pupil); });
}

void ResultsWindow::showOverview(const ResultsOverview& overview, const QString& pupil) {
  // Filling the table moves the current cell, which would call loadPupil() for rows that are only
  // half built. The table's signals stay blocked until this method returns, which is why it calls
  // loadPupil() itself at the end.
  const QSignalBlocker quiet(m_pupils);
  m_listed.clear();
  m_pupils->setRowCount(0);
  m_pupils->setRowCount(static_cast<int>(overview.pupils.size()));
  int row = 0;
  for (const PupilSummary& line : overview.pupils) {
    // Names are appended in row order, because selectedPupil() uses the row number as an index
    // into m_listed.
    m_listed << line.pupil;
    const auto number = Qt::AlignRight;
    m_pupils->setItem(row, PupilColumn, cell(line.pupil, Qt::AlignLeft));
    m_pupils->setItem(row, GamesColumn, cell(QString::number(line.games), number));
    m_pupils->setItem(row, WordsColumn, cell(QString::number(line.wordsAsked), number));
    m_pupils->setItem(
        row, RightColumn,
        cell(QStringLiteral("%1%").arg(percentOf(line.rightAtFirstTry, line.wordsAsked)), number));
    m_pupils->setItem(row, LastGameColumn, cell(localTime(line.lastGame), Qt::AlignLeft));
    ++row;
  }
  const QString unreadable = unreadableFilesText(overview.unreadable);
  m_unreadable->setText(unreadable);
  m_unreadable->setVisible(!unreadable.isEmpty());
  // Also clears the loading text that refresh() put there.
  m_status->setText(m_listed.isEmpty() ? kNoResults : QString());
  // indexOf() gives -1 for a pupil who is not listed, or for the empty default name, and max()
  // turns that into row 0. With an empty table the row is -1, so no cell is current.
  const int selected = m_listed.isEmpty() ? -1 : std::max(0, int(m_listed.indexOf(pupil)));
  m_pupils->setCurrentCell(selected, PupilColumn);
  if (selected >= 0) m_pupils->selectRow(selected);
  loadPupil(selectedPupil());
}

QString ResultsWindow::selectedPupil() const {
  // With no current row, currentRow() is -1 and value() returns an empty string instead of failing
  // on the index.
  return m_listed.value(m_pupils->currentRow());
}

void ResultsWindow::loadPupil(const QString& pupil) {
  // The number is raised even when no pupil is selected, so an answer still on its way for the
  // previous pupil is dropped. The old report is cleared at once, so it can't be reviewed under
  // the new selection.
  const quint64 request = ++m_pupilRequest;
  m_report.reset();
  m_reportPupil.clear();
  m_mostMissed->clear();
  m_missKinds->clear();
  if (pupil.isEmpty()) {
    m_details->setText(m_listed.isEmpty() ? QString()
                                          : QStringLiteral("Scegli un alunno per vedere i suoi "
                                                           "errori."));
    updateButtons();
    return;
  }
  m_details->setText(kLoading);
  // The job carries its own copies of the store and the name, so the worker thread uses no members
  // of the window. The games are turned into a report there too.
  runInBackground(
      [store = m_store, pupil]() -> ReportOrError {
        auto games = store.games(pupil);
        if (const ResultsError* error = std::get_if<ResultsError>(&games)) return *error;
        return reportOf(std::get<std::vector<PlayedGame>>(games));
      },
      [this, pupil, request](const ReportOrError& answer) {
        // If pupil A was request 4 and pupil B is request 5, A's answer stops here and leaves B's
        // loading text alone. runInBackground() has already counted the job as finished.
        if (request != m_pupilRequest) return;  // another pupil was selected meanwhile
        if (const ResultsError* error = std::get_if<ResultsError>(&answer)) {
          // m_report stays empty after an error, so updateButtons() keeps review disabled.
          m_details->setText(resultsErrorText(*error) + u'.');
          return;
        }
        showReport(pupil, std::get<PupilReport>(answer));
      });
}

void ResultsWindow::showReport(const QString& pupil, const PupilReport& report) {
  m_reportPupil = pupil;
  m_report = report;
  // A word missed 3 times is shown as the word followed by (3).
  for (const MissedWord& missed : report.mostMissed) {
    m_mostMissed->addItem(QStringLiteral("%1 (%2)").arg(missed.word).arg(missed.times));
  }
  for (const MissKindCount& kind : report.missKinds) {
    m_missKinds->addItem(QStringLiteral("%1: %2").arg(missKindName(kind.kind)).arg(kind.times));
  }
  m_details->setText(report.mostMissed.empty()
                         ? QStringLiteral("%1 non ha sbagliato nessuna parola.").arg(pupil)
                         : QStringLiteral("Gli errori di %1:").arg(pupil));
}

void ResultsWindow::updateButtons() {
  const bool idle = m_jobs == 0;
  const QString pupil = selectedPupil();
  // Review needs a report that belongs to the selected pupil and has at least one missed word;
  // export needs only a filled table, and deletion only a selected pupil.
  m_review->setEnabled(idle && m_report && m_reportPupil == pupil && !m_report->mostMissed.empty());
  m_export->setEnabled(idle && !m_listed.isEmpty());
  m_forget->setEnabled(idle && !pupil.isEmpty());
}

void ResultsWindow::review() {
  if (!m_report || m_reportPupil != selectedPupil() || m_report->mostMissed.empty()) return;
  // Pupil and words are copied before accept(), so whatever runs on closing can't change them. The
  // signal comes last, when the window is already closed.
  const QString pupil = m_reportPupil;
  const Words words = replayWords(*m_report);
  accept();
  Q_EMIT reviewRequested(pupil, words);
}

void ResultsWindow::exportTable() {
  if (m_listed.isEmpty() || isBusy()) return;
  m_desktop.chooseTableFile(
      this, QStringLiteral("Esporta i risultati di tutti gli alunni"),
      m_lastExport.isEmpty() ? suggestedTablePath() : m_lastExport, [this](const QString& path) {
        // Remembered before the export runs, so the same file is proposed again even if writing it
        // fails.
        m_lastExport = path;
        m_status->setText(kLoading);
        runInBackground(
            [store = m_store, pupils = m_listed, path] { return store.exportTable(pupils, path); },
            [this, path](const std::optional<ResultsError>& error) {
              if (error) {
                // Removes the loading text, since the error is shown in a box instead.
                m_status->clear();
                m_desktop.showError(this, resultsErrorText(*error));
                return;
              }
              m_status->setText(
                  QStringLiteral("I risultati di tutti gli alunni sono nel file \"%1\".")
                      .arg(QDir::toNativeSeparators(path)));
            });
      });
}

void ResultsWindow::forgetPupil() {
  const QString pupil = selectedPupil();
  if (pupil.isEmpty() || isBusy()) return;
  // Keeping them is what Enter and Esc give.
  const Question question{
      .headline = {},
      .text = QStringLiteral("Vuoi davvero cancellare tutti i risultati di %1?").arg(pupil),
      .buttons = {kKeep, kForget},
      .defaultButton = 0,
      .escapeButton = 0,
      .spoken = {}};
  m_desktop.ask(this, question, [this, pupil](int pressed) {
    // Button 1 is kForget, the second entry of the list. The busy test is repeated because a job
    // may have started while the question was open. The captured name makes sure that the pupil
    // named in the question is the one deleted, even if the selection has changed.
    if (pressed != 1 || isBusy()) return;
    m_status->setText(kLoading);
    runInBackground([store = m_store, pupil] { return store.forget(pupil); },
                    [this](const std::optional<ResultsError>& error) {
                      if (error) m_desktop.showError(this, resultsErrorText(*error));
                      // Runs after a failure as well, so the table shows what the store really
                      // holds. No name is passed, so the first row gets selected.
                      refresh();
                    });
  });
}

}  // namespace tessivo
