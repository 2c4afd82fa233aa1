// bench_history_file: how long an import of a large results file and a check
// of the largest history take, and how much memory the import needs.
//
//   bench_history_file [runs]
//
// Import: writes a 100,000-line results file (one drawing for each Tuesday and
// Friday, the oldest first), then times checking it against an empty history
// (PlanImport) and storing every drawing (StoreImport: backup and one
// transaction), and reports how far the process's peak resident memory rose
// beside the file's size.
//
// Check: builds a history of 32,767 drawings (the most the statistics count)
// and times CheckStoredHistory (reading every row with its rowid and checking
// them) and CheckHistory alone, minimum and median over the runs.
#include "BenchSupport.h"
#include "domain/RandomSource.h"
#include "results/HistoryCheck.h"
#include "results/ResultsImport.h"
#include "store/HistoryStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <sys/resource.h>

using namespace lumo;
using namespace lumo::bench;

namespace {

constexpr int ImportLines = 100000;
const QDate Today(2026, 12, 15);

// Processor time of the process so far (user and system), in ms: on a busy
// machine a steadier figure than the time on the clock.
double CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Peak resident memory of the process so far, in KiB.
long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The drawing date `count` drawings before the last Tuesday or Friday before Today.
QDate FirstDrawingDate(int count)
{
    QDate date = Today;
    while (date.dayOfWeek() != Qt::Friday)
        date = date.addDays(-1);
    // Two drawings a week: count / 2 weeks back, and a Tuesday when count is odd.
    date = date.addDays(-7 * qint64(count / 2));
    return count % 2 ? date.addDays(-3) : date;
}

// Written a line at a time, so that making the file costs no memory of its own.
bool MakeResultsFile(const QString& path, QTextStream& err)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        err << "Could not create " << path << ": " << file.errorString() << Qt::endl;
        return false;
    }
    RandomSource random(20240109);
    QDate date = FirstDrawingDate(ImportLines - 1);
    file.write("date,ball1,ball2,ball3,ball4,ball5,lumoball\n");
    for (int i = 1; i < ImportLines; ++i) {
        int balls[6];
        DrawBalls(random, balls);
        QByteArray line = date.toString(Qt::ISODate).toLatin1();
        for (int ball : balls)
            line += ',' + QByteArray::number(ball);
        line += '\n';
        if (file.write(line) != line.size()) {
            err << "Could not write " << path << ": " << file.errorString() << Qt::endl;
            return false;
        }
        date = NextDrawingDate(date);
    }
    return true;
}

