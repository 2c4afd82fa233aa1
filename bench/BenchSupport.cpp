#include "BenchSupport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace lumo::bench {

QDate NextDrawingDate(QDate date)
{
    return date.addDays(date.dayOfWeek() == Qt::Friday ? 4 : 3);
}

void DrawBalls(RandomSource& random, int (&balls)[6])
{
    for (int p = 0; p < 5; ++p) {
        do
            balls[p] = random.NumberUpTo(56);
        while (std::find(balls, balls + p, balls[p]) != balls + p);
    }
    balls[5] = random.NumberUpTo(52);
}

bool MakeHistory(const QString& path, int drawings, QDate first, QTextStream& err)
{
    const QString name = QStringLiteral("bench-writer-%1").arg(drawings);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) &&
                 query.exec(
                     QStringLiteral("CREATE TABLE GameData (GameDate DATE, Ball1 SMALLINT, Ball2 SMALLINT, "
                                    "Ball3 SMALLINT, Ball4 SMALLINT, Ball5 SMALLINT, LumoBall SMALLINT)")) &&
                 db.transaction() &&
                 query.prepare(QStringLiteral("INSERT INTO GameData VALUES (?, ?, ?, ?, ?, ?, ?)"));
            RandomSource random(19960906);
            QDate date = first;
            for (int i = 0; ok && i < drawings; ++i) {
                int balls[6];
                DrawBalls(random, balls);
                query.addBindValue(date.toString(Qt::ISODate));
                for (int ball : balls)
                    query.addBindValue(ball);
                ok = query.exec();
                date = NextDrawingDate(date);
            }
            ok = ok && db.commit();
            if (!ok)
                err << "Could not fill " << path << ": " << query.lastError().text() << Qt::endl;
        } else {
            err << "Could not create " << path << ": " << db.lastError().text() << Qt::endl;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

double Min(const QList<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace lumo::bench
