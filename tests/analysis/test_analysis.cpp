// The analysis of the history: the odds of a ticket, the number figures, the
// fairness test, the ticket check and the backtest of the picks.
#include "AnalysisFixtures.h"
#include "HistoryFixture.h"
#include "analysis/AnalysisTables.h"
#include "analysis/Backtest.h"
#include "analysis/Fairness.h"
#include "analysis/NumberFigures.h"
#include "analysis/TicketCheck.h"
#include "domain/Outcomes.h"
#include "picks/Picks.h"
#include "stats/HistoryTables.h"
#include "stats/UsableHistory.h"

#include <QTest>
#include <cmath>
#include <numeric>

using namespace lumo;
using fixture::Drawing;

namespace {

// A fixed day later than the fixtures' drawings (1,000 drawings, two a week from January 2003, end
// in 2012), so that no result depends on the day the tests run.
const QDate Today(2030, 1, 1);

UsableHistory History(const QList<DrawingRecord>& stored)
{
    return PrepareHistory(stored);
}

// The tickets a Super Pick or Quick Pick backtest must make for the drawing at
// index, worked out the long way: a fresh history load of the drawings before it.
QList<Pick> TicketsFromFreshLoad(const UsableHistory& history, qsizetype index, PickMethod method,
                                 quint64 seed, int count)
{
    // The source is seeded from the seed and the drawing's index alone, so the tickets of one
    // drawing can be worked out without making those of the drawings before it.
    RandomSource random(DrawingSeed(seed, index));
    HistoryTables tables;
    // The load and the picks draw from the same source, so the load must come first, as it does in
    // the backtest being checked. A Quick Pick needs no tables and goes straight to its tickets.
    // first(index) stops just short of the drawing the tickets are for.
    if (method == PickMethod::Super)
        LoadHistory(tables, history.drawings.first(index), Today, random);
    QList<Pick> tickets;
    for (int t = 0; t < count; ++t)
        tickets.append(method == PickMethod::Super ? SuperPick(tables, random).pick : QuickPick(random));
    return tickets;
}

OutcomeCounts Tally(const UsableHistory& history, const BacktestResult& result, int perDrawing)
{
    OutcomeCounts counts{};
    // The tickets lie drawing after drawing, perDrawing of them each, so integer division finds
    // the drawing: with firstIndex 99 and 4 tickets a drawing, ticket 9 belongs to drawing 99 + 9
    // / 4 = 101. The backtest must have been run with keepTickets, or there is nothing to count.
    for (qsizetype t = 0; t < result.ticketList.size(); ++t) {
        const DrawingRecord& drawing = history.drawings[result.firstIndex + t / perDrawing];
        ++counts[static_cast<std::size_t>(MatchOutcome(result.ticketList[t], drawing))];
    }
    return counts;
}

// The share of runs of run(r) whose p is below 0.05, 0.01 and 0.001.
template <typename Run> std::array<double, 3> RejectionRates(int runs, Run run)
{
    std::array<int, 3> below{};
    for (int r = 0; r < runs; ++r) {
        const double p = run(r);
        // The three counts are nested: a p of 0.005 adds to the first two. The comparisons are
        // strict, so a p of exactly 0.05 is no rejection.
        below[0] += p < 0.05 ? 1 : 0;
        below[1] += p < 0.01 ? 1 : 0;
        below[2] += p < 0.001 ? 1 : 0;
    }
    return {double(below[0]) / runs, double(below[1]) / runs, double(below[2]) / runs};
}

qint64 Sum(const OutcomeCounts& counts)
{
    // The start value sets the type that accumulate adds in; a plain 0 would add in int.
    return std::accumulate(counts.begin(), counts.end(), qint64(0));
}

} // namespace

// Qt Test calls the private slots as tests in the order they are declared. A slot ending in _data
// is no test itself: it supplies the rows that its namesake is run with, once for each row, and
// QFETCH reads the columns by name and type. The class has no data members, so the tests pass
// nothing to each other and can be run singly.
class TestAnalysis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oddsTable_data();
    void oddsTable();
    void oddsAddUpToOne();
    void matchOutcome_data();
    void matchOutcome();

    void chiSquareUpperTail_data();
    void chiSquareUpperTail();
    void fairnessTest_data();
    void fairnessTest();
    void fairnessSentence_data();
    void fairnessSentence();
    void smallHistoriesFairnessIsCalibrated_data();
    void smallHistoriesFairnessIsCalibrated();

    void historyInDateOrder();
    void numberFigures();
    void gapChanceTexts_data();
    void gapChanceTexts();
    void longestGapChanceMatchesSimulation_data();
    void longestGapChanceMatchesSimulation();
    void csvOfTheCharts();

    void ticketTexts_data();
    void ticketTexts();
    void ticketCheck();

    void goodnessOfFitPools();
    void goodnessOfFitStatistic();
    void redrawnFitIsCalibrated_data();
    void redrawnFitIsCalibrated();
    void redrawnFitRepeatsAndCounts();

    void rollingTablesMatchAFreshLoad();
    void backtestStart_data();
    void backtestStart();
    void backtestTicketsComeFromEarlierDrawingsOnly_data();
    void backtestTicketsComeFromEarlierDrawingsOnly();
    void laterDrawingsChangeNoEarlierTicket();
    void sameSeedSameBacktest();
    void backtestCancels();
};

void TestAnalysis::oddsTable_data()
{
    // The index runs from five matches down to none, the even places with the Lumo Ball and the
    // odd ones without: k matches stand at 2 · (5 - k), plus 1 without it. Tests further down
    // address outcomes by these places, for instance 9 for "1" and 11 for "0".
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("ways");

    // C(5,k)·C(51,5−k), times 1 with the Lumo Ball or 51 without it.
    QTest::newRow("5+LB") << 0 << QStringLiteral("5+LB") << qint64(1);
    QTest::newRow("5") << 1 << QStringLiteral("5") << qint64(51);
    QTest::newRow("4+LB") << 2 << QStringLiteral("4+LB") << qint64(255);
    QTest::newRow("4") << 3 << QStringLiteral("4") << qint64(13005);
    // C(5,3) · C(51,2) = 10 · 1275 = 12750 with the Lumo Ball, and 51 times that, 650250, without
    // it.
    QTest::newRow("3+LB") << 4 << QStringLiteral("3+LB") << qint64(12750);
    QTest::newRow("3") << 5 << QStringLiteral("3") << qint64(650250);
    QTest::newRow("2+LB") << 6 << QStringLiteral("2+LB") << qint64(208250);
    QTest::newRow("2") << 7 << QStringLiteral("2") << qint64(10620750);
    QTest::newRow("1+LB") << 8 << QStringLiteral("1+LB") << qint64(1249500);
    QTest::newRow("1") << 9 << QStringLiteral("1") << qint64(63724500);
    QTest::newRow("0+LB") << 10 << QStringLiteral("0+LB") << qint64(2349060);
    QTest::newRow("0") << 11 << QStringLiteral("0") << qint64(119802060);
}

void TestAnalysis::oddsTable()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(qint64, ways);
    QCOMPARE(OutcomeName(index), name);
    QCOMPARE(OutcomeWays(index), ways);
    // C(56,5) = 3,819,816 sets of main numbers times 52 Lumo Balls make 198,630,432 equally likely
    // tickets.
    QCOMPARE(OutcomeProbability(index), double(ways) / (3819816.0 * 52.0));
    // With as many tickets as there are possible ones, the expected number of each outcome is its
    // number of ways, so the same column serves as the answer here.
    QCOMPARE(ExpectedOutcomes(3819816LL * 52)[static_cast<std::size_t>(index)], double(ways));
}

