#include "CliSupport.h"

#include "Commands.h"
#include "analysis/TicketCheck.h"
#include "domain/DisplayText.h"
#include "store/AppFolders.h"

#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lumo::cli {

// The stream is made on the first call and then shared, so text from different methods keeps its
// order in one buffer. Text ended with '\n' may stay in that buffer until Qt::endl, Qt::flush or
// FinishOutput.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Kept separate from out(), with its own buffer: messages end in Qt::endl so that they appear at
// once.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

void AddDatabaseOption(QCommandLineParser& parser)
{
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("db"),
         QStringLiteral("The history database (default: NY-Lumo.mdb in the working directory, else in "
                        "the data folder ~/.local/share/lumoria)."),
         QStringLiteral("path")});
}

namespace {

// The parser names the running program by its full path in "Usage:", which is
// not how anyone types it: the usage line says "lumoria-cli <command>".
QString HelpText(const QCommandLineParser& parser, const QString& command)
{
    QString text = parser.helpText();
    // Without the multiline option ^ matches only at the very start of the text, so a later
    // "Usage:" in a description is left alone.
    static const QRegularExpression usage(QStringLiteral("^Usage: \\S+"));
    text.replace(usage, QStringLiteral("Usage: lumoria-cli ") + command);
    return text;
}

// "-2026-12-11" or "-5": the parser would read the digits as single-letter options.
QString NegativeNumberArgument(const QStringList& arguments)
{
    static const QRegularExpression negative(QStringLiteral("^-[0-9]"));
    for (const QString& argument : arguments) {
        // Everything after "--" is positional to the parser, so a negative number there cannot
        // have caused an option error.
        if (argument == QLatin1String("--"))
            break;
        if (negative.match(argument).hasMatch())
            return argument;
    }
    return QString();
}

} // namespace

bool ParseArguments(QCommandLineParser& parser, const QString& command, const QStringList& arguments,
                    int& exitCode)
{
    // Failure is assumed from here on: each early return below means 2 unless it sets another
    // status, as --help does.
    exitCode = ExitError;
    // The parser takes the first entry of the list as the program's name and skips it. Without
    // this entry the command's first real argument would be lost.
    const QStringList withProgram = QStringList{QStringLiteral("lumoria-cli ") + command} + arguments;
    if (!parser.parse(withProgram)) {
        const QString negative = NegativeNumberArgument(arguments);
        // Both conditions are needed. With a missing option value, for example, there is no
        // unknown option, and the parser's own text explains the error better even if a negative
        // number is also present.
        if (!negative.isEmpty() && !parser.unknownOptionNames().isEmpty())
            err() << "\"" << negative
                  << "\" is not an option, and no date or number of lumoria-cli is negative." << Qt::endl;
        else
            err() << parser.errorText() << Qt::endl;
        err() << "lumoria-cli " << command << " --help describes its arguments." << Qt::endl;
        return false;
    }
    // Help is looked at only after a successful parse, but before the --db checks and the
    // commands' own argument checks, so "find --help" works without a date.
    if (parser.isSet(QStringLiteral("help"))) {
        out() << HelpText(parser, command) << Qt::flush;
        exitCode = ExitOk;
        return false;
    }
    // An empty --db would silently name the working directory, and one taken
    // from the next option ("--db --seed") is surely not meant as a file name.
    if (parser.optionNames().contains(QStringLiteral("db"))) {
        // optionNames() lists only the options that were given, so a command run without --db
        // skips these checks and gets the default history later.
        const QString db = parser.value(QStringLiteral("db"));
        if (db.isEmpty()) {
            err() << "--db needs the path of a history file; it was given an empty one." << Qt::endl;
            return false;
        }
        if (db.startsWith(QLatin1Char('-'))) {
            err() << "--db needs the path of a history file, not \"" << db << "\" (write ./" << db
                  << " for a file whose name starts with -)." << Qt::endl;
            return false;
        }
    }
    exitCode = ExitOk;
    return true;
}

bool NoArgumentsBesidesOptions(const QCommandLineParser& parser, const QString& command)
{
    if (parser.positionalArguments().isEmpty())
        return true;
    err() << command << " takes no arguments besides its options, not \""
          << parser.positionalArguments().join(u' ') << "\"." << Qt::endl;
    return false;
}

