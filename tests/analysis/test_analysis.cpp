// The analysis of the history: the odds of a ticket, the number figures, the
// fairness test, the ticket check and the backtest of the picks.
#include "AnalysisFixtures.h"
#include "AnalysisHistory.h"
#include "Backtest.h"
#include "Fairness.h"
#include "HistoryFixture.h"
#include "NumberFigures.h"
#include "Outcomes.h"
#include "TicketCheck.h"

#include <QTest>
#include <cmath>
#include <numeric>

using namespace lumo;
using fixture::Drawing;

namespace {

const QDate Today(2030, 1, 1);

AnalysisHistory History(const QList<DrawingRecord>& stored)
{
    return PrepareHistory(stored);
}

// The tickets a Super Pick or Quick Pick backtest must make for the drawing at
// index, worked out the long way: a fresh history load of the drawings before it.
QList<Pick> TicketsFromFreshLoad(const AnalysisHistory& history, qsizetype index, PickMethod method,
                                 quint64 seed, int count)
{
    RandomSource random(DrawingSeed(seed, index));
    HistoryTables tables;
    if (method == PickMethod::Super)
        LoadHistory(tables, history.drawings.first(index), Today, random);
    QList<Pick> tickets;
    for (int t = 0; t < count; ++t)
        tickets.append(method == PickMethod::Super ? SuperPick(tables, random).pick : QuickPick(random));
    return tickets;
}

OutcomeCounts Tally(const AnalysisHistory& history, const BacktestResult& result, int perDrawing)
{
    OutcomeCounts counts{};
    for (qsizetype t = 0; t < result.ticketList.size(); ++t) {
        const DrawingRecord& drawing = history.drawings[result.firstIndex + t / perDrawing];
        ++counts[static_cast<std::size_t>(MatchOutcome(result.ticketList[t], drawing))];
    }
    return counts;
}

// Σ over drawings of c(o)·c(o′), from the tickets themselves.
OutcomeCrossCounts CrossTally(const AnalysisHistory& history, const BacktestResult& result, int perDrawing)
{
    OutcomeCrossCounts cross{};
    for (qsizetype first = 0; first < result.ticketList.size(); first += perDrawing) {
        const DrawingRecord& drawing = history.drawings[result.firstIndex + first / perDrawing];
        OutcomeCounts here{};
        for (qsizetype t = first; t < first + perDrawing; ++t)
            ++here[static_cast<std::size_t>(MatchOutcome(result.ticketList[t], drawing))];
        for (std::size_t a = 0; a < here.size(); ++a)
            for (std::size_t b = 0; b < here.size(); ++b)
                cross[a][b] += here[a] * here[b];
    }
    return cross;
}

qint64 Sum(const OutcomeCounts& counts)
{
    return std::accumulate(counts.begin(), counts.end(), qint64(0));
}

} // namespace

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

    void historyInDateOrder();
    void numberFigures();
    void csvOfTheCharts();

    void ticketTexts_data();
    void ticketTexts();
    void ticketCheck();

    void goodnessOfFitPools();
    void goodnessOfFitStatistic();
    void clusteredFitAllowsForTicketsMadeTogether();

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
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("ways");

    // C(5,k)·C(51,5−k), times 1 with the Lumo Ball or 51 without it.
    QTest::newRow("5+LB") << 0 << QStringLiteral("5+LB") << qint64(1);
    QTest::newRow("5") << 1 << QStringLiteral("5") << qint64(51);
    QTest::newRow("4+LB") << 2 << QStringLiteral("4+LB") << qint64(255);
    QTest::newRow("4") << 3 << QStringLiteral("4") << qint64(13005);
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
    QCOMPARE(OutcomeProbability(index), double(ways) / (3819816.0 * 52.0));
    QCOMPARE(ExpectedOutcomes(3819816LL * 52)[static_cast<std::size_t>(index)], double(ways));
}

