// lumoria-cli tickets: the player's own tickets, their prizes and the jackpots,
// kept in the ticket book and checked against the history.
#include "CliSupport.h"
#include "Commands.h"
#include "TicketSupport.h"
#include "domain/DateText.h"
#include "domain/DisplayText.h"
#include "domain/Outcomes.h"
#include "domain/TicketFile.h"
#include "results/EntryChecks.h"
#include "tickets/TicketBookFile.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <functional>

namespace lumo::cli {

namespace {

QString AmountText(double amount)
{
    return QString::number(amount, 'f', 2);
}

QString IsoText(QDate date)
{
    return date.toString(Qt::ISODate);
}

const QCommandLineOption& BookOption()
{
    static const QCommandLineOption option(
        QStringLiteral("book"),
        QStringLiteral("The ticket book (default: %1 in the data folder ~/.local/share/lumoria).")
            .arg(QString::fromLatin1(TicketBookName)),
        QStringLiteral("path"));
    return option;
}

TicketBookFile BookFromOptions(const QCommandLineParser& parser)
{
    return TicketBookFile(parser.isSet(BookOption()) ? parser.value(BookOption()) : DefaultTicketBookPath());
}

// Prints the error and gives nothing when the book cannot be read.
std::optional<TicketBook> ReadBook(const TicketBookFile& file)
{
    const Expected<TicketBook> book = file.read();
    if (!book) {
        err() << book.error() << Qt::endl;
        return std::nullopt;
    }
    return *book;
}

// A drawing date typed for a ticket or a jackpot: YYYY-MM-DD, a Tuesday or a
// Friday, from FirstDrawingYear to LastTicketYear. Prints why and gives an
// invalid date when not.
QDate ReadDrawingDate(const QString& text)
{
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
    if (!IsDrawingDay(date)) {
        err() << text << " is a " << QLocale::c().dayName(date.dayOfWeek())
              << ", not a Tuesday or a Friday: tickets are played for drawings, held on those days."
              << Qt::endl;
        return QDate();
    }
    return date;
}

// An amount typed by the user: a finite number from 0 to BookAmountMax.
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

// The options every ticket added shares: the drawings it is played for, its
// label and stake.
struct PlayOptions
{
    QCommandLineOption date{
        QStringLiteral("date"),
        QStringLiteral("The first drawing the ticket is played for (a Tuesday or a Friday)."),
        QStringLiteral("YYYY-MM-DD")};
    QCommandLineOption draws{
        QStringLiteral("draws"),
        QStringLiteral("How many drawings it is played for: the date and the drawing days after it, %1 at "
                       "most (default 1).")
            .arg(TicketDrawsMax),
        QStringLiteral("N"), QStringLiteral("1")};
    QCommandLineOption label{QStringLiteral("label"), QStringLiteral("A label, such as a syndicate's name."),
                             QStringLiteral("L")};
    QCommandLineOption stake{QStringLiteral("stake"),
                             QStringLiteral("The price of the ticket for one drawing (default 1)."),
                             QStringLiteral("S"), QStringLiteral("1")};

    void addTo(QCommandLineParser& parser) const { parser.addOptions({date, draws, label, stake}); }

