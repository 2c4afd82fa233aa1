// The history statistics of games other than Lumoria and of histories whose
// rules changed: tables sized by the era's ranges, each drawing checked by the
// rules of its own era, and the views that show them.
#include "GameHistories.h"
#include "domain/RandomSource.h"
#include "mainwindow/HistoryViews.h"
#include "stats/HistoryTables.h"
#include "stats/UsableHistory.h"

#include <QMap>
#include <QSet>
#include <QTest>

using namespace lumo;

namespace {

// The era whose dates hold date, found the long way: the last era whose first
// date is on or before it.
int EraOf(const GameEras& eras, QDate date)
{
    int found = -1;
    for (int e = 0; e < eras.count(); ++e) {
        if (!eras.era(e).from.isValid() || eras.era(e).from <= date)
            found = e;
    }
    return found;
}

struct Tally
{
    QMap<int, int> main;
    QMap<int, int> bonus;
    QMap<int, QDate> mainLast;
    QMap<int, QDate> bonusLast;
    int games = 0;
};

Tally Count(const QList<DrawingRecord>& drawings, const GameEras& eras, int era)
{
    Tally tally;
    for (const DrawingRecord& drawing : drawings) {
        if (EraOf(eras, drawing.GameDate) != era)
            continue;
        ++tally.games;
        for (int n : drawing.main) {
            ++tally.main[n];
            tally.mainLast[n] = std::max(tally.mainLast.value(n), drawing.GameDate);
        }
        for (int n : drawing.bonus) {
            ++tally.bonus[n];
            tally.bonusLast[n] = std::max(tally.bonusLast.value(n), drawing.GameDate);
        }
    }
    return tally;
}

GameEras OneEra(const QString& gameShape, const QString& bonusName = QStringLiteral("Bonus"))
{
    return GameEras(
        {RuleEra{QDate(2003, 1, 7), test::Game(gameShape, QStringLiteral("Test Game"), bonusName)}});
}

QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromLatin1(text);
    return list;
}

} // namespace

class TestGameTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadCountsTheEraOfEveryShape_data();
    void loadCountsTheEraOfEveryShape();
    void rowsAreCheckedByTheRulesOfTheirEra();
    void usableHistoryOfOneOrEveryEra();
    void viewsShowTheBallsOfTheGame_data();
    void viewsShowTheBallsOfTheGame();
};

void TestGameTables::loadCountsTheEraOfEveryShape_data()
{
    QTest::addColumn<GameEras>("eras");
    QTest::addColumn<int>("era");
    QTest::addColumn<int>("mainLow");
    QTest::addColumn<int>("mainHigh");
    QTest::addColumn<int>("bonusLow");
    QTest::addColumn<int>("bonusHigh"); // below bonusLow: no bonus tables

    QTest::newRow("two eras, the older") << test::TwoEras() << 0 << 1 << 52 << 1 << 48;
    QTest::newRow("two eras, the current") << test::TwoEras() << 1 << 1 << 56 << 1 << 52;
    // A same-drum bonus is counted over the main range.
    QTest::newRow("6/49+1same") << OneEra(QStringLiteral("6/49+1same")) << 0 << 1 << 49 << 1 << 49;
    QTest::newRow("5/50+2/12") << OneEra(QStringLiteral("5/50+2/12")) << 0 << 1 << 50 << 1 << 12;
    QTest::newRow("numbers from 0") << OneEra(QStringLiteral("5/0-38")) << 0 << 0 << 38 << 0 << -1;
}

