#include "HistoryStore.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <limits>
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

// A ball value as stored; anything that is not a number within int range reads
// as 0, which every range check refuses.
int ballValue(const QVariant& value)
{
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    return ok && number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()
               ? static_cast<int>(number)
               : 0;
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
    if (!QFileInfo::exists(path)) {
        closeReadBinding();
        return Expected<QList<DrawingRecord>>::failure(missingFileMessage(path));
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
        return Expected<QList<DrawingRecord>>::failure(
            sqlMessage(path, QStringLiteral("read"), query.lastError()));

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
    if (!QFileInfo::exists(path))
        return Result::failure(missingFileMessage(path));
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
        return Result::failure(sqlMessage(path, QStringLiteral("read"), query.lastError()));
    if (!query.next()) {
        if (query.lastError().isValid())
            return Result::failure(sqlMessage(path, QStringLiteral("read"), query.lastError()));
        return std::optional<DrawingRecord>();
    }
    return std::optional<DrawingRecord>(recordFromQuery(query));
}

namespace {

// Copies the open file in to target through a temporary file in target's
// folder that is flushed to disk and then renamed over target, so target is
// either the old file or a complete copy.
Status copyReplacing(QFile& in, const QString& target)
{
    if (!in.seek(0))
        return Status::failure(QStringLiteral("Could not read the history file \"%1\" to back it up: %2")
                                   .arg(QDir::toNativeSeparators(in.fileName()), in.errorString()));
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    auto failed = [&](const QString& reason) {
        out.cancelWriting();
        return Status::failure(QStringLiteral("Could not write the backup file \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(target), reason));
    };
    if (!out.open(QIODevice::WriteOnly))
        return failed(out.errorString());
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(buffer.data(), buffer.size());
        if (read < 0)
            return failed(in.errorString());
        if (read == 0)
            break;
        if (out.write(buffer.constData(), read) != read)
            return failed(out.errorString());
    }
    if (!out.commit())
        return Status::failure(QStringLiteral("Could not write the backup file \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(target), out.errorString()));
    return Status();
}

} // namespace

Status HistoryStore::AppendDrawing(const DrawingRecord& drawing) const
{
    const QString path = databasePath();
    if (!QFileInfo::exists(path))
        return Status::failure(missingFileMessage(path));
    if (!drawing.GameDate.isValid())
        return Status::failure(QStringLiteral("The drawing has no valid date; nothing was stored."));
    // SQLite opens a file it may not write read-only without a word and fails only
    // at the insert, after the backup has been replaced: find that out first.
    // The same handle makes the backup copy and stays open until the connection
    // has closed, because closing any handle of the file would drop the POSIX
    // locks that SQLite holds on it for this process.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return Status::failure(
            QStringLiteral("The history file \"%1\" cannot be written: %2\nThe drawing was not stored.")
                .arg(QDir::toNativeSeparators(path), file.errorString()));

    ScopedConnection connection(path, false);
    QSqlDatabase& db = connection.db();
    if (!db.isOpen())
        return Status::failure(sqlMessage(path, QStringLiteral("open"), db.lastError()));

    // BEGIN IMMEDIATE takes the write lock (recovering any interrupted earlier
    // write first), so the file copied below is complete and nobody else changes
    // it until the new row is committed.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return Status::failure(sqlMessage(path, QStringLiteral("write to"), query.lastError()));
    auto rollback = [&] { QSqlQuery(db).exec(QStringLiteral("ROLLBACK")); };

    // Make sure the file really is a history database before backing it up.
    if (!query.exec(QStringLiteral("SELECT count(*) FROM GameData"))) {
        const QSqlError error = query.lastError();
        rollback();
        return Status::failure(sqlMessage(path, QStringLiteral("read"), error));
    }
    query.finish();

    if (Status backup = copyReplacing(file, backupPath()); !backup) {
        rollback();
        return Status::failure(backup.error() + QStringLiteral("\nThe drawing was not stored."));
    }

    if (!query.prepare(QStringLiteral("INSERT INTO GameData (GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, "
                                      "LumoBall) VALUES (?, ?, ?, ?, ?, ?, ?)"))) {
        const QSqlError error = query.lastError();
        rollback();
        return Status::failure(sqlMessage(path, QStringLiteral("write to"), error));
    }
    query.addBindValue(drawing.GameDate.toString(Qt::ISODate));
    for (int ball : drawing.mainBalls())
        query.addBindValue(ball);
    query.addBindValue(drawing.LumoBall);
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        rollback();
        return Status::failure(sqlMessage(path, QStringLiteral("write to"), error));
    }
    query.finish();
    if (!query.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = query.lastError();
        rollback();
        return Status::failure(sqlMessage(path, QStringLiteral("write to"), error));
    }
    return Status();
}

} // namespace lumo
