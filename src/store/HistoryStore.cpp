/*
 * Reads and changes one drawing history kept in an SQLite file, and works out which files stand
 * beside it as backup and download. Whole-table reads share one read-only connection, kept in
 * m_readConnection with the path and file identity it was opened for, while lookups by date, of
 * the eras or of the source open a connection for the one call. Changes run through a WriteSession
 * in a fixed order: open, look at what is stored and refuse if need be, back up, write, commit.
 * Recording a download leaves the backup step out. What a session has to tell besides its result
 * gathers in m_notes until takeNotes empties it.
 */
#include "HistoryStore.h"

#include "GameRulesTable.h"
#include "HistoryRows.h"
#include "ResultsSourceTable.h"
#include "SqliteFile.h"
#include "WriteSession.h"
#include "domain/DrawingValidity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <utility>

namespace lumo {

HistoryStore::HistoryStore(const QDir& folder) : HistoryStore(folder, QString()) {}

// An empty fixedFile is the switch between the two ways of finding the database: databasePath then
// searches m_folder on each call, otherwise it returns the fixed file without looking at the disk.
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

// The connection name is exchanged for an empty one, not just moved, because an empty name is what
// tells the other store's destructor that it has nothing to close. Were the name left behind, that
// destructor would remove the connection this store now uses.
HistoryStore::HistoryStore(HistoryStore&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_fixedFile(std::move(other.m_fixedFile)),
      m_readConnection(std::exchange(other.m_readConnection, QString())),
      m_readPath(std::move(other.m_readPath)), m_readFile(other.m_readFile), m_notes(std::move(other.m_notes))
{
}

HistoryStore& HistoryStore::operator=(HistoryStore&& other) noexcept
{
    // Without this test a self-assignment would close the read connection and then go on to move
    // the members onto themselves.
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

// Does nothing when no connection is bound, so it may be called repeatedly and on a store that has
// been moved from. Leaves m_readPath and m_readFile as they are, since readEachRow looks at them
// only while m_readConnection is set.
void HistoryStore::closeReadBinding()
{
    if (m_readConnection.isEmpty())
        return;
    {
        // The false keeps database() from opening a closed connection just to close it again. The
        // inner block ends the life of db before removeDatabase, which Qt requires: a handle still
        // alive there would leave the connection in use.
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
    // Hidden and System are needed for names that start with a dot and, on Unix, for links whose
    // target is gone; a plain listing of files would pass over them.
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.absoluteFilePath(entry);
    }
    return QString();
}

// Answers with a path even when no such file exists: the default name inside m_folder. Callers
// therefore have a name to put in their message, and check the file themselves.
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
        // The canonical path is empty when the link's target does not exist; the link's own
        // absolute path is then the answer, so the result is never empty for that reason.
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
    // For example "ny-lumo.MDB" gives "NY-Lumo.bak", "pick.mdb" gives "pick.bak" and "tickets"
    // gives "tickets.bak". A file called just ".mdb" has four characters, fails the size test and
    // gives ".mdb.bak" instead of a bare ".bak".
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

// Resolves links in the folder's path so that two spellings of one folder compare equal. A folder
// that cannot be resolved is compared by its cleaned text.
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
    // A name without the ending, or ".bak" alone with no stem before it, can belong to no history,
    // so the list stays empty.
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
        // A fitting name is only a candidate. An entry that is a link has its backup beside its
        // target, perhaps in another folder, so backupPathFor is asked and both the name and the
        // resolved folder must agree. For "pick.bak" the candidates are "pick" and "pick.mdb", in
        // any capitals.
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
        // Compares the files themselves, not their paths, so that the history reached under a
        // second name does not count as a rival for its own backup.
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
        // Drops the connection as well, so that the store does not hold on to a file that has
        // since gone or become unusable.
        closeReadBinding();
        return usable;
    }
    // The binding stays open between reads; it is reopened only when the path it
    // names has changed, another file has been put in its place (an undo, here
    // or in another program) or a previous open failed.
    const std::pair<quint64, quint64> identity = fileIdentity(path);
    // The identity was taken before any opening. If the file is replaced between the two steps,
    // the stored identity is the older one, the next read sees a difference here and reopens, so a
    // stale binding corrects itself.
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
            // The error is copied first, and the handle then let go, because closeReadBinding
            // removes the connection and no QSqlDatabase may still refer to it. The name ends up
            // empty, so the next read tries to open afresh.
            db = QSqlDatabase();
            closeReadBinding();
            return Status::failure(sqlMessage(HistoryFileKind(), path, QStringLiteral("open"), error));
        }
    }

    // A first look through Qt finds a missing table, a file that is no database
    // and a journal left by an interrupted write (rolled back here).
    const QSqlDatabase db = QSqlDatabase::database(m_readConnection, false);
    {
        // The block ends the query before the rows are read, so its statement is not left open on
        // the connection that stays bound.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!RunRecovering(query, path, [&] { return query.exec(HistoryFileKind().probeQuery); }))
            return Status::failure(readFailureMessage(path, query.lastError()));
    }
    const auto layout = readDrawingLayout(db, path);
    if (!layout)
        return Status::failure(layout.error());
    // The namespace is spelled out because the member readStoredRows() hides the free function of
    // the same name inside this class.
    return lumo::readStoredRows(db, path, *layout, take, texts);
}