void TestGameTables::loadCountsTheEraOfEveryShape()
{
    QFETCH(GameEras, eras);
    QFETCH(int, era);
    QFETCH(int, mainLow);
    QFETCH(int, mainHigh);
    QFETCH(int, bonusLow);
    QFETCH(int, bonusHigh);

    const QList<DrawingRecord> drawings = test::FairHistory(eras, 900, 17 + quint64(era));
    HistoryTables tables;
    RandomSource random(5);
    const LoadReport report = LoadHistory(tables, drawings, eras, era, QDate(2030, 1, 1), random);
    QCOMPARE(report.skippedRows, 0);
    QCOMPARE(tables.rules, eras.era(era).rules);

    const Tally tally = Count(drawings, eras, era);
    QVERIFY(tally.games > 100);
    QCOMPARE(tables.HistoryGames, tally.games);
    QCOMPARE(tables.MainStats.first(), mainLow);
    QCOMPARE(tables.MainStats.last(), mainHigh);
    const int bonusSize = std::max(0, bonusHigh - bonusLow + 1);
    QCOMPARE(tables.BonusStats.size(), bonusSize);
    for (int n = mainLow; n <= mainHigh; ++n) {
        QCOMPARE(tables.MainStats[n].Count, tally.main.value(n));
        QCOMPARE(tables.MainStats[n].LastDate, tally.mainLast.value(n));
    }
    for (int n = bonusLow; n <= bonusHigh; ++n) {
        QCOMPARE(tables.BonusStats[n].Count, tally.bonus.value(n));
        QCOMPARE(tables.BonusStats[n].LastDate, tally.bonusLast.value(n));
    }

    // The rankings and overdue orders hold every number of the range once, in order.
    QSet<int> ranked, overdue;
    for (int i = 1; i <= tables.MainRanking.size(); ++i) {
        ranked.insert(tables.MainRanking[i].Number);
        overdue.insert(tables.MainOverdue[i].Number);
        QCOMPARE(tables.MainRanking[i].Count, tally.main.value(tables.MainRanking[i].Number));
        if (i > 1) {
            QVERIFY(tables.MainRanking[i - 1].Count <= tables.MainRanking[i].Count);
            QVERIFY(!(tables.MainOverdue[i - 1].LastDate > tables.MainOverdue[i].LastDate));
        }
    }
    QCOMPARE(ranked.size(), mainHigh - mainLow + 1);
    QCOMPARE(overdue, ranked);
    QVERIFY(ranked.contains(mainLow) && ranked.contains(mainHigh));
    QSet<int> bonusRanked;
    for (const RankEntry& entry : tables.BonusRanking)
        bonusRanked.insert(entry.Number);
    QCOMPARE(bonusRanked.size(), bonusSize);
}

void TestGameTables::rowsAreCheckedByTheRulesOfTheirEra()
{
    const GameEras eras = test::TwoEras();
    // 55 and bonus 50 are numbers of the current era only.
    const QList<DrawingRecord> stored = {
        DrawingRecord::lumoria(QDate(2007, 12, 28), 1, 2, 3, 4, 55, 7),  // older era: 55 out of range
        DrawingRecord::lumoria(QDate(2007, 12, 25), 1, 2, 3, 4, 5, 50),  // older era: bonus out of range
        DrawingRecord::lumoria(QDate(2007, 12, 21), 1, 2, 3, 4, 52, 48), // older era: good
        DrawingRecord::lumoria(QDate(2008, 1, 1), 1, 2, 3, 4, 55, 50),   // current era: good
        DrawingRecord::lumoria(QDate(), 1, 2, 3, 4, 5, 6), // no date: the current era's load reports it
        DrawingRecord::lumoria(QDate(2001, 1, 2), 1, 2, 3, 4, 5, 6), // before every era
    };
    HistoryTables tables;
    RandomSource random(1);
    const LoadReport older = LoadHistory(tables, stored, eras, 0, QDate(2030, 1, 1), random);
    QCOMPARE(tables.HistoryGames, 1);
    QCOMPARE(older.skippedRows, 2);
    QCOMPARE(older.firstSkippedRow, 1);
    QCOMPARE(older.firstSkippedProblem, RowProblem::MainOutOfRange);
    QCOMPARE(tables.MainStats[52].Count, 1);
    QCOMPARE(tables.MainStats.last(), 52);

    const LoadReport current = LoadHistory(tables, stored, eras, 1, QDate(2030, 1, 1), random);
    QCOMPARE(tables.HistoryGames, 1);
    QCOMPARE(tables.MainStats[55].Count, 1);
    QCOMPARE(tables.BonusStats[50].Count, 1);
    QCOMPARE(current.skippedRows, 2);
    QCOMPARE(current.firstSkippedRow, 5);
    QCOMPARE(current.firstSkippedProblem, RowProblem::InvalidDate);
}

