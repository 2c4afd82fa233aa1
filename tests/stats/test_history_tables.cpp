// The history statistics: what a load counts and orders, and what the history
// and overdue views show from it.
#include "HistoryFixture.h"
#include "domain/RandomSource.h"
#include "mainwindow/HistoryViews.h"
#include "stats/HistoryTables.h"

#include <QMap>
#include <QSet>
#include <QTest>
#include <algorithm>

using namespace lumo;

namespace {

using fixture::Drawing;

// Six drawings, not in date order, with distinct counts for the five most drawn
// main numbers (7, 3, 22, 41, 56) and the most drawn bonus number (9). Numbers
// 11, 13, 15, 17 and bonus 52 were drawn only before the cut-off day.
const QList<DrawingRecord> SixDrawings = {
    Drawing("2005-01-07", 7, 3, 22, 41, 1, 9), Drawing("1996-08-30", 7, 11, 13, 15, 17, 52),
    Drawing("2005-01-14", 7, 3, 5, 6, 8, 12),  Drawing("1996-09-06", 7, 3, 22, 41, 56, 9),
    Drawing("2005-01-11", 7, 3, 22, 2, 4, 12), Drawing("2005-01-04", 7, 3, 22, 41, 56, 9),
};

// Two drawings, the first on the cut-off day itself.
const QList<DrawingRecord> TwoDrawings = {
    Drawing("1996-09-05", 1, 2, 3, 4, 5, 1),
    Drawing("1996-09-06", 6, 7, 8, 9, 10, 2),
};

// Both ends are included, so Range(11, 56) gives 46 numbers; a first above last gives an empty
// list.
QList<int> Range(int first, int last)
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.append(n);
    return numbers;
}

// Keeps the table order, so index 0 of the list is overdue position 1. A test can then compare a
// whole order at once, with counts and dates left out.
QList<int> OverdueNumbers(const NumberTable<OverdueEntry>& table)
{
    QList<int> numbers;
    for (const OverdueEntry& entry : table)
        numbers.append(entry.Number);
    return numbers;
}

// Position 1 of a ranking has the lowest count, so the list runs from least to most drawn: index
// 51 is position 52, and mid(51) gives the five most drawn of the 56 main numbers.
QList<int> RankedNumbers(const NumberTable<RankEntry>& table)
{
    QList<int> numbers;
    for (const RankEntry& entry : table)
        numbers.append(entry.Number);
    return numbers;
}

// Ranking and overdue tables hold each number once, with its own count (and date).
void VerifyOrderedTables(const NumberTable<NumberStat>& stats, const NumberTable<RankEntry>& ranking,
                         const NumberTable<OverdueEntry>& overdue)
{
    // Positions run from 1 to N. A failing QCOMPARE or QVERIFY in here only leaves this helper:
    // the calling test is marked as failed but carries on with its next line.
    const int N = ranking.size();
    QCOMPARE(stats.size(), N);
    QCOMPARE(overdue.size(), N);
    // Filled with the number found at each position. A number listed twice would leave its set
    // smaller than N, which the two checks after the loop notice. With the range checks, N
    // distinct numbers mean that none is missing.
    QSet<int> ranked, overdueNumbers;
    for (int i = 1; i <= N; ++i) {
        const RankEntry& rank = ranking[i];
        // The range has to be checked before the number is used as an index into stats.
        QVERIFY(rank.Number >= stats.first() && rank.Number <= stats.last());
        ranked.insert(rank.Number);
        QCOMPARE(rank.Count, stats[rank.Number].Count);
        // Counts may not fall from one position to the next, but ties are allowed in whatever
        // order they come. Position 1 has nothing before it to compare with.
        if (i > 1)
            QVERIFY2(ranking[i - 1].Count <= rank.Count, qPrintable(QStringLiteral("ranking at %1").arg(i)));

        const OverdueEntry& late = overdue[i];
        QVERIFY(late.Number >= stats.first() && late.Number <= stats.last());
        overdueNumbers.insert(late.Number);
        QCOMPARE(late.Count, stats[late.Number].Count);
        QCOMPARE(late.LastDate, stats[late.Number].LastDate);
        // Phrased as "not later than", so equal dates pass. An invalid QDate compares as earlier
        // than a valid one, so never-drawn numbers meet the same rule when they come first.
        if (i > 1)
            QVERIFY2(!(overdue[i - 1].LastDate > late.LastDate),
                     qPrintable(QStringLiteral("overdue at %1").arg(i)));
    }
    QCOMPARE(ranked.size(), N);
    QCOMPARE(overdueNumbers.size(), N);
}

