#pragma once

#include <QString>
#include <QStringList>
#include <variant>

#include "lists/listerror.h"

namespace tessivo {

// The list folder inside `programFolder`: "<programFolder>/tutte_le_liste/".
QString listFolderIn(const QString& programFolder);

// The user's own list folder, "$XDG_DATA_HOME/tessivo/tutte_le_liste/" (by default under
// "~/.local/share"), or an empty text when neither names an absolute path.
QString userListFolder();

// The folders that lists are looked for in, in order of precedence, each ending with '/': the
// user's, then "tessivo/tutte_le_liste/" under each folder of $XDG_DATA_DIRS (by default
// /usr/local/share, then /usr/share), last the one inside `programFolder`. Nothing is looked
// at on disk: folders may be missing.
QStringList listFolders(const QString& programFolder);

// The pattern the list files match, as the main window shows it.
inline constexpr QLatin1StringView kListPattern("*.txt");

// The names of the list files directly in `folder`: every entry whose name ends in ".txt"
// without regard to case, hidden ones and folders included. A missing folder has none; one that
// exists but cannot be read is an error.
std::variant<QStringList, ListError> findListFiles(const QString& folder);

// The paths of the lists in `folders`, folder by folder: a file name found in an earlier folder
// hides the same name in later ones; a folder named twice is looked in once.
std::variant<QStringList, ListError> findLists(const QStringList& folders);

}  // namespace tessivo
