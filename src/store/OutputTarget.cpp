#include "OutputTarget.h"

#include "AppFolders.h"
#include "HistoryStore.h"
#include "SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace lumo {

namespace {

enum class Content
{
    Other,
    Unreadable,
    Database,
    DatabasePart
};

// What the first bytes of the file at path say it is: a SQLite database, or a
// rollback journal or write-ahead log that one needs to stay whole.
Content ContentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Content::Unreadable;
    const QByteArray head = file.read(16);
    if (head == SqliteHeader)
        return Content::Database;
    static const QByteArray journal("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    static const QByteArray wal1("\x37\x7f\x06\x82", 4), wal2("\x37\x7f\x06\x83", 4);
    if (head.startsWith(journal) || head.startsWith(wal1) || head.startsWith(wal2))
        return Content::DatabasePart;
    return Content::Other;
}

// The database in folder that the file name belongs to: the one whose backup
// it is (HistoryStore::backupOwners), or whose journal, write-ahead log or
// shared memory it is. Empty when none.
QString OwnerOf(const QDir& folder, const QString& name)
{
    for (const QString& owner : HistoryStore::backupOwners(folder.absoluteFilePath(name))) {
        if (ContentOf(owner) == Content::Database)
            return owner;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (!name.endsWith(QLatin1String(suffix)) || name.size() == int(qstrlen(suffix)))
            continue;
        const QString owner = folder.absoluteFilePath(name.chopped(int(qstrlen(suffix))));
        if (ContentOf(owner) == Content::Database)
            return owner;
    }
    return QString();
}

// The file a write to path reaches: the end of its chain of links, even when
// that file does not exist yet (a saved file is written through the link).
QString WrittenFile(const QString& path)
{
    QFileInfo info(path);
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// Whether written, a file an output reaches, is the place of the user's ticket
// book or its backup in the data folder. By place, not content: before the
// book is made nothing there tells it, and a file put there would keep it from
// ever being made.
bool IsTicketBookPlace(const QFileInfo& written)
{
    const QDir data(UserDataFolder());
    const QString book = data.filePath(QString::fromLatin1(TicketBookName));
    const QString where = QDir(written.absolutePath()).canonicalPath();
    if (where.isEmpty())
        return false;
    for (const QString& kept : {book, HistoryStore::backupPathFor(book)}) {
        const QFileInfo keptFile(kept);
        if (written.fileName() == keptFile.fileName() &&
            where == QDir(keptFile.absolutePath()).canonicalPath())
            return true;
    }
    return false;
}

} // namespace

Status CheckOutputTarget(const QString& target)
{
    const QString shown = QDir::toNativeSeparators(target);
    const auto refused = [&shown](const QString& why) {
        return Status::failure(
            QStringLiteral("\"%1\" %2: nothing is ever written over it. Choose another file.")
                .arg(shown, why));
    };
    struct stat info
    {
    };
    const QByteArray encoded = QFile::encodeName(target);
    if (!target.isEmpty() && ::stat(encoded.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return Status::failure(
                QStringLiteral("\"%1\" is a folder: choose the file to write.").arg(shown));
        if (!S_ISREG(info.st_mode))
            return refused(QStringLiteral("is a device, a pipe or a socket, not a regular file"));
        switch (ContentOf(target)) {
        case Content::Database:
            return refused(QStringLiteral("is a database: a history file, its backup or a ticket book"));
        case Content::DatabasePart:
            return refused(QStringLiteral("is the journal or write-ahead log of a database"));
        case Content::Unreadable:
            return refused(
                QStringLiteral("cannot be read, so it cannot be told from a history, its backup or "
                               "a ticket book"));
        case Content::Other:
            break;
        }
    }
    // The file written is a link's target, so its name and folder count.
    const QFileInfo written(WrittenFile(target));
    if (const QString owner = OwnerOf(written.absoluteDir(), written.fileName()); !owner.isEmpty())
        return refused(
            QStringLiteral("belongs to the database \"%1\" (its backup, journal or write-ahead log)")
                .arg(QDir::toNativeSeparators(owner)));
    if (IsTicketBookPlace(written))
        return Status::failure(
            QStringLiteral("\"%1\" is where the ticket book or its backup is kept: nothing "
                           "is ever written there. Choose another file.")
                .arg(shown));
    return Status();
}

QString OutputFailureReason(const QFileDevice& file)
{
    // Qt reports a write that failed with ENOSPC as a resource error.
    if (file.error() == QFileDevice::ResourceError)
        return QStringLiteral("the disk is full");
    return file.errorString();
}

QString WriteOutput(QFileDevice& file, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 part = file.write(bytes.constData() + written, bytes.size() - written);
        if (part <= 0)
            return OutputFailureReason(file);
        written += qsizetype(part);
    }
    return QString();
}

QString CommitOutput(QSaveFile& file)
{
    // A flush that the disk takes only part of fails without the system's
    // reason; flushing the rest again makes the system say why (a full disk).
    bool flushed = file.flush();
    while (!flushed && file.bytesToWrite() > 0) {
        const qint64 left = file.bytesToWrite();
        flushed = file.flush();
        if (file.bytesToWrite() >= left)
            break;
    }
    if (!flushed || file.error() != QFileDevice::NoError) {
        const QString reason = OutputFailureReason(file);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return OutputFailureReason(file);
    return QString();
}

QString SaveOutput(const QString& path, const std::function<QString(QSaveFile&)>& fill)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return OutputFailureReason(file);
    if (const QString reason = fill(file); !reason.isEmpty()) {
        file.cancelWriting();
        return reason;
    }
    return CommitOutput(file);
}

} // namespace lumo