Expected<GameEras> HistoryStore::readEras()
{
    using Result = Expected<GameEras>;
    const QString path = databasePath();
    if (Status usable = checkStoredFile(path, HistoryFileKind()); !usable)
        return Result::failure(usable.error());
    ScopedConnection connection(path, true);
    if (!connection.db().isOpen())
        return Result::failure(
            sqlMessage(HistoryFileKind(), path, QStringLiteral("open"), connection.db().lastError()));
    // Declared after connection, so it is destroyed before it; the query must not outlive the
    // connection it runs on. FindDrawing relies on the same order.
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    if (!RunRecovering(query, path, [&] { return query.exec(HistoryFileKind().probeQuery); }))
        return Result::failure(readFailureMessage(path, query.lastError()));
    query.finish();
    return readGameEras(connection.db(), path);
}

// Collects copies while readEachRow runs. When a read fails halfway, the drawings gathered so far
// are dropped and only the error is returned.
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
    // Comes after the check of the file, so an unusable file is still reported for an invalid
    // date. With a usable file such a date is simply not found, which is no failure.
    if (!date.isValid())
        return std::optional<DrawingRecord>();

    ScopedConnection connection(path, true);
    if (!connection.db().isOpen())
        return Result::failure(
            sqlMessage(HistoryFileKind(), path, QStringLiteral("open"), connection.db().lastError()));
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    DrawingLayout layout;
    QString layoutProblem;
    const auto lookUp = [&] {
        // Through query first, so that a failure (a journal left by an
        // interrupted write, a file that is no database) is told as every read tells it.
        if (!query.exec(HistoryFileKind().probeQuery))
            return false;
        query.finish();
        const auto read = readDrawingLayout(connection.db(), path);
        if (!read) {
            // The probe succeeded at this point, so query.lastError() would have nothing to tell;
            // the layout's own message is carried out of the lambda instead.
            layoutProblem = read.error();
            return false;
        }
        layout = *read;
        // Only the first ten characters are compared, so a stored "2024-03-05 00:00:00" is found
        // for 2024-03-05. When several rows carry the date, the one with the lowest rowid is
        // returned.
        if (!query.prepare(selectDrawings(layout) +
                           QStringLiteral(" WHERE substr(GameDate, 1, 10) = ? ORDER BY rowid LIMIT 1")))
            return false;
        query.addBindValue(date.toString(Qt::ISODate));
        return query.exec();
    };
    if (!RunRecovering(query, path, lookUp))
        return Result::failure(layoutProblem.isEmpty() ? readFailureMessage(path, query.lastError())
                                                       : layoutProblem);
    // next() is false both at the end of the rows and when the step fails; only lastError() tells
    // a date that is not stored from a read that broke off.
    if (!query.next()) {
        if (query.lastError().isValid())
            return Result::failure(
                sqlMessage(HistoryFileKind(), path, QStringLiteral("read"), query.lastError()));
        return std::optional<DrawingRecord>();
    }
    return std::optional<DrawingRecord>(recordFromQuery(query, layout));
}

