// Quick Pick and Super Pick for games other than Lumoria: the counts and
// ranges of the game, and the pools built from its tables.
#include "../stats/GameHistories.h"
#include "domain/RandomSource.h"
#include "mainwindow/PickViews.h"
#include "picks/Picks.h"
#include "stats/HistoryTables.h"

#include <QSet>
#include <QTest>

using namespace lumo;

namespace {

// A set drops repeats, so {3, 5, 3} gives a set of 2 against a list of 3 and fails. An empty list
// counts as distinct, which the games without a ticket bonus rely on. The cast lets containers
// with signed and unsigned sizes be compared.
template <typename List> bool Distinct(const List& numbers)
{
    const QSet<int> set(numbers.begin(), numbers.end());
    return set.size() == qsizetype(numbers.size());
}

// Builds the tables of a made-up history. The seed serves both the drawings and the loading, and
// the date is fixed, so the same arguments give the same tables on every run.
HistoryTables Loaded(const GameRules& rules, int drawings, quint64 seed)
{
    HistoryTables tables;
    RandomSource random(seed);
    LoadHistory(tables, test::FairHistory(rules, drawings, seed), rules, QDate(2030, 1, 1), random);
    return tables;
}

} // namespace

// The rules object of each shape supplies the expected counts and ranges, so one test body serves
// all the shapes; the row names repeat the shape, and a failure names its game.
class TestGamePicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quickPickOfEveryShape_data();
    void quickPickOfEveryShape();
    void quickPickOfLumoriaIsTheSameSequence();
    void superPickOfEveryShape_data();
    void superPickOfEveryShape();
    void pickViewNamesTheGamesBalls();
};

void TestGamePicks::quickPickOfEveryShape_data()
{
    QTest::addColumn<QString>("gameShape");
    // This shape has no bonus number on the ticket, so it takes the zero branch of the bonus
    // checks.
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same");
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12");
    QTest::newRow("5/0-38") << QStringLiteral("5/0-38");
    QTest::newRow("8/90+1/0-9") << QStringLiteral("8/90+1/0-9");
}

void TestGamePicks::quickPickOfEveryShape()
{
    QFETCH(QString, gameShape);
    const GameRules rules = test::Game(gameShape);
    // With a fixed seed the check that every number comes up cannot fail by chance on some runs
    // only.
    RandomSource random(99);
    QSet<int> mains, bonuses;
    // Enough picks for full coverage: 5 of 50 numbers in 3000 picks gives about 300 hits for each
    // number.
    for (int i = 0; i < 3000; ++i) {
        const Pick pick = QuickPick(rules, random);
        QCOMPARE(pick.main.size(), rules.mainCount);
        // May be 0. The bonus list must then be empty, and the loop over it checks nothing.
        QCOMPARE(pick.bonus.size(), rules.ticketBonusCount());
        QVERIFY(Distinct(pick.main));
        QVERIFY(Distinct(pick.bonus));
        for (int n : pick.main) {
            QVERIFY(rules.isMain(n));
            mains.insert(n);
        }
        for (int n : pick.bonus) {
            QVERIFY(n >= rules.bonusLow && n <= rules.bonusHigh);
            bonuses.insert(n);
        }
    }
    // Every number of each range comes up, the lowest and the highest included.
    QCOMPARE(mains.size(), rules.mainRange());
    // A game may have a bonus range although its tickets carry no bonus, so the range counts only
    // when there is a ticket bonus.
    QCOMPARE(bonuses.size(), rules.ticketBonusCount() > 0 ? rules.bonusRange() : 0);
}

void TestGamePicks::quickPickOfLumoriaIsTheSameSequence()
{
    // Two sources with one seed. If either overload took one value more or fewer, the picks would
    // drift apart from there on, so 200 picks in a row check the use of random values as well.
    RandomSource a(7), b(7);
    for (int i = 0; i < 200; ++i)
        QCOMPARE(QuickPick(GameRules::Lumoria(), a), QuickPick(b));
}

void TestGamePicks::superPickOfEveryShape_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same");
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12");
    QTest::newRow("5/0-38") << QStringLiteral("5/0-38");
    QTest::newRow("7/35+1/20") << QStringLiteral("7/35+1/20");
}

