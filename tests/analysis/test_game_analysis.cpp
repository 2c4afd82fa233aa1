// The analysis of games other than Lumoria and of histories whose rules
// changed: the fairness test of each era (and its calibration), the figures
// that span eras, the ticket check that skips the eras a ticket does not fit,
// and the backtest.
#include "../stats/GameHistories.h"
#include "analysis/Backtest.h"
#include "analysis/Fairness.h"
#include "analysis/NumberFigures.h"
#include "analysis/TicketCheck.h"
#include "domain/Outcomes.h"
#include "stats/UsableHistory.h"

#include <QTest>
#include <cmath>
#include <numeric>

using namespace lumo;

namespace {

// Builds a history of rules with a single era, so era 0 is also the current one and the era
// argument of PrepareHistory makes no difference to which rules apply. The shape string carries
// the whole game: "6/49+1same" is six of 49 with a bonus from the same drum, "5/50+2/12" has a
// second drum.
GameEras OneEra(const QString& gameShape, const QString& bonusName = QStringLiteral("Bonus"))
{
    return GameEras(
        {RuleEra{QDate(2003, 1, 7), test::Game(gameShape, QStringLiteral("Test Game"), bonusName)}});
}

// The share of runs of run(r) whose p is below 0.05 and 0.01.
template <typename Run> std::array<double, 2> RejectionRates(int runs, Run run)
{
    // The index r is passed to run, and the callers derive their seeds from it, so a rate is
    // repeatable from one execution to the next. Needs runs > 0, since the counts are divided by
    // it.
    std::array<int, 2> below{};
    for (int r = 0; r < runs; ++r) {
        const double p = run(r);
        // A p below 0.01 adds to both counters, so the second rate can't exceed the first.
        below[0] += p < 0.05 ? 1 : 0;
        below[1] += p < 0.01 ? 1 : 0;
    }
    // The cast comes before the division; dividing the integers would give 0 for each rate short
    // of 100 %.
    return {double(below[0]) / runs, double(below[1]) / runs};
}

} // namespace

// Qt Test pairs each slot with the slot of the same name plus _data: it calls the _data slot
// first, then the test once per row. QFETCH looks columns up by name and type, so a renamed or
// retyped column has to change in both slots.
class TestGameAnalysis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fairnessIsCalibrated_data();
    void fairnessIsCalibrated();
    void fairnessStatistic_data();
    void fairnessStatistic();
    void noBonusNothingToTest();
    void figuresSpanningErasSumEachDrawing();
    void ticketCheckSkipsErasItDoesNotFit();
    void sameDrumTicketCheck();
    void ticketTexts_data();
    void ticketTexts();
    void backtestOfAnotherGame_data();
    void backtestOfAnotherGame();
    void backtestFitIsCalibrated_data();
    void backtestFitIsCalibrated();
};

// Each row fixes the size of a history on a known side of the threshold where the test turns from
// Monte Carlo to the chi-square distribution; "simulated" states which side.
void TestGameAnalysis::fairnessIsCalibrated_data()
{
    QTest::addColumn<GameEras>("eras");
    QTest::addColumn<int>("era");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("drawings"); // in the whole history
    QTest::addColumn<bool>("simulated");

    const GameEras sameDrum = OneEra(QStringLiteral("6/49+1same"));
    const GameEras twoStars = OneEra(QStringLiteral("5/50+2/12"), QStringLiteral("Star"));
    // Monte Carlo below 5·49/6 = 41 drawings for the mains, 5·49 = 245 for a
    // same-drum bonus and 5·12/2 = 30 for two stars of 12.
    QTest::newRow("6/49+1same mains, 30") << sameDrum << 0 << int(BallKind::Main) << 30 << true;
    QTest::newRow("6/49+1same mains, 400") << sameDrum << 0 << int(BallKind::Main) << 400 << false;
    QTest::newRow("6/49+1same bonus, 40") << sameDrum << 0 << int(BallKind::Bonus) << 40 << true;
    QTest::newRow("6/49+1same bonus, 500") << sameDrum << 0 << int(BallKind::Bonus) << 500 << false;
    QTest::newRow("5/50+2/12 stars, 12") << twoStars << 0 << int(BallKind::Bonus) << 12 << true;
    QTest::newRow("5/50+2/12 stars, 300") << twoStars << 0 << int(BallKind::Bonus) << 300 << false;
    // 2003-01-07 to 2007-12-28 is 522 drawings of the older era; 180 follow.
    QTest::newRow("two eras, older mains") << test::TwoEras() << 0 << int(BallKind::Main) << 702 << false;
    // The older era's bonus has 48 numbers, so 5·48 = 240 drawings are enough for the chi-square
    // distribution, and its 522 pass that.
    QTest::newRow("two eras, older bonus") << test::TwoEras() << 0 << int(BallKind::Bonus) << 702 << false;
    QTest::newRow("two eras, current mains") << test::TwoEras() << 1 << int(BallKind::Main) << 702 << false;
    // The one simulated row of the two eras: the current bonus has 52 numbers and needs 5·52 = 260
    // drawings, but the era has 180. Its mains need just 5·56/5 = 56.
    QTest::newRow("two eras, current bonus") << test::TwoEras() << 1 << int(BallKind::Bonus) << 702 << true;
}