// Sorts its own copy, since rows is taken by value. The numbers are text and are compared as
// integers, because as text "11" would come before "2". Needed where tied counts leave the row
// order to the random source.
QList<ListRow> Sorted(QList<ListRow> rows)
{
    std::sort(rows.begin(), rows.end(),
              [](const ListRow& a, const ListRow& b) { return a.number.toInt() < b.number.toInt(); });
    return rows;
}

// The date is passed as finished text, so an expected row can hold "Never" as well as a date.
ListRow Row(int number, int won, const char* lastDate)
{
    return {QString::number(number), QString::number(won), QString::fromLatin1(lastDate)};
}

// A fixed locale, so that expected texts such as 1/14/2005 do not depend on the settings of the
// machine.
const QLocale UnitedStates(QStringLiteral("en_US"));

} // namespace

// Qt Test calls the private slots in the order declared; a slot ending in _data is not a test
// itself but supplies the rows for the slot of the same name. Each test makes its own
// HistoryTables and seeded RandomSource, so none relies on what another has loaded.
class TestHistoryTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadCountsEveryNumber();
    void resultsDoNotDependOnStoreOrder();
    void overdueOrderOfSharedDates_data();
    void overdueOrderOfSharedDates();
    void tiedCountsFollowTheRandomSource();
    void emptyStore();
    void lastGameDateIsOnlyRaised();
    void unusableRowsAreSkipped_data();
    void unusableRowsAreSkipped();
    void countsBeyondSixteenBits();

    void displayHistory();
    void displayHistoryFollowsTheLocale();
    void overdueView();
};

// Compares each number's count and last date with the values written out below, then checks that
// the ranking and overdue tables agree with those statistics.
void TestHistoryTables::loadCountsEveryNumber()
{
    HistoryTables tables;
    RandomSource random(1);
    const LoadReport report = LoadHistory(tables, SixDrawings, QDate(2024, 5, 10), random);
    QCOMPARE(report.skippedRows, 0);

    QCOMPARE(tables.HistoryGames, 6);
    // The first and last dates belong to the second and third entries of the list, so they have to
    // be found by comparing dates, not read from the ends of the list.
    QCOMPARE(tables.FirstGameDate, QDate(1996, 8, 30));
    QCOMPARE(tables.LastGameDate, QDate(2005, 1, 14));

    // Each entry is a count and a last date. Number 41 was drawn on 2005-01-07, 1996-09-06 and
    // 2005-01-04, which gives 3 and 2005-01-07. The counts add up to 30, five for each of the six
    // drawings.
    const QMap<int, NumberStat> main = {
        {7, {6, QDate(2005, 1, 14)}},  {3, {5, QDate(2005, 1, 14)}},  {22, {4, QDate(2005, 1, 11)}},
        {41, {3, QDate(2005, 1, 7)}},  {56, {2, QDate(2005, 1, 4)}},  {1, {1, QDate(2005, 1, 7)}},
        {2, {1, QDate(2005, 1, 11)}},  {4, {1, QDate(2005, 1, 11)}},  {5, {1, QDate(2005, 1, 14)}},
        {6, {1, QDate(2005, 1, 14)}},  {8, {1, QDate(2005, 1, 14)}},  {11, {1, QDate(1996, 8, 30)}},
        {13, {1, QDate(1996, 8, 30)}}, {15, {1, QDate(1996, 8, 30)}}, {17, {1, QDate(1996, 8, 30)}},
    };
    // QMap::value returns a default NumberStat for a number without an entry, so the loop also
    // checks that undrawn numbers were left at the default.
    for (int n = 1; n <= MainNumberMax; ++n)
        QCOMPARE(tables.MainStats[n], main.value(n));
    const QMap<int, NumberStat> bonus = {
        {9, {3, QDate(2005, 1, 7)}}, {12, {2, QDate(2005, 1, 14)}}, {52, {1, QDate(1996, 8, 30)}}};
    for (int n = 1; n <= BonusNumberMax; ++n)
        QCOMPARE(tables.BonusStats[n], bonus.value(n));

    VerifyOrderedTables(tables.MainStats, tables.MainRanking, tables.MainOverdue);
    VerifyOrderedTables(tables.BonusStats, tables.BonusRanking, tables.BonusOverdue);
    // These five have the distinct counts 2, 3, 4, 5 and 6, so their order is fixed whatever the
    // seed. The bonus ranking has 52 positions, and mid(49) leaves the last three, with counts 1,
    // 2 and 3.
    QCOMPARE(RankedNumbers(tables.MainRanking).mid(51), (QList<int>{56, 41, 22, 3, 7}));
    QCOMPARE(RankedNumbers(tables.BonusRanking).mid(49), (QList<int>{52, 12, 9}));

    // Never-drawn numbers lead the overdue order and trail the ranking.
    for (int i = 1; i <= 41; ++i) {
        // The six drawings hold 15 different main numbers, which leaves 56 - 15 = 41 without a
        // date.
        QVERIFY(!tables.MainOverdue[i].LastDate.isValid());
        QCOMPARE(tables.MainRanking[i].Count, 0);
    }
}