void TestAnalysis::oddsAddUpToOne()
{
    QCOMPARE(OutcomeDenominator, 3819816LL * 52);
    qint64 ways = 0;
    // The twelve outcomes cover every possible drawing without overlap, so the ways must add up to
    // the denominator exactly; integers leave no room for rounding to hide a wrong entry.
    for (int i = 0; i < OutcomeCount; ++i)
        ways += OutcomeWays(i);
    QCOMPARE(ways, OutcomeDenominator);
    QCOMPARE(OutcomeProbability(0), 1.0 / (3819816.0 * 52.0));
}

void TestAnalysis::matchOutcome_data()
{
    QTest::addColumn<DrawingRecord>("drawing");
    QTest::addColumn<QString>("outcome");

    // Against the ticket 1 2 3 4 5 and Lumo Ball 6, in any order.
    QTest::newRow("all and the Lumo Ball")
        << Drawing("2005-01-07", 5, 4, 3, 2, 1, 6) << QStringLiteral("5+LB");
    QTest::newRow("all, another Lumo Ball") << Drawing("2005-01-07", 1, 2, 3, 4, 5, 7) << QStringLiteral("5");
    QTest::newRow("three and the Lumo Ball")
        << Drawing("2005-01-07", 3, 9, 1, 40, 5, 6) << QStringLiteral("3+LB");
    // The two kinds of ball are crossed over on purpose: the drawing's main 6 equals the ticket's
    // Lumo Ball, and its Lumo Ball 1 equals a main number of the ticket. Neither may count.
    QTest::newRow("Lumo Ball among the mains is no match")
        << Drawing("2005-01-07", 6, 10, 11, 12, 13, 1) << QStringLiteral("0");
    QTest::newRow("none and the Lumo Ball")
        << Drawing("2005-01-07", 52, 53, 54, 55, 56, 6) << QStringLiteral("0+LB");
}

void TestAnalysis::matchOutcome()
{
    QFETCH(DrawingRecord, drawing);
    QFETCH(QString, outcome);
    const Pick ticket{{1, 2, 3, 4, 5}, {6}};
    QCOMPARE(OutcomeName(MatchOutcome(ticket, drawing)), outcome);
}

void TestAnalysis::chiSquareUpperTail_data()
{
    QTest::addColumn<double>("statistic");
    QTest::addColumn<int>("degrees");
    QTest::addColumn<double>("p");

    // The regularised upper incomplete gamma Q(df/2, x/2), worked out with mpmath
    // at 30 digits and checked against a plain power series.
    QTest::newRow("51 with 51") << 51.0 << 51 << 0.473660653281969;
    QTest::newRow("55 with 55") << 55.0 << 55 << 0.474636859188828;
    QTest::newRow("50 with 51") << 50.0 << 51 << 0.513358232549117;
    QTest::newRow("100 with 55") << 100.0 << 55 << 1.99048498418843e-4;
    QTest::newRow("80 with 51") << 80.0 << 51 << 5.85132469376608e-3;
    QTest::newRow("10 with 3") << 10.0 << 3 << 0.0185661354630432;
    QTest::newRow("30 with 10") << 30.0 << 10 << 8.566412107753e-4;
    QTest::newRow("0 with 5") << 0.0 << 5 << 1.0;
}

void TestAnalysis::chiSquareUpperTail()
{
    QFETCH(double, statistic);
    QFETCH(int, degrees);
    QFETCH(double, p);
    const double tail = ChiSquareUpperTail(statistic, degrees);
    // The tolerance is relative to p, so the far tail is held to as many digits as the middle: for
    // the row with p near 2e-4 the error may be no more than about 2e-14.
    QVERIFY2(std::abs(tail - p) <= 1e-10 * p, qPrintable(QString::number(tail, 'g', 17)));
}

void TestAnalysis::fairnessTest_data()
{
    QTest::addColumn<QList<DrawingRecord>>("drawings");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("statistic");
    QTest::addColumn<int>("degrees");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("within"); // of p: a Monte Carlo p is a share of simulated histories

    // 56 drawings running through 1-5, 6-10, ..., 51-55 five times and then 1-5
    // again: 1 to 5 drawn 6 times, 6 to 55 5 times, 56 never; E = 5.
    // Plain statistic 5·1/5 + 25/5 = 6, scaled by 55/51.
    QList<DrawingRecord> cycle;
    QDate date(2003, 1, 7);
    for (int i = 0; i < 56; ++i) {
        // Eleven blocks of five cover 1 to 55: i = 10 starts at 51, i = 11 starts at 1 again, and
        // i = 55, the last, is the sixth drawing of 1 to 5.
        const int first = (i % 11) * 5 + 1;
        // Lumo Balls: 1 to 25 twice each, then 51, then 52 six times.
        const int bonus = i < 50 ? i / 2 + 1 : (i < 52 ? 51 + (i - 50) : 52);
        cycle.append(DrawingRecord::lumoria(date, first, first + 1, first + 2, first + 3, first + 4, bonus));
        date = date.addDays(3);
    }
    // Five different numbers a drawing spread their counts less than independent balls would. A
    // count's variance is E · 51/56, so the plain sum over 56 numbers averages 51 rather than the
    // 55 of its degrees of freedom. The factor 55/51 makes up for that and turns 6 into about
    // 6.47.
    QTest::newRow("main numbers, near even")
        << cycle << int(BallKind::Main) << 6.0 * 55 / 51 << 55 << 1.0 << 1e-10;

    // The first 52 of them: Lumo Balls 1 to 25 twice, 51 and 52 once, 26 to 50
    // never; E = 1, statistic Σ(O−1)² = 25 + 25 = 50. Far fewer than 260
    // drawings: a Monte Carlo p, near the chi-square one in the middle.
    QTest::newRow("Lumo Ball, fifty")
        << cycle.first(52) << int(BallKind::Bonus) << 50.0 << 51 << 0.513358232549117 << 0.05;

    // Every drawing the same: one Lumo Ball 104 times; E = 2: 102²/2 + 51·2.
    QList<DrawingRecord> same(104, Drawing("2005-01-07", 1, 2, 3, 4, 5, 1));
    // No simulated history comes near: the smallest Monte Carlo p, 1/10,000.
    QTest::newRow("Lumo Ball, always the same")
        << same << int(BallKind::Bonus) << 5304.0 << 51 << 1e-4 << 1e-12;
    // E = 5·104/56: five numbers at 104, 51 at 0; scaled by 55/51.
    const double e = 5.0 * 104 / 56;
    // The sum is 5304 before scaling and 5304 · 55 / 51 = 5720 after it. A p that far out is too
    // small to tell from 0 within the tolerance.
    QTest::newRow("main numbers, always the same")
        << same << int(BallKind::Main) << (5 * (104 - e) * (104 - e) / e + 51 * e) * 55 / 51 << 55 << 0.0
        << 1e-10;
}

