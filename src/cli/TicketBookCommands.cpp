// lumoria-cli tickets: the player's own tickets, their prizes and the jackpots,
// kept in the ticket book and checked against the history. The subcommands that
// list, check and remove the tickets are here; the others stand beside them.
#include "CliSupport.h"
#include "Commands.h"
#include "TicketBookSupport.h"
#include "TicketSupport.h"
#include "domain/Outcomes.h"
#include "tickets/TicketBookFile.h"

#include <QDir>
#include <QFileInfo>

namespace lumo::cli {

using namespace book;

namespace {

int RunList(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints every ticket of the book: \"ticket\", its id, the five main numbers, the Lumo "
                       "Ball, the first "
                       "and the last drawing date it is played for and its label."));
    int exitCode = ExitOk;
    if (!ParseSub(parser, QStringLiteral("list"), arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, QStringLiteral("tickets list")))
        return ExitError;
    const auto file = BookFromOptions(parser);
    if (!file)
        return ExitError;
    const auto book = ReadBook(*file);
    if (!book)
        return ExitError;
    for (const BookTicket& ticket : book->tickets) {
        QStringList mains;
        for (int n : ticket.numbers.main)
            mains.append(QString::number(n));
        // The bonus numbers the ticket picks; "-" for a game whose tickets pick none.
        QStringList bonus;
        for (int n : ticket.numbers.bonus)
            bonus.append(QString::number(n));
        out() << "ticket\t" << ticket.id << '\t' << mains.join(u' ') << '\t'
              << (bonus.isEmpty() ? QStringLiteral("-") : bonus.join(u' ')) << '\t'
              << IsoText(ticket.firstDate) << '\t' << IsoText(ticket.lastDate()) << '\t' << ticket.label
              << '\n';
    }
    out() << Qt::flush;
    return ExitOk;
}

int RunCheck(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks every ticket against the drawings stored in the history; a drawing not stored yet is not "
        "counted. Prints a \"win\" line (ticket id, date, outcome, prize) for every drawing whose outcome "
        "has a prize: the jackpot (5+LB) wins the amount entered for its date, or - when it is unknown and "
        "counts nothing; then a \"label\" line per label (label, ticket-drawings played, wins, winnings) and "
        "a \"total\" line (ticket-drawings played, wins, winnings)."));
    int exitCode = ExitOk;
    if (!ParseSub(parser, QStringLiteral("check"), arguments, exitCode))
        return exitCode;
    if (!NoArgumentsBesidesOptions(parser, QStringLiteral("tickets check")))
        return ExitError;
    const auto eras = ReadHistoryEras(parser);
    if (!eras)
        return ExitError;
    const auto file = BookFromOptions(parser);
    if (!file)
        return ExitError;
    const auto book = ReadBook(*file);
    if (!book)
        return ExitError;
    const auto history = ReadGameHistory(parser, *eras);
    if (!history)
        return ExitError;
    const BookCheck check = CheckBook(*book, history->drawings, *eras);
    const GameOutcomes outcomes(book->rules);
    for (const TicketDrawing& played : check.drawings) {
        if (!played.won)
            continue;
        out() << "win\t" << played.ticketId << '\t' << IsoText(played.date) << '\t'
              << outcomes.name(played.outcome) << '\t'
              << (played.prize ? AmountText(*played.prize) : QStringLiteral("-")) << '\n';
    }
    const auto printTotals = [](const BookTotals& totals) {
        out() << totals.played << '\t' << totals.wins << '\t' << AmountText(totals.winnings) << '\n';
    };
    for (auto label = check.byLabel.cbegin(); label != check.byLabel.cend(); ++label) {
        out() << "label\t" << label.key() << '\t';
        printTotals(label.value());
    }
    for (const TicketDrawing& skipped : check.skipped)
        out() << "skipped\t" << skipped.ticketId << '\t' << IsoText(skipped.date) << '\n';
    out() << "total\t";
    printTotals(check.total);
    out() << Qt::flush;
    return ExitOk;
}

