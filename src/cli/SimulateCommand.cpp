// lumoria-cli simulate: the drawing simulator without windows.
//
//   lumoria-cli simulate --games N [--seed S] [--threads T] [--db FILE]
//
// Plays N games (1 .. 2,100,000,001; whole blocks of 1,000, then the rest) of
// the game whose history --db names, under its current rules (Lumoria's
// without --db), and prints on stdout a line "main<TAB>number<TAB>count" for
// each main number and "bonus<TAB>number<TAB>count" for each bonus number (a
// game with two bonus numbers counts both), in number order; then on stderr
// "games<TAB>N", "seconds<TAB>..." and "games_per_second<TAB>...". The same
// seed and games give the same counts, whatever the number of threads.
#include "CliSupport.h"
#include "Commands.h"
#include "domain/RandomSource.h"
#include "simulator/SimulationEngine.h"
#include "store/HistoryStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cmath>

namespace lumo::cli {

namespace {

// Plays a fixed number of games on the simulation engine and waits for the end before anything is
// printed. The options are first turned into a seeded RandomSource and a SimulationOptions, which
// the engine is built from. The calls must then run in the order start, waitUntilIdle, counts. A
// refused option returns before an engine exists, so no thread has to be stopped on those paths.
bool ReadGames(const QString& text, qint64& games)
{
    bool ok = false;
    // Empty text, "2.5" or a number beyond 64 bits clears ok and sets games to 0, so a caller must
    // test the result before using games.
    games = text.toLongLong(&ok);
    return ok && games >= 1 && games <= SimulationOptions::MaximumGames;
}

} // namespace

int RunSimulateCommand(const QStringList& arguments)
{
    const QString gamesName = QStringLiteral("games");
    const QString seedName = QStringLiteral("seed");
    const QString threadsName = QStringLiteral("threads");
    const QString dbName = QStringLiteral("db");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays N simulated drawings and prints how often each number came up:\n"
        "stdout: main<TAB>number<TAB>count (56 lines), bonus<TAB>number<TAB>count (52 lines);\n"
        "stderr: games, seconds and games_per_second, one per line.\n"
        "With --db, the game of that history under its current rules, one line per number."));
    parser.addHelpOption();
    parser.addOption({dbName,
                      QStringLiteral("The history whose game is simulated, under its current rules "
                                     "(default: Lumoria)."),
                      QStringLiteral("path")});
    parser.addOption({gamesName, QStringLiteral("Games to play, 1 to 2,100,000,001."), QStringLiteral("N")});
    parser.addOption(
        {seedName, QStringLiteral("Seed of the random source (decimal, or hex with 0x); default: the clock."),
         QStringLiteral("S")});
    parser.addOption(
        {threadsName, QStringLiteral("Worker threads (default: one per core)."), QStringLiteral("T")});
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("simulate"), arguments, exitCode))
        return exitCode;

    if (!parser.positionalArguments().isEmpty()) {
        err() << "simulate takes no arguments besides its options: "
              << parser.positionalArguments().join(u' ') << Qt::endl;
        return ExitError;
    }
    qint64 games = 0;
    if (!parser.isSet(gamesName)) {
        err() << "simulate needs --games N (1 to 2,100,000,001)." << Qt::endl;
        return ExitError;
    }
    if (!ReadGames(parser.value(gamesName), games)) {
        err() << "--games must be a whole number from 1 to 2,100,000,001, not \"" << parser.value(gamesName)
              << "\"." << Qt::endl;
        return ExitError;
    }
    RandomSource random;
    if (!SeedFromOptions(parser, random))
        return ExitError;
    SimulationOptions options;
    options.maximumGames = games;
    if (parser.isSet(threadsName)) {
        bool ok = false;
        options.threads = parser.value(threadsName).toInt(&ok);
        if (!ok || options.threads < 1 || options.threads > 1024) {
            err() << "--threads must be a whole number from 1 to 1024, not \"" << parser.value(threadsName)
                  << "\"." << Qt::endl;
            return ExitError;
        }
    }

    if (parser.isSet(dbName)) {
        // Only the rules are read: a history without rules of its own is Lumoria's.
        const QString path = parser.value(dbName);
        if (!QFileInfo(path).isFile()) {
            err() << "There is no history file " << QDir::toNativeSeparators(path) << "." << Qt::endl;
            return ExitError;
        }
        HistoryStore store = HistoryStore::forFile(path);
        const auto eras = ReadStoreEras(store);
        if (!eras)
            return ExitError;
        options.rules = eras->current();
        if (const QString problem = RulesProblem(options.rules); !problem.isEmpty()) {
            err() << "The rules of " << QDir::toNativeSeparators(path) << " cannot be simulated: " << problem
                  << Qt::endl;
            return ExitError;
        }
    }

    SimulationEngine engine(random, options);
    QElapsedTimer timer;
    timer.start();
    engine.start();
    engine.waitUntilIdle();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    const SimulationCounts counts = engine.counts();

    for (int n = counts.main.low(); n <= counts.main.high(); ++n)
        out() << "main\t" << n << '\t' << counts.main[n] << '\n';
    for (int n = counts.bonus.low(); n <= counts.bonus.high(); ++n)
        out() << "bonus\t" << n << '\t' << counts.bonus[n] << '\n';
    out() << Qt::flush;
    err() << "games\t" << counts.games << '\n'
          << "seconds\t" << QString::number(seconds, 'f', 3) << '\n'
          << "games_per_second\t"
          << QString::number(seconds > 0 ? std::llround(static_cast<double>(counts.games) / seconds) : 0)
          << '\n'
          << Qt::flush;
    return ExitOk;
}

} // namespace lumo::cli
