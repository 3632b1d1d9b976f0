#pragma once

#include <QString>
#include <QStringList>

namespace tessivo {

// Why a list, or the lists of the list folders, could not be had. The lists layer says what went
// wrong; the windows put it into words for the teacher.
struct ListError {
  enum class Kind {
    Gone,               // the list file is not there any more (or a link leads nowhere)
    NoPermission,       // the list file may not be read
    Folder,             // the "list" is a folder
    NotRegularFile,     // a pipe, a device, a socket named like a list
    TooLarge,           // larger than kMaxListFileBytes
    TooManyLines,       // more than kMaxListLines lines
    ReadFailed,         // the system failed to read it (systemError says how)
    OutOfMemory,        // memory ran out while it was read or sorted
    WordProcessorFile,  // a word processor's document (zip, RTF, OLE) named like a list
    FolderUnreadable,   // a list folder that exists cannot be read (path is the folder)
    TooFewLists,        // fewer than three lists in all the folders (`folders`, `found`)
  };

  Kind kind = Kind::ReadFailed;
  QString name;         // the list's name, when a list is meant
  QString path;         // the list file's path, or the folder's
  int systemError = 0;  // errno of the failed call, where the system gave one
  QStringList folders;  // TooFewLists: the folders looked in, in order
  qsizetype found = 0;  // TooFewLists: the lists found in them
};

}  // namespace tessivo
