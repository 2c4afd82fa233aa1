#include "BackupRestore.h"

#include "DurableCopy.h"
#include "HistoryRows.h"
#include "HistoryStore.h"
#include "WriteSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {

namespace {

// Whether entry is a temporary copy "<prefix>XXXXXX" as mkstemp names it.
bool isTemporaryCopy(const QString& entry, const QString& prefix)
{
    if (entry.size() != prefix.size() + 6 || !entry.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < entry.size(); ++i) {
        const QChar c = entry.at(i);
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

QString notABackupMessage(const QString& backup, const QString& reason)
{
    return QStringLiteral("The backup file \"%1\" is not a history file (%2), so it cannot be put back.")
        .arg(QDir::toNativeSeparators(backup), reason);
}

QString dateText(const DrawingRecord& drawing)
{
    return drawing.GameDate.isValid() ? isoDateText(drawing.GameDate) : QStringLiteral("no date");
}

// The drawings the session's file holds now, in store order.
Expected<QList<DrawingRecord>> drawingsIn(WriteSession& session)
{
    QList<DrawingRecord> drawings;
    QSqlError error;
    if (!readAllDrawings(session.db(), drawings, error))
        return Expected<QList<DrawingRecord>>::failure(
            sqlMessage(session.kind(), session.named(), QStringLiteral("read"), error));
    return drawings;
}

} // namespace

namespace {

// What tidying does with one temporary copy left beside a file.
enum class LeftoverAction
{
    Remove,     // a partial or finished copy of what the files hold: nothing to lose
    MakeBackup, // the copy an undo killed between its renames left: the backup again
    Keep,       // neither file's: kept and named
};

struct Leftover
{
    QString entry; // its name in the folder
    QString path;
    LeftoverAction action;
};

// What tidying would do, copy by copy, in name order; reads, writes nothing.
// A copy planned to become the backup is the backup for the copies after it.
QList<Leftover> planTidying(const QString& history, const QString& backup)
{
    const QFileInfo historyInfo(history);
    const QDir folder = historyInfo.absoluteDir();
    const QString backupPrefix = QFileInfo(backup).fileName() + backupCopyInfix;
    const QString undoPrefix = historyInfo.fileName() + undoCopyInfix;
    QList<Leftover> plan;
    std::optional<QByteArray> historyBytes;
    std::optional<QByteArray> backupBytes;
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (!isTemporaryCopy(entry, backupPrefix) && !isTemporaryCopy(entry, undoPrefix))
            continue;
        const QString path = folder.absoluteFilePath(entry);
        if (!historyBytes) {
            historyBytes = bytesOf(history);
            backupBytes = bytesOf(backup);
        }
        const QByteArray copy = bytesOf(path);
        if (historyBytes->startsWith(copy) || backupBytes->startsWith(copy)) {
            plan.append({entry, path, LeftoverAction::Remove});
        } else if (*historyBytes == *backupBytes && QFileInfo(backup).isFile()) {
            // An undo killed between its renames: both files hold one history and
            // the copy the other one. Made the backup again, it is as if the undo
            // had not started (or had finished), and an undo swaps them.
            plan.append({entry, path, LeftoverAction::MakeBackup});
            backupBytes = copy;
        } else {
            plan.append({entry, path, LeftoverAction::Keep});
        }
    }
    return plan;
}

} // namespace

QString tidyLeftovers(const QString& history, const QString& backup, const QString& noun)
{
    const QString folder = QFileInfo(history).absolutePath();
    QString notes;
    for (const Leftover& leftover : planTidying(history, backup)) {
        const QByteArray path = QFile::encodeName(leftover.path);
        if (leftover.action == LeftoverAction::Remove) {
            ::unlink(path.constData());
            continue;
        }
        if (leftover.action == LeftoverAction::MakeBackup &&
            ::rename(path.constData(), QFile::encodeName(backup).constData()) == 0) {
            syncFolder(folder);
            addNote(notes,
                    QStringLiteral("An undo of the %1 \"%2\" was interrupted and left its copy "
                                   "\"%3\"; that copy is the backup \"%4\" again, so nothing is lost, and "
                                   "an undo puts it back.")
                        .arg(noun, QDir::toNativeSeparators(history), leftover.entry,
                             QDir::toNativeSeparators(backup)));
            continue;
        }
        addNote(notes,
                QStringLiteral("The file \"%1\" was left by a change of the %2 \"%3\" that was "
                               "interrupted. It holds neither the %4 nor its backup, so it was kept: "
                               "look at it and remove it when it is not needed.")
                    .arg(QDir::toNativeSeparators(leftover.path), noun, QDir::toNativeSeparators(history),
                         // "the history", as the history's own message has always said
                         noun == HistoryFileKind().noun ? QStringLiteral("history") : noun));
    }
    return notes;
}

QString interruptedUndoCopy(const QString& target, const QString& backup)
{
    for (const Leftover& leftover : planTidying(target, backup)) {
        if (leftover.action == LeftoverAction::MakeBackup)
            return leftover.path;
    }
    return QString();
}

QString HistoryStore::interruptedUndoCopy() const
{
    const QString target = historyTarget(databasePath());
    return lumo::interruptedUndoCopy(target, backupPathFor(target));
}

Expected<QList<DrawingRecord>> HistoryStore::readBackup() const
{
    using Result = Expected<QList<DrawingRecord>>;
    const QString backup = backupPath();
    const QFileInfo info(backup);
    if (!info.exists())
        return Result::failure(QStringLiteral("There is no backup file \"%1\", so there is no change to undo "
                                              "(a backup is made before every change of the history).")
                                   .arg(QDir::toNativeSeparators(backup)));
    if (!info.isFile())
        return Result::failure(notABackupMessage(
            backup, QStringLiteral("it is a folder, a device or a pipe, not a regular file")));

    ScopedConnection connection(backup, true);
    if (!connection.db().isOpen())
        return Result::failure(
            notABackupMessage(backup, sqliteReason(connection.db().lastError(), HistoryFileKind())));
    QList<DrawingRecord> drawings;
    if (QSqlError error; !readAllDrawings(connection.db(), drawings, error))
        return Result::failure(notABackupMessage(backup, sqliteReason(error, HistoryFileKind())));
    return drawings;
}

Status HistoryStore::checkBackupBelongs(const QList<DrawingRecord>& history,
                                        const QList<DrawingRecord>& backup) const
{
    const qsizetype common = std::min(history.size(), backup.size());
    qsizetype same = 0;
    while (same < common && history.at(same) == backup.at(same))
        ++same;
    if (same == common)
        return Status();
    return Status::failure(
        QStringLiteral(
            "The backup file \"%1\" is not the history file \"%2\" as it was before its latest change: "
            "their drawing number %3 differs (%4 in the history, %5 in the backup), but a change "
            "only adds drawings at the end. It may be the backup of another history, or the history "
            "was changed by another program; putting it back could replace this history by another "
            "one, so the undo is refused.\nNothing was changed.")
            .arg(QDir::toNativeSeparators(backupPath()), QDir::toNativeSeparators(databasePath()))
            .arg(same + 1)
            .arg(dateText(history.at(same)), dateText(backup.at(same))));
}

Status HistoryStore::restoreBackup()
{
    // The binding would go on reading the file that is about to be replaced.
    closeReadBinding();
    const QString path = databasePath();
    if (Status usable = checkStoredFile(path, HistoryFileKind()); !usable)
        return usable;
    // A backup that cannot be put back is refused before the history is touched.
    if (const auto drawings = readBackup(); !drawings)
        return Status::failure(drawings.error());
    const QString unchanged = QStringLiteral("Nothing was changed.");
    WriteSession session(HistoryFileKind(), path, unchanged);
    if (Status opened = session.open(true, &m_notes); !opened)
        return opened;
    const QString target = session.target();
    const QString backup = session.backup();

    // Under the lock nothing changes the two files until the swap is done, so
    // this is the comparison that counts (tidying may have changed the backup).
    const auto backupRows = readBackup();
    if (!backupRows)
        return Status::failure(backupRows.error());
    const auto historyRows = drawingsIn(session);
    if (!historyRows)
        return Status::failure(historyRows.error());
    if (Status belongs = checkBackupBelongs(*historyRows, *backupRows); !belongs)
        return belongs;

    QFile& history = session.file();
    QFile old(backup);
    if (!old.open(QIODevice::ReadOnly))
        return session.fail(QStringLiteral("The backup file \"%1\" cannot be read: %2")
                                .arg(QDir::toNativeSeparators(backup), old.errorString()));
    struct stat historyInfo
    {
    };
    struct stat backupInfo
    {
    };
    if (::fstat(history.handle(), &historyInfo) != 0 || ::fstat(old.handle(), &backupInfo) != 0)
        return session.fail(QStringLiteral("Could not read the permissions of \"%1\" and \"%2\": %3")
                                .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(backup),
                                     systemReason(errno)));
    const FileOwner historyOwner = FileOwner::of(historyInfo);
    const FileOwner backupOwner = FileOwner::of(backupInfo);

