// append_worker: enters drawings into a history file one after another, as the
// entry window does, and prints each stored row the moment its append has
// succeeded. The crash test kills it in the middle of this.
//
//   append_worker <database> <first> <count>
//
// Drawing number i (first <= i < first + count) is held on the i-th Tuesday or
// Friday from 2 January 2001, with numbers made from i.
//
//   append_worker --undo <database>
//
// Undoes the last change, as lumoria-cli undo does, and prints "undone".
//
//   append_worker --interrupted <database>
//
// Starts a write too large for a small page cache, so that SQLite has synced
// its journal and begun changing the file, prints "writing" and waits, never
// committing, until it is killed: what a program killed while committing an
// append leaves behind (a hot journal and a half-changed file).
#include "domain/GameRules.h"
#include "results/HistoryUndo.h"
#include "results/ResultsEntry.h"
#include "results/ResultsImport.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <unistd.h>

namespace {

QDate DrawingDate(int i)
{
    const QDate firstTuesday(2001, 1, 2);
    return firstTuesday.addDays(qint64(i / 2) * 7 + (i % 2) * 3);
}

lumo::BallTexts DrawingTexts(int i)
{
    lumo::BallTexts texts;
    for (int k = 0; k < lumo::MainBallCount; ++k)
        texts[static_cast<std::size_t>(k)] = QString::number((i + k * 11) % lumo::MainNumberMax + 1);
    texts[5] = QString::number(i % lumo::BonusNumberMax + 1);
    return texts;
}

int WriteWithoutCommit(const QString& path, QTextStream& out, QTextStream& err)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("interrupted"));
    db.setDatabaseName(path);
    QSqlQuery query(db);
    bool ok =
        db.open() && query.exec(QStringLiteral("PRAGMA cache_size = 10")) &&
        query.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
        query.prepare(QStringLiteral("INSERT INTO GameData (GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, "
                                     "LumoBall) VALUES (?, 1, 2, 3, 4, 5, 6)"));
    for (int i = 0; ok && i < 5000; ++i) {
        query.bindValue(0, DrawingDate(i).toString(Qt::ISODate));
        ok = query.exec();
    }
    if (!ok) {
        err << db.lastError().text() << query.lastError().text() << Qt::endl;
        return 1;
    }
    out << "writing" << Qt::endl;
    for (;;)
        pause(); // until killed
}

int Import(const QString& database, const QString& results, QTextStream& out, QTextStream& err)
{
    lumo::HistoryStore store = lumo::HistoryStore::forFile(database);
    const auto stored = store.ReadDrawings();
    if (!stored) {
        err << stored.error() << Qt::endl;
        return 1;
    }
    const auto plan = lumo::PlanImport(results, *stored, QDate::currentDate());
    if (!plan) {
        err << plan.error() << Qt::endl;
        return 1;
    }
    out << "planned " << plan->added() << Qt::endl;
    if (const lumo::Status done = lumo::StoreImport(store, *plan); !done) {
        err << done.error() << Qt::endl;
        return 1;
    }
    out << "stored" << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--interrupted"))
        return WriteWithoutCommit(arguments.at(2), out, err);
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--undo")) {
        lumo::HistoryStore store = lumo::HistoryStore::forFile(arguments.at(2));
        if (const lumo::Status undone = lumo::UndoLastChange(store); !undone) {
            err << undone.error() << Qt::endl;
            return 1;
        }
        out << "undone" << Qt::endl;
        return 0;
    }
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--import"))
        return Import(arguments.at(2), arguments.at(3), out, err);
    bool firstOk = false;
    bool countOk = false;
    const int first = arguments.value(2).toInt(&firstOk);
    const int count = arguments.value(3).toInt(&countOk);
    if (arguments.size() != 4 || !firstOk || !countOk || first < 0 || count < 0) {
        err << "usage: append_worker <database> <first> <count> | --interrupted <database> | --import "
               "<database> <results file>"
            << Qt::endl;
        return 2;
    }
    const lumo::HistoryStore store = lumo::HistoryStore::forFile(arguments.at(1));
    const QDate lastDate = DrawingDate(first + count);
    for (int i = first; i < first + count; ++i) {
        const lumo::EntryOutcome outcome =
            lumo::EnterDrawing(store, DrawingDate(i), DrawingTexts(i), lastDate);
        if (!outcome.stored()) {
            err << outcome.message << Qt::endl;
            return 1;
        }
        const lumo::DrawingRecord& d = outcome.drawing;
        out << d.GameDate.toString(Qt::ISODate) << '\t' << d.main.value(0) << '\t' << d.main.value(1) << '\t'
            << d.main.value(2) << '\t' << d.main.value(3) << '\t' << d.main.value(4) << '\t'
            << d.bonus.value(0) << Qt::endl;
    }
    return 0;
}