void TestAnalysis::oddsAddUpToOne()
{
    QCOMPARE(OutcomeDenominator, 3819816LL * 52);
    qint64 ways = 0;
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
    QTest::newRow("Lumo Ball among the mains is no match")
        << Drawing("2005-01-07", 6, 10, 11, 12, 13, 1) << QStringLiteral("0");
    QTest::newRow("none and the Lumo Ball")
        << Drawing("2005-01-07", 52, 53, 54, 55, 56, 6) << QStringLiteral("0+LB");
}

void TestAnalysis::matchOutcome()
{
    QFETCH(DrawingRecord, drawing);
    QFETCH(QString, outcome);
    const Pick ticket{{1, 2, 3, 4, 5}, 6};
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
    QVERIFY2(std::abs(tail - p) <= 1e-10 * p, qPrintable(QString::number(tail, 'g', 17)));
}

void TestAnalysis::fairnessTest_data()
{
    QTest::addColumn<QList<DrawingRecord>>("drawings");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("statistic");
    QTest::addColumn<int>("degrees");
    QTest::addColumn<double>("p");

    // 56 drawings running through 1-5, 6-10, ..., 51-55 five times and then 1-5
    // again: 1 to 5 drawn 6 times, 6 to 55 5 times, 56 never; E = 5.
    // Plain statistic 5·1/5 + 25/5 = 6, scaled by 55/51.
    QList<DrawingRecord> cycle;
    QDate date(2003, 1, 7);
    for (int i = 0; i < 56; ++i) {
        const int first = (i % 11) * 5 + 1;
        // Lumo Balls: 1 to 25 twice each, then 51, then 52 six times.
        const int bonus = i < 50 ? i / 2 + 1 : (i < 52 ? 51 + (i - 50) : 52);
        cycle.append({date, first, first + 1, first + 2, first + 3, first + 4, bonus});
        date = date.addDays(3);
    }
    QTest::newRow("main numbers, near even") << cycle << int(BallKind::Main) << 6.0 * 55 / 51 << 55 << 1.0;

    // The first 52 of them: Lumo Balls 1 to 25 twice, 51 and 52 once, 26 to 50
    // never; E = 1, statistic Σ(O−1)² = 25 + 25 = 50.
    QTest::newRow("Lumo Ball, fifty")
        << cycle.first(52) << int(BallKind::Bonus) << 50.0 << 51 << 0.513358232549117;

    // Every drawing the same: one Lumo Ball 104 times; E = 2: 102²/2 + 51·2.
    QList<DrawingRecord> same(104, Drawing("2005-01-07", 1, 2, 3, 4, 5, 1));
    QTest::newRow("Lumo Ball, always the same") << same << int(BallKind::Bonus) << 5304.0 << 51 << 0.0;
    // E = 5·104/56: five numbers at 104, 51 at 0; scaled by 55/51.
    const double e = 5.0 * 104 / 56;
    QTest::newRow("main numbers, always the same")
        << same << int(BallKind::Main) << (5 * (104 - e) * (104 - e) / e + 51 * e) * 55 / 51 << 55 << 0.0;
}

void TestAnalysis::fairnessTest()
{
    QFETCH(QList<DrawingRecord>, drawings);
    QFETCH(int, kind);
    QFETCH(double, statistic);
    QFETCH(int, degrees);
    QFETCH(double, p);
    const ChiSquareTest test = FairnessTest(ComputeNumberFigures(History(drawings), BallKind(kind)));
    QVERIFY(test.valid());
    QCOMPARE(test.degreesOfFreedom, degrees);
    QVERIFY2(std::abs(test.statistic - statistic) < 1e-9 * statistic,
             qPrintable(QString::number(test.statistic)));
    QVERIFY2(std::abs(test.p - p) < 1e-10, qPrintable(QString::number(test.p, 'g', 17)));

    const ChiSquareTest none = FairnessTest(ComputeNumberFigures(History({}), BallKind(kind)));
    QVERIFY(!none.valid());
}

