#pragma once

// The text of the files teachers write in whatever editor they have: list files, the class's
// pupils file, an account's name.

#include <QByteArrayView>
#include <QString>

namespace tessivo {

// The text of a file's bytes: UTF-16 after a UTF-16 byte-order mark, UTF-8 after a UTF-8 one or
// when the bytes are valid UTF-8, code page 1252 otherwise (also for bytes that are not valid in
// the encoding their mark names). The mark is dropped and the text composed (NFC).
QString decodeText(QByteArrayView bytes);

// `text` in composed form (NFC).
QString composedText(QString text);

// Whether `bytes` are a word processor's document (a zip such as .docx or .odt, RTF, or an OLE
// compound file such as .doc) rather than plain text.
bool isWordProcessorFile(QByteArrayView bytes);

}  // namespace tessivo
