#include "HistoryStore.h"

#include "DrawingValidity.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sqlite3.h>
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
// general date parser, which would dominate the time of a history load. Char is
// a UTF-16 or UTF-8 code unit: the text comes from Qt or from SQLite itself.
template <typename Char> QDate isoDateOf(const Char* text, qsizetype size)
{
    if (!text || size < 10 || text[4] != Char('-') || text[7] != Char('-'))
        return QDate();
    auto digits = [&](qsizetype from, qsizetype count) {
        int number = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const auto c = text[i];
            if (c < Char('0') || c > Char('9'))
                return -1;
            number = number * 10 + int(c - Char('0'));
        }
        return number;
    };
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return QDate();
    return QDate(year, month, day); // invalid when the numbers name no day
}

QDate isoDate(const QVariant& value)
{
    const QString text = value.toString();
    return isoDateOf(text.utf16(), text.size());
}

// "YYYY-MM-DD" without the general formatter, which would dominate the time of
// storing a large import.
QString isoDateText(QDate date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    return QString::fromLatin1(text);
}

// A ball value as stored, by its storage class. A whole number beyond int reads
// as INT_MAX (outside every range); NULL, text that is no whole number and
// fractions such as 1.5 read as NotAWholeValue, never rounded or defaulted into
// a ball.
int ballFromInteger(qlonglong number)
{
    if (number < std::numeric_limits<int>::min() + 1 || number > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(number);
}

int ballFromReal(double number)
{
    if (!std::isfinite(number) || std::trunc(number) != number)
        return NotAWholeValue;
    return std::abs(number) < 1e15 ? ballFromInteger(static_cast<qlonglong>(number))
                                   : std::numeric_limits<int>::max();
}

int ballFromText(const QString& text)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    // toLongLong takes surrounding blanks; a stored " 7" is not a number.
    if (!ok || text.trimmed() != text)
        return NotAWholeValue;
    return ballFromInteger(number);
}

int ballValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return ballFromInteger(value.toLongLong());
    case QMetaType::Double:
        return ballFromReal(value.toDouble());
    case QMetaType::QString:
        return ballFromText(value.toString());
    default:
        return NotAWholeValue;
    }
}

// The same for a column of a row SQLite has just stepped to.
int ballValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return ballFromInteger(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return ballFromReal(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return ballFromText(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                              sqlite3_column_bytes(statement, column)));
    default: // NULL, BLOB
        return NotAWholeValue;
    }
}

DrawingRecord recordFromStatement(sqlite3_stmt* statement, int first)
{
    DrawingRecord record;
    const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(statement, first));
    record.GameDate = isoDateOf(date, date ? sqlite3_column_bytes(statement, first) : 0);
    record.Ball1 = ballValue(statement, first + 1);
    record.Ball2 = ballValue(statement, first + 2);
    record.Ball3 = ballValue(statement, first + 3);
    record.Ball4 = ballValue(statement, first + 4);
    record.Ball5 = ballValue(statement, first + 5);
    record.LumoBall = ballValue(statement, first + 6);
    return record;
}

// The stored texts of the values of a row just read into record that record
// does not hold as they are: an unreadable date, a ball that is no whole number
// or lies beyond int.
QList<StoredText> storedTextsOf(sqlite3_stmt* statement, int first, const DrawingRecord& record)
{
    QList<StoredText> texts;
    auto keep = [&](int column) {
        const int at = first + column;
        if (sqlite3_column_type(statement, at) == SQLITE_NULL) {
            texts.append({column, true, QString()});
            return;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, at));
        texts.append(
            {column, false, QString::fromUtf8(text, text ? sqlite3_column_bytes(statement, at) : 0)});
    };
    if (!record.GameDate.isValid())
        keep(0);
    const std::array<int, 6> balls{record.Ball1, record.Ball2, record.Ball3,
                                   record.Ball4, record.Ball5, record.LumoBall};
    for (int k = 0; k < 6; ++k) {
        if (balls[std::size_t(k)] == NotAWholeValue ||
            balls[std::size_t(k)] == std::numeric_limits<int>::max())
            keep(k + 1);
    }
    return texts;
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