void TestAnalysis::fairnessSentence_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("start");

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
    const QString sentence = FairnessSentence(BallKind(kind), ChiSquareTest{60.25, 55, p});
    QVERIFY2(sentence.startsWith(start), qPrintable(sentence));
    QVERIFY2(sentence.endsWith(QStringLiteral("chi-square 60.25 with 55 degrees of freedom, p = %1).")
                                   .arg(QString::number(p, 'g', 4))),
             qPrintable(sentence));
    QCOMPARE(FairnessSentence(BallKind(kind), ChiSquareTest{}),
             BallKindName(BallKind(kind)) + QStringLiteral(": no drawings to test."));
}

void TestAnalysis::historyInDateOrder()
{
    const QList<DrawingRecord> stored = {
        Drawing("2005-01-14", 1, 2, 3, 4, 5, 1),      Drawing("2005-01-07", 6, 7, 8, 9, 10, 2),
        Drawing("2005-01-11", 11, 12, 13, 14, 57, 3), // a ball out of range: left out
        Drawing("2005-01-07", 11, 12, 13, 14, 15, 4), Drawing("2005-01-04", 16, 17, 18, 19, 20, 53),
    };
    const AnalysisHistory history = History(stored);
    QCOMPARE(history.drawings, (QList<DrawingRecord>{stored[1], stored[3], stored[0]}));
    QCOMPARE(history.skipped.skippedRows, 2);
    QCOMPARE(history.skipped.firstSkippedRow, 3);
    QCOMPARE(history.skipped.firstSkippedDate, QDate(2005, 1, 11));
    QCOMPARE(history.firstDate(), QDate(2005, 1, 7));
    QCOMPARE(history.lastDate(), QDate(2005, 1, 14));
}

void TestAnalysis::numberFigures()
{
    // In date order: 1/4 (1 2 3 4 5, LB 1), 1/7 (1 6 7 8 9, LB 2), 1/11 (1 2 10 11 12, LB 1), 1/14 (13 .. 17,
    // LB 3).
    const AnalysisHistory history = History({
        Drawing("2005-01-11", 1, 2, 10, 11, 12, 1),
        Drawing("2005-01-04", 1, 2, 3, 4, 5, 1),
        Drawing("2005-01-14", 13, 14, 15, 16, 17, 3),
        Drawing("2005-01-07", 1, 6, 7, 8, 9, 2),
    });
    const NumberFigures main = ComputeNumberFigures(history, BallKind::Main);
    QCOMPARE(main.numbers.size(), 56);
    QCOMPARE(main.drawings, 4);
    QCOMPARE(main.expectedCount, 4 * 5.0 / 56);
    QCOMPARE(main.countDeviation, std::sqrt(4 * (5.0 / 56) * (51.0 / 56)));
    QCOMPARE(main.expectedGap, 51.0 / 5);

    const NumberFigure& one = main.numbers[0];
    QCOMPARE(one.number, 1);
    QCOMPARE(one.count, 3);
    QCOMPARE(one.lastDate, QDate(2005, 1, 11));
    QCOMPARE(one.gap, 1);
    QCOMPARE(one.gapChance, 51.0 / 56);
    QVERIFY(main.outsideBand(one));
    const NumberFigure& three = main.numbers[2];
    QCOMPARE(three.count, 1);
    QCOMPARE(three.gap, 3);
    QCOMPARE(three.gapChance, std::pow(51.0 / 56, 3));
    QCOMPARE(main.numbers[16].gap, 0); // 17, in the latest drawing
    const NumberFigure& never = main.numbers[55];
    QCOMPARE(never.number, 56);
    QCOMPARE(never.count, 0);
    QVERIFY(!never.lastDate.isValid());
    QCOMPARE(never.gap, 4);

    const NumberFigures bonus = ComputeNumberFigures(history, BallKind::Bonus);
    QCOMPARE(bonus.numbers.size(), 52);
    QCOMPARE(bonus.expectedGap, 51.0);
    QCOMPARE(bonus.numbers[0].count, 2);
    QCOMPARE(bonus.numbers[0].gap, 1);
    QCOMPARE(bonus.numbers[1].gap, 2);
    QCOMPARE(bonus.numbers[2].gap, 0);
    QCOMPARE(bonus.numbers[51].gap, 4);
    QCOMPARE(bonus.numbers[51].gapChance, std::pow(51.0 / 52, 4));

    const NumberFigures empty = ComputeNumberFigures(History({}), BallKind::Main);
    QCOMPARE(empty.drawings, 0);
    QCOMPARE(empty.numbers.size(), 56);
    QCOMPARE(empty.numbers[0].gap, 0);
}

