// Quick Pick and Super Pick: the draws, the pools, the choice and the views.
#include "domain/RandomSource.h"
#include "mainwindow/PickViews.h"
#include "picks/Picks.h"
#include "stats/HistoryTables.h"

#include <QSet>
#include <QTest>
#include <algorithm>

namespace lumo {

// "n n n n n + b": the message of a QVERIFY2, which evaluates it on every
// pass, so it is a value that frees itself rather than QTest::toString's buffer.
QByteArray Describe(const Pick& pick)
{
    QStringList numbers;
    for (int n : pick.main)
        numbers << QString::number(n);
    // value(0) gives 0 for a pick without a bonus, so such a pick reads "1 2 3 4 5 + 0" instead of
    // reading past the end of the list.
    return (numbers.join(QLatin1Char(' ')) + QStringLiteral(" + ") + QString::number(pick.bonus.value(0)))
        .toUtf8();
}

// Readable failure messages for QCOMPARE (which frees them).
char* toString(const Pick& pick)
{
    // The text from Describe() dies with this statement, so a copy is returned. The function sits
    // in the namespace of Pick because QCOMPARE finds it there through its argument.
    return qstrdup(Describe(pick).constData());
}

// Gives a row as one text, such as "8|2|1/11/2005", so that a failed comparison shows all three
// columns.
char* toString(const ListRow& row)
{
    return QTest::toString(QStringList{row.number, row.won, row.lastDate}.join(QLatin1Char('|')));
}

} // namespace lumo

using namespace lumo;

namespace {

// Takes the main numbers as one list and keeps their order; exactly the entries 0 to 4 are used.
DrawingRecord Drawing(QDate date, MainBalls main, int bonus)
{
    return DrawingRecord::lumoria(date, main[0], main[1], main[2], main[3], main[4], bonus);
}

// The seed and the date are fixed, so a given list of drawings gives the same tables each time.
HistoryTables Loaded(const QList<DrawingRecord>& drawings)
{
    HistoryTables tables;
    RandomSource random(7);
    LoadHistory(tables, drawings, QDate(2024, 1, 2), random);
    return tables;
}

// Tables filled by hand so that every position is known: MainRanking entry i
// holds number (3i mod 56) + 1, MainOverdue entry i number 57 - i; BonusRanking
// entry i number (3i mod 52) + 1, BonusOverdue entry i number 53 - i.
int MainRankedAt(int entry)
{
    // 3 and 56 have no common factor, so entries 1 to 56 give each number exactly once. Entry 18
    // holds 54 + 1 = 55, entry 19 holds 57 mod 56 + 1 = 2, and entry 56 holds 1.
    return (3 * entry) % MainNumberMax + 1;
}
int BonusRankedAt(int entry)
{
    // 3 and 52 have no common factor either, so this too is a permutation: entry 14 holds 43 and
    // entry 52 holds 1.
    return (3 * entry) % BonusNumberMax + 1;
}

HistoryTables PermutedTables()
{
    HistoryTables tables;
    for (int i = 1; i <= MainNumberMax; ++i) {
        // The second value rises with the entry, as in a real ranking, where the most drawn number
        // stands last.
        tables.MainRanking[i] = {MainRankedAt(i), i};
        // The dates rise with the entry, so entry 1, number 56, has waited longest.
        tables.MainOverdue[i] = {MainNumberMax + 1 - i, 1, QDate(2000, 1, 1).addDays(i)};
    }
    for (int i = 1; i <= BonusNumberMax; ++i) {
        tables.BonusRanking[i] = {BonusRankedAt(i), i};
        tables.BonusOverdue[i] = {BonusNumberMax + 1 - i, 1, QDate(2000, 1, 1).addDays(i)};
    }
    return tables;
}

// A history in which the six most drawn numbers are also the six most overdue:
// 1 to 6 come up often and early, 7 to 56 once each, later.
QList<DrawingRecord> MostDrawnAreMostOverdue()
{
    QList<DrawingRecord> drawings;
    QDate date(2001, 1, 2);
    for (int i = 0; i < 6; ++i) {
        // Over the six passes 2 to 5 come up twelve times, and 1 and 6 six times each. The last of
        // these drawings is on 2/9/2001, four days before the first of the later ones.
        drawings << Drawing(date, {1, 2, 3, 4, 5}, 1) << Drawing(date.addDays(3), {2, 3, 4, 5, 6}, 2);
        date = date.addDays(7);
    }
    // Ten drawings, starting at 7, 12 and so on up to 52, which cover 7 to 56 without a gap.
    for (int first = 7; first <= 52; first += 5) {
        drawings << Drawing(date, {first, first + 1, first + 2, first + 3, first + 4}, 3);
        date = date.addDays(7);
    }
    // 52 to 56 come up a second time here, still far below the six times of 1 and 6, so the
    // ranking at the top is unchanged.
    drawings << Drawing(date, {52, 53, 54, 55, 56}, 4);
    return drawings;
}

QList<DrawingRecord> OnlySixNumbersDrawn()
{
    // The other 50 main numbers keep a count of zero, so the upper part of the ranking soon runs
    // out of numbers that were ever drawn. The balls are partly out of order on purpose of no
    // sorting being needed.
    return {Drawing(QDate(2003, 5, 2), {1, 2, 3, 4, 5}, 9), Drawing(QDate(2003, 5, 6), {6, 5, 4, 3, 2}, 9),
            Drawing(QDate(2003, 5, 9), {3, 1, 6, 2, 4}, 10)};
}

QList<DrawingRecord> VariedHistory()
{
    QList<DrawingRecord> drawings;
    // The fixed seed gives the same 300 drawings on every call.
    RandomSource random(99);
    QDate date(1998, 1, 2);
    for (int i = 0; i < 300; ++i) {
        const Pick pick = QuickPick(random);
        drawings << Drawing(date, pick.main, pick.bonus.value(0));
        // Steps of 4 and 3 days in turn give two drawings a week with rising dates, and no date
        // comes twice.
        date = date.addDays(i % 2 == 0 ? 4 : 3);
    }
    return drawings;
}

bool Contains(const MainBalls& main, int n)
{
    return std::ranges::find(main, n) != main.end();
}

// Takes a span, so lists of numbers and lists of positions both fit. A repeat makes the set
// smaller than the span: 4, 9, 4 gives 2 against 3.
bool AllDistinct(std::span<const int> values)
{
    return static_cast<std::size_t>(QSet<int>(values.begin(), values.end()).size()) == values.size();
}

} // namespace

