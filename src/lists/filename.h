#pragma once

// File names as the lists layer keeps them. A Linux file name is bytes; Qt reads every name as
// UTF-8, and leaves a name that is not valid UTF-8 (a Latin-1 "città" from an old archive or a
// USB stick) out of a folder's listing, as it could not name that file again. Here such a name
// is kept whole in a QString: each byte that is not part of valid UTF-8 becomes the lone
// surrogate U+DC00 + byte (the escape of Python's "surrogateescape"), which no valid UTF-8 name
// holds, and which turns back into that byte for the system.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tessivo {

// The name (or path) that the system's bytes `bytes` stand for: as QFile::decodeName gives it
// when they are valid UTF-8, else with each byte outside valid UTF-8 escaped.
QString fileNameFromBytes(QByteArrayView bytes);

// The system's bytes of `name` (or a path), as fileNameFromBytes made it: those QFile::encodeName
// gives for a name without escapes.
QByteArray fileNameBytes(QStringView name);

// Whether `name` (or a path) holds an escaped byte, which Qt's file classes cannot name.
bool hasEscapedBytes(QStringView name);

// `name` as a teacher reads it: each escaped byte as the replacement character (U+FFFD).
QString shownFileName(QString name);

}  // namespace tessivo
