#include "SimulationPresenter.h"

#include "HistoryViews.h"
#include "domain/DateText.h"

namespace lumo {

SimulationPresenter::SimulationPresenter(SessionState& state, MainWindowView& window,
                                         MessageService& messages, const SimulationOptions& options,
                                         QLocale locale, QObject* parent)
    : QObject(parent), m_state(state), m_window(window), m_messages(messages), m_locale(std::move(locale)),
      m_engine(state.random, options)
{
    m_progress.setInterval(ProgressMilliseconds);
    connect(&m_progress, &QTimer::timeout, this, &SimulationPresenter::showProgress);
    // Emitted from a worker thread; queued to this object's thread.
    connect(&m_engine, &SimulationEngine::maximumReached, this, &SimulationPresenter::onMaximumReached,
            Qt::QueuedConnection);
}

SimulationPresenter::~SimulationPresenter()
{
    shutdown();
}

QString SimulationPresenter::progressCaption(qint64 games)
{
    return QStringLiteral("Simulations: ") + GroupedNumber(games);
}

void SimulationPresenter::onStartClicked()
{
    m_window.setCommandEnabled(MainCommand::StartSimulation, false);
    m_window.setCommandEnabled(MainCommand::StopSimulation, true);
    m_window.setCommandEnabled(MainCommand::ContinueSimulation, false);
    m_window.focusCommand(MainCommand::StopSimulation);
    m_window.setCommandCaption(MainCommand::StartSimulation, QStringLiteral("Re-Start"));

    if (m_stopped) {
        // A fresh run after a Stop: everything counted so far is cleared.
        m_mainRank.fill(RankEntry{});
        m_bonusRank.fill(RankEntry{});
        m_window.setCaption(MainCaption::GameCount, QStringLiteral("Game #:"));
        m_shownGames = 0;
        m_stopped = false;
        m_engine.restart();
    } else if (!m_engine.isRunning()) {
        // The first run of the program, or a Continue: the counts are kept.
        m_engine.start();
    }
    // Started from under an open box or menu: it waits until they are gone.
    if (m_suspends > 0 && m_engine.isRunning()) {
        m_engine.pause();
        m_suspended = true;
    }
    m_progress.start();
}

void SimulationPresenter::onContinueClicked()
{
    m_stopped = false;
    onStartClicked();
}

void SimulationPresenter::showProgress()
{
    const qint64 games = m_engine.games();
    if (games > m_shownGames) {
        m_shownGames = games;
        m_window.setCaption(MainCaption::GameCount, progressCaption(games));
    }
}

void SimulationPresenter::onMaximumReached()
{
    if (m_stopped)
        return;
    m_maxReached = true;
    showProgress();
    onStopClicked();
}

void SimulationPresenter::onStopClicked()
{
    m_progress.stop();
    m_engine.stop();
    m_suspended = false;
    // A Stop that crossed the run's own end at the maximum ends it for good.
    if (m_engine.isMaximumReached())
        m_maxReached = true;
    // The last whole thousand reached before the stop.
    showProgress();

    if (m_maxReached) {
        m_window.setCommandEnabled(MainCommand::StartSimulation, true);
        m_stopped = true;
        m_window.focusCommand(MainCommand::StartSimulation);
        m_window.setCommandEnabled(MainCommand::StopSimulation, false);
        m_messages.inform(QStringLiteral("You've reached the maximum number of simulations!"));
        m_maxReached = false;
    } else {
        m_window.setCommandEnabled(MainCommand::ContinueSimulation, true);
        m_stopped = true;
        m_window.setCommandEnabled(MainCommand::StartSimulation, true);
        m_window.focusCommand(MainCommand::ContinueSimulation);
        m_window.setCommandEnabled(MainCommand::StopSimulation, false);
    }
    m_window.setCommandEnabled(MainCommand::History, true);
    showRanking();
}

void SimulationPresenter::showRanking()
{
    const SimulationCounts counts = m_engine.counts();
    for (int i = 1; i <= MainNumberMax; ++i)
        m_mainRank[i] = RankEntry{i, static_cast<int>(counts.main[i])};
    for (int i = 1; i <= BonusNumberMax; ++i)
        m_bonusRank[i] = RankEntry{i, static_cast<int>(counts.bonus[i])};
    RankSort(1, MainNumberMax, m_mainRank.span(), m_state.random);
    RankSort(1, BonusNumberMax, m_bonusRank.span(), m_state.random);

    const HistoryTables& history = m_state.history;
    NumbersView view;
    view.heading = QStringLiteral("Top Numbers from Simulated Games");
    view.listCaption = QStringLiteral("Numbers sorted by most picked");
    view.mainRows = RankingRows(m_mainRank, history.MainStats, m_locale);
    view.balls = RankingBalls(m_mainRank, m_bonusRank);
    view.bonusRows = RankingRows(m_bonusRank, history.BonusStats, m_locale);
    m_window.applyView(view);
}

void SimulationPresenter::suspend()
{
    ++m_suspends;
    if (m_engine.isRunning()) {
        m_engine.pause();
        m_suspended = true;
    }
}

void SimulationPresenter::resumeAfterSuspend()
{
    if (m_suspends > 0)
        --m_suspends;
    if (m_suspends == 0 && m_suspended) {
        m_suspended = false;
        m_engine.resume();
    }
}

void SimulationPresenter::shutdown()
{
    m_progress.stop();
    m_engine.stop();
}

} // namespace lumo
