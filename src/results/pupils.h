#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <variant>

#include "results/resultserror.h"

namespace tessivo {

// The guest: a pupil whose results are not kept.
QString guestName();
// Whether `pupil` is the guest ("Ospite", in any case).
bool isGuest(const QString& pupil);

// The pupil of an account from its password entry: the full name (the GECOS field up to its
// first comma), else the login name; decoded as a list file is (UTF-8, else code page 1252).
QString pupilOfAccount(QByteArrayView gecos, QByteArrayView login);
// The pupil of the desktop's user (getpwuid(getuid())); empty when the system knows no name.
QString desktopPupil();

// The largest pupils file that is read.
inline constexpr qint64 kMaxPupilsFileBytes = qint64{1} << 20;

// The class's pupils file in use: the user's (XDG_DATA_HOME/tessivo/alunni.txt), else the first
// school's (each XDG_DATA_DIRS entry's tessivo/alunni.txt), beside the tutte_le_liste folder
// and never inside it. Empty when there is none, and the desktop's user plays.
QString pupilsFile();

// The pupils of the file at `path`, read as a list file (UTF-8 with or without a byte-order
// mark, else code page 1252): one a line, trimmed, blank lines left out, each name once, in file
// order. A file that cannot be read, or that
// is a word processor's document or too large, is a PupilsFileUnreadable error.
std::variant<QStringList, ResultsError> readPupilNames(const QString& path);

// The pupils of pupilsFile(): empty when there is no such file.
std::variant<QStringList, ResultsError> pupilNames();

}  // namespace tessivo
