/*
 * Builds small SQLite history files for tests and inspects them afterwards: rows through
 * HistoryStore, raw bytes, and SQLite's own integrity check. The functions that open SQLite
 * directly use a connection of their own and drop it before returning, so no handle stays on the
 * file. Failures come back as text, and an empty string from creation means success. ReadOnlyFile
 * blocks writing to a path for its own lifetime and then puts the permissions back.
 */
#include "HistoryFiles.h"

#include "HistoryStore.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace lumo::testing {

namespace {

// Qt replaces a connection that is added under a name already in use, so each call counts up:
// history-fixture-1, then history-fixture-2.
QString uniqueConnectionName()
{
    static int counter = 0;
    return QStringLiteral("history-fixture-%1").arg(++counter);
}

} // namespace

QString CreateHistoryFile(const QString& path, const QList<DrawingRecord>& rows)
{
    const QString name = uniqueConnectionName();
    QString problem;
    {
        // The inner scope destroys db and query before removeDatabase, which would otherwise warn
        // that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            problem = db.lastError().text();
        } else {
            QSqlQuery query(db);
            const bool created =
                query.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) &&
                query.exec(QStringLiteral("CREATE TABLE GameData (GameDate DATE NOT NULL, Ball1 SMALLINT, "
                                          "Ball2 SMALLINT, Ball3 SMALLINT, Ball4 SMALLINT, Ball5 SMALLINT, "
                                          "LumoBall SMALLINT)")) &&
                query.prepare(
                    QStringLiteral("INSERT INTO GameData (GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, "
                                   "LumoBall) VALUES (?, ?, ?, ?, ?, ?, ?)"));
            if (!created)
                problem = query.lastError().text();
            for (const DrawingRecord& row : rows) {
                // The first failure ends the loop and is the one returned. Rows inserted before it
                // stay in the file, as no transaction surrounds them.
                if (!problem.isEmpty())
                    break;
                query.bindValue(0, row.GameDate.toString(Qt::ISODate));
                int column = 1;
                for (int ball : row.mainBalls())
                    query.bindValue(column++, ball);
                // Placeholder 0 is the date and 1 to 5 are the main balls, so column has reached 6
                // here.
                query.bindValue(column, row.LumoBall);
                if (!query.exec())
                    problem = query.lastError().text();
            }
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

QList<DrawingRecord> ReadHistoryRows(const QString& path, QString* error)
{
    HistoryStore store = HistoryStore::forFile(path);
    const auto rows = store.ReadDrawings();
    // error is written only on failure, so the caller starts with an empty string to tell a failed
    // read from an empty history.
    if (!rows) {
        *error = rows.error();
        return {};
    }
    return *rows;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString IntegrityCheck(const QString& path)
{
    // SQLite would create a missing file on opening, and an empty database passes the check as
    // "ok".
    if (!QFile::exists(path))
        return QStringLiteral("missing: ") + path;
    const QString name = uniqueConnectionName();
    QStringList findings;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            findings << db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA integrity_check")))
                findings << query.lastError().text();
            while (query.next())
                findings << query.value(0).toString();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return findings.join(QLatin1Char('\n'));
}

ReadOnlyFile::ReadOnlyFile(QString path) : m_path(std::move(path))
{
    // Root ignores permission bits, so the immutable attribute is tried first; a non-zero result
    // leaves only the bits below.
    m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
    m_permissions = QFile::permissions(m_path);
    QFile::setPermissions(m_path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup |
                                                    QFile::WriteOther));
}

ReadOnlyFile::~ReadOnlyFile()
{
    // The attribute goes first, because permissions cannot be changed on an immutable file.
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    QFile::setPermissions(m_path, m_permissions);
}

bool ReadOnlyFile::holds() const
{
    QFile file(m_path);
    // ReadWrite does not truncate, so the probe leaves existing contents as they are.
    return !file.open(QIODevice::ReadWrite);
}

DrawingRecord Drawing(QDate date, int b1, int b2, int b3, int b4, int b5, int lumoBall)
{
    return DrawingRecord{date, b1, b2, b3, b4, b5, lumoBall};
}

} // namespace lumo::testing
