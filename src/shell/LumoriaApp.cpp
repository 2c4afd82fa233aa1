#include "LumoriaApp.h"

#include <QCoreApplication>

namespace lumo {

LumoriaApp::LumoriaApp(Services services, LumoForm::Settings settings, const QDir& dataFolder)
    : m_store(dataFolder), m_services(services),
      m_form(std::make_unique<LumoForm>(m_state, m_store, services, std::move(settings)))
{
}

LumoriaApp::~LumoriaApp() = default;

LumoForm::Settings LumoriaApp::DefaultSettings()
{
    LumoForm::Settings settings;
    settings.gameHomePage = QUrl(QStringLiteral(LUMORIA_GAME_HOME_PAGE));
    settings.helpPage = QCoreApplication::applicationDirPath() + QStringLiteral("/nyqvhelp.htm");
    return settings;
}

} // namespace lumo
