// Lumoria: the desktop program.
#include "LumoriaApp.h"
#include "SoundFromFolders.h"
#include "frmSplash1.h"
#include "platform/QtServices.h"
#include "platform/SoundPlayer.h"
#include "store/AppFolders.h"
#include "widgets/FormPalette.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStyle>
#include <cstdio>
#include <cstring>

namespace {

// The options lumoria itself takes; QApplication takes Qt's own (-style, -platform, ...) first.
void DescribeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Drawing statistics, a simulator and ticket picks for the Lumoria jackpot game.\n"
        "The history is PATH when one is named, else NY-Lumo.mdb in the working directory, else the "
        "history opened last, else NY-Lumo.mdb in the data folder (~/.local/share/lumoria).\n"
        "See lumoria(6); lumoria-cli(1) is the same without windows."));
    parser.addPositionalArgument(QStringLiteral("PATH"), QStringLiteral("The history file to open."),
                                 QStringLiteral("[PATH]"));
    parser.addHelpOption();
    parser.addVersionOption();
}

// Whether the command line asks only for text (help or version), which needs no display.
bool AsksForText(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            return false;
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argument, option) == 0)
                return true;
        }
    }
    return false;
}

// Prints the help or the version without a window; both end the program with 0.
int PrintText(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    DescribeOptions(parser);
    // Options of Qt's windowing (-style fusion) mean nothing here and are let pass.
    parser.parse(QCoreApplication::arguments());
    const bool help = parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"));
    if (!help)
        parser.showVersion(); // does not return
    parser.showHelp(0);       // does not return
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Lumoria"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMORIA_VERSION));
    if (AsksForText(argc, argv))
        return PrintText(argc, argv);

    QApplication app(argc, argv);
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(app); // an unknown option: a message and exit status 1
    const QStringList paths = parser.positionalArguments();
    if (paths.size() > 1) {
        std::fprintf(stderr, "lumoria: unexpected argument \"%s\"; lumoria --help lists the options.\n",
                     qPrintable(paths.at(1)));
        return 1;
    }
    if (!paths.isEmpty()) {
        if (const lumo::Status history = lumo::LumoriaApp::checkHistoryFile(paths.constFirst()); !history) {
            std::fprintf(stderr, "lumoria: %s\n", qPrintable(history.error()));
            return 1;
        }
    }
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lumoria/lumoria.svg")));
    // Lets a Wayland desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lumoria.Lumoria"));

    // A history named on the command line comes first. run.sh starts the
    // program in the folder of the history; from the menu it starts elsewhere
    // and opens the history opened last, else the one in the user's data
    // folder, set up on first start.
    lumo::RecentHistories recent;
    QString historyFile = paths.isEmpty() ? QString() : QFileInfo(paths.constFirst()).absoluteFilePath();
    if (historyFile.isEmpty() &&
        lumo::HistoryStore::findFileNoCase(QDir::current(), QLatin1String(lumo::HistoryStore::DatabaseName))
            .isEmpty())
        historyFile = recent.last();
    // A remembered history that can no longer be opened is passed over.
    if (paths.isEmpty() && !historyFile.isEmpty() && !lumo::LumoriaApp::checkHistoryFile(historyFile))
        historyFile.clear();
    const lumo::HistoryFolder history =
        historyFile.isEmpty() ? lumo::ChooseHistoryFolder()
                              : lumo::HistoryFolder{QFileInfo(historyFile).absoluteDir(), {}, {}};

    if (lumo::WantsDarkFusionPalette(QApplication::style()->name(), qEnvironmentVariable("GTK_THEME"),
                                     QApplication::palette()))
        QApplication::setPalette(lumo::DarkFusionPalette());

    lumo::SystemClock clock;
    lumo::QtMessageService messages;
    lumo::DesktopBrowser browser;
    lumo::SoundPlayer player;
    lumo::SoundFromFolders sound(player, QStringList{history.folder.absolutePath()} + lumo::ShippedFolders());
    lumo::QtPrinterService printer;
    lumo::LumoriaApp lumoria({clock, messages, browser, sound, printer}, lumo::LumoriaApp::defaultSettings(),
                             history.folder);
    messages.setParentWindow(&lumoria.mainWindow());
    if (!historyFile.isEmpty() && QFileInfo(historyFile) != QFileInfo(lumoria.store().databasePath()))
        lumoria.openHistory(historyFile);
    lumoria.showHistoryFolderNote(history);

    // The splash comes first; it asks for the main window once and stays hidden.
    lumo::frmSplash1 splash;
    QObject::connect(&splash, &lumo::frmSplash1::showMainWindow, &lumoria.mainWindow(), [&lumoria] {
        lumo::LumoForm& window = lumoria.mainWindow();
        window.show();
        window.raise();
        window.activateWindow();
    });
    splash.show();
    return app.exec();
}