// Two methods are used. Where the order of the draws matters, a second RandomSource with the same
// seed replays the expected steps, and the next value of both is compared at the end. Elsewhere
// many picks are made and only their rules are checked. PermutedTables() gives known positions,
// while Loaded() gives tables as a real history fills them.
class TestPicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quickPickTicketsAreValid();
    void quickPickRedrawsOnlyTheClashingPosition();
    void poolsFollowTablesAndDrawOrder();
    void middleCandidatesCoverTheirEntries();
    void superPickFollowsDrawOrder();
    void superPickChoosesFromThePool_data();
    void superPickChoosesFromThePool();
    void choiceFromOverlappingPools_data();
    void choiceFromOverlappingPools();
    void bonusMayEqualAMainNumber_data();
    void bonusMayEqualAMainNumber();
    void pickViews_data();
    void pickViews();
    void superPickBonusDateText_data();
    void superPickBonusDateText();
};

void TestPicks::quickPickTicketsAreValid()
{
    // The fixed seed makes the coverage checks at the end repeatable.
    RandomSource random(20240101);
    QSet<int> mainSeen;
    QSet<int> bonusSeen;
    // 3000 picks give each main number about 268 hits and each bonus number about 58, so a number
    // that is missing at the end is out of reach and not merely unlucky.
    for (int i = 0; i < 3000; ++i) {
        const Pick pick = QuickPick(random);
        QVERIFY2(AllDistinct(pick.main), Describe(pick).constData());
        for (int n : pick.main) {
            QVERIFY2(IsMainNumber(n), Describe(pick).constData());
            mainSeen.insert(n);
        }
        QVERIFY2(IsBonusNumber(pick.bonus.value(0)), Describe(pick).constData());
        bonusSeen.insert(pick.bonus.value(0));
    }
    // Every number of each range comes up, the ends included.
    QCOMPARE(mainSeen.size(), MainNumberMax);
    QCOMPARE(bonusSeen.size(), BonusNumberMax);
}