    // A ticket with the options' dates, label and stake (no numbers yet);
    // nothing after printing why when an option is refused.
    std::optional<BookTicket> read(const QCommandLineParser& parser) const
    {
        if (!parser.isSet(date)) {
            err() << "--date is needed: the first drawing the tickets are played for." << Qt::endl;
            return std::nullopt;
        }
        BookTicket ticket;
        ticket.firstDate = ReadDrawingDate(parser.value(date));
        if (!ticket.firstDate.isValid())
            return std::nullopt;
        bool ok = false;
        ticket.draws = parser.value(draws).toInt(&ok);
        if (!ok || ticket.draws < 1 || ticket.draws > TicketDrawsMax) {
            err() << "--draws needs a whole number from 1 to " << TicketDrawsMax << ", not \""
                  << parser.value(draws) << "\"." << Qt::endl;
            return std::nullopt;
        }
        const auto price = ReadAmount(parser.value(stake), QStringLiteral("--stake"));
        if (!price)
            return std::nullopt;
        ticket.stake = *price;
        ticket.label = parser.value(label).trimmed();
        if (ticket.label.contains(QLatin1Char('\t')) || ticket.label.contains(QLatin1Char('\n')) ||
            ticket.label.contains(QLatin1Char('\r'))) {
            err() << "--label must not hold a tab or a line break." << Qt::endl;
            return std::nullopt;
        }
        return ticket;
    }
};

// A subcommand's parser with --help, --book and --db. Every subcommand takes
// --db, so that a script names the history and the book once for all of them;
// only those that check tickets against the drawings read it.
bool ParseSub(QCommandLineParser& parser, const QString& name, const QStringList& arguments, int& exitCode)
{
    AddDatabaseOption(parser);
    parser.addOption(BookOption());
    if (!ParseArguments(parser, QStringLiteral("tickets ") + name, arguments, exitCode))
        return false;
    if (parser.isSet(BookOption()) && parser.value(BookOption()).isEmpty()) {
        err() << "--book needs the path of a ticket book; it was given an empty one." << Qt::endl;
        exitCode = ExitError;
        return false;
    }
    return true;
}

// Says what the book's changes had to tell besides success or failure.
void PrintNotes(const TicketBookFile& file)
{
    if (const QString notes = file.takeNotes(); !notes.isEmpty())
        err() << notes << Qt::endl;
}

// Tells the notes of a change to the book, and its error when it failed.
bool Changed(const TicketBookFile& file, const Status& change)
{
    PrintNotes(file);
    if (!change) {
        err() << change.error() << Qt::endl;
        return false;
    }
    return true;
}

// Prints what print takes from the book; ExitError (after saying why) when the
// book cannot be read.
int PrintFromBook(const TicketBookFile& file, const std::function<void(const TicketBook&)>& print)
{
    const auto book = ReadBook(file);
    if (!book)
        return ExitError;
    print(*book);
    out() << Qt::flush;
    return ExitOk;
}

// Makes a change that sets one entry of the book. The book is read first, so
// that one that cannot be read is never written over.
bool SetInBook(const TicketBookFile& file, const std::function<Status()>& set)
{
    return ReadBook(file) && Changed(file, set());
}

int Stored(const TicketBookFile& file, const Expected<QList<qint64>>& ids)
{
    PrintNotes(file);
    if (!ids) {
        err() << ids.error() << Qt::endl;
        return ExitError;
    }
    for (qint64 id : *ids)
        out() << "ticket\t" << id << '\n';
    out() << Qt::flush;
    return ExitOk;
}

int RunAdd(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stores a ticket in the ticket book, played for --draws drawings from --date; the book is copied to "
        "its backup (<book>.bak) first. Prints \"ticket\" and the ticket's id."));
    parser.addPositionalArgument(QStringLiteral("balls"),
                                 QStringLiteral("The five main numbers (1-56, all different)."),
                                 QStringLiteral("b1 b2 b3 b4 b5"));
    parser.addPositionalArgument(QStringLiteral("lumoball"), QStringLiteral("The Lumo Ball (1-52)."));
    const PlayOptions play;
    play.addTo(parser);
    int exitCode = ExitOk;
    if (!ParseSub(parser, QStringLiteral("add"), arguments, exitCode))
        return exitCode;
    const auto texts =
        TicketTexts(parser.positionalArguments(), 0,
                    QStringLiteral("tickets add needs the five main numbers and the Lumo Ball."));
    if (!texts)
        return ExitError;
    auto ticket = play.read(parser);
    if (!ticket)
        return ExitError;
    const auto numbers = TicketFromTexts(*texts);
    if (!numbers)
        return ExitError;
    ticket->numbers = *numbers;
    std::sort(ticket->numbers.main.begin(), ticket->numbers.main.end());
    const TicketBookFile file = BookFromOptions(parser);
    return Stored(file, file.addTickets({*ticket}));
}

