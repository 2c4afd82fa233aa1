// lumoria-cli filter and value: what a filter keeps, and what a ticket is worth.
#include "CliSupport.h"
#include "Commands.h"
#include "TicketBookSupport.h"
#include "TicketSupport.h"
#include "domain/DateText.h"
#include "domain/DrawingValidity.h"
#include "stats/UsableHistory.h"
#include "tickets/FilterCount.h"
#include "tickets/TicketValue.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <limits>

namespace lumo::cli {

namespace {

QString ShareText(double share)
{
    return QString::number(share, 'f', 6);
}

// Amounts of the return keep six decimals rather than cents, because one outcome often brings far
// less than a cent: 0.00125 prints as 0.001250.
QString ValueText(double value)
{
    return QString::number(value, 'f', 6);
}

// A number the user typed: a finite decimal from 0 to highest. Prints the
// error and returns nothing when it is not one.
std::optional<double> ReadAmount(const QCommandLineParser& parser, const QCommandLineOption& option,
                                 double highest = std::numeric_limits<double>::max())
{
    const QString text = parser.value(option);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0) {
        err() << "--" << option.names().constFirst() << " needs a number of at least 0, not \"" << text
              << "\"." << Qt::endl;
        return std::nullopt;
    }
    // With the default limit, the largest double, no finite value gets in here. The cast to qint64
    // in the message is thus reached only for a limit that the caller chose.
    if (value > highest) {
        err() << "--" << option.names().constFirst() << " needs a number of at most "
              << GroupedNumber(qint64(highest)) << ", not \"" << text << "\"." << Qt::endl;
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<UsableHistory> ReadFilterHistory(const QCommandLineParser& parser)
{
    HistoryStore store = StoreFromOptions(parser);
    const auto stored = store.ReadDrawings();
    if (!stored) {
        err() << stored.error() << Qt::endl;
        return std::nullopt;
    }
    // Rows that PrepareHistory sets aside do not fail the command: they are reported on the error
    // stream and the work goes on with the rest.
    UsableHistory history = PrepareHistory(*stored);
    if (history.skipped.skippedRows > 0)
        err() << SkippedRowsMessage(history.skipped, store.databasePath()) << Qt::endl;
    return history;
}

std::optional<UsableHistory> ReadGameHistory(const QCommandLineParser& parser, const GameEras& eras)
{
    // Only a history with stored rules needs the row by row check below; the others take the plain
    // path, with its own wording for skipped rows.
    if (!eras.stored())
        return ReadFilterHistory(parser);
    HistoryStore store = StoreFromOptions(parser);
    const auto stored = store.ReadDrawings();
    if (!stored) {
        err() << stored.error() << Qt::endl;
        return std::nullopt;
    }
    UsableHistory history;
    for (const DrawingRecord& drawing : *stored) {
        // Each row is judged by the rules in force on its own date, not by the current ones. A
        // drawing from before a change of rules is kept even if today's number range would refuse
        // it.
        if (DrawingRowProblem(drawing, eras.rulesOn(drawing.GameDate)) == RowProblem::None)
            history.drawings.append(drawing);
        else
            ++history.skipped.skippedRows;
    }
    // Date order matters to the last<=N condition, which looks at the drawing before each one and
    // at the latest one. The stable sort leaves rows of the same date in the order they were
    // stored.
    std::stable_sort(history.drawings.begin(), history.drawings.end(),
                     [](const DrawingRecord& a, const DrawingRecord& b) { return a.GameDate < b.GameDate; });
    if (history.skipped.skippedRows > 0)
        err() << history.skipped.skippedRows
              << " stored row(s) break the rules of their era and are left out." << Qt::endl;
    return history;
}

std::optional<TicketFilter> ReadFilterConditions(const QString& filterText, const GameRules& rules)
{
    const auto filter = ParseTicketFilter(filterText, rules);
    if (!filter) {
        err() << filter.error() << Qt::endl;
        return std::nullopt;
    }
    return *filter;
}

int RunFilterCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Counts the tickets a filter keeps, beside the stored drawings that would have passed it.\n"
        "Prints \"kept\" (main combinations kept and their share of 3,819,816), \"lumoballs-kept\" (of 52) "
        "and \"drawings-passed\" (count and share of the stored drawings, - when none is stored). A "
        "drawing passes when its main numbers and its Lumo Ball do; there last<=N means the numbers of the "
        "drawing before it (the first stored drawing meets it), while the kept count compares with the "
        "latest drawing.\n"
        "CONDITIONS is a comma-separated list of sum=A..B, odd=A..B, low=A..B (how many mains are 1-28), "
        "decade<=N (at most N mains from one of 1-9, 10-19, ... 50-56), consecutive<=N (at most N pairs n, "
        "n+1), last<=N (at most N mains of the latest drawing), include=a b ..., exclude=a b ..., "
        "lumoball=A..B and lumoball-exclude=a b ...; a single number stands for A..A.\n"
        "A filter does not change any ticket's chance of winning; it changes only which tickets you hold."));
    parser.addPositionalArgument(QStringLiteral("CONDITIONS"), QStringLiteral("The filter."));
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("filter"), arguments, exitCode))
        return exitCode;
    if (parser.positionalArguments().size() != 1) {
        err() << "filter needs exactly one CONDITIONS (quote it when it holds spaces)." << Qt::endl;
        return ExitError;
    }
    // The eras come first because both later steps depend on them: the conditions are parsed by
    // the current rules, and the stored drawings are checked by the rules of their dates.
    const auto eras = book::ReadHistoryEras(parser);
    if (!eras)
        return ExitError;
    // The conditions are parsed before the drawings are read, so a mistyped filter is refused
    // without loading the history.
    const auto filter = ReadFilterConditions(parser.positionalArguments().constFirst(), eras->current());
    if (!filter)
        return ExitError;
    const auto history = ReadGameHistory(parser, *eras);
    if (!history)
        return ExitError;
    const FilterReport report = ReportFilter(*filter, *history, *eras);
    // The refusal is judged from the finished report, so it can come only after the counting.
    // Nothing has been written to standard output yet, and a refused filter leaves no partial
    // result there.
    if (const QString refusal = FilterRefusal(*filter, report, *history); !refusal.isEmpty()) {
        err() << refusal << Qt::endl;
        return ExitError;
    }
    out() << "kept\t" << report.keptMains << '\t' << ShareText(report.keptShare()) << '\n';
    // A game whose tickets pick no bonus number has none to keep.
    if (filter->filtersBonus())
        out() << "lumoballs-kept\t" << report.lumoBallsKept << '\n';
    // The share is empty when there is no drawing to divide by. The line is printed all the same,
    // with a dash in the third column, so a script finds the same columns each time.
    const auto drawingsShare = report.drawingsShare();
    out() << "drawings-passed\t" << report.drawingsPassed << '\t'
          << (drawingsShare ? ShareText(*drawingsShare) : QStringLiteral("-")) << '\n'
          << Qt::flush;
    return ExitOk;
}

int RunValueCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The expected return of one ticket.\nPrints an \"outcome\" line for each of 5, 4+LB, 4, ... 0+LB, "
        "0: its probability, its prize (0 where there is none) and the part of the return it brings; then "
        "\"jackpot-part\": the jackpot times the cash factor times (1 - e^-L) / T, where the co-winners "
        "are Poisson with mean L = T / 198,630,432; then \"total\". When the total is less than the stake, "
        "a \"below-stake\" line gives the stake and the shortfall. The fixed prizes are the default table, "
        "or "
        "the ticket book's with --book; the cash factor applies to the jackpot only."));
    const QCommandLineOption jackpotOption(
        QStringLiteral("jackpot"),
        QStringLiteral("The jackpot J, from 0 to %1.").arg(GroupedNumber(qint64(ValueJackpotMax))),
        QStringLiteral("J"));
    const QCommandLineOption salesOption(
        QStringLiteral("sales"),
        QStringLiteral("Tickets sold for the drawing, T: a whole number from 1 to %1.")
            .arg(GroupedNumber(qint64(ValueSalesMax))),
        QStringLiteral("T"));
    const QCommandLineOption cashOption(
        QStringLiteral("cash-factor"),
        QStringLiteral("The share of the jackpot a winner keeps after the cash option and tax, more than 0 "
                       "and at most 1 (default 1)."),
        QStringLiteral("F"), QStringLiteral("1"));
    const QCommandLineOption stakeOption(
        QStringLiteral("stake"),
        QStringLiteral("The price of the ticket, from 0 to %1 (default %2).")
            .arg(GroupedNumber(qint64(ValueStakeMax)), AmountText(DefaultStake)),
        QStringLiteral("S"), AmountText(DefaultStake));
    // This --db has a description of its own because leaving it out means something else here: the
    // ticket is then for the book's game or Lumoria's, and no history is opened.
    const QCommandLineOption historyOption(
        QStringLiteral("db"),
        QStringLiteral(
            "The history whose game (its current rules) the ticket is for, its ticket book's prizes "
            "counted unless --book names another (default: Lumoria)."),
        QStringLiteral("path"));
    parser.addOptions({jackpotOption, salesOption, cashOption, stakeOption, historyOption});
    AddBookOption(parser);
    parser.addHelpOption();
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("value"), arguments, exitCode))
        return exitCode;
    if (!parser.positionalArguments().isEmpty()) {
        err() << "value takes no arguments besides its options." << Qt::endl;
        return ExitError;
    }
    // These two have no default value, so they must be given. The cash factor and the stake have
    // defaults, which parser.value returns as text and ReadAmount checks like typed input.
    if (!parser.isSet(jackpotOption) || !parser.isSet(salesOption)) {
        err() << "value needs --jackpot and --sales." << Qt::endl;
        return ExitError;
    }
    ValueInput input;
    const auto jackpot = ReadAmount(parser, jackpotOption, ValueJackpotMax);
    // Each amount is read only when the one before it was accepted, so a command with several bad
    // values prints one error. An empty stake at the end means that any of the four failed, and
    // one test covers them all.
    const auto sales = jackpot ? ReadAmount(parser, salesOption, ValueSalesMax) : std::nullopt;
    const auto cash = sales ? ReadAmount(parser, cashOption) : std::nullopt;
    const auto stake = cash ? ReadAmount(parser, stakeOption, ValueStakeMax) : std::nullopt;
    if (!stake)
        return ExitError;
    // ReadAmount lets through everything from 0, so 0 and 0.5 are refused here, before the sales
    // reach the calculation.
    if (*sales < 1) {
        err() << "--sales needs at least 1 ticket sold, not \"" << parser.value(salesOption) << "\"."
              << Qt::endl;
        return ExitError;
    }
    // The sales are held as a double, so the whole number test is made by hand: 1e6 passes,
    // 1000000.5 does not.
    if (*sales != std::floor(*sales)) {
        err() << "--sales needs a whole number of tickets sold, not \"" << parser.value(salesOption) << "\"."
              << Qt::endl;
        return ExitError;
    }
    // The cash factor was read without an upper limit so that this one message can name both ends.
    // The lower end is excluded and the upper included: 0 is refused and 1 accepted.
    if (*cash <= 0 || *cash > 1) {
        err() << "--cash-factor needs a number more than 0 and at most 1, not \"" << parser.value(cashOption)
              << "\"." << Qt::endl;
        return ExitError;
    }
    // The game is the history's, else the book's: a book records the game it
    // was made for, and without either the ticket is Lumoria's.
    std::optional<GameEras> eras;
    if (parser.isSet(historyOption)) {
        const QString path = parser.value(historyOption);
        // ReadHistoryEras takes a missing file for a history not yet begun and gives Lumoria's
        // rules. Here a mistyped path would then be valued as the wrong game without a word, so
        // the file must exist; a folder is refused too.
        if (!QFileInfo(path).isFile()) {
            err() << "There is no history file \"" << QDir::toNativeSeparators(path) << "\"." << Qt::endl;
            return ExitError;
        }
        eras = book::ReadHistoryEras(parser);
        if (!eras)
            return ExitError;
    }
    // The parser looks an option up by its name, so BookOption() finds the --book that
    // AddBookOption added, although it is a separate object.
    if (parser.isSet(book::BookOption())) {
        const auto book = book::ReadBook(TicketBookFile(parser.value(book::BookOption())));
        if (!book)
            return ExitError;
        // The book and the history need to agree only when both are given. The shapes of the games
        // are compared, because the outcomes and their probabilities follow the book's rules from
        // here on.
        if (eras && !book->rules.sameShape(eras->current())) {
            err() << "The ticket book " << QDir::toNativeSeparators(parser.value(book::BookOption()))
                  << " is for a game of " << GameShapeText(book->rules) << ", not "
                  << GameShapeText(eras->current()) << ", the game of the history." << Qt::endl;
            return ExitError;
        }
        // The assignment replaces the whole input, so the prizes have to be set after it. Set
        // before, they would be overwritten by those that For puts in.
        input = ValueInput::For(book->rules);
        input.prizes = book->prizes;
    } else if (eras) {
        // With a history but no --book, the prizes come from the book that belongs to the history,
        // found from its path. Only the prizes are read, not the whole book.
        const TicketBookFile file = TicketBookForHistory(parser.value(historyOption), *eras);
        const Expected<PrizeTable> prizes = file.readPrizes();
        if (!prizes) {
            err() << prizes.error() << Qt::endl;
            return ExitError;
        }
        input = ValueInput::For(eras->current());
        input.prizes = *prizes;
    } else {
        // This branch is reached only without --book, so ReadBookPrizes gives the default table
        // here. The rules stay those of a newly made ValueInput.
        const auto prizes = ReadBookPrizes(parser);
        if (!prizes)
            return ExitError;
        input.prizes = *prizes;
    }
    // These are filled in after the branches above, two of which replace the whole input and would
    // wipe out values set earlier.
    input.jackpot = *jackpot;
    input.sales = *sales;
    input.cashFactor = *cash;

    const TicketValue value = ComputeTicketValue(input);
    // The outcome names come from the same rules as the calculation, so part.outcome points at the
    // right name for games of another shape too.
    const GameOutcomes outcomes(input.rules);
    // Probabilities are printed with six significant digits, not six decimals, because the rare
    // outcomes would otherwise show as zero: 0.00000123 prints as 1.23e-06.
    for (const ValuePart& part : value.fixedParts)
        out() << "outcome\t" << outcomes.name(part.outcome) << '\t'
              << QString::number(part.probability, 'g', 6) << '\t' << AmountText(part.prize) << '\t'
              << ValueText(part.expected) << '\n';
    out() << "jackpot-part\t" << ValueText(value.jackpotPart) << '\n';
    out() << "total\t" << ValueText(value.total) << '\n';
    // The unrounded total is compared, and a total equal to the stake prints no line. With a stake
    // of 2 and a total of 0.85 the shortfall shown is 1.150000.
    if (value.total < *stake)
        out() << "below-stake\t" << AmountText(*stake) << '\t' << ValueText(*stake - value.total) << '\n';
    out() << Qt::flush;
    return ExitOk;
}

} // namespace lumo::cli
