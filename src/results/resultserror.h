#pragma once

#include <QString>

namespace tessivo {

// Why the pupils, or a pupil's results, could not be had or kept. The results layer says what
// went wrong; the windows put it into words for the teacher.
struct ResultsError {
  enum class Kind {
    PupilsFileUnreadable,  // alunni.txt is there but cannot be read (path, systemError)
    NoDriver,              // Qt's SQLite driver (QSQLITE) is not installed
    FolderUnusable,        // the results folder cannot be made or a file made in it (path)
    Locked,                // another program held the pupil's file longer than the wait
    NotResultsFile,        // the pupil's file is damaged: no SQLite database, or a corrupt one
    NewerVersion,          // the file is of a later version of Tessivo: read if it can be, never
                           // written
    ForeignFile,           // a SQLite database of another program: neither read nor written
    ReadOnly,              // the pupil's file, or its disk, may not be written
    DiskFull,              // no room left on the disk of the pupil's file
    Failed,                // anything else the database reported (detail says what)
    ExportFailed,          // the exported table could not be written (path, detail)
  };

  Kind kind = Kind::Failed;
  QString pupil;        // whose results, where a pupil is meant
  QString path;         // the file or folder concerned
  int systemError = 0;  // errno of the failed call, where the system gave one
  QString detail;       // the database's or the system's own words, for a report
};

}  // namespace tessivo
