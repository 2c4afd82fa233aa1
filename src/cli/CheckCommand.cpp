// lumoria-cli check: gaps, repeated dates and unusable rows of the history.
#include "CliSupport.h"
#include "Commands.h"
#include "results/HistoryCheck.h"

namespace lumo::cli {

int RunCheckCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks the history: every Tuesday and Friday between the first and the last drawing without a "
        "drawing (missing), dates stored more than once (duplicate, identical or conflicting), rows the "
        "statistics leave out (bad-row, with the rowid and why), drawings on other weekdays "
        "(not-drawing-day) and later than today (future). When Tuesdays or Fridays have passed since the "
        "last drawing stored (after it and before today), \"behind\" gives how many and the first and last "
        "of them: they are not stored yet, which is no problem of the history. Then the number of problems. "
        "Exits with 0 when there is none, 1 when there are some, 2 when the history cannot be read."));
    AddDatabaseOption(parser);
    const QCommandLineOption todayOption(QStringLiteral("today"),
                                         QStringLiteral("Check as on DATE (YYYY-MM-DD; default: today)."),
                                         QStringLiteral("DATE"));
    parser.addOption(todayOption);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("check"), arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, QStringLiteral("check")))
        return ExitError;

    QDate today = QDate::currentDate();
    if (parser.isSet(todayOption)) {
        today = ParseIsoDate(parser.value(todayOption));
        if (!today.isValid()) {
            err() << "--today needs a date as YYYY-MM-DD, not \"" << parser.value(todayOption) << "\"."
                  << Qt::endl;
            return ExitError;
        }
    }

    HistoryStore store = StoreFromOptions(parser);
    const auto report = CheckStoredHistory(store, today);
    if (!report) {
        err() << report.error() << Qt::endl;
        return ExitError;
    }
    for (const HistoryProblem& problem : report->problems)
        out() << ProblemLine(problem) << '\n';
    if (const QString behind = BehindLine(*report); !behind.isEmpty())
        out() << behind << '\n';
    out() << "problems\t" << report->problems.size() << Qt::endl;
    return report->clean() ? ExitOk : ExitRefused;
}

} // namespace lumo::cli
