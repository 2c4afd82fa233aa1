/*
 * Reads a file the user names into memory within a fixed size limit, and words the reasons for
 * refusing it. The caller runs the steps in order: ReadUserFile fetches the bytes, Utf8TextOf
 * turns away UTF-16 and drops a byte-order mark, and LineProblem judges each line a LineCursor has
 * reached. The UserFileKind handed along supplies the wording, so different kinds of file share
 * the same checks.
 */
#include "UserFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {

namespace {

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// strerror gives its text in the encoding of the locale, hence the conversion from local 8-bit.
QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString TooLarge(const QString& path, const UserFileKind& kind, qint64 size)
{
    const QLocale locale;
    return QStringLiteral("The file \"%1\" is too large to %2 (%3 bytes; a %4 has at most %5 bytes, 64 MiB).")
        .arg(Native(path), kind.purpose, locale.toString(size), kind.kind, locale.toString(UserFileMaxBytes));
}

} // namespace

Expected<QByteArray> ReadUserFile(const QString& path, const UserFileKind& kind)
{
    using Result = Expected<QByteArray>;
    // Without waiting: opening a pipe for reading would wait for a writer.
    const int handle =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (handle < 0) {
        // Kept at once, because the calls that build the message may change errno.
        const int error = errno;
        if (error == ENOENT)
            return Result::failure(QStringLiteral("The file \"%1\" was not found.").arg(Native(path)));
        return Result::failure(
            QStringLiteral("The file \"%1\" cannot be read: %2").arg(Native(path), ErrorText(error)));
    }
    // Closes the handle on every return below; it is made only once the open has succeeded.
    struct Closer
    {
        int handle;
        ~Closer() { ::close(handle); }
    } closer{handle};
    struct stat info
    {
    };
    // Asks the open handle and not the path, so the checks concern the very file that is read,
    // even if the path is given to another one meanwhile.
    if (::fstat(handle, &info) != 0)
        return Result::failure(
            QStringLiteral("The file \"%1\" cannot be read: %2").arg(Native(path), ErrorText(errno)));
    // Opening a folder for reading only succeeds, so it has to be recognised here.
    if (S_ISDIR(info.st_mode))
        return Result::failure(QStringLiteral("\"%1\" is a folder, not a %2.").arg(Native(path), kind.kind));
    if (!S_ISREG(info.st_mode))
        return Result::failure(QStringLiteral("\"%1\" is not a %2: it is a pipe, a device or a socket, "
                                              "not a regular file.")
                                   .arg(Native(path), kind.kind));
    if (info.st_size > UserFileMaxBytes)
        return Result::failure(TooLarge(path, kind, info.st_size));

    // Once, to its end: a file that grows while it is read is still held to the limit.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    // The buffer is one byte larger than the reported size: a file of 1000 bytes fills 1000 of
    // 1001, and the next read returns 0 without any growing. It also gives an empty file a buffer
    // that can be doubled.
    qsizetype size = 0;
    for (;;) {
        // Full means that the file held more than it reported.
        if (size == bytes.size()) {
            if (size > UserFileMaxBytes)
                return Result::failure(TooLarge(path, kind, size));
            // Grows to one byte beyond the limit at most; that byte is what shows a file to be too
            // large.
            bytes.resize(std::min<qsizetype>(size * 2, UserFileMaxBytes + 1));
        }
        const ssize_t got = ::read(handle, bytes.data() + size, std::size_t(bytes.size() - size));
        // A signal interrupted the read before it got any bytes; nothing is lost by asking again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Result::failure(QStringLiteral("The file \"%1\" could not be read to the end: %2")
                                       .arg(Native(path), ErrorText(errno)));
        if (got == 0)
            break;
        size += got;
    }
    if (size > UserFileMaxBytes)
        return Result::failure(TooLarge(path, kind, size));
    // Drops the tail of the buffer, which was never filled.
    bytes.truncate(size);
    return bytes;
}

bool IsBinary(QByteArrayView line)
{
    for (char c : line) {
        // char may be signed, and a byte of a UTF-8 letter such as 0xC3 would then be negative and
        // pass for a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\f' && c != '\v')
            return true;
    }
    return false;
}

// The result is a view into the caller's bytes, which must outlive it. Only the first bytes are
// looked at; whether the rest is valid UTF-8 is not checked.
Expected<QByteArrayView> Utf8TextOf(const QString& path, QByteArrayView bytes, const UserFileKind& kind)
{
    // Has to run before LineProblem: plain letters in UTF-16 contain zero bytes, which would be
    // reported as binary data.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return Expected<QByteArrayView>::failure(
            QStringLiteral("The file \"%1\" is UTF-16 text. Save it as UTF-8 (or plain text) and %2.")
                .arg(Native(path), kind.again));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    return bytes;
}

// The cursor must stand on a line, after a next() that returned true.
QString LineProblem(const QString& path, const LineCursor& lines, const UserFileKind& kind)
{
    const QByteArrayView line = lines.line();
    // A line of exactly the limit passes. Testing the length first spares the byte scan for an
    // overlong line.
    if (line.size() > UserFileLineMaxBytes)
        return QStringLiteral("Line %1 of \"%2\" is longer than %3 characters: this is not a %4.")
            .arg(lines.number())
            .arg(Native(path))
            .arg(UserFileLineMaxBytes)
            .arg(kind.kind);
    if (IsBinary(line))
        return QStringLiteral("The file \"%1\" is not a text file (line %2 holds binary data).")
            .arg(Native(path))
            .arg(lines.number());
    return QString();
}

QString QuotedText(QStringView text)
{
    if (text.size() <= QuotedTextMaxChars)
        return text.toString();
    // Not between the two halves of a surrogate pair.
    qsizetype cut = QuotedTextMaxChars - 1;
    // Of 81 characters 79 are kept, and the ellipsis makes 80. If the 79th is the first half of a
    // pair, only 78 are kept.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.first(cut).toString() + QChar(0x2026);
}

} // namespace lumo
