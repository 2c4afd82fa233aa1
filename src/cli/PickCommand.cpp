// lumoria-cli pick: Quick Pick and Super Pick tickets as text.
#include "CliSupport.h"
#include "Commands.h"
#include "TicketSupport.h"
#include "domain/RandomSource.h"
#include "picks/Picks.h"
#include "stats/HistoryTables.h"
#include "tickets/FilterCount.h"

#include <QDate>
#include <functional>

namespace lumo::cli {

namespace {

// The main numbers, then the bonus numbers the player picks, tab-separated.
void PrintTicket(const Pick& pick)
{
    QStringList numbers;
    for (int n : pick.main)
        numbers << QString::number(n);
    for (int n : pick.bonus)
        numbers << QString::number(n);
    out() << numbers.join(QLatin1Char('\t')) << '\n';
}

// Prints count tickets that next makes.
int PrintPicks(int count, const std::function<Pick()>& next)
{
    for (int i = 0; i < count; ++i)
        PrintTicket(next());
    out() << Qt::flush;
    return ExitOk;
}

// The Quick Pick over the tickets the filter text keeps; nothing after printing
// why when the filter is refused or the history it needs cannot be read.
// The game a pick is for: the eras of the history named (Lumoria's without
// one) and the rules of the era chosen.
struct PickGame
{
    GameEras eras;
    GameRules rules;
};

std::optional<FilteredQuickPick> ReadFilteredQuickPick(const QCommandLineParser& parser,
                                                       const QString& filterText, const PickGame& game)
{
    const auto filter = ReadFilterConditions(filterText, game.rules);
    if (!filter)
        return std::nullopt;
    // Only last<=N looks at the history, each drawing by the rules of its era.
    UsableHistory history;
    if (filter->usesLatestDrawing()) {
        auto read = ReadGameHistory(parser, game.eras);
        if (!read)
            return std::nullopt;
        history = std::move(*read);
        if (history.isEmpty()) {
            err() << FilterRefusal(*filter, FilterReport{}, history) << Qt::endl;
            return std::nullopt;
        }
    }
    auto picks = FilteredQuickPick::make(*filter, LatestDrawingMask(history));
    if (!picks) {
        err() << picks.error() << Qt::endl;
        return std::nullopt;
    }
    return std::move(*picks);
}

// The rules of the era --era names in the history --db names (its current era
// without --era), Lumoria's without either; nothing after printing why.
std::optional<PickGame> ReadPickGame(const QCommandLineParser& parser)
{
    if (!parser.isSet(QStringLiteral("db")) && !parser.isSet(QStringLiteral("era")))
        return PickGame{GameEras(), GameRules::Lumoria()};
    HistoryStore store = StoreFromOptions(parser);
    const auto eras = ReadStoreEras(store);
    if (!eras)
        return std::nullopt;
    QDate firstStored;
    if (parser.isSet(QStringLiteral("era")) && eras->count() == 1) {
        const auto stored = store.ReadDrawings();
        if (stored)
            firstStored = FirstStoredDate(*stored);
    }
    const auto era = EraFromOptions(parser, *eras, firstStored);
    if (!era)
        return std::nullopt;
    return PickGame{*eras, eras->era(*era).rules};
}

} // namespace

int RunPickCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints tickets, one a line: the five main numbers in the order drawn, then the Lumo Ball.\n"
        "A Super Pick draws from the most drawn, most overdue and middle-ranked numbers of the "
        "history database.\n"
        "Quick Pick with --filter draws each ticket from the tickets the filter keeps, every one equally "
        "likely, its main numbers in ascending order; lumoria-cli filter --help describes CONDITIONS."));
    parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("quick or super."),
                                 QStringLiteral("quick|super"));
    const QCommandLineOption countOption(QStringLiteral("count"),
                                         QStringLiteral("How many tickets (default 1)."), QStringLiteral("N"),
                                         QStringLiteral("1"));
    const QCommandLineOption seedOption(
        QStringLiteral("seed"),
        QStringLiteral("Seeds the random source: the same seed gives the same "
                       "tickets (default: the clock)."),
        QStringLiteral("S"));
    const QCommandLineOption filterOption(
        QStringLiteral("filter"),
        QStringLiteral("Quick Pick only: draws from the tickets this filter keeps; a filter that keeps none "
                       "is refused."),
        QStringLiteral("CONDITIONS"));
    parser.addOption(countOption);
    parser.addOption(seedOption);
    parser.addOption(filterOption);
    AddDatabaseOption(parser);
    AddEraOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("pick"), arguments, exitCode))
        return exitCode;

    const QStringList positional = parser.positionalArguments();
    const QString kind = positional.value(0);
    if (positional.size() != 1 || (kind != QLatin1String("quick") && kind != QLatin1String("super"))) {
        err() << "pick needs exactly one kind: quick or super." << Qt::endl;
        return ExitError;
    }
    bool countOk = false;
    const int count = parser.value(countOption).toInt(&countOk);
    if (!countOk || count < 1) {
        err() << "--count needs a whole number of at least 1, not \"" << parser.value(countOption) << "\"."
              << Qt::endl;
        return ExitError;
    }
    RandomSource random;
    if (!SeedFromOptions(parser, random))
        return ExitError;

    if (parser.isSet(filterOption)) {
        if (kind != QLatin1String("quick")) {
            err() << "--filter works with Quick Pick only: pick quick --filter CONDITIONS." << Qt::endl;
            return ExitError;
        }
        // The filter's conditions run within the history's game.
        const auto game = ReadPickGame(parser);
        if (!game)
            return ExitError;
        const auto picks = ReadFilteredQuickPick(parser, parser.value(filterOption), *game);
        if (!picks)
            return ExitError;
        return PrintPicks(count, [&] { return picks->draw(random); });
    }
    if (kind == QLatin1String("quick")) {
        // The game of the history named, else Lumoria: Quick Pick reads no drawings.
        const auto game = ReadPickGame(parser);
        if (!game)
            return ExitError;
        return PrintPicks(count, [&] { return QuickPick(game->rules, random); });
    }

    // The history load ranks with the same random source, as the program does.
    HistoryStore store = StoreFromOptions(parser);
    HistoryTables tables;
    if (!LoadStoreHistory(parser, store, tables, random))
        return ExitError;
    return PrintPicks(count, [&] { return SuperPick(tables, random).pick; });
}

} // namespace lumo::cli