void TestAnalysis::csvOfTheCharts()
{
    const AnalysisHistory history =
        History({Drawing("2005-01-04", 1, 2, 3, 4, 5, 1), Drawing("2005-01-07", 1, 6, 7, 8, 9, 2)});
    const NumberFigures main = ComputeNumberFigures(history, BallKind::Main);
    const QStringList times = TimesDrawnCsv(main).split(QLatin1Char('\n'));
    QCOMPARE(times.size(), 1 + 56 + 1);
    QCOMPARE(times[0], QStringLiteral("number,times_drawn,expected,low_2sd,high_2sd,last_drawn"));
    const double sd = std::sqrt(2 * (5.0 / 56) * (51.0 / 56));
    QCOMPARE(times[1], QStringLiteral("1,2,0.179,%1,%2,2005-01-07")
                           .arg(QString::number(2 * 5.0 / 56 - 2 * sd, 'f', 3),
                                QString::number(2 * 5.0 / 56 + 2 * sd, 'f', 3)));
    QVERIFY2(times[56].startsWith(QLatin1String("56,0,0.179,")) && times[56].endsWith(QLatin1Char(',')),
             qPrintable(times[56]));
    QCOMPARE(times[57], QString());

    const QStringList gaps = GapsCsv(ComputeNumberFigures(history, BallKind::Bonus)).split(QLatin1Char('\n'));
    QCOMPARE(gaps.size(), 1 + 52 + 1);
    QCOMPARE(gaps[0],
             QStringLiteral("number,drawings_since_drawn,expected_gap,chance_of_gap_this_long,last_drawn"));
    QCOMPARE(gaps[1], QStringLiteral("1,1,51.000,%1,2005-01-04").arg(QString::number(51.0 / 52, 'g', 6)));
    QCOMPARE(gaps[2], QStringLiteral("2,0,51.000,1,2005-01-07"));
    QCOMPARE(gaps[3], QStringLiteral("3,2,51.000,%1,").arg(QString::number(std::pow(51.0 / 52, 2), 'g', 6)));
}

void TestAnalysis::ticketTexts_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Pick>("ticket");

    const auto texts = [](const char* line) { return QString::fromLatin1(line).split(QLatin1Char('|')); };
    QTest::newRow("accepted") << texts("7|12|23|34|45|9") << 0 << QString() << Pick{{7, 12, 23, 34, 45}, 9};
    QTest::newRow("highest numbers, a blank before one")
        << texts("56| 1|2|3|4|52") << 0 << QString() << Pick{{56, 1, 2, 3, 4}, 52};
    QTest::newRow("Lumo Ball equal to a main number")
        << texts("7|12|23|34|45|7") << 0 << QString() << Pick{{7, 12, 23, 34, 45}, 7};
    QTest::newRow("ball 1 too high") << texts("57|12|23|34|45|9") << 1 << BallRangeMessage(BallBox::Text1)
                                     << Pick{};
    QTest::newRow("ball 5 not a number")
        << texts("7|12|23|34|5a|9") << 5 << BallRangeMessage(BallBox::Text5) << Pick{};
    QTest::newRow("ball 3 left at ?")
        << texts("7|12|?|34|45|9") << 3 << BallRangeMessage(BallBox::Text3) << Pick{};
    QTest::newRow("Lumo Ball 53") << texts("7|12|23|34|45|53") << 6 << BallRangeMessage(BallBox::Text6)
                                  << Pick{};
    QTest::newRow("a range fault before a duplicate")
        << texts("7|7|0|34|45|9") << 3 << BallRangeMessage(BallBox::Text3) << Pick{};
    QTest::newRow("duplicate") << texts("7|7|1|2|3|9") << 0 << DuplicateNumberMessage() << Pick{};
}