    // One step: the two names exchange their files, so a kill at any moment
    // leaves either both as they were or both swapped. Each file then gets the
    // owner and permissions of the name it now has.
    if (::renameat2(AT_FDCWD, QFile::encodeName(target).constData(), AT_FDCWD,
                    QFile::encodeName(backup).constData(), RENAME_EXCHANGE) == 0) {
        QString notes;
        addNote(notes, applyOwner(old.handle(), historyOwner, QStringLiteral("history file"), path));
        addNote(notes, applyOwner(history.handle(), backupOwner, QStringLiteral("backup file"), backup));
        if (const int error = syncFolder(QFileInfo(target).absolutePath()); error != 0)
            addNote(notes, QStringLiteral("The folder of \"%1\" could not be flushed to the disk: %2.")
                               .arg(QDir::toNativeSeparators(path), systemReason(error)));
        addNote(m_notes, notes);
        return Status();
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return session.fail(
            QStringLiteral("Could not exchange the history file \"%1\" and its backup \"%2\": %3.")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(backup), systemReason(errno)));

    // The file system cannot exchange names: both copies are complete and on the
    // disk before either file is replaced.
    QString notes;
    PendingCopy newHistory(target, QStringLiteral("history file"), undoCopyInfix);
    if (Status written = newHistory.write(old, historyOwner, &notes); !written)
        return session.fail(written.error());
    PendingCopy newBackup(backup, QStringLiteral("backup file"));
    if (Status written = newBackup.write(history, backupOwner); !written)
        return session.fail(written.error());
    // The backup first: until the history is replaced too, both files hold the
    // newer history and the copy left beside them the older one, which
    // tidying makes the backup again should this program be killed here.
    if (Status replaced = newBackup.commit(); !replaced && !newBackup.committed())
        return session.fail(replaced.error());
    if (Status replaced = newHistory.commit(); !replaced) {
        if (newHistory.committed()) {
            addNote(m_notes, replaced.error());
            return Status();
        }
        // Put the older history back as the backup: nothing has changed then.
        if (::rename(QFile::encodeName(newHistory.tempPath()).constData(),
                     QFile::encodeName(backup).constData()) == 0) {
            newHistory.keep(); // renamed: nothing left to remove
            syncFolder(QFileInfo(target).absolutePath());
            return session.fail(replaced.error());
        }
        newHistory.keep();
        return Status::failure(
            QStringLiteral("%1\nThe history is as it was, and so is everything in it; its backup is kept "
                           "in \"%2\" and becomes the backup again at the next change of the history.")
                .arg(replaced.error(), QDir::toNativeSeparators(newHistory.tempPath())));
    }
    addNote(m_notes, notes);
    return Status();
}

} // namespace lumo
