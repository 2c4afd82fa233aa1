#pragma once

#include "MainWindowView.h"
#include "SessionState.h"
#include "platform/PlatformServices.h"
#include "simulator/SimulationEngine.h"

#include <QLocale>
#include <QObject>
#include <QTimer>

namespace lumo {

// The simulator's three buttons: Start / Re-Start (Command1), Stop (Quit) and
// Continue. The games are played by the engine's worker threads; the window
// shows the progress about twenty times a second, always in whole thousands,
// and stays responsive throughout.
class SimulationPresenter final : public QObject
{
    Q_OBJECT
public:
    static constexpr int ProgressMilliseconds = 50;

    SimulationPresenter(SessionState& state, MainWindowView& window, MessageService& messages,
                        const SimulationOptions& options = {}, QLocale locale = QLocale(),
                        QObject* parent = nullptr);
    ~SimulationPresenter() override;

    void onStartClicked();    // Command1
    void onStopClicked();     // Quit
    void onContinueClicked(); // Continue

    // A pick is being revealed, or a modal box or menu is up: the run makes no
    // progress until every suspend has been matched by a resume.
    void suspend();
    void resumeAfterSuspend();
    // The window is closing: the workers stop at once.
    void shutdown();

    bool SimMaxReached() const { return m_maxReached; }
    qint64 SimGames() const { return m_engine.games(); }
    SimulationEngine& engine() { return m_engine; }

    // "Simulations: 1,234,000", with "," between groups of three whatever the locale.
    static QString progressCaption(qint64 games);

private:
    void showProgress();
    void onMaximumReached();
    void showRanking();

    SessionState& m_state;
    MainWindowView& m_window;
    MessageService& m_messages;
    QLocale m_locale;
    SimulationEngine m_engine;
    QTimer m_progress;
    qint64 m_shownGames = 0;
    bool m_stopped = false;
    bool m_maxReached = false;
    bool m_suspended = false; // the engine was paused by a suspend
    int m_suspends = 0;       // suspends not yet resumed
    IndexedFromOne<RankEntry, MainNumberMax> m_mainRank;
    IndexedFromOne<RankEntry, BonusNumberMax> m_bonusRank;
};

} // namespace lumo
