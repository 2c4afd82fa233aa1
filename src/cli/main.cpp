// lumoria-cli: the program's statistics, look-ups and generators without windows.
#include "CliSupport.h"
#include "Commands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

struct Command
{
    const char* name;
    const char* summary;
    std::function<int(const QStringList&)> run;
};

const QList<Command>& AllCommands()
{
    using namespace lumo::cli;
    static const QList<Command> commands{
        {"history", "every number's times drawn and last-drawn date, most drawn first", RunHistoryCommand},
        {"overdue", "the same, most overdue first", RunOverdueCommand},
        {"find", "the drawing held on a date", RunFindCommand},
        {"pick", "Quick Pick or Super Pick tickets", RunPickCommand},
        {"add", "stores a new drawing after the entry checks and a backup", RunAddCommand},
        {"import", "stores the drawings of a results file after the same checks", RunImportCommand},
        {"source", "the history's results source on the web; source set, source clear", RunSourceCommand},
        {"download", "downloads the results source and stores it after the import's checks",
         RunDownloadCommand},
        {"export", "writes the whole history as CSV", RunExportCommand},
        {"check", "lists missing and repeated dates and unusable rows", RunCheckCommand},
        {"undo", "takes back the last change by putting the backup back", RunUndoCommand},
        {"new", "makes an empty history file for a game", RunNewCommand},
        {"rules", "the game's eras of rules; rules add adds one", RunRulesCommand},
        {"simulate", "plays N simulated drawings and prints every number's count", RunSimulateCommand},
        {"fairness", "tests the counts of the main numbers and the Lumo Ball against a fair draw",
         RunFairnessCommand},
        {"ticket", "how a ticket would have fared in every stored drawing", RunTicketCommand},
        {"backtest", "replays Quick Pick or Super Pick over the history, tallied as tickets",
         RunBacktestCommand},
        {"wheel", "tickets over a pool with a proven guarantee, as few as a search finds", RunWheelCommand},
        {"coverage", "the exact odds of a ticket set over every drawing", RunCoverageCommand},
        {"filter", "counts the tickets a filter keeps and the stored drawings that pass it",
         RunFilterCommand},
        {"value", "the expected return of one ticket for a jackpot and ticket sales", RunValueCommand},
        {"tickets", "the player's own tickets: add, import, list, check, remove, prizes, jackpot",
         RunTicketsCommand},
        {"slips", "writes a ticket file as play slips or a plain list in a PDF", RunSlipsCommand},
    };
    return commands;
}

void PrintUsage(QTextStream& stream)
{
    stream << "Usage: lumoria-cli <command> [options]\n"
              "       lumoria-cli --help | --version\n\n"
              "Options:\n"
              "  -h, --help     Displays this help.\n"
              "  -v, --version  Displays the version.\n\n"
              "Commands:\n";
    for (const Command& command : AllCommands())
        stream << "  " << QString::fromLatin1(command.name).leftJustified(10) << command.summary << '\n';
    stream << "\nlumoria-cli <command> --help describes a command's options." << Qt::endl;
}

// A standard stream that was closed when the program started must not be
// reused: the next file opened (the history database) would get its number,
// and output meant for the terminal would be written into that file. Points
// each closed one at /dev/null for reading or /dev/full for writing, so that
// writes fail and are reported. True when standard output was closed.
bool GuardClosedStandardStreams()
{
    bool outputClosed = false;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = ::open(fd == 0 ? "/dev/null" : "/dev/full", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
        if (fd == 1)
            outputClosed = true;
    }
    return outputClosed;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool outputClosed = GuardClosedStandardStreams();
    // slips paints its pages, and painting text needs the fonts of a
    // QGuiApplication; on the offscreen platform it needs no display.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && qstrcmp(argv[1], "slips") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("lumoria-cli"));
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        PrintUsage(lumo::cli::err());
        return lumo::cli::ExitError;
    }
    const QString name = arguments.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        PrintUsage(lumo::cli::out());
        return lumo::cli::FinishOutput(lumo::cli::ExitOk);
    }
    if (name == QLatin1String("--version") || name == QLatin1String("-v")) {
        lumo::cli::out() << "lumoria-cli " << LUMORIA_VERSION << Qt::endl;
        return lumo::cli::FinishOutput(lumo::cli::ExitOk);
    }
    for (const Command& command : AllCommands()) {
        if (name == QLatin1String(command.name)) {
            const int exitCode = lumo::cli::FinishOutput(command.run(arguments));
            if (outputClosed && exitCode == lumo::cli::ExitOk) {
                // Nothing was printed, so nothing failed to be written; still, the
                // caller asked for output it cannot have. A command that failed
                // or refused keeps its own status.
                lumo::cli::err() << "lumoria-cli: standard output is closed." << Qt::endl;
                return lumo::cli::ExitOutputLost;
            }
            return exitCode;
        }
    }
    lumo::cli::err() << "Unknown command \"" << name << "\".\n";
    PrintUsage(lumo::cli::err());
    return lumo::cli::ExitError;
}