// Draws many fair histories and checks that the test calls them unfair about as often as its level
// says. Too many small p values would mean false alarms, too few a test that misses real bias.
void TestGameAnalysis::fairnessIsCalibrated()
{
    QFETCH(GameEras, eras);
    QFETCH(int, era);
    QFETCH(int, kind);
    QFETCH(int, drawings);
    QFETCH(bool, simulated);

    // Each simulated run also draws its own Monte Carlo histories, so it costs far more. Fewer
    // runs widen the tolerance below: the upper limit for p < 0.05 is about 9.4 % with 150 runs
    // and 7.7 % with 400.
    const int runs = simulated ? 150 : 400;
    const auto [below5, below1] = RejectionRates(runs, [&](int r) {
        // The history is drawn for all the eras and then cut to the one under test. Seeds 900 + r
        // differ from run to run.
        const UsableHistory history =
            PrepareHistory(test::FairHistory(eras, drawings, 900 + quint64(r)), eras, era);
        const ChiSquareTest test = FairnessTest(ComputeNumberFigures(history, BallKind(kind)));
        // On failure the QTest macros run a bare return, which would not compile in a lambda that
        // returns double. The inner lambda gives them a void function to leave; a failed check is
        // still recorded, and the outer lambda goes on to return p.
        [&] {
            QVERIFY(test.valid());
            QCOMPARE(test.simulations > 0, simulated);
        }();
        return test.p;
    });
    const QString rates =
        QStringLiteral("p < 0.05 in %1 %, p < 0.01 in %2 %").arg(below5 * 100).arg(below1 * 100);
    qInfo("%s", qPrintable(rates));
    // About the level, with room for chance (a binomial 2.5 standard deviations);
    // a Monte Carlo p of a small history takes few values and may come up less often.
    QVERIFY2(below5 <= 0.05 + 2.5 * std::sqrt(0.05 * 0.95 / runs), qPrintable(rates));
    // With 400 runs the limit is 0.01 + 0.0124 + 0.005, about 2.7 %. The extra 0.005 allows for so
    // few expected rejections, 4 in 400, being far from normally distributed.
    QVERIFY2(below1 <= 0.01 + 2.5 * std::sqrt(0.01 * 0.99 / runs) + 0.005, qPrintable(rates));
    // The lower limit holds for the chi-square p alone, at about 2.3 % with 400 runs; a simulated
    // p may fall below the level for the reason above.
    if (!simulated)
        QVERIFY2(below5 >= 0.05 - 2.5 * std::sqrt(0.05 * 0.95 / runs), qPrintable(rates));
}

void TestGameAnalysis::fairnessStatistic_data()
{
    QTest::addColumn<GameEras>("eras");
    QTest::addColumn<int>("kind");
    // The smallest number of drawings at which p comes from the chi-square distribution.
    QTest::addColumn<int>("asymptoticFrom");

    QTest::newRow("6/49+1same mains") << OneEra(QStringLiteral("6/49+1same")) << int(BallKind::Main) << 41;
    QTest::newRow("6/49+1same bonus") << OneEra(QStringLiteral("6/49+1same")) << int(BallKind::Bonus) << 245;
    QTest::newRow("5/50+2/12 stars") << OneEra(QStringLiteral("5/50+2/12")) << int(BallKind::Bonus) << 30;
    // 0 to 38 is 39 numbers, so five per drawing need 5·39/5 = 39 drawings. Counting the range as
    // 38 would show up here.
    QTest::newRow("numbers from 0") << OneEra(QStringLiteral("5/0-38")) << int(BallKind::Main) << 39;
}

