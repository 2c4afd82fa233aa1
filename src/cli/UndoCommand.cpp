// lumoria-cli undo: puts the backup back, so the latest change is taken back.
#include "CliSupport.h"
#include "Commands.h"
#include "HistoryUndo.h"

namespace lumo::cli {

int RunUndoCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Undoes the last change (an entered drawing or an import): the backup NY-Lumo.bak, made before "
        "every change, becomes the history, and the history becomes the backup, so a second undo redoes. "
        "Prints the drawings that disappear (remove) and come back (restore). Exits with 2, changing "
        "nothing, when there is no backup or it is not a history file."));
    parser.addOption(
        {QStringLiteral("dry-run"), QStringLiteral("Prints the difference and changes nothing.")});
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("undo"), arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, QStringLiteral("undo")))
        return ExitError;

    HistoryStore store = StoreFromOptions(parser);
    const auto preview = PreviewUndo(store);
    if (!preview) {
        err() << preview.error() << Qt::endl;
        return ExitError;
    }
    for (const QString& line : UndoLines(*preview))
        out() << line << '\n';
    out() << Qt::flush;
    if (preview->changesNothing()) {
        err() << "The backup holds the same drawings as the history: there is nothing to undo." << Qt::endl;
        return ExitOk;
    }
    if (parser.isSet(QStringLiteral("dry-run")))
        return ExitOk;
    if (const Status swapped = UndoLastChange(store); !swapped) {
        err() << swapped.error() << Qt::endl;
        return ExitError;
    }
    return ExitOk;
}

} // namespace lumo::cli