// Position p is drawn again, alone, until it differs from positions 1 to p-1;
// then the bonus takes the next value. Checked against the values of a second
// source with the same seed.
void TestPicks::quickPickRedrawsOnlyTheClashingPosition()
{
    int picksWithRedraw = 0;
    for (quint64 seed = 1; seed <= 400; ++seed) {
        // The first source goes through QuickPick() and the second is read by hand; both start
        // from the same state.
        RandomSource random(seed);
        RandomSource values(seed);
        Pick expected;
        int filled = 0;
        bool redrawn = false;
        while (filled < 5) {
            // Turns a fraction into a number from 1 to 56: 0 gives 1 and 0.5 gives 29.
            const int n = static_cast<int>(values.next() * 56) + 1;
            // Only the positions already filled are searched. With 12 and 40 in place, another 12
            // leaves filled at 2, and the next value is tried for the same third position; 12 and
            // 40 stay.
            if (std::find(expected.main.begin(), expected.main.begin() + filled, n) !=
                expected.main.begin() + filled)
                redrawn = true;
            else {
                expected.main.push_back(n);
                ++filled;
            }
        }
        // Taken once, after the fifth main number, and not compared with the main numbers: the two
        // ranges are independent.
        expected.bonus = {static_cast<int>(values.next() * 52) + 1};

        QCOMPARE(QuickPick(random), expected);
        QCOMPARE(random.next(), values.next()); // no value more, none less
        picksWithRedraw += redrawn ? 1 : 0;
    }
    // Guards the test itself: without one clash in the 400 seeds the redraw rule would not have
    // been tried. About 17 picks in 100 have one.
    QVERIFY(picksWithRedraw > 0);
}

void TestPicks::poolsFollowTablesAndDrawOrder()
{
    const HistoryTables tables = PermutedTables();
    RandomSource random(4242);
    RandomSource values(4242);

    // The main pool has to be built first. Both pools take values from one source, and the checks
    // below read the second source in that order.
    const MainPickPool mainPool = BuildMainPickPool(tables, random);
    const BonusPickPool bonusPool = BuildBonusPickPool(tables, random);

    // Most drawn (ranking 56, 55, ...) at odd positions, most overdue at even ones.
    const QList<int> fixedMain{1, 56, 54, 55, 51, 54, 48, 53, 45, 52, 42, 51};
    // Ranking entries 56 to 51 hold 1, 54, 51, 48, 45 and 42, and overdue entries 1 to 6 hold 56
    // down to 51. Number 54 is in both, so it stands at positions 3 and 6: a pool may hold a
    // number twice.
    for (int q = 1; q <= 12; ++q)
        QCOMPARE(mainPool[q], fixedMain[q - 1]);
    for (int t = 0; t <= 2; ++t) {
        // Each of the three passes takes two values, first for the middle candidate, then for the
        // random one. A value of 0.5 picks ranking entry 18 + 8 = 26, which holds 78 mod 56 + 1 =
        // 23. The two lines cannot change places, or each would read the other's value.
        QCOMPARE(mainPool[13 + 2 * t], MainRankedAt(18 + static_cast<int>(values.next() * 16)));
        QCOMPARE(mainPool[14 + 2 * t], static_cast<int>(values.next() * 56) + 1);
    }
    // Pairs of most drawn and most overdue: ranking entries 52, 51 and 50 hold 1, 50 and 47, and
    // the overdue numbers are 52, 51 and 50.
    const QList<int> fixedBonus{1, 52, 50, 51, 47, 50};
    // The bonus pool is built in groups of three: most drawn, most overdue, middle. Only the third
    // needs a random value.
    for (int t = 0; t <= 2; ++t) {
        QCOMPARE(bonusPool[3 * t + 1], fixedBonus[2 * t]);
        QCOMPARE(bonusPool[3 * t + 2], fixedBonus[2 * t + 1]);
        QCOMPARE(bonusPool[3 * t + 3], BonusRankedAt(14 + static_cast<int>(values.next() * 16)));
    }
    // Equal next values show that the pools took six values and three, and no others.
    QCOMPARE(random.next(), values.next());
}

