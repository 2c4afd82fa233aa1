// bench_history: how long the history load takes on the largest store the
// 16-bit game counter allows (32,767 drawings).
//
//   bench_history [runs]
//
// Builds the file in a temporary folder, then times ReadDrawings (through the
// store's open read binding), LoadHistory and DisplayHistory separately and
// together, and prints the minimum and median of each over the runs.
#include "HistoryStore.h"
#include "HistoryTables.h"
#include "HistoryViews.h"
#include "RandomSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

using namespace lumo;

namespace {

constexpr int Drawings = 32767;

bool MakeHistory(const QString& path, QTextStream& err)
{
    const QString name = QStringLiteral("bench-writer");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(
                     QStringLiteral("CREATE TABLE GameData (GameDate DATE, Ball1 SMALLINT, Ball2 SMALLINT, "
                                    "Ball3 SMALLINT, Ball4 SMALLINT, Ball5 SMALLINT, LumoBall SMALLINT)")) &&
                 db.transaction() &&
                 query.prepare(QStringLiteral("INSERT INTO GameData VALUES (?, ?, ?, ?, ?, ?, ?)"));
            RandomSource random(19960906);
            QDate date(1996, 9, 6); // a Friday; then Tuesday, Friday, ...
            for (int i = 0; ok && i < Drawings; ++i) {
                query.addBindValue(date.toString(Qt::ISODate));
                int balls[5] = {};
                for (int p = 0; p < 5; ++p) {
                    do
                        balls[p] = random.NumberUpTo(56);
                    while (std::find(balls, balls + p, balls[p]) != balls + p);
                    query.addBindValue(balls[p]);
                }
                query.addBindValue(random.NumberUpTo(52));
                ok = query.exec();
                date = date.addDays(date.dayOfWeek() == Qt::Friday ? 4 : 3);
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

struct Figures
{
    QList<double> ms;
    void add(qint64 nanoseconds) { ms.append(static_cast<double>(nanoseconds) / 1e6); }
    double min() const { return *std::min_element(ms.begin(), ms.end()); }
    double median() const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        err << "No temporary folder: " << dir.errorString() << Qt::endl;
        return 1;
    }
    if (!MakeHistory(dir.filePath(QStringLiteral("NY-Lumo.mdb")), err))
        return 1;

    HistoryStore store{QDir(dir.path())};
    QElapsedTimer timer;
    timer.start();
    const auto first = store.ReadDrawings(); // opens the read binding
    const double firstRead = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!first) {
        err << first.error() << Qt::endl;
        return 1;
    }

    Figures read, load, display, total;
    HistoryTables tables;
    RandomSource random(20050107);
    qint64 checksum = 0;
    for (int run = 0; run < runs; ++run) {
        timer.restart();
        const auto drawings = store.ReadDrawings();
        const qint64 afterRead = timer.nsecsElapsed();
        if (!drawings) {
            err << drawings.error() << Qt::endl;
            return 1;
        }
        LoadHistory(tables, *drawings, QDate(2024, 5, 10), random);
        const qint64 afterLoad = timer.nsecsElapsed();
        const HistoryDisplay shown = DisplayHistory(tables);
        const qint64 afterDisplay = timer.nsecsElapsed();

        read.add(afterRead);
        load.add(afterLoad - afterRead);
        display.add(afterDisplay - afterLoad);
        total.add(afterDisplay);
        checksum += drawings->size() + tables.HistoryGames + shown.view.mainRows.size();
    }

    out << "bench_history: " << first->size() << " drawings, " << runs << " runs (checksum " << checksum
        << ")\n";
    out << QStringLiteral("  %1 %2 ms (opens the read binding)\n")
               .arg(QStringLiteral("first ReadDrawings"), -28)
               .arg(firstRead, 0, 'f', 2);
    const auto line = [&](const QString& what, const Figures& figures) {
        out << QStringLiteral("  %1 min %2 ms, median %3 ms\n")
                   .arg(what, -28)
                   .arg(figures.min(), 0, 'f', 2)
                   .arg(figures.median(), 0, 'f', 2);
    };
    line(QStringLiteral("ReadDrawings"), read);
    line(QStringLiteral("LoadHistory"), load);
    line(QStringLiteral("DisplayHistory"), display);
    line(QStringLiteral("read + load + display"), total);
    out << Qt::flush;
    return 0;
}
