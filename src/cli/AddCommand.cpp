// lumoria-cli add: enters a drawing with the entry window's checks, backup and append.
#include "CliSupport.h"
#include "Commands.h"
#include "domain/DisplayText.h"
#include "results/ResultsEntry.h"

#include <QDate>

namespace lumo::cli {

namespace {

// Ball texts may start with a minus sign ("-1"), which the option parser would
// take for an option. Options (every argument starting with "--", and -h/-?)
// are passed first, everything else after "--" as positional arguments.
QStringList OptionsFirst(const QStringList& arguments)
{
    // For example "2024-05-07 -1 2 3 4 5 6 --db x.mdb" becomes "--db x.mdb -- 2024-05-07 -1 2 3 4
    // 5 6". The order within each group is kept, which matters because the positional values are
    // read by place.
    QStringList options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // A separator typed by the user ends the search for options: all that follows is
        // positional, even "--db". The separator itself is dropped, as one is added at the end.
        if (argument == QLatin1String("--")) {
            positional += arguments.mid(i + 1);
            break;
        }
        // The path is a separate word and has to move together with "--db", or it would be counted
        // as a ball. The form "--db=x.mdb" is one word and takes the next branch.
        if (argument == QLatin1String("--db") && i + 1 < arguments.size()) {
            options << argument << arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--")) || argument == QLatin1String("-h") ||
                   argument == QLatin1String("-?")) {
            options << argument;
        } else {
            positional << argument;
        }
    }
    return options + QStringList{QStringLiteral("--")} + positional;
}

} // namespace

int RunAddCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stores a drawing after the checks of the results entry window; the history file is copied "
        "to its backup beside it first (NY-Lumo.bak for NY-Lumo.mdb, <name>.bak for <name>.mdb). A "
        "refused entry, or another drawing already stored for the date, prints the message and exits "
        "with 2; a stored one prints the stored row; the same drawing already stored is said so and "
        "stores nothing."));
    parser.addPositionalArgument(
        QStringLiteral("date"),
        QStringLiteral("The drawing date, YYYY-MM-DD or M/D/YYYY as history prints it (1/14/2005)."),
        QStringLiteral("YYYY-MM-DD"));
    parser.addPositionalArgument(
        QStringLiteral("balls"),
        QStringLiteral("The five main numbers in drawing order (1-56, all different); for another game, as "
                       "many as the rules of the date draw."),
        QStringLiteral("b1 b2 b3 b4 b5"));
    parser.addPositionalArgument(
        QStringLiteral("lumoball"),
        QStringLiteral("The Lumo Ball (1-52); for another game, its bonus numbers."));
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("add"), OptionsFirst(arguments), exitCode))
        return exitCode;

    const QStringList values = parser.positionalArguments();
    const HistoryStore store = StoreFromOptions(parser);
    // A history that cannot be read is left to the entry itself, whose store
    // says why, as for Lumoria's file it always has.
    const auto eras = HistoryStore::forFile(store.databasePath()).readEras();
    const bool lumoria = !eras || (eras->count() == 1 && eras->current().isLumoria());
    EntryOutcome outcome;
    if (lumoria) {
        const auto texts = TicketTexts(
            values, 1, QStringLiteral("add needs a date, the five main numbers and the Lumo Ball."));
        if (!texts)
            return ExitError;
        const QDate date = ParseDrawingDateText(values.constFirst());
        if (!date.isValid()) {
            err() << "\"" << values.constFirst() << "\" is not a date of the form " << DrawingDateForms << "."
                  << Qt::endl;
            return ExitError;
        }
        // EnterDrawing checks the balls after the date, as the entry window does.
        outcome = EnterDrawing(store, date, *texts, QDate::currentDate());
    } else {
        if (values.isEmpty()) {
            err() << "add needs a date, then the drawing's main numbers and its bonus numbers." << Qt::endl;
            return ExitError;
        }
        const QDate date = ParseDrawingDateText(values.constFirst());
        if (!date.isValid()) {
            err() << "\"" << values.constFirst() << "\" is not a date of the form " << DrawingDateForms << "."
                  << Qt::endl;
            return ExitError;
        }
        // As many numbers as the era of the date draws; CheckDrawingEntry says so otherwise.
        outcome = EnterDrawing(store, date, values.mid(1), QDate::currentDate(), *eras);
    }
    if (const QString notes = store.takeNotes(); !notes.isEmpty())
        err() << notes << Qt::endl;
    if (outcome.result == EntryOutcome::Result::AlreadyStored) {
        err() << DisplayText(outcome.message) << Qt::endl;
        return ExitOk;
    }
    if (!outcome.stored()) {
        err() << DisplayText(outcome.message) << Qt::endl;
        return ExitError;
    }
    PrintDrawing(outcome.drawing);
    return ExitOk;
}

} // namespace lumo::cli