// The middle candidates come from ranking entries 18..33 (main) and 14..29
// (bonus), every one of them in reach; the random candidates cover 1..56.
void TestPicks::middleCandidatesCoverTheirEntries()
{
    const HistoryTables tables = PermutedTables();
    // Maps from a number back to its ranking entry, possible because each number stands in one
    // entry only. An unknown number would give 0, which is in neither expected set.
    QHash<int, int> mainEntryOf;
    QHash<int, int> bonusEntryOf;
    for (int i = 1; i <= MainNumberMax; ++i)
        mainEntryOf[MainRankedAt(i)] = i;
    for (int i = 1; i <= BonusNumberMax; ++i)
        bonusEntryOf[BonusRankedAt(i)] = i;

    RandomSource random(77);
    QSet<int> mainEntries;
    QSet<int> randomNumbers;
    QSet<int> bonusEntries;
    // Three candidates a run make 3000 of each kind, about 188 for each of the 16 entries and 54
    // for each of the 56 numbers.
    for (int run = 0; run < 1000; ++run) {
        const MainPickPool mainPool = BuildMainPickPool(tables, random);
        const BonusPickPool bonusPool = BuildBonusPickPool(tables, random);
        for (int t = 0; t <= 2; ++t) {
            mainEntries.insert(mainEntryOf.value(mainPool[13 + 2 * t]));
            randomNumbers.insert(mainPool[14 + 2 * t]);
            bonusEntries.insert(bonusEntryOf.value(bonusPool[3 * t + 3]));
        }
    }
    QSet<int> expectedMain;
    QSet<int> expectedBonus;
    QSet<int> everyMain;
    for (int e = 18; e <= 33; ++e)
        expectedMain.insert(e);
    for (int e = 14; e <= 29; ++e)
        expectedBonus.insert(e);
    for (int n = 1; n <= MainNumberMax; ++n)
        everyMain.insert(n);
    // Equal sets check both sides: no entry outside 18 to 33 was used and none inside was missed.
    QCOMPARE(mainEntries, expectedMain);
    QCOMPARE(bonusEntries, expectedBonus);
    QCOMPARE(randomNumbers, everyMain);
}

// The main pool, the bonus pool, the five main balls, then the bonus: a ball's
// position is drawn again while it repeats an earlier position or its number.
void TestPicks::superPickFollowsDrawOrder()
{
    const HistoryTables tables = PermutedTables();
    int choicesWithRedraw = 0;
    for (quint64 seed = 1; seed <= 200; ++seed) {
        RandomSource random(seed);
        const SuperPickDraw draw = SuperPick(tables, random);

        RandomSource values(seed);
        // The second source goes through the same builders, which brings it to the point where
        // SuperPick() starts to choose the balls.
        MainPickPool mainPool = BuildMainPickPool(tables, values);
        QCOMPARE(draw.mainPool, mainPool);
        // This call also moves the second source past the bonus pool, so it is needed for the
        // replay below and not only for the comparison.
        QCOMPARE(draw.bonusPool, BuildBonusPickPool(tables, values));
        bool redrawn = false;
        for (int k = 0; k < 5; ++k) {
            int q = 0;
            for (;;) {
                // A position from 1 to 18; the number itself is then looked up in the pool.
                q = static_cast<int>(values.next() * 18) + 1;
                const auto first = draw.mainPositions.begin();
                // Compares with the k balls chosen so far, by position and by number. Position 3
                // and position 6 both hold 54 in these tables, so once one is taken the other is
                // drawn again.
                const bool clash = std::any_of(first, first + k,
                                               [&](int p) { return p == q || mainPool[p] == mainPool[q]; });
                if (!clash)
                    break;
                redrawn = true;
            }
            QCOMPARE(draw.mainPositions[static_cast<std::size_t>(k)], q);
            QCOMPARE(draw.pick.main[static_cast<std::size_t>(k)], mainPool[q]);
        }
        // One value, never redrawn: the bonus ball may equal a main ball.
        const int bonusPosition = static_cast<int>(values.next() * 9) + 1;
        QCOMPARE(draw.bonusPosition, bonusPosition);
        QCOMPARE(draw.pick.bonus.value(0), draw.bonusPool[bonusPosition]);
        // A redraw too many or too few in SuperPick() would leave the two sources at different
        // values.
        QCOMPARE(random.next(), values.next());
        choicesWithRedraw += redrawn ? 1 : 0;
    }
    // Makes sure that at least one of the 200 seeds went through the redraw.
    QVERIFY(choicesWithRedraw > 0);
}

