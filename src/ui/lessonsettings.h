#pragma once

// The lesson kept for the next start. The user's settings file (settingsfiles.h) holds what the
// teacher chose; for what it does not hold, the first of the system's files that does gives a
// school's default; else the program's default. A value that makes no sense is skipped as if it
// were not there. The file, in the [lezione] group:
//
//   nascondere = lettera | vocali | doppie | gn-gl-sc-ch-gh | cu-qu-cqu | acca | accenti
//   scrivi = lista | maiuscolo | minuscolo
//   parole_per_partita = 10 | 20 | tutte
//
// and in the [liste] group the list files always in play, by their full paths, at most three:
//
//   sempre = /home/maestra/liste/animali.txt, /srv/scuola/liste/frutta.txt

#include <QString>
#include <QStringList>

#include "ui/lesson.h"

namespace tessivo {

// The lesson from the settings.
Lesson readLesson();

// Keeps `lesson` in the user's settings: each choice that differs from the school's (or the
// program's) default is written, and the others are removed, so that a school's later change of
// default reaches every choice the teacher has not made. Returns false when the file could not
// be written.
bool writeLesson(const Lesson& lesson);

}  // namespace tessivo
