// The simulator's Start, Stop, Continue and Re-Start on a recording main
// window: the buttons, the focus, the progress caption in whole thousands, the
// ranking after a stop and the end at the maximum.
#include "HistoryFixture.h"
#include "RecordingMainWindow.h"
#include "TestServices.h"
#include "mainwindow/HistoryPresenter.h"
#include "mainwindow/SimulationPresenter.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace lumo;

// Each test calls makePresenter() for a fresh set of objects, drives the simulator through its
// click handlers, and reads the outcome from what the recording window kept: captions, enabled
// flags, focus and rows. Waiting is done with the QTRY macros, which keep the event loop turning
// while a run goes on. How far a run gets depends on speed, so apart from the maximum test the
// checks compare totals with each other, not with fixed numbers.
class TestSimulationPresenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void firstStartResetsNothing();
    void stopShowsTheRankingOfWholeThousands();
    void continueKeepsTheCounts();
    void restartClearsTheCounts();
    void maximumEndsTheRunForGood();

private:
    // A loaded history and a simulator that runs at most maximumGames games.
    void makePresenter(qint64 maximumGames = SimulationOptions::MaximumGames);
    QString gameCountCaption() const { return m_window->captions.value(MainCaption::GameCount); }
    // Gives -1 while the caption is not a progress caption, so a wait on it goes on instead of
    // taking "Game #:" for zero games.
    qint64 shownGames() const;
    // Lets the run play until the window shows at least games games.
    void runUntilShown(qint64 games) { QTRY_VERIFY_WITH_TIMEOUT(shownGames() >= games, 20000); }
    // Adds up the counts of a list. Each simulated game adds five main numbers and one bonus
    // number, so the main rows must add up to 5 * games and the bonus rows to games.
    static qint64 wonSum(const QList<ListRow>& rows)
    {
        qint64 sum = 0;
        for (const ListRow& row : rows)
            sum += row.won.toLongLong();
        return sum;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::TestServices> m_services;
    std::unique_ptr<SessionState> m_state;
    std::unique_ptr<HistoryStore> m_store;
    std::unique_ptr<test::RecordingMainWindow> m_window;
    // Declared last because it works on the state, the window and the messages above; members are
    // destroyed in reverse order, so it goes first even without cleanup().
    std::unique_ptr<SimulationPresenter> m_simulator;
};

void TestSimulationPresenter::makePresenter(qint64 maximumGames)
{
    m_dir = std::make_unique<QTemporaryDir>();
    // An empty string from the writer counts as success; any other text is shown as the failure.
    QCOMPARE(fixture::WriteHistoryFile(m_dir->filePath(QStringLiteral("NY-Lumo.mdb")),
                                       {fixture::Drawing(QDate(2005, 1, 7), 1, 2, 3, 4, 5, 7),
                                        fixture::Drawing(QDate(1996, 9, 3), 6, 7, 8, 9, 10, 8)}),
             QString());
    m_services = std::make_unique<test::TestServices>();
    m_state = std::make_unique<SessionState>();
    m_store = std::make_unique<HistoryStore>(QDir(m_dir->path()));
    m_window = std::make_unique<test::RecordingMainWindow>();
    // The history is loaded by the same handler the History button uses. The presenter is a
    // temporary that lives for this one statement; what it leaves behind is the loaded state and
    // the history view on the window.
    HistoryPresenter(*m_state, *m_store, *m_window, m_services->services()).onHistoryClicked();
    QVERIFY(m_state->history.HistoryLoaded);
    SimulationOptions options;
    options.threads = 2;
    // A small value lets a run reach its end within a test; the other tests keep the default and
    // stop the run themselves.
    options.maximumGames = maximumGames;
    m_simulator = std::make_unique<SimulationPresenter>(*m_state, *m_window, m_services->messages, options);
}

// Qt Test calls this after each test, a failed one included. The objects go in reverse order of
// their making, so the simulator is gone before the window, state and services it was given.
void TestSimulationPresenter::cleanup()
{
    m_simulator.reset();
    m_window.reset();
    m_store.reset();
    m_state.reset();
    m_services.reset();
    m_dir.reset();
}

qint64 TestSimulationPresenter::shownGames() const
{
    QString caption = gameCountCaption();
    if (!caption.startsWith(QLatin1String("Simulations: ")))
        return -1;
    // The prefix has 13 characters, so "Simulations: 7,001" leaves "7,001", and without the comma
    // 7001. The comma has to go because toLongLong() would not accept it and would give 0.
    return caption.mid(13).remove(QLatin1Char(',')).toLongLong();
}