void TestGamePicks::superPickOfEveryShape()
{
    QFETCH(QString, gameShape);
    const GameRules rules = test::Game(gameShape);
    const HistoryTables tables = Loaded(rules, 300, 4);
    const int mainRange = rules.mainRange();
    RandomSource random(12);
    for (int run = 0; run < 300; ++run) {
        const SuperPickDraw draw = SuperPick(tables, random);
        // One pair more than there are main balls, followed by six further candidates: 14 + 6 = 20
        // for six balls, 12 + 6 = 18 for five.
        const int pairs = rules.mainCount + 1;
        QCOMPARE(draw.mainPool.size(), 2 * pairs + 6);
        // The most drawn and the most overdue numbers, in pairs.
        for (int t = 0; t < pairs; ++t) {
            // The ranking has its most drawn number at the end and the overdue table its most
            // overdue at entry 1. For 6/49, t = 0 reads ranking 49 and overdue 1, and t = 6 reads
            // ranking 43 and overdue 7. Pool positions count from 1.
            QCOMPARE(draw.mainPool[2 * t + 1], tables.MainRanking[mainRange - t].Number);
            QCOMPARE(draw.mainPool[2 * t + 2], tables.MainOverdue[t + 1].Number);
        }
        // The six candidates after the pairs are not known here, so they are held only to the
        // range of the game.
        for (int q = 1; q <= draw.mainPool.size(); ++q)
            QVERIFY(rules.isMain(draw.mainPool[q]));
        QCOMPARE(draw.pick.main.size(), rules.mainCount);
        QVERIFY(Distinct(draw.pick.main));
        QVERIFY(Distinct(draw.mainPositions));
        // The positions list counts from 0, but the values in it are pool positions counting from
        // 1.
        for (int k = 0; k < draw.pick.main.size(); ++k)
            QCOMPARE(draw.pick.main[k], draw.mainPool[draw.mainPositions[k]]);

        QCOMPARE(draw.pick.bonus.size(), rules.ticketBonusCount());
        // The bonus pool has one fixed size for every game with a ticket bonus, and is empty for
        // the others.
        QCOMPARE(draw.bonusPool.size(), rules.ticketBonusCount() > 0 ? BonusPickPoolSize : 0);
        QVERIFY(Distinct(draw.pick.bonus));
        for (int k = 0; k < draw.pick.bonus.size(); ++k) {
            QCOMPARE(draw.pick.bonus[k], draw.bonusPool[draw.bonusPositions[k]]);
            QVERIFY(draw.pick.bonus[k] >= rules.bonusLow && draw.pick.bonus[k] <= rules.bonusHigh);
        }
        // Entries 1 and 2 exist only when the game has a bonus pool.
        if (!draw.bonusPool.empty()) {
            const int bonusRange = rules.bonusRange();
            QCOMPARE(draw.bonusPool[1], tables.BonusRanking[bonusRange].Number);
            QCOMPARE(draw.bonusPool[2], tables.BonusOverdue[1].Number);
        }
    }
}

void TestGamePicks::pickViewNamesTheGamesBalls()
{
    const GameRules rules =
        test::Game(QStringLiteral("5/50+2/12"), QStringLiteral("Stars"), QStringLiteral("Star"));
    const HistoryTables tables = Loaded(rules, 100, 8);
    // The bonus numbers are given as 12, then 1: the view must keep the order of the pick and not
    // sort it.
    const Pick pick{{1, 2, 3, 4, 50}, {12, 1}};
    const NumbersView view = QuickPickView(pick, tables);
    QCOMPARE(view.balls, (QList<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                         QStringLiteral("4"), QStringLiteral("50"), QStringLiteral("12"),
                                         QStringLiteral("1")}));
    // The first five names belong to the main balls. The bonus names are made from the singular
    // "Star" and a running number.
    QCOMPARE(view.ballNames.mid(5), (QList<QString>{QStringLiteral("Star 1"), QStringLiteral("Star 2")}));
    QCOMPARE(view.mainRows.size(), 5);
    QCOMPARE(view.bonusRows.size(), 2);
    // Row 0 belongs to 12 and row 1 to 1, and their counts come from the bonus table, not from the
    // main one.
    QCOMPARE(view.bonusRows[0].won, QString::number(tables.BonusStats[12].Count));
    QCOMPARE(view.bonusRows[1].won, QString::number(tables.BonusStats[1].Count));

    // A same-drum game's ticket has its main numbers only.
    const GameRules same = test::Game(QStringLiteral("6/49+1same"));
    // An empty bonus list must leave no seventh ball, no name for one and no bonus row.
    const NumbersView six = SuperPickView(Pick{{1, 2, 3, 4, 5, 49}, {}}, Loaded(same, 100, 9));
    QCOMPARE(six.balls.size(), 6);
    QCOMPARE(six.ballNames.size(), 6);
    QVERIFY(six.bonusRows.isEmpty());
}

QTEST_GUILESS_MAIN(TestGamePicks)
#include "test_game_picks.moc"