void TestPicks::superPickChoosesFromThePool_data()
{
    // The histories run from a normal one to those whose tables overlap heavily or hold no
    // drawings at all. The choice must give five distinct numbers from each.
    QTest::addColumn<QList<DrawingRecord>>("drawings");
    QTest::newRow("varied history") << VariedHistory();
    QTest::newRow("only six numbers ever drawn") << OnlySixNumbersDrawn();
    QTest::newRow("most drawn are the most overdue") << MostDrawnAreMostOverdue();
    QTest::newRow("empty history") << QList<DrawingRecord>{};
}

void TestPicks::superPickChoosesFromThePool()
{
    QFETCH(QList<DrawingRecord>, drawings);
    const HistoryTables tables = Loaded(drawings);

    QSet<int> fromTables; // most drawn, most overdue, ranked 18th to 33rd
    // Ranking entries 56 to 51 and overdue entries 1 to 6, the sources of pool positions 1 to 12.
    for (int i = 0; i < 6; ++i)
        fromTables << tables.MainRanking[56 - i].Number << tables.MainOverdue[1 + i].Number;
    for (int e = 18; e <= 33; ++e)
        fromTables << tables.MainRanking[e].Number;
    QSet<int> bonusCandidates;
    // Ranking entries 52 to 50 and overdue entries 1 to 3.
    for (int i = 0; i < 3; ++i)
        bonusCandidates << tables.BonusRanking[52 - i].Number << tables.BonusOverdue[1 + i].Number;
    for (int e = 14; e <= 29; ++e)
        bonusCandidates << tables.BonusRanking[e].Number;

    RandomSource random(5150);
    for (int run = 0; run < 500; ++run) {
        const SuperPickDraw draw = SuperPick(tables, random);
        const Pick& pick = draw.pick;
        QVERIFY2(AllDistinct(pick.main), Describe(pick).constData());
        QVERIFY(AllDistinct(draw.mainPositions));
        // Positions 14, 16 and 18 hold random numbers from the whole range. They change with each
        // draw, so they are read from the draw and not from the tables.
        const QSet<int> randomCandidates{draw.mainPool[14], draw.mainPool[16], draw.mainPool[18]};
        for (std::size_t k = 0; k < 5; ++k) {
            const int q = draw.mainPositions[k];
            // Checked before the position is used as an index into the pool on the next line.
            QVERIFY(q >= 1 && q <= MainPickPoolSize);
            QCOMPARE(pick.main[k], draw.mainPool[q]);
            QVERIFY2(fromTables.contains(pick.main[k]) || randomCandidates.contains(pick.main[k]),
                     Describe(pick).constData());
        }
        QVERIFY(draw.bonusPosition >= 1 && draw.bonusPosition <= BonusPickPoolSize);
        QCOMPARE(pick.bonus.value(0), draw.bonusPool[draw.bonusPosition]);
        // The bonus pool has no random candidates, so the tables alone must account for every
        // bonus number.
        QVERIFY2(bonusCandidates.contains(pick.bonus.value(0)), Describe(pick).constData());
    }
}

// Pools holding few distinct numbers still give five distinct ones.
void TestPicks::choiceFromOverlappingPools_data()
{
    QTest::addColumn<QList<int>>("numbers");
    // 1 to 4 stand at one position each, so every valid choice needs all four of them and one of
    // the fourteen 7s. Most tries for the last balls clash.
    QTest::newRow("five numbers, one fourteen times")
        << QList<int>{7, 7, 7, 7, 7, 7, 7, 7, 1, 7, 2, 7, 3, 7, 4, 7, 7, 7};
    // Any five of the six numbers will do, but each number taken blocks two further positions.
    QTest::newRow("six numbers, three times each")
        << QList<int>{9, 8, 7, 6, 5, 4, 9, 8, 7, 6, 5, 4, 9, 8, 7, 6, 5, 4};
    // The four single numbers are at positions 15 to 18, so a choice that never reached the end of
    // the pool could not succeed.
    QTest::newRow("five numbers at the last positions")
        << QList<int>{56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 1, 2, 3, 4};
}