Status HistoryStore::AppendDrawing(const DrawingRecord& drawing) const
{
    return appendDrawings({drawing});
}

Status HistoryStore::appendDrawings(const QList<DrawingRecord>& drawings) const
{
    // The lambda holds drawings by reference, which is sound because the call has finished using
    // it before it returns.
    return appendDrawings(drawings.size(), [&drawings](qsizetype i) { return drawings.at(i); });
}

Status HistoryStore::appendDrawings(qsizetype count, const std::function<DrawingRecord(qsizetype)>& drawingAt,
                                    const WriteCheck& check) const
{
    const QString path = databasePath();
    if (Status usable = checkStoredFile(path, HistoryFileKind()); !usable)
        return usable;
    // Succeeds without opening a session, so an empty request takes no lock, makes no backup and
    // does not call check. An unusable file has already been reported by then.
    if (count <= 0)
        return Status();
    const QString notStored =
        count == 1 ? QStringLiteral("The drawing was not stored.") : QStringLiteral("No drawing was stored.");
    // Goes through all the dates before the lock is taken or a backup made. drawingAt is asked
    // again for the same indexes when the rows are inserted, so it must give the same drawing each
    // time.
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
    // Made only after check has accepted, since a refused change must not replace the backup that
    // undoes the previous one.
    if (Status backup = session.backUp(); !backup)
        return backup;
    // Read through the session's connection and under its lock, so the columns are those of the
    // file about to be written, not of an earlier reading.
    const auto layout = readDrawingLayout(session.db(), path);
    if (!layout)
        return session.fail(layout.error());
    if (QSqlError error; !insertDrawings(session.db(), *layout, count, drawingAt, error))
        return Status::failure(sqlMessage(HistoryFileKind(), path, QStringLiteral("write to"), error));
    return session.commit();
}

// Opens the session without tidying and with nowhere to put notes, then only asks whether a backup
// could be made. Nothing is committed.
Status HistoryStore::checkWritable() const
{
    WriteSession session(HistoryFileKind(), databasePath(), QString());
    if (Status opened = session.open(false, nullptr); !opened)
        return opened;
    return session.canBackUp();
}

// Opening the session does the whole work; it ends here without a backup or a change to the
// history.
Status HistoryStore::tidyInterruptedChanges() const
{
    WriteSession session(HistoryFileKind(), databasePath(), QString());
    return session.open(true, &m_notes);
}

namespace {

// Gives the numbers in the drawing's own order, such as "3 14 22 31 40 + 7", or without the plus
// sign when there is no bonus number.
QString drawingNumbersText(const DrawingRecord& drawing)
{
    QStringList numbers;
    for (int ball : drawing.main)
        numbers << QString::number(ball);
    QString text = numbers.join(QLatin1Char(' '));
    if (!drawing.bonus.empty()) {
        QStringList bonus;
        for (int ball : drawing.bonus)
            bonus << QString::number(ball);
        text += QStringLiteral(" + ") + bonus.join(QLatin1Char(' '));
    }
    return text;
}

} // namespace

