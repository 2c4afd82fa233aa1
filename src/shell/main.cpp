// Lumoria: the desktop program.
#include "LumoriaApp.h"
#include "QtServices.h"
#include "SoundPlayer.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumoria"));
    QApplication::setApplicationVersion(QStringLiteral("2.1.0.73"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lumoria/lumoria.svg")));

    lumo::SystemClock clock;
    lumo::QtMessageService messages;
    lumo::DesktopBrowser browser;
    lumo::SoundPlayer sound;
    lumo::LumoriaApp lumoria({clock, messages, browser, sound}, lumo::LumoriaApp::DefaultSettings());
    messages.setParentWindow(&lumoria.mainWindow());
    lumoria.mainWindow().show();
    return app.exec();
}
