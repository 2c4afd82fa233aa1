// Lumoria: the desktop program.
#include "AppFolders.h"
#include "FormPalette.h"
#include "LumoriaApp.h"
#include "QtServices.h"
#include "SoundPlayer.h"
#include "frmSplash1.h"

#include <QApplication>
#include <QStyle>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumoria"));
    QApplication::setApplicationVersion(QStringLiteral(LUMORIA_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lumoria/lumoria.svg")));
    // Lets a Wayland desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lumoria.Lumoria"));

    // run.sh starts the program in the folder of the history; from the menu it
    // starts elsewhere and uses the user's data folder, set up on first start.
    const lumo::HistoryFolder history = lumo::ChooseHistoryFolder();

    if (lumo::WantsDarkFusionPalette(QApplication::style()->name(), qEnvironmentVariable("GTK_THEME"),
                                     QApplication::palette()))
        QApplication::setPalette(lumo::DarkFusionPalette());

    lumo::SystemClock clock;
    lumo::QtMessageService messages;
    lumo::DesktopBrowser browser;
    lumo::SoundPlayer player;
    lumo::SoundFromFolders sound(player, QStringList{history.folder.absolutePath()} + lumo::ShippedFolders());
    lumo::LumoriaApp lumoria({clock, messages, browser, sound}, lumo::LumoriaApp::DefaultSettings(),
                             history.folder);
    messages.setParentWindow(&lumoria.mainWindow());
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