// Which file a path names at the moment: device and inode, zero when none.
std::pair<quint64, quint64> fileIdentity(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {0, 0};
    return {quint64(info.st_dev), quint64(info.st_ino)};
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
      m_readPath(std::move(other.m_readPath)), m_readFile(other.m_readFile)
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
        m_readFile = other.m_readFile;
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

Status
HistoryStore::readEachRow(const std::function<void(qint64, const DrawingRecord&, QList<StoredText>&&)>& take,
                          bool texts)
{
    const QString path = databasePath();
    if (Status usable = checkHistoryFile(path); !usable) {
        closeReadBinding();
        return usable;
    }
    // The binding stays open between reads; it is reopened only when the path it
    // names has changed, another file has been put in its place (an undo, here
    // or in another program) or a previous open failed.
    const std::pair<quint64, quint64> identity = fileIdentity(path);
    if (!m_readConnection.isEmpty() && (m_readPath != path || m_readFile != identity ||
                                        !QSqlDatabase::database(m_readConnection, false).isOpen()))
        closeReadBinding();
    if (m_readConnection.isEmpty()) {
        m_readConnection = nextConnectionName("read");
        m_readPath = path;
        m_readFile = identity;
        QSqlDatabase db = openConnection(m_readConnection, path, true);
        if (!db.isOpen()) {
            const QSqlError error = db.lastError();
            db = QSqlDatabase();
            closeReadBinding();
            return Status::failure(sqlMessage(path, QStringLiteral("open"), error));
        }
    }

    // A first look through Qt finds a missing table, a file that is no database
    // and a journal left by an interrupted write (rolled back here).
    const QSqlDatabase db = QSqlDatabase::database(m_readConnection, false);
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!RunRecovering(query, path,
                           [&] { return query.exec(QStringLiteral("SELECT count(*) FROM GameData")); }))
            return Status::failure(readFailureMessage(path, query.lastError()));
    }
    // The rows themselves straight from SQLite: Qt's copy of every value into a
    // variant would take several times as long as SQLite's own work.
    const QVariant handle = db.driver()->handle();
    sqlite3* connection = qstrcmp(handle.typeName(), "sqlite3*") == 0
                              ? *static_cast<sqlite3* const*>(handle.constData())
                              : nullptr;
    if (!connection)
        return Status::failure(
            QStringLiteral("Could not read the history file \"%1\": the database driver is not SQLite's.")
                .arg(QDir::toNativeSeparators(path)));
    sqlite3_stmt* statement = nullptr;
    const auto finalize = qScopeGuard([&] { sqlite3_finalize(statement); });
    const auto failure = [&] {
        return Status::failure(
            QStringLiteral("Could not read the history file \"%1\": %2")
                .arg(QDir::toNativeSeparators(path), QString::fromUtf8(sqlite3_errmsg(connection))));
    };
    if (sqlite3_prepare_v2(
            connection,
            "SELECT rowid, GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, LumoBall FROM GameData "
            "ORDER BY rowid",
            -1, &statement, nullptr) != SQLITE_OK)
        return failure();
    for (;;) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE)
            return Status();
        if (step != SQLITE_ROW)
            return failure();
        const DrawingRecord record = recordFromStatement(statement, 1);
        take(sqlite3_column_int64(statement, 0), record,
             texts ? storedTextsOf(statement, 1, record) : QList<StoredText>());
    }
}

Expected<QList<DrawingRecord>> HistoryStore::ReadDrawings()
{
    QList<DrawingRecord> drawings;
    if (Status read = readEachRow(
            [&](qint64, const DrawingRecord& drawing, QList<StoredText>&&) { drawings.append(drawing); });
        !read)
        return Expected<QList<DrawingRecord>>::failure(read.error());
    return drawings;
}

