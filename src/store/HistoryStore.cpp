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
#include <optional>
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

constexpr int SqliteNotADatabase = 26; // SQLITE_NOTADB; extended codes keep it in the low byte

bool isNoHistoryTable(const QSqlError& error)
{
    return error.databaseText().trimmed().startsWith(QLatin1String("no such table"));
}

// Why SQLite refused, in words: SQLite's "file is not a database" and the
// driver's "Unable to execute statement" say nothing a user can act on.
QString sqliteReason(const QSqlError& error)
{
    if ((error.nativeErrorCode().toInt() & 0xff) == SqliteNotADatabase)
        return QStringLiteral("not a SQLite database");
    if (isNoHistoryTable(error))
        return QStringLiteral("it holds no table GameData of drawings");
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QString sqlMessage(const QString& path, const QString& action, const QSqlError& error)
{
    if ((error.nativeErrorCode().toInt() & 0xff) == SqliteNotADatabase || isNoHistoryTable(error))
        return QStringLiteral("\"%1\" is not a Lumoria history file (%2).")
            .arg(QDir::toNativeSeparators(path), sqliteReason(error));
    return QStringLiteral("Could not %1 the history file \"%2\": %3")
        .arg(action, QDir::toNativeSeparators(path), sqliteReason(error));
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
      m_readPath(std::move(other.m_readPath)), m_readFile(other.m_readFile), m_notes(std::move(other.m_notes))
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
        m_notes = std::move(other.m_notes);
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

QString HistoryStore::HistoryTarget(const QString& historyPath)
{
    const QFileInfo info(historyPath);
    if (info.isSymLink()) {
        if (const QString target = info.canonicalFilePath(); !target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

QString HistoryStore::BackupPathFor(const QString& historyPath)
{
    const QFileInfo info(HistoryTarget(historyPath));
    const QString name = info.fileName();
    QString backupName;
    if (name.compare(QLatin1String(DatabaseName), Qt::CaseInsensitive) == 0)
        backupName = QLatin1String(BackupName);
    else if (name.size() > 4 && name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        backupName = name.chopped(4) + QStringLiteral(".bak");
    else
        backupName = name + QStringLiteral(".bak");
    const QDir folder = info.absoluteDir();
    const QString found = FindFileNoCase(folder, backupName);
    return found.isEmpty() ? folder.absoluteFilePath(backupName) : found;
}

QString HistoryStore::backupPath() const
{
    return BackupPathFor(databasePath());
}

QString HistoryStore::TakeNotes() const
{
    return std::exchange(m_notes, QString());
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

// Owner, group and permissions a file is to have.
struct FileOwner
{
    uid_t user = 0;
    gid_t group = 0;
    mode_t mode = 0;

    static FileOwner of(const struct stat& info) { return {info.st_uid, info.st_gid, info.st_mode & 07777}; }
};

// Gives the open file fd the owner, group and permissions wanted. Only root
// may give a file away, so a different owner may not be possible: then the
// file keeps its own and the returned note says so (empty when all was kept).
QString applyOwner(int fd, const FileOwner& wanted, const QString& what, const QString& path)
{
    struct stat now
    {
    };
    QString note;
    if (::fstat(fd, &now) == 0 && (now.st_uid != wanted.user || now.st_gid != wanted.group) &&
        ::fchown(fd, wanted.user, wanted.group) != 0)
        note =
            QStringLiteral("The %1 \"%2\" could not be given back its owner and group (user %3, group %4): "
                           "%5. It now belongs to user %6, group %7.")
                .arg(what, QDir::toNativeSeparators(path))
                .arg(wanted.user)
                .arg(wanted.group)
                .arg(systemReason(errno))
                .arg(now.st_uid)
                .arg(now.st_gid);
    // fchown clears the set-user and set-group bits, so the mode comes after it.
    ::fchmod(fd, wanted.mode);
    return note;
}

void addNote(QString& notes, const QString& note)
{
    if (note.isEmpty())
        return;
    if (!notes.isEmpty())
        notes += QLatin1Char('\n');
    notes += note;
}

// Flushes a folder, which makes the renames in it durable.
int syncFolder(const QString& folderPath)
{
    FileDescriptor folder(
        ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0 || ::fsync(folder.get()) != 0)
        return errno;
    return 0;
}

// The temporary copies of a change are named "<target><infix>XXXXXX".
const QString backupCopyInfix = QStringLiteral(".");
const QString undoCopyInfix = QStringLiteral(".undo-");

// A copy of an open file written to a temporary file in the target's folder and
// flushed to disk, renamed over the target only by commit(): until then the
// target is untouched, and a copy that is neither committed nor kept is removed.
class PendingCopy
{
public:
    // what names the target in messages ("backup file", "history file").
    PendingCopy(QString target, QString what, const QString& infix = backupCopyInfix)
        : m_target(std::move(target)), m_what(std::move(what)), m_infix(infix)
    {
    }
    ~PendingCopy()
    {
        if (!m_tempName.isEmpty() && !m_committed && !m_kept)
            ::unlink(m_tempName.constData());
    }
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    // Copies in, giving the copy the owner (where it can; see applyOwner, whose
    // note goes to notes when given) and the permissions of owner.
    Status write(QFile& in, const FileOwner& owner, QString* notes = nullptr)
    {
        if (!in.seek(0))
            return readFailure(in);
        m_tempName = QFile::encodeName(m_target + m_infix) + QByteArrayLiteral("XXXXXX");
        FileDescriptor out(::mkostemp(m_tempName.data(), O_CLOEXEC));
        if (out.get() < 0) {
            m_tempName.clear();
            return failed(systemReason(errno));
        }
        // mkstemp makes the file private; the caller says what it must be.
        const QString note = applyOwner(out.get(), owner, m_what, m_target);
        if (notes)
            addNote(*notes, note);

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
    QString tempPath() const { return QFile::decodeName(m_tempName); }
    // Leaves the copy on the disk when this object goes.
    void keep() { m_kept = true; }

    // Renames the copy over the target and flushes the folder, which makes the
    // rename itself durable.
    Status commit()
    {
        if (::rename(m_tempName.constData(), QFile::encodeName(m_target).constData()) != 0)
            return failed(systemReason(errno));
        m_committed = true;
        if (const int error = syncFolder(QFileInfo(m_target).absolutePath()); error != 0)
            return failed(systemReason(error));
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
    QString m_infix;
    QByteArray m_tempName;
    bool m_committed = false;
    bool m_kept = false;
};

// Copies the open history file in to target, the backup: target is either the
// old file or a complete, durable copy. The backup holds the same drawings as
// the history, so it gets the history's owner (where it can) and permissions,
// no more and no less. Any failure removes the temporary file and comes back as
// the system's reason.
Status copyReplacing(QFile& in, const QString& target)
{
    struct stat source
    {
    };
    if (!in.seek(0) || ::fstat(in.handle(), &source) != 0)
        return Status::failure(QStringLiteral("Could not read the history file \"%1\" to back it up: %2")
                                   .arg(QDir::toNativeSeparators(in.fileName()), in.errorString()));
    PendingCopy copy(target, QStringLiteral("backup file"));
    if (Status written = copy.write(in, FileOwner::of(source)); !written)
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

// Under the write lock no other change is under way, so a temporary copy beside
// the history or its backup was left by a change that was killed. See
// HistoryStore::TidyInterruptedChanges. Returns the notes for the user.
QString tidyLeftovers(const QString& history, const QString& backup)
{
    const QFileInfo historyInfo(history);
    const QDir folder = historyInfo.absoluteDir();
    const QString backupPrefix = QFileInfo(backup).fileName() + backupCopyInfix;
    const QString undoPrefix = historyInfo.fileName() + undoCopyInfix;
    QString notes;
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
        // A partial or finished copy of what the files hold: nothing to lose.
        if (historyBytes->startsWith(copy) || backupBytes->startsWith(copy)) {
            ::unlink(QFile::encodeName(path).constData());
            continue;
        }
        // An undo killed between its renames: both files hold one history and the
        // copy the other one. Made the backup again, it is as if the undo had not
        // started (or had finished), and an undo swaps them.
        if (*historyBytes == *backupBytes && QFileInfo(backup).isFile() &&
            ::rename(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()) == 0) {
            syncFolder(folder.absolutePath());
            backupBytes = copy;
            addNote(notes,
                    QStringLiteral("An undo of the history file \"%1\" was interrupted and left its copy "
                                   "\"%2\"; that copy is the backup \"%3\" again, so nothing is lost, and "
                                   "an undo puts it back.")
                        .arg(QDir::toNativeSeparators(history), entry, QDir::toNativeSeparators(backup)));
            continue;
        }
        addNote(notes,
                QStringLiteral("The file \"%1\" was left by a change of the history file \"%2\" that was "
                               "interrupted. It holds neither the history nor its backup, so it was kept: "
                               "look at it and remove it when it is not needed.")
                    .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(history)));
    }
    return notes;
}

// One change of the history under its write lock, the steps every writer
// shares. The file written is the history's target (a link's target, in the
// target's folder). It is opened for writing before anything else, because
// SQLite opens a file it may not write read-only without a word and fails only
// at the first write. That handle stays open until the connection has closed:
// closing any handle of the file would drop the POSIX locks that SQLite holds
// on it for this process. A session that is not committed is rolled back.
class WriteSession
{
public:
    // named: the history as the user named it (messages name it); notDone: the
    // sentence that ends a failure after the lock was asked for.
    WriteSession(QString named, QString notDone) : m_named(std::move(named)), m_notDone(std::move(notDone)) {}
    ~WriteSession()
    {
        if (m_locked)
            QSqlQuery(db()).exec(QStringLiteral("ROLLBACK"));
    }
    WriteSession(const WriteSession&) = delete;
    WriteSession& operator=(const WriteSession&) = delete;

    // Opens the file, brings a write-ahead log into it, takes the write lock,
    // makes sure the file is a history and, when tidy, tidies the leftovers of
    // interrupted changes (their notes go to notes).
    Status open(bool tidy, QString* notes)
    {
        if (Status usable = checkHistoryFile(m_named); !usable)
            return usable;
        m_target = HistoryStore::HistoryTarget(m_named);
        m_file.setFileName(m_target);
        if (!m_file.open(QIODevice::ReadWrite))
            return fail(QStringLiteral("The history file \"%1\" cannot be written: %2")
                            .arg(QDir::toNativeSeparators(m_named), m_file.errorString()));
        m_connection.emplace(m_target, false);
        if (!db().isOpen())
            return Status::failure(sqlMessage(m_named, QStringLiteral("open"), db().lastError()));
        if (Status upToDate = checkpointWal(db(), m_named); !upToDate)
            return fail(upToDate.error());
        // BEGIN IMMEDIATE takes the write lock (recovering any interrupted earlier
        // write first), so the file copied to the backup is complete and nobody
        // else changes it until this session ends.
        QSqlQuery query(db());
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return Status::failure(sqlMessage(m_named, QStringLiteral("write to"), query.lastError()));
        m_locked = true;
        // Another program's undo may have put another file in place while this
        // one waited for the lock, which it then holds on a file that is no
        // longer the history.
        struct stat held
        {
        };
        if (::fstat(m_file.handle(), &held) != 0 ||
            fileIdentity(m_target) != std::pair<quint64, quint64>(quint64(held.st_dev), quint64(held.st_ino)))
            return fail(QStringLiteral("Another program replaced the history file \"%1\" while this change "
                                       "waited for it. Try again.")
                            .arg(QDir::toNativeSeparators(m_named)));
        if (!query.exec(QStringLiteral("SELECT count(*) FROM GameData")))
            return Status::failure(sqlMessage(m_named, QStringLiteral("read"), query.lastError()));
        query.finish();
        // Another program may have written to the WAL between the checkpoint and the lock.
        if (!walIsEmpty(m_target))
            return fail(QStringLiteral("Another program changed the history file \"%1\" while the change "
                                       "was being prepared. Try again.")
                            .arg(QDir::toNativeSeparators(m_named)));
        if (tidy && notes)
            addNote(*notes, tidyLeftovers(m_target, backup()));
        return Status();
    }

    const QString& named() const { return m_named; }
    const QString& target() const { return m_target; }
    QString backup() const { return HistoryStore::BackupPathFor(m_target); }
    QFile& file() { return m_file; }
    QSqlDatabase& db() { return m_connection->db(); }

    // The drawings stored now, in store order.
    Expected<QList<DrawingRecord>> readRows()
    {
        QSqlQuery query(db());
        query.setForwardOnly(true);
        if (!query.exec(selectColumns + QStringLiteral(" ORDER BY rowid")))
            return Expected<QList<DrawingRecord>>::failure(
                sqlMessage(m_named, QStringLiteral("read"), query.lastError()));
        QList<DrawingRecord> rows;
        while (query.next())
            rows.append(recordFromQuery(query));
        if (query.lastError().isValid())
            return Expected<QList<DrawingRecord>>::failure(
                sqlMessage(m_named, QStringLiteral("read"), query.lastError()));
        return rows;
    }

    // message, then the sentence that says nothing was done.
    Status fail(const QString& message) const
    {
        return Status::failure(m_notDone.isEmpty() ? message : message + QLatin1Char('\n') + m_notDone);
    }

    Status commit()
    {
        QSqlQuery query(db());
        if (!query.exec(QStringLiteral("COMMIT")))
            return Status::failure(sqlMessage(m_named, QStringLiteral("write to"), query.lastError()));
        m_locked = false;
        return Status();
    }

private:
    QString m_named;
    QString m_notDone;
    QString m_target;
    // Declared before the connection, so that it closes after it.
    QFile m_file;
    std::optional<ScopedConnection> m_connection;
    bool m_locked = false;
};

} // namespace

Status HistoryStore::AppendDrawing(const DrawingRecord& drawing) const
{
    return AppendDrawings({drawing});
}

Status HistoryStore::AppendDrawings(const QList<DrawingRecord>& drawings) const
{
    return AppendDrawings(drawings.size(), [&drawings](qsizetype i) { return drawings.at(i); });
}

Status HistoryStore::AppendDrawings(qsizetype count, const std::function<DrawingRecord(qsizetype)>& drawingAt,
                                    const WriteCheck& check) const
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
    WriteSession session(path, notStored);
    if (Status opened = session.open(true, &m_notes); !opened)
        return opened;
    if (check) {
        const auto stored = session.readRows();
        if (!stored)
            return Status::failure(stored.error());
        if (Status accepted = check(*stored); !accepted)
            return accepted;
    }
    if (Status backup = copyReplacing(session.file(), session.backup()); !backup)
        return session.fail(backup.error());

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
    QSqlQuery query(session.db());
    const auto writeFailure = [&] {
        return Status::failure(sqlMessage(path, QStringLiteral("write to"), query.lastError()));
    };
    qsizetype prepared = 0; // the rows of the statement query holds
    for (qsizetype first = 0; first < count; first += RowsPerStatement) {
        const qsizetype rows = std::min(RowsPerStatement, count - first);
        if (rows != prepared) {
            query.finish();
            if (!query.prepare(insertFor(rows)))
                return writeFailure();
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
            return writeFailure();
    }
    query.finish();
    return session.commit();
}

Status HistoryStore::CheckWritable() const
{
    WriteSession session(databasePath(), QString());
    if (Status opened = session.open(false, nullptr); !opened)
        return opened;
    // The backup is written as a temporary copy beside it, then renamed into place.
    const QString backup = session.backup();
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

Status HistoryStore::TidyInterruptedChanges() const
{
    WriteSession session(databasePath(), QString());
    return session.open(true, &m_notes);
}

namespace {

QString notABackupMessage(const QString& backup, const QString& reason)
{
    return QStringLiteral("The backup file \"%1\" is not a history file (%2), so it cannot be put back.")
        .arg(QDir::toNativeSeparators(backup), reason);
}

QString dateText(const DrawingRecord& drawing)
{
    return drawing.GameDate.isValid() ? isoDateText(drawing.GameDate) : QStringLiteral("no date");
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
        return Result::failure(notABackupMessage(backup, sqliteReason(connection.db().lastError())));
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    if (!query.exec(selectColumns + QStringLiteral(" ORDER BY rowid")))
        return Result::failure(notABackupMessage(backup, sqliteReason(query.lastError())));
    QList<DrawingRecord> drawings;
    while (query.next())
        drawings.append(recordFromQuery(query));
    if (query.lastError().isValid())
        return Result::failure(notABackupMessage(backup, sqliteReason(query.lastError())));
    return drawings;
}

Status HistoryStore::CheckBackupBelongs(const QList<DrawingRecord>& history,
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

Status HistoryStore::RestoreBackup()
{
    // The binding would go on reading the file that is about to be replaced.
    closeReadBinding();
    const QString path = databasePath();
    if (Status usable = checkHistoryFile(path); !usable)
        return usable;
    // A backup that cannot be put back is refused before the history is touched.
    if (const auto drawings = ReadBackup(); !drawings)
        return Status::failure(drawings.error());
    const QString unchanged = QStringLiteral("Nothing was changed.");
    WriteSession session(path, unchanged);
    if (Status opened = session.open(true, &m_notes); !opened)
        return opened;
    const QString target = session.target();
    const QString backup = session.backup();

    // Under the lock nothing changes the two files until the swap is done, so
    // this is the comparison that counts (tidying may have changed the backup).
    const auto backupRows = ReadBackup();
    if (!backupRows)
        return Status::failure(backupRows.error());
    const auto historyRows = session.readRows();
    if (!historyRows)
        return Status::failure(historyRows.error());
    if (Status belongs = CheckBackupBelongs(*historyRows, *backupRows); !belongs)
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
