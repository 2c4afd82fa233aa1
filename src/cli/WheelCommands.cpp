// lumoria-cli wheel and coverage: wheels with a proven guarantee, and the odds of a ticket set.
#include "CliSupport.h"
#include "Commands.h"
#include "TicketSupport.h"
#include "domain/TicketFile.h"
#include "wheels/CoverageOdds.h"
#include "wheels/WheelBounds.h"
#include "wheels/WheelProof.h"
#include "wheels/WheelSearch.h"

#include <thread>

namespace lumo::cli {

namespace {

// The highest thread count that --threads accepts. The help text and the check in
// ReadSearchOptions both take it from here, so they cannot disagree.
constexpr int MaxSearchThreads = 64;

// Keeps the main numbers and drops the bonus numbers, because a wheel's guarantee speaks of mains
// alone. Each ticket gives one set, in the same order, and repeated tickets stay repeated.
QList<NumberSet> TicketSets(const QList<Pick>& tickets)
{
    QList<NumberSet> sets;
    for (const Pick& ticket : tickets)
        sets.append(NumberSet::of(ticket.main));
    return sets;
}

// --db names the history whose game the tickets are for.
const QCommandLineOption& GameOption()
{
    // One object serves both commands of this file: each adds it to its parser, and ReadGameRules
    // looks it up there. It is built on the first call and lives until the program ends.
    static const QCommandLineOption option{
        QStringLiteral("db"),
        QStringLiteral("The history whose game (its current rules) the tickets are for (default: Lumoria)."),
        QStringLiteral("path")};
    return option;
}

// The current rules of the history --db names, Lumoria's without it; nothing
// (after printing why) when the history cannot be read.
std::optional<GameRules> ReadGameRules(const QCommandLineParser& parser)
{
    // Without --db no history is opened, so wheels and odds for Lumoria work on a machine that has
    // none.
    if (!parser.isSet(GameOption()))
        return GameRules::Lumoria();
    const auto eras = HistoryStore::forFile(parser.value(GameOption())).readEras();
    if (!eras) {
        err() << eras.error() << Qt::endl;
        return std::nullopt;
    }
    // Only the current rules count, even when the history has older eras: the tickets are meant
    // for drawings to come, not for stored ones.
    return eras->current();
}

// The tickets of the file, each of the game's shape; nothing after printing
// why the file is refused.
std::optional<QList<Pick>> ReadGameTickets(const QString& path, const GameRules& rules)
{
    const auto tickets = ReadTicketFile(path, LumoBallInFile::Required, rules);
    if (!tickets) {
        err() << tickets.error() << Qt::endl;
        return std::nullopt;
    }
    // A file that reads without error can still hold tickets that do not fit the game, so the
    // shape is checked as a second step. Callers can then use the numbers without checking them
    // again.
    if (const QString problem = TicketShapeProblem(rules, *tickets); !problem.isEmpty()) {
        err() << problem << Qt::endl;
        return std::nullopt;
    }
    return *tickets;
}

// Ten significant digits, with an exponent where the number is small, keep the rarest outcomes
// exact enough to compare: 0.0000000051 prints as 5.1e-09 and not as zero.
QString Figure(double value)
{
    return QString::number(value, 'g', 10);
}

// The options of wheel.
struct WheelOptions
{
    // The options are members with initialisers, so one WheelOptions object both fills the parser
    // and is used to read the values back. An option added here must also be listed in addTo, or
    // the parser will not know it.
    QCommandLineOption pool{QStringLiteral("pool"),
                            QStringLiteral("The pool: 5 or more different main numbers, such as 1,5,9,..."),
                            QStringLiteral("N,N,...")};
    QCommandLineOption guarantee{QStringLiteral("guarantee"),
                                 QStringLiteral("The guarantee T/M, 1 <= T <= M <= 5, such as 3/4."),
                                 QStringLiteral("T/M")};
    QCommandLineOption keys{QStringLiteral("keys"),
                            QStringLiteral("Up to 4 numbers of the pool, on every ticket."),
                            QStringLiteral("N,...")};
    QCommandLineOption lumoBall{
        QStringLiteral("lumoball"),
        QStringLiteral("The Lumo Ball of every ticket, or a list used in turn (default: 1 to 52 in turn)."),
        QStringLiteral("B[,B...]")};
    QCommandLineOption full{QStringLiteral("full"),
                            QStringLiteral("Every 5-subset of the pool (with the keys): no search.")};
    // The default is given to the parser as text, so ReadSearchOptions converts and checks it in
    // the same way as a typed value.
    QCommandLineOption seconds{
        QStringLiteral("seconds"),
        QStringLiteral(
            "The search's budget, about S seconds here, above 0 and at most %1 (default %2). It is "
            "counted in steps, not time.")
            .arg(MaxSearchSeconds)
            .arg(DefaultSearchSeconds),
        QStringLiteral("S"), QString::number(DefaultSearchSeconds)};
    QCommandLineOption seed{QStringLiteral("seed"), QStringLiteral("The seed of the search (default 1)."),
                            QStringLiteral("S"), QStringLiteral("1")};
    // Unlike the seed and the seconds, this has no default value in the parser, since the number
    // of cores is known only at run time. ReadSearchOptions therefore asks isSet before it reads
    // the value.
    QCommandLineOption threads{
        QStringLiteral("threads"),
        QStringLiteral("Search chains run side by side, 1 to %1 (default: the number of cores).")
            .arg(MaxSearchThreads),
        QStringLiteral("T")};
    QCommandLineOption check{QStringLiteral("check"),
                             QStringLiteral("Proves the tickets of FILE instead of making a wheel."),
                             QStringLiteral("FILE")};

