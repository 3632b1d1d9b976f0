#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>
#include <variant>

#include "core/textdecoder.h"
#include "core/words.h"
#include "lists/listerror.h"

namespace tessivo {

class WordCollator;

// The largest list file that is read: a list of a million words takes about 10 MiB.
inline constexpr qint64 kMaxListFileBytes = qint64{64} << 20;

// The most lines (words, blank ones included) a list file may hold.
inline constexpr qsizetype kMaxListLines = 1'000'000;

// The words of a list text by the line rules: a line ends at LF or CR LF; a CR not followed by
// LF is dropped; a Ctrl-Z at the start of a line ends the text; a NUL cuts the line there; the
// end of the text ends the last line, and a text that ends right after a line end has no word
// after it. White space at either end of a line is not part of its word. There is always at
// least one word (an empty text gives "").
Words splitListText(QStringView text);

// How many words splitListText gives for `text`, without making them.
qsizetype countListWords(QStringView text);

// How many words splitListText gives for the text of `bytes` read in `form` (textFormOf(bytes)),
// counted on the bytes without decoding them; a count past `most` stops at `most` + 1.
qsizetype countListLines(QByteArrayView bytes, const TextForm& form,
                         qsizetype most = kMaxListLines);

// The list's name from its file name or path: the file name up to the first ".txt" (exact,
// case-sensitive), or the file name whole when it has none; a byte of the name that is not
// UTF-8 (filename.h) as the replacement character.
QString listName(QStringView fileNameOrPath);

// The list file at `path` can be opened as a list: it is there, a regular file, readable.
std::optional<ListError> checkListFile(const QString& path);

// Every word of the list file at `path`, in file order. A file larger than `limit` bytes, or of
// more than kMaxListLines lines, gives no words but its error.
std::variant<Words, ListError> readListFile(const QString& path, qint64 limit = kMaxListFileBytes);

// The words of the list file at `path`, sorted by `collator` (see readListFile). Memory running
// out while they are read or sorted is an OutOfMemory error.
std::variant<Words, ListError> loadListFile(const QString& path, const WordCollator& collator);

}  // namespace tessivo
