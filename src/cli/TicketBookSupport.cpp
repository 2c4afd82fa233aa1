// What the subcommands of lumoria-cli tickets share.
#include "TicketBookSupport.h"

#include "CliSupport.h"
#include "Commands.h"
#include "domain/DateText.h"
#include "domain/DisplayText.h"
#include "results/EntryChecks.h"

#include <QFileInfo>

namespace lumo::cli::book {

// ISO form puts the year first and pads month and day, so 5 March 2024 gives 2024-03-05, the form
// that ReadDrawingDate accepts back.
QString IsoText(QDate date)
{
    return date.toString(Qt::ISODate);
}

const QCommandLineOption& BookOption()
{
    // Built on the first call and kept for the whole run, so the reference handed out stays valid
    // and ParseSub and BookFromOptions work with one and the same option.
    static const QCommandLineOption option(
        QStringLiteral("book"),
        QStringLiteral("The ticket book (default: %1 in the data folder ~/.local/share/lumoria).")
            .arg(QString::fromLatin1(TicketBookName)),
        QStringLiteral("path"));
    return option;
}

std::optional<GameEras> ReadHistoryEras(const QCommandLineParser& parser)
{
    HistoryStore store = StoreFromOptions(parser);
    // A history file that does not exist is not an error: the default GameEras is returned before
    // readEras is asked, so tickets can be kept before any drawing is stored.
    if (!QFileInfo::exists(store.databasePath()))
        return GameEras();
    const Expected<GameEras> eras = store.readEras();
    if (!eras) {
        err() << eras.error() << Qt::endl;
        return std::nullopt;
    }
    return *eras;
}

std::optional<TicketBookFile> BookFromOptions(const QCommandLineParser& parser)
{
    // The eras are read even when --book names the book, because a TicketBookFile is built with
    // the current rules. An unreadable history therefore stops the command in both cases.
    const auto eras = ReadHistoryEras(parser);
    if (!eras)
        return std::nullopt;
    if (parser.isSet(BookOption()))
        return TicketBookFile(parser.value(BookOption()), eras->current());
    return TicketBookForHistory(StoreFromOptions(parser).databasePath(), *eras);
}

std::optional<TicketBook> ReadBook(const TicketBookFile& file)
{
    const Expected<TicketBook> book = file.read();
    if (!book) {
        err() << book.error() << Qt::endl;
        return std::nullopt;
    }
    return *book;
}

QDate ReadDrawingDate(const QString& text, const GameRules& rules)
{
    // The tests run from form to year to weekday and stop at the first failure, so the user gets
    // one message. Callers must test isValid() on the result.
    const QDate date = ParseIsoDate(text);
    if (!date.isValid()) {
        err() << "\"" << text << "\" is not a date of the form YYYY-MM-DD." << Qt::endl;
        return QDate();
    }
    if (date.year() < FirstDrawingYear) {
        err() << DisplayText(TooEarlyDateMessage()) << Qt::endl;
        return QDate();
    }
    if (date.year() > LastTicketYear) {
        err() << text << " is after " << LastTicketYear
              << ": tickets and jackpots are entered for drawings in " << LastTicketYear << " or earlier."
              << Qt::endl;
        return QDate();
    }
    if (!rules.isDrawingDay(date)) {
        // The shorter message holds for exactly Tuesday and Friday; other draw days are spelled
        // out with the game's name. QLocale::c() keeps the day name English whatever the user's
        // locale.
        if (rules.drawDays == TuesdayAndFriday)
            err() << text << " is a " << QLocale::c().dayName(date.dayOfWeek())
                  << ", not a Tuesday or a Friday: tickets are played for drawings, held on those days."
                  << Qt::endl;
        else
            err() << text << " is a " << QLocale::c().dayName(date.dayOfWeek()) << ", not a drawing day of "
                  << rules.gameName << " (" << DrawDaysText(rules.drawDays)
                  << "): tickets are played for drawings, held on those days." << Qt::endl;
        return QDate();
    }
    return date;
}

std::optional<double> ReadAmount(const QString& text, const QString& what)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !AmountProblem(value, QString()).isEmpty()) {
        err() << what << " needs a number from 0 to " << GroupedNumber(qint64(BookAmountMax)) << ", not \""
              << text << "\"." << Qt::endl;
        return std::nullopt;
    }
    return value;
}

bool ParseSub(QCommandLineParser& parser, const QString& name, const QStringList& arguments, int& exitCode)
{
    AddDatabaseOption(parser);
    parser.addOption(BookOption());
    if (!ParseArguments(parser, QStringLiteral("tickets ") + name, arguments, exitCode))
        return false;
    // An option given as --book= counts as set, so without this test BookFromOptions would build a
    // book on an empty path instead of the history's own.
    if (parser.isSet(BookOption()) && parser.value(BookOption()).isEmpty()) {
        err() << "--book needs the path of a ticket book; it was given an empty one." << Qt::endl;
        exitCode = ExitError;
        return false;
    }
    return true;
}

void PrintNotes(const TicketBookFile& file)
{
    if (const QString notes = file.takeNotes(); !notes.isEmpty())
        err() << notes << Qt::endl;
}

bool Changed(const TicketBookFile& file, const Status& change)
{
    // The change has already been made when this runs, since its Status is an argument. Notes are
    // printed first and also after a failure, so they are not lost with the error.
    PrintNotes(file);
    if (!change) {
        err() << change.error() << Qt::endl;
        return false;
    }
    return true;
}

} // namespace lumo::cli::book