Expected<QList<StoredDrawing>> HistoryStore::ReadStoredRows()
{
    QList<StoredDrawing> rows;
    const Status read = readEachRow(
        [&](qint64 rowid, const DrawingRecord& drawing, QList<StoredText>&& texts) {
            rows.append(StoredDrawing{rowid, drawing, std::move(texts)});
        },
        true);
    if (!read)
        return Expected<QList<StoredDrawing>>::failure(read.error());
    return rows;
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

// A copy of an open file written to a temporary file in the target's folder and
// flushed to disk, renamed over the target only by commit(): until then the
// target is untouched, and a copy that is never committed is removed.
class PendingCopy
{
public:
    // what names the target in messages ("backup file", "history file").
    PendingCopy(QString target, QString what) : m_target(std::move(target)), m_what(std::move(what)) {}
    ~PendingCopy()
    {
        if (!m_tempName.isEmpty() && !m_committed)
            ::unlink(m_tempName.constData());
    }
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    // Copies in, giving the copy the permissions mode.
    Status write(QFile& in, mode_t mode)
    {
        if (!in.seek(0))
            return readFailure(in);
        m_tempName = QFile::encodeName(m_target) + QByteArrayLiteral(".XXXXXX");
        FileDescriptor out(::mkostemp(m_tempName.data(), O_CLOEXEC));
        if (out.get() < 0) {
            m_tempName.clear();
            return failed(systemReason(errno));
        }
        // mkstemp makes the file private; the caller says what it must be.
        if (::fchmod(out.get(), mode & 07777) != 0)
            return failed(systemReason(errno));

        QByteArray buffer(1 << 16, Qt::Uninitialized);
        for (;;) {
            const qint64 read = in.read(buffer.data(), buffer.size());
            if (read < 0)
                return readFailure(in);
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
        // A copy that is not on the disk is no copy: a failed flush fails it.
        if (::fdatasync(out.get()) != 0)
            return failed(systemReason(errno));
        if (const int error = out.closeChecked(); error != 0)
            return failed(systemReason(error));
        return Status();
    }

    // Whether the copy has been renamed over the target.
    bool committed() const { return m_committed; }

    // Renames the copy over the target and flushes the folder, which makes the
    // rename itself durable.
    Status commit()
    {
        if (::rename(m_tempName.constData(), QFile::encodeName(m_target).constData()) != 0)
            return failed(systemReason(errno));
        m_committed = true;
        FileDescriptor folder(::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                                     O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0 || ::fsync(folder.get()) != 0)
            return failed(systemReason(errno));
        return Status();
    }

private:
    Status failed(const QString& reason) const
    {
        return Status::failure(QStringLiteral("Could not write the %1 \"%2\": %3.")
                                   .arg(m_what, QDir::toNativeSeparators(m_target), reason));
    }
    Status readFailure(const QFile& in) const
    {
        return Status::failure(QStringLiteral("Could not read \"%1\" to copy it to the %2 \"%3\": %4")
                                   .arg(QDir::toNativeSeparators(in.fileName()), m_what,
                                        QDir::toNativeSeparators(m_target), in.errorString()));
    }

    QString m_target;
    QString m_what;
    QByteArray m_tempName;
    bool m_committed = false;
};

// Copies the open history file in to target, the backup: target is either the
// old file or a complete, durable copy. The backup holds the same drawings as
// the history, so it gets the history's permissions, no more and no less. Any
// failure removes the temporary file and comes back as the system's reason.
Status copyReplacing(QFile& in, const QString& target)
{
    struct stat source
    {
    };
    if (!in.seek(0) || ::fstat(in.handle(), &source) != 0)
        return Status::failure(QStringLiteral("Could not read the history file \"%1\" to back it up: %2")
                                   .arg(QDir::toNativeSeparators(in.fileName()), in.errorString()));
    PendingCopy copy(target, QStringLiteral("backup file"));
    if (Status written = copy.write(in, source.st_mode); !written)
        return written;
    return copy.commit();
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
    return AppendDrawings(drawings.size(), [&drawings](qsizetype i) { return drawings.at(i); });
}

Status HistoryStore::AppendDrawings(qsizetype count,
                                    const std::function<DrawingRecord(qsizetype)>& drawingAt) const
{
    const QString path = databasePath();
    if (Status usable = checkHistoryFile(path); !usable)
        return usable;
    if (count <= 0)
        return Status();
    const QString notStored =
        count == 1 ? QStringLiteral("The drawing was not stored.") : QStringLiteral("No drawing was stored.");
    for (qsizetype i = 0; i < count; ++i) {
        if (!drawingAt(i).GameDate.isValid())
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

    // Many rows per statement, bound by name: Qt's own work for each statement
    // and for each positional value (it makes up a name for it) would cost
    // several times SQLite's insert when a whole file is imported.
    constexpr qsizetype RowsPerStatement = 64;
    static const QStringList names = [] {
        QStringList all;
        for (qsizetype row = 0; row < RowsPerStatement; ++row) {
            for (int column = 0; column < 7; ++column)
                all.append(QStringLiteral(":v%1_%2").arg(row).arg(column));
        }
        return all;
    }();
    const auto insertFor = [](qsizetype rows) {
        QString statement = QStringLiteral(
            "INSERT INTO GameData (GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, LumoBall) VALUES ");
        for (qsizetype row = 0; row < rows; ++row) {
            statement += row == 0 ? QStringLiteral("(") : QStringLiteral(", (");
            for (int column = 0; column < 7; ++column) {
                statement += names.at(row * 7 + column);
                statement += column < 6 ? QStringLiteral(", ") : QStringLiteral(")");
            }
        }
        return statement;
    };
    qsizetype prepared = 0; // the rows of the statement query holds
    for (qsizetype first = 0; first < count; first += RowsPerStatement) {
        const qsizetype rows = std::min(RowsPerStatement, count - first);
        if (rows != prepared) {
            query.finish();
            if (!query.prepare(insertFor(rows)))
                return failWith(QStringLiteral("write to"));
            prepared = rows;
        }
        for (qsizetype row = 0; row < rows; ++row) {
            const DrawingRecord drawing = drawingAt(first + row);
            const qsizetype at = row * 7;
            query.bindValue(names.at(at), isoDateText(drawing.GameDate));
            qsizetype column = 1;
            for (int ball : drawing.mainBalls())
                query.bindValue(names.at(at + column++), ball);
            query.bindValue(names.at(at + column), drawing.LumoBall);
        }
        if (!query.exec())
            return failWith(QStringLiteral("write to"));
    }
    query.finish();
    if (!query.exec(QStringLiteral("COMMIT")))
        return failWith(QStringLiteral("write to"));
    return Status();
}

namespace {

QString notABackupMessage(const QString& backup, const QString& reason)
{
    return QStringLiteral("The backup file \"%1\" is not a history file (%2), so it cannot be put back.")
        .arg(QDir::toNativeSeparators(backup), reason);
}

} // namespace

Expected<QList<DrawingRecord>> HistoryStore::ReadBackup() const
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
        return Result::failure(notABackupMessage(backup, connection.db().lastError().text().trimmed()));
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    if (!query.exec(selectColumns + QStringLiteral(" ORDER BY rowid")))
        return Result::failure(notABackupMessage(backup, query.lastError().text().trimmed()));
    QList<DrawingRecord> drawings;
    while (query.next())
        drawings.append(recordFromQuery(query));
    if (query.lastError().isValid())
        return Result::failure(notABackupMessage(backup, query.lastError().text().trimmed()));
    return drawings;
}

Status HistoryStore::RestoreBackup()
{
    // The binding would go on reading the file that is about to be replaced.
    closeReadBinding();
    const QString path = databasePath();
    if (Status usable = checkHistoryFile(path); !usable)
        return usable;
    const QString backup = backupPath();
    if (const auto drawings = ReadBackup(); !drawings)
        return Status::failure(drawings.error());
    const QString unchanged = QStringLiteral("Nothing was changed.");

    // As for an append: a history that cannot be written is refused before
    // anything is touched, and this handle stays open until the connection has
    // closed, so that SQLite's locks on the file hold.
    QFile history(path);
    if (!history.open(QIODevice::ReadWrite))
        return Status::failure(QStringLiteral("The history file \"%1\" cannot be written: %2\n%3")
                                   .arg(QDir::toNativeSeparators(path), history.errorString(), unchanged));
    QFile old(backup);
    if (!old.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("The backup file \"%1\" cannot be read: %2\n%3")
                                   .arg(QDir::toNativeSeparators(backup), old.errorString(), unchanged));

    ScopedConnection connection(path, false);
    QSqlDatabase& db = connection.db();
    if (!db.isOpen())
        return Status::failure(sqlMessage(path, QStringLiteral("open"), db.lastError()));
    if (Status upToDate = checkpointWal(db, path); !upToDate)
        return Status::failure(upToDate.error() + QLatin1Char('\n') + unchanged);
    // The write lock: no append can run between the copies and the renames, so
    // the history copied into the backup is complete and stays the latest.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return Status::failure(sqlMessage(path, QStringLiteral("write to"), query.lastError()));
    const auto release = qScopeGuard([&] { QSqlQuery(db).exec(QStringLiteral("ROLLBACK")); });
    if (!query.exec(QStringLiteral("SELECT count(*) FROM GameData")))
        return Status::failure(sqlMessage(path, QStringLiteral("read"), query.lastError()));
    query.finish();
    if (!walIsEmpty(path))
        return Status::failure(
            QStringLiteral("Another program changed the history file \"%1\" while the undo "
                           "was being prepared. Try again.\n%2")
                .arg(QDir::toNativeSeparators(path), unchanged));

    struct stat historyInfo
    {
    };
    struct stat backupInfo
    {
    };
    if (::fstat(history.handle(), &historyInfo) != 0 || ::fstat(old.handle(), &backupInfo) != 0)
        return Status::failure(QStringLiteral("Could not read the permissions of \"%1\" and \"%2\": %3\n%4")
                                   .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(backup),
                                        systemReason(errno), unchanged));
    // Both copies are complete and on the disk before either file is replaced.
    PendingCopy newHistory(path, QStringLiteral("history file"));
    if (Status written = newHistory.write(old, historyInfo.st_mode); !written)
        return Status::failure(written.error() + QLatin1Char('\n') + unchanged);
    PendingCopy newBackup(backup, QStringLiteral("backup file"));
    if (Status written = newBackup.write(history, backupInfo.st_mode); !written)
        return Status::failure(written.error() + QLatin1Char('\n') + unchanged);

    // The history first: should the second rename fail, the undo has been done
    // and only the way back to the undone change is lost.
    if (Status replaced = newHistory.commit(); !replaced)
        return Status::failure(
            replaced.error() + QLatin1Char('\n') +
            (newHistory.committed() ? QStringLiteral("The backup was not replaced.") : unchanged));
    if (Status replaced = newBackup.commit(); !replaced && !newBackup.committed())
        return Status::failure(
            QStringLiteral(
                "The history was put back as it was before the last change, but the backup could not "
                "be replaced by the history as it was, so this undo cannot be undone: %1")
                .arg(replaced.error()));
    return Status();
}

} // namespace lumo
