// lumoria-cli check: gaps, repeated dates and unusable rows of the history.
#include "CliSupport.h"
#include "Commands.h"
#include "HistoryCheck.h"

namespace lumo::cli {

// Runs the check and turns its report into lines and an exit status. A usage error or an
// unreadable history gives 2 with nothing on standard output, so a script can tell a failed check
// from one that found problems.
int RunCheckCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks the history: every Tuesday and Friday between the first and the last drawing without a "
        "drawing (missing), dates stored more than once (duplicate, identical or conflicting), rows the "
        "statistics leave out (bad-row, with the rowid and why), drawings on other weekdays "
        "(not-drawing-day) and later than today (future); then the number of problems. Exits with 0 "
        "when there is none, 1 when there are some, 2 when the history cannot be read."));
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    // The status comes from exitCode rather than a constant because --help also ends here, with 0
    // instead of 2.
    if (!ParseArguments(parser, QStringLiteral("check"), arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, QStringLiteral("check")))
        return ExitError;

    HistoryStore store = StoreFromOptions(parser);
    const auto report = CheckStoredHistory(store, QDate::currentDate());
    if (!report) {
        err() << report.error() << Qt::endl;
        return ExitError;
    }
    for (const HistoryProblem& problem : report->problems)
        out() << ProblemLine(problem) << '\n';
    // The count is printed even when it is 0, and Qt::endl also flushes the problem lines above,
    // which end in a plain newline.
    out() << "problems\t" << report->problems.size() << Qt::endl;
    return report->clean() ? ExitOk : ExitRefused;
}

} // namespace lumo::cli
