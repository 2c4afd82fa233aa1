// bench_analysis: the backtest of the picks and the opening of the Analysis window.
//
//   bench_analysis [runs] [shipped history]
//
// 1. The default backtest (10 tickets a drawing from the 100th drawing by date)
//    of the shipped history, Quick Pick and Super Pick, timed separately.
// 2. On the largest store the 16-bit game counter allows (32,767 drawings, built
//    in a temporary folder): the same backtest, and the opening of the window
//    as the Search menu opens it before any load (read the store, prepare the
//    drawings, build the window, show it and paint it once) and after a load
//    (the drawings already in hand).
// Prints the minimum and median of each over the runs. Runs on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
#include "AnalysisHistory.h"
#include "Backtest.h"
#include "HistoryStore.h"
#include "RandomSource.h"
#include "frmAnalysis.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>
#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

using namespace lumo;

namespace {

constexpr int LargestHistory = 32767;

bool MakeHistory(const QString& path, QTextStream& err)
{
    const QString name = QStringLiteral("bench-analysis-writer");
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
            for (int i = 0; ok && i < LargestHistory; ++i) {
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

struct Figures
{
    QList<double> ms;
    QList<double> cpuMs;
    void add(const Stopwatch& watch)
    {
        ms.append(static_cast<double>(watch.wall.nsecsElapsed()) / 1e6);
        cpuMs.append(static_cast<double>(ThreadCpuNanoseconds() - watch.cpuStart) / 1e6);
    }
    static double Min(const QList<double>& values) { return *std::min_element(values.begin(), values.end()); }
    static double Median(QList<double> values)
    {
        std::sort(values.begin(), values.end());
        const qsizetype n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
};

// The window asks nothing of these while it opens.
struct QuietServices final : Clock, MessageService, BrowserService, SoundService, FileDialogService
{
    QDate today() const override { return QDate(2026, 12, 15); }
    Answer show(const Message&) override { return Answer::Ok; }
    bool open(const QUrl&) override { return false; }
    void PlayWave(const QString&) override {}
    QString openFileName(const QString&, const QString&, const QString&) override { return QString(); }
    QString saveFileName(const QString&, const QString&, const QString&) override { return QString(); }
    Services services() { return {*this, *this, *this, *this}; }
};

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
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    const QString shippedPath =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(LUMORIA_SHIPPED_HISTORY);

    const auto line = [&](const QString& what, const Figures& figures) {
        out << QStringLiteral("  %1 min %2 ms, median %3 ms (processor: min %4 ms, median %5 ms)\n")
                   .arg(what, -44)
                   .arg(Figures::Min(figures.ms), 0, 'f', 1)
                   .arg(Figures::Median(figures.ms), 0, 'f', 1)
                   .arg(Figures::Min(figures.cpuMs), 0, 'f', 1)
                   .arg(Figures::Median(figures.cpuMs), 0, 'f', 1);
    };
    qint64 checksum = 0;
    const auto backtests = [&](const AnalysisHistory& history) {
        for (PickMethod method : {PickMethod::Quick, PickMethod::Super}) {
            BacktestOptions options;
            options.method = method;
            options.seed = 20240510;
            BacktestResult result;
            const Figures figures = Time(runs, [&] { result = RunBacktest(history, options); });
            checksum += result.counts[11] + result.counts[9];
            line(QStringLiteral("backtest %1, %2 × %3 tickets")
                     .arg(PickMethodName(method))
                     .arg(result.drawingsTested)
                     .arg(options.ticketsPerDrawing),
                 figures);
        }
    };

    // 1. The shipped history.
    HistoryStore shipped = HistoryStore::forFile(shippedPath);
    const auto shippedDrawings = shipped.ReadDrawings();
    if (!shippedDrawings) {
        err << shippedDrawings.error() << Qt::endl;
        return 1;
    }
    const AnalysisHistory shippedHistory = PrepareHistory(*shippedDrawings);
    out << "bench_analysis: " << runs << " runs\n";
    out << "shipped history, " << shippedHistory.size() << " drawings\n";
    backtests(shippedHistory);

    // 2. The largest history.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        err << "No temporary folder: " << dir.errorString() << Qt::endl;
        return 1;
    }
    if (!MakeHistory(dir.filePath(QStringLiteral("NY-Lumo.mdb")), err))
        return 1;
    HistoryStore store{QDir(dir.path())};
    const auto largest = store.ReadDrawings(); // opens the read binding, as the main window has
    if (!largest) {
        err << largest.error() << Qt::endl;
        return 1;
    }
    out << "largest history, " << largest->size() << " drawings\n";
    backtests(PrepareHistory(*largest));

    QuietServices quiet;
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