void TestGameAnalysis::fairnessStatistic()
{
    QFETCH(GameEras, eras);
    QFETCH(int, kind);
    QFETCH(int, asymptoticFrom);

    const GameRules& rules = eras.current();
    QCOMPARE(AsymptoticFairnessFrom(BallKind(kind), rules), qsizetype(asymptoticFrom));
    // 600 drawings lie above the largest threshold of the rows, 245, so each row takes the
    // chi-square branch, as the check for 0 simulations below requires.
    const UsableHistory history = PrepareHistory(test::FairHistory(eras, 600, 77), eras);
    const ChiSquareTest test = FairnessTest(ComputeNumberFigures(history, BallKind(kind)));

    // The statistic worked out here: with k of N numbers per drawing, counts
    // against n·k/N scaled by (N−1)/(N−k); a same-drum bonus against the balls
    // each drawing's mains left, q = B/(N−K) each, scaled by (N−1)/(N(1−q)).
    const bool main = BallKind(kind) == BallKind::Main;
    const int low = main ? rules.mainLow : rules.bonusNumberLow();
    const int high = main ? rules.mainHigh : rules.bonusNumberHigh();
    // Both ends belong to the range, hence the + 1. The lists are indexed by n - low, so a game
    // from 0 and one from 1 both start at index 0.
    const int numbers = high - low + 1;
    const int k = main ? rules.mainCount : rules.bonusCount;
    const bool sameDrum = !main && rules.bonusDrum == BonusDrum::Same;
    QList<double> expected(numbers, 0.0);
    QList<int> observed(numbers, 0);
    for (const DrawingRecord& drawing : history.drawings) {
        // For the same-drum 6/49 the bonus is one of the 43 balls left, so q = 1/43; for its mains
        // it is 6/49. The expectation has to be added up drawing by drawing because the balls left
        // differ each time.
        const double q = sameDrum ? double(k) / (numbers - rules.mainCount) : double(k) / numbers;
        for (int n = low; n <= high; ++n) {
            if (!sameDrum || !drawing.main.contains(n))
                expected[n - low] += q;
        }
        // The conversion gives both arms of the conditional one type, so a single loop counts
        // mains or bonus balls.
        for (int n : main ? drawing.main : MainBalls::from(drawing.bonus))
            ++observed[n - low];
    }
    double statistic = 0;
    for (int i = 0; i < numbers; ++i)
        statistic += (observed[i] - expected[i]) * (observed[i] - expected[i]) / expected[i];
    const double q = double(k) / (numbers - rules.mainCount);
    // Balls of one drawing can't repeat, so the counts vary less than independent ones and the raw
    // sum averages N−k rather than N−1. For the mains of 6/49 the factor is 48/43, about 1.116;
    // for two stars of 12 it is 11/10. The same-drum factor is close to 1: 48/(49·42/43), about
    // 1.003.
    statistic *= sameDrum ? (numbers - 1) / (numbers * (1 - q)) : double(numbers - 1) / (numbers - k);

    QCOMPARE(test.degreesOfFreedom, numbers - 1);
    QCOMPARE(test.simulations, 0);
    // The tolerance is relative to the statistic, as the two sums may round differently.
    QVERIFY2(std::abs(test.statistic - statistic) < 1e-9 * statistic,
             qPrintable(QStringLiteral("%1 against %2").arg(test.statistic).arg(statistic)));
    QCOMPARE(test.p, ChiSquareUpperTail(statistic, numbers - 1));

    // Below the threshold the p is simulated; a history that repeats its first
    // drawing over and over is found unusual either way.
    const UsableHistory small = PrepareHistory(test::FairHistory(eras, asymptoticFrom - 1, 5), eras);
    // One drawing short of the threshold, such as 40 for the mains of 6/49, must already switch to
    // simulation, which pins the boundary from below.
    QCOMPARE(FairnessTest(ComputeNumberFigures(small, BallKind(kind))).simulations, FairnessSimulations);
    // A copy, so that the loop can overwrite its drawings while still reading the first one from
    // small.
    UsableHistory same = small;
    for (DrawingRecord& drawing : same.drawings) {
        drawing.main = small.drawings.first().main;
        drawing.bonus = small.drawings.first().bonus;
    }
    // With 40 copies of one 6/49 drawing, six numbers are counted 40 times and 43 never, against
    // 40·6/49 = 4.9 expected for each.
    QVERIFY(FairnessTest(ComputeNumberFigures(same, BallKind(kind))).p < 0.001);
}

