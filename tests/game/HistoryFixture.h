/*
 * Builds throwaway SQLite history databases for tests. Drawing turns an ISO date and six numbers
 * into a record, and MakeHistoryFile writes a list of such records through a connection of its
 * own, named by UniqueConnectionName. Failures come back as text and stop no test by themselves,
 * so the caller has to compare the result with an empty string.
 */
#pragma once

// Small history files for tests, made the way the shipped one is: table GameData
// (or another spelling), rollback journal, dates as ISO text, rows in the order given.
#include "DrawingRecord.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace lumo::fixture {

inline DrawingRecord Drawing(const char* isoDate, int b1, int b2, int b3, int b4, int b5, int lumo)
{
    return {QDate::fromString(QLatin1String(isoDate), Qt::ISODate), b1, b2, b3, b4, b5, lumo};
}

inline QString UniqueConnectionName()
{
    // One counter serves the whole process: the first call gives fixture-1, the next fixture-2, so
    // no name is handed out twice.
    static int counter = 0;
    return QStringLiteral("fixture-%1").arg(++counter);
}

// Writes the file; returns what went wrong, or an empty text.
inline QString MakeHistoryFile(const QString& path, const QList<DrawingRecord>& rows,
                               const QString& table = QStringLiteral("GameData"))
{
    const QString name = UniqueConnectionName();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            bool ok = query.exec(
                QStringLiteral("CREATE TABLE %1 (GameDate DATE, Ball1 SMALLINT, Ball2 SMALLINT, "
                               "Ball3 SMALLINT, Ball4 SMALLINT, Ball5 SMALLINT, LumoBall SMALLINT)")
                    .arg(table));
            // From here each step runs only if the ones before it succeeded, so the error read
            // below belongs to the first step that failed.
            ok = ok && db.transaction();
            ok =
                ok && query.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?)").arg(table));
            for (qsizetype i = 0; ok && i < rows.size(); ++i) {
                const DrawingRecord& row = rows[i];
                query.addBindValue(row.GameDate.toString(Qt::ISODate));
                for (int ball : row.mainBalls())
                    query.addBindValue(ball);
                query.addBindValue(row.LumoBall);
                ok = query.exec();
            }
            ok = ok && db.commit();
            // Failed statements leave their error on the query; a failed begin or commit is found
            // on the connection instead.
            if (!ok)
                failure = query.lastError().isValid() ? query.lastError().text() : db.lastError().text();
            query.finish();
            db.close();
        }
    }
    // Qt wants no query or QSqlDatabase object left on a connection when it is removed, so both
    // live in the inner block that has just ended.
    QSqlDatabase::removeDatabase(name);
    return failure;
}

} // namespace lumo::fixture