// Loads the same drawings forwards and backwards. The rankings are left out of the comparison,
// because their ties follow the random source, which both loads share.
void TestHistoryTables::resultsDoNotDependOnStoreOrder()
{
    HistoryTables inOrder;
    RandomSource random(2);
    LoadHistory(inOrder, SixDrawings, QDate(2024, 5, 10), random);

    QList<DrawingRecord> reversed = SixDrawings;
    std::reverse(reversed.begin(), reversed.end());
    HistoryTables backwards;
    LoadHistory(backwards, reversed, QDate(2024, 5, 10), random);

    QCOMPARE(backwards.MainStats, inOrder.MainStats);
    QCOMPARE(backwards.BonusStats, inOrder.BonusStats);
    // Compared position by position, so numbers that share a last date must also come out in the
    // same order.
    QCOMPARE(backwards.MainOverdue, inOrder.MainOverdue);
    QCOMPARE(backwards.BonusOverdue, inOrder.BonusOverdue);
    QCOMPARE(backwards.HistoryGames, inOrder.HistoryGames);
    QCOMPARE(backwards.FirstGameDate, inOrder.FirstGameDate);
    QCOMPARE(backwards.LastGameDate, inOrder.LastGameDate);
}

// The exchange sort compares each position with every later one and swaps when
// the earlier date is later. With one drawing of 1..5 the never-drawn 6 takes
// position 1 from 1, which is then pushed back past each new never-drawn number
// while 2..5 follow one step behind: the shared date ends as 2 3 4 5 1.
void TestHistoryTables::overdueOrderOfSharedDates_data()
{
    QTest::addColumn<QList<DrawingRecord>>("drawings");
    QTest::addColumn<QList<int>>("mainOrder");
    QTest::addColumn<QList<int>>("bonusOrder");

    QTest::newRow("empty store: number order") << QList<DrawingRecord>{} << Range(1, 56) << Range(1, 52);
    // The drawing names its numbers as 5 1 4 2 3, yet the expected end is 2 3 4 5 1: the place of
    // a number within its drawing has no influence.
    QTest::newRow("one drawing") << QList<DrawingRecord>{Drawing("2005-01-07", 5, 1, 4, 2, 3, 1)}
                                 << Range(6, 56) + QList<int>{2, 3, 4, 5, 1} << Range(2, 52) + QList<int>{1};
    // Take bonus numbers 1 to 4 alone, 1 with the earlier date, 2 with the later and 3 and 4 with
    // none: 1 2 3 4 becomes 3 2 1 4, 3 1 2 4, 3 4 2 1 and at last 3 4 1 2. Among the main numbers
    // the earlier date also comes first, and in each group of five the lowest number ends up last.
    QTest::newRow("two drawings") << TwoDrawings << Range(11, 56) + QList<int>{2, 3, 4, 5, 1, 7, 8, 9, 10, 6}
                                  << Range(3, 52) + QList<int>{1, 2};
}

