/*
 * Puts store errors and kinds of difficulty into the Italian words a teacher reads.
 * resultsErrorText() has complete sentences for troubles with the pupils file, the driver, the
 * folder or the export, and joins aboutFile() and whatIsWrong() for the rest.
 * unreadableFilesText() gathers a list of errors into one text, using whatIsWrong() for single
 * files and resultsErrorText() for troubles that concern the whole folder. The functions keep no
 * state.
 */
#include "ui/resultswindowtexts.h"

#include <QFileInfo>
#include <QStringList>
#include <cerrno>

namespace tessivo {

namespace {

QString quoted(const QString& text) {
  return u'"' + text + u'"';
}

// Why a file could not be read or written, as a phrase that follows the file's name.
QString whatIsWrong(const ResultsError& error) {
  using Kind = ResultsError::Kind;
  switch (error.kind) {
    case Kind::Locked:
      return QStringLiteral("è in uso da un altro programma o computer: riprova fra poco");
    case Kind::NotResultsFile:
      return QStringLiteral("è danneggiato, o non è un file di risultati");
    case Kind::ReadOnly:
      return QStringLiteral("non si può modificare: manca il permesso di scrittura");
    case Kind::DiskFull:
      return QStringLiteral("non si può scrivere: il disco è pieno");
    // These kinds have no phrase of their own here and are described by the system error or the
    // detail below. Listing them instead of using a default lets a compiler warn about a new kind.
    case Kind::PupilsFileUnreadable:
    case Kind::NoDriver:
    case Kind::FolderUnusable:
    case Kind::Failed:
    case Kind::ExportFailed:
      break;
  }
  // A refused permission is named before the detail is looked at, so in this case the detail is
  // not shown.
  if (error.systemError == EACCES || error.systemError == EPERM) {
    return QStringLiteral("non si può leggere: manca il permesso");
  }
  return error.detail.isEmpty() ? QStringLiteral("non si può leggere")
                                : QStringLiteral("non si può leggere (%1)").arg(error.detail);
}

// "I risultati di Giulia (file "…")", or "Il file di risultati "…"" when no pupil is meant.
QString aboutFile(const ResultsError& error) {
  // For a pupil Giulia and a path g.db this gives: Il file dei risultati di Giulia ("g.db"). Both
  // values go into one arg() call, so a %2 inside the name is not taken for a placeholder.
  return error.pupil.isEmpty() ? QStringLiteral("Il file di risultati %1").arg(quoted(error.path))
                               : QStringLiteral("Il file dei risultati di %1 (%2)")
                                     .arg(error.pupil, quoted(error.path));
}

}  // namespace

QString resultsErrorText(const ResultsError& error) {
  using Kind = ResultsError::Kind;
  switch (error.kind) {
    case Kind::PupilsFileUnreadable:
      return QStringLiteral("L'elenco degli alunni (file %1) non si può leggere")
          .arg(quoted(error.path));
    case Kind::NoDriver:
      return QStringLiteral(
          "I risultati non si possono leggere né scrivere: manca il modulo "
          "SQLite di Qt (pacchetto libqt6sql6-sqlite)");
    case Kind::FolderUnusable:
      return QStringLiteral(
                 "La cartella dei risultati %1 non si può usare: non si può creare, o "
                 "non vi si possono scrivere file")
          .arg(quoted(error.path));
    case Kind::ExportFailed:
      // The second placeholder follows the first without a space, because the detail brings its
      // own; with no detail it vanishes.
      return QStringLiteral("La tabella dei risultati non si può salvare nel file %1%2")
          .arg(quoted(error.path),
               error.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(error.detail));
    case Kind::Locked:
    case Kind::NotResultsFile:
    case Kind::ReadOnly:
    case Kind::DiskFull:
    case Kind::Failed:
      break;
  }
  // A locked file of Giulia reads: Il file dei risultati di Giulia ("g.db") è in uso da un altro
  // programma o computer: riprova fra poco.
  return aboutFile(error) + u' ' + whatIsWrong(error);
}

QString unreadableFilesText(const std::vector<ResultsError>& unreadable) {
  QStringList files;
  QString whole;  // a missing driver or an unusable folder: no file could be read at all
  for (const ResultsError& error : unreadable) {
    if (error.kind == ResultsError::Kind::NoDriver ||
        error.kind == ResultsError::Kind::FolderUnusable) {
      // If several such errors are in the list, the last one replaces the others.
      whole = resultsErrorText(error) + u'.';
      continue;
    }
    files << QStringLiteral("%1 (%2)").arg(quoted(QFileInfo(error.path).fileName()),
                                           whatIsWrong(error));
  }
  // With no errors at all, `whole` is empty too, and so is the result.
  if (files.isEmpty()) return whole;
  QString sentence;
  if (files.size() == 1) {
    sentence =
        QStringLiteral("Non si è potuto leggere il file di risultati %1.").arg(files.front());
  } else {
    // The last file is taken out to follow the "e". Three files a, b and c read "a, b e c"; with
    // two, join() returns the single one left and adds no comma.
    const QString last = files.takeLast();
    sentence = QStringLiteral("Non si sono potuti leggere questi file di risultati: %1 e %2.")
                   .arg(files.join(QStringLiteral(", ")), last);
  }
  return whole.isEmpty() ? sentence : whole + u' ' + sentence;
}

QString missKindName(MissKind kind) {
  // Other and any value outside the enum end at the text after the switch.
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

}  // namespace tessivo
