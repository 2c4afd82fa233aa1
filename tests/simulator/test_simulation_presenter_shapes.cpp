// The simulator's ranking on the main window for games other than Lumoria: as
// many rows as the game has numbers, counts that add up to the games times the
// numbers drawn, most drawn first, the balls from the top of each list, and a
// change of rules that ends the other game's run.
#include "RecordingMainWindow.h"
#include "TestServices.h"
#include "mainwindow/SimulationPresenter.h"

#include <QSet>
#include <QTest>
#include <memory>

using namespace lumo;

namespace {

// ReadGameShape reports a problem as text, so an empty string means the rules were filled in. A
// bad shape ends the whole test program through qFatal, so no test goes on with half-read rules.
GameRules Rules(const char* shape)
{
    GameRules rules;
    if (const QString problem = ReadGameShape(QString::fromLatin1(shape), rules); !problem.isEmpty())
        qFatal("bad test shape %s: %s", shape, qPrintable(problem));
    return rules;
}

// Adds the counts from the text of the rows. Text that is not a plain integer converts to 0, so a
// count shown with group separators would make the sum fall short.
qint64 WonSum(const QList<ListRow>& rows)
{
    qint64 sum = 0;
    for (const ListRow& row : rows)
        sum += row.won.toLongLong();
    return sum;
}

// Equal neighbours pass, since ties have no set order here. A list of no rows or one row is in
// order too, which the game without a bonus relies on.
bool MostDrawnFirst(const QList<ListRow>& rows)
{
    for (qsizetype i = 1; i < rows.size(); ++i)
        if (rows.at(i - 1).won.toLongLong() < rows.at(i).won.toLongLong())
            return false;
    return true;
}

} // namespace

class TestSimulationPresenterShapes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void rankingFollowsTheRules_data();
    void rankingFollowsTheRules();
    void newRulesEndTheRun();
    void rankedBallTextsTakeTheTopOfEachList();

private:
    void makePresenter(qint64 maximumGames);
    void runToTheMaximum();

    // The presenter is built on the three objects above it. Declared last, it is also destroyed
    // first.
    std::unique_ptr<test::TestServices> m_services;
    std::unique_ptr<SessionState> m_state;
    std::unique_ptr<test::RecordingMainWindow> m_window;
    std::unique_ptr<SimulationPresenter> m_simulator;
};

void TestSimulationPresenterShapes::init()
{
    m_services = std::make_unique<test::TestServices>();
    m_state = std::make_unique<SessionState>();
    m_window = std::make_unique<test::RecordingMainWindow>();
}

// Takes the fixture down in reverse order of construction, the presenter before the window, state
// and services it was given.
void TestSimulationPresenterShapes::cleanup()
{
    m_simulator.reset();
    m_window.reset();
    m_state.reset();
    m_services.reset();
}

// Leaves the rules in the options at their default; a test that wants another game calls setRules
// afterwards. Needs the objects made in init().
void TestSimulationPresenterShapes::makePresenter(qint64 maximumGames)
{
    SimulationOptions options;
    options.threads = 2;
    options.maximumGames = maximumGames;
    m_simulator = std::make_unique<SimulationPresenter>(*m_state, *m_window, m_services->messages, options);
}

void TestSimulationPresenterShapes::runToTheMaximum()
{
    m_simulator->onStartClicked();
    m_simulator->engine().waitUntilIdle();
    // The idle engine is not enough: the window hears of the end through the event loop, which
    // this wait keeps running until Start is enabled again.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->enabled.value(MainCommand::StartSimulation), 20000);
}

void TestSimulationPresenterShapes::rankingFollowsTheRules_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("bonusRows");
    QTest::newRow("6/49+1same") << "6/49+1same" << 49; // the bonus can be any ball of the drum
    QTest::newRow("5/50+2/12") << "5/50+2/12" << 12;
    QTest::newRow("7/35+1/20") << "7/35+1/20" << 20;
    // No bonus numbers: the bonus list must stay empty and its sum 0, while the mains fill 39
    // rows, 0 to 38.
    QTest::newRow("5/0-38") << "5/0-38" << 0;
}

