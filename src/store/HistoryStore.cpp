#include "HistoryStore.h"

#include "HistoryRows.h"
#include "SqliteFile.h"
#include "WriteSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <utility>

namespace lumo {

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

QString HistoryStore::findFileNoCase(const QDir& folder, const QString& name)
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
    const QString found = findFileNoCase(m_folder, QLatin1String(DatabaseName));
    return found.isEmpty() ? m_folder.absoluteFilePath(QLatin1String(DatabaseName)) : found;
}

QString HistoryStore::historyTarget(const QString& historyPath)
{
    const QFileInfo info(historyPath);
    if (info.isSymLink()) {
        if (const QString target = info.canonicalFilePath(); !target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

QString HistoryStore::backupPathFor(const QString& historyPath)
{
    const QFileInfo info(historyTarget(historyPath));
    const QString name = info.fileName();
    QString backupName;
    if (name.compare(QLatin1String(DatabaseName), Qt::CaseInsensitive) == 0)
        backupName = QLatin1String(BackupName);
    else if (name.size() > 4 && name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        backupName = name.chopped(4) + QStringLiteral(".bak");
    else
        backupName = name + QStringLiteral(".bak");
    const QDir folder = info.absoluteDir();
    const QString found = findFileNoCase(folder, backupName);
    return found.isEmpty() ? folder.absoluteFilePath(backupName) : found;
}

namespace {

QString CanonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

} // namespace

QStringList HistoryStore::backupOwners(const QString& backupPath)
{
    const QFileInfo backup(backupPath);
    const QString name = backup.fileName();
    QStringList owners;
    if (name.size() <= 4 || !name.endsWith(QLatin1String(".bak"), Qt::CaseInsensitive))
        return owners;
    const QString stem = name.chopped(4);
    const QString folderPath = CanonicalFolder(backup.absolutePath());
    const QDir folder(backup.absolutePath());
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(stem, Qt::CaseInsensitive) != 0 &&
            entry.compare(stem + QStringLiteral(".mdb"), Qt::CaseInsensitive) != 0)
            continue;
        const QString owner = folder.absoluteFilePath(entry);
        const QFileInfo ownBackup(backupPathFor(owner));
        if (ownBackup.fileName().compare(name, Qt::CaseInsensitive) == 0 &&
            CanonicalFolder(ownBackup.absolutePath()) == folderPath)
            owners << owner;
    }
    return owners;
}

QString HistoryStore::backupSharedWith(const QString& keptPath)
{
    const auto kept = fileIdentity(historyTarget(keptPath));
    const QStringList owners = backupOwners(backupPathFor(keptPath));
    // Only a database can be a history or a ticket book, whose change would
    // write the backup; a note named "NY-Lumo" beside NY-Lumo.mdb has none.
    for (const QString& owner : owners) {
        if (fileIdentity(owner) != kept && hasSqliteHeader(owner))
            return owner;
    }
    return QString();
}

QString HistoryStore::backupPath() const
{
    return backupPathFor(databasePath());
}

QString HistoryStore::takeNotes() const
{
    return std::exchange(m_notes, QString());
}

Status
HistoryStore::readEachRow(const std::function<void(qint64, const DrawingRecord&, QList<StoredText>&&)>& take,
                          bool texts)
{
    const QString path = databasePath();
    if (Status usable = checkStoredFile(path, HistoryFileKind()); !usable) {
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
            return Status::failure(sqlMessage(HistoryFileKind(), path, QStringLiteral("open"), error));
        }
    }

    // A first look through Qt finds a missing table, a file that is no database
    // and a journal left by an interrupted write (rolled back here).
    const QSqlDatabase db = QSqlDatabase::database(m_readConnection, false);
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!RunRecovering(query, path, [&] { return query.exec(HistoryFileKind().probeQuery); }))
            return Status::failure(readFailureMessage(path, query.lastError()));
    }
    return lumo::readStoredRows(db, path, take, texts);
}

Expected<GameEras> HistoryStore::readEras()
{
    return GameEras();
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

Expected<QList<StoredDrawing>> HistoryStore::readStoredRows()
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
    if (Status usable = checkStoredFile(path, HistoryFileKind()); !usable)
        return Result::failure(usable.error());
    if (!date.isValid())
        return std::optional<DrawingRecord>();

    ScopedConnection connection(path, true);
    if (!connection.db().isOpen())
        return Result::failure(
            sqlMessage(HistoryFileKind(), path, QStringLiteral("open"), connection.db().lastError()));
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    const auto lookUp = [&] {
        if (!query.prepare(selectDrawings +
                           QStringLiteral(" WHERE substr(GameDate, 1, 10) = ? ORDER BY rowid LIMIT 1")))
            return false;
        query.addBindValue(date.toString(Qt::ISODate));
        return query.exec();
    };
    if (!RunRecovering(query, path, lookUp))
        return Result::failure(readFailureMessage(path, query.lastError()));
    if (!query.next()) {
        if (query.lastError().isValid())
            return Result::failure(
                sqlMessage(HistoryFileKind(), path, QStringLiteral("read"), query.lastError()));
        return std::optional<DrawingRecord>();
    }
    return std::optional<DrawingRecord>(recordFromQuery(query));
}

Status HistoryStore::AppendDrawing(const DrawingRecord& drawing) const
{
    return appendDrawings({drawing});
}

Status HistoryStore::appendDrawings(const QList<DrawingRecord>& drawings) const
{
    return appendDrawings(drawings.size(), [&drawings](qsizetype i) { return drawings.at(i); });
}

Status HistoryStore::appendDrawings(qsizetype count, const std::function<DrawingRecord(qsizetype)>& drawingAt,
                                    const WriteCheck& check) const
{
    const QString path = databasePath();
    if (Status usable = checkStoredFile(path, HistoryFileKind()); !usable)
        return usable;
    if (count <= 0)
        return Status();
    const QString notStored =
        count == 1 ? QStringLiteral("The drawing was not stored.") : QStringLiteral("No drawing was stored.");
    for (qsizetype i = 0; i < count; ++i) {
        if (!drawingAt(i).GameDate.isValid())
            return Status::failure(QStringLiteral("A drawing has no valid date; nothing was stored."));
    }
    WriteSession session(HistoryFileKind(), path, notStored);
    if (Status opened = session.open(true, &m_notes); !opened)
        return opened;
    if (check) {
        QList<DrawingRecord> stored;
        if (QSqlError error; !readAllDrawings(session.db(), stored, error))
            return Status::failure(sqlMessage(HistoryFileKind(), path, QStringLiteral("read"), error));
        if (Status accepted = check(stored); !accepted)
            return accepted;
    }
    if (Status backup = session.backUp(); !backup)
        return backup;
    if (QSqlError error; !insertDrawings(session.db(), count, drawingAt, error))
        return Status::failure(sqlMessage(HistoryFileKind(), path, QStringLiteral("write to"), error));
    return session.commit();
}

Status HistoryStore::checkWritable() const
{
    WriteSession session(HistoryFileKind(), databasePath(), QString());
    if (Status opened = session.open(false, nullptr); !opened)
        return opened;
    return session.canBackUp();
}

Status HistoryStore::tidyInterruptedChanges() const
{
    WriteSession session(HistoryFileKind(), databasePath(), QString());
    return session.open(true, &m_notes);
}

} // namespace lumo
