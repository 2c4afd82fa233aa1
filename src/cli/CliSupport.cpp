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

bool ParseArguments(QCommandLineParser& parser, const QString& command, const QStringList& arguments, int& exitCode)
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

QDate ParseIsoDate(const QString& text)
{
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!iso.match(text).hasMatch())
        return QDate();
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace lumo::cli
