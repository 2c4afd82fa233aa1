// lumoria-cli fairness, ticket and backtest: the analysis of the history as text.
#include "CliSupport.h"
#include "Commands.h"
#include "analysis/Backtest.h"
#include "analysis/Fairness.h"
#include "analysis/NumberFigures.h"
#include "analysis/TicketCheck.h"
#include "results/EntryChecks.h"
#include "stats/UsableHistory.h"

#include <optional>

namespace lumo::cli {

namespace {

// How a command takes the history's eras.
enum class EraChoice
{
    Chosen, // the era --era names, the current one by default
    All,    // every era, each drawing under its own rules
};

// The usable drawings of the store in date order, or nothing (the user was told
// why) when the store cannot be read or holds none; exitCode says how to stop.
std::optional<UsableHistory> ReadAnalysisHistory(HistoryStore& store, const QCommandLineParser& parser,
                                                 int& exitCode, EraChoice choice = EraChoice::Chosen)
{
    const auto stored = store.ReadDrawings();
    if (!stored) {
        err() << stored.error() << Qt::endl;
        exitCode = ExitError;
        return std::nullopt;
    }
    const auto eras = ReadStoreEras(store);
    const auto era = eras && choice == EraChoice::Chosen
                         ? EraFromOptions(parser, *eras, FirstStoredDate(*stored))
                         : std::optional<int>(AllEras);
    if (!eras || !era) {
        exitCode = ExitError;
        return std::nullopt;
    }
    UsableHistory history = PrepareHistory(*stored, *eras, *era);
    if (history.skipped.skippedRows > 0)
        err() << SkippedRowsMessage(history.skipped, store.databasePath()) << Qt::endl;
    if (history.isEmpty()) {
        err() << "The history in \"" << store.databasePath() << "\" holds no drawings to analyse."
              << Qt::endl;
        exitCode = ExitNotFound;
        return std::nullopt;
    }
    return history;
}

void PrintOutcomes(const OutcomeCounts& counts, const OutcomeFigures& expected, const GameRules& rules)
{
    const GameOutcomes outcomes(rules);
    for (int i = 0; i < outcomes.count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        out() << "outcome\t" << outcomes.name(i) << '\t' << counts[at] << '\t'
              << QString::number(expected[at], 'f', 3) << '\n';
    }
}

// A p as a number a script can read; one too small for a double is written as
// its bound "<1e-300", never as an impossible 0.
QString PField(double p)
{
    // Both 0 and 1e-301 give the bound, while 1e-300 itself is still written as a number.
    return p < 1e-300 ? QStringLiteral("<1e-300") : StatisticText(p);
}

// "name<TAB>statistic<TAB>df<TAB>p", with a fifth field, the number of simulated
// histories, when the p is a Monte Carlo one; "name<TAB>too few drawings to test"
// when there is no test, "name<TAB>none drawn" for a game without bonus numbers.
void PrintFairness(const char* name, const ChiSquareTest& test)
{
    out() << name << '\t';
    if (test.noNumbers) {
        out() << "none drawn\n";
        return;
    }
    if (!test.valid()) {
        out() << "too few drawings to test\n";
        return;
    }
    out() << StatisticText(test.statistic) << '\t' << test.degreesOfFreedom << '\t' << PField(test.p);
    if (test.simulations > 0)
        out() << '\t' << test.simulations;
    out() << '\n';
}

// The options of backtest.
struct BacktestCommandOptions
{
    QCommandLineOption method{QStringLiteral("method"), QStringLiteral("quick or super."),
                              QStringLiteral("method")};
    QCommandLineOption tickets{QStringLiteral("tickets"),
                               QStringLiteral("Tickets per drawing, 1 to %1 (default %2).")
                                   .arg(MaxBacktestTickets)
                                   .arg(DefaultBacktestTickets),
                               QStringLiteral("K"), QString::number(DefaultBacktestTickets)};
    QCommandLineOption seed{
        QStringLiteral("seed"),
        QStringLiteral("The seed of the tickets: the same seed gives the same output (default: the clock)."),
        QStringLiteral("S")};
    QCommandLineOption from{
        QStringLiteral("from"),
        QStringLiteral("The first drawing tested is the first on or after this date (default: the %1th "
                       "drawing by date).")
            .arg(DefaultBacktestStart),
        QStringLiteral("YYYY-MM-DD")};

