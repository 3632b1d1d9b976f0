#pragma once

// The program's settings, every key of them. They are read from the user's file
// ($XDG_CONFIG_HOME/tessivo/tessivo.conf, by default ~/.config/tessivo/tessivo.conf), then from
// the system's, one in each of the system's configuration folders ($XDG_CONFIG_DIRS, by default
// /etc/xdg/tessivo/tessivo.conf), where a school's administrator sets defaults for every user.
// (Qt's QSettings reads neither list of folders by itself.) A value is taken from the first file
// that has a sensible one; a value that makes no sense is skipped as if it were not there.
//
//   [lezione]
//   nascondere = lettera | vocali | doppie | gn-gl-sc-ch-gh | cu-qu-cqu | acca | accenti
//   scrivi = lista | maiuscolo | minuscolo
//   parole_per_partita = 10 | 20 | tutte
//
//   [liste]
//   ; the list files always in play, by their full paths, at most three
//   sempre = /home/maestra/liste/animali.txt, /srv/scuola/liste/frutta.txt
//
//   [risultati]
//   ; the folder of the pupils' results, a full path (else the user's data folder)
//   cartella = /srv/classe/risultati

#include <QString>
#include <QStringList>

#include "core/lesson.h"

namespace tessivo {

class Settings {
 public:
  // The user's file and the system's, where the environment puts them.
  Settings();
  // `userFile` (none when empty), then `systemFiles` in order.
  Settings(QString userFile, QStringList systemFiles);

  const QString& userFile() const { return m_userFile; }

  // The lesson: each choice from the first file with a sensible value for it, else the
  // program's default.
  Lesson lesson() const;
  // Keeps `lesson` in the user's file: each choice that differs from the school's (or the
  // program's) default is written, and the others are removed, so that a school's later change
  // of default reaches every choice the teacher has not made. Returns false when the file could
  // not be written.
  bool setLesson(const Lesson& lesson) const;

  // The folder of the pupils' results set in a file (cleaned), or an empty text when none sets
  // a full path.
  QString resultsFolder() const;

 private:
  QStringList files() const;

  QString m_userFile;
  QStringList m_systemFiles;
};

// What is hidden, as the settings and the kept results name it: "lettera", "doppie", ...
QString hideKey(HideTarget target);

}  // namespace tessivo
