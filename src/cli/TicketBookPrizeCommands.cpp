// lumoria-cli tickets prizes and jackpot: the prize table of the ticket book
// and the jackpots entered for drawing dates, printed or set.
#include "CliSupport.h"
#include "Commands.h"
#include "TicketBookSupport.h"
#include "domain/Outcomes.h"

#include <functional>

namespace lumo::cli::book {

namespace {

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

void PrintPrize(const TicketBook& book, int outcome)
{
    out() << "prize\t" << GameOutcomes(book.rules).name(outcome) << '\t'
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

} // namespace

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
    const auto bookFile = BookFromOptions(parser);
    if (!bookFile)
        return ExitError;
    const TicketBookFile& file = *bookFile;
    if (values.isEmpty()) {
        return PrintFromBook(file, [](const TicketBook& book) {
            for (int outcome = 0; outcome < GameOutcomes(book.rules).count(); ++outcome)
                PrintPrize(book, outcome);
        });
    }
    if (values.size() != 3 || values.constFirst() != QLatin1String("set")) {
        err() << "tickets prizes takes nothing, or \"set OUTCOME AMOUNT\"." << Qt::endl;
        return ExitError;
    }
    const GameRules& rules = file.rules();
    const GameOutcomes outcomes(rules);
    const int outcome = OutcomeFromName(values.at(1), rules);
    if (outcome < 0) {
        if (rules.isLumoria()) {
            err() << "\"" << values.at(1) << "\" is not an outcome: 5+LB, 5, 4+LB, 4, ... 0+LB or 0."
                  << Qt::endl;
        } else {
            QStringList names;
            for (int i = 0; i < outcomes.count(); ++i)
                names << outcomes.name(i);
            err() << "\"" << values.at(1) << "\" is not an outcome of " << rules.gameName << ": "
                  << names.join(QStringLiteral(", ")) << "." << Qt::endl;
        }
        return ExitError;
    }
    if (outcome == 0) {
        err() << "The prize of " << outcomes.name(0)
              << " is the jackpot: enter it for its date with lumoria-cli tickets jackpot." << Qt::endl;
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
    const auto bookFile = BookFromOptions(parser);
    if (!bookFile)
        return ExitError;
    const TicketBookFile& file = *bookFile;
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
    const QDate date = ReadDrawingDate(values.at(0), file.rules());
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

} // namespace lumo::cli::book