void TestHistoryTables::overdueOrderOfSharedDates()
{
    QFETCH(QList<DrawingRecord>, drawings);
    QFETCH(QList<int>, mainOrder);
    QFETCH(QList<int>, bonusOrder);
    HistoryTables tables;
    RandomSource random(3);
    LoadHistory(tables, drawings, QDate(2024, 5, 10), random);
    QCOMPARE(OverdueNumbers(tables.MainOverdue), mainOrder);
    QCOMPARE(OverdueNumbers(tables.BonusOverdue), bonusOrder);
}

// With one drawing the five drawn main numbers tie at 1 and the other 51 at 0. Their order may
// vary between seeds but has to repeat for the same seed.
void TestHistoryTables::tiedCountsFollowTheRandomSource()
{
    const QList<DrawingRecord> drawings = {Drawing("2005-01-07", 10, 20, 30, 40, 50, 5)};
    QSet<QList<int>> orders;
    for (quint64 seed = 1; seed <= 8; ++seed) {
        HistoryTables tables;
        RandomSource random(seed);
        LoadHistory(tables, drawings, QDate(2024, 5, 10), random);
        const QList<int> ranked = RankedNumbers(tables.MainRanking);
        // Compared as sets, because the five may share out positions 52 to 56 in any order. Bonus
        // number 5 is the only one with a count, so its position can be checked exactly.
        QCOMPARE(QSet<int>(ranked.begin() + 51, ranked.end()), (QSet<int>{10, 20, 30, 40, 50}));
        QCOMPARE(tables.BonusRanking[52].Number, 5);
        // The whole list is kept, so a different order among the 51 undrawn numbers also counts as
        // a different ranking.
        orders.insert(ranked);

        // The repeat needs a new source with the same seed, since the load above has already drawn
        // from random.
        HistoryTables again;
        RandomSource same(seed);
        LoadHistory(again, drawings, QDate(2024, 5, 10), same);
        QCOMPARE(again.MainRanking, tables.MainRanking);
    }
    // Two different orders among the eight seeds are enough; some seeds may give the same one.
    QVERIFY(orders.size() > 1);
}

// Without drawings the tables must still be complete: every number has a default statistic and a
// place in both orders.
void TestHistoryTables::emptyStore()
{
    HistoryTables tables;
    RandomSource random(4);
    const QDate today(2024, 5, 10);
    LoadHistory(tables, {}, today, random);

    QCOMPARE(tables.HistoryGames, 0);
    // The first date falls back to the day passed in as today, while the last date stays invalid.
    QCOMPARE(tables.FirstGameDate, today);
    QVERIFY(!tables.LastGameDate.isValid());
    for (const NumberStat& stat : tables.MainStats)
        QCOMPARE(stat, NumberStat{});
    for (const NumberStat& stat : tables.BonusStats)
        QCOMPARE(stat, NumberStat{});
    VerifyOrderedTables(tables.MainStats, tables.MainRanking, tables.MainOverdue);
    VerifyOrderedTables(tables.BonusStats, tables.BonusRanking, tables.BonusOverdue);

    const HistoryDisplay display = DisplayHistory(tables, UnitedStates);
    QCOMPARE(display.view.gameCount, QStringLiteral("History Games: 0"));
    QCOMPARE(display.view.mainRows.size(), 56);
    QCOMPARE(display.view.bonusRows.size(), 52);
    for (const ListRow& row : display.view.mainRows + display.view.bonusRows) {
        QCOMPARE(row.won, QStringLiteral("0"));
        QCOMPARE(row.lastDate, QStringLiteral("Never"));
    }
}