void TestPicks::choiceFromOverlappingPools()
{
    QFETCH(QList<int>, numbers);
    // The pool counts from 1 while the test list counts from 0, hence the shift by one in the
    // loop.
    MainPickPool pool(1, MainPickPoolSize);
    for (int q = 1; q <= MainPickPoolSize; ++q)
        pool[q] = numbers[q - 1];
    // Every row has at least five distinct numbers; with fewer, no choice could meet the checks
    // below.
    const QSet<int> distinct(numbers.begin(), numbers.end());

    RandomSource random(31337);
    for (int run = 0; run < 300; ++run) {
        const auto positions = ChooseMainPositions(pool, 5, random);
        QVERIFY(AllDistinct(positions));
        QSet<int> chosen;
        for (int q : positions)
            chosen.insert(pool[q]);
        // Five different numbers and not just five different positions: positions 1 and 2 of the
        // first row both hold 7.
        QCOMPARE(chosen.size(), 5);
        // Tests for a subset: each chosen number must come from the pool.
        QVERIFY(distinct.contains(chosen));
    }
}

void TestPicks::bonusMayEqualAMainNumber_data()
{
    QTest::addColumn<bool>("super");
    QTest::newRow("quick pick") << false;
    QTest::newRow("super pick") << true;
}

void TestPicks::bonusMayEqualAMainNumber()
{
    QFETCH(bool, super);
    const HistoryTables tables = PermutedTables(); // bonus pool shares 1, 47, 50, 51, 52 with the main tables
    RandomSource random(8);
    int equal = 0;
    // For a quick pick the bonus equals one of the five main numbers in about 5 of 56 cases, some
    // 268 times in 3000 runs. A bonus that was redrawn on a clash would leave the counter at 0.
    for (int run = 0; run < 3000; ++run) {
        const Pick pick = super ? SuperPick(tables, random).pick : QuickPick(random);
        equal += Contains(pick.main, pick.bonus.value(0)) ? 1 : 0;
    }
    QVERIFY(equal > 0);
}