    void addTo(QCommandLineParser& parser) const { parser.addOptions({method, tickets, seed, from}); }
};

// The method, tickets per drawing, seed and first drawing of a backtest; a
// seed from the clock when none is given. Nothing after printing why when an
// option is refused.
std::optional<BacktestOptions> ReadBacktestOptions(const QCommandLineParser& parser,
                                                   const BacktestCommandOptions& options)
{
    BacktestOptions backtest;
    const QString method = parser.value(options.method);
    if (method == QLatin1String("quick")) {
        backtest.method = PickMethod::Quick;
    } else if (method == QLatin1String("super")) {
        backtest.method = PickMethod::Super;
    } else {
        err() << "--method must be quick or super." << Qt::endl;
        return std::nullopt;
    }
    bool ticketsOk = false;
    backtest.ticketsPerDrawing = parser.value(options.tickets).toInt(&ticketsOk);
    if (!ticketsOk || backtest.ticketsPerDrawing < 1 || backtest.ticketsPerDrawing > MaxBacktestTickets) {
        err() << "--tickets must be a whole number from 1 to " << MaxBacktestTickets << ", not \""
              << parser.value(options.tickets) << "\"." << Qt::endl;
        return std::nullopt;
    }
    if (parser.isSet(options.seed)) {
        const auto seed = ParseSeed(parser.value(options.seed));
        if (!seed)
            return std::nullopt;
        backtest.seed = *seed;
    } else {
        RandomSource clock;
        clock.seedFromClock();
        backtest.seed = clock.nextSeed();
    }
    if (parser.isSet(options.from)) {
        backtest.from = ParseIsoDate(parser.value(options.from));
        if (!backtest.from.isValid()) {
            err() << "--from must be a date of the form YYYY-MM-DD, not \"" << parser.value(options.from)
                  << "\"." << Qt::endl;
            return std::nullopt;
        }
    }
    return backtest;
}

// The tickets tested, their outcomes and their fit to random tickets.
void PrintBacktest(const BacktestResult& result)
{
    out() << "tickets\t" << result.tickets << '\n';
    PrintOutcomes(result.counts, result.expected, result.rules);
    const ChiSquareTest& fit = result.fit.test;
    out() << "fit\t" << StatisticText(fit.statistic) << '\t' << fit.degreesOfFreedom << '\t' << PField(fit.p)
          << '\t' << result.fit.redraws << '\n';
    out() << Qt::flush;
}

} // namespace

int RunFairnessCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Tests the counts of the main numbers and of the bonus numbers (Lumoria's Lumo Ball) of one era "
        "against a fair draw (Pearson chi-square), the current era unless --era names another.\nPrints "
        "\"main\" and \"bonus\" lines: statistic, degrees of freedom, p-value. The degrees of freedom "
        "come from the era's ranges: one less than the count of its main numbers (or bonus numbers). The "
        "main numbers' statistic is scaled by (N-1)/(N-K), N numbers in range and K drawn together, since "
        "distinct numbers are drawn together (55/51 for Lumoria's five of 56). Where some number expects "
        "fewer than five draws (a threshold computed from the era's ranges: under 56 drawings for "
        "Lumoria's main numbers, under 260 for its Lumo Ball) the p-value is a Monte Carlo one from "
        "simulated fair histories of the same size, and their number follows as a fifth field; with a "
        "single drawing the line says \"too few drawings to test\"; a game without bonus numbers prints "
        "\"bonus\tnone drawn\"."));
    AddDatabaseOption(parser);
    AddEraOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("fairness"), arguments, exitCode))
        return exitCode;
    if (!parser.positionalArguments().isEmpty()) {
        err() << "fairness takes no arguments besides its options." << Qt::endl;
        return ExitError;
    }
    HistoryStore store = StoreFromOptions(parser);
    const auto history = ReadAnalysisHistory(store, parser, exitCode);
    if (!history)
        return exitCode;
    PrintFairness("main", FairnessTest(ComputeNumberFigures(*history, BallKind::Main)));
    PrintFairness("bonus", FairnessTest(ComputeNumberFigures(*history, BallKind::Bonus)));
    out() << Qt::flush;
    return ExitOk;
}

int RunTicketCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks a ticket against every stored drawing.\nPrints one \"outcome\" line for each of 5+LB, 5, "
        "4+LB, ... 0+LB, 0: how many drawings the ticket met that way and how many a random ticket "
        "would on average; then a \"hit\" line for each drawing where it met three or more main "
        "numbers or the Lumo Ball, newest first."));
    parser.addPositionalArgument(QStringLiteral("b1 b2 b3 b4 b5"),
                                 QStringLiteral("Five different main numbers, 1 to 56."));
    parser.addPositionalArgument(QStringLiteral("lumoball"), QStringLiteral("The Lumo Ball, 1 to 52."));
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("ticket"), arguments, exitCode))
        return exitCode;
    const QStringList positional = parser.positionalArguments();
    // The history is found first, --db or not: the ticket is read by the rules
    // of the history it is checked against. A history whose rules cannot be
    // read is taken for Lumoria's here: the read of its drawings below says
    // what is wrong with it.
    HistoryStore store = StoreFromOptions(parser);
    const auto read = store.readEras();
    const GameEras eras = read ? *read : GameEras();
    const GameRules& rules = eras.current();
    // A ticket of an older era's shape is read by that era's rules; a Lumoria
    // ticket as Lumoria's entry window reads it.
    const GameRules* shape = &rules;
    for (const RuleEra& era : eras.eras()) {
        if (era.rules.mainCount + era.rules.ticketBonusCount() == positional.size())
            shape = &era.rules;
    }
    const int count = shape->mainCount + shape->ticketBonusCount();
    const QString usage =
        eras.count() == 1 && rules.isLumoria()
            ? QStringLiteral("ticket needs six numbers: five main numbers and the Lumo Ball.")
            : QStringLiteral("ticket needs %1 numbers: %2.").arg(count).arg(TicketNumbersText(*shape));
    const auto texts = TicketTexts(positional, 0, usage, count);
    const std::optional<Pick> ticket = texts ? TicketFromTexts(*texts, *shape) : std::nullopt;
    if (!ticket)
        return ExitError;
    const auto history = ReadAnalysisHistory(store, parser, exitCode, EraChoice::All);
    if (!history)
        return exitCode;

    const TicketReport report = CheckTicket(*history, *ticket);
    for (const SkippedEra& skipped : report.skipped)
        out() << "skipped\t" << skipped.drawings << '\t'
              << (skipped.from.isValid() ? skipped.from.toString(Qt::ISODate) : QStringLiteral("-")) << '\n';
    PrintOutcomes(report.counts, report.expected, report.rules);
    const GameOutcomes outcomes(report.rules);
    for (const TicketHit& hit : report.hits)
        out() << "hit\t" << hit.drawing.GameDate.toString(Qt::ISODate) << '\t' << outcomes.name(hit.outcome)
              << '\n';
    out() << Qt::flush;
    return ExitOk;
}

int RunBacktestCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Replays Quick Pick or Super Pick over the history in date order: for every drawing "
                       "from the start, tickets made from the drawings before it alone, tallied against "
                       "it.\nPrints \"seed\" when no seed was given (the seed that repeats the run), "
                       "\"tickets\", one \"outcome\" line for each of 5+LB ... 0 (count and the count "
                       "expected of random tickets), and \"fit\": the Pearson statistic of the counts "
                       "against random tickets, its degrees of freedom, its p-value and the number of "
                       "redraws behind it. The p-value is a Monte Carlo one: every drawing tested is drawn "
                       "again at random that many times, its tickets kept, which holds even though the "
                       "Super Picks of one drawing share a pool. Exits with 1 when there is nothing to "
                       "test."));
    const BacktestCommandOptions options;
    options.addTo(parser);
    AddDatabaseOption(parser);
    AddEraOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("backtest"), arguments, exitCode))
        return exitCode;
    if (!parser.positionalArguments().isEmpty()) {
        err() << "backtest takes no arguments besides its options." << Qt::endl;
        return ExitError;
    }

    const bool seedChosen = !parser.isSet(options.seed);
    const auto backtest = ReadBacktestOptions(parser, options);
    if (!backtest)
        return ExitError;
    HistoryStore store = StoreFromOptions(parser);
    const auto history = ReadAnalysisHistory(store, parser, exitCode);
    if (!history)
        return exitCode;
    const QString nothing =
        NothingToTestText(*history, backtest->from, [](QDate date) { return date.toString(Qt::ISODate); });
    if (!nothing.isEmpty()) {
        err() << nothing << Qt::endl;
        return ExitNotFound;
    }

    const BacktestResult result = RunBacktest(*history, *backtest);
    if (!result.fit.test.valid()) {
        err() << TooFewTicketsText(result) << Qt::endl;
        return ExitNotFound;
    }
    if (seedChosen)
        out() << "seed\t" << backtest->seed << '\n';
    PrintBacktest(result);
    return ExitOk;
}

} // namespace lumo::cli