void TestAnalysis::ticketTexts()
{
    QFETCH(QStringList, texts);
    QFETCH(int, box);
    QFETCH(QString, message);
    QFETCH(Pick, ticket);
    BallTexts balls;
    std::copy(texts.begin(), texts.end(), balls.begin());
    const TicketVerdict verdict = CheckTicketTexts(balls);
    QCOMPARE(verdict.accepted(), message.isEmpty());
    QCOMPARE(verdict.message, message);
    QCOMPARE(BoxNumber(verdict.box), box);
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
    const TicketReport report = CheckTicket(History(stored), Pick{{1, 2, 3, 4, 5}, 6});
    QCOMPARE(report.drawings, 7);
    QCOMPARE(report.counts, (OutcomeCounts{1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1}));
    QCOMPARE(Sum(report.counts), report.drawings);
    QCOMPARE(report.expected, ExpectedOutcomes(7));

    QList<QPair<QDate, QString>> hits;
    for (const TicketHit& hit : report.hits)
        hits.append({hit.drawing.GameDate, OutcomeName(hit.outcome)});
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
    QCOMPARE(typical.test.degreesOfFreedom, 6);

    // As many tickets as there are equally likely tickets: only 5+LB (1) is short.
    OutcomeCounts exact{};
    for (int i = 0; i < OutcomeCount; ++i)
        exact[static_cast<std::size_t>(i)] = OutcomeWays(i);
    const FitTest many = GoodnessOfFit(exact, OutcomeDenominator);
    QCOMPARE(names(many).first(), QStringLiteral("5+LB 5"));
    QCOMPARE(many.test.degreesOfFreedom, 10);
    QCOMPARE(many.test.statistic, 0.0);
    QCOMPARE(many.test.p, 1.0);

    // Ten tickets expect only four outside "0": one pool, no test.
    const FitTest few = GoodnessOfFit(OutcomeCounts{}, 10);
    QCOMPARE(few.groups.size(), 1);
    QVERIFY(!few.test.valid());
    QVERIFY(!GoodnessOfFit(OutcomeCounts{}, 0).test.valid());
}