// Uses one set of tables for four loads, because the rule concerns what LastGameDate keeps from an
// earlier load.
void TestHistoryTables::lastGameDateIsOnlyRaised()
{
    HistoryTables tables;
    RandomSource random(5);
    LoadHistory(tables, SixDrawings, QDate(2024, 5, 10), random);
    QCOMPARE(tables.LastGameDate, QDate(2005, 1, 14));

    // A store with older drawings only: everything else is rebuilt from it.
    LoadHistory(tables, {Drawing("2001-03-02", 1, 2, 3, 4, 5, 6)}, QDate(2024, 5, 10), random);
    QCOMPARE(tables.LastGameDate, QDate(2005, 1, 14));
    QCOMPARE(tables.FirstGameDate, QDate(2001, 3, 2));
    QCOMPARE(tables.HistoryGames, 1);
    // Number 7 had a count of 6 after the first load, so this shows that a load starts its counts
    // afresh and does not add to the old ones.
    QCOMPARE(tables.MainStats[7], NumberStat{});
    QCOMPARE(tables.MainStats[1], (NumberStat{1, QDate(2001, 3, 2)}));
    QCOMPARE(tables.BonusStats[9], NumberStat{});

    // The day passed here is 11 May, not 10 May, so the fallback for the first date must come from
    // this call.
    LoadHistory(tables, {}, QDate(2024, 5, 11), random);
    QCOMPARE(tables.LastGameDate, QDate(2005, 1, 14));
    QCOMPARE(tables.FirstGameDate, QDate(2024, 5, 11));
    QCOMPARE(tables.MainStats[1], NumberStat{});

    LoadHistory(tables, {Drawing("2010-06-01", 1, 2, 3, 4, 5, 6)}, QDate(2024, 5, 10), random);
    QCOMPARE(tables.LastGameDate, QDate(2010, 6, 1));
}

void TestHistoryTables::unusableRowsAreSkipped_data()
{
    QTest::addColumn<DrawingRecord>("bad");

    // 0 and 57 lie just outside the main range of 1 to 56, as 0 and 53 do for the bonus range of 1
    // to 52.
    QTest::newRow("main number 0") << Drawing("1999-01-01", 0, 2, 3, 4, 5, 1);
    QTest::newRow("main number 57") << Drawing("1999-01-01", 1, 2, 3, 4, 57, 1);
    QTest::newRow("negative main number") << Drawing("1999-01-01", 1, -3, 3, 4, 5, 1);
    QTest::newRow("main number 32767") << Drawing("1999-01-01", 1, 2, 32767, 4, 5, 1);
    QTest::newRow("bonus number 0") << Drawing("1999-01-01", 1, 2, 3, 4, 5, 0);
    QTest::newRow("bonus number 53") << Drawing("1999-01-01", 1, 2, 3, 4, 5, 53);
    // Made with DrawingRecord::lumoria, which takes a QDate and so can be given an invalid one;
    // Drawing is called with the date as text.
    QTest::newRow("no date") << DrawingRecord::lumoria(QDate(), 1, 2, 3, 4, 5, 1);
    QTest::newRow("main number repeated") << Drawing("1999-01-01", 5, 5, 5, 5, 5, 1);
    // Only the fourth and fifth numbers match, so a comparison that stopped before the last pair
    // would let this row through.
    QTest::newRow("last two mains equal") << Drawing("1999-01-01", 1, 2, 3, 4, 4, 1);
    QTest::newRow("main not a whole number") << Drawing("1999-01-01", 1, 2, NotAWholeValue, 4, 5, 1);
    QTest::newRow("bonus not a whole number") << Drawing("1999-01-01", 1, 2, 3, 4, 5, NotAWholeValue);
}

