// bench_simulation: how fast the drawing simulator plays, beside a plain
// reference loop in the same run.
//
//   bench_simulation [--games N] [--single-games N] [--reference-games N] [--threads T] [--kernels]
//
// The reference is the straightforward loop: std::mt19937, one single-precision
// float r per ball, floor(r * N) + 1, a duplicate drawn again for the same
// position, one counter increment per ball. The engine runs N games on one
// thread and on all cores (by default the full run of 2,100,000,001 games), and
// --kernels adds one-thread figures for every kernel this processor runs.
// Then the other shapes of game (6/49+1same, 5/50+2/12, 7/35+1/20) on one
// thread, each beside Lumoria's figure. Figures are wall-clock games per
// second; the ratio is over the reference's.

#include "domain/RandomSource.h"
#include "simulator/SimulationEngine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using namespace lumo;

namespace {

// Both the upper limit GamesOption accepts and the length to which Print scales every rate.
constexpr qint64 FullRun = SimulationOptions::MaximumGames;

struct Figure
{
    qint64 games = 0;
    double seconds = 0;
    double rate() const { return seconds > 0 ? static_cast<double>(games) / seconds : 0; }
};

// One ball from 1 to n the plain way. The product is clamped because a float
// r just below 1 times n can round up to n itself.
int PlainNumber(std::mt19937& engine, int n)
{
    // The 24 bits fill a float's precision, so one 32-bit output of the engine is enough. With n =
    // 56, r = 0.5 gives floor(28) + 1 = 29.
    const float r = std::generate_canonical<float, 24>(engine);
    return std::min(static_cast<int>(std::floor(r * static_cast<float>(n))), n - 1) + 1;
}

// Lumoria's game, the plain way (main and bonus are indexed by number).
Figure RunReference(qint64 games, std::vector<qint64>& main, std::vector<qint64>& bonus)
{
    // The counters are added to, not cleared, and need mainHigh + 1 and bonusHigh + 1 elements
    // because the drawn number itself is the index.
    const GameRules lumoria = GameRules::Lumoria();
    std::mt19937 engine(20260101);
    QElapsedTimer timer;
    timer.start();
    for (qint64 game = 0; game < games; ++game) {
        int drawn[MaxMainCount];
        for (int position = 0; position < lumoria.mainCount; ++position) {
            int number;
            bool again;
            do {
                number = PlainNumber(engine, lumoria.mainHigh);
                // Must be reset for every attempt: a flag left over from one duplicate would keep
                // the loop drawing for ever.
                again = false;
                for (int earlier = 0; earlier < position; ++earlier)
                    again = again || drawn[earlier] == number;
            } while (again);
            drawn[position] = number;
            // Counted only once the number is accepted, so rejected duplicates leave no trace and
            // each game adds exactly mainCount here.
            ++main[static_cast<std::size_t>(number)];
        }
        ++bonus[static_cast<std::size_t>(PlainNumber(engine, lumoria.bonusHigh))];
    }
    return {games, static_cast<double>(timer.nsecsElapsed()) * 1e-9};
}

// Plays exactly the given number of games and times them from start to idle. The fixed seed is the
// same for every call, so runs differ only in games, threads, kernel and rules. Without rules it
// plays the default GameRules, which main uses for Lumoria's figures.
Figure RunEngine(qint64 games, int threads, simulation::Kernel kernel, const GameRules& rules = {})
{
    RandomSource random(20260101);
    SimulationOptions options;
    options.threads = threads;
    options.maximumGames = games;
    options.kernel = kernel;
    options.rules = rules;
    SimulationEngine engine(random, options);
    // Started after the engine is built, so construction is not part of the figure.
    QElapsedTimer timer;
    timer.start();
    engine.start();
    // The wait has to come before the clock and the counts are read, or both would describe an
    // unfinished run.
    engine.waitUntilIdle();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    const SimulationCounts counts = engine.counts();
    qint64 main = 0;
    for (qint64 count : counts.main)
        main += count;
    qint64 bonus = 0;
    for (qint64 count : counts.bonus)
        bonus += count;
    // Every game must leave mainCount main and bonusCount bonus counts: 1,000 games of 5/50+2/12
    // give 5,000 and 2,000. The products are 64-bit because games is; a full run's main total
    // would not fit an int. A mismatch is only reported on stderr, and the figure is still
    // returned.
    if (counts.games != games || main != rules.mainCount * games || bonus != rules.bonusCount * games)
        std::fprintf(stderr, "bench_simulation: the counts do not add up!\n");
    return {counts.games, seconds};
}

// The full run column is worked out from the measured rate, not timed: at 200 M games/s,
// 2,100,000,001 games come to 10.50 s.
void Print(const char* label, const Figure& figure, const Figure& reference)
{
    std::printf("%-40s %12.1f M games/s  %7.1fx  full run %9.2f s  (%lld games in %.3f s)\n", label,
                figure.rate() / 1e6, reference.rate() > 0 ? figure.rate() / reference.rate() : 0.0,
                static_cast<double>(FullRun) / figure.rate(), static_cast<long long>(figure.games),
                figure.seconds);
}

// An option that is absent, unreadable or outside 1 to FullRun silently gives the fallback. Digits
// must be plain: 200,000,000 typed with its commas does not convert.
qint64 GamesOption(const QCommandLineParser& parser, const QString& name, qint64 fallback)
{
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const qint64 value = parser.value(name).toLongLong(&ok);
    return ok && value >= 1 && value <= FullRun ? value : fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Games per second of the drawing simulator."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("games"),
                      QStringLiteral("Games of the all-cores run (default: the full run)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("single-games"),
                      QStringLiteral("Games of each one-thread run (default 200,000,000)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("reference-games"),
                      QStringLiteral("Games of the reference loop (default 20,000,000)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("threads"),
                      QStringLiteral("Threads of the all-cores run (default: one per core)."),
                      QStringLiteral("T")});
    parser.addOption({QStringLiteral("kernels"), QStringLiteral("Also time every kernel on one thread.")});
    // Ends the program itself after --help or an unknown option, so nothing below runs then.
    parser.process(app);

    const qint64 allGames = GamesOption(parser, QStringLiteral("games"), FullRun);
    const qint64 singleGames = GamesOption(parser, QStringLiteral("single-games"), 200'000'000);
    const qint64 referenceGames = GamesOption(parser, QStringLiteral("reference-games"), 20'000'000);
    // An absent or unreadable value converts to 0 and a negative one is raised to it; 0 stands for
    // the default of one thread per core.
    const int threads = std::max(0, parser.value(QStringLiteral("threads")).toInt());

    RandomSource probe;
    SimulationOptions sampleOptions;
    sampleOptions.threads = threads;
    // Never started: it is built only to learn which kernel and how many threads the engine
    // settles on for these options.
    const SimulationEngine sample(probe, sampleOptions);
    const simulation::Kernel best = sample.kernel();
    std::printf("bench_simulation: kernel %s, %d threads for all cores, full run = %lld games\n\n",
                simulation::KernelName(best), sample.threadCount(), static_cast<long long>(FullRun));

    // One element more than the highest number, so that numbers index directly; element 0 must
    // stay zero, which the check at the end relies on.
    std::vector<qint64> main(static_cast<std::size_t>(GameRules::Lumoria().mainHigh + 1));
    std::vector<qint64> bonus(static_cast<std::size_t>(GameRules::Lumoria().bonusHigh + 1));
    // Has to run first, since every engine line below is printed as a multiple of this rate.
    const Figure reference = RunReference(referenceGames, main, bonus);
    Print("reference loop (mt19937 + float), 1 thread", reference, reference);

    const Figure one = RunEngine(singleGames, 1, best);
    Print(
        qPrintable(QStringLiteral("engine, 1 thread (%1)").arg(QLatin1String(simulation::KernelName(best)))),
        one, reference);
    if (parser.isSet(QStringLiteral("kernels"))) {
        for (simulation::Kernel kernel :
             {simulation::Kernel::Portable, simulation::Kernel::Avx2, simulation::Kernel::Avx512}) {
            // The best kernel was timed just above, and one this processor cannot run is passed
            // over.
            if (kernel == best || !simulation::KernelAvailable(kernel))
                continue;
            const Figure figure = RunEngine(singleGames, 1, kernel);
            Print(qPrintable(QStringLiteral("engine, 1 thread (%1)")
                                 .arg(QLatin1String(simulation::KernelName(kernel)))),
                  figure, reference);
        }
    }

    // The other shapes of game on one thread, beside Lumoria's figure on the same kernel.
    std::vector<simulation::Kernel> shapeKernels{best};
    if (parser.isSet(QStringLiteral("kernels"))) {
        for (simulation::Kernel kernel :
             {simulation::Kernel::Portable, simulation::Kernel::Avx2, simulation::Kernel::Avx512}) {
            if (kernel != best && simulation::KernelAvailable(kernel))
                shapeKernels.push_back(kernel);
        }
    }
    for (simulation::Kernel kernel : shapeKernels) {
        // Reuses the earlier figure for the best kernel; the others are timed anew so that each
        // shape is compared with Lumoria on the same kernel.
        const Figure lumoria = kernel == best ? one : RunEngine(singleGames, 1, kernel);
        std::printf("\nother shapes, 1 thread (%s), games per second against Lumoria's %.1f M:\n",
                    simulation::KernelName(kernel), lumoria.rate() / 1e6);
        for (const char* shape : {"6/49+1same", "5/50+2/12", "7/35+1/20"}) {
            GameRules rules;
            ReadGameShape(QString::fromLatin1(shape), rules);
            // Decides only the note at the end of the row: false when a vector kernel was asked
            // for but does not cover this shape. The portable kernel itself never gets the note.
            const bool vector = kernel == simulation::Kernel::Portable ||
                                simulation::ShapeKernelCovers(kernel, simulation::ShapePlan::For(rules));
            const Figure figure = RunEngine(singleGames, 1, kernel, rules);
            std::printf("%-40s %12.1f M games/s  %5.2f of Lumoria's%s\n", shape, figure.rate() / 1e6,
                        lumoria.rate() > 0 ? figure.rate() / lumoria.rate() : 0.0,
                        vector ? "" : "  (on the portable kernel)");
        }
    }
    std::printf("\n");

    // Passes the requested thread count, as the sample engine got it, so the sample's
    // threadCount() can label this run.
    const Figure all = RunEngine(allGames, threads, best);
    Print(qPrintable(QStringLiteral("engine, %1 threads (%2)")
                         .arg(sample.threadCount())
                         .arg(QLatin1String(simulation::KernelName(best)))),
          all, reference);
    // Printed only when the whole length was really played; with a smaller --games the full run
    // time is just the scaled column.
    if (allGames == FullRun)
        std::printf("\nfull run of %lld games on %d threads: %.2f s\n", static_cast<long long>(FullRun),
                    sample.threadCount(), all.seconds);
    qint64 referenceMain = 0;
    for (qint64 count : main)
        referenceMain += count;
    // 20,000,000 reference games must leave 100,000,000 main counts. PlainNumber returns at least
    // 1, so a count at element 0 would mean a wrong number was drawn.
    if (referenceMain != GameRules::Lumoria().mainCount * referenceGames || main[0] != 0 || bonus[0] != 0)
        std::fprintf(stderr, "bench_simulation: the reference counts do not add up!\n");
    return 0;
}
