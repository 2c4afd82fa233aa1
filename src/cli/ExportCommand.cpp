// lumoria-cli export: the whole history as CSV, in store order.
#include "CliSupport.h"
#include "Commands.h"
#include "ResultsExport.h"

namespace lumo::cli {

int RunExportCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes every stored drawing as CSV (header date,ball1,ball2,ball3,ball4,ball5,lumoball; "
        "ISO dates; store order) to standard output or to a file."));
    parser.addOption({QStringLiteral("o"),
                      QStringLiteral("The file to write (replaced only by a complete export)."),
                      QStringLiteral("file")});
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("export"), arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, QStringLiteral("export")))
        return ExitError;

    HistoryStore store = StoreFromOptions(parser);
    const auto drawings = store.ReadDrawings();
    if (!drawings) {
        err() << drawings.error() << Qt::endl;
        return ExitError;
    }
    if (parser.isSet(QStringLiteral("o"))) {
        if (const Status written = WriteExport(parser.value(QStringLiteral("o")), *drawings); !written) {
            err() << written.error() << Qt::endl;
            return ExitError;
        }
        return ExitOk;
    }
    // Written through the program's standard output, whose failure is reported
    // when the command ends.
    out() << QString::fromLatin1(ExportCsv(*drawings)) << Qt::flush;
    return ExitOk;
}

} // namespace lumo::cli
