#include "HistoryStore.h"

#include "DrawingValidity.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lumo {

namespace {

QString nextConnectionName(const char* purpose)
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("lumoria-%1-%2").arg(QLatin1String(purpose)).arg(counter.fetchAndAddRelaxed(1));
}

QString missingFileMessage(const QString& path)
{
    return QStringLiteral("The history file \"%1\" was not found.").arg(QDir::toNativeSeparators(path));
}

// Only a regular file (or a link to one) is a history: opening a pipe or a
// device would wait forever or read something else.
Status checkHistoryFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Status::failure(missingFileMessage(path));
    if (!info.isFile())
        return Status::failure(
            QStringLiteral("\"%1\" is not a history file: it is a folder, a device or a pipe, "
                           "not a regular file.")
                .arg(QDir::toNativeSeparators(path)));
    return Status();
}

QString sqlMessage(const QString& path, const QString& action, const QSqlError& error)
{
    return QStringLiteral("Could not %1 the history file \"%2\": %3")
        .arg(action, QDir::toNativeSeparators(path), error.text().trimmed());
}

// An SQLite address that opens the file without ever creating it.
QString sqliteAddress(const QString& path, bool readOnly)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(readOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    return url.toString(QUrl::FullyEncoded);
}

QSqlDatabase openConnection(const QString& name, const QString& path, bool readOnly)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(sqliteAddress(path, readOnly));
    QString options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000");
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    db.open();
    return db;
}

// Holds a connection of its own for one call and removes it afterwards.
class ScopedConnection
{
public:
    ScopedConnection(const QString& path, bool readOnly)
        : m_name(nextConnectionName(readOnly ? "find" : "append"))
    {
        m_db = openConnection(m_name, path, readOnly);
    }
    ~ScopedConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// "YYYY-MM-DD" (and anything after it, such as a time of day) read without the
// general date parser, which would dominate the time of a history load.
QDate isoDate(const QVariant& value)
{
    const QString text = value.toString();
    const QStringView view(text);
    if (view.size() < 10 || view[4] != QLatin1Char('-') || view[7] != QLatin1Char('-'))
        return QDate();
    auto digits = [&](qsizetype from, qsizetype count) {
        int number = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = view[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            number = number * 10 + (c - u'0');
        }
        return number;
    };
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return QDate();
    return QDate(year, month, day); // invalid when the numbers name no day
}

// A ball value as stored. A whole number beyond int reads as INT_MAX (outside
// every range); NULL, text that is no whole number and fractions such as 1.5
// read as NotAWholeValue, never rounded or defaulted into a ball.
int ballValue(const QVariant& value)
{
    const auto clamp = [](qlonglong number) {
        if (number < std::numeric_limits<int>::min() + 1 || number > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        return static_cast<int>(number);
    };
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return clamp(value.toLongLong());
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::trunc(number) != number)
            return NotAWholeValue;
        return std::abs(number) < 1e15 ? clamp(static_cast<qlonglong>(number))
                                       : std::numeric_limits<int>::max();
    }
    case QMetaType::QString: {
        bool ok = false;
        const QString text = value.toString();
        const qlonglong number = text.toLongLong(&ok);
        // toLongLong takes surrounding blanks; a stored " 7" is not a number.
        if (!ok || text.trimmed() != text)
            return NotAWholeValue;
        return clamp(number);
    }
    default:
        return NotAWholeValue;
    }
}

DrawingRecord recordFromQuery(const QSqlQuery& query)
{
    DrawingRecord record;
    record.GameDate = isoDate(query.value(0));
    record.Ball1 = ballValue(query.value(1));
    record.Ball2 = ballValue(query.value(2));
    record.Ball3 = ballValue(query.value(3));
    record.Ball4 = ballValue(query.value(4));
    record.Ball5 = ballValue(query.value(5));
    record.LumoBall = ballValue(query.value(6));
    return record;
}

// A read-only connection cannot roll back the journal that an interrupted write
// (a crash or power loss during an append) leaves beside the file, so every read
// fails with SQLITE_READONLY until some connection that may write reads the file.
bool LeftByInterruptedWrite(const QString& path, const QSqlError& error)
{
    constexpr int SqliteReadOnly = 8; // the primary code; extended codes keep it in the low byte
    return (error.nativeErrorCode().toInt() & 0xff) == SqliteReadOnly &&
           QFileInfo::exists(path + QStringLiteral("-journal"));
}

