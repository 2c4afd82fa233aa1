#pragma once

// The reading of a file the user hands in (a results file, a ticket file):
// only a regular file, opened without waiting, read once to its end and held
// to a size limit, so that a pipe, a device or a huge file neither hangs the
// program nor fills its memory.

#include "Expected.h"

#include <QByteArray>
#include <QByteArrayView>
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
    QString again; // what the user does once the file is saved anew: "import it again"
};

// The bytes of the file at path; a message naming it when it is missing,
// unreadable, not a regular file or larger than UserFileMaxBytes.
Expected<QByteArray> ReadUserFile(const QString& path, const UserFileKind& kind);

// The lines of a file's bytes, each ended by LF, CRLF or CR (or by the end of
// the file).
class LineCursor
{
public:
    explicit LineCursor(QByteArrayView bytes) : m_bytes(bytes) {}

    bool next()
    {
        if (m_next >= m_bytes.size())
            return false;
        const char* data = m_bytes.data();
        const qsizetype size = m_bytes.size();
        qsizetype end = m_next;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        m_start = m_next;
        m_size = end - m_next;
        m_ending = end == size ? 0 : (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? 2 : 1;
        m_next = end + m_ending;
        ++m_number;
        return true;
    }

    QByteArrayView line() const { return m_bytes.sliced(m_start, m_size); }
    QByteArrayView ending() const { return m_bytes.sliced(m_start + m_size, m_ending); }
    qsizetype start() const { return m_start; }
    qsizetype end() const { return m_start + m_size; }
    int number() const { return m_number; }

private:
    QByteArrayView m_bytes;
    qsizetype m_next = 0;
    qsizetype m_start = 0;
    qsizetype m_size = 0;
    qsizetype m_ending = 0;
    int m_number = 0;
};

// Control characters other than blanks do not occur in text.
bool IsBinary(QByteArrayView line);

// The bytes of a user's file as UTF-8 text: a byte-order mark left out;
// refused, saying so, when they are UTF-16.
Expected<QByteArrayView> Utf8TextOf(const QString& path, QByteArrayView bytes, const UserFileKind& kind);

// Why the cursor's line keeps the file from being read as text: longer than
// UserFileLineMaxBytes, or holding binary data; empty when neither.
QString LineProblem(const QString& path, const LineCursor& lines, const UserFileKind& kind);

// The text as a message quotes it: at most QuotedTextMaxChars characters, the
// rest left out and marked with an ellipsis.
QString QuotedText(QStringView text);

} // namespace lumo