int RunRemove(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Removes tickets from the book, after a backup; an id the book does not hold removes none of them. "
        "Prints \"removed\" and each id."));
    parser.addPositionalArgument(QStringLiteral("id"), QStringLiteral("The ids of the tickets."),
                                 QStringLiteral("id..."));
    int exitCode = ExitOk;
    if (!ParseSub(parser, QStringLiteral("remove"), arguments, exitCode))
        return exitCode;
    if (parser.positionalArguments().isEmpty()) {
        err() << "tickets remove needs the id of at least one ticket." << Qt::endl;
        return ExitError;
    }
    QList<qint64> ids;
    for (const QString& text : parser.positionalArguments()) {
        bool ok = false;
        const qint64 id = text.toLongLong(&ok);
        if (!ok || id <= 0) {
            err() << "\"" << text << "\" is not the id of a ticket (lumoria-cli tickets list shows them)."
                  << Qt::endl;
            return ExitError;
        }
        if (!ids.contains(id))
            ids.append(id);
    }
    const auto bookFile = BookFromOptions(parser);
    if (!bookFile)
        return ExitError;
    const TicketBookFile& file = *bookFile;
    // Read first, so that an unknown id in a book not made yet makes no file.
    const auto book = ReadBook(file);
    if (!book)
        return ExitError;
    for (qint64 id : ids) {
        if (!book->ticket(id)) {
            err() << "The ticket book \"" << file.path() << "\" holds no ticket " << id << "." << Qt::endl;
            return ExitError;
        }
    }
    if (!Changed(file, file.removeTickets(ids)))
        return ExitError;
    for (qint64 id : ids)
        out() << "removed\t" << id << '\n';
    out() << Qt::flush;
    return ExitOk;
}

// A row of the table below, used both to find a subcommand and to describe it in the usage text.
struct Subcommand
{
    const char* name;
    const char* summary;
    // Gets the arguments without the subcommand's name and returns the exit code of the program.
    int (*run)(const QStringList&);
};

// The order here is the order of the usage text. The dispatch and the usage both walk this table,
// so a new subcommand needs a row here and its function.
const Subcommand Subcommands[] = {
    {"add", "stores a ticket played for one or more drawings", RunAdd},
    {"import", "stores the tickets of a file, with a report of the lines refused", RunImport},
    {"list", "prints every ticket of the book", RunList},
    {"check", "the outcomes and winnings of the tickets in the stored drawings", RunCheck},
    {"remove", "removes tickets by id", RunRemove},
    {"prizes", "prints the prize table, or sets a prize", RunPrizes},
    {"jackpot", "sets a drawing's jackpot, or prints the jackpots entered", RunJackpot},
};

void PrintTicketsUsage(QTextStream& stream)
{
    stream << "Usage: lumoria-cli tickets <subcommand> [options]\n\n"
              "The player's own tickets, kept in the ticket book apart from the history.\n\n"
              "Options:\n"
              "  -h, --help     Displays this help.\n"
              "  --book <path>  The ticket book (default: "
           << TicketBookName
           << " in the data folder ~/.local/share/lumoria).\n"
              "  --db <path>    The history, which check reads (default: NY-Lumo.mdb in the working "
              "directory, else in the data folder).\n\n"
              "Subcommands:\n";
    for (const Subcommand& sub : Subcommands)
        stream << "  " << QString::fromLatin1(sub.name).leftJustified(9) << sub.summary << '\n';
    stream << "\nlumoria-cli tickets <subcommand> --help describes its options." << Qt::endl;
}

} // namespace

std::optional<PrizeTable> ReadBookPrizes(const QCommandLineParser& parser, const GameRules& rules)
{
    if (!parser.isSet(BookOption()))
        return DefaultPrizes(rules);
    const Expected<PrizeTable> prizes = TicketBookFile(parser.value(BookOption()), rules).readPrizes();
    if (!prizes) {
        err() << prizes.error() << Qt::endl;
        return std::nullopt;
    }
    return *prizes;
}

void AddBookOption(QCommandLineParser& parser)
{
    parser.addOption(BookOption());
}

int RunTicketsCommand(const QStringList& arguments)
{
    // The subcommand is the first word that is no --book or --db nor its path,
    // so that both may come before it.
    const auto isOption = [](const QString& argument, QLatin1String option) {
        return argument == option || argument.startsWith(QString(option) + QLatin1Char('='));
    };
    qsizetype at = 0;
    while (at < arguments.size() && (isOption(arguments.at(at), QLatin1String("--book")) ||
                                     isOption(arguments.at(at), QLatin1String("--db"))))
        at += arguments.at(at).contains(QLatin1Char('=')) ? 1 : 2;
    if (at >= arguments.size()) {
        PrintTicketsUsage(err());
        return ExitError;
    }
    const QString& name = arguments.at(at);
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        PrintTicketsUsage(out());
        return ExitOk;
    }
    QStringList rest = arguments;
    rest.removeAt(at);
    for (const Subcommand& sub : Subcommands) {
        if (name == QLatin1String(sub.name))
            return sub.run(rest);
    }
    err() << "Unknown subcommand \"" << name << "\" of tickets.\n";
    PrintTicketsUsage(err());
    return ExitError;
}

} // namespace lumo::cli
