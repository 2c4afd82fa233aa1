// lumoria-cli rules: the game's eras of rules, and the adding of one.
#include "CliSupport.h"
#include "Commands.h"
#include "domain/GameEras.h"

#include <algorithm>

namespace lumo::cli {

namespace {

// Prints a history's eras of rules, or adds one when the arguments open with the word add. Both
// paths have their own option parser, open the store the options name and read its eras before
// anything else is done with it. They write the same tab-separated era line to standard output,
// while messages go to the error stream. Adding builds the new era from the stored ones and hands
// it to the store only after its date, shape and days have been accepted.
int PrintRules(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the history's eras of rules, oldest first, one line each: era, first date, SHAPE, draw days, "
        "game name, bonus name. A history without rules of its own is Lumoria's, one era from its first "
        "stored drawing (- when it holds none).\n"
        "lumoria-cli rules add --from DATE --game SHAPE [--days DAYS] adds an era."));
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("rules"), arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, QStringLiteral("rules")))
        return ExitError;
    HistoryStore store = StoreFromOptions(parser);
    const auto eras = ReadStoreEras(store);
    if (!eras)
        return ExitError;
    QString firstStored = QStringLiteral("-");
    // The drawings are read only when the first era has no start date; a history whose first era
    // is dated is listed without them.
    if (!eras->era(0).from.isValid()) {
        const auto drawings = store.ReadDrawings();
        if (!drawings) {
            err() << drawings.error() << Qt::endl;
            return ExitError;
        }
        // The earliest date is searched for, so the order of the drawings does not matter. A
        // drawing without a valid date is passed over: dates of 2021-05-07, none and 2021-05-04
        // give 2021-05-04. With no valid date the dash stays.
        QDate first;
        for (const DrawingRecord& drawing : *drawings) {
            if (drawing.GameDate.isValid() && (!first.isValid() || drawing.GameDate < first))
                first = drawing.GameDate;
        }
        if (first.isValid())
            firstStored = first.toString(Qt::ISODate);
    }
    for (const RuleEra& era : eras->eras())
        out() << "era\t" << (era.from.isValid() ? era.from.toString(Qt::ISODate) : firstStored) << '\t'
              << GameShapeText(era.rules) << '\t' << DrawDaysText(era.rules.drawDays) << '\t'
              << era.rules.gameName << '\t' << era.rules.bonusName << '\n';
    out() << Qt::flush;
    return ExitOk;
}

// Adds one era. The date is checked before the store is opened, but the shape and the days have to
// wait for the stored eras, because they are written over the rules in force on that date.
int AddRules(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Adds an era of rules from its first drawing date on, after a backup (undo takes it back). Refused, "
        "naming the drawing, when a stored drawing from that date on would not fit the new rules."));
    AddDatabaseOption(parser);
    const QCommandLineOption fromOption(
        QStringLiteral("from"), QStringLiteral("The first drawing date of the new rules (YYYY-MM-DD)."),
        QStringLiteral("DATE"));
    const QCommandLineOption gameOption(QStringLiteral("game"),
                                        QStringLiteral("The game's numbers from that date on, as SHAPE."),
                                        QStringLiteral("SHAPE"));
    const QCommandLineOption daysOption(
        QStringLiteral("days"),
        QStringLiteral("The draw days from that date on (default: those of the rules in force then)."),
        QStringLiteral("DAYS"));
    parser.addOptions({fromOption, gameOption, daysOption});
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("rules add"), arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, QStringLiteral("rules add")))
        return ExitError;
    if (!parser.isSet(fromOption) || !parser.isSet(gameOption)) {
        err() << "rules add needs --from, the first date of the new rules, and --game, their SHAPE."
              << Qt::endl;
        return ExitError;
    }
    RuleEra era;
    era.from = ParseIsoDate(parser.value(fromOption));
    if (!era.from.isValid()) {
        err() << "--from needs a date as YYYY-MM-DD, not \"" << parser.value(fromOption) << "\"." << Qt::endl;
        return ExitError;
    }
    HistoryStore store = StoreFromOptions(parser);
    const auto eras = ReadStoreEras(store);
    if (!eras)
        return ExitError;
    // The names and, unless given, the days go on from the rules in force then.
    era.rules = eras->rulesOn(era.from);
    // The shape goes into the rules just copied. Copying afterwards would overwrite the shape the
    // user gave.
    if (const QString problem = ReadGameShape(parser.value(gameOption), era.rules); !problem.isEmpty()) {
        err() << problem << Qt::endl;
        return ExitError;
    }
    if (parser.isSet(daysOption)) {
        if (const QString problem = ReadDrawDays(parser.value(daysOption), era.rules.drawDays);
            !problem.isEmpty()) {
            err() << problem << Qt::endl;
            return ExitError;
        }
    }
    // Nothing has been written to the store up to here, so a refused date, shape or list of days
    // leaves the history as it was.
    const Status added = store.addEra(era);
    // The store's notes are printed before the result is looked at, so they appear for a refused
    // addition too.
    if (const QString notes = store.takeNotes(); !notes.isEmpty())
        err() << notes << Qt::endl;
    if (!added) {
        err() << added.error() << Qt::endl;
        return ExitError;
    }
    out() << "era\t" << era.from.toString(Qt::ISODate) << '\t' << GameShapeText(era.rules) << '\t'
          << DrawDaysText(era.rules.drawDays) << '\t' << era.rules.gameName << '\t' << era.rules.bonusName
          << Qt::endl;
    return ExitOk;
}

} // namespace

int RunRulesCommand(const QStringList& arguments)
{
    // Only the first argument is compared, so add has to come before the options. The word is cut
    // off before the rest is parsed, since AddRules accepts nothing but options.
    if (!arguments.isEmpty() && arguments.constFirst() == QLatin1String("add"))
        return AddRules(arguments.mid(1));
    return PrintRules(arguments);
}

} // namespace lumo::cli