void TestPicks::pickViews_data()
{
    // 1: twice, last 1/7/2005; 2: only before the cut-off; 10: twice, last
    // 1/11/2005; 13: once; 40: never. Bonus 7: only before the cut-off;
    // 8: twice, last 1/11/2005; 52: never.
    const QList<DrawingRecord> drawings{Drawing(QDate(1996, 8, 30), {1, 2, 3, 4, 5}, 7),
                                        Drawing(QDate(2005, 1, 7), {1, 10, 11, 12, 13}, 8),
                                        Drawing(QDate(2005, 1, 11), {10, 20, 21, 22, 23}, 8)};
    // The rows of the pick 1, 2, 10, 40, 13 in that order. Number 2 has a count of 1 but the date
    // "Never", because drawings before the cut-off add to the count and not to the last date.
    const QList<ListRow> mainRowsC{{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1/7/2005")},
                                   {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Never")},
                                   {QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("1/11/2005")},
                                   {QStringLiteral("40"), QStringLiteral("0"), QStringLiteral("Never")},
                                   {QStringLiteral("13"), QStringLiteral("1"), QStringLiteral("1/7/2005")}};
    // Only the rows with a date differ. "Never" is not translated, so rows 1 and 3 stay as they
    // are.
    QList<ListRow> mainRowsDe = mainRowsC;
    mainRowsDe[0].lastDate = QStringLiteral("07.01.2005");
    mainRowsDe[2].lastDate = QStringLiteral("11.01.2005");
    mainRowsDe[4].lastDate = QStringLiteral("07.01.2005");

    QTest::addColumn<QList<DrawingRecord>>("drawings");
    QTest::addColumn<bool>("super");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<QList<ListRow>>("mainRows");
    QTest::addColumn<ListRow>("bonusRow");

    const QString c = QStringLiteral("C");
    const QString de = QStringLiteral("de_DE");
    auto row = [](const char* n, const char* won, const char* date) {
        return ListRow{QString::fromLatin1(n), QString::fromLatin1(won), QString::fromLatin1(date)};
    };
    QTest::newRow("quick, bonus drawn")
        << drawings << false << c << 8 << mainRowsC << row("8", "2", "1/11/2005");
    // The bonus 7 was drawn on 8/30/1996 only. The quick view shows "Never" for it, as it does for
    // a main number.
    QTest::newRow("quick, bonus only before the cut-off")
        << drawings << false << c << 7 << mainRowsC << row("7", "1", "Never");
    QTest::newRow("quick, bonus never drawn")
        << drawings << false << c << 52 << mainRowsC << row("52", "0", "Never");
    QTest::newRow("quick, de_DE") << drawings << false << de << 8 << mainRowsDe
                                  << row("8", "2", "11.01.2005");
    QTest::newRow("super, bonus drawn")
        << drawings << true << c << 8 << mainRowsC << row("8", "2", "1/11/2005");
    // The same bonus in the super view shows its real date, even though that lies before the
    // cut-off. This is where the two views differ.
    QTest::newRow("super, bonus only before the cut-off")
        << drawings << true << c << 7 << mainRowsC << row("7", "1", "8/30/1996");
    QTest::newRow("super, bonus never drawn")
        << drawings << true << c << 52 << mainRowsC << row("52", "0", "Never");
    QTest::newRow("super, de_DE") << drawings << true << de << 8 << mainRowsDe << row("8", "2", "11.01.2005");
    QTest::newRow("super, de_DE, bonus only before the cut-off")
        << drawings << true << de << 7 << mainRowsDe << row("7", "1", "30.08.1996");
    // 10 was drawn twice as a main number but never as a bonus, so the count of 0 shows that the
    // row is read from the bonus tables.
    QTest::newRow("super, bonus equal to a main number")
        << drawings << true << c << 10 << mainRowsC << row("10", "0", "Never");
}

void TestPicks::pickViews()
{
    QFETCH(QList<DrawingRecord>, drawings);
    QFETCH(bool, super);
    QFETCH(QString, locale);
    QFETCH(int, bonus);
    QFETCH(QList<ListRow>, mainRows);
    QFETCH(ListRow, bonusRow);

    const HistoryTables tables = Loaded(drawings);
    // 13 comes after 40, so a view that sorted the main numbers would fail the checks on balls and
    // rows.
    const Pick pick{{1, 2, 10, 40, 13}, {bonus}};
    const NumbersView view =
        super ? SuperPickView(pick, tables, QLocale(locale)) : QuickPickView(pick, tables, QLocale(locale));

    if (super) {
        QCOMPARE(view.heading, QStringLiteral("Here are your SuperPicks!"));
        QCOMPARE(view.listCaption, QStringLiteral("SuperPick Numbers History"));
        QCOMPARE(view.gameCount, QStringLiteral("Super Pick"));
    } else {
        QCOMPARE(view.heading, QStringLiteral("Here are your Quick Picks!"));
        QCOMPARE(view.listCaption, QStringLiteral("Quick Pick Numbers History"));
        QCOMPARE(view.gameCount, QStringLiteral("Quick Pick"));
    }
    // Outside the branches because both kinds of pick share the indent.
    QCOMPARE(view.gameCountIndent, PickCaptionIndent);
    const QList<QString> balls{QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("10"),
                               QStringLiteral("40"), QStringLiteral("13"), QString::number(bonus)};
    QCOMPARE(view.balls, balls);
    QCOMPARE(view.mainRows, mainRows);
    // The whole list is compared, so a second bonus row would fail as well.
    QCOMPARE(view.bonusRows, QList<ListRow>{bonusRow});
}

void TestPicks::superPickBonusDateText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    // A null QDate stands for a number that was never drawn, and the text is the same in every
    // locale tried here.
    QTest::newRow("zero date") << QDate() << QStringLiteral("C") << QStringLiteral("Never");
    QTest::newRow("zero date, de_DE") << QDate() << QStringLiteral("de_DE") << QStringLiteral("Never");
    // The day of the cut-off itself shows as a date. The super rows of pickViews cover a day
    // before it.
    QTest::newRow("on the cut-off") << QDate(1996, 9, 5) << QStringLiteral("C") << QStringLiteral("9/5/1996");
    QTest::newRow("after the cut-off")
        << QDate(1996, 9, 6) << QStringLiteral("C") << QStringLiteral("9/6/1996");
    // The date follows the short format of the given locale, here with dots and leading zeros.
    QTest::newRow("de_DE, no slash") << QDate(2005, 1, 7) << QStringLiteral("de_DE")
                                     << QStringLiteral("07.01.2005");
    QTest::newRow("en_US") << QDate(2005, 1, 7) << QStringLiteral("en_US") << QStringLiteral("1/7/2005");
}

void TestPicks::superPickBonusDateText()
{
    QFETCH(QDate, date);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QCOMPARE(SuperPickBonusDateText(date, QLocale(locale)), expected);
}

// The views are plain data and no widget is made, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestPicks)
#include "test_picks.moc"
