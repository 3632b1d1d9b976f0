#include "lists/listfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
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
    case ELOOP:  // a symbolic link that leads nowhere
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

struct OpenListFile {
  FileDescriptor file;
  std::size_t size;  // as the file system tells it; files such as those of /proc tell 0
};

// Opens a list file for reading. Only regular files are read: a folder, a pipe or a device
// named like a list file would fail, block or never end.
OpenListFile openListFile(const std::string& path) {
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
  return {std::move(file), static_cast<std::size_t>(info.st_size)};
}

}  // namespace

ListFileError::ListFileError(int err) : ListFileError(err, messageFor(err)) {}

ListFileError::ListFileError(int err, const std::string& message) : Error(message), m_errno(err) {}

ListFileError ListFileError::tooLarge(const std::string& path, std::size_t limit) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const QString size = limit % kMiB == 0 ? QStringLiteral("%1 MiB").arg(limit / kMiB)
                                         : QStringLiteral("%1 byte").arg(limit);
  const QString message =
      QStringLiteral(
          "Il file \"%1\" è troppo grande: una lista di parole può occupare al massimo %2")
          .arg(QFile::decodeName(QByteArray::fromStdString(path)), size);
  return ListFileError(EFBIG, message.toStdString());
}

void checkListFile(const std::string& path) {
  openListFile(path);
}

void readListFile(const std::string& path, Words& words, std::size_t limit) {
  const OpenListFile open = openListFile(path);
  if (open.size > limit) throw ListFileError::tooLarge(path, limit);
  ListTextReader reader(words);
  const std::unique_ptr<char[]> block(new char[kBlockSize]);
  std::size_t total = 0;
  while (!reader.ended()) {
    const ssize_t got = ::read(open.file.get(), block.get(), kBlockSize);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw ListFileError(errno);
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
    if (total > limit) throw ListFileError::tooLarge(path, limit);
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