// A game without a bonus gives empty figures, and the test of those must say why it is not valid
// rather than return some p. The mains of the same history stay testable.
void TestGameAnalysis::noBonusNothingToTest()
{
    const GameEras eras = OneEra(QStringLiteral("6/49"));
    const UsableHistory history = PrepareHistory(test::FairHistory(eras, 100, 1), eras);
    const NumberFigures bonus = ComputeNumberFigures(history, BallKind::Bonus);
    QVERIFY(bonus.numbers.isEmpty());
    const ChiSquareTest test = FairnessTest(bonus);
    QVERIFY(!test.valid() && test.noNumbers);
    QCOMPARE(FairnessSentence(QStringLiteral("Bonus"), test),
             QStringLiteral("Bonus: none are drawn in this game."));
    QVERIFY(FairnessTest(ComputeNumberFigures(history, BallKind::Main)).valid());
}

// Over several eras a number's expected count is the sum of its chance in each drawing, and a
// drawing whose range lacks the number adds nothing.
void TestGameAnalysis::figuresSpanningErasSumEachDrawing()
{
    const GameEras eras = test::TwoEras();
    const QList<DrawingRecord> stored = test::FairHistory(eras, 702, 11);
    const UsableHistory all = PrepareHistory(stored, eras, AllEras);
    qsizetype older = 0;
    for (const DrawingRecord& drawing : stored)
        older += drawing.GameDate < eras.era(1).from ? 1 : 0;
    const qsizetype newer = stored.size() - older;

    const NumberFigures main = ComputeNumberFigures(all, BallKind::Main);
    QCOMPARE(main.numbers.size(), 56);
    QCOMPARE(main.numbers.first().number, 1);
    // Number 1 is in both eras' ranges, 55 in the current era's only.
    QVERIFY(std::abs(main.numbers[0].expected - (older * 5.0 / 52 + newer * 5.0 / 56)) < 1e-9);
    // Index 54 is number 55, as the list starts at 1. It expects 180·5/56, about 16.1, while
    // number 1 expects about 50.2 + 16.1 = 66.3.
    QVERIFY(std::abs(main.numbers[54].expected - newer * 5.0 / 56) < 1e-9);
    const double p0 = 5.0 / 52, p1 = 5.0 / 56;
    // The drawings are independent, so their variances add and the root is taken last: √(45.4 +
    // 14.6), about 7.75. Adding the deviations of the two eras would give too much.
    QVERIFY(std::abs(main.numbers[0].deviation - std::sqrt(older * p0 * (1 - p0) + newer * p1 * (1 - p1))) <
            1e-9);
    int times55 = 0;
    for (const DrawingRecord& drawing : stored)
        times55 += drawing.main.contains(55) ? 1 : 0;
    QCOMPARE(main.numbers[54].count, times55);
    const NumberFigures bonus = ComputeNumberFigures(all, BallKind::Bonus);
    QCOMPARE(bonus.numbers.size(), 52);
    // Bonus number 1 is in both ranges, 48 and then 52 numbers: 522/48 + 180/52, about 14.3.
    QVERIFY(std::abs(bonus.numbers[0].expected - (older / 48.0 + newer / 52.0)) < 1e-9);

    // Fairness is never tested over a mixture of eras.
    const ChiSquareTest mixed = FairnessTest(main);
    // The mixed flag tells this refusal apart from the one for a game with no such balls.
    QVERIFY(!mixed.valid() && mixed.mixed);
}

