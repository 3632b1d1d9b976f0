#pragma once

#include <cstddef>
#include <string>

#include "core/error.h"
#include "core/words.h"

namespace tessivo {

class SortedWordList;

// The largest list file that is read: a list of a million words takes about 10 MiB.
inline constexpr std::size_t kMaxListFileBytes = std::size_t{64} << 20;

// The most lines (words, blank ones included) a list file may hold: a list of this many words
// of the longest kind that fits in kMaxListFileBytes still loads within a second and 150 MiB.
inline constexpr std::size_t kMaxListLines = 1'000'000;

// A list file that cannot be read. The message is one sentence for a teacher that names the
// list and its file and says what is wrong; the system's error number tells the kinds apart:
// ENOENT, ENOTDIR and ELOOP (the file is gone), EISDIR (a folder), ENODEV and ENXIO (not a
// regular file), EFBIG (too large), E2BIG (too many lines), ENOMEM (out of memory), and any
// other error of a system call (EACCES: no permission to read).
class ListFileError : public Error {
 public:
  // The error for the list file at `path` whose system call failed with `errno` set to `err`.
  ListFileError(const std::string& path, int err);
  // The file at `path` is larger than `limit` bytes.
  static ListFileError tooLarge(const std::string& path, std::size_t limit);
  // The file at `path` holds more than `limit` lines (words).
  static ListFileError tooManyLines(const std::string& path, std::size_t limit);

  int systemError() const { return m_errno; }

 private:
  ListFileError(int err, const std::string& message);

  int m_errno;
};

// Opens the list file at `path` the way readListFile does and closes it again: throws
// ListFileError when it could not be read.
void checkListFile(const std::string& path);

// Reads every word of the list file at `path` into `words` (appended, unsorted). The file may
// be code page 1252, UTF-8 (with or without its byte-order mark) or UTF-16 (with its mark);
// the words are code page 1252 (see readListText).
// Throws ListFileError; the words of the lines read before the failure are in `words`. A file
// larger than `limit` bytes is not read (none of its words are added); one that turns out
// larger while it is read (its size was not known) fails at the limit. A file of more than
// kMaxListLines lines (words) is not read either.
void readListFile(const std::string& path, Words& words, std::size_t limit = kMaxListFileBytes);

// Adds the words of the list file at `path` to `list`, each at its sorted place. The list is
// not emptied first. Throws ListFileError when the file cannot be opened or read (the words
// read before the failure are added), and ListFileError with ENOMEM when memory runs out while
// the words are read or sorted (the list is then as it was).
void loadListFile(const std::string& path, SortedWordList& list);

}  // namespace tessivo
