#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Error.h"
#include "core/Words.h"

namespace tessivo {

class SortedWordList;

// A list file that cannot be opened or read. `Code()` is the system error code in the
// numbering the messages follow: 2 "File not found", 3 "Invalid filename",
// 4 "Too many open files", 5 "File access denied", any other "I/O error <code>".
class ListFileError : public Error {
 public:
  explicit ListFileError(int code);
  int Code() const { return FCode; }

  // The error for a failed system call that set `errno` to `err`.
  static ListFileError FromErrno(int err);

 private:
  int FCode;
};

// The list folder inside `programFolder`: "<programFolder>/tutte_le_liste/". Always ends with '/'.
std::string ListFolderIn(std::string_view programFolder);

// The pattern the list files match, as the main window shows it: "*.txt".
inline constexpr std::string_view kListPattern = "*.txt";

// The names of the list files directly in `folder` (which ends with '/'), in the order the
// directory gives them: every entry whose name ends in ".txt" without regard to case, hidden
// files and sub-folders included. A folder that is missing or cannot be read gives none.
std::vector<std::string> FindListFiles(const std::string& folder);

// Reads list-file text by the line rules: a line ends at LF or CR LF; a CR not followed by LF
// is dropped; a Ctrl-Z at the start of a line ends the text; the end of the data ends the
// last line; a NUL cuts the word there. At least one word comes out (an empty text gives "").
// Feed the data in pieces of any size, then call Finish().
class ListTextReader {
 public:
  explicit ListTextReader(Words& out) : FOut(out) {}
  void Feed(std::string_view bytes);
  void Finish();
  bool Ended() const { return FEnded; }

 private:
  void EndLine();

  Words& FOut;
  std::string FLine;
  bool FLineStart = true;
  bool FPendingCr = false;
  bool FCut = false;
  bool FEnded = false;
  bool FAnyWord = false;  // a word of this text has been given out
};

// Opens the list file at `path` the way ReadListFile does and closes it again: throws
// ListFileError when it could not be read.
void CheckListFile(const std::string& path);

// Reads every word of the list file at `path` into `words` (appended, unsorted).
// Throws ListFileError; the words of the lines read before the failure are in `words`.
void ReadListFile(const std::string& path, Words& words);

// Adds the words of the list file at `path` to `list`, each at its sorted place. The list is
// not emptied first. Throws ListFileError when the file cannot be opened or read (the words
// read before the failure are added) and Error when the list cannot take the words.
void LoadListFile(const std::string& path, SortedWordList& list);

// The display name of a list: `fileName` up to the first occurrence of `suffix` (exact,
// case-sensitive search), or `fileName` whole when the suffix is not in it.
std::string ListName(std::string_view fileName, std::string_view suffix = ".txt");

}  // namespace tessivo
