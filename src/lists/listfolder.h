#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessivo {

// The list folder inside `programFolder`: "<programFolder>/tutte_le_liste/". Always ends with '/'.
std::string listFolderIn(std::string_view programFolder);

// The user's own list folder, "$XDG_DATA_HOME/tessivo/tutte_le_liste/" (by default under
// "$HOME/.local/share"), or an empty text when neither variable is an absolute path.
std::string userListFolder();

// The folders that lists are looked for in, in order of precedence, each ending with '/':
// - the user's: "$XDG_DATA_HOME/tessivo/tutte_le_liste/", by default under "$HOME/.local/share"
//   (none when HOME is not an absolute path either);
// - the school's: "tessivo/tutte_le_liste/" under each folder of $XDG_DATA_DIRS, in order
//   (unset or empty: /usr/local/share, then /usr/share);
// - last, the list folder inside `programFolder`.
// Relative paths in these variables are ignored, as the XDG base directory rules say (a relative
// XDG_DATA_HOME gives the default). Nothing is looked at on disk: folders may be missing.
std::vector<std::string> listFolders(std::string_view programFolder);

// The pattern the list files match, as the main window shows it: "*.txt".
inline constexpr std::string_view kListPattern = "*.txt";

// The names of the list files directly in `folder` (which ends with '/'), in the order the
// directory gives them: every entry whose name ends in ".txt" without regard to case, hidden
// files and sub-folders included. A missing folder gives none; one that exists but cannot be
// opened or read (no permission, not a folder, ...) throws Error naming it and the reason.
std::vector<std::string> findListFiles(const std::string& folder);

// The display name of a list: `fileName` up to the first occurrence of `suffix` (exact,
// case-sensitive search), or `fileName` whole when the suffix is not in it.
std::string listName(std::string_view fileName, std::string_view suffix = ".txt");

}  // namespace tessivo
