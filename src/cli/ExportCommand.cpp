// lumoria-cli export: the whole history as CSV, in store order.
#include "CliSupport.h"
#include "Commands.h"
#include "TicketSupport.h"
#include "results/ResultsExport.h"

namespace lumo::cli {

int RunExportCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes every stored drawing as CSV (header date,ball1,ball2,ball3,ball4,ball5,lumoball; "
        "ISO dates; store order) to standard output or to a file. Another game's header names its own "
        "columns (date,ball1,...,ballK, then its bonus numbers by their name)."));
    parser.addOption({QStringLiteral("o"),
                      QStringLiteral("The file to write (replaced only by a complete export; - for standard "
                                     "output)."),
                      QStringLiteral("file")});
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("export"), arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, QStringLiteral("export")))
        return ExitError;

    const QString target = parser.value(QStringLiteral("o"));
    // "-" is standard output: the way to write to a pipe or a device, since a
    // file target must be a regular file.
    const bool toFile = parser.isSet(QStringLiteral("o")) && target != QLatin1String("-");
    // "-o --db x" would take the option's name as the file's.
    if (toFile && (target.isEmpty() || target.startsWith(QLatin1Char('-')))) {
        err() << "-o needs the path of the file to write, not \"" << target << "\""
              << (target.isEmpty()
                      ? QString()
                      : QStringLiteral(" (write ./%1 for a file whose name starts with -)").arg(target))
              << "." << Qt::endl;
        return ExitError;
    }

    HistoryStore store = StoreFromOptions(parser);
    if (toFile) {
        if (const Status refused = CheckExportTarget(target, store); !refused) {
            err() << refused.error() << Qt::endl;
            return ExitError;
        }
    }
    const auto drawings = store.readStoredRows();
    if (!drawings) {
        err() << drawings.error() << Qt::endl;
        return ExitError;
    }
    const auto eras = ReadStoreEras(store);
    if (!eras)
        return ExitError;
    if (toFile) {
        if (const Status written = WriteExport(target, *drawings, *eras); !written) {
            err() << written.error() << Qt::endl;
            return ExitError;
        }
        return ExitOk;
    }
    // Written through the program's standard output, whose failure is reported
    // when the command ends.
    out() << QString::fromUtf8(ExportCsv(*drawings, *eras)) << Qt::flush;
    return ExitOk;
}

} // namespace lumo::cli
