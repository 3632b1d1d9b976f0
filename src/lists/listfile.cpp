#include "lists/listfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "lists/listtextreader.h"
#include "lists/sortedwordlist.h"

namespace tessivo {

namespace {

// What the player reads for each system error.
std::string messageFor(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return "File not found";
    case ENAMETOOLONG:
    case EINVAL:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EACCES:
    case EPERM:
    case EISDIR:
      return "File access denied";
    default:
      return "I/O error " + std::to_string(err);
  }
}

// Owns an open file descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&&) = delete;
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int get() const { return m_fd; }

 private:
  int m_fd;
};

constexpr std::size_t kBlockSize = 1 << 20;

// Opens a list file for reading. Only regular files are read: a folder, a pipe or a device
// named like a list file would fail, block or never end.
FileDescriptor openListFile(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw ListFileError(errno);
  FileDescriptor file{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw ListFileError(errno);
  if (S_ISDIR(info.st_mode)) throw ListFileError(EISDIR);
  if (!S_ISREG(info.st_mode)) throw ListFileError(EACCES);
  return file;
}

}  // namespace

ListFileError::ListFileError(int err) : Error(messageFor(err)), m_errno(err) {}

void checkListFile(const std::string& path) {
  openListFile(path);
}

void readListFile(const std::string& path, Words& words) {
  const FileDescriptor file = openListFile(path);
  ListTextReader reader(words);
  const std::unique_ptr<char[]> block(new char[kBlockSize]);
  while (!reader.ended()) {
    const ssize_t got = ::read(file.get(), block.get(), kBlockSize);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw ListFileError(errno);
    }
    if (got == 0) break;
    reader.feed(std::string_view(block.get(), static_cast<std::size_t>(got)));
  }
  reader.finish();
}

void loadListFile(const std::string& path, SortedWordList& list) {
  Words words;
  try {
    readListFile(path, words);
  } catch (const ListFileError&) {
    list.add(std::move(words));
    throw;
  }
  list.add(std::move(words));
}

}  // namespace tessivo