// Places the bad record between two good ones and a second time at the end, and expects the
// statistics of the good ones alone.
void TestHistoryTables::unusableRowsAreSkipped()
{
    QFETCH(DrawingRecord, bad);
    // A bad record with a date appears once in 1999 and once in 2010, on either side of the good
    // drawings of January 2005. Counting the first would lower FirstGameDate, and counting the
    // second would raise LastGameDate.
    DrawingRecord later = bad;
    if (later.GameDate.isValid())
        later.GameDate = QDate(2010, 1, 1);
    const QList<DrawingRecord> drawings = {Drawing("2005-01-04", 11, 12, 13, 14, 15, 11), bad,
                                           Drawing("2005-01-11", 16, 17, 18, 19, 20, 12), later};
    HistoryTables tables;
    RandomSource random(6);
    const LoadReport report = LoadHistory(tables, drawings, QDate(2024, 5, 10), random);

    QCOMPARE(report.skippedRows, 2);
    // Rows are numbered from 1 in list order. The bad record is second, and its repeat in fourth
    // place must not replace it.
    QCOMPARE(report.firstSkippedRow, 2);
    QCOMPARE(report.firstSkippedDate, bad.GameDate);

    // The skipped rows count nowhere, not even in the first and last dates.
    QCOMPARE(tables.HistoryGames, 2);
    QCOMPARE(tables.FirstGameDate, QDate(2005, 1, 4));
    QCOMPARE(tables.LastGameDate, QDate(2005, 1, 11));
    for (int n = 1; n <= MainNumberMax; ++n)
        QCOMPARE(tables.MainStats[n].Count, n >= 11 && n <= 20 ? 1 : 0);
    for (int n = 1; n <= BonusNumberMax; ++n)
        QCOMPARE(tables.BonusStats[n].Count, n == 11 || n == 12 ? 1 : 0);

    const QString message = SkippedRowsMessage(report, QStringLiteral("/data/NY-Lumo.mdb"));
    QVERIFY2(message.startsWith(QLatin1String("2 ")), qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("NY-Lumo.mdb")), qPrintable(message));
    // A skipped row is named by its date and the reason when it has a date, otherwise by its row
    // number. The expected reason comes from RowProblemText, so a change of its wording does not
    // break this check.
    if (bad.GameDate.isValid()) {
        QVERIFY2(message.contains(QLatin1String("1/1/1999")), qPrintable(message));
        QVERIFY2(message.contains(RowProblemText(DrawingRowProblem(bad))), qPrintable(message));
    } else
        QVERIFY2(message.contains(QLatin1String("row 2")), qPrintable(message));
    QVERIFY(SkippedRowsMessage(LoadReport{}, QStringLiteral("NY-Lumo.mdb")).isEmpty());
}

// 40000 is above 32767, the largest signed 16-bit value, so a count held in that width could not
// pass.
void TestHistoryTables::countsBeyondSixteenBits()
{
    QList<DrawingRecord> drawings;
    const int games = 40000;
    // One drawing a day from 1900-01-02, so the last one is 39999 days later, on 2009-07-08.
    for (int i = 0; i < games; ++i)
        drawings.append(DrawingRecord::lumoria(QDate(1900, 1, 2).addDays(i), 1, 2, 3, 4, 5, 1));
    HistoryTables tables;
    RandomSource random(7);
    LoadHistory(tables, drawings, QDate(2024, 5, 10), random);

    QCOMPARE(tables.HistoryGames, games);
    QCOMPARE(tables.MainStats[1].Count, games);
    QCOMPARE(tables.BonusStats[1].Count, games);
    QCOMPARE(tables.MainRanking[56].Count, games);
    QCOMPARE(tables.LastGameDate, QDate(1900, 1, 2).addDays(games - 1));

    const HistoryDisplay display = DisplayHistory(tables, UnitedStates);
    QCOMPARE(display.view.gameCount, QStringLiteral("History Games: 40000"));
    // Numbers 1 to 5 tie for the top, so only the count of the first main row is certain. Bonus
    // number 1 has no rival, and its row can be compared whole.
    QCOMPARE(display.view.mainRows[0].won, QStringLiteral("40000"));
    QCOMPARE(display.view.bonusRows[0], Row(1, games, "7/8/2009"));
}

