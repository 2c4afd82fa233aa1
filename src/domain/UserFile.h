#pragma once

// The reading of a file the user hands in (a results file, a ticket file):
// only a regular file, opened without waiting, read once to its end and held
// to a size limit, so that a pipe, a device or a huge file neither hangs the
// program nor fills its memory.

#include "Expected.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace lumo {

// A file larger than this is refused as a whole.
inline constexpr qint64 UserFileMaxBytes = 64 * 1024 * 1024;
// A line longer than this (without its line end) refuses the whole file.
inline constexpr int UserFileLineMaxBytes = 4096;
// The most characters of the user's text a message quotes.
inline constexpr int QuotedTextMaxChars = 80;

// What a file is to its reader, for messages: kind "ticket file", purpose
// "read" give "... is too large to read (...; a ticket file has at most ...)".
struct UserFileKind
{
    QString kind;
    QString purpose;
};

// The bytes of the file at path; a message naming it when it is missing,
// unreadable, not a regular file or larger than UserFileMaxBytes.
Expected<QByteArray> ReadUserFile(const QString& path, const UserFileKind& kind);

// The text as a message quotes it: at most QuotedTextMaxChars characters, the
// rest left out and marked with an ellipsis.
QString QuotedText(QStringView text);

} // namespace lumo