// Reads the file through a connection that may write, which rolls the journal back.
bool RollBackInterruptedWrite(const QString& path)
{
    ScopedConnection connection(path, false);
    if (!connection.db().isOpen())
        return false;
    QSqlQuery query(connection.db());
    return query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next();
}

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

// Why a read failed, for the user. A journal that could not be rolled back is
// told as such: SQLite's own "attempt to write a readonly database" says nothing
// about what the user can do.
QString readFailureMessage(const QString& path, const QSqlError& error)
{
    if (LeftByInterruptedWrite(path, error))
        return QStringLiteral(
                   "The history file \"%1\" holds a change that was interrupted (its journal \"%2\" is "
                   "still there). Rolling that change back needs write access to the file and its "
                   "folder; until then the history cannot be read.")
            .arg(QDir::toNativeSeparators(path),
                 QDir::toNativeSeparators(QFileInfo(path + QStringLiteral("-journal")).fileName()));
    return sqlMessage(path, QStringLiteral("read"), error);
}

const QString selectColumns =
    QStringLiteral("SELECT GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, LumoBall FROM GameData");

} // namespace

HistoryStore::HistoryStore(const QDir& folder) : HistoryStore(folder, QString()) {}

HistoryStore::HistoryStore(const QDir& folder, QString fixedFile)
    : m_folder(folder), m_fixedFile(std::move(fixedFile))
{
}

HistoryStore HistoryStore::forFile(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    return HistoryStore(info.absoluteDir(), info.absoluteFilePath());
}

HistoryStore::~HistoryStore()
{
    closeReadBinding();
}

HistoryStore::HistoryStore(HistoryStore&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_fixedFile(std::move(other.m_fixedFile)),
      m_readConnection(std::exchange(other.m_readConnection, QString())),
      m_readPath(std::move(other.m_readPath))
{
}

HistoryStore& HistoryStore::operator=(HistoryStore&& other) noexcept
{
    if (this != &other) {
        closeReadBinding();
        m_folder = std::move(other.m_folder);
        m_fixedFile = std::move(other.m_fixedFile);
        m_readConnection = std::exchange(other.m_readConnection, QString());
        m_readPath = std::move(other.m_readPath);
    }
    return *this;
}

void HistoryStore::closeReadBinding()
{
    if (m_readConnection.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_readConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_readConnection);
    m_readConnection.clear();
}

QString HistoryStore::FindFileNoCase(const QDir& folder, const QString& name)
{
    if (QFileInfo::exists(folder.filePath(name)))
        return folder.absoluteFilePath(name);
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.absoluteFilePath(entry);
    }
    return QString();
}

QString HistoryStore::databasePath() const
{
    if (!m_fixedFile.isEmpty())
        return m_fixedFile;
    const QString found = FindFileNoCase(m_folder, QLatin1String(DatabaseName));
    return found.isEmpty() ? m_folder.absoluteFilePath(QLatin1String(DatabaseName)) : found;
}

QString HistoryStore::backupPath() const
{
    const QDir folder = QFileInfo(databasePath()).absoluteDir();
    const QString found = FindFileNoCase(folder, QLatin1String(BackupName));
    return found.isEmpty() ? folder.absoluteFilePath(QLatin1String(BackupName)) : found;
}

Expected<QList<DrawingRecord>> HistoryStore::ReadDrawings()
{
    const QString path = databasePath();
    if (Status usable = checkHistoryFile(path); !usable) {
        closeReadBinding();
        return Expected<QList<DrawingRecord>>::failure(usable.error());
    }
    // The binding stays open between reads; it is reopened only when the file it
    // names has changed or a previous open failed.
    if (!m_readConnection.isEmpty() &&
        (m_readPath != path || !QSqlDatabase::database(m_readConnection, false).isOpen()))
        closeReadBinding();
    if (m_readConnection.isEmpty()) {
        m_readConnection = nextConnectionName("read");
        m_readPath = path;
        QSqlDatabase db = openConnection(m_readConnection, path, true);
        if (!db.isOpen()) {
            const QSqlError error = db.lastError();
            db = QSqlDatabase();
            closeReadBinding();
            return Expected<QList<DrawingRecord>>::failure(sqlMessage(path, QStringLiteral("open"), error));
        }
    }

    QSqlQuery query(QSqlDatabase::database(m_readConnection, false));
    query.setForwardOnly(true);
    if (!RunRecovering(query, path,
                       [&] { return query.exec(selectColumns + QStringLiteral(" ORDER BY rowid")); }))
        return Expected<QList<DrawingRecord>>::failure(readFailureMessage(path, query.lastError()));

    QList<DrawingRecord> drawings;
    while (query.next())
        drawings.append(recordFromQuery(query));
    if (query.lastError().isValid())
        return Expected<QList<DrawingRecord>>::failure(
            sqlMessage(path, QStringLiteral("read"), query.lastError()));
    return drawings;
}

