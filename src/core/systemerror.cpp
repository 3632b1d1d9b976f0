/*
 * Turns an errno value into an Italian phrase. The code is passed in, not read from errno, so a
 * caller must save it before another call changes it.
 */
#include "core/systemerror.h"

#include <cerrno>

namespace tessivo {

std::string systemErrorText(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
      return "manca il permesso di lettura";
    case ENOENT:
      return "non esiste";
    case ENOTDIR:
      return "un elemento del percorso non è una cartella";
    case ELOOP:
      return "troppi collegamenti simbolici nel percorso";
    case ENAMETOOLONG:
      return "il percorso è troppo lungo";
    case EMFILE:
    case ENFILE:
      return "ci sono troppi file aperti";
    case ENOMEM:
      return "non c'è abbastanza memoria";
    // Has a phrase yet keeps the number, unlike the cases above.
    case EIO:
      return "errore di lettura del disco (errore di sistema " + std::to_string(err) + ")";
    default:
      return "errore di sistema " + std::to_string(err);
  }
}

}  // namespace tessivo
