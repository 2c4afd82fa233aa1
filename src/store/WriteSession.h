#pragma once

#include "SqliteFile.h"
#include "domain/Expected.h"

#include <QFile>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace lumo {

// One change of a SQLite file the user keeps (the history, the ticket book)
// under its write lock: the steps every writer of such a file shares.
//
// The file written is the target of the name (a link's target, in the
// target's folder). It is opened for writing before anything else, because
// SQLite opens a file it may not write read-only without a word and fails only
// at the first write. That handle stays open until the connection has closed:
// closing any handle of the file would drop the POSIX locks that SQLite holds
// on it for this process. A session that is not committed is rolled back.
//
// A writer opens the session, may look at the file through db(), backs it up,
// changes it through db() and commits:
//     WriteSession session(HistoryFileKind(), path, QStringLiteral("Nothing was changed."));
//     if (Status opened = session.open(true, &notes); !opened) return opened;
//     if (Status saved = session.backUp(); !saved) return saved;
//     ... QSqlQuery(session.db()) ...
//     return session.commit();
class WriteSession
{
public:
    // named: the file as the user named it (messages name it); notDone: the
    // sentence that ends a failure after the lock was asked for ("Nothing was
    // changed."; none when empty).
    WriteSession(StoredFileKind kind, QString named, QString notDone);
    ~WriteSession();
    WriteSession(const WriteSession&) = delete;
    WriteSession& operator=(const WriteSession&) = delete;

    // Opens the file, brings a write-ahead log into it, takes the write lock,
    // makes sure the file is of the session's kind (its probe query succeeds)
    // and, when tidy, tidies the leftovers of interrupted changes beside it
    // (their notes go to notes; see HistoryStore::tidyInterruptedChanges).
    Status open(bool tidy, QString* notes);
    // Under the lock: a durable copy of the file to backup(), written beside it
    // and renamed into place, so the backup is either the old one or a complete
    // copy; refused when another file has the same backup. Its failure ends with the session's notDone
    // sentence; then nothing may be written.
    Status backUp();
    // Whether backUp() could write the backup now (for a dry run): it is no
    // folder or device, and a file can be made beside it. Writes nothing.
    Status canBackUp() const;
    // The session's connection; its transaction holds the write lock.
    QSqlDatabase& db();
    // message, then the sentence that says nothing was done.
    Status fail(const QString& message) const;
    // Commits the transaction, which ends the session's change.
    Status commit();

    const StoredFileKind& kind() const { return m_kind; }
    // The file as the user named it.
    const QString& named() const { return m_named; }
    // The file written (a link's target); set by open().
    const QString& target() const { return m_target; }
    // The file's backup, beside the target (HistoryStore::backupPathFor).
    QString backup() const;
    // The target, open for reading and writing while the session lasts.
    QFile& file() { return m_file; }

    // Refuses the file named when another file beside it has the same backup
    // (HistoryStore::backupSharedWith): a change of either would overwrite the
    // backup of the other.
    static Status checkBackupNotShared(const StoredFileKind& kind, const QString& named);

private:
    StoredFileKind m_kind;
    QString m_named;
    QString m_notDone;
    QString m_target;
    // Declared before the connection, so that it closes after it.
    QFile m_file;
    std::optional<ScopedConnection> m_connection;
    bool m_locked = false;
};

} // namespace lumo
