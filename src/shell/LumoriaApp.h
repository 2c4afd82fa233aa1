#pragma once

#include "AppState.h"
#include "HistoryStore.h"
#include "LumoForm.h"
#include "PlatformServices.h"

#include <memory>

namespace lumo {

// The composition of the program: the shared state, the history store, the
// main window and the parts wired to its commands. main() builds one with the
// real services; tests build one with doubles.
class LumoriaApp
{
public:
    LumoriaApp(Services services, LumoForm::Settings settings, const QDir& dataFolder = QDir::current());
    ~LumoriaApp();
    LumoriaApp(const LumoriaApp&) = delete;
    LumoriaApp& operator=(const LumoriaApp&) = delete;

    AppState& state() { return m_state; }
    HistoryStore& store() { return m_store; }
    LumoForm& mainWindow() { return *m_form; }

    // The settings the build was configured with (home page, help page beside the program).
    static LumoForm::Settings DefaultSettings();

private:
    AppState m_state;
    HistoryStore m_store;
    Services m_services;
    std::unique_ptr<LumoForm> m_form;
};

} // namespace lumo