void TestAnalysis::fairnessTest()
{
    QFETCH(QList<DrawingRecord>, drawings);
    QFETCH(int, kind);
    QFETCH(double, statistic);
    QFETCH(int, degrees);
    QFETCH(double, p);
    QFETCH(double, within);
    const ChiSquareTest test = FairnessTest(ComputeNumberFigures(History(drawings), BallKind(kind)));
    QVERIFY(test.valid());
    QCOMPARE(test.degreesOfFreedom, degrees);
    // Whether p is simulated or taken from the chi-square tail depends on the number of drawings,
    // with a threshold for each kind of ball; simulations must be above 0 exactly below it.
    QCOMPARE(test.simulations > 0, drawings.size() < AsymptoticFairnessFrom(BallKind(kind)));
    // The statistic is compared relative to its size, but p by an absolute distance from the row:
    // with an expected p of 0 a relative limit could never be met.
    QVERIFY2(std::abs(test.statistic - statistic) < 1e-9 * statistic,
             qPrintable(QString::number(test.statistic)));
    QVERIFY2(std::abs(test.p - p) < within, qPrintable(QString::number(test.p, 'g', 17)));

    // An empty history has no expected counts to divide by, so it must come back as not valid
    // rather than as a perfect fit.
    const ChiSquareTest none = FairnessTest(ComputeNumberFigures(History({}), BallKind(kind)));
    QVERIFY(!none.valid());
}

void TestAnalysis::fairnessSentence_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("start");

    // The line is drawn strictly below 0.01: a p of 0.01 itself still reads as consistent, 0.00999
    // as unusual.
    QTest::newRow("p at the line") << int(BallKind::Main) << 0.01
                                   << QStringLiteral("Main numbers: consistent with a fair draw (");
    QTest::newRow("p just below") << int(BallKind::Main) << 0.00999
                                  << QStringLiteral(
                                         "Main numbers: unusual for a fair draw: counts this uneven "
                                         "would come up by chance with probability 0.00999 only (");
    QTest::newRow("Lumo Ball, typical")
        << int(BallKind::Bonus) << 0.5 << QStringLiteral("Lumo Ball: consistent with a fair draw (");
}

void TestAnalysis::fairnessSentence()
{
    QFETCH(int, kind);
    QFETCH(double, p);
    QFETCH(QString, start);
    // The braces fill the statistic, the degrees of freedom and p, in that order. Only the start
    // and the end of the sentence are compared, so the wording between them is left free.
    const QString sentence = FairnessSentence(BallKind(kind), ChiSquareTest{60.25, 55, p});
    QVERIFY2(sentence.startsWith(start), qPrintable(sentence));
    QVERIFY2(sentence.endsWith(QStringLiteral("chi-square 60.25 with 55 degrees of freedom, p = %1).")
                                   .arg(QString::number(p, 'g', 4))),
             qPrintable(sentence));
    // A default-made test stands for an empty history. Setting tooFew below is all that tells a
    // history too short to test from having none, and each has its own wording.
    QCOMPARE(FairnessSentence(BallKind(kind), ChiSquareTest{}),
             BallKindName(BallKind(kind)) + QStringLiteral(": no drawings to test."));
    ChiSquareTest tooFew;
    tooFew.tooFew = true;
    QCOMPARE(FairnessSentence(BallKind(kind), tooFew),
             BallKindName(BallKind(kind)) + QStringLiteral(": too few drawings to test."));

    // A p too small for a double reads as a bound, never as 0.
    const QString underflow = FairnessSentence(BallKind(kind), ChiSquareTest{5304, 51, 0});
    QVERIFY2(underflow.contains(QLatin1String("with probability below 1e-300 only")) &&
                 underflow.contains(QLatin1String("p < 1e-300)")),
             qPrintable(underflow));
    // 4e-310 is above zero but below the smallest normal double, about 2.2e-308, where digits are
    // lost; it must read as the bound just as 0 does.
    QCOMPARE(PValueText(4e-310), QStringLiteral("< 1e-300"));
    // Four significant digits are kept, rounded: 0.01234567 becomes 0.01235.
    QCOMPARE(PValueText(0.01234567), QStringLiteral("0.01235"));
}

void TestAnalysis::smallHistoriesFairnessIsCalibrated_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("drawings");

    // Where some number expects fewer than five draws the chi-square p is far
    // off: too small in the tail (two drawings sharing a Lumo Ball, a 1-in-52
    // event, gave p = 2.9e-05).
    QTest::newRow("Lumo Ball, 2 drawings") << int(BallKind::Bonus) << 2;
    QTest::newRow("Lumo Ball, 20 drawings") << int(BallKind::Bonus) << 20;
    QTest::newRow("main numbers, 30 drawings") << int(BallKind::Main) << 30;
}

void TestAnalysis::smallHistoriesFairnessIsCalibrated()
{
    QFETCH(int, kind);
    QFETCH(int, drawings);
    // The seeds run from 500 to 749, so the same 250 histories come up on every run, and the test
    // either passes steadily or fails steadily.
    constexpr int Runs = 250;
    const auto [below5, below1, below01] = RejectionRates(Runs, [&](int r) {
        const ChiSquareTest test = FairnessTest(
            ComputeNumberFigures(History(test::RandomDrawings(drawings, 500 + quint64(r))), BallKind(kind)));
        return test.p;
    });
    const QString rates = QStringLiteral("p < 0.05 in %1 %, p < 0.01 in %2 %, p < 0.001 in %3 %")
                              .arg(below5 * 100)
                              .arg(below1 * 100)
                              .arg(below01 * 100);
    // Never more often than the level (with room for chance); the statistic of
    // a tiny history takes few values, so it may come up less often. The
    // chi-square p fails in the far tail.
    QVERIFY2(below5 <= 0.085, qPrintable(rates));
    // In runs, the three limits allow 21, 7 and 3 out of 250, where a p that keeps its level would
    // give about 12.5, 2.5 and 0.25.
    QVERIFY2(below1 <= 0.03, qPrintable(rates));
    QVERIFY2(below01 <= 0.012, qPrintable(rates));

    // Two drawings with the same Lumo Ball: p is the chance of that, 1/52.
    if (BallKind(kind) == BallKind::Bonus && drawings == 2) {
        const ChiSquareTest same = FairnessTest(ComputeNumberFigures(
            History({Drawing("2005-01-04", 1, 2, 3, 4, 5, 9), Drawing("2005-01-07", 6, 7, 8, 9, 10, 9)}),
            BallKind::Bonus));
        // With two drawings the Lumo Ball statistic has just two values, for the same ball and for
        // different ones. The share of simulated histories at least as uneven is therefore the
        // chance of a shared ball, 1/52 or about 0.019.
        QCOMPARE(same.simulations, FairnessSimulations);
        QVERIFY2(std::abs(same.p - 1.0 / 52) < 0.005, qPrintable(QString::number(same.p)));
        // A single drawing gives the same statistic whichever ball comes up, so there is nothing
        // to test: the result is marked tooFew and is not valid.
        const ChiSquareTest one = FairnessTest(
            ComputeNumberFigures(History({Drawing("2005-01-04", 1, 2, 3, 4, 5, 9)}), BallKind::Bonus));
        QVERIFY(!one.valid() && one.tooFew);
    }
}

