#include "SimulationPresenter.h"

#include "HistoryViews.h"
#include "domain/DateText.h"

namespace lumo {

SimulationPresenter::SimulationPresenter(SessionState& state, MainWindowView& window,
                                         MessageService& messages, const SimulationOptions& options,
                                         QLocale locale, QObject* parent)
    : QObject(parent), m_state(state), m_window(window), m_messages(messages), m_locale(std::move(locale)),
      m_options(options)
{
    m_progress.setInterval(ProgressMilliseconds);
    connect(&m_progress, &QTimer::timeout, this, &SimulationPresenter::showProgress);
    makeEngine();
}

void SimulationPresenter::makeEngine()
{
    m_engine = std::make_unique<SimulationEngine>(m_state.random, m_options);
    // Emitted from a worker thread; queued to this object's thread.
    connect(m_engine.get(), &SimulationEngine::maximumReached, this, &SimulationPresenter::onMaximumReached,
            Qt::QueuedConnection);
}

void SimulationPresenter::setRules(const GameRules& rules)
{
    if (rules.sameShape(m_options.rules)) {
        m_options.rules = rules;
        return;
    }
    // The run of the other game is over (shown as a Stop shows it, with its own
    // rules), and the next Start is a fresh run of these rules.
    if (m_engine->isRunning() || m_engine->isPaused())
        onStopClicked();
    m_progress.stop();
    m_options.rules = rules;
    m_engine.reset();
    m_suspended = false;
    makeEngine();
    m_mainRank.clear();
    m_bonusRank.clear();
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
        m_mainRank.clear();
        m_bonusRank.clear();
        m_window.setCaption(MainCaption::GameCount, QStringLiteral("Game #:"));
        m_shownGames = 0;
        m_stopped = false;
        m_engine->restart();
    } else if (!m_engine->isRunning()) {
        // The first run of the program, or a Continue: the counts are kept.
        m_engine->start();
    }
    // Started from under an open box or menu: it waits until they are gone.
    if (m_suspends > 0 && m_engine->isRunning()) {
        m_engine->pause();
        m_suspended = true;
    }
    m_progress.start();
}

void SimulationPresenter::onContinueClicked()
{
    // With m_stopped false the start takes the branch that keeps the counts; a click on Start
    // after a Stop would clear them.
    m_stopped = false;
    onStartClicked();
}

void SimulationPresenter::showProgress()
{
    const qint64 games = m_engine->games();
    if (games > m_shownGames) {
        m_shownGames = games;
        m_window.setCaption(MainCaption::GameCount, progressCaption(games));
    }
}

void SimulationPresenter::onMaximumReached()
{
    // The signal is queued, so a Stop may have been handled before it arrives; a second pass would
    // show the rankings again.
    if (m_stopped)
        return;
    m_maxReached = true;
    showProgress();
    onStopClicked();
}

void SimulationPresenter::onStopClicked()
{
    m_progress.stop();
    m_engine->stop();
    m_suspended = false;
    // A Stop that crossed the run's own end at the maximum ends it for good.
    if (m_engine->isMaximumReached())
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

namespace {

// A ranking of counts, from the least drawn to the most drawn (RankSort).
std::vector<RankEntry> Ranked(const NumberCounts& counts, RandomSource& random)
{
    std::vector<RankEntry> ranking;
    ranking.reserve(static_cast<std::size_t>(counts.size()));
    for (int n = counts.low(); n <= counts.high(); ++n)
        ranking.push_back(RankEntry{n, static_cast<int>(counts[n])});
    if (!ranking.empty())
        RankSort(1, static_cast<int>(ranking.size()), ranking, random);
    return ranking;
}

// The last-drawn date of number n in the history's stats, or none when the
// stats do not hold n (a table sized for another game).
QDate LastDrawn(const NumberTable<NumberStat>& stats, int n)
{
    return stats.holds(n) ? stats[n].LastDate : QDate();
}

// The rows of a ranking, the most drawn first, each with its number's
// last-drawn text from the history's stats.
QList<ListRow> RankedRows(const std::vector<RankEntry>& ranking, const NumberTable<NumberStat>& stats,
                          const QLocale& locale)
{
    QList<ListRow> rows;
    rows.reserve(static_cast<qsizetype>(ranking.size()));
    for (auto entry = ranking.rbegin(); entry != ranking.rend(); ++entry)
        rows.append({QString::number(entry->Number), QString::number(entry->Count),
                     LastDrawnText(LastDrawn(stats, entry->Number), locale)});
    return rows;
}

} // namespace

QStringList RankedBallTexts(const std::vector<RankEntry>& mainRanking, int mainCount,
                            const std::vector<RankEntry>& bonusRanking, int bonusCount)
{
    QStringList balls;
    for (int k = 0; k < mainCount && k < static_cast<int>(mainRanking.size()); ++k)
        balls.append(
            QString::number(mainRanking[mainRanking.size() - 1 - static_cast<std::size_t>(k)].Number));
    for (int k = 0; k < bonusCount && k < static_cast<int>(bonusRanking.size()); ++k)
        balls.append(
            QString::number(bonusRanking[bonusRanking.size() - 1 - static_cast<std::size_t>(k)].Number));
    return balls;
}

void SimulationPresenter::showRanking()
{
    const SimulationCounts counts = m_engine->counts();
    const GameRules& rules = m_engine->rules(); // the rules the counts belong to
    m_mainRank = Ranked(counts.main, m_state.random);
    m_bonusRank = Ranked(counts.bonus, m_state.random);

    const HistoryTables& history = m_state.history;
    NumbersView view;
    view.heading = QStringLiteral("Top Numbers from Simulated Games");
    view.listCaption = QStringLiteral("Numbers sorted by most picked");
    view.mainRows = RankedRows(m_mainRank, history.MainStats, m_locale);
    view.bonusRows = RankedRows(m_bonusRank, history.BonusStats, m_locale);
    view.balls = RankedBallTexts(m_mainRank, rules.mainCount, m_bonusRank, rules.bonusCount);
    m_window.applyView(view);
}

void SimulationPresenter::suspend()
{
    ++m_suspends;
    if (m_engine->isRunning()) {
        m_engine->pause();
        m_suspended = true;
    }
}

void SimulationPresenter::resumeAfterSuspend()
{
    if (m_suspends > 0)
        --m_suspends;
    if (m_suspends == 0 && m_suspended) {
        m_suspended = false;
        m_engine->resume();
    }
}

void SimulationPresenter::shutdown()
{
    m_progress.stop();
    m_engine->stop();
}

} // namespace lumo
