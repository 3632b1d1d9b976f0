#include "lists/listfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <new>

#include "core/wordcollator.h"
#include "lists/filename.h"

namespace tessivo {

namespace {

// The lines of `text` up to where it ends, each without its line end: `onLine` is called with
// each. See splitListText for the rules.
template <typename OnLine>
void forEachLine(QStringView text, OnLine&& onLine) {
  qsizetype at = 0;
  while (at < text.size() && text[at] != u'\x1a') {
    const qsizetype lf = text.indexOf(u'\n', at);
    const qsizetype end = lf < 0 ? text.size() : lf;
    onLine(text.sliced(at, end - at));
    if (lf < 0) return;
    at = lf + 1;
  }
}

// The word of a line: white space at its ends (QChar::isSpace) is dropped, as a teacher does not
// see it and it is never part of the word.
Word wordOfLine(QStringView line) {
  if (const qsizetype nul = line.indexOf(u'\0'); nul >= 0) line.truncate(nul);
  if (line.endsWith(u'\r')) line.chop(1);
  if (!line.contains(u'\r')) return line.trimmed().toString();
  Word word;
  word.reserve(line.size());
  for (const QChar c : line) {
    if (c != u'\r') word.append(c);
  }
  // A CR dropped from between a letter and its accent leaves them side by side: composed again.
  return composedText(word).trimmed();
}

ListError errorAbout(const QString& path, ListError::Kind kind, int systemError = 0) {
  ListError error;
  error.kind = kind;
  error.name = listName(path);
  error.path = path;
  error.systemError = systemError;
  return error;
}

// The error of a list file that could not be looked at or opened, from errno.
ListError openFailure(const QString& path, int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:  // a symbolic link that leads nowhere
      return errorAbout(path, ListError::Kind::Gone, err);
    case EACCES:
    case EPERM:
      return errorAbout(path, ListError::Kind::NoPermission, err);
    case ENOMEM:
      return errorAbout(path, ListError::Kind::OutOfMemory, err);
    default:
      return errorAbout(path, ListError::Kind::ReadFailed, err);
  }
}

}  // namespace

Words splitListText(QStringView text) {
  Words words;
  words.reserve(static_cast<std::size_t>(countListWords(text)));
  forEachLine(text, [&](QStringView line) { words.push_back(wordOfLine(line)); });
  if (words.empty()) words.emplace_back();
  return words;
}

qsizetype countListWords(QStringView text) {
  qsizetype count = 0;
  forEachLine(text, [&](QStringView) { ++count; });
  return std::max<qsizetype>(count, 1);
}

qsizetype countListLines(QByteArrayView bytes, const TextForm& form, qsizetype most) {
  const QByteArrayView text = bytes.sliced(form.start);
  qsizetype lines = 0;
  if (form.unitBytes() == 1) {
    for (qsizetype at = 0; at < text.size() && text[at] != '\x1a' && lines <= most;) {
      ++lines;
      const qsizetype lf = text.indexOf('\n', at);
      if (lf < 0) break;
      at = lf + 1;
    }
    return std::max<qsizetype>(lines, 1);
  }
  // The line end and Ctrl-Z of UTF-16, as its units are ordered.
  const bool bigEndian = form.encoding == TextForm::Encoding::Utf16BE;
  const auto isUnit = [&](qsizetype i, char value) {
    return text[i + (bigEndian ? 1 : 0)] == value && text[i + (bigEndian ? 0 : 1)] == 0;
  };
  bool lineStart = true;
  for (qsizetype i = 0; i + 1 < text.size() && lines <= most; i += 2) {
    if (lineStart) {
      if (isUnit(i, '\x1a')) break;
      ++lines;
      lineStart = false;
    }
    lineStart = isUnit(i, '\n');
  }
  return std::max<qsizetype>(lines, 1);
}

QString listName(QStringView fileNameOrPath) {
  QStringView name = fileNameOrPath.sliced(fileNameOrPath.lastIndexOf(u'/') + 1);
  if (const qsizetype at = name.indexOf(u".txt"); at >= 0) name.truncate(at);
  return shownFileName(name.toString());
}

