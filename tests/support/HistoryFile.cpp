/*
 * Builds small history databases for tests from DrawingRecord values. Each step runs only if the
 * ones before it succeeded, with ok carrying the result to the end, and all rows go in under one
 * transaction. The connection is given up before the function returns, so the test can open the
 * file itself.
 */
#include "HistoryFile.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace lumo::test {

bool WriteHistoryFile(const QString& path, const QList<DrawingRecord>& drawings)
{
    // A fresh connection name per call keeps a call from replacing another connection of the same
    // name.
    static int counter = 0;
    const QString name = QStringLiteral("test-history-%1").arg(++counter);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("CREATE TABLE GameData (GameDate DATE NOT NULL, Ball1 SMALLINT, "
                                           "Ball2 SMALLINT, Ball3 SMALLINT, Ball4 SMALLINT, Ball5 SMALLINT, "
                                           "LumoBall SMALLINT)"));
            ok = ok && db.transaction();
            ok = ok && query.prepare(QStringLiteral("INSERT INTO GameData VALUES (?, ?, ?, ?, ?, ?, ?)"));
            for (const DrawingRecord& drawing : drawings) {
                if (!ok)
                    break;
                // Seven values are bound in column order: the date, the five main balls, the Lumo
                // Ball.
                query.addBindValue(drawing.GameDate.toString(Qt::ISODate));
                for (int ball : drawing.mainBalls())
                    query.addBindValue(ball);
                query.addBindValue(drawing.LumoBall);
                ok = query.exec();
            }
            ok = ok && db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

DrawingRecord Drawing(QDate date, int b1, int b2, int b3, int b4, int b5, int lumoBall)
{
    return DrawingRecord{date, b1, b2, b3, b4, b5, lumoBall};
}

} // namespace lumo::test
