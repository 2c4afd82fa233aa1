// lumoria-cli export: the whole history as CSV, in store order.
#include "CliSupport.h"
#include "Commands.h"
#include "ResultsExport.h"

#include <cstdio>

namespace lumo::cli {

int RunExportCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes every stored drawing as CSV (header date,ball1,ball2,ball3,ball4,ball5,lumoball; "
        "ISO dates; store order) to standard output or to a file."));
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("The file to write (replaced only by a complete export)."),
                      QStringLiteral("file")});
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("export"), arguments, exitCode))
        return exitCode;
    if (!parser.positionalArguments().isEmpty()) {
        err() << "export takes no arguments besides its options." << Qt::endl;
        return ExitError;
    }

    HistoryStore store = StoreFromOptions(parser);
    const auto drawings = store.ReadDrawings();
    if (!drawings) {
        err() << drawings.error() << Qt::endl;
        return ExitError;
    }
    if (parser.isSet(QStringLiteral("output"))) {
        if (const Status written = WriteExport(parser.value(QStringLiteral("output")), *drawings); !written) {
            err() << written.error() << Qt::endl;
            return ExitError;
        }
        return ExitOk;
    }
    const QByteArray csv = ExportCsv(*drawings);
    if (std::fwrite(csv.constData(), 1, std::size_t(csv.size()), stdout) != std::size_t(csv.size()) ||
        std::fflush(stdout) != 0) {
        err() << "Could not write the export to standard output." << Qt::endl;
        return ExitError;
    }
    return ExitOk;
}

} // namespace lumo::cli
