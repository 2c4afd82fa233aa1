#pragma once

#include "MainWindowView.h"
#include "SessionState.h"
#include "platform/PlatformServices.h"
#include "simulator/SimulationEngine.h"

#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

namespace lumo {

// The simulator's three buttons: Start / Re-Start (Command1), Stop (Quit) and
// Continue. The games are played by the engine's worker threads; the window
// shows the progress about twenty times a second, always in whole thousands,
// and stays responsive throughout. The game simulated is the rules handed to
// setRules (Lumoria's until then): the history's current era.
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

    // The game to simulate from now on: a run of another game is stopped and its
    // counts dropped; the next Start plays the new rules. The same shape keeps
    // the run as it is.
    void setRules(const GameRules& rules);
    const GameRules& rules() const { return m_options.rules; }

    bool SimMaxReached() const { return m_maxReached; }
    qint64 SimGames() const { return m_engine->games(); }
    SimulationEngine& engine() { return *m_engine; }

    // "Simulations: 1,234,000", with "," between groups of three whatever the locale.
    static QString progressCaption(qint64 games);

private:
    void showProgress();
    void onMaximumReached();
    void showRanking();
    void makeEngine();

    SessionState& m_state;
    MainWindowView& m_window;
    MessageService& m_messages;
    QLocale m_locale;
    SimulationOptions m_options;
    std::unique_ptr<SimulationEngine> m_engine;
    QTimer m_progress;
    qint64 m_shownGames = 0;
    bool m_stopped = false;
    bool m_maxReached = false;
    bool m_suspended = false; // the engine was paused by a suspend
    int m_suspends = 0;       // suspends not yet resumed
    // The rankings of the last counts shown, sized by the game's rules: from
    // the least drawn to the most drawn (RankSort).
    std::vector<RankEntry> m_mainRank;
    std::vector<RankEntry> m_bonusRank;
};

// The ball texts of a ranked view for any game: its K most drawn main numbers,
// most drawn first, then its B most drawn bonus numbers (none for a game
// without a bonus). rankings run from the least drawn to the most drawn.
QStringList RankedBallTexts(const std::vector<RankEntry>& mainRanking, int mainCount,
                            const std::vector<RankEntry>& bonusRanking, int bonusCount);

} // namespace lumo
