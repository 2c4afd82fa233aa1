/*
 * Opens SQLite files through Qt's driver and turns their errors into messages for the user.
 * Connections get unique names and open by URI, so that a missing file is an error and not a new
 * database. The message functions take a StoredFileKind for the wording, which lets them serve
 * more than one kind of file. A read that fails over a leftover journal can be recognised here,
 * and a writable connection can then roll the change back.
 */
#include "SqliteFile.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QVariant>
#include <sys/stat.h>

namespace lumo {

namespace {

constexpr int SqliteNotADatabase = 26; // SQLITE_NOTADB; extended codes keep it in the low byte

// Recognised by its text because SQLite reports a missing table under its general error code,
// which many other mistakes share.
bool isNoSuchTable(const QSqlError& error)
{
    return error.databaseText().trimmed().startsWith(QLatin1String("no such table"));
}

// An SQLite address that opens the file without ever creating it.
QString sqliteAddress(const QString& path, bool readOnly)
{
    // Full encoding keeps characters of the file name from being read as URI syntax: a#b becomes
    // a%23b.
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // Both modes fail on a missing file; SQLite's usual mode for a writable open would create it.
    url.setQuery(readOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

StoredFileKind HistoryFileKind()
{
    return {QStringLiteral("history file"), QStringLiteral("SELECT count(*) FROM GameData"),
            QStringLiteral("it holds no table GameData of drawings")};
}

QString nextConnectionName(const char* purpose)
{
    // One counter serves all purposes, so names differ across threads too: after lumoria-find-4 an
    // append gets lumoria-append-5. A repeated name would make Qt replace the connection already
    // registered under it.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("lumoria-%1-%2").arg(QLatin1String(purpose)).arg(counter.fetchAndAddRelaxed(1));
}

Status checkStoredFile(const QString& path, const StoredFileKind& kind)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Status::failure(
            QStringLiteral("The %1 \"%2\" was not found.").arg(kind.noun, QDir::toNativeSeparators(path)));
    if (!info.isFile())
        return Status::failure(QStringLiteral("\"%1\" is not a %2: it is a folder, a device or a pipe, "
                                              "not a regular file.")
                                   .arg(QDir::toNativeSeparators(path), kind.noun));
    return Status();
}

QString sqliteReason(const QSqlError& error, const StoredFileKind& kind)
{
    if ((error.nativeErrorCode().toInt() & 0xff) == SqliteNotADatabase)
        return QStringLiteral("not a SQLite database");
    if (isNoSuchTable(error) && !kind.missingTableReason.isEmpty())
        return kind.missingTableReason;
    // The driver's own text is the fallback when SQLite gave none.
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QString sqlMessage(const StoredFileKind& kind, const QString& path, const QString& action,
                   const QSqlError& error)
{
    // In these two cases the file is of the wrong kind whatever was being tried, so the action is
    // left out of the message.
    if ((error.nativeErrorCode().toInt() & 0xff) == SqliteNotADatabase || isNoSuchTable(error))
        return QStringLiteral("\"%1\" is not a Lumoria %2 (%3).")
            .arg(QDir::toNativeSeparators(path), kind.noun, sqliteReason(error, kind));
    return QStringLiteral("Could not %1 the %2 \"%3\": %4")
        .arg(action, kind.noun, QDir::toNativeSeparators(path), sqliteReason(error, kind));
}

QSqlDatabase openConnection(const QString& name, const QString& path, bool readOnly)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(sqliteAddress(path, readOnly));
    // Without the URI option the address would be taken as a plain file name. The timeout lets a
    // statement wait up to 3000 ms for another connection's lock before it fails.
    QString options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000");
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    // The result is not reported here: callers must test isOpen() on the returned connection and
    // find the reason in its lastError().
    db.open();
    return db;
}

ScopedConnection::ScopedConnection(const QString& path, bool readOnly)
    : m_name(nextConnectionName(readOnly ? "find" : "append"))
{
    m_db = openConnection(m_name, path, readOnly);
}

ScopedConnection::~ScopedConnection()
{
    m_db.close();
    // The member is itself a handle to the connection and must be let go before removeDatabase().
    // Queries made on db() must be gone by then as well.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

std::pair<quint64, quint64> fileIdentity(const QString& path)
{
    struct stat info
    {
    };
    // stat() follows links, so a link and its target give the same pair. Two paths that cannot be
    // examined both give zeros, so equal zeros do not mean the same file.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {0, 0};
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

bool hasSqliteHeader(const QString& path)
{
    QFile file(path);
    // A file shorter than the header, an empty one included, gives false.
    return file.open(QIODevice::ReadOnly) && file.read(SqliteHeader.size()) == SqliteHeader;
}

bool LeftByInterruptedWrite(const QString& path, const QSqlError& error)
{
    constexpr int SqliteReadOnly = 8; // the primary code; extended codes keep it in the low byte
    // SQLite's extended code 776, a journal that a read-only connection cannot roll back, is 3 *
    // 256 + 8, so its low byte is 8. The journal must also exist, since other causes share that
    // primary code.
    return (error.nativeErrorCode().toInt() & 0xff) == SqliteReadOnly &&
           QFileInfo::exists(path + QStringLiteral("-journal"));
}

bool RollBackInterruptedWrite(const QString& path)
{
    ScopedConnection connection(path, false);
    if (!connection.db().isOpen())
        return false;
    QSqlQuery query(connection.db());
    // Opening alone does not read the database. This first read makes SQLite look for a leftover
    // journal and roll it back, and it also succeeds when there was none.
    return query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next();
}

QString readFailureMessage(const QString& path, const QSqlError& error)
{
    // Tested first because sqlMessage would pass on only SQLite's own reason, which does not tell
    // the user that write access is needed.
    if (LeftByInterruptedWrite(path, error))
        return QStringLiteral(
                   "The history file \"%1\" holds a change that was interrupted (its journal \"%2\" is "
                   "still there). Rolling that change back needs write access to the file and its "
                   "folder; until then the history cannot be read.")
            .arg(QDir::toNativeSeparators(path),
                 QDir::toNativeSeparators(QFileInfo(path + QStringLiteral("-journal")).fileName()));
    return sqlMessage(HistoryFileKind(), path, QStringLiteral("read"), error);
}

} // namespace lumo
