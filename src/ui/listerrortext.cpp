/*
 * Turns a ListError into one Italian sentence for the user. listErrorText() picks the wording by
 * the error's kind and leaves the shared opening, the quoting and the system's reason to the
 * helpers above it. goneListsText() joins one sentence per path into a message, reusing
 * listErrorText() for lists that were given. The sentences carry no final full stop;
 * goneListsText() adds its own.
 */
#include "ui/listerrortext.h"

#include <QLocale>
#include <QStringList>
#include <cerrno>

#include "lists/filename.h"
#include "lists/listfile.h"

namespace tessivo {

namespace {

// Why a system call failed, as a short Italian phrase for `err` (an errno value).
QString systemErrorText(int err) {
  // The phrases have no capital and no full stop because they follow a colon in the caller's
  // sentence. A code without a case still shows its number, so it can be looked up.
  switch (err) {
    case EACCES:
    case EPERM:
      return QStringLiteral("manca il permesso di lettura");
    case ENOENT:
      return QStringLiteral("non esiste");
    case ENOTDIR:
      return QStringLiteral("un elemento del percorso non è una cartella");
    case ELOOP:
      return QStringLiteral("troppi collegamenti simbolici nel percorso");
    case ENAMETOOLONG:
      return QStringLiteral("il percorso è troppo lungo");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("ci sono troppi file aperti");
    case ENOMEM:
      return QStringLiteral("non c'è abbastanza memoria");
    case EIO:
      return QStringLiteral("errore di lettura del disco (errore di sistema %1)").arg(err);
    default:
      return QStringLiteral("errore di sistema %1").arg(err);
  }
}

// `text` in quotes; a path's bytes that are not UTF-8 as replacement characters.
QString quoted(const QString& text) {
  return u'"' + shownFileName(text) + u'"';
}

// "La lista "<name>" (file "<path>") <what>": the start that most sentences share.
QString aboutList(const ListError& error, const QString& what) {
  // The three-string arg() fills all places in one pass, so a list named "50%2" keeps its "%2".
  // Chained arg() calls would put the path there.
  return QStringLiteral("La lista %1 (file %2) %3")
      .arg(quoted(error.name), quoted(error.path), what);
}

// Needs at least one entry in error.folders, since takeLast() must have an element to take.
QString tooFewLists(const ListError& error) {
  // One folder keeps its own wording; several are listed as "A", "B" e "C".
  QString where;
  if (error.folders.size() == 1) {
    where = QStringLiteral("Nella cartella %1").arg(quoted(error.folders.front()));
  } else {
    QStringList named;
    for (const QString& folder : error.folders) named << quoted(folder);
    // The last folder is split off to follow the "e": A, B and C leave "A", "B" for the join, then
    // "C".
    const QString last = named.takeLast();
    where = QStringLiteral("Nelle cartelle delle liste (%1 e %2)")
                .arg(named.join(QStringLiteral(", ")), last);
  }
  const QString found = error.found == 0 ? QStringLiteral("non c'è nessuna lista di parole")
                        : error.found == 1
                            ? QStringLiteral("c'è una sola lista di parole")
                            : QStringLiteral("ci sono solo %1 liste di parole").arg(error.found);
  return QStringLiteral("%1 %2: per giocare servono almeno tre liste di parole (file .txt)")
      .arg(where, found);
}

}  // namespace

QString listErrorText(const ListError& error) {
  using Kind = ListError::Kind;
  // Without a default label, compilers can warn about a kind that has no case. The return after
  // the switch covers a value that matches none.
  switch (error.kind) {
    case Kind::Gone:
      return aboutList(error, QStringLiteral("non esiste più"));
    case Kind::NoPermission:
      // The kind alone gives the reason here, so error.systemError isn't read.
      return aboutList(error, QStringLiteral("non si può leggere: ") + systemErrorText(EACCES));
    case Kind::Folder:
      return QStringLiteral("La lista %1 (%2) è una cartella, non un file di testo")
          .arg(quoted(error.name), quoted(error.path));
    case Kind::NotRegularFile:
      return aboutList(error, QStringLiteral("non è un file di testo normale"));
    case Kind::TooLarge:
      // Shifting by 20 divides by 1,048,576 and drops any remainder: 5,242,880 bytes would show as
      // 5.
      return aboutList(error, QStringLiteral("è troppo grande: una lista di parole può occupare al "
                                             "massimo %1 MiB")
                                  .arg(kMaxListFileBytes >> 20));
    case Kind::TooManyLines: {
      // Written as Italian writes numbers, whatever the user's language: 1.000.000.
      const QString count =
          QLocale(QLocale::Italian, QLocale::Italy).toString(qlonglong{kMaxListLines});
      // One arg() fills both "%1". The "di" before "righe" is right after a round million; a limit
      // such as 50.000 would need it removed.
      return aboutList(
          error,
          QStringLiteral("ha più di %1 di righe: una lista di parole può averne al massimo %1")
              .arg(count));
    }
    case Kind::ReadFailed:
      // A systemError of 0 means no code was recorded, and EIO stands in, so the text still names
      // a read error.
      return aboutList(error,
                       QStringLiteral("non si può leggere: ") +
                           systemErrorText(error.systemError != 0 ? error.systemError : EIO));
    case Kind::OutOfMemory:
      return QStringLiteral("Non c'è abbastanza memoria per leggere la lista %1 (file %2)")
          .arg(quoted(error.name), quoted(error.path));
    case Kind::WordProcessorFile:
      return aboutList(error,
                       QStringLiteral("è un documento di un programma di videoscrittura, non un "
                                      "file di testo: aprilo nel suo programma e salvalo come "
                                      "testo semplice (in LibreOffice: \"Salva con nome…\", tipo "
                                      "\"Testo (.txt)\")"));
    case Kind::FolderUnreadable:
      // Here error.path is the folder itself, and error.name isn't used.
      return QStringLiteral("La cartella delle liste %1 non si può leggere: %2")
          .arg(quoted(error.path), systemErrorText(error.systemError));
    case Kind::TooFewLists:
      return tooFewLists(error);
  }
  return aboutList(error, QStringLiteral("non si può leggere"));
}

// With `given`, each path is reported as a Gone error; otherwise the sentence also says the list
// is no longer always in play. Empty `paths` gives just ".".
QString goneListsText(const QStringList& paths, bool given) {
  QStringList sentences;
  for (const QString& path : paths) {
    if (given) {
      // Kind, name and path are all that the Gone sentence reads.
      ListError error;
      error.kind = ListError::Kind::Gone;
      error.name = listName(path);
      error.path = path;
      sentences << listErrorText(error);
    } else {
      sentences << QStringLiteral(
                       "La lista \"%1\" (file \"%2\") non c'è più e non è più sempre in gioco")
                       .arg(listName(path), path);
    }
  }
  // The separator ends each sentence but the last, which gets its full stop here: two paths give
  // "A.", a new line, then "B."
  return sentences.join(QStringLiteral(".\n")) + u'.';
}

}  // namespace tessivo