QString Row(const QString& what, double value, const QString& unit)
{
    return QStringLiteral("  %1 %2 %3\n").arg(what, -44).arg(value, 9, 'f', 2).arg(unit);
}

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

    // ---- Import ----
    const QString results = dir.filePath(QStringLiteral("results.csv"));
    const QString importHistory = dir.filePath(QStringLiteral("import/NY-Lumo.mdb"));
    if (!QDir(dir.path()).mkdir(QStringLiteral("import")) || !MakeResultsFile(results, err) ||
        !MakeHistory(importHistory, 0, Today, err))
        return 1;
    HistoryStore importStore = HistoryStore::forFile(importHistory);
    const auto empty = importStore.ReadDrawings();
    if (!empty) {
        err << empty.error() << Qt::endl;
        return 1;
    }
    const double fileMiB = double(QFileInfo(results).size()) / (1024.0 * 1024.0);
    const long peakBefore = PeakKiB();

    QElapsedTimer timer;
    const double cpuStart = CpuMs();
    timer.start();
    auto plan = PlanImport(results, *empty, Today);
    const qint64 planned = timer.nsecsElapsed();
    const double cpuPlanned = CpuMs();
    if (!plan) {
        err << plan.error() << Qt::endl;
        return 1;
    }
    const long peakPlanned = PeakKiB();
    if (const Status stored = StoreImport(importStore, *plan); !stored) {
        err << stored.error() << Qt::endl;
        return 1;
    }
    const qint64 total = timer.nsecsElapsed();
    const double cpuStored = CpuMs();
    const long peakStored = PeakKiB();
    const qsizetype added = plan->added();
    const qsizetype refused = plan->refused.size();

    out << "bench_history_file: import of a " << ImportLines << "-line results file ("
        << QString::number(fileMiB, 'f', 2) << " MiB): " << added << " added, " << refused << " refused\n";
    out << Row(QStringLiteral("read and check the file (PlanImport)"), double(planned) / 1e6,
               QStringLiteral("ms (%1 ms processor time)").arg(cpuPlanned - cpuStart, 0, 'f', 1));
    out << Row(QStringLiteral("backup and store (StoreImport)"), double(total - planned) / 1e6,
               QStringLiteral("ms (%1 ms processor time)").arg(cpuStored - cpuPlanned, 0, 'f', 1));
    out << Row(QStringLiteral("checked and stored"), double(total) / 1e6,
               QStringLiteral("ms (%1 ms processor time)").arg(cpuStored - cpuStart, 0, 'f', 1));
    out << Row(QStringLiteral("peak memory before the import"), double(peakBefore) / 1024.0,
               QStringLiteral("MiB"));
    out << Row(QStringLiteral("peak rise while checking"), double(peakPlanned - peakBefore) / 1024.0,
               QStringLiteral("MiB"));
    out << Row(QStringLiteral("peak rise while checking and storing"),
               double(peakStored - peakBefore) / 1024.0, QStringLiteral("MiB"));
    out << Row(QStringLiteral("  ... as a multiple of the file's size"),
               double(peakStored - peakBefore) / 1024.0 / fileMiB, QStringLiteral("x"));

    // ---- Check ----
    const QString checkHistory = dir.filePath(QStringLiteral("NY-Lumo.mdb"));
    if (!MakeHistory(checkHistory, LargestHistory, FirstDrawingDate(LargestHistory - 1), err))
        return 1;
    HistoryStore store = HistoryStore::forFile(checkHistory);
    Figures whole, wholeCpu, checkOnly;
    qsizetype problems = 0;
    for (int run = 0; run < runs; ++run) {
        const double cpuBefore = CpuMs();
        timer.restart();
        const auto report = CheckStoredHistory(store, Today);
        whole.add(timer.nsecsElapsed());
        wholeCpu.add(qint64((CpuMs() - cpuBefore) * 1e6));
        if (!report) {
            err << report.error() << Qt::endl;
            return 1;
        }
        problems += report->problems.size();
    }
    const auto rows = store.ReadDrawings();
    QList<StoredRow> stored;
    for (qsizetype i = 0; i < rows->size(); ++i)
        stored.append({i + 1, rows->at(i), QString()});
    for (int run = 0; run < runs; ++run) {
        timer.restart();
        const HistoryCheckReport report = CheckHistory(stored, Today);
        checkOnly.add(timer.nsecsElapsed());
        problems += report.problems.size();
    }
    out << "bench_history_file: check of " << LargestHistory << " drawings, " << runs << " runs (" << problems
        << " problems found in all)\n";
    out << QStringLiteral("  %1 %2 ms min, %3 ms median\n")
               .arg(QStringLiteral("read and check (CheckStoredHistory)"), -44)
               .arg(whole.min(), 9, 'f', 2)
               .arg(whole.median(), 0, 'f', 2);
    out << QStringLiteral("  %1 %2 ms min, %3 ms median\n")
               .arg(QStringLiteral("  ... processor time"), -44)
               .arg(wholeCpu.min(), 9, 'f', 2)
               .arg(wholeCpu.median(), 0, 'f', 2);
    out << QStringLiteral("  %1 %2 ms min, %3 ms median\n")
               .arg(QStringLiteral("check alone (CheckHistory)"), -44)
               .arg(checkOnly.min(), 9, 'f', 2)
               .arg(checkOnly.median(), 0, 'f', 2);
    out << Qt::flush;
    return 0;
}
