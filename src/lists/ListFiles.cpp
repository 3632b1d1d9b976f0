/*
 * Finds word-list files in a folder and turns their bytes into words. A load opens the file
 * through a check that admits regular files only, reads it block by block into a `ListTextReader`,
 * and hands the collected words to a `SortedWordList` in a single `Add`. The reader keeps its
 * state between blocks, so `Finish` has to follow the last `Feed` to give out an unfinished last
 * line. System call failures leave here as `ListFileError`, with errno translated to the codes the
 * messages use.
 */
#include "lists/ListFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <utility>

#include "lists/SortedWordList.h"

namespace tessivo {

namespace {

std::string MessageFor(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    default:
      return "I/O error " + std::to_string(code);
  }
}

// Folds only ASCII capitals, so the locale plays no part. "A.TXT" matches, and so does the bare
// name ".txt", which is exactly four characters long.
bool EndsWithTxt(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view ext = name.substr(name.size() - 4);
  constexpr std::string_view kTxt = ".txt";
  for (std::size_t i = 0; i < 4; ++i) {
    char c = ext[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kTxt[i]) return false;
  }
  return true;
}

// Owns an open file descriptor.
struct FdCloser {
  int fd;
  explicit FdCloser(int f) : fd(f) {}
  // The source is left with -1, which its destructor skips, so the descriptor is closed once only.
  FdCloser(FdCloser&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  FdCloser& operator=(FdCloser&&) = delete;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

constexpr std::size_t kBlockSize = 1 << 20;

}  // namespace

ListFileError::ListFileError(int code) : Error(MessageFor(code)), FCode(code) {}

ListFileError ListFileError::FromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return ListFileError(2);
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return ListFileError(3);
    case EMFILE:
    case ENFILE:
      return ListFileError(4);
    case EIO:
      return ListFileError(30);  // a read fault: EIO is 5, "access denied" in this numbering
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return ListFileError(5);
    default:
      return ListFileError(err);
  }
}

std::string ListFolderIn(std::string_view programFolder) {
  std::string folder(programFolder);
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  folder += "tutte_le_liste/";
  return folder;
}

std::vector<std::string> FindListFiles(const std::string& folder) {
  std::vector<std::string> names;
  // `unique_ptr` does not call its deleter on null, so a failed `opendir` needs no cleanup.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    // The name is copied here because the next `readdir` may overwrite the entry that `name`
    // points into.
    if (EndsWithTxt(name)) names.emplace_back(name);
  }
  return names;
}

void ListTextReader::EndLine() {
  FOut.push_back(std::move(FLine));
  FLine.clear();
  FAnyWord = true;
  FLineStart = true;
  FCut = false;
}

void ListTextReader::Feed(std::string_view bytes) {
  for (const char b : bytes) {
    if (FEnded) return;
    // A CR is held back until its successor is known, even across blocks: "a\r" followed by "\nb"
    // still ends the line after "a".
    if (FPendingCr) {
      FPendingCr = false;
      if (b == '\n') {
        EndLine();
        continue;
      }
      // A lone CR is dropped; the line goes on with this byte.
    }
    if (FLineStart) {
      if (b == '\x1a') {
        // Ctrl-Z at the start of a line ends the text; the first word is always there.
        if (!FAnyWord) EndLine();
        FEnded = true;
        return;
      }
      // Any byte clears this, a CR included, so in "\r\x1a" the Ctrl-Z is an ordinary character of
      // the word.
      FLineStart = false;
    }
    switch (b) {
      case '\n':
        EndLine();
        break;
      case '\r':
        FPendingCr = true;
        break;
      case '\0':
        // The rest of the line is dropped until `EndLine` resets the flag: "ab\0cd\n" gives "ab".
        FCut = true;
        break;
      default:
        if (!FCut) FLine.push_back(b);
    }
  }
}

void ListTextReader::Finish() {
  if (FEnded) return;
  FEnded = true;
  FPendingCr = false;
  // A text that ends right after a line end has no further word, unless it had none at all.
  if (!FLineStart || !FAnyWord) EndLine();
}

namespace {

// Opens a list file for reading. Only regular files are read: a folder, a pipe or a device
// named like a list file would fail, block or never end.
FdCloser OpenListFile(const std::string& path) {
  // With `O_NONBLOCK`, opening a pipe does not wait for a writer, so the type check below gets its
  // turn.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw ListFileError::FromErrno(errno);
  // Owned before the checks, so that each throw below closes the descriptor.
  FdCloser file{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw ListFileError::FromErrno(errno);
  if (S_ISDIR(info.st_mode)) throw ListFileError::FromErrno(EISDIR);
  if (!S_ISREG(info.st_mode)) throw ListFileError::FromErrno(EACCES);
  return file;
}

}  // namespace

void CheckListFile(const std::string& path) {
  // The returned temporary closes the file at the end of this statement.
  OpenListFile(path);
}

void ReadListFile(const std::string& path, Words& words) {
  const FdCloser file = OpenListFile(path);
  const int fd = file.fd;
  ListTextReader reader(words);
  const std::unique_ptr<char[]> block(new char[kBlockSize]);
  while (!reader.Ended()) {
    const ssize_t got = ::read(fd, block.get(), kBlockSize);
    if (got < 0) {
      if (errno == EINTR) continue;
      // `Finish` is not reached, so a partly read line is not given out as a word.
      throw ListFileError::FromErrno(errno);
    }
    if (got == 0) break;
    reader.Feed(std::string_view(block.get(), static_cast<std::size_t>(got)));
  }
  reader.Finish();
}

void LoadListFile(const std::string& path, SortedWordList& list) {
  Words words;
  try {
    ReadListFile(path, words);
  } catch (const ListFileError&) {
    // Keeps the words read before the failure; if `Add` itself throws, its error replaces the read
    // error.
    list.Add(std::move(words));
    throw;
  }
  list.Add(std::move(words));
}

std::string ListName(std::string_view fileName, std::string_view suffix) {
  // The search takes the first match, not the ending: "a.txt.txt" gives "a", while "A.TXT" stays
  // whole.
  const std::size_t at = fileName.find(suffix);
  return std::string(at == std::string_view::npos ? fileName : fileName.substr(0, at));
}

}  // namespace tessivo