void TestAnalysis::historyInDateOrder()
{
    const QList<DrawingRecord> stored = {
        Drawing("2005-01-14", 1, 2, 3, 4, 5, 1),      Drawing("2005-01-07", 6, 7, 8, 9, 10, 2),
        Drawing("2005-01-11", 11, 12, 13, 14, 57, 3), // a ball out of range: left out
        Drawing("2005-01-07", 11, 12, 13, 14, 15, 4), Drawing("2005-01-04", 16, 17, 18, 19, 20, 53),
        Drawing("2005-01-18", 7, 7, 21, 22, 23, 5), // 7 twice: refused by every other part as well
    };
    const UsableHistory history = History(stored);
    // The two drawings of 7 January keep the order they were stored in, and the one of 14 January,
    // stored first, moves to the end.
    QCOMPARE(history.drawings, (QList<DrawingRecord>{stored[1], stored[3], stored[0]}));
    QCOMPARE(history.skipped.skippedRows, 3);
    // Rows are counted from 1 as stored, so stored[2] is row 3. It is the first by storage order,
    // not by date: the fifth row, also left out, is dated earlier, 4 January.
    QCOMPARE(history.skipped.firstSkippedRow, 3);
    QCOMPARE(history.skipped.firstSkippedDate, QDate(2005, 1, 11));
    QCOMPARE(history.skipped.firstSkippedProblem, RowProblem::MainOutOfRange);
    // The same rows and the same report as a history load.
    HistoryTables tables;
    RandomSource random(1);
    const LoadReport load = LoadHistory(tables, stored, Today, random);
    QCOMPARE(tables.HistoryGames, history.size());
    QCOMPARE(load.skippedRows, history.skipped.skippedRows);
    // The figures are a list counted from 0, the tables are indexed by the ball itself, so number
    // 7 is numbers[6] in one and MainStats[7] in the other.
    QCOMPARE(ComputeNumberFigures(history, BallKind::Main).numbers[6].count, tables.MainStats[7].Count);
    const QString message = SkippedRowsMessage(history.skipped, QStringLiteral("NY-Lumo.mdb"));
    QVERIFY2(message.startsWith(QLatin1String("3 drawing(s)")) &&
                 message.endsWith(QLatin1String("dated 1/11/2005 (a main number outside 1 to 56).")),
             qPrintable(message));
    // The Analysis window says the same.
    QVERIFY2(HistorySummary(history).endsWith(QLatin1String(
                 " 3 stored row(s) that are not valid drawings are left out, the first of them dated "
                 "1/11/2005 (a main number outside 1 to 56).")),
             qPrintable(HistorySummary(history)));
    // The repeated 7 is the only fault in this history, so it becomes the first problem reported;
    // in the history above it stood behind two others.
    const UsableHistory repeated = History({stored[1], stored[5]});
    QCOMPARE(repeated.size(), 1);
    QCOMPARE(repeated.skipped.firstSkippedProblem, RowProblem::RepeatedMain);
    // The first and last dates are those of the drawings kept: the rows of 4 and 18 January were
    // left out and do not widen the span.
    QCOMPARE(history.firstDate(), QDate(2005, 1, 7));
    QCOMPARE(history.lastDate(), QDate(2005, 1, 14));
}

void TestAnalysis::numberFigures()
{
    // In date order: 1/4 (1 2 3 4 5, LB 1), 1/7 (1 6 7 8 9, LB 2), 1/11 (1 2 10 11 12, LB 1), 1/14 (13 .. 17,
    // LB 3).
    const UsableHistory history = History({
        Drawing("2005-01-11", 1, 2, 10, 11, 12, 1),
        Drawing("2005-01-04", 1, 2, 3, 4, 5, 1),
        Drawing("2005-01-14", 13, 14, 15, 16, 17, 3),
        Drawing("2005-01-07", 1, 6, 7, 8, 9, 2),
    });
    const NumberFigures main = ComputeNumberFigures(history, BallKind::Main);
    QCOMPARE(main.numbers.size(), 56);
    QCOMPARE(main.drawings, 4);
    // Each drawing holds a given main number with chance 5/56, so four drawings expect 20/56,
    // about 0.36. The deviation below is the binomial one, about 0.57.
    QCOMPARE(main.expectedCount, 4 * 5.0 / 56);
    QCOMPARE(main.countDeviation, std::sqrt(4 * (5.0 / 56) * (51.0 / 56)));
    // The mean number of drawings missed between two appearances is (1 - q) / q. With q = 5/56
    // that is 51/5 = 10.2, and with q = 1/52 for the Lumo Ball it is 51.
    QCOMPARE(main.expectedGap, 51.0 / 5);

    const NumberFigure& one = main.numbers[0];
    QCOMPARE(one.number, 1);
    QCOMPARE(one.count, 3);
    QCOMPARE(one.lastDate, QDate(2005, 1, 11));
    // A gap counts the drawings since the last appearance, by drawing and not by day: number 1
    // came up on 11 January and missed only the drawing of the 14th.
    QCOMPARE(one.gap, 1);
    QCOMPARE(one.gapChance, 1.0); // some number is missing from any one drawing
    // A count of 3 lies more than four deviations above the expected 0.36.
    QVERIFY(main.outsideBand(one));
    const NumberFigure& three = main.numbers[2];
    QCOMPARE(three.count, 1);
    QCOMPARE(three.gap, 3);
    // The chance belongs to the gap and not to the number: it is entry 3 of the list for a history
    // of four drawings.
    QCOMPARE(three.gapChance, LongestGapChances(BallKind::Main, 4)[3]);
    QCOMPARE(main.numbers[16].gap, 0); // 17, in the latest drawing
    const NumberFigure& never = main.numbers[55];
    QCOMPARE(never.number, 56);
    QCOMPARE(never.count, 0);
    QVERIFY(!never.lastDate.isValid());
    // A number never drawn has a gap as long as the whole history and an invalid last date.
    QCOMPARE(never.gap, 4);

    const NumberFigures bonus = ComputeNumberFigures(history, BallKind::Bonus);
    QCOMPARE(bonus.numbers.size(), 52);
    QCOMPARE(bonus.expectedGap, 51.0);
    QCOMPARE(bonus.numbers[0].count, 2);
    QCOMPARE(bonus.numbers[0].gap, 1);
    QCOMPARE(bonus.numbers[1].gap, 2);
    QCOMPARE(bonus.numbers[2].gap, 0);
    QCOMPARE(bonus.numbers[51].gap, 4);
    // Four drawings show at most four of the 52 Lumo Balls, so some ball is certain to have missed
    // all four.
    QCOMPARE(bonus.numbers[51].gapChance, 1.0);

    const NumberFigures empty = ComputeNumberFigures(History({}), BallKind::Main);
    QCOMPARE(empty.drawings, 0);
    // An empty history still lists the 56 numbers, with gaps of 0, so code that draws or tabulates
    // them needs no special case for it.
    QCOMPARE(empty.numbers.size(), 56);
    QCOMPARE(empty.numbers[0].gap, 0);
}

void TestAnalysis::gapChanceTexts_data()
{
    QTest::addColumn<double>("chance");
    QTest::addColumn<QString>("text");
    QTest::newRow("a percentage") << 0.25 << QStringLiteral("25.0%");
    // 0.001 is the smallest chance here still written as a percentage. Below it the text turns to
    // odds, 1 / 2.5e-05 = 40,000, where one decimal of a percentage would read 0.0%.
    QTest::newRow("a tenth of a percent") << 0.001 << QStringLiteral("0.1%");
    QTest::newRow("too small for a percentage") << 2.5e-05 << QStringLiteral("1 in 40,000");
    QTest::newRow("very small") << 1.46e-07 << QStringLiteral("1 in 6,849,315");
}

void TestAnalysis::gapChanceTexts()
{
    QFETCH(double, chance);
    QFETCH(QString, text);
    NumberFigures figures;
    figures.kind = BallKind::Bonus;
    // The figures are filled in by hand, since the text depends on the chance alone and a real
    // history with these exact values would be hard to find.
    figures.numbers.append(NumberFigure{
        .number = 7, .count = 1, .lastDate = QDate(2005, 1, 4), .gap = 300, .gapChance = chance});
    // value() gives an empty entry where the row or the fourth column is missing, so a change of
    // the table's shape fails the comparison instead of stopping the program. The table and the
    // tool tip must use the same text.
    QCOMPARE(GapTable(figures, QLocale::c()).rows.value(0).value(3), text);
    QVERIFY(GapToolTip(figures, figures.numbers[0], QLocale::c()).contains(text));
}

