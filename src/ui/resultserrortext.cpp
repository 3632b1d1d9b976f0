/*
 * Turns a ResultsError into Italian text that a teacher or pupil can read. The error's kind picks
 * the wording first; where a kind has none of its own, the system's errno or the error's detail
 * fills the gap. One function says why a pupil's results are not being saved, one covers the
 * pupils file, one describes an error met elsewhere, and the last joins the errors of several
 * files into one message. Nothing is kept between calls, so they can be called in any order.
 */
#include "ui/resultserrortext.h"

#include <QFileInfo>
#include <QStringList>
#include <cerrno>

namespace tessivo {

namespace {

QString quoted(const QString& text) {
  return u'"' + text + u'"';
}

// What is wrong with the results folder `folder`, after the system's errno `err`.
QString folderUnusable(const QString& folder, int err) {
  switch (err) {
    // Zero means that no system error was recorded; it gets the same wording as a refused
    // permission.
    case 0:
    case EACCES:
    case EPERM:
      return QStringLiteral("la cartella %1 non si può scrivere").arg(quoted(folder));
    case EROFS:
      return QStringLiteral("la cartella %1 è su un disco che si può solo leggere")
          .arg(quoted(folder));
    case ENOSPC:
      return QStringLiteral("il disco della cartella %1 è pieno").arg(quoted(folder));
    case ENOENT:
      return QStringLiteral("la cartella %1 non si può creare").arg(quoted(folder));
    case ENOTDIR:
    case EEXIST:
      return QStringLiteral(
                 "la cartella %1 non si può creare: nel percorso c'è un file al posto "
                 "di una cartella")
          .arg(quoted(folder));
    default:
      return QStringLiteral("la cartella %1 non si può usare (errore di sistema %2)")
          .arg(quoted(folder))
          .arg(err);
  }
}

// The folder of the file or folder `path`.
QString folderOf(const QString& path) {
  // The path is taken apart as text, so the file need not exist: "/a/b.sqlite" gives "/a".
  return QFileInfo(path).absolutePath();
}

// Why a file could not be read or written, as a phrase that follows the file's name.
QString whatIsWrong(const ResultsError& error) {
  using Kind = ResultsError::Kind;
  // There is no default label, so a compiler that warns about unhandled enumerators points here
  // when a kind is added.
  switch (error.kind) {
    case Kind::Locked:
      return QStringLiteral("è in uso da un altro programma o computer: riprova fra poco");
    case Kind::NotResultsFile:
      return QStringLiteral("è danneggiato, o non è un file di risultati");
    case Kind::ReadOnly:
      return QStringLiteral("non si può modificare: manca il permesso di scrittura");
    case Kind::DiskFull:
      return QStringLiteral("non si può scrivere: il disco è pieno");
    case Kind::NewerVersion:
      return QStringLiteral("è di una versione più recente di Tessivo");
    case Kind::ForeignFile:
      return QStringLiteral("non è un file di risultati di Tessivo");
    // These kinds have no phrase here: they leave the switch and are told apart by errno and
    // detail below. resultsErrorText sends only Failed of them this far, having answered the other
    // four itself.
    case Kind::PupilsFileUnreadable:
    case Kind::NoDriver:
    case Kind::FolderUnusable:
    case Kind::Failed:
    case Kind::ExportFailed:
      break;
  }
  if (error.systemError == EACCES || error.systemError == EPERM) {
    return QStringLiteral("non si può leggere: manca il permesso");
  }
  // The detail goes in brackets only when there is one, so an empty one leaves no "()" behind.
  return error.detail.isEmpty() ? QStringLiteral("non si può leggere")
                                : QStringLiteral("non si può leggere (%1)").arg(error.detail);
}

// "I risultati di Giulia (file "…")", or "Il file di risultati "…"" when no pupil is meant.
QString aboutFile(const ResultsError& error) {
  // Both values go in with one arg() call, which replaces the markers in a single pass: a "%2"
  // inside a pupil's name stays as it is.
  return error.pupil.isEmpty() ? QStringLiteral("Il file di risultati %1").arg(quoted(error.path))
                               : QStringLiteral("Il file dei risultati di %1 (%2)")
                                     .arg(error.pupil, quoted(error.path));
}

}  // namespace

// The sentence has no final full stop; the main window adds it when it shows the text.
QString resultsNotKeptText(const ResultsError& error) {
  using Kind = ResultsError::Kind;
  // The name is filled in here, and each ending fills in its own markers before the two are
  // joined, so a "%1" in the name is never replaced by a path.
  const QString start = QStringLiteral("I risultati di %1 non vengono salvati: ").arg(error.pupil);
  switch (error.kind) {
    case Kind::NoDriver:
      return start + QStringLiteral(
                         "manca il componente per i file SQLite di Qt "
                         "(pacchetto libqt6sql6-sqlite)");
    case Kind::FolderUnusable:
      // An empty path means that there is no folder to name, so errno is not looked at.
      if (error.path.isEmpty()) {
        return start + QStringLiteral("non si trova una cartella per i risultati");
      }
      // The path is the folder's, or that of the pupil's file that could not be made in it.
      return start + folderUnusable(error.path.endsWith(QLatin1String(".sqlite"))
                                        ? folderOf(error.path)
                                        : error.path,
                                    error.systemError);
    case Kind::Locked:
      return start + QStringLiteral("il file %1 è usato da un altro programma da troppo tempo")
                         .arg(quoted(error.path));
    case Kind::NotResultsFile:
      return start + QStringLiteral("il file %1 è rovinato, o non è un file di risultati")
                         .arg(quoted(error.path));
    case Kind::ReadOnly:
      return start + QStringLiteral("il file %1 (o la sua cartella) si può solo leggere")
                         .arg(quoted(error.path));
    case Kind::DiskFull:
      return start + QStringLiteral("il disco del file %1 è pieno").arg(quoted(error.path));
    case Kind::NewerVersion:
      return start + QStringLiteral("il file %1 è di una versione più recente di Tessivo")
                         .arg(quoted(error.path));
    case Kind::ForeignFile:
      return start + QStringLiteral("il file %1 non è un file di risultati di Tessivo")
                         .arg(quoted(error.path));
    // The opening with the pupil's name is dropped, as this text is a whole sentence with its own
    // subject.
    case Kind::PupilsFileUnreadable:
      return pupilsFileErrorText(error);
    case Kind::ExportFailed:
    case Kind::Failed:
      break;
  }
  return start + QStringLiteral("il file %1 non si può scrivere (%2)")
                     .arg(quoted(error.path), error.detail);
}

QString pupilsFileErrorText(const ResultsError& error) {
  // No system error: the file was read, but is no plain text file of names (a word processor's
  // document, or too large).
  QString why;
  switch (error.systemError) {
    case 0:
      why = QStringLiteral("non è un file di testo con un nome per riga");
      break;
    case EACCES:
    case EPERM:
      why = QStringLiteral("manca il permesso di lettura");
      break;
    case EISDIR:
      why = QStringLiteral("è una cartella, non un file di testo");
      break;
    default:
      why = QStringLiteral("errore di sistema %1").arg(error.systemError);
      break;
  }
  // Here too one arg() call fills both markers, so a "%2" in the path is not mistaken for the
  // reason's place.
  return QStringLiteral("L'elenco degli alunni (file %1) non si può leggere: %2")
      .arg(quoted(error.path), why);
}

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
      // The second marker carries its own leading space: detail "x" ends the sentence with " (x)",
      // an empty one adds nothing, not even a blank.
      return QStringLiteral("La tabella dei risultati non si può salvare nel file %1%2")
          .arg(quoted(error.path),
               error.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(error.detail));
    case Kind::Locked:
    case Kind::NotResultsFile:
    case Kind::ReadOnly:
    case Kind::DiskFull:
    case Kind::NewerVersion:
    case Kind::ForeignFile:
    case Kind::Failed:
      break;
  }
  // Subject and predicate are built apart and must agree: aboutFile gives a masculine singular "Il
  // file…", and each phrase of whatIsWrong starts with its verb. Locked for pupil Giulia reads "Il
  // file dei risultati di Giulia ("…") è in uso da…".
  return aboutFile(error) + u' ' + whatIsWrong(error);
}