void TestSimulationPresenter::firstStartResetsNothing()
{
    makePresenter();
    m_simulator->onStartClicked();
    // Nothing is reset and the caption is untouched until the first progress.
    QCOMPARE(gameCountCaption(), QStringLiteral("History Games: 2"));
    // The caption changes at the first start, while the button itself is off until the run stops.
    QCOMPARE(m_window->commandCaptions.value(MainCommand::StartSimulation), QStringLiteral("Re-Start"));
    QVERIFY(!m_window->enabled.value(MainCommand::StartSimulation));
    QVERIFY(m_window->enabled.value(MainCommand::StopSimulation));
    QVERIFY(!m_window->enabled.value(MainCommand::ContinueSimulation));
    QCOMPARE(m_window->focused, MainCommand::StopSimulation);
    runUntilShown(1000);
    // The wait may end on a later progress step, such as 4000, so the remainder is checked and not
    // the value 1000.
    QCOMPARE(shownGames() % 1000, 0);
    m_simulator->onStopClicked();
}

void TestSimulationPresenter::stopShowsTheRankingOfWholeThousands()
{
    makePresenter();
    m_simulator->onStartClicked();
    runUntilShown(3000);
    m_simulator->onStopClicked();

    // Read after the stop, when the total no longer moves; the checks below are all relative to
    // it.
    const qint64 games = m_simulator->SimGames();
    QCOMPARE(games % 1000, 0);
    QCOMPARE(shownGames(), games);
    QCOMPARE(wonSum(m_window->mainRows), 5 * games);
    QCOMPARE(wonSum(m_window->bonusRows), games);
    // Every number has its row, 56 main and 52 bonus, whatever its count.
    QCOMPARE(m_window->mainRows.size(), 56);
    QCOMPARE(m_window->bonusRows.size(), 52);
    // Most frequent first; the balls are the top five and the top bonus.
    for (int i = 1; i < 56; ++i)
        QVERIFY(m_window->mainRows.at(i - 1).won.toLongLong() >= m_window->mainRows.at(i).won.toLongLong());
    // Balls 0 to 4 are the main numbers in ranking order and ball 5 is the bonus, so the first,
    // the last main and the bonus ball are compared with their rows.
    QCOMPARE(m_window->balls[0], m_window->mainRows.at(0).number);
    QCOMPARE(m_window->balls[4], m_window->mainRows.at(4).number);
    QCOMPARE(m_window->balls[5], m_window->bonusRows.at(0).number);
    // The last-drawn column is the real history's: 1..5 on 1/7/2005, 6..10 only in 1996.
    for (const ListRow& row : m_window->mainRows)
        QCOMPARE(row.lastDate,
                 row.number.toInt() <= 5 ? QStringLiteral("1/7/2005") : QStringLiteral("Never"));
    QCOMPARE(m_window->captions.value(MainCaption::Heading),
             QStringLiteral("Top Numbers from Simulated Games"));
    QCOMPARE(m_window->captions.value(MainCaption::ListCaption),
             QStringLiteral("Numbers sorted by most picked"));
    QVERIFY(m_window->enabled.value(MainCommand::StartSimulation));
    QVERIFY(m_window->enabled.value(MainCommand::ContinueSimulation));
    QVERIFY(!m_window->enabled.value(MainCommand::StopSimulation));
    QVERIFY(m_window->enabled.value(MainCommand::History));
    // After a stop both Re-Start and Continue are on, and the focus goes to Continue, the one that
    // keeps the counts.
    QCOMPARE(m_window->focused, MainCommand::ContinueSimulation);
    // The printout's texts belong to the history view, not to the simulation.
    QCOMPARE(m_state->history.MainLastDrawnText[56].isEmpty(), false);
}

void TestSimulationPresenter::continueKeepsTheCounts()
{
    makePresenter();
    m_simulator->onStartClicked();
    runUntilShown(5000);
    m_simulator->onStopClicked();
    const qint64 stoppedAt = m_simulator->SimGames();
    // A copy, so the continued run cannot change the values it is compared with.
    const SimulationCounts before = m_simulator->engine().counts();

    m_simulator->onContinueClicked();
    // Continue shows the old total at once, before any new progress. A restart would show "Game
    // #:" here.
    QCOMPARE(gameCountCaption(), SimulationPresenter::progressCaption(stoppedAt));
    QVERIFY(m_window->enabled.value(MainCommand::StopSimulation));
    // One more whole thousand must appear, which proves that the run went on from stoppedAt.
    runUntilShown(stoppedAt + 1000);
    m_simulator->onStopClicked();
    const SimulationCounts after = m_simulator->engine().counts();
    QVERIFY(after.games > before.games);
    // Counting goes on from the old counts, so no number may fall below its earlier value. The
    // arrays are read from 1 to 56, by ball number.
    for (int n = 1; n <= 56; ++n)
        QVERIFY(after.main[n] >= before.main[n]);
    QCOMPARE(wonSum(m_window->bonusRows), after.games);
}

