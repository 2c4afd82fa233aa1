#pragma once

#include "domain/Expected.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <utility>

namespace lumo {

// A kind of SQLite file the user keeps (the history, the ticket book): how
// messages name it and how a file of this kind is told from any other.
struct StoredFileKind
{
    // Messages say 'The <noun> "<path>" cannot be written' and so on.
    QString noun;
    // A query that succeeds only on a file of this kind.
    QString probeQuery;
    // Why a file without the kind's table is not one ("it holds no table
    // GameData of drawings"); SQLite's own words when empty.
    QString missingTableReason = {};
};

// The history file: table GameData of drawings.
StoredFileKind HistoryFileKind();

// A connection name no other connection of the process has.
QString nextConnectionName(const char* purpose);

// Only a regular file (or a link to one) is a stored file: opening a pipe or a
// device would wait forever or read something else. Names path in its failure.
Status checkStoredFile(const QString& path, const StoredFileKind& kind);

// Why SQLite refused, in words: SQLite's "file is not a database" and the
// driver's "Unable to execute statement" say nothing a user can act on.
QString sqliteReason(const QSqlError& error, const StoredFileKind& kind);
// A failure of action ("read", "write to") on the file at path, in words.
QString sqlMessage(const StoredFileKind& kind, const QString& path, const QString& action,
                   const QSqlError& error);

// A connection to the file at path that never creates it.
QSqlDatabase openConnection(const QString& name, const QString& path, bool readOnly);

// Holds a connection of its own for one call and removes it afterwards.
class ScopedConnection
{
public:
    ScopedConnection(const QString& path, bool readOnly);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// Which file a path names at the moment: device and inode, zero when none.
std::pair<quint64, quint64> fileIdentity(const QString& path);

// The first 16 bytes of every SQLite database.
inline const QByteArray SqliteHeader("SQLite format 3\0", 16);
// Whether the file at path begins with SqliteHeader (false when it cannot be read).
bool hasSqliteHeader(const QString& path);

// A read-only connection cannot roll back the journal that an interrupted write
// (a crash or power loss during an append) leaves beside the file, so every read
// fails with SQLITE_READONLY until some connection that may write reads the file.
bool LeftByInterruptedWrite(const QString& path, const QSqlError& error);
// Reads the file through a connection that may write, which rolls the journal back.
bool RollBackInterruptedWrite(const QString& path);

// Runs run, which prepares and executes query; when that fails on a journal left
// by an interrupted write, rolls the journal back and runs it once more.
template <typename Run> bool RunRecovering(const QSqlQuery& query, const QString& path, Run run)
{
    if (run())
        return true;
    if (!LeftByInterruptedWrite(path, query.lastError()) || !RollBackInterruptedWrite(path))
        return false;
    return run();
}

// Why a read of the history failed, for the user. A journal that could not be rolled back is
// told as such: SQLite's own "attempt to write a readonly database" says nothing
// about what the user can do.
QString readFailureMessage(const QString& path, const QSqlError& error);

} // namespace lumo
