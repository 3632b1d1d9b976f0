#include "lists/listfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLocale>
#include <QString>
#include <cerrno>
#include <memory>
#include <new>
#include <utility>

#include "core/systemerror.h"
#include "lists/listfolder.h"
#include "lists/listtextdecoder.h"
#include "lists/sortedwordlist.h"

namespace tessivo {

namespace {

QString fromPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// The list's name, from the file's bare name: "animali" for ".../animali.txt".
QString listNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return fromPath(listName(slash == std::string::npos ? path : path.substr(slash + 1)));
}

// "La lista "<name>" (file "<path>") <what>": the start that most messages share.
QString aboutList(const std::string& path, const QString& what) {
  return QStringLiteral("La lista \"%1\" (file \"%2\") %3")
      .arg(listNameOf(path), fromPath(path), what);
}

// What a teacher reads for the system error `err` of the list file at `path`.
QString messageFor(const std::string& path, int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:  // a symbolic link that leads nowhere
      return aboutList(path, QStringLiteral("non esiste più"));
    case EISDIR:
      return QStringLiteral("La lista \"%1\" (\"%2\") è una cartella, non un file di testo")
          .arg(listNameOf(path), fromPath(path));
    case ENODEV:
    case ENXIO:
      return aboutList(path, QStringLiteral("non è un file di testo normale"));
    case ENOMEM:
      return QStringLiteral("Non c'è abbastanza memoria per leggere la lista \"%1\" (file \"%2\")")
          .arg(listNameOf(path), fromPath(path));
    default:
      return aboutList(path, QStringLiteral("non si può leggere: ") +
                                 QString::fromStdString(systemErrorText(err)));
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
  if (fd < 0) throw ListFileError(path, errno);
  FileDescriptor file{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw ListFileError(path, errno);
  if (S_ISDIR(info.st_mode)) throw ListFileError(path, EISDIR);
  if (!S_ISREG(info.st_mode)) throw ListFileError(path, ENODEV);
  return {std::move(file), static_cast<std::size_t>(info.st_size)};
}

}  // namespace

ListFileError::ListFileError(const std::string& path, int err)
    : ListFileError(err, messageFor(path, err).toStdString()) {}

ListFileError::ListFileError(int err, const std::string& message) : Error(message), m_errno(err) {}

ListFileError ListFileError::tooLarge(const std::string& path, std::size_t limit) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const QString size = limit % kMiB == 0 ? QStringLiteral("%1 MiB").arg(limit / kMiB)
                                         : QStringLiteral("%1 byte").arg(limit);
  const QString what =
      QStringLiteral("è troppo grande: una lista di parole può occupare al massimo %1").arg(size);
  return ListFileError(EFBIG, aboutList(path, what).toStdString());
}

ListFileError ListFileError::tooManyLines(const std::string& path, std::size_t limit) {
  // Written as Italian writes numbers, whatever the user's language: 1.000.000.
  const QString count = QLocale(QLocale::Italian, QLocale::Italy).toString(qulonglong{limit});
  const QString what =
      QStringLiteral("ha più di %1 di righe: una lista di parole può averne al massimo %1")
          .arg(count);
  return ListFileError(E2BIG, aboutList(path, what).toStdString());
}

void checkListFile(const std::string& path) {
  openListFile(path);
}

void readListFile(const std::string& path, Words& words, std::size_t limit) {
  const OpenListFile open = openListFile(path);
  if (open.size > limit) throw ListFileError::tooLarge(path, limit);
  const std::unique_ptr<char[]> block(new char[kBlockSize]);
  // One pass over the whole file, from its start, in blocks.
  const ListTextPass pass = [&](const std::function<bool(std::string_view)>& sink) {
    if (::lseek(open.file.get(), 0, SEEK_SET) < 0) throw ListFileError(path, errno);
    std::size_t total = 0;
    for (;;) {
      const ssize_t got = ::read(open.file.get(), block.get(), kBlockSize);
      if (got < 0) {
        if (errno == EINTR) continue;
        throw ListFileError(path, errno);
      }
      if (got == 0) return;
      total += static_cast<std::size_t>(got);
      if (total > limit) throw ListFileError::tooLarge(path, limit);
      if (!sink(std::string_view(block.get(), static_cast<std::size_t>(got)))) return;
    }
  };
  if (!readListText(pass, words, kMaxListLines)) {
    throw ListFileError::tooManyLines(path, kMaxListLines);
  }
}

void loadListFile(const std::string& path, SortedWordList& list) {
  try {
    Words words;
    try {
      readListFile(path, words);
    } catch (const ListFileError&) {
      list.add(std::move(words));
      throw;
    }
    list.add(std::move(words));
  } catch (const std::bad_alloc&) {
    // The words read are gone, and the list is as it was.
    throw ListFileError(path, ENOMEM);
  }
}

}  // namespace tessivo