HistoryStore StoreFromOptions(const QCommandLineParser& parser)
{
    if (parser.isSet(QStringLiteral("db")))
        return HistoryStore::forFile(parser.value(QStringLiteral("db")));
    // Standard output stays the command's own: notes go to standard error.
    const HistoryFolder history = ChooseHistoryFolder();
    if (!history.copiedTo.isEmpty())
        err() << "Copied the sample history to " << QDir::toNativeSeparators(history.copiedTo)
              << ": made-up drawings, not any lottery's results." << Qt::endl;
    if (!history.problem.isEmpty())
        err() << history.problem << Qt::endl;
    return HistoryStore(history.folder);
}

// Reads first and fills the tables only when the read succeeded, so on false LoadHistory has not
// touched them. Skipped rows are a warning, not a failure: the result is still true and the
// command goes on with the remaining rows.
bool LoadStoreHistory(HistoryStore& store, HistoryTables& tables, RandomSource& random)
{
    const auto drawings = store.ReadDrawings();
    if (!drawings) {
        err() << drawings.error() << Qt::endl;
        return false;
    }
    const LoadReport report = LoadHistory(tables, *drawings, QDate::currentDate(), random);
    if (report.skippedRows > 0)
        err() << SkippedRowsMessage(report, store.databasePath()) << Qt::endl;
    return true;
}

bool LoadStoreHistory(const QCommandLineParser& parser, HistoryStore& store, HistoryTables& tables,
                      RandomSource& random)
{
    const auto drawings = store.ReadDrawings();
    if (!drawings) {
        err() << drawings.error() << Qt::endl;
        return false;
    }
    const auto eras = ReadStoreEras(store);
    if (!eras)
        return false;
    const auto era = EraFromOptions(parser, *eras, FirstStoredDate(*drawings));
    if (!era)
        return false;
    const LoadReport report = LoadHistory(tables, *drawings, *eras, *era, QDate::currentDate(), random);
    if (report.skippedRows > 0)
        err() << SkippedRowsMessage(report, store.databasePath()) << Qt::endl;
    return true;
}

void AddEraOption(QCommandLineParser& parser)
{
    parser.addOption(
        {QStringLiteral("era"),
         QStringLiteral("The era of the game's rules to work on, named by its first drawing date "
                        "(default: the current era; lumoria-cli rules lists them)."),
         QStringLiteral("YYYY-MM-DD")});
}

std::optional<GameEras> ReadStoreEras(HistoryStore& store)
{
    auto eras = store.readEras();
    if (!eras) {
        err() << eras.error() << Qt::endl;
        return std::nullopt;
    }
    return std::move(*eras);
}

QDate FirstStoredDate(const QList<DrawingRecord>& stored)
{
    QDate first;
    for (const DrawingRecord& drawing : stored) {
        if (drawing.GameDate.isValid() && (!first.isValid() || drawing.GameDate < first))
            first = drawing.GameDate;
    }
    return first;
}

std::optional<int> EraFromOptions(const QCommandLineParser& parser, const GameEras& eras, QDate firstStored)
{
    if (!parser.isSet(QStringLiteral("era")))
        return eras.currentIndex();
    const QString text = parser.value(QStringLiteral("era"));
    const QDate from = ParseIsoDate(text);
    if (!from.isValid()) {
        err() << "--era must be a date of the form YYYY-MM-DD, the first date of an era, not \"" << text
              << "\"." << Qt::endl;
        return std::nullopt;
    }
    const int index = eras.eraIndexFrom(from);
    if (index >= 0)
        return index;
    // A history without rules of its own has one era from its first drawing on.
    const bool undated = !eras.era(0).from.isValid();
    if (undated && eras.count() == 1 && from == firstStored)
        return 0;
    QStringList firsts;
    for (const RuleEra& era : eras.eras())
        firsts << (era.from.isValid()      ? era.from.toString(Qt::ISODate)
                   : firstStored.isValid() ? firstStored.toString(Qt::ISODate)
                                           : QStringLiteral("-"));
    err() << "No era of the history's rules starts on " << from.toString(Qt::ISODate)
          << "; its eras start on " << firsts.join(QStringLiteral(", ")) << "." << Qt::endl;
    return std::nullopt;
}

void PrintDrawing(const DrawingRecord& drawing)
{
    out() << drawing.GameDate.toString(Qt::ISODate);
    for (int ball : drawing.main)
        out() << '\t' << ball;
    for (int ball : drawing.bonus)
        out() << '\t' << ball;
    out() << Qt::endl;
}

