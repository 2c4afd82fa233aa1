// lumoria-cli new: an empty history for a game, with its rules.
#include "CliSupport.h"
#include "Commands.h"
#include "domain/GameEras.h"

#include <QFileInfo>

namespace lumo::cli {

// Builds one RuleEra from the options and has HistoryStore::createHistory make a history file
// holding it. The era is filled in steps whose order matters: the shape first, then default names
// that depend on the shape, then the names, draw days and first date given by options. Every
// option is checked before the file is made, so a refused value leaves nothing behind on disk.
int RunNewCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes an empty history file for a game. SHAPE is K/N (K main numbers of 1 to N) or K/LO-HI, then "
        "optionally +B/M or +B/LO-HI (B bonus numbers from a drum of their own) or +Bsame (B bonus numbers "
        "drawn from the same drum); Lumoria is 5/56+1/52. An existing file is never written over."));
    // Help and --db are added here and not through AddDatabaseOption, because --db has another
    // meaning in this command: it names a file to make, not one to open. Calling both would
    // register the same option names twice.
    parser.addHelpOption();
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("The history file to make."),
                                      QStringLiteral("path"));
    const QCommandLineOption gameOption(
        QStringLiteral("game"), QStringLiteral("The game's numbers, as SHAPE."), QStringLiteral("SHAPE"));
    const QCommandLineOption nameOption(QStringLiteral("name"),
                                        QStringLiteral("The game's name (default: Lumoria for 5/56+1/52, "
                                                       "else \"Game\")."),
                                        QStringLiteral("NAME"));
    const QCommandLineOption bonusNameOption(
        QStringLiteral("bonus-name"),
        QStringLiteral("The bonus number's name (default: Lumo Ball for 5/56+1/52, else \"Bonus\")."),
        QStringLiteral("NAME"));
    const QCommandLineOption daysOption(QStringLiteral("days"),
                                        QStringLiteral("The draw days, such as tue,fri (the default)."),
                                        QStringLiteral("DAYS"));
    const QCommandLineOption fromOption(
        QStringLiteral("from"), QStringLiteral("The first drawing date the rules apply to (YYYY-MM-DD)."),
        QStringLiteral("DATE"));
    parser.addOptions({dbOption, gameOption, nameOption, bonusNameOption, daysOption, fromOption});
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("new"), arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, QStringLiteral("new")))
        return ExitError;
    // There is no fallback to a default history as in the other commands, and an empty path counts
    // as a missing one.
    if (!parser.isSet(dbOption) || parser.value(dbOption).isEmpty()) {
        err() << "new needs --db, the history file to make." << Qt::endl;
        return ExitError;
    }
    if (!parser.isSet(gameOption)) {
        err() << "new needs --game, the game's numbers (such as 5/56+1/52)." << Qt::endl;
        return ExitError;
    }

    RuleEra era;
    // ReadGameShape fills era.rules and returns the problem as text; an empty text means success.
    // ReadDrawDays below reports in the same way.
    if (const QString problem = ReadGameShape(parser.value(gameOption), era.rules); !problem.isEmpty()) {
        err() << problem << Qt::endl;
        return ExitError;
    }
    // Only a shape other than Lumoria's gets the general names. 5/56+1/52 keeps the names already
    // in era.rules, while 6/49 becomes "Game" with "Bonus". This must come before the name
    // options, or it would overwrite them.
    if (!era.rules.sameShape(GameRules::Lumoria())) {
        era.rules.gameName = QStringLiteral("Game");
        era.rules.bonusName = QStringLiteral("Bonus");
    }
    if (parser.isSet(nameOption))
        era.rules.gameName = parser.value(nameOption).trimmed();
    if (parser.isSet(bonusNameOption))
        era.rules.bonusName = parser.value(bonusNameOption).trimmed();
    // Tested after trimming, so a name of blanks alone is refused too. The bonus name must not be
    // empty even when the shape has no bonus numbers.
    if (era.rules.gameName.isEmpty() || era.rules.bonusName.isEmpty()) {
        err() << "A game's name and its bonus number's name cannot be empty." << Qt::endl;
        return ExitError;
    }
    // Without --days the draw days already in era.rules stay.
    if (parser.isSet(daysOption)) {
        if (const QString problem = ReadDrawDays(parser.value(daysOption), era.rules.drawDays);
            !problem.isEmpty()) {
            err() << problem << Qt::endl;
            return ExitError;
        }
    }
    // Without --from the era keeps the first date it was constructed with, and no date check is
    // made.
    if (parser.isSet(fromOption)) {
        era.from = ParseIsoDate(parser.value(fromOption));
        if (!era.from.isValid()) {
            err() << "--from needs a date as YYYY-MM-DD, not \"" << parser.value(fromOption) << "\"."
                  << Qt::endl;
            return ExitError;
        }
    }
    const QString path = parser.value(dbOption);
    // Creation can still fail after all options passed, for example when the file already exists;
    // the store's own message is then printed.
    if (const Status made = HistoryStore::createHistory(path, GameEras({era}, true)); !made) {
        err() << made.error() << Qt::endl;
        return ExitError;
    }
    // The shape is written from the parsed rules, not copied from --game, so the line shows how
    // the text was understood. The path is made absolute so it stays clear whatever the working
    // directory was.
    out() << "new\t" << QFileInfo(path).absoluteFilePath() << '\t' << GameShapeText(era.rules) << Qt::endl;
    return ExitOk;
}

} // namespace lumo::cli