int RunImport(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stores the tickets of a file, all played for the same drawings. A line holds five main numbers and "
        "a Lumo Ball separated by blanks, tabs, commas, semicolons or dashes (\"b1,b2,b3,b4,b5,lumoball\", "
        "\"b1 b2 b3 b4 b5 lumoball\") or as lumoria-cli wheel prints them; blank lines, lines starting with "
        "# "
        "and a heading are skipped; a file holds at most 100,000 tickets.\nPrints the \"refused\" count and "
        "a \"line\" line (number, reason, text) per refused line first; then, once the tickets are stored, "
        "the \"added\" count (0 when nothing was stored) and \"ticket\" and the id of each ticket stored. "
        "Exits with 0 when stored, 1 when lines were refused (nothing is stored unless "
        "--skip-bad is given), 2 for usage or file errors and when the file holds no ticket."));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The file of tickets."));
    parser.addOption({QStringLiteral("skip-bad"),
                      QStringLiteral("Stores the good lines' tickets even when some lines are refused.")});
    const PlayOptions play;
    play.addTo(parser);
    int exitCode = ExitOk;
    if (!ParseSub(parser, QStringLiteral("import"), arguments, exitCode))
        return exitCode;
    if (parser.positionalArguments().size() != 1) {
        err() << "tickets import needs exactly one file of tickets." << Qt::endl;
        return ExitError;
    }
    const auto shared = play.read(parser);
    if (!shared)
        return ExitError;
    const QString path = parser.positionalArguments().constFirst();
    const auto lines = ScanTicketFile(path);
    if (!lines) {
        err() << lines.error() << Qt::endl;
        return ExitError;
    }
    // What the file holds is told first; what was stored only once it is.
    out() << "refused\t" << lines->refused.size() << '\n';
    for (const RefusedTicketLine& line : lines->refused)
        out() << "line\t" << line.line << '\t' << line.reason << '\t' << line.text << '\n';
    out() << Qt::flush;
    const auto nothingStored = [](int status) {
        out() << "added\t0\n" << Qt::flush;
        return status;
    };
    if (lines->tickets.isEmpty()) {
        err() << "Nothing was stored: the file \"" << path << "\" holds no ticket." << Qt::endl;
        return nothingStored(lines->refused.isEmpty() ? ExitError : ExitRefused);
    }
    if (!lines->refused.isEmpty() && !parser.isSet(QStringLiteral("skip-bad"))) {
        err() << "Nothing was stored: " << lines->refused.size()
              << " line(s) were refused (--skip-bad stores the others)." << Qt::endl;
        return nothingStored(ExitRefused);
    }
    QList<BookTicket> tickets;
    tickets.reserve(lines->tickets.size());
    for (const TicketLine& line : lines->tickets) {
        BookTicket ticket = *shared;
        ticket.numbers = line.ticket;
        tickets.append(ticket);
    }
    const TicketBookFile book = BookFromOptions(parser);
    const Expected<QList<qint64>> ids = book.addTickets(tickets);
    out() << "added\t" << (ids ? ids->size() : 0) << '\n';
    return Stored(book, ids);
}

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
    const auto book = ReadBook(BookFromOptions(parser));
    if (!book)
        return ExitError;
    for (const BookTicket& ticket : book->tickets) {
        QStringList mains;
        for (int n : ticket.numbers.main)
            mains.append(QString::number(n));
        out() << "ticket\t" << ticket.id << '\t' << mains.join(u' ') << '\t' << ticket.numbers.bonus << '\t'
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
    const auto book = ReadBook(BookFromOptions(parser));
    if (!book)
        return ExitError;
    const auto history = ReadFilterHistory(parser);
    if (!history)
        return ExitError;
    const BookCheck check = CheckBook(*book, history->drawings);
    for (const TicketDrawing& played : check.drawings) {
        if (!played.won)
            continue;
        out() << "win\t" << played.ticketId << '\t' << IsoText(played.date) << '\t'
              << OutcomeName(played.outcome) << '\t'
              << (played.prize ? AmountText(*played.prize) : QStringLiteral("-")) << '\n';
    }
    const auto printTotals = [](const BookTotals& totals) {
        out() << totals.played << '\t' << totals.wins << '\t' << AmountText(totals.winnings) << '\n';
    };
    for (auto label = check.byLabel.cbegin(); label != check.byLabel.cend(); ++label) {
        out() << "label\t" << label.key() << '\t';
        printTotals(label.value());
    }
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
    const TicketBookFile file = BookFromOptions(parser);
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

void PrintPrize(const TicketBook& book, int outcome)
{
    out() << "prize\t" << OutcomeName(outcome) << '\t'
          << (outcome == 0 ? QStringLiteral("jackpot")
                           : AmountText(book.prizes[static_cast<std::size_t>(outcome)]))
          << '\n';
}

// "jackpot<TAB>date<TAB>amount", the amount "unknown" when there is none.
void PrintJackpot(QDate date, std::optional<double> amount)
{
    out() << "jackpot\t" << IsoText(date) << '\t'
          << (amount ? AmountText(*amount) : QStringLiteral("unknown")) << '\n';
}

int RunPrizes(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the book's prize of each outcome (\"prize\", outcome, amount; the jackpot's is \"jackpot\", "
        "entered for each date with lumoria-cli tickets jackpot), or with \"set OUTCOME AMOUNT\" sets the "
        "prize of one of 5, 4+LB, 4, ... 0+LB, 0 and prints it."));
    parser.addPositionalArgument(QStringLiteral("set"), QStringLiteral("Sets a prize."),
                                 QStringLiteral("[set OUTCOME AMOUNT]"));
    int exitCode = ExitOk;
    if (!ParseSub(parser, QStringLiteral("prizes"), arguments, exitCode))
        return exitCode;
    const QStringList values = parser.positionalArguments();
    const TicketBookFile file = BookFromOptions(parser);
    if (values.isEmpty()) {
        return PrintFromBook(file, [](const TicketBook& book) {
            for (int outcome = 0; outcome < OutcomeCount; ++outcome)
                PrintPrize(book, outcome);
        });
    }
    if (values.size() != 3 || values.constFirst() != QLatin1String("set")) {
        err() << "tickets prizes takes nothing, or \"set OUTCOME AMOUNT\"." << Qt::endl;
        return ExitError;
    }
    const int outcome = OutcomeFromName(values.at(1));
    if (outcome < 0) {
        err() << "\"" << values.at(1) << "\" is not an outcome: 5+LB, 5, 4+LB, 4, ... 0+LB or 0." << Qt::endl;
        return ExitError;
    }
    if (outcome == 0) {
        err() << "The prize of 5+LB is the jackpot: enter it for its date with lumoria-cli tickets jackpot."
              << Qt::endl;
        return ExitError;
    }
    const auto amount = ReadAmount(values.at(2), QStringLiteral("AMOUNT"));
    if (!amount)
        return ExitError;
    if (!SetInBook(file, [&] { return file.setPrize(outcome, *amount); }))
        return ExitError;
    return PrintFromBook(file, [outcome](const TicketBook& book) { PrintPrize(book, outcome); });
}