void TestAnalysis::goodnessOfFitStatistic()
{
    OutcomeCounts observed{};
    for (int i = 0; i < OutcomeCount; ++i)
        observed[static_cast<std::size_t>(i)] = OutcomeWays(i);
    observed[11] += 1000; // "0"
    observed[9] -= 1000;  // "1"
    const FitTest fit = GoodnessOfFit(observed, OutcomeDenominator);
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

void TestAnalysis::clusteredFitAllowsForTicketsMadeTogether()
{
    // One ticket a drawing, as many drawings as there are equally likely
    // tickets, the counts a little off the odds: "1" 1,000 too many, "0" too few.
    const qsizetype drawings = OutcomeDenominator;
    OutcomeCounts single{};
    for (int i = 0; i < OutcomeCount; ++i)
        single[static_cast<std::size_t>(i)] = OutcomeWays(i);
    single[9] += 1000;
    single[11] -= 1000;
    OutcomeCrossCounts singleCross{}; // one ticket a drawing: c(o)·c(o′) is 1 only for o = o′
    for (std::size_t o = 0; o < single.size(); ++o)
        singleCross[o][o] = single[o];
    const FitTest alone = ClusteredGoodnessOfFit(single, singleCross, drawings, 1);
    const FitTest aloneP = GoodnessOfFit(single, drawings);
    QVERIFY(alone.test.valid());
    QVERIFY(alone.test.statistic <= aloneP.test.statistic);

    // Each of those tickets made four times over for its drawing: the plain
    // statistic grows fourfold, as if there were four times the evidence; the
    // corrected one sees the same evidence as before.
    constexpr int Copies = 4;
    OutcomeCounts copied = single;
    for (qint64& count : copied)
        count *= Copies;
    OutcomeCrossCounts copiedCross = singleCross;
    for (auto& row : copiedCross)
        for (qint64& value : row)
            value *= Copies * Copies;
    const FitTest plain = GoodnessOfFit(copied, drawings * Copies);
    const FitTest together = ClusteredGoodnessOfFit(copied, copiedCross, drawings, Copies);
    QCOMPARE(plain.groups, aloneP.groups);
    QCOMPARE(together.groups, plain.groups);
    QVERIFY(std::abs(plain.test.statistic - Copies * aloneP.test.statistic) < 1e-9 * plain.test.statistic);
    QVERIFY2(std::abs(together.test.statistic - alone.test.statistic) < 1e-9 * alone.test.statistic,
             qPrintable(QStringLiteral("%1 vs %2").arg(together.test.statistic).arg(alone.test.statistic)));
    QCOMPARE(together.test.p, ChiSquareUpperTail(together.test.statistic, together.test.degreesOfFreedom));

    // Ten Super Picks a drawing share one pool, and the backtest sees it.
    const AnalysisHistory history = History(test::RandomDrawings(700, 12));
    BacktestOptions options;
    options.method = PickMethod::Super;
    options.seed = 5;
    const BacktestResult super = RunBacktest(history, options);
    QVERIFY2(
        super.clusteredFit.test.statistic < super.fit.test.statistic,
        qPrintable(
            QStringLiteral("%1 vs %2").arg(super.clusteredFit.test.statistic).arg(super.fit.test.statistic)));
    QCOMPARE(super.clusteredFit.groups, super.fit.groups);
}

void TestAnalysis::rollingTablesMatchAFreshLoad()
{
    QList<DrawingRecord> drawings = test::RandomDrawings(400, 7);
    // Same-day drawings and early numbers never drawn keep ties in both orders.
    drawings[10].GameDate = drawings[9].GameDate;
    const AnalysisHistory history = History(drawings);

    RollingHistoryTables rolling(Today);
    qsizetype added = 0;
    for (qsizetype point : {0, 1, 3, 11, 40, 399, 400}) {
        while (added < point)
            rolling.add(history.drawings[added++]);
        RandomSource incremental(DrawingSeed(99, point));
        const HistoryTables& tables = rolling.ordered(incremental);
        HistoryTables fresh;
        RandomSource reference(DrawingSeed(99, point));
        LoadHistory(fresh, history.drawings.first(point), Today, reference);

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
        QCOMPARE(incremental.Next(), reference.Next());
    }
}

void TestAnalysis::backtestStart_data()
{
    QTest::addColumn<int>("drawings");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("start");

    // Drawings on Tuesdays and Fridays from 7 January 2003.
    QTest::newRow("default: the 100th drawing") << 150 << QDate() << 99;
    QTest::newRow("default with 99 drawings: none") << 99 << QDate() << 99;
    QTest::newRow("from before the first") << 150 << QDate(2000, 1, 1) << 0;
    QTest::newRow("from the first drawing's day") << 150 << QDate(2003, 1, 7) << 0;
    QTest::newRow("from a day without a drawing") << 150 << QDate(2003, 1, 8) << 1;
    QTest::newRow("from the third drawing's day") << 150 << QDate(2003, 1, 14) << 2;
    QTest::newRow("from after the last") << 150 << QDate(2030, 1, 1) << 150;
}

void TestAnalysis::backtestStart()
{
    QFETCH(int, drawings);
    QFETCH(QDate, from);
    QFETCH(int, start);
    const AnalysisHistory history = History(test::RandomDrawings(drawings, 1));
    QCOMPARE(BacktestStartIndex(history, from), start);

    BacktestOptions options;
    options.from = from;
    options.ticketsPerDrawing = 3;
    const BacktestResult result = RunBacktest(history, options);
    QCOMPARE(result.firstIndex, start);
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
    const AnalysisHistory history = History(test::RandomDrawings(160, 3));
    BacktestOptions options;
    options.method = PickMethod(method);
    options.ticketsPerDrawing = 4;
    options.seed = 0xC0FFEE;
    options.keepTickets = true;
    const BacktestResult result = RunBacktest(history, options);
    QCOMPARE(result.firstIndex, 99);
    QCOMPARE(result.ticketList.size(), 61 * 4);

    // Each drawing's tickets are those a fresh load of the drawings before it gives.
    for (qsizetype index : {99, 100, 131, 159}) {
        const QList<Pick> expected = TicketsFromFreshLoad(history, index, options.method, options.seed, 4);
        QCOMPARE(result.ticketList.mid((index - 99) * 4, 4), expected);
    }
    // And the tally is theirs, against the drawing they were made for.
    QCOMPARE(result.counts, Tally(history, result, 4));
    QVERIFY(result.cross == CrossTally(history, result, 4));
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
    const QDate lastDay = earlier.constLast().GameDate.addDays(3);
    const DrawingRecord overdue{lastDay,
                                before.MainOverdue[1].Number,
                                before.MainOverdue[2].Number,
                                before.MainOverdue[3].Number,
                                before.MainOverdue[4].Number,
                                before.MainOverdue[5].Number,
                                before.BonusOverdue[1].Number};
    QList<DrawingRecord> first = earlier;
    first.append({lastDay, 1, 2, 3, 4, 5, 1});
    QList<DrawingRecord> second = earlier;
    second.append(overdue);

    // The fixture matters: had a pick seen the last drawing, its tickets would differ.
    const quint64 seed = 2024;
    const auto picksAfterAll = [&](const QList<DrawingRecord>& all) {
        HistoryTables tables;
        RandomSource random(seed);
        LoadHistory(tables, all, Today, random);
        QList<Pick> picks;
        for (int t = 0; t < 10; ++t)
            picks.append(SuperPick(tables, random).pick);
        return picks;
    };
    QVERIFY(picksAfterAll(first) != picksAfterAll(second));

    BacktestOptions options;
    options.method = PickMethod::Super;
    options.seed = seed;
    options.keepTickets = true;
    options.from = earlier[120].GameDate;
    const BacktestResult one = RunBacktest(History(first), options);
    const BacktestResult two = RunBacktest(History(second), options);
    QCOMPARE(one.ticketList.size(), 31 * 10);
    QCOMPARE(one.ticketList, two.ticketList); // the last drawing's tickets too

    // A drawing later than all others adds tickets and changes none.
    const BacktestResult without = RunBacktest(History(earlier), options);
    QCOMPARE(without.ticketList, one.ticketList.first(30 * 10));
}

void TestAnalysis::sameSeedSameBacktest()
{
    const AnalysisHistory history = History(test::RandomDrawings(130, 5));
    BacktestOptions options;
    options.method = PickMethod::Super;
    options.seed = 77;
    options.keepTickets = true;
    const BacktestResult first = RunBacktest(history, options);
    const BacktestResult again = RunBacktest(history, options);
    QCOMPARE(again.ticketList, first.ticketList);
    QCOMPARE(again.counts, first.counts);
    QCOMPARE(again.fit.test.statistic, first.fit.test.statistic);

    options.seed = 78;
    QVERIFY(RunBacktest(history, options).ticketList != first.ticketList);
}

void TestAnalysis::backtestCancels()
{
    const AnalysisHistory history = History(test::RandomDrawings(600, 9));
    BacktestOptions options;
    options.from = history.firstDate();
    QList<qsizetype> reported;
    const BacktestResult result = RunBacktest(history, options, [&](qsizetype done, qsizetype total) {
        reported.append(done);
        return total == 600 && done < 30;
    });
    QVERIFY(result.cancelled);
    QVERIFY(!reported.isEmpty());
    QVERIFY2(reported.last() >= 30 && reported.last() < 600, qPrintable(QString::number(reported.last())));
    QCOMPARE(result.drawingsTested, reported.last());
    QCOMPARE(Sum(result.counts), result.tickets);

    // Left alone it reports its end.
    reported.clear();
    const BacktestResult whole = RunBacktest(history, options, [&](qsizetype done, qsizetype) {
        reported.append(done);
        return true;
    });
    QVERIFY(!whole.cancelled);
    QCOMPARE(reported.last(), 600);
}

QTEST_GUILESS_MAIN(TestAnalysis)
#include "test_analysis.moc"
