// Lumoria: the desktop program.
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
    if (lumo::WantsDarkFusionPalette(QApplication::style()->name(), qEnvironmentVariable("GTK_THEME"),
                                     QApplication::palette()))
        QApplication::setPalette(lumo::DarkFusionPalette());

    lumo::SystemClock clock;
    lumo::QtMessageService messages;
    lumo::DesktopBrowser browser;
    lumo::SoundPlayer sound;
    lumo::LumoriaApp lumoria({clock, messages, browser, sound}, lumo::LumoriaApp::DefaultSettings());
    messages.setParentWindow(&lumoria.mainWindow());

    // The splash comes first; it asks for the main window once and stays hidden.
    lumo::frmSplash1 splash;
    QObject::connect(&splash, &lumo::frmSplash1::showMainWindow, &lumoria.mainWindow(),
                     [&lumoria] { lumoria.mainWindow().show(); });
    splash.show();
    return app.exec();
}
