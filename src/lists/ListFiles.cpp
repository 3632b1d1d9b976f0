#include "lists/ListFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

#include "lists/SortedWordList.h"

namespace tessivo {

namespace {

std::string MessageFor(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    default: return "I/O error " + std::to_string(code);
  }
}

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

struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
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
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (EndsWithTxt(name)) names.emplace_back(name);
  }
  return names;
}

void ListTextReader::EndLine() {
  FOut.push_back(std::move(FLine));
  FLine.clear();
  FLineStart = true;
  FCut = false;
}

void ListTextReader::Feed(std::string_view bytes) {
  for (const char b : bytes) {
    if (FEnded) return;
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
        if (FOut.empty()) FOut.emplace_back();
        FEnded = true;
        return;
      }
      FLineStart = false;
    }
    switch (b) {
      case '\n': EndLine(); break;
      case '\r': FPendingCr = true; break;
      case '\0': FCut = true; break;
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
  if (!FLineStart || FOut.empty()) EndLine();
}

void ReadListFile(const std::string& path, Words& words) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw ListFileError::FromErrno(errno);
  FdCloser closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw ListFileError::FromErrno(errno);
  // Only regular files are read: a folder, a pipe or a device named like a list file would
  // fail, block or never end.
  if (S_ISDIR(info.st_mode)) throw ListFileError::FromErrno(EISDIR);
  if (!S_ISREG(info.st_mode)) throw ListFileError::FromErrno(EACCES);

  ListTextReader reader(words);
  const std::unique_ptr<char[]> block(new char[kBlockSize]);
  while (!reader.Ended()) {
    const ssize_t got = ::read(fd, block.get(), kBlockSize);
    if (got < 0) {
      if (errno == EINTR) continue;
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
    list.Add(std::move(words));
    throw;
  }
  list.Add(std::move(words));
}

std::string ListName(std::string_view fileName, std::string_view suffix) {
  const std::size_t at = fileName.find(suffix);
  return std::string(at == std::string_view::npos ? fileName : fileName.substr(0, at));
}

}  // namespace tessivo
