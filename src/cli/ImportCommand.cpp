// lumoria-cli import: drawings from a results file, checked as entered drawings are.
#include "CliSupport.h"
#include "Commands.h"
#include "results/ResultsImport.h"

namespace lumo::cli {

// Imports a results file in two stages: PlanImport sorts its lines against the stored rows and the
// eras without being handed the store, then StoreImport writes the plan. Between the two, refused
// lines end the command unless --skip-bad is set, and --dry-run replaces the write with a check
// that the store could be written. The counts go to standard output, while skipped lines, store
// notes and errors go to standard error.
int RunImportCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Imports drawings from a CSV file (comma, semicolon or tab separated; our own export, seven "
        "columns date, five main numbers, Lumo Ball, or columns named like \"Draw Date\", \"Winning "
        "Numbers\" and \"Lumo Ball\"). Every row is checked as an entered drawing. Prints added, present "
        "and refused counts and one line per refused line. Exits with 0 when stored, 1 when lines were "
        "refused (nothing is stored unless --skip-bad is given), 2 for usage or file errors."));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The results file to import."));
    parser.addOption({QStringLiteral("dry-run"), QStringLiteral("Prints the report and writes nothing.")});
    parser.addOption({QStringLiteral("skip-bad"),
                      QStringLiteral("Stores the good rows even when some lines are refused.")});
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("import"), arguments, exitCode))
        return exitCode;
    // The file names are joined in the message so that an unquoted path with spaces is easy to
    // recognise: my results.csv arrives as two arguments and is shown as one text.
    if (parser.positionalArguments().size() != 1) {
        err() << "import needs exactly one results file"
              << (parser.positionalArguments().isEmpty()
                      ? QStringLiteral(".")
                      : QStringLiteral(", not \"%1\".").arg(parser.positionalArguments().join(u' ')))
              << Qt::endl;
        return ExitError;
    }

    HistoryStore store = StoreFromOptions(parser);
    // The stored rows are read first because the plan is made against them.
    const auto stored = store.readStoredRows();
    if (!stored) {
        err() << stored.error() << Qt::endl;
        return ExitError;
    }
    const auto eras = ReadStoreEras(store);
    if (!eras)
        return ExitError;
    const auto plan =
        PlanImport(parser.positionalArguments().constFirst(), *stored, QDate::currentDate(), *eras);
    if (!plan) {
        err() << plan.error() << Qt::endl;
        return ExitError;
    }

    // Skipped lines are kept apart from refused ones: they are not in the refused count and do not
    // stop the import.
    for (const RefusedLine& line : plan->skipped)
        err() << "Line " << line.line << " was skipped: it " << line.reason << " (\"" << line.text << "\")."
              << Qt::endl;
    // The report tells what was done (or, for a dry run, what would be done):
    // it is printed only once the write has succeeded or could succeed.
    const auto printReport = [&plan] {
        out() << "added\t" << plan->added() << '\n';
        out() << "present\t" << plan->present << '\n';
        out() << "refused\t" << plan->refused.size() << '\n';
        // One row per refused line, so a count of 3 is followed by three "line" rows.
        for (const RefusedLine& line : plan->refused)
            out() << "line\t" << line.line << '\t' << line.reason << '\t' << line.text << '\n';
        out() << Qt::flush;
    };

    const bool skipBad = parser.isSet(QStringLiteral("skip-bad"));
    // Comes before the dry-run choice, so a dry run with refused lines also ends with ExitRefused
    // unless --skip-bad is set. With 2 refused lines the report shows refused 2, nothing is
    // written and the status is 1.
    if (!plan->refused.isEmpty() && !skipBad) {
        printReport();
        err() << "Nothing was stored: " << plan->refused.size()
              << " line(s) were refused (--skip-bad stores the others)." << Qt::endl;
        return ExitRefused;
    }
    // A plan that adds nothing writes nothing, so its dry run has nothing to check.
    const Status written = !parser.isSet(QStringLiteral("dry-run")) ? StoreImport(store, *plan)
                           : plan->added() > 0                      ? store.checkWritable()
                                                                    : Status();
    // Taken before the outcome is tested, so the store's notes are shown whether the write
    // succeeded or failed.
    if (const QString notes = store.takeNotes(); !notes.isEmpty())
        err() << notes << Qt::endl;
    if (!written) {
        err() << written.error() << Qt::endl;
        return ExitError;
    }
    // With --skip-bad the report can still list refused lines here, yet the status is ExitOk
    // because the others were stored or, in a dry run, could be.
    printReport();
    return ExitOk;
}

} // namespace lumo::cli