void TestSimulationPresenterShapes::rankingFollowsTheRules()
{
    QFETCH(QString, shape);
    QFETCH(int, bonusRows);
    const GameRules rules = Rules(qPrintable(shape));
    constexpr qint64 Games = 5001;
    makePresenter(Games);
    m_simulator->setRules(rules);
    QCOMPARE(m_simulator->engine().rules(), rules);
    runToTheMaximum();

    QCOMPARE(m_simulator->SimGames(), Games);
    QCOMPARE(m_window->mainRows.size(), rules.mainRange());
    QCOMPARE(m_window->bonusRows.size(), bonusRows);
    // Each game adds one to the count of each number drawn: 5/50+2/12 gives 5 * 5001 = 25005 over
    // the mains and 2 * 5001 = 10002 over the bonus numbers.
    QCOMPARE(WonSum(m_window->mainRows), rules.mainCount * Games);
    QCOMPARE(WonSum(m_window->bonusRows), rules.bonusCount * Games);
    QVERIFY(MostDrawnFirst(m_window->mainRows));
    QVERIFY(MostDrawnFirst(m_window->bonusRows));
    // Every number once, in its range.
    QSet<int> numbers;
    for (const ListRow& row : m_window->mainRows) {
        QVERIFY(rules.isMain(row.number.toInt()));
        numbers.insert(row.number.toInt());
    }
    // With the row count checked above, a full set proves that no number is repeated or left out.
    QCOMPARE(numbers.size(), rules.mainRange());
    // The recording window has six balls: the most drawn mains, then the most drawn bonus where room is left.
    const int shown = std::min(rules.mainCount, 6);
    for (int k = 0; k < shown; ++k)
        QCOMPARE(m_window->balls[static_cast<std::size_t>(k)], m_window->mainRows.at(k).number);
    // 5/50+2/12 shows five mains, so ball index 5 is the top bonus; 6/49+1same and 7/35+1/20 fill
    // all six balls with mains.
    if (bonusRows > 0 && shown < 6)
        QCOMPARE(m_window->balls[static_cast<std::size_t>(shown)], m_window->bonusRows.at(0).number);
    QCOMPARE(m_services->messages.lastText(),
             QStringLiteral("You've reached the maximum number of simulations!"));
}

void TestSimulationPresenterShapes::newRulesEndTheRun()
{
    // The largest maximum keeps the run from ending by itself before the rules change.
    makePresenter(SimulationOptions::MaximumGames);
    m_simulator->onStartClicked();
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->SimGames() >= 1000, 20000);
    // The same shape under other names goes on.
    GameRules renamed = GameRules::Lumoria();
    renamed.gameName = QStringLiteral("Other");
    m_simulator->setRules(renamed);
    QVERIFY(m_simulator->engine().isRunning());

    m_simulator->setRules(Rules("6/49+1same"));
    QVERIFY(!m_simulator->engine().isRunning());
    QCOMPARE(m_window->mainRows.size(), 56); // the Lumoria run's last ranking
    QVERIFY(m_window->enabled.value(MainCommand::StartSimulation));
    QCOMPARE(m_simulator->SimGames(), qint64{0});

    m_simulator->onStartClicked();
    QTRY_VERIFY_WITH_TIMEOUT(m_simulator->SimGames() >= 1000, 20000);
    m_simulator->onStopClicked();
    // The new game's ranking has replaced the 56 rows. The stopping point varies, so the sums are
    // checked against the games actually played.
    QCOMPARE(m_window->mainRows.size(), 49);
    QCOMPARE(WonSum(m_window->mainRows), 6 * m_simulator->SimGames());
    QCOMPARE(WonSum(m_window->bonusRows), m_simulator->SimGames());
}

void TestSimulationPresenterShapes::rankedBallTextsTakeTheTopOfEachList()
{
    // Rankings run from the least drawn to the most drawn.
    const std::vector<RankEntry> main{{4, 1}, {9, 2}, {2, 3}, {7, 5}, {1, 8}, {3, 9}, {8, 10}};
    // Entries are number, then count. Read from the end, the bonus list gives 5 and 11 and leaves
    // out 2; the six mains likewise leave out 4.
    const std::vector<RankEntry> bonus{{2, 0}, {11, 4}, {5, 6}};
    QCOMPARE(
        RankedBallTexts(main, 6, bonus, 2),
        (QStringList{QStringLiteral("8"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("7"),
                     QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("5"), QStringLiteral("11")}));
    QCOMPARE(RankedBallTexts(main, 3, {}, 0),
             (QStringList{QStringLiteral("8"), QStringLiteral("3"), QStringLiteral("1")}));
}

QTEST_MAIN(TestSimulationPresenterShapes)
#include "test_simulation_presenter_shapes.moc"
