// lumoria-cli tickets add and import: tickets stored in the ticket book, one
// typed on the command line or those of a file, played for the same drawings.
#include "CliSupport.h"
#include "Commands.h"
#include "TicketBookSupport.h"
#include "domain/TicketFile.h"

namespace lumo::cli::book {

namespace {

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
    std::optional<BookTicket> read(const QCommandLineParser& parser, const GameRules& rules) const
    {
        if (!parser.isSet(date)) {
            err() << "--date is needed: the first drawing the tickets are played for." << Qt::endl;
            return std::nullopt;
        }
        BookTicket ticket;
        ticket.firstDate = ReadDrawingDate(parser.value(date), rules);
        ticket.drawDays = rules.drawDays;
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

// Another game's ticket typed on the command line: its K main numbers, then
// the B bonus numbers its tickets pick, each a whole number; their ranges and
// repeats are the book's to check. Nothing after printing why.
std::optional<Pick> GameTicketFromTexts(const QStringList& texts, const GameRules& rules)
{
    const int bonus = rules.ticketBonusCount();
    if (texts.size() != rules.mainCount + bonus) {
        err() << "tickets add for " << rules.gameName << " needs " << rules.mainCount << " main numbers ("
              << rules.mainLow << "-" << rules.mainHigh << ")";
        if (bonus > 0)
            err() << " and " << bonus << " " << rules.bonusName << " number(s) (" << rules.bonusLow << "-"
                  << rules.bonusHigh << ")";
        err() << ", not " << texts.size() << " number(s)." << Qt::endl;
        return std::nullopt;
    }
    Pick ticket;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        bool ok = false;
        const int n = texts.at(i).toInt(&ok);
        if (!ok) {
            err() << "\"" << texts.at(i) << "\" is not a whole number." << Qt::endl;
            return std::nullopt;
        }
        if (i < rules.mainCount)
            ticket.main.push_back(n);
        else
            ticket.bonus.push_back(n);
    }
    // Ascending, as the book keeps them (a game picks at most two).
    if (ticket.bonus.size() == 2 && ticket.bonus[0] > ticket.bonus[1])
        std::swap(ticket.bonus[0], ticket.bonus[1]);
    return ticket;
}

} // namespace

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
    const auto file = BookFromOptions(parser);
    if (!file)
        return ExitError;
    const GameRules& rules = file->rules();
    std::optional<Pick> numbers;
    std::optional<BookTicket> ticket;
    if (rules.isLumoria()) {
        // Lumoria's numbers are checked as the entry window checks them, after the options.
        const auto texts =
            TicketTexts(parser.positionalArguments(), 0,
                        QStringLiteral("tickets add needs the five main numbers and the Lumo Ball."));
        if (!texts)
            return ExitError;
        ticket = play.read(parser, rules);
        if (!ticket)
            return ExitError;
        numbers = TicketFromTexts(*texts);
    } else {
        numbers = GameTicketFromTexts(parser.positionalArguments(), rules);
        if (numbers)
            ticket = play.read(parser, rules);
    }
    if (!numbers || !ticket)
        return ExitError;
    ticket->numbers = *numbers;
    std::sort(ticket->numbers.main.begin(), ticket->numbers.main.end());
    return Stored(*file, file->addTickets({*ticket}));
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
    const auto bookFile = BookFromOptions(parser);
    if (!bookFile)
        return ExitError;
    const auto shared = play.read(parser, bookFile->rules());
    if (!shared)
        return ExitError;
    const QString path = parser.positionalArguments().constFirst();
    const auto lines = ScanTicketFile(path, LumoBallInFile::Required, bookFile->rules());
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
    const TicketBookFile& book = *bookFile;
    const Expected<QList<qint64>> ids = book.addTickets(tickets);
    out() << "added\t" << (ids ? ids->size() : 0) << '\n';
    return Stored(book, ids);
}

} // namespace lumo::cli::book
