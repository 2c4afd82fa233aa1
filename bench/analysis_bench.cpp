// bench_analysis: the backtest of the picks and the opening of the Analysis window.
//
//   bench_analysis [runs] [shipped history]
//   bench_analysis --calibrate [fair runs] [drawings]
//
// 1. The default backtest (from the 100th drawing by date) of the shipped
//    history with 10 and with 100 tickets a drawing, Quick Pick and Super Pick
//    timed separately, with the fit test's redraws (included in the time).
// 2. On the largest store the 16-bit game counter allows (32,767 drawings, built
//    in a temporary folder): the backtest with 10 tickets, and the opening of the window
//    as the Search menu opens it before any load (read the store, prepare the
//    drawings, build the window, show it and paint it once) and after a load
//    (the drawings already in hand).
// Prints the minimum and median of each over the runs. Runs on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
//
// --calibrate backtests both methods with 10 and 100 tickets over that many
// fair histories (default 1,000 runs of 400 drawings) and prints how often the
// fit's p (from 199 redraws) falls below 0.05 and 0.01: the Monte Carlo p
// beside the chi-square p it replaced.
#include "BenchSupport.h"
#include "analysis/Backtest.h"
#include "analysis/frmAnalysis.h"
#include "domain/RandomSource.h"
#include "stats/UsableHistory.h"
#include "store/HistoryStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>
#include <algorithm>
#include <array>
#include <ctime>
#include <functional>
#include <memory>

using namespace lumo;

namespace {

// The main thread's processor time: on a busy machine the wall-clock figures
// also hold the time other processes had the processor.
qint64 ThreadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Stopwatch
{
    QElapsedTimer wall;
    qint64 cpuStart = ThreadCpuNanoseconds();
    Stopwatch() { wall.start(); }
};

// Wall-clock and processor times of the runs of one piece of work.
struct Figures
{
    bench::Figures wall;
    bench::Figures cpu;
    void add(const Stopwatch& watch)
    {
        wall.add(watch.wall.nsecsElapsed());
        cpu.add(ThreadCpuNanoseconds() - watch.cpuStart);
    }
};

// Random drawings on Tuesdays and Fridays: a fair history.
QList<DrawingRecord> FairDrawings(int count, quint64 seed)
{
    RandomSource random(seed);
    QList<DrawingRecord> drawings;
    QDate date(2003, 1, 7);
    for (int i = 0; i < count; ++i) {
        std::array<int, 5> balls{};
        for (std::size_t p = 0; p < balls.size(); ++p) {
            do
                balls[p] = random.numberUpTo(56);
            while (std::find(balls.begin(), balls.begin() + p, balls[p]) != balls.begin() + p);
        }
        drawings.append(DrawingRecord::lumoria(date, balls[0], balls[1], balls[2], balls[3], balls[4],
                                               random.numberUpTo(52)));
        date = date.addDays(date.dayOfWeek() == Qt::Tuesday ? 3 : 4);
    }
    return drawings;
}

int Calibrate(int runs, int drawings, QTextStream& out)
{
    out << "fit calibration: " << runs << " fair histories of " << drawings << " drawings each\n";
    for (int tickets : {10, 100}) {
        for (PickMethod method : {PickMethod::Quick, PickMethod::Super}) {
            std::array<int, 2> monteCarlo{};
            std::array<int, 2> chiSquare{};
            int redraws = 0;
            for (int run = 0; run < runs; ++run) {
                BacktestOptions options;
                options.method = method;
                options.ticketsPerDrawing = tickets;
                options.seed = quint64(run) * 7919 + 1;
                options.redraws = 199; // the p holds for any number of redraws; this keeps the runs quick
                const BacktestResult result =
                    RunBacktest(PrepareHistory(FairDrawings(drawings, 100000 + quint64(run))), options);
                redraws = result.fit.redraws;
                const double plain = GoodnessOfFit(result.counts, result.tickets).test.p;
                monteCarlo[0] += result.fit.test.p < 0.05 ? 1 : 0;
                monteCarlo[1] += result.fit.test.p < 0.01 ? 1 : 0;
                chiSquare[0] += plain < 0.05 ? 1 : 0;
                chiSquare[1] += plain < 0.01 ? 1 : 0;
            }
            const auto percent = [&](int count) { return QString::number(100.0 * count / runs, 'f', 1); };
            out << QStringLiteral(
                       "  %1, %2 tickets: Monte Carlo (%3 redraws) p < 0.05 in %4 %, p < 0.01 in %5 %; "
                       "chi-square p < 0.05 in %6 %, p < 0.01 in %7 %\n")
                       .arg(PickMethodName(method))
                       .arg(tickets)
                       .arg(redraws)
                       .arg(percent(monteCarlo[0]), percent(monteCarlo[1]), percent(chiSquare[0]),
                            percent(chiSquare[1]));
            out.flush();
        }
    }
    return 0;
}

Figures Time(int runs, const std::function<void()>& work)
{
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        const Stopwatch watch;
        work();
        figures.add(watch);
    }
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--calibrate"))
        return Calibrate(argc > 2 ? qMax(1, QString::fromLocal8Bit(argv[2]).toInt()) : 1000,
                         argc > 3 ? qMax(101, QString::fromLocal8Bit(argv[3]).toInt()) : 400, out);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    const QString shippedPath =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(LUMORIA_SHIPPED_HISTORY);