void TestAnalysis::longestGapChanceMatchesSimulation_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("drawings");
    QTest::addColumn<QList<int>>("gaps");

    // The longest of 52 Lumo Ball gaps after 1,000 drawings is about 200; one
    // number's own chance of a gap of 232 is 1.1 %, the longest gap's about 45 %.
    QTest::newRow("Lumo Ball") << int(BallKind::Bonus) << 1000 << QList<int>{120, 180, 232, 300};
    QTest::newRow("main numbers") << int(BallKind::Main) << 300 << QList<int>{30, 45, 60, 90};
}

void TestAnalysis::longestGapChanceMatchesSimulation()
{
    QFETCH(int, kind);
    QFETCH(int, drawings);
    QFETCH(QList<int>, gaps);
    const QList<double> chances = LongestGapChances(BallKind(kind), drawings);
    // The list is indexed by the gap itself, from 0 up to the whole history, hence one entry more
    // than there are drawings. A gap of at least 0 is certain.
    QCOMPARE(chances.size(), drawings + 1);
    QCOMPARE(chances[0], 1.0);

    constexpr int Runs = 2000;
    QList<int> reached(gaps.size(), 0);
    for (int r = 0; r < Runs; ++r) {
        const NumberFigures figures =
            ComputeNumberFigures(History(test::RandomDrawings(drawings, 7000 + quint64(r))), BallKind(kind));
        // The longest gap is taken over the whole set of numbers, including any never drawn, whose
        // gap is the whole history.
        int longest = 0;
        for (const NumberFigure& figure : figures.numbers)
            longest = std::max(longest, figure.gap);
        // Counts gaps at least this long, the same meaning as the computed chance. One run can add
        // to several lengths: a longest gap of 190 reaches 120 and 180 but not 232.
        for (qsizetype g = 0; g < gaps.size(); ++g)
            reached[g] += longest >= gaps[g] ? 1 : 0;
    }
    for (qsizetype g = 0; g < gaps.size(); ++g) {
        const double p = chances[gaps[g]];
        const double seen = double(reached[g]) / Runs;
        // Four standard errors of a share of 2,000, and a little more.
        const double room = 4 * std::sqrt(p * (1 - p) / Runs) + 0.005;
        QVERIFY2(
            std::abs(seen - p) <= room,
            qPrintable(QStringLiteral("gap %1: computed %2, simulated %3").arg(gaps[g]).arg(p).arg(seen)));
    }
    if (BallKind(kind) == BallKind::Bonus)
        QVERIFY2(chances[232] > 0.3 && chances[232] < 0.6, qPrintable(QString::number(chances[232])));
}

void TestAnalysis::csvOfTheCharts()
{
    const UsableHistory history =
        History({Drawing("2005-01-04", 1, 2, 3, 4, 5, 1), Drawing("2005-01-07", 1, 6, 7, 8, 9, 2)});
    const NumberFigures main = ComputeNumberFigures(history, BallKind::Main);
    const QStringList times = TimesDrawnCsv(main).split(QLatin1Char('\n'));
    // A header, 56 rows, and the empty string that split leaves after the last line break.
    QCOMPARE(times.size(), 1 + 56 + 1);
    QCOMPARE(times[0], QStringLiteral("number,times_drawn,expected,low_2sd,high_2sd,last_drawn"));
    const double sd = std::sqrt(2 * (5.0 / 56) * (51.0 / 56));
    // Two drawings expect 10/56 = 0.179 with a deviation of about 0.403, so the band runs from
    // -0.628 to 0.985. The lower end is written as it comes, not cut off at 0.
    QCOMPARE(times[1], QStringLiteral("1,2,0.179,%1,%2,2005-01-07")
                           .arg(QString::number(2 * 5.0 / 56 - 2 * sd, 'f', 3),
                                QString::number(2 * 5.0 / 56 + 2 * sd, 'f', 3)));
    // A number never drawn leaves its date empty but keeps the comma, so the row has as many
    // fields as the others.
    QVERIFY2(times[56].startsWith(QLatin1String("56,0,0.179,")) && times[56].endsWith(QLatin1Char(',')),
             qPrintable(times[56]));
    QCOMPARE(times[57], QString());

    const QStringList gaps = GapsCsv(ComputeNumberFigures(history, BallKind::Bonus)).split(QLatin1Char('\n'));
    QCOMPARE(gaps.size(), 1 + 52 + 1);
    QCOMPARE(
        gaps[0],
        QStringLiteral("number,drawings_since_drawn,expected_gap,chance_longest_gap_this_long,last_drawn"));
    // Two drawings: some Lumo Ball has gone one or two drawings undrawn for sure.
    QCOMPARE(gaps[1], QStringLiteral("1,1,51.000,1,2005-01-04"));
    // Lumo Ball 2 was in the latest drawing, so its gap is 0. Ball 3 in the next row has never
    // come up and has missed both.
    QCOMPARE(gaps[2], QStringLiteral("2,0,51.000,1,2005-01-07"));
    QCOMPARE(gaps[3], QStringLiteral("3,2,51.000,1,"));
}

void TestAnalysis::ticketTexts_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Pick>("ticket");

    // A row's texts are the five main numbers and then the Lumo Ball, parted by upright bars.
    // Splitting keeps blanks, which the row with " 1" relies on.
    const auto texts = [](const char* line) { return QString::fromLatin1(line).split(QLatin1Char('|')); };
    QTest::newRow("accepted") << texts("7|12|23|34|45|9") << 0 << QString() << Pick{{7, 12, 23, 34, 45}, {9}};
    QTest::newRow("highest numbers, a blank before one")
        << texts("56| 1|2|3|4|52") << 0 << QString() << Pick{{56, 1, 2, 3, 4}, {52}};
    // The Lumo Ball comes from a set of its own, so it may repeat a main number of the ticket.
    QTest::newRow("Lumo Ball equal to a main number")
        << texts("7|12|23|34|45|7") << 0 << QString() << Pick{{7, 12, 23, 34, 45}, {7}};
    QTest::newRow("ball 1 too high") << texts("57|12|23|34|45|9") << 1 << BallRangeMessage(BallBox::Ball1)
                                     << Pick{};
    QTest::newRow("ball 5 not a number")
        << texts("7|12|23|34|5a|9") << 5 << BallRangeMessage(BallBox::Ball5) << Pick{};
    QTest::newRow("ball 3 left at ?")
        << texts("7|12|?|34|45|9") << 3 << BallRangeMessage(BallBox::Ball3) << Pick{};
    QTest::newRow("Lumo Ball 53") << texts("7|12|23|34|45|53") << 6 << BallRangeMessage(BallBox::LumoBall)
                                  << Pick{};
    // Box 3 is reported although the first two boxes already repeat each other: the ranges of the
    // boxes are checked before any comparison between them.
    QTest::newRow("a range fault before a duplicate")
        << texts("7|7|0|34|45|9") << 3 << BallRangeMessage(BallBox::Ball3) << Pick{};
    // A duplicate is a matter between boxes, so the verdict names none and the number is 0, as for
    // an accepted ticket; only the message tells the two apart.
    QTest::newRow("duplicate") << texts("7|7|1|2|3|9") << 0 << DuplicateNumberMessage() << Pick{};
}

void TestAnalysis::ticketTexts()
{
    QFETCH(QStringList, texts);
    QFETCH(int, box);
    QFETCH(QString, message);
    QFETCH(Pick, ticket);
    BallTexts balls;
    // std::copy checks no sizes, so a row must not have more texts than BallTexts has places.
    std::copy(texts.begin(), texts.end(), balls.begin());
    const TicketVerdict verdict = CheckTicketTexts(balls);
    QCOMPARE(verdict.accepted(), message.isEmpty());
    QCOMPARE(verdict.message, message);
    QCOMPARE(BoxNumber(verdict.box), box);
    // The ticket of a refused verdict is left unchecked; the empty Pick in those rows only fills
    // the column.
    if (verdict.accepted())
        QCOMPARE(verdict.ticket, ticket);
}