// Recounts each ticket's results by hand from the stored drawings and compares the counts, the
// expectations and the skipped era with the report.
void TestGameAnalysis::ticketCheckSkipsErasItDoesNotFit()
{
    const GameEras eras = test::TwoEras();
    const QList<DrawingRecord> stored = test::FairHistory(eras, 702, 13);
    const UsableHistory all = PrepareHistory(stored, eras, AllEras);
    const Pick fitsBoth{{1, 2, 3, 4, 5}, {6}};
    // 55 is above the older era's highest main, 52, so this ticket could not have been played
    // then.
    const Pick currentOnly{{1, 2, 3, 4, 55}, {6}};

    for (const Pick& ticket : {fitsBoth, currentOnly}) {
        const TicketReport report = CheckTicket(all, ticket);
        OutcomeCounts counts{};
        OutcomeFigures expected{};
        int skipped = 0;
        // The current rules can index the outcomes of both eras because both draw five mains and
        // one bonus; only the ranges differ.
        const GameOutcomes outcomes(eras.current());
        for (const DrawingRecord& drawing : stored) {
            const bool older = drawing.GameDate < eras.era(1).from;
            // A skipped drawing must add to neither the counts nor the expectation, or the two
            // would no longer cover the same drawings.
            if (older && ticket.main.contains(55)) {
                ++skipped;
                continue;
            }
            int met = 0;
            for (int n : ticket.main)
                met += drawing.main.contains(n) ? 1 : 0;
            ++counts[outcomes.index(met, drawing.bonus[0] == ticket.bonus[0] ? 1 : 0)];
            // Each drawing expects what its own era's odds give.
            const double mainWays = double(Binomial(older ? 52 : 56, 5));
            const int range = older ? 52 : 56, bonusRange = older ? 48 : 52;
            for (int m = 0; m <= 5; ++m) {
                // The chance that exactly m of the five mains match: m from the ticket's five, the
                // rest from the other numbers. For m = 3 in the older era that is 10·1081/2598960,
                // about 0.0042.
                const double pm = double(Binomial(5, m) * Binomial(range - 5, 5 - m)) / mainWays;
                // The bonus has its own drum, so the chances multiply: 1/48 to meet it and 47/48
                // to miss it in the older era.
                expected[outcomes.index(m, 1)] += pm / bonusRange;
                expected[outcomes.index(m, 0)] += pm * (bonusRange - 1) / bonusRange;
            }
        }
        QCOMPARE(report.counts, counts);
        QCOMPARE(report.drawings, qsizetype(stored.size() - skipped));
        for (int i = 0; i < outcomes.count(); ++i)
            QVERIFY(std::abs(report.expected[i] - expected[i]) < 1e-9);
        if (skipped == 0) {
            QVERIFY(report.skipped.isEmpty());
        } else {
            // Skipped drawings are reported per era, so the 522 older ones make one entry.
            QCOMPARE(report.skipped.size(), 1);
            QCOMPARE(report.skipped.first().from, eras.era(0).from);
            QCOMPARE(report.skipped.first().drawings, skipped);
        }
    }
}

void TestGameAnalysis::sameDrumTicketCheck()
{
    const GameEras eras = OneEra(QStringLiteral("6/49+1same"));
    const QList<DrawingRecord> stored = test::FairHistory(eras, 3000, 21);
    const UsableHistory history = PrepareHistory(stored, eras);
    // No bonus of its own: in a same-drum game the six mains also play for the bonus ball.
    const Pick ticket{{3, 9, 17, 25, 33, 41}, {}};
    const TicketReport report = CheckTicket(history, ticket);
    const GameOutcomes outcomes(eras.current());
    OutcomeCounts counts{};
    int notable = 0;
    for (const DrawingRecord& drawing : stored) {
        int met = 0;
        for (int n : ticket.main)
            met += drawing.main.contains(n) ? 1 : 0;
        // The bonus is met when one of the ticket's numbers is the drawn bonus.
        const int bonusMet = ticket.main.contains(drawing.bonus[0]) ? 1 : 0;
        ++counts[outcomes.index(met, bonusMet)];
        // The hits list holds drawings with at least three mains or the bonus met. One with both
        // counts once.
        notable += met >= 3 || bonusMet > 0 ? 1 : 0;
    }
    QCOMPARE(report.counts, counts);
    QCOMPARE(report.hits.size(), notable);
    QVERIFY(report.skipped.isEmpty());
    // Each drawing's outcome chances add up to 1, so the expectations over 3000 drawings must
    // total 3000.
    const double sum = std::accumulate(report.expected.begin(), report.expected.end(), 0.0);
    QVERIFY(std::abs(sum - 3000) < 1e-6);
}

