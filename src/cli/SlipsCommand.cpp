// lumoria-cli slips: a ticket file as play slips (or a plain list) in a PDF.
#include "CliSupport.h"
#include "Commands.h"
#include "TicketBookSupport.h"
#include "TicketSupport.h"
#include "domain/GameRules.h"
#include "domain/TicketFile.h"
#include "slips/PlaySlips.h"
#include "store/AppFolders.h"
#include "store/OutputTarget.h"
#include "store/SqliteFile.h"

#include <QFileInfo>

namespace lumo::cli {

namespace {

// Why target must not be written: a folder or a file named as a history (see
// SlipsTargetProblem), any file no output may replace (CheckOutputTarget), or
// a history file or its backup under any name (the one --db names, the working
// directory's, the user's, or one beside the target), even one too damaged to
// be told by its content; empty when it may be.
QString TargetProblem(const QString& target, const QCommandLineParser& parser)
{
    if (const QString problem = SlipsTargetProblem(target); !problem.isEmpty())
        return problem;
    std::vector<HistoryStore> stores;
    if (parser.isSet(QStringLiteral("db")))
        stores.push_back(HistoryStore::forFile(parser.value(QStringLiteral("db"))));
    stores.emplace_back(QDir::current());
    stores.emplace_back(QDir(UserDataFolder()));
    stores.emplace_back(QFileInfo(target).absoluteDir());
    const auto identity = fileIdentity(target);
    for (const HistoryStore& store : stores)
        if (identity != std::pair<quint64, quint64>() &&
            (identity == fileIdentity(store.databasePath()) || identity == fileIdentity(store.backupPath())))
            return QStringLiteral("\"%1\" is a history file or its backup: the play slips are never written "
                                  "over it. Choose another file.")
                .arg(QDir::toNativeSeparators(target));
    if (const Status refused = CheckOutputTarget(target); !refused)
        return refused.error();
    return QString();
}

// The PDF file -o names; nothing after printing why when it is missing or
// must not be written.
std::optional<QString> ReadTarget(const QCommandLineParser& parser)
{
    const QString target = parser.value(QStringLiteral("o"));
    if (!parser.isSet(QStringLiteral("o"))) {
        err() << "slips needs -o and the path of the PDF file to write." << Qt::endl;
        return std::nullopt;
    }
    // "-o --list" would take the option's name as the file's.
    if (target.isEmpty() || target.startsWith(QLatin1Char('-'))) {
        err() << "-o needs the path of the PDF file to write, not \"" << target << "\""
              << (target.isEmpty()
                      ? QString()
                      : QStringLiteral(" (write ./%1 for a file whose name starts with -)").arg(target))
              << "." << Qt::endl;
        return std::nullopt;
    }
    if (const QString problem = TargetProblem(target, parser); !problem.isEmpty()) {
        err() << problem << Qt::endl;
        return std::nullopt;
    }
    return target;
}

// The slips' mode, label and drawings (no tickets yet); nothing after printing
// why when --date or --draws is refused.
std::optional<PlaySlipsRequest> ReadSlipsRequest(const QCommandLineParser& parser)
{
    PlaySlipsRequest request;
    request.mode = parser.isSet(QStringLiteral("list")) ? SlipMode::PlainList : SlipMode::Slips;
    request.label = parser.value(QStringLiteral("label")).trimmed();
    if (parser.isSet(QStringLiteral("date"))) {
        const QString text = parser.value(QStringLiteral("date"));
        request.firstDate = ParseIsoDate(text);
        if (!request.firstDate.isValid()) {
            err() << "--date must be a date written YYYY-MM-DD, not \"" << text << "\"." << Qt::endl;
            return std::nullopt;
        }
        request.drawings = 1;
    }
    if (parser.isSet(QStringLiteral("draws"))) {
        if (!request.firstDate.isValid()) {
            err() << "--draws counts drawings from --date: give the first drawing with --date." << Qt::endl;
            return std::nullopt;
        }
        bool ok = false;
        request.drawings = parser.value(QStringLiteral("draws")).toInt(&ok);
        if (!ok) {
            err() << "--draws must be a whole number from 1 to " << MaxSlipDrawings << ", not \""
                  << parser.value(QStringLiteral("draws")) << "\"." << Qt::endl;
            return std::nullopt;
        }
    }
    return request;
}

// The paper --page names; nothing after printing why when it is neither.
std::optional<QPageSize> ReadPageSize(const QCommandLineParser& parser)
{
    const QString page = parser.value(QStringLiteral("page")).toLower();
    if (page != QLatin1String("a4") && page != QLatin1String("letter")) {
        err() << "--page must be a4 or letter, not \"" << parser.value(QStringLiteral("page")) << "\"."
              << Qt::endl;
        return std::nullopt;
    }
    return QPageSize(page == QLatin1String("a4") ? QPageSize::A4 : QPageSize::Letter);
}

} // namespace

int RunSlipsCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the tickets of FILE as play slips in a PDF: five tickets to a slip (rows A to E), the "
        "numbers in large circles, the drawing dates and a label on every slip, page numbers; or with "
        "--list as a plain list of one line per ticket.\nFILE holds \"ticket\" lines as lumoria-cli wheel "
        "prints them or rows of five mains and a Lumo Ball separated by blanks, commas, semicolons or dashes "
        "(at most 100,000); a row without its Lumo Ball is printed "
        "with \"any\" in its place.\nPrints \"pages\" and \"tickets\"."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The ticket file."));
    parser.addOption({QStringLiteral("o"),
                      QStringLiteral("The PDF file to write (replaced only by a complete PDF)."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("list"), QStringLiteral("A plain list instead of slips.")});
    parser.addOption({QStringLiteral("date"),
                      QStringLiteral("The first drawing played, a Tuesday or a Friday."),
                      QStringLiteral("YYYY-MM-DD")});
    parser.addOption(
        {QStringLiteral("draws"),
         QStringLiteral("How many drawings from --date on, 1 to %1 (default 1).").arg(MaxSlipDrawings),
         QStringLiteral("N")});
    parser.addOption({QStringLiteral("label"), QStringLiteral("A name on every slip, such as a syndicate's."),
                      QStringLiteral("L")});
    parser.addOption({QStringLiteral("page"), QStringLiteral("The paper: a4 or letter (default letter)."),
                      QStringLiteral("a4|letter"), QStringLiteral("letter")});
    AddDatabaseOption(parser);
    int exitCode = ExitOk;
    if (!ParseArguments(parser, QStringLiteral("slips"), arguments, exitCode))
        return exitCode;
    if (parser.positionalArguments().size() != 1) {
        err() << "slips needs one argument: the ticket file." << Qt::endl;
        return ExitError;
    }

    const auto target = ReadTarget(parser);
    if (!target)
        return ExitError;
    auto request = ReadSlipsRequest(parser);
    if (!request)
        return ExitError;
    const auto page = ReadPageSize(parser);
    if (!page)
        return ExitError;
    // The tickets are of the game of the history --db names, in its current rules.
    const auto eras = book::ReadHistoryEras(parser);
    if (!eras)
        return ExitError;
    request->rules = eras->current();
    const auto tickets =
        ReadTicketFile(parser.positionalArguments().first(), LumoBallInFile::Optional, request->rules);
    if (!tickets) {
        err() << tickets.error() << Qt::endl;
        return ExitError;
    }
    request->tickets = *tickets;
    if (const QString problem = PlaySlipsProblem(*request); !problem.isEmpty()) {
        err() << problem << Qt::endl;
        return ExitError;
    }
    const auto pages = SavePlaySlipsPdf(*request, *page, *target);
    if (!pages) {
        err() << pages.error() << Qt::endl;
        return ExitError;
    }
    out() << "pages\t" << *pages << '\n' << "tickets\t" << request->tickets.size() << '\n' << Qt::flush;
    return ExitOk;
}

} // namespace lumo::cli