void TestAnalysis::ticketCheck()
{
    // The ticket 1 2 3 4 5 + 6 against drawings stored out of date order.
    const QList<DrawingRecord> stored = {
        Drawing("2005-01-07", 1, 2, 3, 40, 41, 6),    // 3+LB
        Drawing("2005-01-04", 1, 2, 3, 4, 5, 6),      // 5+LB
        Drawing("2005-01-11", 1, 2, 30, 40, 41, 9),   // 2
        Drawing("2005-01-14", 10, 20, 30, 40, 50, 6), // 0+LB
        Drawing("2005-01-07", 5, 4, 3, 2, 50, 1),     // 4, the same day as the first, stored after it
        Drawing("2005-01-18", 10, 20, 30, 40, 50, 7), // 0
        Drawing("2005-01-21", 1, 20, 30, 40, 50, 7),  // 1
    };
    const TicketReport report = CheckTicket(History(stored), Pick{{1, 2, 3, 4, 5}, {6}});
    QCOMPARE(report.drawings, 7);
    // Read in the order of the odds table: one each of 5+LB, 4, 3+LB, 2, 1, 0+LB and 0, seven in
    // all, so no drawing is dropped or counted twice.
    QCOMPARE(report.counts, (OutcomeCounts{1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1}));
    QCOMPARE(Sum(report.counts), report.drawings);
    QCOMPARE(report.expected, ExpectedOutcomes(7));

    QList<QPair<QDate, QString>> hits;
    for (const TicketHit& hit : report.hits)
        hits.append({hit.drawing.GameDate, OutcomeName(hit.outcome)});
    // The hits run from the latest drawing back, and of two on the same day the one stored later
    // comes first. The drawings that gave 2, 1 and 0 are counted above but are not listed as hits,
    // while 0+LB is.
    QCOMPARE(hits, (QList<QPair<QDate, QString>>{{QDate(2005, 1, 14), QStringLiteral("0+LB")},
                                                 {QDate(2005, 1, 7), QStringLiteral("4")},
                                                 {QDate(2005, 1, 7), QStringLiteral("3+LB")},
                                                 {QDate(2005, 1, 4), QStringLiteral("5+LB")}}));
}

void TestAnalysis::goodnessOfFitPools()
{
    const auto names = [](const FitTest& fit) {
        QStringList pools;
        for (const QList<int>& group : fit.groups) {
            QStringList members;
            for (int index : group)
                members.append(OutcomeName(index));
            pools.append(members.join(QLatin1Char(' ')));
        }
        return pools;
    };
    // 30,600 tickets, the default backtest of the shipped history: the five rarest
    // outcomes expect about 4 together, so 2+LB joins them.
    const FitTest typical = GoodnessOfFit(OutcomeCounts{}, 30600);
    QCOMPARE(names(typical), (QStringList{QStringLiteral("5+LB 5 4+LB 3+LB 4 2+LB"), QStringLiteral("3"),
                                          QStringLiteral("1+LB"), QStringLiteral("0+LB"), QStringLiteral("2"),
                                          QStringLiteral("1"), QStringLiteral("0")}));
    // Seven pools whose total is fixed by the number of tickets leave six degrees of freedom.
    QCOMPARE(typical.test.degreesOfFreedom, 6);

    // As many tickets as there are equally likely tickets: only 5+LB (1) is short.
    OutcomeCounts exact{};
    for (int i = 0; i < OutcomeCount; ++i)
        exact[static_cast<std::size_t>(i)] = OutcomeWays(i);
    // Observed and expected counts are equal here, so the statistic must be exactly 0. 5+LB,
    // expecting 1, joins 5, expecting 51; the eleven pools give ten degrees of freedom.
    const FitTest many = GoodnessOfFit(exact, OutcomeDenominator);
    QCOMPARE(names(many).first(), QStringLiteral("5+LB 5"));
    QCOMPARE(many.test.degreesOfFreedom, 10);
    QCOMPARE(many.test.statistic, 0.0);
    QCOMPARE(many.test.p, 1.0);

    // Ten tickets expect only four outside "0": one pool, no test.
    const FitTest few = GoodnessOfFit(OutcomeCounts{}, 10);
    // "0" expects about 6.03 of the ten tickets and the rest 3.97 together, which cannot form a
    // pool of its own. With a single pool no degree of freedom is left.
    QCOMPARE(few.groups.size(), 1);
    QVERIFY(!few.test.valid());
    QVERIFY(!GoodnessOfFit(OutcomeCounts{}, 0).test.valid());
}

void TestAnalysis::goodnessOfFitStatistic()
{
    OutcomeCounts observed{};
    for (int i = 0; i < OutcomeCount; ++i)
        observed[static_cast<std::size_t>(i)] = OutcomeWays(i);
    // A thousand tickets move from "1" to "0", so the total still matches the number of tickets
    // and only two pools are off.
    observed[11] += 1000; // "0"
    observed[9] -= 1000;  // "1"
    const FitTest fit = GoodnessOfFit(observed, OutcomeDenominator);
    // Each pool adds (O - E)² / E with a difference of 1000, which makes about 0.0083 + 0.0157 =
    // 0.024.
    const double statistic = 1e6 / 119802060 + 1e6 / 63724500;
    QVERIFY2(std::abs(fit.test.statistic - statistic) < 1e-12,
             qPrintable(QString::number(fit.test.statistic)));
    QCOMPARE(fit.test.p, ChiSquareUpperTail(statistic, 10));

    // 5+LB and 5 share a pool: a jackpot too many and one too few cancel out.
    OutcomeCounts swapped = observed;
    swapped[0] += 1;
    swapped[1] -= 1;
    QVERIFY(std::abs(GoodnessOfFit(swapped, OutcomeDenominator).test.statistic - statistic) < 1e-12);
}

void TestAnalysis::redrawnFitIsCalibrated_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("tickets");
    QTest::addColumn<int>("runs");

    // Fair histories: the picks can do no better than chance, so p < 0.05 must
    // come up in about 5 % of runs. The Super Picks of one drawing share a pool,
    // which made the chi-square p fall below 0.05 in far more runs.
    QTest::newRow("Super Pick, 10 tickets") << int(PickMethod::Super) << 10 << 300;
    QTest::newRow("Super Pick, 100 tickets") << int(PickMethod::Super) << 100 << 300;
    QTest::newRow("Quick Pick, 100 tickets") << int(PickMethod::Quick) << 100 << 300;
}