Status HistoryStore::createHistory(const QString& path, const GameEras& eras)
{
    const QString shown = QDir::toNativeSeparators(path);
    // exists() follows links and is false for one whose target is missing, so links are asked
    // about separately; such a name is taken too.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return Status::failure(
            QStringLiteral("\"%1\" already exists; a new history is never written over a file.").arg(shown));
    for (const RuleEra& era : eras.eras()) {
        if (const QString problem = RulesProblem(era.rules); !problem.isEmpty())
            return Status::failure(problem);
    }
    // Made beside it under a name of its own, then given its name only if that
    // is still free, so that no half-made history is ever seen under it.
    const QFileInfo info(path);
    // For "pick.mdb" the draft is ".pick.mdb.new" in the same folder, which keeps the rename
    // within one file system. A draft left by an earlier attempt is removed next, or the
    // statements would run on a file that already has tables.
    const QString draft = info.absoluteDir().filePath(QStringLiteral(".%1.new").arg(info.fileName()));
    QFile::remove(draft);
    QString failure;
    {
        const QString name = nextConnectionName("new");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(draft);
            if (!db.open()) {
                failure = db.lastError().text();
            } else {
                QSqlQuery query(db);
                for (const QString& statement : NewHistoryStatements(eras)) {
                    if (!query.exec(statement)) {
                        failure = query.lastError().text();
                        break;
                    }
                }
                query.finish();
                db.close();
            }
        }
        // Both query and db have gone out of scope here, as Qt requires before a connection is
        // removed. The file is closed too, so it can be renamed or deleted.
        QSqlDatabase::removeDatabase(name);
    }
    // QFile::rename does not overwrite an existing file. This closes the gap between the first
    // look at path and now: a file that appeared meanwhile stays as it is and the draft is
    // removed.
    if (failure.isEmpty() && !QFile::rename(draft, path))
        failure = QFileInfo::exists(path) ? QStringLiteral("a file of that name appeared meanwhile")
                                          : QStringLiteral("the file could not be given its name");
    if (!failure.isEmpty()) {
        QFile::remove(draft);
        return Status::failure(
            QStringLiteral("Could not make the history file \"%1\": %2.").arg(shown, failure));
    }
    return Status();
}

Status HistoryStore::addEra(const RuleEra& era) const
{
    const QString path = databasePath();
    if (Status usable = checkStoredFile(path, HistoryFileKind()); !usable)
        return usable;
    if (!era.from.isValid())
        return Status::failure(QStringLiteral("A new era of rules needs its first date."));
    if (const QString problem = RulesProblem(era.rules); !problem.isEmpty())
        return Status::failure(problem);
    WriteSession session(HistoryFileKind(), path, QStringLiteral("The rules were not changed."));
    if (Status opened = session.open(true, &m_notes); !opened)
        return opened;
    const auto eras = readGameEras(session.db(), path);
    if (!eras)
        return session.fail(eras.error());
    // Asked under the lock, so no other writer can add an era with this date between the question
    // and the write.
    if (eras->eraIndexFrom(era.from) >= 0)
        return session.fail(
            QStringLiteral("An era of rules already begins on %1.").arg(era.from.toString(Qt::ISODate)));
    QList<DrawingRecord> stored;
    if (QSqlError error; !readAllDrawings(session.db(), stored, error))
        return session.fail(sqlMessage(HistoryFileKind(), path, QStringLiteral("read"), error));

    QList<RuleEra> list = eras->eras();
    list.append(era);
    // An era without a first date sorts before the dated ones, and two undated eras count as
    // equal, which keeps the ordering strict as std::sort demands. Adding 2008-01-01 to an undated
    // era and one from 2012-01-01 puts it between them.
    std::sort(list.begin(), list.end(), [](const RuleEra& a, const RuleEra& b) {
        return !a.from.isValid() ? b.from.isValid() : b.from.isValid() && a.from < b.from;
    });
    const GameEras changed(list, true);
    const int added = changed.eraIndexFrom(era.from);
    // The first drawing in date order that the new era would take over and
    // that fits the rules it is stored under now but not the new ones.
    const DrawingRecord* unfit = nullptr;
    for (const DrawingRecord& drawing : stored) {
        if (!changed.covers(added, drawing.GameDate))
            continue;
        // Indexes of the two lists must not be mixed: inserting an era shifts those after it.
        // before belongs to *eras, added to changed.
        const int before = eras->eraIndexOn(drawing.GameDate);
        // A drawing that no present era covers counts as fitting, so it must satisfy the new
        // rules. One that already breaks its present rules does not block the change.
        const bool fitsNow =
            before < 0 || DrawingRowProblem(drawing, eras->era(before).rules) == RowProblem::None;
        // The strict comparison keeps the first stored of several unfit drawings with the same
        // date. unfit points into stored, which must therefore stay unchanged until the message is
        // built.
        if (fitsNow && DrawingRowProblem(drawing, era.rules) != RowProblem::None &&
            (!unfit || drawing.GameDate < unfit->GameDate))
            unfit = &drawing;
    }
    if (unfit)
        return session.fail(QStringLiteral("The drawing of %1 (%2) does not fit the rules %3 from %4 on: %5.")
                                .arg(unfit->GameDate.toString(Qt::ISODate), drawingNumbersText(*unfit),
                                     GameShapeText(era.rules), era.from.toString(Qt::ISODate),
                                     RowProblemText(DrawingRowProblem(*unfit, era.rules), era.rules)));
    if (Status backup = session.backUp(); !backup)
        return backup;
    // The layout passed is that of the old eras, which describes the columns the table has before
    // this change.
    if (QSqlError error; !writeGameEras(session.db(), changed, DrawingLayout::of(*eras), error))
        return session.fail(sqlMessage(HistoryFileKind(), path, QStringLiteral("write to"), error));
    return session.commit();
}

