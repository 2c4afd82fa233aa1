// Quick Pick and Super Pick on a recording main window: the command states
// before, during and after the reveal, the balls one by one with their sound,
// the captions and the rows, and a reveal the closing window abandons.
#include "HistoryFixture.h"
#include "RecordingMainWindow.h"
#include "RecordingPacer.h"
#include "TestServices.h"
#include "mainwindow/HistoryPresenter.h"
#include "mainwindow/PickPresenter.h"
#include "mainwindow/PickViews.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace lumo;

// A pick runs to its end inside one call, so the tests look into it through the pacer: its
// duringReveal hook is called at each yield, once per ball, and samples or changes the window at
// that moment. What the hook gathered is checked after the call returns. The pick draws on the
// statistics in the session state, which init() fills by a real history load.
class TestPickPresenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pickRevealsBallByBall_data();
    void pickRevealsBallByBall();
    void superPickListsTheMainRowsBeforeTheBonusBall();
    void pickRestoresTheSimulatorButtons_data();
    void pickRestoresTheSimulatorButtons();
    void closingTheWindowAbandonsTheReveal();
    void sameDrumGamePicksItsMainNumbersOnly_data();
    void sameDrumGamePicksItsMainNumbersOnly();

private:
    // Lets one test body serve both picks, chosen by the superPick data column.
    void runPick(bool superPick)
    {
        if (superPick)
            m_picks->runSuperPick();
        else
            m_picks->runQuickPick();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::TestServices> m_services;
    std::unique_ptr<SessionState> m_state;
    std::unique_ptr<test::RecordingMainWindow> m_window;
    // Held by value and declared before m_picks, which is given a reference to it and so must be
    // destroyed first.
    test::RecordingPacer m_pacer;
    std::unique_ptr<PickPresenter> m_picks;
};

void TestPickPresenter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Few numbers ever drawn: most picks include never-drawn numbers.
    QCOMPARE(fixture::WriteHistoryFile(m_dir->filePath(QStringLiteral("NY-Lumo.mdb")),
                                       {fixture::Drawing(QDate(2005, 1, 7), 1, 2, 3, 4, 5, 7),
                                        fixture::Drawing(QDate(2005, 1, 11), 1, 6, 7, 8, 9, 8)}),
             QString());
    m_services = std::make_unique<test::TestServices>();
    m_state = std::make_unique<SessionState>();
    m_window = std::make_unique<test::RecordingMainWindow>();
    // The store and the history presenter are needed for the load alone. What the picks use
    // afterwards stays in m_state and m_window, so both may end with init().
    HistoryStore store{QDir(m_dir->path())};
    HistoryPresenter(*m_state, store, *m_window, m_services->services()).onHistoryClicked();
    // The tests rely on a loaded history; a failure here stops them before they report misleading
    // errors.
    QVERIFY(m_state->history.HistoryLoaded);
    // A fresh pacer clears the counts and the hook of the test before. That hook captured local
    // variables by reference, which no longer exist.
    m_pacer = test::RecordingPacer();
    m_picks = std::make_unique<PickPresenter>(*m_state, *m_window, m_services->sound, m_pacer);
}

void TestPickPresenter::cleanup()
{
    m_picks.reset();
    m_window.reset();
    m_state.reset();
    m_services.reset();
    m_dir.reset();
}

void TestPickPresenter::pickRevealsBallByBall_data()
{
    QTest::addColumn<bool>("superPick");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("listCaption");
    QTest::addColumn<QString>("gameCount");
    QTest::newRow("quick-pick") << false << QStringLiteral("Here are your Quick Picks!")
                                << QStringLiteral("Quick Pick Numbers History")
                                << QStringLiteral("Quick Pick");
    QTest::newRow("super-pick") << true << QStringLiteral("Here are your SuperPicks!")
                                << QStringLiteral("SuperPick Numbers History")
                                << QStringLiteral("Super Pick");
}