void TestAnalysis::redrawnFitIsCalibrated()
{
    QFETCH(int, method);
    QFETCH(int, tickets);
    QFETCH(int, runs);
    const auto [below5, below1, below01] = RejectionRates(runs, [&](int r) {
        // A history of 160 drawings leaves 61 to test from the default start at the 100th, so 10
        // tickets a drawing make 610 a run. Both the history and the picks take new seeds with r,
        // so the runs are separate samples and yet repeat exactly.
        const UsableHistory history = History(test::RandomDrawings(160, 1000 + quint64(r)));
        BacktestOptions options;
        options.method = PickMethod(method);
        options.ticketsPerDrawing = tickets;
        options.seed = quint64(r);
        // With 99 redraws p moves in steps of 1/100, so a p below 0.05 means that at most three
        // redraws fitted as badly as the real drawings.
        options.redraws = 99;
        const BacktestResult result = RunBacktest(history, options);
        return result.fit.test.p;
    });
    // 300 runs: a correct test lands within ±3.8 points of 5 % nineteen times in
    // twenty; the chi-square p lands near 20 % and 75 %.
    Q_UNUSED(below01);
    const QString rates =
        QStringLiteral("p < 0.05 in %1 %, p < 0.01 in %2 %").arg(below5 * 100).arg(below1 * 100);
    // The lower limit matters as much as the upper one: a p that came out too large would hardly
    // ever fall below 0.05, and would pass a test with an upper limit alone. The limits stand for
    // 3 and 30 runs of 300.
    QVERIFY2(below5 >= 0.01 && below5 <= 0.10, qPrintable(rates));
    QVERIFY2(below1 <= 0.035, qPrintable(rates));
}