Expected<ResultsSource> HistoryStore::readSource()
{
    using Result = Expected<ResultsSource>;
    const QString path = databasePath();
    if (Status usable = checkStoredFile(path, HistoryFileKind()); !usable)
        return Result::failure(usable.error());
    ScopedConnection connection(path, true);
    if (!connection.db().isOpen())
        return Result::failure(
            sqlMessage(HistoryFileKind(), path, QStringLiteral("open"), connection.db().lastError()));
    return readResultsSource(connection.db(), path);
}

Status HistoryStore::setSource(const ResultsSource& source) const
{
    // An unset source is how a caller clears the stored one, so it has no address to check.
    if (source.isSet()) {
        if (const QString problem = SourceAddressProblem(source.address); !problem.isEmpty())
            return Status::failure(problem);
    }
    const QString path = databasePath();
    if (Status usable = checkStoredFile(path, HistoryFileKind()); !usable)
        return usable;
    WriteSession session(HistoryFileKind(), path, QStringLiteral("The results source was not changed."));
    if (Status opened = session.open(true, &m_notes); !opened)
        return opened;
    // Compared with the file's content under the lock. Setting the same source twice thus keeps
    // the backup of the last real change.
    const auto before = readResultsSource(session.db(), path);
    if (!before)
        return session.fail(before.error());
    if (*before == source)
        return session.commit(); // nothing to change, so no backup either
    if (Status backup = session.backUp(); !backup)
        return backup;
    if (QSqlError error; !writeResultsSource(session.db(), source, error))
        return session.fail(sqlMessage(HistoryFileKind(), path, QStringLiteral("write to"), error));
    return session.commit();
}

Status HistoryStore::recordDownload(const QByteArray& etag, const QByteArray& lastModified,
                                    const QDateTime& when) const
{
    const QString path = databasePath();
    if (Status usable = checkStoredFile(path, HistoryFileKind()); !usable)
        return usable;
    WriteSession session(HistoryFileKind(), path, QStringLiteral("The download was not recorded."));
    if (Status opened = session.open(true, &m_notes); !opened)
        return opened;
    // Starts from the source as stored now and replaces only the three download values, so an
    // address set by another program in the meantime is kept.
    const auto kept = readResultsSource(session.db(), path);
    if (!kept)
        return session.fail(kept.error());
    if (!kept->isSet())
        return session.fail(QStringLiteral("The history keeps no results source."));
    ResultsSource source = *kept;
    source.etag = etag;
    source.lastModified = lastModified;
    // Stored in UTC, so the time means the same moment whatever time zone the caller's value was
    // in.
    source.lastDownload = when.toUTC();
    if (QSqlError error; !writeResultsSource(session.db(), source, error))
        return session.fail(sqlMessage(HistoryFileKind(), path, QStringLiteral("write to"), error));
    return session.commit();
}

QString HistoryStore::downloadPath() const
{
    // Follows a link to its target, as the backup does: a link to "/data/pick.mdb" gives
    // "/data/pick.mdb.download".
    return historyTarget(databasePath()) + QStringLiteral(".download");
}

Status HistoryStore::keepDownload(const QByteArray& bytes) const
{
    const QString path = downloadPath();
    QSaveFile file(path);
    // The steps run from left to right and stop at the first failure; a short write counts as one.
    // Without a successful commit, QSaveFile discards its temporary file and the previous download
    // stays in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Status::failure(QStringLiteral("The download could not be kept in \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()));
    return {};
}

} // namespace lumo
