#include "CliSupport.h"

#include "AppFolders.h"

#include <QRegularExpression>
#include <cstdio>

namespace lumo::cli {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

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

bool ParseArguments(QCommandLineParser& parser, const QString& command, const QStringList& arguments,
                    int& exitCode)
{
    const QStringList withProgram = QStringList{QStringLiteral("lumoria-cli ") + command} + arguments;
    if (!parser.parse(withProgram)) {
        err() << parser.errorText() << Qt::endl;
        exitCode = 2;
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText() << Qt::flush;
        exitCode = 0;
        return false;
    }
    return true;
}

HistoryStore StoreFromOptions(const QCommandLineParser& parser)
{
    if (parser.isSet(QStringLiteral("db")))
        return HistoryStore::forFile(parser.value(QStringLiteral("db")));
    // Standard output stays the command's own: notes go to standard error.
    const HistoryFolder history = ChooseHistoryFolder();
    if (!history.copiedTo.isEmpty())
        err() << "Copied the sample history to " << QDir::toNativeSeparators(history.copiedTo) << Qt::endl;
    if (!history.problem.isEmpty())
        err() << history.problem << Qt::endl;
    return HistoryStore(history.folder);
}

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

void PrintDrawing(const DrawingRecord& drawing)
{
    out() << drawing.GameDate.toString(Qt::ISODate);
    for (int ball : drawing.mainBalls())
        out() << '\t' << ball;
    out() << '\t' << drawing.LumoBall << Qt::endl;
}

QDate ParseIsoDate(const QString& text)
{
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!iso.match(text).hasMatch())
        return QDate();
    return QDate::fromString(text, Qt::ISODate);
}

std::optional<quint64> ParseSeed(const QString& text)
{
    bool ok = false;
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    // Digits only: toULongLong would also take blanks and a sign.
    static const QRegularExpression decimalDigits(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]+$"));
    const QString digits = hex ? text.mid(2) : text;
    quint64 seed = 0;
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
        random.SeedFromClock();
        return true;
    }
    const auto seed = ParseSeed(parser.value(QStringLiteral("seed")));
    if (!seed)
        return false;
    random.Seed(*seed);
    return true;
}

} // namespace lumo::cli
