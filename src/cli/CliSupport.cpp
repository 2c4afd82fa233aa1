#include "CliSupport.h"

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
    parser.addOption({QStringLiteral("db"),
                      QStringLiteral("The history database (default: NY-Lumo.mdb in the working directory)."),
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
    return HistoryStore();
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

} // namespace lumo::cli
