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

// How decodeText reads a file's bytes, found without decoding them: the encoding, and the byte
// the text starts at (after the mark, which is dropped).
struct TextForm {
  enum class Encoding { Utf8, Utf16LE, Utf16BE, Cp1252 };
  Encoding encoding = Encoding::Utf8;
  qsizetype start = 0;

  // Bytes per code unit of the text: 2 in UTF-16, else 1. A line end or a Ctrl-Z is one unit
  // of its value in every form, and no part of another character.
  int unitBytes() const {
    return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE ? 2 : 1;
  }
};

TextForm textFormOf(QByteArrayView bytes);

// The text of `bytes` read in `form`, which is textFormOf(bytes): decodeText(bytes) without
// looking for the form again.
QString decodeText(QByteArrayView bytes, const TextForm& form);

// `text` in composed form (NFC).
QString composedText(QString text);

// Whether `bytes` are a word processor's document (a zip such as .docx or .odt, RTF, or an OLE
// compound file such as .doc) rather than plain text.
bool isWordProcessorFile(QByteArrayView bytes);

}  // namespace tessivo
