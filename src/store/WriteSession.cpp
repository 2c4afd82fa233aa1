#include "WriteSession.h"

#include "BackupRestore.h"
#include "DurableCopy.h"
#include "HistoryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lumo {

namespace {

// A file in WAL mode keeps committed changes in "<file>-wal" until a checkpoint
// copies them into the file, so a copy of the file alone would miss them.
// Brings the file up to date and empties the WAL; must run before the write
// lock is taken (a checkpoint cannot run inside a transaction).
Status checkpointWal(QSqlDatabase& db, const StoredFileKind& kind, const QString& path)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode")) || !query.next())
        return Status::failure(sqlMessage(kind, path, QStringLiteral("read"), query.lastError()));
    if (query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return Status();
    query.finish();
    // Row: busy (1 when it could not complete), frames in the WAL, frames copied.
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !query.next())
        return Status::failure(sqlMessage(kind, path, QStringLiteral("bring up to date"), query.lastError()));
    if (query.value(0).toInt() != 0 || query.value(1).toInt() != query.value(2).toInt())
        return Status::failure(
            QStringLiteral("The %1 \"%2\" keeps recent changes in its write-ahead log, and another "
                           "program is using it, so they could not be written into the file for the backup. "
                           "Close the other program and try again.")
                .arg(kind.noun, QDir::toNativeSeparators(path)));
    return Status();
}

// Under the write lock: true when the WAL holds nothing that the file lacks
// (no WAL at all, or an empty one after the checkpoint).
bool walIsEmpty(const QString& path)
{
    const QFileInfo wal(path + QStringLiteral("-wal"));
    return !wal.exists() || wal.size() == 0;
}

} // namespace

WriteSession::WriteSession(StoredFileKind kind, QString named, QString notDone)
    : m_kind(std::move(kind)), m_named(std::move(named)), m_notDone(std::move(notDone))
{
}

WriteSession::~WriteSession()
{
    if (m_locked)
        QSqlQuery(db()).exec(QStringLiteral("ROLLBACK"));
}

Status WriteSession::open(bool tidy, QString* notes)
{
    if (Status usable = checkStoredFile(m_named, m_kind); !usable)
        return usable;
    m_target = HistoryStore::historyTarget(m_named);
    m_file.setFileName(m_target);
    if (!m_file.open(QIODevice::ReadWrite))
        return fail(QStringLiteral("The %1 \"%2\" cannot be written: %3")
                        .arg(m_kind.noun, QDir::toNativeSeparators(m_named), m_file.errorString()));
    m_connection.emplace(m_target, false);
    if (!db().isOpen())
        return Status::failure(sqlMessage(m_kind, m_named, QStringLiteral("open"), db().lastError()));
    if (Status upToDate = checkpointWal(db(), m_kind, m_named); !upToDate)
        return fail(upToDate.error());
    // BEGIN IMMEDIATE takes the write lock (recovering any interrupted earlier
    // write first), so the file copied to the backup is complete and nobody
    // else changes it until this session ends.
    QSqlQuery query(db());
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return Status::failure(sqlMessage(m_kind, m_named, QStringLiteral("write to"), query.lastError()));
    m_locked = true;
    // Another program's undo may have put another file in place while this
    // one waited for the lock, which it then holds on a file that is no
    // longer the one named.
    struct stat held
    {
    };
    if (::fstat(m_file.handle(), &held) != 0 ||
        fileIdentity(m_target) != std::pair<quint64, quint64>(quint64(held.st_dev), quint64(held.st_ino)))
        return fail(QStringLiteral("Another program replaced the %1 \"%2\" while this change "
                                   "waited for it. Try again.")
                        .arg(m_kind.noun, QDir::toNativeSeparators(m_named)));
    if (!query.exec(m_kind.probeQuery))
        return Status::failure(sqlMessage(m_kind, m_named, QStringLiteral("read"), query.lastError()));
    query.finish();
    // Another program may have written to the WAL between the checkpoint and the lock.
    if (!walIsEmpty(m_target))
        return fail(QStringLiteral("Another program changed the %1 \"%2\" while the change "
                                   "was being prepared. Try again.")
                        .arg(m_kind.noun, QDir::toNativeSeparators(m_named)));
    if (tidy && notes)
        addNote(*notes, tidyLeftovers(m_target, backup(), m_kind.noun));
    return Status();
}

Status WriteSession::checkBackupNotShared(const StoredFileKind& kind, const QString& named)
{
    const QString other = HistoryStore::backupSharedWith(named);
    if (other.isEmpty())
        return Status();
    return Status::failure(
        QStringLiteral("The %1 \"%2\" and the file \"%3\" would share the backup file \"%4\": a change of "
                       "either would overwrite the backup of the other. Rename one of them (a history's "
                       "name ends in .mdb, a ticket book's may end in .db).")
            .arg(kind.noun, QDir::toNativeSeparators(named), QDir::toNativeSeparators(other),
                 QDir::toNativeSeparators(HistoryStore::backupPathFor(named))));
}

Status WriteSession::backUp()
{
    if (Status shared = checkBackupNotShared(m_kind, m_named); !shared)
        return fail(shared.error());
    if (Status copied = copyReplacing(m_file, backup(), m_kind.noun); !copied)
        return fail(copied.error());
    return Status();
}

Status WriteSession::canBackUp() const
{
    // The backup is written as a temporary copy beside it, then renamed into place.
    if (Status shared = checkBackupNotShared(m_kind, m_named); !shared)
        return shared;
    const QString backup = this->backup();
    const QFileInfo backupInfo(backup);
    const auto cannotWrite = [&backup](const QString& reason) {
        return Status::failure(QStringLiteral("Could not write the backup file \"%1\": %2.")
                                   .arg(QDir::toNativeSeparators(backup), reason));
    };
    if (backupInfo.exists() && !backupInfo.isFile())
        return cannotWrite(QStringLiteral("it is a folder, a device or a pipe, not a regular file"));
    QByteArray probe = QFile::encodeName(backup + backupCopyInfix) + QByteArrayLiteral("XXXXXX");
    FileDescriptor copy(::mkostemp(probe.data(), O_CLOEXEC));
    if (copy.get() < 0)
        return cannotWrite(systemReason(errno));
    ::unlink(probe.constData());
    return Status();
}

QSqlDatabase& WriteSession::db()
{
    return m_connection->db();
}

Status WriteSession::fail(const QString& message) const
{
    return Status::failure(m_notDone.isEmpty() ? message : message + QLatin1Char('\n') + m_notDone);
}

Status WriteSession::commit()
{
    QSqlQuery query(db());
    if (!query.exec(QStringLiteral("COMMIT")))
        return Status::failure(sqlMessage(m_kind, m_named, QStringLiteral("write to"), query.lastError()));
    m_locked = false;
    return Status();
}

QString WriteSession::backup() const
{
    return HistoryStore::backupPathFor(m_target.isEmpty() ? m_named : m_target);
}

} // namespace lumo
