#include "ui/resultserrortext.h"

#include <QFileInfo>
#include <cerrno>

namespace tessivo {

namespace {

QString quoted(const QString& text) {
  return u'"' + text + u'"';
}

// What is wrong with the results folder `folder`, after the system's errno `err`.
QString folderUnusable(const QString& folder, int err) {
  switch (err) {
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
  return QFileInfo(path).absolutePath();
}

}  // namespace

QString resultsErrorText(const ResultsError& error) {
  using Kind = ResultsError::Kind;
  const QString start = QStringLiteral("I risultati di %1 non vengono salvati: ").arg(error.pupil);
  switch (error.kind) {
    case Kind::NoDriver:
      return start + QStringLiteral(
                         "manca il componente per i file SQLite di Qt "
                         "(pacchetto libqt6sql6-sqlite)");
    case Kind::FolderUnusable:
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
  return QStringLiteral("L'elenco degli alunni (file %1) non si può leggere: %2")
      .arg(quoted(error.path), why);
}

}  // namespace tessivo