int RunJackpot(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Sets the jackpot of a drawing date, or makes it unknown, and prints it (\"jackpot\", "
                       "date, amount or "
                       "unknown); without arguments prints every jackpot entered."));
    parser.addPositionalArgument(QStringLiteral("date"), QStringLiteral("The drawing date."),
                                 QStringLiteral("[YYYY-MM-DD AMOUNT|unknown]"));
    int exitCode = ExitOk;
    if (!ParseSub(parser, QStringLiteral("jackpot"), arguments, exitCode))
        return exitCode;
    const QStringList values = parser.positionalArguments();
    const TicketBookFile file = BookFromOptions(parser);
    if (values.isEmpty()) {
        return PrintFromBook(file, [](const TicketBook& book) {
            for (auto jackpot = book.jackpots.cbegin(); jackpot != book.jackpots.cend(); ++jackpot)
                PrintJackpot(jackpot.key(), jackpot.value());
        });
    }
    if (values.size() != 2) {
        err() << "tickets jackpot needs a date and an amount (or \"unknown\")." << Qt::endl;
        return ExitError;
    }
    const QDate date = ReadDrawingDate(values.at(0));
    if (!date.isValid())
        return ExitError;
    std::optional<double> amount;
    if (values.at(1) != QLatin1String("unknown")) {
        amount = ReadAmount(values.at(1), QStringLiteral("The jackpot"));
        if (!amount)
            return ExitError;
    }
    if (!SetInBook(file, [&] { return file.setJackpot(date, amount); }))
        return ExitError;
    PrintJackpot(date, amount);
    out() << Qt::flush;
    return ExitOk;
}

struct Subcommand
{
    const char* name;
    const char* summary;
    int (*run)(const QStringList&);
};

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

QString DefaultBookTargetProblem(const QString& target)
{
    const QFileInfo given(target);
    const QFileInfo written(given.isSymLink() ? given.symLinkTarget() : given.absoluteFilePath());
    const QString where = QDir(written.absolutePath()).canonicalPath();
    const TicketBookFile book(DefaultTicketBookPath());
    for (const QString& kept : {book.path(), book.backupPath()}) {
        const QFileInfo keptFile(kept);
        if (!where.isEmpty() && written.fileName() == keptFile.fileName() &&
            where == QDir(keptFile.absolutePath()).canonicalPath())
            return QStringLiteral("\"%1\" is where the ticket book or its backup is kept: nothing is ever "
                                  "written there. Choose another file.")
                .arg(QDir::toNativeSeparators(target));
    }
    return QString();
}

std::optional<PrizeTable> ReadBookPrizes(const QCommandLineParser& parser)
{
    if (!parser.isSet(BookOption()))
        return DefaultPrizes();
    const auto book = ReadBook(BookFromOptions(parser));
    if (!book)
        return std::nullopt;
    return book->prizes;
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