// Unlike the other texts, this one comes with its full stops, since it can hold two sentences. An
// empty list gives an empty string.
QString unreadableFilesText(const std::vector<ResultsError>& unreadable) {
  QStringList files;
  QString whole;  // a missing driver or an unusable folder: no file could be read at all
  for (const ResultsError& error : unreadable) {
    if (error.kind == ResultsError::Kind::NoDriver ||
        error.kind == ResultsError::Kind::FolderUnusable) {
      // A later error of these two kinds replaces an earlier one, so the message holds at most one
      // such sentence.
      whole = resultsErrorText(error) + u'.';
      continue;
    }
    // Only the file's name is shown, without its folder, to keep a list of several files short.
    files << QStringLiteral("%1 (%2)").arg(quoted(QFileInfo(error.path).fileName()),
                                           whatIsWrong(error));
  }
  if (files.isEmpty()) return whole;
  QString sentence;
  if (files.size() == 1) {
    sentence =
        QStringLiteral("Non si è potuto leggere il file di risultati %1.").arg(files.front());
  } else {
    // The last entry is taken out before the join, so that "e" comes before it instead of a comma:
    // a, b, c become "a, b e c". At least two entries are here, so the joined part is never empty.
    const QString last = files.takeLast();
    sentence = QStringLiteral("Non si sono potuti leggere questi file di risultati: %1 e %2.")
                   .arg(files.join(QStringLiteral(", ")), last);
  }
  return whole.isEmpty() ? sentence : whole + u' ' + sentence;
}

}  // namespace tessivo