void TestHistoryTables::displayHistory()
{
    HistoryTables tables;
    RandomSource random(8);
    LoadHistory(tables, SixDrawings, QDate(2024, 5, 10), random);
    // Set before the display, so that the check further down shows DisplayHistory clearing it.
    tables.HistoryStale = true;
    const HistoryTables loaded = tables;

    const HistoryDisplay display = DisplayHistory(tables, UnitedStates);
    const NumbersView& view = display.view;
    QCOMPARE(view.gameCount, QStringLiteral("History Games: 6"));
    QCOMPARE(view.heading, QStringLiteral("Top Previous Lumoria Winners"));
    QCOMPARE(view.listCaption, QStringLiteral("Previous Winners by Most Picked"));
    // The balls are the main numbers at ranking positions 56 down to 52, followed by the bonus
    // number at position 52.
    QCOMPARE(view.balls, (QList<QString>{QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("22"),
                                         QStringLiteral("41"), QStringLiteral("56"), QStringLiteral("9")}));
    QCOMPARE(display.windowCaption, QStringLiteral("Lumoria - Results thru 1/14/2005"));

    // Most drawn first; a number drawn only before the cut-off shows its count and "Never".
    QCOMPARE(view.mainRows.size(), 56);
    QCOMPARE(view.mainRows.mid(0, 5),
             (QList<ListRow>{Row(7, 6, "1/14/2005"), Row(3, 5, "1/14/2005"), Row(22, 4, "1/11/2005"),
                             Row(41, 3, "1/7/2005"), Row(56, 2, "1/4/2005")}));
    // These ten were drawn once each and stand in an order that depends on the seed, so they are
    // sorted before the comparison. The last four were drawn on 1996-08-30, hence a count of 1
    // beside "Never".
    QCOMPARE(
        Sorted(view.mainRows.mid(5, 10)),
        (QList<ListRow>{Row(1, 1, "1/7/2005"), Row(2, 1, "1/11/2005"), Row(4, 1, "1/11/2005"),
                        Row(5, 1, "1/14/2005"), Row(6, 1, "1/14/2005"), Row(8, 1, "1/14/2005"),
                        Row(11, 1, "Never"), Row(13, 1, "Never"), Row(15, 1, "Never"), Row(17, 1, "Never")}));
    // The number is left out, because the order of the 41 undrawn numbers also depends on the
    // seed.
    for (const ListRow& row : view.mainRows.mid(15))
        QCOMPARE((std::pair{row.won, row.lastDate}),
                 (std::pair{QStringLiteral("0"), QStringLiteral("Never")}));
    QCOMPARE(view.bonusRows.size(), 52);
    QCOMPARE(view.bonusRows.mid(0, 3),
             (QList<ListRow>{Row(9, 3, "1/7/2005"), Row(12, 2, "1/14/2005"), Row(52, 1, "Never")}));
    for (const ListRow& row : view.bonusRows.mid(3))
        QCOMPARE((std::pair{row.won, row.lastDate}),
                 (std::pair{QStringLiteral("0"), QStringLiteral("Never")}));

    // Row k shows ranking position 56 - k, and its text is kept at that position.
    for (int k = 0; k < 56; ++k) {
        const int i = 56 - k;
        QCOMPARE(view.mainRows[k].number, QString::number(tables.MainRanking[i].Number));
        QCOMPARE(view.mainRows[k].lastDate, tables.MainLastDrawnText[i]);
    }
    for (int k = 0; k < 52; ++k) {
        const int i = 52 - k;
        QCOMPARE(view.bonusRows[k].number, QString::number(tables.BonusRanking[i].Number));
        QCOMPARE(view.bonusRows[k].lastDate, tables.BonusLastDrawnText[i]);
    }

    QVERIFY(tables.HistoryLoaded);
    QVERIFY(!tables.HistoryStale);
    // Only the texts and the flags change.
    QCOMPARE(tables.MainRanking, loaded.MainRanking);
    QCOMPARE(tables.BonusRanking, loaded.BonusRanking);
    QCOMPARE(tables.MainStats, loaded.MainStats);
    QCOMPARE(tables.MainOverdue, loaded.MainOverdue);
    QCOMPARE(tables.LastGameDate, loaded.LastGameDate);

    // A display without a load shows the same order again.
    const HistoryDisplay again = DisplayHistory(tables, UnitedStates);
    QCOMPARE(again.view, view);
    QCOMPARE(again.windowCaption, display.windowCaption);
}