void TestGameTables::usableHistoryOfOneOrEveryEra()
{
    const GameEras eras = test::TwoEras();
    QList<DrawingRecord> stored = test::FairHistory(eras, 800, 3);
    std::reverse(stored.begin(), stored.end());
    int older = 0;
    for (const DrawingRecord& drawing : stored)
        older += drawing.GameDate < QDate(2008, 1, 1) ? 1 : 0;
    QVERIFY(older > 0 && older < stored.size());

    const UsableHistory first = PrepareHistory(stored, eras, 0);
    const UsableHistory current = PrepareHistory(stored, eras);
    const UsableHistory all = PrepareHistory(stored, eras, AllEras);
    QCOMPARE(first.size(), older);
    QCOMPARE(current.size(), stored.size() - older);
    QCOMPARE(current.era, 1);
    QCOMPARE(all.size(), stored.size());
    QVERIFY(all.allEras());
    QCOMPARE(first.rules(), eras.era(0).rules);
    QCOMPARE(all.rules(), eras.current());
    QVERIFY(std::ranges::is_sorted(all.drawings, std::less<>(), &DrawingRecord::GameDate));
    QCOMPARE(first.lastDate(), all.drawings[older - 1].GameDate);
    QCOMPARE(current.firstDate(), all.drawings[older].GameDate);
}

void TestGameTables::viewsShowTheBallsOfTheGame_data()
{
    QTest::addColumn<GameEras>("eras");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("overdueHeading");

    QTest::newRow("Lumoria") << GameEras()
                             << Texts({"Ball 1", "Ball 2", "Ball 3", "Ball 4", "Ball 5", "Lumo Ball"})
                             << QString::fromLatin1("Top Previous Lumoria Winners")
                             << QString::fromLatin1("Numbers and LB Most Overdue");
    QTest::newRow("6/49+1same") << OneEra(QStringLiteral("6/49+1same"))
                                << Texts(
                                       {"Ball 1", "Ball 2", "Ball 3", "Ball 4", "Ball 5", "Ball 6", "Bonus"})
                                << QString::fromLatin1("Top Previous Test Game Winners")
                                << QString::fromLatin1("Numbers and Bonus Most Overdue");
    QTest::newRow("5/50+2/12") << OneEra(QStringLiteral("5/50+2/12"), QStringLiteral("Star"))
                               << Texts(
                                      {"Ball 1", "Ball 2", "Ball 3", "Ball 4", "Ball 5", "Star 1", "Star 2"})
                               << QString::fromLatin1("Top Previous Test Game Winners")
                               << QString::fromLatin1("Numbers and Star Most Overdue");
    QTest::newRow("6/49") << OneEra(QStringLiteral("6/49"))
                          << Texts({"Ball 1", "Ball 2", "Ball 3", "Ball 4", "Ball 5", "Ball 6"})
                          << QString::fromLatin1("Top Previous Test Game Winners")
                          << QString::fromLatin1("Numbers Most Overdue");
}

void TestGameTables::viewsShowTheBallsOfTheGame()
{
    QFETCH(GameEras, eras);
    QFETCH(QStringList, names);
    QFETCH(QString, heading);
    QFETCH(QString, overdueHeading);

    const QList<DrawingRecord> drawings = test::FairHistory(eras, 200, 9);
    HistoryTables tables;
    RandomSource random(2);
    LoadHistory(tables, drawings, eras, eras.currentIndex(), QDate(2030, 1, 1), random);
    const GameRules& rules = eras.current();
    const HistoryDisplay display = DisplayHistory(tables, QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(display.view.ballNames, names);
    QCOMPARE(display.view.heading, heading);
    QCOMPARE(display.view.mainRows.size(), rules.mainRange());
    QCOMPARE(display.view.bonusRows.size(), rules.bonusRange());
    QVERIFY(display.windowCaption.startsWith(rules.gameName + QStringLiteral(" - Results thru ")));

    // The balls: the most drawn main numbers, most drawn first, then the most drawn bonus numbers.
    QCOMPARE(display.view.balls.size(), names.size());
    int highest = std::numeric_limits<int>::max();
    for (int k = 0; k < rules.mainCount; ++k) {
        const int count = tables.MainStats[display.view.balls[k].toInt()].Count;
        QVERIFY(count <= highest);
        highest = count;
        for (int n = rules.mainLow; n <= rules.mainHigh; ++n) {
            if (!display.view.balls.first(rules.mainCount).contains(QString::number(n)))
                QVERIFY(tables.MainStats[n].Count <= count || k + 1 < rules.mainCount);
        }
    }
    const NumbersView overdue = OverdueView(tables);
    QCOMPARE(overdue.heading, overdueHeading);
    QCOMPARE(overdue.ballNames, names);
    QCOMPARE(overdue.balls.size(), names.size());
    QCOMPARE(overdue.balls.first(), QString::number(tables.MainOverdue[1].Number));
}

QTEST_GUILESS_MAIN(TestGameTables)
#include "test_game_tables.moc"