void TestPickPresenter::pickRevealsBallByBall()
{
    QFETCH(bool, superPick);
    QFETCH(QString, heading);
    QFETCH(QString, listCaption);
    QFETCH(QString, gameCount);
    QList<int> visibleAtYield;
    QList<QList<MainCommand>> enabledAtYield;
    QStringList soundsAtYield;
    // A failed QCOMPARE in here leaves only the lambda: the failure is recorded, but the pick and
    // the rest of the test go on.
    m_pacer.duringReveal = [&] {
        visibleAtYield.append(m_window->visibleBalls());
        enabledAtYield.append(m_window->enabledCommands());
        // Sounds are counted as they stand at the yield. The first ball is visible with 0 played,
        // the second with 1, so each sound follows its ball's yield.
        soundsAtYield.append(QString::number(m_services->sound.played.size()));
        QCOMPARE(m_window->captions.value(MainCaption::Heading), heading);
        QCOMPARE(m_window->captions.value(MainCaption::ListCaption), listCaption);
        QCOMPARE(m_window->captions.value(MainCaption::GameCount), gameCount);
        QCOMPARE(m_window->indents.value(MainCaption::GameCount), PickCaptionIndent);
    };
    // Returns when the reveal is over, so the three lists are complete.
    runPick(superPick);

    // One more ball on show at each yield, painted before its sound, every
    // command off meanwhile and the focus off the command buttons.
    QCOMPARE(visibleAtYield, (QList<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(soundsAtYield, (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                         QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
    QCOMPARE(m_window->repaints, 6);
    // (The File menu's Print is no button and stays as it was.)
    QCOMPARE(enabledAtYield, QList<QList<MainCommand>>(6, {MainCommand::Print}));
    QCOMPARE(m_window->focusMovesOffCommands, 1);
    // Six balls with a pause between each two make five; none follows the last.
    QCOMPARE(m_pacer.pauses, 5);
    // The sixth sound comes after the last yield, which is why the samples above end at 5.
    QCOMPARE(m_services->sound.played, QStringList(6, QStringLiteral("ballpop.wav")));

    // The lists hold the pick: five distinct main numbers in ball order, one bonus row.
    QCOMPARE(m_window->mainRows.size(), 5);
    QSet<QString> distinct;
    for (int k = 0; k < 5; ++k) {
        const ListRow& row = m_window->mainRows.at(k);
        QCOMPARE(row.number, m_window->balls[static_cast<std::size_t>(k)]);
        distinct.insert(row.number);
        const int number = row.number.toInt();
        // The statistics are indexed by the number itself, so the range is checked before the
        // look-up below.
        QVERIFY(number >= 1 && number <= 56);
        QCOMPARE(row.won, QString::number(m_state->history.MainStats[number].Count));
        // Few numbers are in the fixture, so this case comes up in most picks.
        if (m_state->history.MainStats[number].Count == 0)
            QCOMPARE(row.lastDate, QStringLiteral("Never"));
    }
    // A set drops duplicates, so a repeated number would leave fewer than five.
    QCOMPARE(distinct.size(), 5);
    QCOMPARE(m_window->bonusRows.size(), 1);
    QCOMPARE(m_window->bonusRows.first().number, m_window->balls[5]);

    // History is on again as well, because the pick has replaced the history view.
    for (MainCommand command :
         {MainCommand::History, MainCommand::QuickPick, MainCommand::SuperPick, MainCommand::Overdue})
        QVERIFY(m_window->enabled.value(command));
    // The focus was moved away at the start and returns to the command that was used.
    QCOMPARE(m_window->focused, superPick ? MainCommand::SuperPick : MainCommand::QuickPick);
}

void TestPickPresenter::superPickListsTheMainRowsBeforeTheBonusBall()
{
    // One sample per yield: the main rows appear between the fifth and the sixth, and the bonus
    // row only after the sixth, so the list does not give the bonus ball away.
    QList<int> mainRowsAtYield;
    QList<int> bonusRowsAtYield;
    m_pacer.duringReveal = [&] {
        mainRowsAtYield.append(static_cast<int>(m_window->mainRows.size()));
        bonusRowsAtYield.append(static_cast<int>(m_window->bonusRows.size()));
    };
    m_picks->runSuperPick();
    QCOMPARE(mainRowsAtYield, (QList<int>{0, 0, 0, 0, 0, 5}));
    QCOMPARE(bonusRowsAtYield, (QList<int>{0, 0, 0, 0, 0, 0}));
}

void TestPickPresenter::pickRestoresTheSimulatorButtons_data()
{
    QTest::addColumn<bool>("superPick");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("resume");
    // The rows are the states a simulator can be in: only Start after a load, Start and Continue
    // after a stop, only Stop while running.
    QTest::newRow("quick-after-load") << false << true << false << false;
    QTest::newRow("quick-after-stop") << false << true << false << true;
    QTest::newRow("quick-while-running") << false << false << true << false;
    QTest::newRow("super-after-stop") << true << true << false << true;
    QTest::newRow("super-while-running") << true << false << true << false;
}

void TestPickPresenter::pickRestoresTheSimulatorButtons()
{
    QFETCH(bool, superPick);
    QFETCH(bool, start);
    QFETCH(bool, stop);
    QFETCH(bool, resume);
    // Setting the flags directly stands in for the simulator. The pick turns these commands off
    // for the reveal and must put back what it found, not a fixed set.
    m_window->enabled[MainCommand::StartSimulation] = start;
    m_window->enabled[MainCommand::StopSimulation] = stop;
    m_window->enabled[MainCommand::ContinueSimulation] = resume;
    int started = 0;
    int finished = 0;
    m_picks->onPickStarted = [&] { ++started; };
    m_picks->onPickFinished = [&] { ++finished; };
    runPick(superPick);
    QCOMPARE(m_window->enabled.value(MainCommand::StartSimulation), start);
    QCOMPARE(m_window->enabled.value(MainCommand::StopSimulation), stop);
    QCOMPARE(m_window->enabled.value(MainCommand::ContinueSimulation), resume);
    QVERIFY(m_window->enabled.value(MainCommand::History));
    // Each callback comes exactly once per pick, so whatever is tied to them stays paired.
    QCOMPARE(started, 1);
    QCOMPARE(finished, 1);
}

void TestPickPresenter::sameDrumGamePicksItsMainNumbersOnly_data()
{
    QTest::addColumn<bool>("superPick");
    QTest::newRow("Quick Pick") << false;
    QTest::newRow("Super Pick") << true;
}

// Six of 1 to 49 and a bonus from the same drum: the player picks six numbers
// and no bonus, so six balls are revealed, the last without a pause.
void TestPickPresenter::sameDrumGamePicksItsMainNumbersOnly()
{
    QFETCH(bool, superPick);
    GameRules rules;
    // Fills the rules from the text and returns an empty string when it could read them.
    QVERIFY(ReadGameShape(QStringLiteral("6/49+1same"), rules).isEmpty());
    // The era begins before both drawings, so they fall under these rules.
    m_state->eras = GameEras({RuleEra{QDate(2005, 1, 4), rules}});
    // 49 is a main number in one drawing and the bonus in the other, as one drum allows.
    const QList<DrawingRecord> drawings{
        DrawingRecord(QDate(2005, 1, 7), {1, 2, 3, 4, 5, 49}, {6}),
        DrawingRecord(QDate(2005, 1, 11), {7, 8, 9, 10, 11, 12}, {49}),
    };
    // Replaces the history that init() loaded under other rules; the pick has to follow the rules
    // loaded here.
    LoadHistory(m_state->history, drawings, rules, QDate(2024, 1, 2), m_state->random);
    runPick(superPick);

    QCOMPARE(m_pacer.pauses, 5);
    QCOMPARE(m_services->sound.played.size(), 6);
    QCOMPARE(m_window->visibleBalls(), 6);
    QCOMPARE(m_window->mainRows.size(), 6);
    QVERIFY(m_window->bonusRows.isEmpty());
    QSet<int> distinct;
    // All six places are main numbers here, including place 5, which holds the bonus ball in the
    // other game.
    for (int k = 0; k < 6; ++k) {
        const int number = m_window->balls[static_cast<std::size_t>(k)].toInt();
        QVERIFY(number >= 1 && number <= 49);
        QCOMPARE(m_window->mainRows.at(k).won, QString::number(m_state->history.MainStats[number].Count));
        distinct.insert(number);
    }
    QCOMPARE(distinct.size(), 6);
}

void TestPickPresenter::closingTheWindowAbandonsTheReveal()
{
    int finished = 0;
    m_picks->onPickFinished = [&] { ++finished; };
    m_pacer.duringReveal = [&] {
        // The window closes while the second ball is on show and before its sound, which explains
        // the counts below: two yields, one sound, two visible balls.
        if (m_pacer.yields == 2)
            m_window->closing = true;
    };
    m_picks->runSuperPick();
    QCOMPARE(m_pacer.yields, 2);
    QCOMPARE(m_services->sound.played.size(), 1);
    // The finish is reported for an abandoned pick too, so that the code told of its start is not
    // left waiting.
    QCOMPARE(finished, 1);
    // Nothing more was written: the lists stay empty, the command buttons off.
    QVERIFY(m_window->mainRows.isEmpty());
    QVERIFY(m_window->bonusRows.isEmpty());
    // Print was on before the pick and is not touched by it; the commands the pick turned off are
    // not restored once the window is closing.
    QCOMPARE(m_window->enabledCommands(), QList<MainCommand>{MainCommand::Print});
    QCOMPARE(m_window->visibleBalls(), 2);
}

QTEST_GUILESS_MAIN(TestPickPresenter)
#include "test_pick_presenter.moc"
