// lumoria-cli undo: puts the backup back, so the latest change is taken back.
#include "CliSupport.h"
#include "Commands.h"
#include "results/HistoryUndo.h"

#include <QDir>

namespace lumo::cli {

int RunUndoCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Undoes the last change (an entered drawing or an import): the history's backup (NY-Lumo.bak for "
        "NY-Lumo.mdb, <name>.bak for <name>.mdb), made before every change, becomes the history, and the "
        "history becomes the backup, so a second undo redoes. Prints the drawings that disappear (remove) "
        "and come back (restore). Exits with 2, changing nothing, when there is no backup, it is not this "
        "history's or the history cannot be written."));
    parser.addOption({QStringLiteral("dry-run"),
                      QStringLiteral("Prints the difference and changes nothing; fails as the undo would.")});
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("undo"), arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, QStringLiteral("undo")))
        return ExitError;

    HistoryStore store = StoreFromOptions(parser);
    const bool dryRun = parser.isSet(QStringLiteral("dry-run"));
    // An undo killed earlier may have left its copy beside the files; put right
    // first, so that the difference shown is the one the undo makes.
    const Status tidied = dryRun ? Status() : store.tidyInterruptedChanges();
    if (const QString notes = store.takeNotes(); !notes.isEmpty())
        err() << notes << Qt::endl;
    if (!tidied) {
        err() << tidied.error() << Qt::endl;
        return ExitError;
    }
    // A dry run tidies nothing, so it shows the backup that tidying would put back.
    const QString pendingBackup = dryRun ? store.interruptedUndoCopy() : QString();
    if (!pendingBackup.isEmpty())
        err() << QStringLiteral(
                     "An undo of the history file \"%1\" was interrupted and left its copy \"%2\"; "
                     "the undo first makes that copy the backup \"%3\" again, so nothing is lost, "
                     "and then puts it back.")
                     .arg(QDir::toNativeSeparators(store.databasePath()),
                          QDir::toNativeSeparators(pendingBackup),
                          QDir::toNativeSeparators(store.backupPath()))
              << Qt::endl;
    const auto preview = PreviewUndo(store, pendingBackup);
    if (!preview) {
        err() << preview.error() << Qt::endl;
        return ExitError;
    }
    if (preview->changesNothing()) {
        err() << "The backup holds the same drawings as the history: there is nothing to undo." << Qt::endl;
        return ExitOk;
    }
    // The lines tell what was done (or would be): printed only once the swap
    // has succeeded or could succeed.
    const Status swapped = dryRun ? store.checkWritable() : UndoLastChange(store);
    if (const QString notes = store.takeNotes(); !notes.isEmpty())
        err() << notes << Qt::endl;
    if (!swapped) {
        err() << swapped.error() << Qt::endl;
        return ExitError;
    }
    for (const QString& line : UndoLines(*preview))
        out() << line << '\n';
    out() << Qt::flush;
    return ExitOk;
}

} // namespace lumo::cli