std::optional<BallTexts> TicketTexts(const QStringList& positional, qsizetype before, const QString& usage)
{
    if (positional.size() != before + BallBoxCount) {
        err() << usage << Qt::endl;
        return std::nullopt;
    }
    BallTexts texts;
    std::copy(positional.begin() + before, positional.end(), texts.begin());
    return texts;
}

std::optional<Pick> TicketFromTexts(const BallTexts& texts)
{
    const TicketVerdict verdict = CheckTicketTexts(texts);
    if (!verdict.accepted()) {
        err() << DisplayText(verdict.message) << Qt::endl;
        return std::nullopt;
    }
    return verdict.ticket;
}

std::optional<QStringList> TicketTexts(const QStringList& positional, qsizetype before, const QString& usage,
                                       int count)
{
    if (positional.size() != before + count) {
        err() << usage << Qt::endl;
        return std::nullopt;
    }
    return positional.mid(before);
}

std::optional<Pick> TicketFromTexts(const QStringList& texts, const GameRules& rules)
{
    const TicketVerdict verdict = CheckTicketTexts(texts, rules);
    if (!verdict.accepted()) {
        err() << DisplayText(verdict.message) << Qt::endl;
        return std::nullopt;
    }
    return verdict.ticket;
}

QString TicketNumbersText(const GameRules& rules)
{
    if (rules.isLumoria())
        return QStringLiteral("five main numbers and the Lumo Ball");
    const int bonuses = rules.ticketBonusCount();
    const QString mains = QStringLiteral("%1 main numbers").arg(rules.mainCount);
    if (bonuses == 0)
        return mains;
    return bonuses == 1 ? QStringLiteral("%1 and the %2").arg(mains, rules.bonusName)
                        : QStringLiteral("%1 and %2 %3 numbers").arg(mains).arg(bonuses).arg(rules.bonusName);
}

QString AmountText(double amount)
{
    return QString::number(amount, 'f', 2);
}

// The pattern settles the form and fromString the calendar: "2026-2-3" fails the first, while
// "2026-02-30" passes it and still comes back as an invalid date. Nothing is printed here, so the
// caller must test isValid() and report the error.
QDate ParseIsoDate(const QString& text)
{
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!iso.match(text).hasMatch())
        return QDate();
    return QDate::fromString(text, Qt::ISODate);
}

QDate ParseDrawingDateText(const QString& text)
{
    static const QRegularExpression monthDayYear(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    if (const QRegularExpressionMatch match = monthDayYear.match(text); match.hasMatch())
        return QDate(match.captured(3).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
    return ParseIsoDate(text);
}

int FinishOutput(int exitCode)
{
    errno = 0;
    out().flush();
    const bool written =
        out().status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (written)
        return exitCode;
    const int error = errno;
    err() << "lumoria-cli: standard output could not be written"
          << (error != 0 ? QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error)))
                         : QString())
          << "; what the command printed is lost or incomplete"
          << (exitCode == ExitOk ? ", though the command itself finished." : ".") << Qt::endl;
    return exitCode == ExitOk ? ExitOutputLost : exitCode;
}

std::optional<quint64> ParseSeed(const QString& text)
{
    bool ok = false;
    // The prefix alone chooses the base: "0x1F" gives 31, while "010" is ten, not octal, because
    // base 10 is passed explicitly. A bare "0x" leaves no digits and matches neither pattern.
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    // Digits only: toULongLong would also take blanks and a sign.
    static const QRegularExpression decimalDigits(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]+$"));
    const QString digits = hex ? text.mid(2) : text;
    quint64 seed = 0;
    // The pattern does not limit the size. 18446744073709551616 is all digits, but toULongLong
    // reports the overflow through ok. When the pattern fails, ok simply stays false, so one test
    // below covers both cases.
    if ((hex ? hexDigits : decimalDigits).match(digits).hasMatch())
        seed = digits.toULongLong(&ok, hex ? 16 : 10);
    if (!ok) {
        err() << "--seed must be a whole number from 0 to 18446744073709551615 (or 0x and hex digits), not \""
              << text << "\"." << Qt::endl;
        return std::nullopt;
    }
    return seed;
}

bool SeedFromOptions(const QCommandLineParser& parser, RandomSource& random)
{
    if (!parser.isSet(QStringLiteral("seed"))) {
        random.seedFromClock();
        return true;
    }
    const auto seed = ParseSeed(parser.value(QStringLiteral("seed")));
    if (!seed)
        return false;
    random.seed(*seed);
    return true;
}

} // namespace lumo::cli