void TestGameAnalysis::ticketTexts_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("message");
    // The position of the refused text, counted from 0 with the bonus texts after the mains; -1
    // when no single text is refused, as for a duplicate or a wrong count.
    QTest::addColumn<int>("refused");

    const auto texts = [](const char* line) { return QString::fromLatin1(line).split(QLatin1Char(' ')); };
    QTest::newRow("two stars") << "5/50+2/12" << texts("1 2 3 4 50 12 1") << QString() << -1;
    // The second star is the seventh text, so index 6, while the message counts stars from 1.
    QTest::newRow("a star too high") << "5/50+2/12" << texts("1 2 3 4 5 1 13")
                                     << "Star 2: Only Star Numbers from 1 - 12 are allowed!" << 6;
    QTest::newRow("a main too high") << "5/50+2/12" << texts("1 2 3 4 51 1 2")
                                     << "Ball # 5:  Only Numbers from 1 - 50 are allowed!" << 4;
    QTest::newRow("the same star twice") << "5/50+2/12" << texts("1 2 3 4 5 7 7")
                                         << "You entered a duplicate number - please correct the error" << -1;
    // Mains and stars come from separate drums, so a 5 in each is no duplicate.
    QTest::newRow("a main and a star alike") << "5/50+2/12" << texts("1 2 3 4 5 5 7") << QString() << -1;
    QTest::newRow("too few") << "5/50+2/12" << texts("1 2 3 4 5 7")
                             << "A ticket of Test Game holds 5 main numbers and 2 Star number(s)." << -1;
    // Six texts are a full ticket here although the game draws a bonus, as the ticket picks none.
    QTest::newRow("same drum: no bonus") << "6/49+1same" << texts("1 2 3 4 5 49") << QString() << -1;
    QTest::newRow("from 0") << "5/0-38" << texts("0 1 2 3 38") << QString() << -1;
}

void TestGameAnalysis::ticketTexts()
{
    QFETCH(QString, gameShape);
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QFETCH(int, refused);

    const GameRules rules = test::Game(gameShape, QStringLiteral("Test Game"), QStringLiteral("Star"));
    const TicketVerdict verdict = CheckTicketTexts(texts, rules);
    QCOMPARE(verdict.message, message);
    QCOMPARE(verdict.refused, refused);
    if (message.isEmpty()) {
        QCOMPARE(verdict.ticket.main.size(), rules.mainCount);
        QCOMPARE(verdict.ticket.bonus.size(), rules.ticketBonusCount());
        QVERIFY(TicketFits(verdict.ticket, rules));
        // The rows list their mains in ascending order, so the first text is also the lowest main.
        // In the row from 0 this shows that a 0 is kept as a number.
        QCOMPARE(verdict.ticket.main[0], texts[0].toInt());
    }
}

void TestGameAnalysis::backtestOfAnotherGame_data()
{
    QTest::addColumn<GameEras>("eras");
    QTest::addColumn<int>("method");

    QTest::newRow("6/49+1same quick") << OneEra(QStringLiteral("6/49+1same")) << int(PickMethod::Quick);
    QTest::newRow("6/49+1same super") << OneEra(QStringLiteral("6/49+1same")) << int(PickMethod::Super);
    QTest::newRow("5/50+2/12 super") << OneEra(QStringLiteral("5/50+2/12")) << int(PickMethod::Super);
    QTest::newRow("two eras, older, quick") << test::TwoEras() << int(PickMethod::Quick);
}

