// lumoria-cli history, overdue and find: the statistics views and the look-up as text.
#include "CliSupport.h"
#include "Commands.h"
#include "domain/DateText.h"
#include "domain/DrawingValidity.h"
#include "domain/RandomSource.h"
#include "mainwindow/HistoryViews.h"
#include "stats/HistoryTables.h"

#include <QLocale>

namespace lumo::cli {

namespace {

// Prints statistics of the stored history and looks up a single drawing by date. The history and
// overdue commands share one path, RunStatsCommand, where the StatsView value picks the command
// name, the help text and the view taken from the loaded tables. The find command loads no tables:
// it asks the store for the row directly and uses the history's eras to judge whether that row is
// valid. Results go to standard output as tab-separated lines and messages to standard error, so a
// script can read one without the other.
enum class StatsView
{
    History,
    Overdue
};

// The kind starts each line because main and bonus rows share one stream and their numbers can
// overlap. Rows keep the order the view gave them.
void PrintRows(const QString& kind, const QList<ListRow>& rows)
{
    for (const ListRow& row : rows)
        out() << kind << '\t' << row.number << '\t' << row.won << '\t' << row.lastDate << '\n';
}

int RunStatsCommand(StatsView which, const QStringList& arguments)
{
    const bool history = which == StatsView::History;
    const QString command = history ? QStringLiteral("history") : QStringLiteral("overdue");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        history
            ? QStringLiteral("Prints every number's times drawn and last-drawn date, most drawn first.")
            : QStringLiteral("Prints every number's times drawn and last-drawn date, most overdue first."));
    AddDatabaseOption(parser);
    AddEraOption(parser);
    int exitCode = ExitOk;
    // Also false after --help, so the status ParseArguments chose is returned instead of a fixed
    // ExitError.
    if (!ParseArguments(parser, command, arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, command))
        return ExitError;

    HistoryStore store = StoreFromOptions(parser);
    HistoryTables tables;
    RandomSource random;
    random.seedFromClock();
    // This overload reads --era from the parser, so AddEraOption must have been called before
    // parsing. It prints its own error, which is why only the status is returned here.
    if (!LoadStoreHistory(parser, store, tables, random))
        return ExitError;

    const NumbersView view = history ? DisplayHistory(tables).view : OverdueView(tables);
    out() << "games\t" << tables.HistoryGames << '\n';
    out() << "first\t" << MonthDayYearText(tables.FirstGameDate) << '\n';
    out() << "last\t" << MonthDayYearText(tables.LastGameDate) << '\n';
    PrintRows(QStringLiteral("main"), view.mainRows);
    PrintRows(QStringLiteral("bonus"), view.bonusRows);
    out() << Qt::flush;
    return ExitOk;
}

} // namespace

int RunHistoryCommand(const QStringList& arguments)
{
    return RunStatsCommand(StatsView::History, arguments);
}

int RunOverdueCommand(const QStringList& arguments)
{
    return RunStatsCommand(StatsView::Overdue, arguments);
}

int RunFindCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints the first drawing held on a date."));
    parser.addPositionalArgument(
        QStringLiteral("date"),
        QStringLiteral("The drawing date, YYYY-MM-DD or M/D/YYYY as history prints it (1/14/2005)."),
        QStringLiteral("YYYY-MM-DD"));
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("find"), arguments, exitCode))
        return exitCode;
    if (parser.positionalArguments().size() != 1) {
        err() << "find needs exactly one date, " << DrawingDateForms << "." << Qt::endl;
        return ExitError;
    }
    const QDate date = ParseDrawingDateText(parser.positionalArguments().constFirst());
    if (!date.isValid()) {
        err() << "\"" << parser.positionalArguments().constFirst() << "\" is not a date of the form "
              << DrawingDateForms << "." << Qt::endl;
        return ExitError;
    }
    HistoryStore store = StoreFromOptions(parser);
    const auto found = store.FindDrawing(date);
    // The result has two layers: the outer one is empty when the read failed, the inner one when
    // the read worked but no drawing has that date. They end in different statuses, ExitError and
    // ExitNotFound.
    if (!found) {
        err() << found.error() << Qt::endl;
        return ExitError;
    }
    // Read before the inner layer is tested, so eras that cannot be read give ExitError even for a
    // date without a drawing.
    const auto eras = ReadStoreEras(store);
    if (!eras)
        return ExitError;
    if (!found->has_value()) {
        err() << "No drawing is stored for " << date.toString(Qt::ISODate) << "." << Qt::endl;
        return ExitNotFound;
    }
    // A stored row can break the rules of its era. It is then reported with the rules in force on
    // that date and not printed, so standard output carries only rows that passed this check.
    if (const RowProblem problem = EraRowProblem(**found, *eras); problem != RowProblem::None) {
        err() << "The row stored for " << date.toString(Qt::ISODate) << " is not a valid drawing: it holds "
              << RowProblemText(problem, eras->rulesOn(date)) << "." << Qt::endl;
        return ExitError;
    }
    PrintDrawing(**found);
    return ExitOk;
}

} // namespace lumo::cli
