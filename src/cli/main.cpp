// lumoria-cli: the program's statistics, look-ups and generators without windows.
#include "CliSupport.h"
#include "Commands.h"

#include <QCoreApplication>
#include <functional>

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
        {"export", "writes the whole history as CSV", RunExportCommand},
        {"check", "lists missing and repeated dates and unusable rows", RunCheckCommand},
        {"undo", "takes back the last change by putting the backup back", RunUndoCommand},
        {"simulate", "plays N simulated drawings and prints every number's count", RunSimulateCommand},
    };
    return commands;
}

void PrintUsage(QTextStream& stream)
{
    stream << "Usage: lumoria-cli <command> [options]\n\nCommands:\n";
    for (const Command& command : AllCommands())
        stream << "  " << QString::fromLatin1(command.name).leftJustified(10) << command.summary << '\n';
    stream << "\nlumoria-cli <command> --help describes a command's options." << Qt::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumoria-cli"));
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        PrintUsage(lumo::cli::err());
        return lumo::cli::ExitError;
    }
    const QString name = arguments.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        PrintUsage(lumo::cli::out());
        return lumo::cli::ExitOk;
    }
    for (const Command& command : AllCommands()) {
        if (name == QLatin1String(command.name))
            return command.run(arguments);
    }
    lumo::cli::err() << "Unknown command \"" << name << "\".\n";
    PrintUsage(lumo::cli::err());
    return lumo::cli::ExitError;
}