    void addTo(QCommandLineParser& parser) const
    {
        parser.addOptions({pool, guarantee, keys, lumoBall, full, seconds, seed, threads, check});
    }
};

// False (after saying that the option does not go with what mode does) when
// one of options is set.
bool NoneSet(const QCommandLineParser& parser, std::initializer_list<const QCommandLineOption*> options,
             const char* mode)
{
    // isSet is true only for options the user typed, not for those that merely have a default. The
    // default of --seconds or --seed therefore does not count as a conflict. The first conflict
    // found is the only one told.
    for (const QCommandLineOption* option : options) {
        if (parser.isSet(*option)) {
            err() << mode << ": --" << option->names().first() << " does not go with it." << Qt::endl;
            return false;
        }
    }
    return true;
}

// The pool, guarantee, keys and Lumo Balls the options give; nothing after
// printing why when one of them is refused.
std::optional<WheelRequest> ReadWheelRequest(const QCommandLineParser& parser, const WheelOptions& options,
                                             const GameRules& rules)
{
    // Both are needed for --check and --full too: a proof has to know which pool and which
    // guarantee the tickets are to be measured against.
    if (!parser.isSet(options.pool) || !parser.isSet(options.guarantee)) {
        err() << "wheel needs --pool and --guarantee." << Qt::endl;
        return std::nullopt;
    }
    WheelRequest wheelRequest;
    wheelRequest.rules = rules;
    // The rules are passed along so that the numbers are checked against the range of the game
    // named by --db, not against Lumoria's. The keys and the bonus numbers are read in the same
    // way.
    const auto pool = ParseMainNumbers(parser.value(options.pool), QStringLiteral("pool"), rules);
    if (!pool) {
        err() << pool.error() << Qt::endl;
        return std::nullopt;
    }
    wheelRequest.pool = *pool;
    const auto guarantee = ParseGuarantee(parser.value(options.guarantee));
    if (!guarantee) {
        err() << guarantee.error() << Qt::endl;
        return std::nullopt;
    }
    wheelRequest.guarantee = *guarantee;
    // Left out, the keys stay an empty list. Whether they fit the pool cannot be told by this
    // parsing, which does not see the pool; the callers check the request as a whole before they
    // use it.
    if (parser.isSet(options.keys)) {
        const auto keys = ParseMainNumbers(parser.value(options.keys), QStringLiteral("keys"), rules);
        if (!keys) {
            err() << keys.error() << Qt::endl;
            return std::nullopt;
        }
        wheelRequest.keys = *keys;
    }
    if (parser.isSet(options.lumoBall)) {
        // In a game whose tickets hold no bonus number the option is refused rather than ignored,
        // so the user is not left thinking that the number was used.
        if (rules.ticketBonusCount() == 0) {
            err() << "A ticket of " << rules.gameName << " holds no " << rules.bonusName
                  << " number: --lumoball does not go with it." << Qt::endl;
            return std::nullopt;
        }
        const auto balls = ParseBonusNumbers(parser.value(options.lumoBall), rules);
        if (!balls) {
            err() << balls.error() << Qt::endl;
            return std::nullopt;
        }
        wheelRequest.bonusNumbers = *balls;
    }
    return wheelRequest;
}

// wheel --check FILE: proves the tickets of the file, printing what they leave
// uncovered; ExitRefused when the guarantee does not hold.
int ProveTicketFile(const QCommandLineParser& parser, const WheelOptions& options,
                    const WheelRequest& wheelRequest)
{
    // The proof looks at main numbers only and does no search, so options for the Lumo Ball or the
    // search would have no effect. They are refused instead of dropped silently. --keys stays
    // allowed, because it changes what has to be proven.
    if (!NoneSet(parser,
                 {&options.lumoBall, &options.full, &options.seconds, &options.seed, &options.threads},
                 "--check proves a file's tickets"))
        return ExitError;
    // The request is checked before the file is opened and before ProveWheel, which is given only
    // requests that passed this test.
    if (const QString problem = WheelRequestProblem(wheelRequest); !problem.isEmpty()) {
        err() << problem << Qt::endl;
        return ExitError;
    }
    const auto tickets = ReadGameTickets(parser.value(options.check), wheelRequest.rules);
    if (!tickets)
        return ExitError;
    const WheelProof proof = ProveWheel(wheelRequest, TicketSets(*tickets));
    out() << "uncovered\t" << proof.uncovered << '\n';
    for (const QList<int>& example : proof.examples)
        out() << "example\t" << NumbersText(example) << '\n';
    out() << Qt::flush;
    // A script can tell three results apart: ExitOk when the guarantee holds, ExitRefused when the
    // tickets were read but leave something uncovered, and ExitError when the options or the file
    // could not be used.
    return proof.holds() ? ExitOk : ExitRefused;
}

// The search's budget, seed and threads; nothing after printing why when one
// of them is refused.
std::optional<WheelSearchOptions> ReadSearchOptions(const QCommandLineParser& parser,
                                                    const WheelOptions& options)
{
    bool secondsOk = false;
    const double seconds = parser.value(options.seconds).toDouble(&secondsOk);
    // The test is written as !(seconds > 0) because "nan" is read as a number and compares false
    // with everything. With seconds <= 0 it would slip through both limits.
    if (!secondsOk || !(seconds > 0) || seconds > MaxSearchSeconds) {
        err() << "--seconds must be a number above 0 and at most " << MaxSearchSeconds << ", not \""
              << parser.value(options.seconds) << "\"." << Qt::endl;
        return std::nullopt;
    }
    const auto seed = ParseSeed(parser.value(options.seed));
    if (!seed)
        return std::nullopt;
    // hardware_concurrency may return 0 when the number of cores is unknown, and the max turns
    // that into one thread. The 1u matches its unsigned result, which std::max needs.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (parser.isSet(options.threads)) {
        bool threadsOk = false;
        threads = parser.value(options.threads).toInt(&threadsOk);
        // toInt clears threadsOk for text such as "2.5" or "four", and the range test then refuses
        // 0, negative numbers and anything above the limit.
        if (!threadsOk || threads < 1 || threads > MaxSearchThreads) {
            err() << "--threads must be a whole number from 1 to " << MaxSearchThreads << ", not \""
                  << parser.value(options.threads) << "\"." << Qt::endl;
            return std::nullopt;
        }
    }
    WheelSearchOptions search;
    search.seed = *seed;
    // The thread count is part of what decides the wheel, beside the seed. As its default follows
    // the machine, both options have to be given to get the same wheel on another one.
    search.threads = threads;
    // The seconds become an amount of work here, before the search starts, so a busy or slow
    // machine takes longer but does not stop at a different point.
    search.work = SearchWorkForSeconds(seconds);
    return search;
}

// Prints the wheel's tickets and what is known of its size, once it is proven.
int PrintProvenWheel(const WheelRequest& wheelRequest, const QList<NumberSet>& sets)
{
    // The proof is made before the first line is printed, for full and searched wheels alike.
    // Standard output thus holds either a complete proven wheel or nothing.
    const WheelProof proof = ProveWheel(wheelRequest, sets);
    if (!proof.holds()) {
        // Never printed as a wheel: the search or the full wheel went wrong.
        err() << "The wheel failed its proof: " << proof.uncovered << " of " << proof.subsets
              << " m-subsets are uncovered." << Qt::endl;
        return ExitError;
    }
    // The bonus numbers a ticket holds follow its mains, space separated
    // as they are; a game whose tickets hold none prints the mains alone.
    for (const Pick& ticket : WheelTickets(wheelRequest, sets)) {
        // Tabs separate the fields and spaces the numbers within a field, so a script can split a
        // line on tabs and still get the mains as one piece.
        out() << "ticket\t" << NumbersText(QList<int>(ticket.main.begin(), ticket.main.end()));
        if (!ticket.bonus.empty())
            out() << '\t' << NumbersText(QList<int>(ticket.bonus.begin(), ticket.bonus.end()));
        out() << '\n';
    }
    const WheelBounds bounds = BoundsOf(wheelRequest);
    out() << "tickets\t" << sets.size() << '\n';
    out() << "guarantee\t" << GuaranteeText(wheelRequest.guarantee) << "\tproven\n";
    // An empty value prints as a dash, which keeps the second column filled.
    out() << "smallest-known\t"
          << (bounds.smallestKnown ? QString::number(*bounds.smallestKnown) : QStringLiteral("-"));
    // When the table does not cover tickets of this size, a third column says so. A dash without
    // that sentence means that the table applies but has no entry for this request.
    if (!bounds.tableApplies)
        out() << '\t' << NoSmallestKnownSentence(wheelRequest.ticketSize());
    out() << '\n';
    out() << "lower-bound\t"
          << (bounds.lowerBound ? QString::number(*bounds.lowerBound) : QStringLiteral("-")) << '\n'
          << Qt::flush;
    return ExitOk;
}

} // namespace

int RunWheelCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes a wheel: tickets over a pool of main numbers that guarantee \"T if M\": whenever M of the "
        "five "
        "drawn main numbers are in the pool (and every key is drawn), some ticket holds T of them. Every "
        "wheel is proven before it is printed.\nPrints one \"ticket\" line per ticket (five mains "
        "ascending, space separated, then the Lumo Ball), then \"tickets\", \"guarantee\", "
        "\"smallest-known\" (the smallest covering known, from the La Jolla Covering Repository, D. M. "
        "Gordon, CC BY 4.0; \"-\" when none applies) and \"lower-bound\" (the Schoenheim bound; \"-\" when "
        "T is not M).\nWithout --full it searches (simulated annealing, all cores) for as few tickets as it "
        "can; the same --seed and --threads give the same wheel on any machine.\nWith --check FILE it "
        "proves the tickets of FILE instead (\"ticket\" lines as printed here, or rows of five mains "
        "and a Lumo Ball separated by blanks, commas, semicolons or dashes): \"uncovered\" and up to 10 "
        "\"example\" lines; exit status 0 when the guarantee "
        "holds, 1 when it does not."));
    parser.addHelpOption();
    parser.addOption(GameOption());
    const WheelOptions options;
    options.addTo(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("wheel"), arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, QStringLiteral("wheel")))
        return ExitError;
    // The rules come first because every number in the other options is checked against them.
    const auto rules = ReadGameRules(parser);
    if (!rules)
        return ExitError;
    const auto wheelRequest = ReadWheelRequest(parser, options, *rules);
    if (!wheelRequest)
        return ExitError;
    // Proving a file branches off here, before any search option is read. ProveTicketFile refuses
    // those options itself, --full among them.
    if (parser.isSet(options.check))
        return ProveTicketFile(parser, options, *wheelRequest);

    const bool full = parser.isSet(options.full);
    // --lumoball is not in this list: the tickets of a full wheel carry bonus numbers as well, so
    // the option still has its use.
    if (full && !NoneSet(parser, {&options.seconds, &options.seed, &options.threads},
                         "--full makes every ticket without a search"))
        return ExitError;
    // A full wheel and a search each have their own test of the request. It runs before any
    // tickets are made, so a request that cannot be served fails at once.
    if (const QString problem = full ? FullWheelProblem(*wheelRequest) : SearchProblem(*wheelRequest);
        !problem.isEmpty()) {
        err() << problem << Qt::endl;
        return ExitError;
    }
    // This also runs with --full, where the check above has made sure that only defaults are left
    // to read. Its result is then not used.
    const auto search = ReadSearchOptions(parser, options);
    if (!search)
        return ExitError;
    // Both ways of making a wheel end in the same function, so neither can print tickets without
    // the proof.
    return PrintProvenWheel(*wheelRequest,
                            full ? FullWheel(*wheelRequest) : SearchWheel(*wheelRequest, *search).tickets);
}

int RunCoverageCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The odds of a ticket set, exactly, over all C(56,5) x 52 drawings.\nPrints one \"outcome\" line for "
        "each of 5+LB, 5, 4+LB, ... 0+LB, 0: the chance that the set's best ticket reaches it, and the "
        "number "
        "of tickets expected to reach it (the same for any set of this many tickets: a wheel changes how "
        "the wins are spread over drawings, never their average); then \"at-least-3\": the chance that some "
        "ticket holds three or more drawn main numbers, beside that chance for as many distinct random "
        "tickets; then \"any-prize\": the chance that some ticket wins a prize. The best ticket is the one "
        "with the highest prize (the jackpot above all), by the prizes of the ticket book given by --book, "
        "else the default prizes."));
    parser.addHelpOption();
    parser.addOption(GameOption());
    AddBookOption(parser);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("Tickets: \"ticket\" lines as lumoria-cli wheel prints them, or rows of five "
                       "mains and a Lumo Ball separated by blanks, commas, semicolons or dashes."));
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("coverage"), arguments, exitCode))
        return exitCode;
    if (parser.positionalArguments().size() != 1) {
        err() << "coverage needs one argument: the ticket file." << Qt::endl;
        return ExitError;
    }
    const auto rules = ReadGameRules(parser);
    if (!rules)
        return ExitError;
    // Whether coverage can be worked out for this game depends on the rules alone, so it is
    // settled before the ticket file is read.
    if (const QString problem = CoverageProblem(*rules); !problem.isEmpty()) {
        err() << problem << Qt::endl;
        return ExitError;
    }
    const auto tickets = ReadGameTickets(parser.positionalArguments().first(), *rules);
    if (!tickets)
        return ExitError;
    // The limit is tested before the calculation starts, and a file with exactly
    // MaxCoverageTickets tickets is still accepted.
    if (tickets->size() > MaxCoverageTickets) {
        err() << "The ticket file holds " << tickets->size() << " tickets: coverage takes at most "
              << MaxCoverageTickets << "." << Qt::endl;
        return ExitError;
    }
    // Lumoria's tickets rank by its ticket book's prizes; another game's by the
    // book given, else by its own default prizes (none entered).
    const auto prizes = rules->isLumoria() || parser.isSet(QStringLiteral("book"))
                            ? ReadBookPrizes(parser)
                            : std::optional<PrizeTable>(DefaultPrizes(*rules));
    // One test serves both branches above: the default prizes come wrapped in an optional that
    // holds a value, so only an unreadable ticket book can end the command here.
    if (!prizes)
        return ExitError;
    const CoverageOdds odds = ComputeCoverageOdds(*rules, *tickets, *prizes);
    const GameOutcomes outcomes(*rules);
    // The names, the chances of the best ticket and the expected counts share one index, so all
    // three must list the outcomes in the same order. The count comes from the rules, so a game of
    // another shape prints its own number of lines.
    for (int i = 0; i < outcomes.count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        out() << "outcome\t" << outcomes.name(i) << '\t' << Figure(odds.bestTicket[at]) << '\t'
              << Figure(odds.expected[at]) << '\n';
    }
    // The second figure is the same chance for as many distinct random tickets, so the two columns
    // show side by side what the choice of tickets gains or loses.
    out() << "at-least-3\t" << Figure(odds.atLeastThree) << '\t' << Figure(odds.randomAtLeastThree) << '\n'
          << "any-prize\t" << Figure(odds.anyPrize) << '\n'
          << Qt::flush;
    return ExitOk;
}

} // namespace lumo::cli
