// bench_filter: how long the exact count of the main combinations a filter
// keeps takes (the goal: under 100 ms for any filter set), and how long the
// filtered Quick Pick takes to list the kept combinations.
//
//   bench_filter [runs]
//
// Each filter set is counted runs times; the minimum and median are printed
// in ms beside the count, and the slowest median last. No filter is the most
// work: every combination is reached and none is cut short.
#include "BenchSupport.h"
#include "tickets/FilterCount.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace lumo;
using namespace lumo::bench;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    const NumberSet latest = NumberSet::of(std::initializer_list<int>{5, 6, 22, 41, 50});

    const char* const gameShapes[] = {
        "",
        "sum=100..180",
        "odd=2..3,low=2..3",
        "decade<=2,consecutive<=1",
        "last<=1",
        "lumoball=1..26,lumoball-exclude=7",
        "sum=100..180,odd=2..3,low=2..3,decade<=2,consecutive<=1,last<=1,exclude=13 31",
        "include=7 19,sum=90..200",
        "sum=15..16,odd=5",
    };
    out << "filter\tkept\tmin ms\tmedian ms\n";
    double slowest = 0;
    for (const char* filterText : gameShapes) {
        const auto filter = ParseTicketFilter(QString::fromLatin1(filterText));
        if (!filter) {
            err << filterText << ": " << filter.error() << Qt::endl;
            return 1;
        }
        Figures figures;
        qint64 kept = 0;
        QElapsedTimer timer;
        for (int run = 0; run < runs; ++run) {
            timer.restart();
            kept = CountKeptMains(*filter, latest);
            figures.add(timer.nsecsElapsed());
        }
        slowest = qMax(slowest, figures.median());
        out << (*filterText ? filterText : "(none)") << '\t' << kept << '\t'
            << QString::number(figures.min(), 'f', 2) << '\t' << QString::number(figures.median(), 'f', 2)
            << '\n';
    }
    out << "slowest median count\t" << QString::number(slowest, 'f', 2) << " ms (goal: under 100 ms)\n";

    Figures listing;
    QElapsedTimer timer;
    for (int run = 0; run < qMin(runs, 5); ++run) {
        timer.restart();
        const auto picks = FilteredQuickPick::make(TicketFilter{}, latest);
        listing.add(timer.nsecsElapsed());
        if (!picks) {
            err << picks.error() << Qt::endl;
            return 1;
        }
    }
    out << "filtered Quick Pick, listing all 3,819,816\t" << QString::number(listing.median(), 'f', 2)
        << " ms median" << Qt::endl;

    // Other games' shapes: the count with no filter (every combination
    // reached) and under a filter that cuts most branches.
    out << "game\tfilter\tkept\tmin ms\tmedian ms\n";
    for (const char* gameShape : {"6/49+1same", "5/50+2/12", "7/35+1/20", "6/59+1same"}) {
        GameRules rules;
        if (const QString problem = ReadGameShape(QString::fromLatin1(gameShape), rules);
            !problem.isEmpty()) {
            err << gameShape << ": " << problem << Qt::endl;
            return 1;
        }
        for (const char* filterText : {"", "sum=100..180,odd=2..3,decade<=2,consecutive<=1,last<=1"}) {
            const auto filter = ParseTicketFilter(QString::fromLatin1(filterText), rules);
            if (!filter) {
                err << gameShape << " " << filterText << ": " << filter.error() << Qt::endl;
                return 1;
            }
            Figures figures;
            qint64 kept = 0;
            for (int run = 0; run < qMin(runs, 5); ++run) {
                timer.restart();
                kept = CountKeptMains(*filter, latest);
                figures.add(timer.nsecsElapsed());
            }
            out << gameShape << '\t' << (*filterText ? filterText : "(none)") << '\t' << kept << '\t'
                << QString::number(figures.min(), 'f', 2) << '\t' << QString::number(figures.median(), 'f', 2)
                << Qt::endl;
        }
    }
    return 0;
}
