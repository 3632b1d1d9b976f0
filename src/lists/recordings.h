#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "core/words.h"

namespace tessivo {

// A teacher's recordings of the words of a list: beside the list file "animali.txt", the folder
// "animali" holds a sound file for each word recorded, named after the word in small letters
// ("gatto.ogg", "città.wav"). The folder is listed once; a word is then found without touching
// the disk.
class Recordings {
 public:
  // The sound files a recording may be, by extension, the one preferred first.
  static const QStringList kExtensions;

  Recordings() = default;
  // The recordings among `fileNames`, the names of the files in `folder`. When a word has more
  // than one (another extension, or capitals), the first by kExtensions, then by name, is used.
  Recordings(const QString& folder, const QStringList& fileNames);

  // The recordings beside the list file at `listPath`; none when it has no such folder.
  static Recordings besideList(const QString& listPath);

  // The path of `word`'s recording, or an empty text. A word that could name a path outside the
  // folder (one holding "/" or NUL, "." or "..") never has one.
  QString find(const Word& word) const;

  bool isEmpty() const { return m_files.isEmpty(); }

 private:
  QString m_folder;
  QHash<QString, QString> m_files;  // the word, in small letters (NFC) -> its file's name
};

}  // namespace tessivo