// Checks a whole backtest against a recount from its kept tickets, then repeats it to see that the
// seed decides the result.
void TestGameAnalysis::backtestOfAnotherGame()
{
    QFETCH(GameEras, eras);
    QFETCH(int, method);

    // Era 0 is the older one of the two eras and the sole one of the other rows. The 400 drawings
    // all fall within the older era's 522.
    const UsableHistory history = PrepareHistory(test::FairHistory(eras, 400, 3), eras, 0);
    BacktestOptions options;
    options.method = PickMethod(method);
    options.ticketsPerDrawing = 5;
    options.seed = 42;
    // Without the kept tickets there would be no list for the recount below to go through.
    options.keepTickets = true;
    options.redraws = 99;
    const BacktestResult result = RunBacktest(history, options);
    const GameRules& rules = history.rules();
    QCOMPARE(result.rules, rules);
    // The starting drawing is itself played, hence the + 1; each drawing played gets five tickets.
    QCOMPARE(result.tickets, qint64(history.size() - DefaultBacktestStart + 1) * 5);

    // Every ticket is one of the game's, tallied against its drawing.
    const GameOutcomes outcomes(rules);
    OutcomeCounts counts{};
    for (qsizetype t = 0; t < result.ticketList.size(); ++t) {
        const Pick& ticket = result.ticketList[t];
        QVERIFY(TicketFits(ticket, rules));
        // The tickets lie in drawing order, five per drawing, so t / 5 steps through the drawings:
        // ticket 7 belongs to the second one played. The 5 must match ticketsPerDrawing.
        counts[outcomes.match(ticket, history.drawings[result.firstIndex + t / 5])]++;
    }
    QCOMPARE(result.counts, counts);
    const double expected = std::accumulate(result.expected.begin(), result.expected.end(), 0.0);
    // Each ticket has exactly one outcome, so the expected counts must total the number of
    // tickets.
    QVERIFY(std::abs(expected - double(result.tickets)) < 1e-6);
    QVERIFY(result.fit.test.valid());
    QCOMPARE(result.fit.redraws, 99);
    // The same seed gives the same run.
    QCOMPARE(RunBacktest(history, options).fit.test.p, result.fit.test.p);
}

void TestGameAnalysis::backtestFitIsCalibrated_data()
{
    QTest::addColumn<GameEras>("eras");
    QTest::addColumn<int>("era");
    QTest::addColumn<int>("method");

    // Fair histories: the picks can do no better than chance, so p < 0.05 must
    // come up in about 5 % of runs, whatever the game or era.
    QTest::newRow("6/49+1same, Super Pick")
        << OneEra(QStringLiteral("6/49+1same")) << 0 << int(PickMethod::Super);
    QTest::newRow("5/50+2/12, Super Pick")
        << OneEra(QStringLiteral("5/50+2/12")) << 0 << int(PickMethod::Super);
    QTest::newRow("two eras, older, Quick Pick") << test::TwoEras() << 0 << int(PickMethod::Quick);
}

void TestGameAnalysis::backtestFitIsCalibrated()
{
    QFETCH(GameEras, eras);
    QFETCH(int, era);
    QFETCH(int, method);
    constexpr int Runs = 200;
    const auto [below5, below1] = RejectionRates(Runs, [&](int r) {
        // The history and the picks get different seeds, 3000 + r and r, and both change with the
        // run.
        const UsableHistory history =
            PrepareHistory(test::FairHistory(eras, 160, 3000 + quint64(r)), eras, era);
        BacktestOptions options;
        options.method = PickMethod(method);
        options.ticketsPerDrawing = 20;
        options.seed = quint64(r);
        options.redraws = 99;
        return RunBacktest(history, options).fit.test.p;
    });
    const QString rates =
        QStringLiteral("p < 0.05 in %1 %, p < 0.01 in %2 %").arg(below5 * 100).arg(below1 * 100);
    qInfo("%s", qPrintable(rates));
    // Of 200 runs about 10 should fall below 0.05, with a standard deviation near 3.1; the limits
    // accept 2 to 20. The lower one catches a fit test that hardly ever rejects.
    QVERIFY2(below5 >= 0.01 && below5 <= 0.10, qPrintable(rates));
    // At most 7 of the 200 runs, where about 2 are expected.
    QVERIFY2(below1 <= 0.035, qPrintable(rates));
}

// Runs the slots under a QCoreApplication, with no display needed. The moc file is included below
// because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestGameAnalysis)
#include "test_game_analysis.moc"