void TestSimulationPresenter::restartClearsTheCounts()
{
    makePresenter();
    m_simulator->onStartClicked();
    runUntilShown(5000);
    m_simulator->onStopClicked();

    // The second click on Start is the Re-Start: it must drop the counts of the first run.
    m_simulator->onStartClicked();
    QCOMPARE(gameCountCaption(), QStringLiteral("Game #:"));
    QVERIFY(!m_window->enabled.value(MainCommand::ContinueSimulation));
    // Stopped without waiting, so the second run may have any number of whole thousands, zero
    // included. With zero games the sums below must be zero too, which also shows that nothing of
    // the first run is left.
    m_simulator->onStopClicked();
    const qint64 secondRun = m_simulator->SimGames();
    QCOMPARE(secondRun % 1000, 0);
    QCOMPARE(wonSum(m_window->bonusRows), secondRun);
    QCOMPARE(wonSum(m_window->mainRows), 5 * secondRun);
    // A fresh run stopped before its first thousand leaves "Game #:".
    if (secondRun == 0)
        QCOMPARE(gameCountCaption(), QStringLiteral("Game #:"));
    else
        QCOMPARE(shownGames(), secondRun);
}

void TestSimulationPresenter::maximumEndsTheRunForGood()
{
    // Not a multiple of 1000, so the exact total 7,001 can be told from the last whole thousand,
    // 7,000.
    makePresenter(7001);
    QString gamesAtMessage;
    QString headingAtMessage;
    // Records the captions at the moment the message appears; after the wait they would already
    // show the final state. It refers to locals of this test, so it may run only while the test
    // does.
    m_services->messages.onShow = [&](const MessageService::Message&) {
        gamesAtMessage = gameCountCaption();
        headingAtMessage = m_window->captions.value(MainCaption::Heading);
    };
    m_simulator->onStartClicked();
    QTRY_COMPARE_WITH_TIMEOUT(
        m_services->messages.texts(),
        QStringList{QStringLiteral("You've reached the maximum number of simulations!")}, 20000);
    // Shown before the lists are refilled, with the exact total.
    QCOMPARE(gamesAtMessage, QStringLiteral("Simulations: 7,001"));
    QCOMPARE(headingAtMessage, QStringLiteral("Top Previous Lumoria Winners"));
    QCOMPARE(m_window->captions.value(MainCaption::Heading),
             QStringLiteral("Top Numbers from Simulated Games"));
    // Both lists must include the one game beyond the last whole thousand: 7001 bonus and 35005
    // main numbers.
    QCOMPARE(m_simulator->SimGames(), 7001);
    QCOMPARE(wonSum(m_window->bonusRows), 7001);
    QCOMPARE(wonSum(m_window->mainRows), 5 * 7001);
    QVERIFY(!m_window->enabled.value(MainCommand::ContinueSimulation));
    QVERIFY(!m_window->enabled.value(MainCommand::StopSimulation));
    QVERIFY(m_window->enabled.value(MainCommand::StartSimulation));
    // With Continue and Stop off, Re-Start is what is left of the three, and it takes the focus.
    QCOMPARE(m_window->focused, MainCommand::StartSimulation);
    // The flag is down again once the end has been handled, so it does not stand in the way of the
    // restart below.
    QVERIFY(!m_simulator->SimMaxReached());

    // Re-Start clears everything and runs again.
    m_simulator->onStartClicked();
    QCOMPARE(gameCountCaption(), QStringLiteral("Game #:"));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->messages.shown.size(), 2, 20000);
    // 7001 again and not 14002: the second run counted from zero.
    QCOMPARE(m_simulator->SimGames(), 7001);
}

// The recording window is no widget, so a QCoreApplication is enough; its event loop serves the
// QTRY waits.
QTEST_GUILESS_MAIN(TestSimulationPresenter)
#include "test_simulation_presenter.moc"