void TestHistoryTables::displayHistoryFollowsTheLocale()
{
    HistoryTables tables;
    RandomSource random(9);
    LoadHistory(tables, SixDrawings, QDate(2024, 5, 10), random);
    const HistoryDisplay display = DisplayHistory(tables, QLocale(QStringLiteral("de_DE")));
    QCOMPARE(display.windowCaption, QStringLiteral("Lumoria - Results thru 14.01.2005"));
    QCOMPARE(display.view.mainRows[0], Row(7, 6, "14.01.2005"));
    QCOMPARE(tables.MainLastDrawnText[56], QStringLiteral("14.01.2005"));
    // The status bar keeps its own form.
    QCOMPARE(FirstGameStatusText(tables), QStringLiteral("First Game in History: 8/30/1996 "));
    // The status functions take no locale, so the month comes first even after a German display.
    // The space at the end is part of the text.
    QCOMPARE(LastGameStatusText(tables), QStringLiteral("Last Game in History: 1/14/2005 "));
}

void TestHistoryTables::overdueView()
{
    HistoryTables tables;
    RandomSource random(10);
    LoadHistory(tables, TwoDrawings, QDate(2024, 5, 10), random);
    const HistoryTables loaded = tables;

    NumbersView view = OverdueView(tables, UnitedStates);
    QCOMPARE(view.heading, QStringLiteral("Numbers and LB Most Overdue"));
    QCOMPARE(view.listCaption, QStringLiteral("Overdue Numbers History"));
    QVERIFY(!view.gameCount.has_value()); // the games caption is left as it is
    // Read from position 1 onwards, the opposite end from the one the history view takes its balls
    // from.
    QCOMPARE(view.balls, (QList<QString>{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
                                         QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("3")}));

    // Most overdue first; the cut-off day reads "Never", the day after its date.
    QCOMPARE(view.mainRows.size(), 56);
    for (int k = 0; k < 46; ++k)
        QCOMPARE(view.mainRows[k], Row(11 + k, 0, "Never"));
    QCOMPARE(view.mainRows.mid(46),
             (QList<ListRow>{Row(2, 1, "Never"), Row(3, 1, "Never"), Row(4, 1, "Never"), Row(5, 1, "Never"),
                             Row(1, 1, "Never"), Row(7, 1, "9/6/1996"), Row(8, 1, "9/6/1996"),
                             Row(9, 1, "9/6/1996"), Row(10, 1, "9/6/1996"), Row(6, 1, "9/6/1996")}));
    QCOMPARE(view.bonusRows.size(), 52);
    for (int k = 0; k < 50; ++k)
        QCOMPARE(view.bonusRows[k], Row(3 + k, 0, "Never"));
    QCOMPARE(view.bonusRows.mid(50), (QList<ListRow>{Row(1, 1, "Never"), Row(2, 1, "9/6/1996")}));
    // OverdueView must leave alone the date texts that DisplayHistory keeps by ranking position.
    QCOMPARE(tables.MainLastDrawnText, loaded.MainLastDrawnText);

    // The bonus list takes its dates from the bonus statistics of each number.
    tables.BonusOverdue[52].LastDate = QDate();
    tables.BonusStats[2].LastDate = QDate(2005, 1, 7);
    view = OverdueView(tables, UnitedStates);
    QCOMPARE(view.bonusRows[51], Row(2, 1, "1/7/2005"));

    // With nothing drawn the overdue order is the number order.
    LoadHistory(tables, {}, QDate(2024, 5, 10), random);
    view = OverdueView(tables, UnitedStates);
    QCOMPARE(view.balls, (QList<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                         QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("1")}));
    QCOMPARE(view.mainRows.constLast(), Row(56, 0, "Never"));
    QCOMPARE(view.bonusRows.constLast(), Row(52, 0, "Never"));
}

// Runs the tests with a QCoreApplication, without a GUI. The moc file has to be included at the
// end because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestHistoryTables)
#include "test_history_tables.moc"
