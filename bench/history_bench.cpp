// bench_history: how long the history load takes on the largest store the
// 16-bit game counter allows (32,767 drawings).
//
//   bench_history [runs]
//
// Builds the file in a temporary folder, then times ReadDrawings (through the
// store's open read binding), LoadHistory and DisplayHistory separately and
// together, and prints the minimum and median of each over the runs.
#include "BenchSupport.h"
#include "domain/RandomSource.h"
#include "mainwindow/HistoryViews.h"
#include "stats/HistoryTables.h"
#include "store/HistoryStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

using namespace lumo;
using namespace lumo::bench;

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
    const QDate firstDrawing(1996, 9, 6); // a Friday
    if (!MakeHistory(dir.filePath(QStringLiteral("NY-Lumo.mdb")), LargestHistory, firstDrawing, err))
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
        // The eras are read with every load, as the window does.
        const auto eras = store.readEras();
        if (!eras) {
            err << eras.error() << Qt::endl;
            return 1;
        }
        LoadHistory(tables, *drawings, *eras, eras->currentIndex(), QDate(2024, 5, 10), random);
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