namespace {

// checkListFile for a path with escaped bytes (see filename.h), which Qt's file classes cannot
// name: looked at by its bytes.
std::optional<ListError> checkListFileByBytes(const QString& path) {
  const QByteArray native = fileNameBytes(path);
  struct stat status {};
  if (::stat(native.constData(), &status) != 0) return openFailure(path, errno);
  if (S_ISDIR(status.st_mode)) return errorAbout(path, ListError::Kind::Folder);
  if (!S_ISREG(status.st_mode)) return errorAbout(path, ListError::Kind::NotRegularFile);
  if (::access(native.constData(), R_OK) != 0) return openFailure(path, errno);
  return std::nullopt;
}

// Opens the list file at `path` into `file` to be read; false, with errno, when it cannot.
bool openListFile(QFile& file, const QString& path) {
  constexpr QIODevice::OpenMode kMode = QIODevice::ReadOnly | QIODevice::Unbuffered;
  errno = 0;
  if (!hasEscapedBytes(path)) {
    file.setFileName(path);
    return file.open(kMode);
  }
  const int descriptor = ::open(fileNameBytes(path).constData(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  if (file.open(descriptor, kMode, QFileDevice::AutoCloseHandle)) return true;
  const int err = errno;
  ::close(descriptor);
  errno = err;
  return false;
}

}  // namespace

std::optional<ListError> checkListFile(const QString& path) {
  if (hasEscapedBytes(path)) return checkListFileByBytes(path);
  errno = 0;
  const QFileInfo info(path);
  if (!info.exists()) return openFailure(path, errno != 0 ? errno : ENOENT);
  if (info.isDir()) return errorAbout(path, ListError::Kind::Folder);
  // A pipe or a device named like a list would block or never end.
  if (!info.isFile()) return errorAbout(path, ListError::Kind::NotRegularFile);
  if (!info.isReadable()) return errorAbout(path, ListError::Kind::NoPermission, EACCES);
  return std::nullopt;
}

std::variant<Words, ListError> readListFile(const QString& path, qint64 limit) {
  if (std::optional<ListError> error = checkListFile(path)) return *error;
  QFile file;
  if (!openListFile(file, path)) return openFailure(path, errno);
  if (file.size() > limit) return errorAbout(path, ListError::Kind::TooLarge);
  // Read whole, whatever size the file system told (files such as those of /proc tell 0), and
  // one byte more than the limit at most.
  QByteArray bytes(static_cast<qsizetype>(std::min(file.size(), limit) + 1), Qt::Uninitialized);
  qsizetype filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (filled > limit) break;
      bytes.resize(static_cast<qsizetype>(std::min<qint64>(2 * qint64{filled} + 4096, limit + 1)));
    }
    errno = 0;
    const qint64 got = file.read(bytes.data() + filled, bytes.size() - filled);
    if (got < 0) return errorAbout(path, ListError::Kind::ReadFailed, errno != 0 ? errno : EIO);
    if (got == 0) break;
    filled += static_cast<qsizetype>(got);
  }
  bytes.truncate(filled);
  if (bytes.size() > limit) return errorAbout(path, ListError::Kind::TooLarge);
  if (isWordProcessorFile(bytes)) return errorAbout(path, ListError::Kind::WordProcessorFile);

  // Counted on the bytes, before they are decoded: a file of millions of short lines would
  // take several times its size as text.
  const TextForm form = textFormOf(bytes);
  if (countListLines(bytes, form) > kMaxListLines) {
    return errorAbout(path, ListError::Kind::TooManyLines);
  }
  const QString text = decodeText(std::exchange(bytes, {}), form);
  return splitListText(text);
}

std::variant<Words, ListError> loadListFile(const QString& path, const WordCollator& collator) {
  try {
    std::variant<Words, ListError> read = readListFile(path);
    if (Words* words = std::get_if<Words>(&read)) collator.sort(*words);
    return read;
  } catch (const std::bad_alloc&) {
    return errorAbout(path, ListError::Kind::OutOfMemory, ENOMEM);
  }
}

}  // namespace tessivo