    const auto line = [&](const QString& what, const Figures& figures) {
        out << QStringLiteral("  %1 min %2 ms, median %3 ms (processor: min %4 ms, median %5 ms)\n")
                   .arg(what, -44)
                   .arg(figures.wall.min(), 0, 'f', 1)
                   .arg(figures.wall.median(), 0, 'f', 1)
                   .arg(figures.cpu.min(), 0, 'f', 1)
                   .arg(figures.cpu.median(), 0, 'f', 1);
    };
    qint64 checksum = 0;
    const auto backtests = [&](const UsableHistory& history, const QList<int>& ticketCounts) {
        for (int tickets : ticketCounts) {
            for (PickMethod method : {PickMethod::Quick, PickMethod::Super}) {
                BacktestOptions options;
                options.method = method;
                options.seed = 20240510;
                options.ticketsPerDrawing = tickets;
                BacktestResult result;
                const Figures figures = Time(runs, [&] { result = RunBacktest(history, options); });
                checksum += result.counts[11] + result.counts[9];
                line(QStringLiteral("backtest %1, %2 × %3 tickets, fit %4 redraws")
                         .arg(PickMethodName(method))
                         .arg(result.drawingsTested)
                         .arg(options.ticketsPerDrawing)
                         .arg(result.fit.redraws),
                     figures);
                out.flush();
                // The fit test alone: the same tickets, redrawn.
                BacktestTickets made;
                made.perDrawing = tickets;
                for (qsizetype t = 0; t < result.tickets; ++t) {
                    made.mains.append(quint64(1) << (1 + t % 56) | quint64(1) << (1 + (t + 7) % 56) |
                                      quint64(1) << (1 + (t + 19) % 56) | quint64(1) << (1 + (t + 30) % 56) |
                                      quint64(1) << (1 + (t + 44) % 56));
                    made.lumoBalls.append(static_cast<qint8>(1 + t % 52));
                }
                FitTest fit;
                const Figures fitFigures =
                    Time(runs, [&] { fit = RedrawnFit(result.counts, made, result.fit.redraws, 1); });
                checksum += fit.redraws;
                line(QStringLiteral("  of which the fit test"), fitFigures);
            }
        }
    };

    // 1. The shipped history.
    HistoryStore shipped = HistoryStore::forFile(shippedPath);
    const auto shippedDrawings = shipped.ReadDrawings();
    if (!shippedDrawings) {
        err << shippedDrawings.error() << Qt::endl;
        return 1;
    }
    const UsableHistory shippedHistory = PrepareHistory(*shippedDrawings);
    out << "bench_analysis: " << runs << " runs\n";
    out << "shipped history, " << shippedHistory.size() << " drawings\n";
    backtests(shippedHistory, {10, 100});

    // 2. The largest history.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        err << "No temporary folder: " << dir.errorString() << Qt::endl;
        return 1;
    }
    const QDate firstDrawing(1996, 9, 6); // a Friday
    if (!bench::MakeHistory(dir.filePath(QStringLiteral("NY-Lumo.mdb")), bench::LargestHistory, firstDrawing,
                            err))
        return 1;
    HistoryStore store{QDir(dir.path())};
    const auto largest = store.ReadDrawings(); // opens the read binding, as the main window has
    if (!largest) {
        err << largest.error() << Qt::endl;
        return 1;
    }
    out << "largest history, " << largest->size() << " drawings\n";
    backtests(PrepareHistory(*largest), {10});

    bench::QuietServices quiet;
    // The time from the menu command to the window painted on screen; closing it is not counted.
    const auto openWindow = [&](bool readStore, Figures& figures) {
        const Stopwatch watch;
        QList<DrawingRecord> drawings = *largest;
        if (readStore) {
            const auto read = store.ReadDrawings();
            if (read)
                drawings = *read;
        }
        auto window = std::make_unique<frmAnalysis>(quiet.services(), quiet, 1);
        window->setHistory(PrepareHistory(drawings));
        window->show();
        while (!(window->windowHandle() && window->windowHandle()->isExposed()) &&
               watch.wall.elapsed() < 5000)
            QCoreApplication::processEvents();
        window->repaint(); // every visible chart and table painted once
        figures.add(watch);
        checksum += window->history().size();
    };
    const auto openings = [&](bool readStore) {
        Figures figures;
        for (int run = 0; run < runs; ++run)
            openWindow(readStore, figures);
        return figures;
    };
    // The first window also loads fonts, styles and Qt Charts' own resources.
    Figures first;
    openWindow(true, first);
    line(QStringLiteral("first opening, store read"), first);
    line(QStringLiteral("opening, store read"), openings(true));
    line(QStringLiteral("opening, drawings of the main window's load"), openings(false));
    out << "(checksum " << checksum << ")" << Qt::endl;
    return 0;
}