void TestAnalysis::redrawnFitRepeatsAndCounts()
{
    const UsableHistory history = History(test::RandomDrawings(200, 8));
    BacktestOptions options;
    options.method = PickMethod::Super;
    options.seed = 41;
    options.keepTickets = true;
    const BacktestResult result = RunBacktest(history, options);
    // options.redraws is left at its default here, and the number then follows from how many
    // tickets were made.
    QCOMPARE(result.fit.redraws, FitRedrawsFor(result.tickets));
    // Redrawing changes only where p comes from; the statistic stays that of the plain goodness of
    // fit.
    QCOMPARE(result.fit.test.statistic, GoodnessOfFit(result.counts, result.tickets).test.statistic);
    // p = (1 + k) / (1 + R) for a whole k.
    const double k = result.fit.test.p * (1 + result.fit.redraws) - 1;
    QVERIFY2(std::abs(k - std::round(k)) < 1e-6 && k >= 0, qPrintable(QString::number(result.fit.test.p)));
    // The same seed gives the same p; the redraws follow the seed.
    QCOMPARE(RunBacktest(history, options).fit.test.p, result.fit.test.p);

    // Tickets that always meet their drawing's five main numbers are never
    // matched by a redrawn drawing: the smallest p there is.
    BacktestTickets perfect;
    // perDrawing is what ties the flat lists to drawings: each run of ten entries belongs to one
    // drawing and is later compared with the same redrawn one.
    perfect.perDrawing = 10;
    OutcomeCounts counts{};
    for (qsizetype d = 0; d < 60; ++d) {
        for (int t = 0; t < 10; ++t) {
            // The two lists run in parallel, one entry in each for every ticket, so they must grow
            // together. The counts must describe the same tickets: 60 · 10 = 600 times 5+LB.
            perfect.mains.append(MainNumberMask(history.drawings[d]));
            perfect.lumoBalls.append(static_cast<qint8>(history.drawings[d].bonus.value(0)));
            ++counts[0];
        }
    }
    const FitTest fit = RedrawnFit(counts, perfect, 199, 3);
    QCOMPARE(fit.redraws, 199);
    // No redraw does as well, so k = 0 and p = (1 + 0) / (1 + 199). A simulated p never reaches 0.
    QCOMPARE(fit.test.p, 1.0 / 200);
    // Stopped part way: no test.
    QVERIFY(!RedrawnFit(counts, perfect, 199, 3, [] { return false; }).test.valid());

    // The redraws fall as the tickets grow. Each of these numbers plus one is a multiple of 100,
    // so p = (1 + k) / (1 + R) can land exactly on 0.01.
    QCOMPARE(FitRedrawsFor(30), 9999);
    QCOMPARE(FitRedrawsFor(30'600), 4899);   // the shipped history, 10 tickets a drawing
    QCOMPARE(FitRedrawsFor(306'000), 399);   // 100 tickets
    QCOMPARE(FitRedrawsFor(3'060'000), 199); // 1,000 tickets
}

void TestAnalysis::rollingTablesMatchAFreshLoad()
{
    QList<DrawingRecord> drawings = test::RandomDrawings(400, 7);
    // Same-day drawings and early numbers never drawn keep ties in both orders.
    drawings[10].GameDate = drawings[9].GameDate;
    const UsableHistory history = History(drawings);

    // Takes one drawing at a time, where a fresh load reads the history from its start. The
    // backtest's tickets rest on both giving the same tables, which is what this test holds them
    // to.
    RollingHistoryTables rolling(Today);
    qsizetype added = 0;
    // The points must rise, because drawings can be added but not taken back. They include the
    // empty history, the very short ones where most numbers are tied, and 11, just after the pair
    // that shares a day.
    for (qsizetype point : {0, 1, 3, 11, 40, 399, 400}) {
        while (added < point)
            rolling.add(history.drawings[added++]);
        // Both sides get a source with the same seed, made anew at each point, since numbers drawn
        // from it can settle the order of ties; with different sources equal tables could still be
        // ranked differently.
        RandomSource incremental(DrawingSeed(99, point));
        const HistoryTables& tables = rolling.ordered(incremental);
        HistoryTables fresh;
        RandomSource reference(DrawingSeed(99, point));
        LoadHistory(fresh, history.drawings.first(point), Today, reference);

        // The point is shown with a failed table comparison, to tell at which length of history
        // the two sides parted.
        const QByteArray at = QByteArray::number(point);
        QVERIFY2(tables.MainStats == fresh.MainStats, at);
        QVERIFY2(tables.BonusStats == fresh.BonusStats, at);
        QVERIFY2(tables.MainRanking == fresh.MainRanking, at);
        QVERIFY2(tables.BonusRanking == fresh.BonusRanking, at);
        QVERIFY2(tables.MainOverdue == fresh.MainOverdue, at);
        QVERIFY2(tables.BonusOverdue == fresh.BonusOverdue, at);
        QCOMPARE(tables.HistoryGames, fresh.HistoryGames);
        QCOMPARE(tables.FirstGameDate, fresh.FirstGameDate);
        QCOMPARE(tables.LastGameDate, fresh.LastGameDate);
        // Both used the random source alike.
        QCOMPARE(incremental.next(), reference.next());
    }
}

void TestAnalysis::backtestStart_data()
{
    QTest::addColumn<int>("drawings");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("start");

    // Drawings on Tuesdays and Fridays from 7 January 2003.
    QTest::newRow("default: the 100th drawing") << 150 << QDate() << 99;
    // An index equal to the number of drawings means that none is tested.
    QTest::newRow("default with 99 drawings: none") << 99 << QDate() << 99;
    QTest::newRow("from before the first") << 150 << QDate(2000, 1, 1) << 0;
    QTest::newRow("from the first drawing's day") << 150 << QDate(2003, 1, 7) << 0;
    // The next drawing after Wednesday 8 January is that of Friday the 10th, index 1: a start day
    // without a drawing moves forward, never back.
    QTest::newRow("from a day without a drawing") << 150 << QDate(2003, 1, 8) << 1;
    QTest::newRow("from the third drawing's day") << 150 << QDate(2003, 1, 14) << 2;
    QTest::newRow("from after the last") << 150 << QDate(2030, 1, 1) << 150;
}

void TestAnalysis::backtestStart()
{
    QFETCH(int, drawings);
    QFETCH(QDate, from);
    QFETCH(int, start);
    const UsableHistory history = History(test::RandomDrawings(drawings, 1));
    QCOMPARE(BacktestStartIndex(history, from), start);

    BacktestOptions options;
    options.from = from;
    options.ticketsPerDrawing = 3;
    const BacktestResult result = RunBacktest(history, options);
    QCOMPARE(result.firstIndex, start);
    // 150 drawings from index 99 leave 51 to test and 153 tickets. In the rows that start past the
    // end both are 0, and the run must still return a result with matching sums.
    QCOMPARE(result.drawingsTested, drawings - start);
    QCOMPARE(result.tickets, 3LL * (drawings - start));
    QCOMPARE(Sum(result.counts), result.tickets);
}

void TestAnalysis::backtestTicketsComeFromEarlierDrawingsOnly_data()
{
    QTest::addColumn<int>("method");
    QTest::newRow("Quick Pick") << int(PickMethod::Quick);
    QTest::newRow("Super Pick") << int(PickMethod::Super);
}

void TestAnalysis::backtestTicketsComeFromEarlierDrawingsOnly()
{
    QFETCH(int, method);
    const UsableHistory history = History(test::RandomDrawings(160, 3));
    BacktestOptions options;
    options.method = PickMethod(method);
    options.ticketsPerDrawing = 4;
    options.seed = 0xC0FFEE;
    // Without this the result holds only the counts, and there would be no tickets to compare.
    options.keepTickets = true;
    const BacktestResult result = RunBacktest(history, options);
    // No start day is given, so the first 99 drawings only feed the tables and the other 61 are
    // tested.
    QCOMPARE(result.firstIndex, 99);
    QCOMPARE(result.ticketList.size(), 61 * 4);

    // Each drawing's tickets are those a fresh load of the drawings before it gives.
    for (qsizetype index : {99, 100, 131, 159}) {
        const QList<Pick> expected = TicketsFromFreshLoad(history, index, options.method, options.seed, 4);
        // The tickets of drawing 131 start at place (131 - 99) · 4 = 128 of the flat list.
        QCOMPARE(result.ticketList.mid((index - 99) * 4, 4), expected);
    }
    // And the tally is theirs, against the drawing they were made for.
    QCOMPARE(result.counts, Tally(history, result, 4));
    QCOMPARE(result.expected, ExpectedOutcomes(61 * 4));
    QCOMPARE(result.fit.test.statistic, GoodnessOfFit(result.counts, result.tickets).test.statistic);
}

void TestAnalysis::laterDrawingsChangeNoEarlierTicket()
{
    const QList<DrawingRecord> earlier = test::RandomDrawings(150, 11);
    // Two endings for the same history: an ordinary drawing, or one of the five
    // most overdue main numbers and the most overdue Lumo Ball.
    HistoryTables before;
    RandomSource loadRandom(5);
    LoadHistory(before, earlier, Today, loadRandom);
    // Later than the last drawing, so the added one sorts to the end and leaves the places of the
    // others alone.
    const QDate lastDay = earlier.constLast().GameDate.addDays(3);
    // The overdue lists are read from place 1, which holds the most overdue number. Drawing these
    // numbers resets the longest gaps, which upsets the tables more than an ordinary drawing
    // would.
    const DrawingRecord overdue = DrawingRecord::lumoria(
        lastDay, before.MainOverdue[1].Number, before.MainOverdue[2].Number, before.MainOverdue[3].Number,
        before.MainOverdue[4].Number, before.MainOverdue[5].Number, before.BonusOverdue[1].Number);
    QList<DrawingRecord> first = earlier;
    first.append(DrawingRecord::lumoria(lastDay, 1, 2, 3, 4, 5, 1));
    QList<DrawingRecord> second = earlier;
    second.append(overdue);

    // The fixture matters: had a pick seen the last drawing, its tickets would differ.
    const quint64 seed = 2024;
    // Makes tickets the wrong way on purpose, with the last drawing already in the tables, to show
    // what a leak of later drawings would look like.
    const auto picksAfterAll = [&](const QList<DrawingRecord>& all) {
        HistoryTables tables;
        RandomSource random(seed);
        LoadHistory(tables, all, Today, random);
        QList<Pick> picks;
        for (int t = 0; t < 10; ++t)
            picks.append(SuperPick(tables, random).pick);
        return picks;
    };
    // If both endings led to the same tickets even then, the equal lists further down would prove
    // nothing.
    QVERIFY(picksAfterAll(first) != picksAfterAll(second));

    BacktestOptions options;
    options.method = PickMethod::Super;
    options.seed = seed;
    options.keepTickets = true;
    options.from = earlier[120].GameDate;
    const BacktestResult one = RunBacktest(History(first), options);
    const BacktestResult two = RunBacktest(History(second), options);
    // The start falls on index 120 and each history has 151 drawings, so 31 are tested, with the
    // default of 10 tickets each.
    QCOMPARE(one.ticketList.size(), 31 * 10);
    QCOMPARE(one.ticketList, two.ticketList); // the last drawing's tickets too

    // A drawing later than all others adds tickets and changes none.
    const BacktestResult without = RunBacktest(History(earlier), options);
    // Without the added drawing 30 are tested, and their 300 tickets must be the first 300 of the
    // longer run.
    QCOMPARE(without.ticketList, one.ticketList.first(30 * 10));
}

void TestAnalysis::sameSeedSameBacktest()
{
    const UsableHistory history = History(test::RandomDrawings(130, 5));
    BacktestOptions options;
    options.method = PickMethod::Super;
    options.seed = 77;
    options.keepTickets = true;
    const BacktestResult first = RunBacktest(history, options);
    const BacktestResult again = RunBacktest(history, options);
    QCOMPARE(again.ticketList, first.ticketList);
    QCOMPARE(again.counts, first.counts);
    // The statistic follows from the counts, so it repeats along with them.
    QCOMPARE(again.fit.test.statistic, first.fit.test.statistic);

    options.seed = 78;
    // The other half of the rule: if the seed were ignored, the comparisons above would hold just
    // the same.
    QVERIFY(RunBacktest(history, options).ticketList != first.ticketList);
}

void TestAnalysis::backtestCancels()
{
    const UsableHistory history = History(test::RandomDrawings(600, 9));
    BacktestOptions options;
    // Starting at the first drawing makes the backtest test the whole history, which is why the
    // callback can expect a total of 600.
    options.from = history.firstDate();
    QList<qsizetype> reported;
    // Returning false asks the backtest to stop. A total other than 600 also returns false and so
    // shows up as a cancelled run, which the second backtest checks separately by its last report.
    // The list is filled without a lock, so the calls must come one at a time.
    const BacktestResult result = RunBacktest(history, options, [&](qsizetype done, qsizetype total) {
        reported.append(done);
        return total == 600 && done < 30;
    });
    QVERIFY(result.cancelled);
    QVERIFY(!reported.isEmpty());
    // Reports need not come after every drawing, so the one that stops the run may be past 30; it
    // must only come before the end.
    QVERIFY2(reported.last() >= 30 && reported.last() < 600, qPrintable(QString::number(reported.last())));
    // A cancelled result covers exactly the drawings last reported as done, and its counts still
    // add up to its tickets, so the part that was finished can be used.
    QCOMPARE(result.drawingsTested, reported.last());
    QCOMPARE(Sum(result.counts), result.tickets);

    // Left alone it reports its end.
    reported.clear();
    const BacktestResult whole = RunBacktest(history, options, [&](qsizetype done, qsizetype) {
        reported.append(done);
        return true;
    });
    QVERIFY(!whole.cancelled);
    // The last report must give the full number, or a progress display would stop short of its
    // end.
    QCOMPARE(reported.last(), 600);
}

// Runs the tests under a QCoreApplication, without a display, so no test here may create a widget.
// The .moc file is included below because a Q_OBJECT class declared in a .cpp file needs its
// generated code in the same file.
QTEST_GUILESS_MAIN(TestAnalysis)
#include "test_analysis.moc"