Expected<std::optional<DrawingRecord>> HistoryStore::FindDrawing(QDate date) const
{
    using Result = Expected<std::optional<DrawingRecord>>;
    const QString path = databasePath();
    if (Status usable = checkHistoryFile(path); !usable)
        return Result::failure(usable.error());
    if (!date.isValid())
        return std::optional<DrawingRecord>();

    ScopedConnection connection(path, true);
    if (!connection.db().isOpen())
        return Result::failure(sqlMessage(path, QStringLiteral("open"), connection.db().lastError()));
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    const auto lookUp = [&] {
        if (!query.prepare(selectColumns +
                           QStringLiteral(" WHERE substr(GameDate, 1, 10) = ? ORDER BY rowid LIMIT 1")))
            return false;
        query.addBindValue(date.toString(Qt::ISODate));
        return query.exec();
    };
    if (!RunRecovering(query, path, lookUp))
        return Result::failure(readFailureMessage(path, query.lastError()));
    if (!query.next()) {
        if (query.lastError().isValid())
            return Result::failure(sqlMessage(path, QStringLiteral("read"), query.lastError()));
        return std::optional<DrawingRecord>();
    }
    return std::optional<DrawingRecord>(recordFromQuery(query));
}

namespace {

QString systemReason(int error)
{
    if (error == ENOSPC)
        return QStringLiteral("the disk is full");
    if (error == EDQUOT)
        return QStringLiteral("the disk quota is used up");
    return QString::fromLocal8Bit(std::strerror(error));
}

// A file descriptor closed at the end of its scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now, reporting close's own error (a delayed write error on some file systems).
    int closeChecked()
    {
        const int result = ::close(std::exchange(m_fd, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// Copies the open file in to target through a temporary file in target's folder
// that gets in's permissions, is flushed to disk and then renamed over target:
// target is either the old file or a complete, durable copy. Any failure
// removes the temporary file and comes back as the system's reason.
Status copyReplacing(QFile& in, const QString& target)
{
    const auto failed = [&](const QString& reason) {
        return Status::failure(QStringLiteral("Could not write the backup file \"%1\": %2.")
                                   .arg(QDir::toNativeSeparators(target), reason));
    };
    struct stat source
    {
    };
    if (!in.seek(0) || ::fstat(in.handle(), &source) != 0)
        return Status::failure(QStringLiteral("Could not read the history file \"%1\" to back it up: %2")
                                   .arg(QDir::toNativeSeparators(in.fileName()), in.errorString()));

    QByteArray tempName = QFile::encodeName(target) + QByteArrayLiteral(".XXXXXX");
    FileDescriptor out(::mkostemp(tempName.data(), O_CLOEXEC));
    if (out.get() < 0)
        return failed(systemReason(errno));
    bool keepTemp = false;
    const auto removeTemp = qScopeGuard([&] {
        if (!keepTemp)
            ::unlink(tempName.constData());
    });
    // mkstemp makes the file private; the backup holds the same drawings as the
    // history, so it gets the history's permissions, no more and no less.
    if (::fchmod(out.get(), source.st_mode & 07777) != 0)
        return failed(systemReason(errno));

    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(buffer.data(), buffer.size());
        if (read < 0)
            return Status::failure(QStringLiteral("Could not read the history file \"%1\" to back it up: %2")
                                       .arg(QDir::toNativeSeparators(in.fileName()), in.errorString()));
        if (read == 0)
            break;
        for (qint64 done = 0; done < read;) {
            const ssize_t written =
                ::write(out.get(), buffer.constData() + done, static_cast<size_t>(read - done));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return failed(systemReason(errno));
            }
            done += written;
        }
    }
    // A copy that is not on the disk is no backup: a failed flush fails the backup.
    if (::fdatasync(out.get()) != 0)
        return failed(systemReason(errno));
    if (const int error = out.closeChecked(); error != 0)
        return failed(systemReason(error));
    if (::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0)
        return failed(systemReason(errno));
    keepTemp = true;
    // The rename itself is durable only once the folder is flushed.
    FileDescriptor folder(::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0 || ::fsync(folder.get()) != 0)
        return failed(systemReason(errno));
    return Status();
}

// A history in WAL mode keeps committed drawings in "<file>-wal" until a
// checkpoint copies them into the file, so a copy of the file alone would miss
// them. Brings the file up to date and empties the WAL; must run before the
// write lock is taken (a checkpoint cannot run inside a transaction).
Status checkpointWal(QSqlDatabase& db, const QString& path)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode")) || !query.next())
        return Status::failure(sqlMessage(path, QStringLiteral("read"), query.lastError()));
    if (query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return Status();
    query.finish();
    // Row: busy (1 when it could not complete), frames in the WAL, frames copied.
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !query.next())
        return Status::failure(sqlMessage(path, QStringLiteral("bring up to date"), query.lastError()));
    if (query.value(0).toInt() != 0 || query.value(1).toInt() != query.value(2).toInt())
        return Status::failure(
            QStringLiteral("The history file \"%1\" keeps recent changes in its write-ahead log, and another "
                           "program is using it, so they could not be written into the file for the backup. "
                           "Close the other program and try again.")
                .arg(QDir::toNativeSeparators(path)));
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

Status HistoryStore::AppendDrawing(const DrawingRecord& drawing) const
{
    return AppendDrawings({drawing});
}

Status HistoryStore::AppendDrawings(const QList<DrawingRecord>& drawings) const
{
    const QString path = databasePath();
    if (Status usable = checkHistoryFile(path); !usable)
        return usable;
    if (drawings.isEmpty())
        return Status();
    const QString notStored = drawings.size() == 1 ? QStringLiteral("The drawing was not stored.")
                                                   : QStringLiteral("No drawing was stored.");
    for (const DrawingRecord& drawing : drawings) {
        if (!drawing.GameDate.isValid())
            return Status::failure(QStringLiteral("A drawing has no valid date; nothing was stored."));
    }
    // SQLite opens a file it may not write read-only without a word and fails only
    // at the insert, after the backup has been replaced: find that out first.
    // The same handle makes the backup copy and stays open until the connection
    // has closed, because closing any handle of the file would drop the POSIX
    // locks that SQLite holds on it for this process.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return Status::failure(QStringLiteral("The history file \"%1\" cannot be written: %2\n%3")
                                   .arg(QDir::toNativeSeparators(path), file.errorString(), notStored));

    ScopedConnection connection(path, false);
    QSqlDatabase& db = connection.db();
    if (!db.isOpen())
        return Status::failure(sqlMessage(path, QStringLiteral("open"), db.lastError()));
    if (Status upToDate = checkpointWal(db, path); !upToDate)
        return Status::failure(upToDate.error() + QLatin1Char('\n') + notStored);

    // BEGIN IMMEDIATE takes the write lock (recovering any interrupted earlier
    // write first), so the file copied below is complete and nobody else changes
    // it until the new rows are committed.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return Status::failure(sqlMessage(path, QStringLiteral("write to"), query.lastError()));
    auto rollback = [&] { QSqlQuery(db).exec(QStringLiteral("ROLLBACK")); };
    auto failWith = [&](const QString& action) {
        const QSqlError error = query.lastError();
        rollback();
        return Status::failure(sqlMessage(path, action, error));
    };

    // Make sure the file really is a history database before backing it up.
    if (!query.exec(QStringLiteral("SELECT count(*) FROM GameData")))
        return failWith(QStringLiteral("read"));
    query.finish();
    // Another program may have written to the WAL between the checkpoint and the lock.
    if (!walIsEmpty(path)) {
        rollback();
        return Status::failure(
            QStringLiteral("Another program changed the history file \"%1\" while the backup "
                           "was being prepared. Try again.\n%2")
                .arg(QDir::toNativeSeparators(path), notStored));
    }

    if (Status backup = copyReplacing(file, backupPath()); !backup) {
        rollback();
        return Status::failure(backup.error() + QLatin1Char('\n') + notStored);
    }

    if (!query.prepare(QStringLiteral("INSERT INTO GameData (GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, "
                                      "LumoBall) VALUES (?, ?, ?, ?, ?, ?, ?)")))
        return failWith(QStringLiteral("write to"));
    for (const DrawingRecord& drawing : drawings) {
        query.bindValue(0, drawing.GameDate.toString(Qt::ISODate));
        int column = 1;
        for (int ball : drawing.mainBalls())
            query.bindValue(column++, ball);
        query.bindValue(column, drawing.LumoBall);
        if (!query.exec())
            return failWith(QStringLiteral("write to"));
    }
    query.finish();
    if (!query.exec(QStringLiteral("COMMIT")))
        return failWith(QStringLiteral("write to"));
    return Status();
}

} // namespace lumo
