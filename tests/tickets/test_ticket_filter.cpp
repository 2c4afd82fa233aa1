// Filters on tickets: what they keep, counted exactly; the Quick Pick drawn
// from what they keep; the expected value of a ticket.
#include "domain/RandomSource.h"
#include "tickets/FilterCount.h"
#include "tickets/TicketValue.h"

#include <QTest>
#include <cmath>
#include <map>

using namespace lumo;

namespace {

NumberSet Mask(std::initializer_list<int> numbers)
{
    return NumberSet::of(numbers);
}

// A set held in a table's column as its bits (every Lumoria number is below 64).
qint64 Bits(const NumberSet& set)
{
    return static_cast<qint64>(set.lowWord());
}

// The inverse of Bits: bit n stands for number n, so 8 + 16384 = 16392 gives back 3 and 14.
NumberSet FromBits(qint64 bits)
{
    NumberSet set;
    for (int n = 0; n < 64; ++n) {
        if (static_cast<quint64>(bits) >> n & 1)
            set.add(n);
    }
    return set;
}

// For filter texts that must parse: a refusal ends the whole test program with the parser's
// message. QVERIFY can't serve here, since on failure it returns without a value. Tests of the
// parser itself call ParseTicketFilter directly.
TicketFilter Filter(const char* filterText)
{
    const auto filter = ParseTicketFilter(QString::fromLatin1(filterText));
    if (!filter)
        qFatal("%s: %s", filterText, qPrintable(filter.error()));
    return *filter;
}

// Every combination of five main numbers looked at through keepsMains, which
// counts each condition on the whole ticket: a second way to the count that
// shares nothing with the walk's pruning.
qint64 BruteForceCount(const TicketFilter& filter, const NumberSet& latest)
{
    // Each loop starts above the number before it and stops where the later ones still have room,
    // so each of the 3,819,816 combinations comes up once, in ascending order.
    qint64 kept = 0;
    for (int a = 1; a <= 52; ++a)
        for (int b = a + 1; b <= 53; ++b)
            for (int c = b + 1; c <= 54; ++c)
                for (int d = c + 1; d <= 55; ++d)
                    for (int e = d + 1; e <= 56; ++e)
                        kept += filter.keepsMains(Mask({a, b, c, d, e}), latest) ? 1 : 0;
    return kept;
}

// The chi-square statistic of counts against equal cells.
double ChiSquare(const std::map<QString, int>& counts, int cells, int draws)
{
    const double expected = static_cast<double>(draws) / cells;
    // A cell never drawn has no entry in the map, yet it adds (0 − expected)² / expected, which is
    // just expected. With 100 expected, one missing cell adds 100.
    double statistic = (cells - static_cast<int>(counts.size())) * expected; // cells never drawn
    for (const auto& [ticket, count] : counts)
        statistic += (count - expected) * (count - expected) / expected;
    return statistic;
}

// Gives a text such as "1 2 3 4 9+2". The numbers are taken in the order the pick holds them, so
// one combination has one key only while picks come sorted, which filteredQuickPickKeepsOnlyKept
// checks.
QString TicketKey(const Pick& pick)
{
    QStringList texts;
    for (int n : pick.main)
        texts << QString::number(n);
    return texts.join(QLatin1Char(' ')) + QLatin1Char('+') + QString::number(pick.bonus.value(0));
}

UsableHistory History(const QList<DrawingRecord>& drawings)
{
    return PrepareHistory(drawings);
}

} // namespace

// The count of kept combinations is checked two ways, against closed formulas and by brute force,
// and CountKeptMains then serves as the yardstick for the Quick Pick's own count. Random draws use
// fixed seeds, so a result repeats from run to run.
class TestTicketFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closedFormCounts_data();
    void closedFormCounts();
    void bruteForceCounts_data();
    void bruteForceCounts();
    void refusals_data();
    void refusals();
    void conditionsTextReadsBack();
    void drawingsPassed();
    void keepsNothing();
    void filteredQuickPickKeepsOnlyKept();
    void filteredQuickPickIsUniform();
    void ticketValue_data();
    void ticketValue();
};

// Every expected count comes from a formula or a hand count. For decade<=1 one decade of six is
// left out: without the 9 there are 7 · 10,000 ways, without the 7 there are 9 · 10,000, and
// without one of the four tens 9 · 7 · 1,000 each, so 70,000 + 90,000 + 252,000 = 412,000.
void TestTicketFilter::closedFormCounts_data()
{
    QTest::addColumn<QString>("filterText");
    // The latest drawing as bits; 0 is the empty set, enough for rows without a last<=N condition.
    QTest::addColumn<qint64>("latest");
    QTest::addColumn<qint64>("expected");
    // 28 odd and 28 even numbers; 28 low (1-28) and 28 high.
    for (int k = 0; k <= 5; ++k) {
        // Choose k from one half and the rest from the other: for k = 2 that is 378 · 3,276 =
        // 1,238,328. Odd/even and low/high both split the numbers 28 to 28, so one figure serves
        // both rows.
        const qint64 ways = Binomial(28, k) * Binomial(28, 5 - k);
        QTest::addRow("odd=%d", k) << QStringLiteral("odd=%1").arg(k) << qint64(0) << ways;
        QTest::addRow("low=%d", k) << QStringLiteral("low=%1").arg(k) << qint64(0) << ways;
    }
    QTest::newRow("nothing set") << QString() << qint64(0) << GameRules::Lumoria().mainCombinations();
    QTest::newRow("odd=0..5") << QStringLiteral("odd=0..5") << qint64(0)
                              << GameRules::Lumoria().mainCombinations();
    // The included number is fixed and the other four come from the 55 left.
    QTest::newRow("include one") << QStringLiteral("include=7") << qint64(0) << Binomial(55, 4);
    QTest::newRow("include five") << QStringLiteral("include=1 2 3 4 5") << qint64(0) << qint64(1);
    // Ten numbers are named, leaving 46 to choose from.
    QTest::newRow("exclude ten") << QStringLiteral("exclude=1 2 3 4 5 6 7 8 9 56") << qint64(0)
                                 << Binomial(46, 5);
    // No two numbers in a row: choose 5 of 52 and spread them out.
    QTest::newRow("consecutive<=0") << QStringLiteral("consecutive<=0") << qint64(0) << Binomial(52, 5);
    // One from each of five of the decades of 9, 10, 10, 10, 10 and 7 numbers.
    QTest::newRow("decade<=1") << QStringLiteral("decade<=1") << qint64(0) << qint64(412000);
    // None of the latest five may come back, so all five are chosen from the other 51.
    QTest::newRow("last<=0") << QStringLiteral("last<=0") << Bits(Mask({3, 14, 25, 36, 47}))
                             << Binomial(51, 5);
    // Only the latest combination itself shares all five numbers, so just one is lost.
    QTest::newRow("last<=4") << QStringLiteral("last<=4") << Bits(Mask({3, 14, 25, 36, 47}))
                             << GameRules::Lumoria().mainCombinations() - 1;
    // The smallest sum is 1+2+3+4+5 = 15 and the largest 52+53+54+55+56 = 270, each reached in one
    // way. A sum of 16 also has a single way, 1 2 3 4 6.
    QTest::newRow("sum=15") << QStringLiteral("sum=15") << qint64(0) << qint64(1);
    QTest::newRow("sum=270") << QStringLiteral("sum=270") << qint64(0) << qint64(1);
    QTest::newRow("sum=16") << QStringLiteral("sum=16") << qint64(0) << qint64(1);
    // Lumo Balls leave the main count alone.
    QTest::newRow("lumoball") << QStringLiteral("lumoball=3..9,lumoball-exclude=4") << qint64(0)
                              << GameRules::Lumoria().mainCombinations();
}

void TestTicketFilter::closedFormCounts()
{
    QFETCH(QString, filterText);
    QFETCH(qint64, latest);
    QFETCH(qint64, expected);
    const auto filter = ParseTicketFilter(filterText);
    QVERIFY2(filter.ok(), qPrintable(filter.error()));
    QCOMPARE(CountKeptMains(*filter, FromBits(latest)), expected);
}

// Conditions with no simple formula, most of them on the sum: its middle, both ends of its range
// from 15 to 270, a single value, and sums joined with other conditions.
void TestTicketFilter::bruteForceCounts_data()
{
    QTest::addColumn<QString>("filterText");
    QTest::newRow("sum middle") << QStringLiteral("sum=120..160");
    QTest::newRow("sum low end") << QStringLiteral("sum=15..40");
    QTest::newRow("sum high end") << QStringLiteral("sum=250..270");
    QTest::newRow("sum one value") << QStringLiteral("sum=143");
    QTest::newRow("sum odd low") << QStringLiteral("sum=100..180,odd=2..3,low=1..4");
    QTest::newRow("decade consecutive last") << QStringLiteral("decade<=2,consecutive<=1,last<=1");
    // 9 and 40 already make 49, so the other three must add up to between 41 and 101 without using
    // 10, 11 or 12.
    QTest::newRow("include exclude sum") << QStringLiteral("include=9 40,exclude=10 11 12,sum=90..150");
    // 50 and 55 make 105, leaving 75 to 95 for three more numbers. 55 is the one odd number
    // allowed, so those three must all be even.
    QTest::newRow("include high sum") << QStringLiteral("include=50 55,sum=180..200,odd=1");
}

void TestTicketFilter::bruteForceCounts()
{
    QFETCH(QString, filterText);
    const auto filter = ParseTicketFilter(filterText);
    QVERIFY2(filter.ok(), qPrintable(filter.error()));
    const NumberSet latest = Mask({5, 6, 22, 41, 50});
    const qint64 kept = CountKeptMains(*filter, latest);
    // Two counts of zero would agree and prove nothing, so each row has to keep something.
    QVERIFY(kept > 0);
    QCOMPARE(kept, BruteForceCount(*filter, latest));
}

// The message column holds only a telling fragment, which refusals looks for inside the full
// error, so the wording around it can change freely.
void TestTicketFilter::refusals_data()
{
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<QString>("message");
    QTest::newRow("no condition") << QStringLiteral("sum") << QStringLiteral("is not a condition");
    QTest::newRow("unknown name") << QStringLiteral("even=2") << QStringLiteral("\"even\" is unknown");
    // Conditions come in two forms, a range written with = and an upper limit written with <=. The
    // error for the wrong form shows the right one.
    QTest::newRow("range as at most") << QStringLiteral("sum<=100") << QStringLiteral("Write sum as sum=");
    QTest::newRow("at most as range")
        << QStringLiteral("decade=2") << QStringLiteral("Write decade as decade<=N");
    QTest::newRow("given twice") << QStringLiteral("odd=2,odd=3") << QStringLiteral("odd is given twice");
    QTest::newRow("not a range") << QStringLiteral("sum=a..b") << QStringLiteral("needs a number or a range");
    QTest::newRow("negative") << QStringLiteral("odd=-1") << QStringLiteral("needs a number or a range");
    QTest::newRow("backwards") << QStringLiteral("sum=200..100") << QStringLiteral("runs backwards");
    // A range is refused even if only one end lies outside: 100 is a possible sum, but 10 is below
    // the least, 15.
    QTest::newRow("sum outside") << QStringLiteral("sum=10..100") << QStringLiteral("outside the game");
    QTest::newRow("odd outside") << QStringLiteral("odd=6") << QStringLiteral("outside the game");
    // Lumo Balls run from 1 to 52, so 0 here and 53 in the next row lie just beyond the two ends.
    QTest::newRow("lumoball outside")
        << QStringLiteral("lumoball=0..5") << QStringLiteral("outside the game");
    QTest::newRow("lumoball above") << QStringLiteral("lumoball=53") << QStringLiteral("outside the game");
    QTest::newRow("decade too many") << QStringLiteral("decade<=6") << QStringLiteral("from 0 to 5");
    // Five numbers have only four neighbouring pairs, hence a limit of 4 where decade and last go
    // up to 5.
    QTest::newRow("consecutive too many")
        << QStringLiteral("consecutive<=5") << QStringLiteral("from 0 to 4");
    QTest::newRow("last not a number") << QStringLiteral("last<=x") << QStringLiteral("from 0 to 5");
    QTest::newRow("include outside") << QStringLiteral("include=57") << QStringLiteral("not a main number");
    QTest::newRow("include zero") << QStringLiteral("include=0") << QStringLiteral("not a main number");
    QTest::newRow("include empty") << QStringLiteral("include=") << QStringLiteral("at least one number");
    QTest::newRow("include six") << QStringLiteral("include=1 2 3 4 5 6") << QStringLiteral("only five");
    QTest::newRow("include twice") << QStringLiteral("include=4 4") << QStringLiteral("names 4 twice");
    QTest::newRow("lumoball exclude outside")
        << QStringLiteral("lumoball-exclude=53") << QStringLiteral("not a Lumo Ball");
    // Each list is valid by itself; the clash shows only when the two are compared.
    QTest::newRow("included and excluded")
        << QStringLiteral("include=8 9,exclude=9") << QStringLiteral("9 is both included and excluded");
    // Two commas in a row leave an empty part, which is refused, not skipped.
    QTest::newRow("empty part") << QStringLiteral("odd=2,,low=3") << QStringLiteral("is not a condition");
}

void TestTicketFilter::refusals()
{
    QFETCH(QString, filterText);
    QFETCH(QString, message);
    const auto filter = ParseTicketFilter(filterText);
    QVERIFY(!filter.ok());
    QVERIFY2(filter.error().contains(message), qPrintable(filter.error()));
}

void TestTicketFilter::conditionsTextReadsBack()
{
    // The conditions stand out of order, with stray spaces and numbers in descending order, to
    // show that the text written back doesn't depend on how the filter was typed.
    const TicketFilter filter = Filter("lumoball-exclude=9 4, sum=100..180 ,odd=2,low=1..3,decade<=2,"
                                       "consecutive<=1,last<=2,include=40 3,exclude=56,lumoball=2..20");
    QCOMPARE(filter.conditionsText(),
             QStringLiteral("sum=100..180,odd=2,low=1..3,decade<=2,consecutive<=1,last<=2,"
                            "include=3 40,exclude=56,lumoball=2..20,lumoball-exclude=4 9"));
    // Reading the text back must give an equal filter. The buffer behind qPrintable lives until
    // the end of the full expression, so Filter may use its pointer.
    QCOMPARE(Filter(qPrintable(filter.conditionsText())), filter);
    // A filter without conditions and the empty text stand for each other in both directions.
    QCOMPARE(TicketFilter{}.conditionsText(), QString());
    QCOMPARE(Filter(""), TicketFilter{});
}

void TestTicketFilter::drawingsPassed()
{
    // In store order, the latest date second. The kept count's last<=N compares
    // with 1 2 3 4 5; each drawing's with the drawing before it by date: 1/9
    // shares nothing with 1/5, 1/12 three with 1/9, 1/5 has none before it.
    const UsableHistory history = History({
        {QDate(2024, 1, 5), 10, 20, 30, 40, 50, 7},
        {QDate(2024, 1, 12), 1, 2, 3, 4, 5, 8},
        {QDate(2024, 1, 9), 1, 2, 3, 44, 55, 9},
        {QDate(2024, 1, 2), 11, 22, 33, 44, 55, 60}, // not usable: Lumo Ball 60
    });
    // The latest drawing is found by date, not by place in the list: 1/12 is neither first nor
    // last here.
    QCOMPARE(LatestDrawingMask(history), Mask({1, 2, 3, 4, 5}));
    struct Case
    {
        const char* filterText;
        qint64 passed;
    };
    // Some cases traced: consecutive<=2 passes 1/5 with no pair and 1/9 with two (1 2 and 2 3),
    // but not 1/12 with four. sum=150 fits only 10+20+30+40+50. lumoball-exclude=7 9 leaves only
    // 1/12 with its 8. last<=3 lets 1/12 through as well, which shares exactly three with 1/9.
    for (const Case& check :
         {Case{"", 3}, Case{"last<=0", 2}, Case{"last<=2", 2}, Case{"last<=3", 3}, Case{"lumoball=8..9", 2},
          Case{"lumoball-exclude=7 9", 1}, Case{"consecutive<=2", 2}, Case{"sum=150", 1},
          Case{"decade<=1,lumoball=7", 1}}) {
        const FilterReport report = ReportFilter(Filter(check.filterText), history);
        // The drawing with Lumo Ball 60 is left out of the total as well as of those passed.
        QCOMPARE(report.drawings, qint64(3));
        QVERIFY2(report.drawingsPassed == check.passed, check.filterText);
        QCOMPARE(*report.drawingsShare(), check.passed / 3.0);
    }
    // With no drawings there is no share at all, rather than a zero or a division by zero.
    const FilterReport none = ReportFilter(Filter("odd=3"), History({}));
    QVERIFY(!none.drawingsShare());
}

void TestTicketFilter::keepsNothing()
{
    struct Case
    {
        const char* filterText;
        bool empty;
        const char* message;
    };
    const UsableHistory empty = History({});
    const UsableHistory one = History({{QDate(2024, 1, 5), 10, 20, 30, 40, 50, 7}});
    // Why each keeps nothing: a sum of 15 means 1 2 3 4 5, which has three odd numbers; the one
    // Lumo Ball allowed is also excluded; 1 and 2 share a decade; and last<=2 has no drawing to
    // compare with.
    for (const Case& check : {Case{"sum=15,odd=0", false, "none of the 3,819,816"},
                              Case{"lumoball=5,lumoball-exclude=5", false, "no Lumo Ball"},
                              Case{"include=1 2,decade<=1", false, "none of the 3,819,816"},
                              Case{"last<=2", true, "history holds none"}}) {
        const TicketFilter filter = Filter(check.filterText);
        const UsableHistory& history = check.empty ? empty : one;
        const QString refusal = FilterRefusal(filter, ReportFilter(filter, history), history);
        QVERIFY2(refusal.contains(QLatin1String(check.message)), qPrintable(refusal));
        // FilteredQuickPick::make is given only the mask, not the history, so the case of an empty
        // history is checked through FilterRefusal alone. For the others both must give the same
        // reason.
        if (!check.empty) {
            const auto picks = FilteredQuickPick::make(filter, LatestDrawingMask(history));
            QVERIFY(!picks.ok());
            QVERIFY2(picks.error().contains(QLatin1String(check.message)), qPrintable(picks.error()));
        }
    }
    // The same last<=2 is accepted once there is one drawing; an empty text means no refusal.
    QVERIFY(FilterRefusal(Filter("last<=2"), ReportFilter(Filter("last<=2"), one), one).isEmpty());
}

void TestTicketFilter::filteredQuickPickKeepsOnlyKept()
{
    const NumberSet latest = Mask({5, 6, 22, 41, 50});
    // Every kind of condition but include and low is set at once, so a draw that missed one of
    // them would soon give a ticket outside the filter.
    const TicketFilter filter = Filter("sum=100..120,odd=2,decade<=2,last<=1,exclude=33,lumoball=40..52,"
                                       "lumoball-exclude=44");
    const auto picks = FilteredQuickPick::make(filter, latest);
    QVERIFY(picks.ok());
    QCOMPARE(picks->keptMains(), CountKeptMains(filter, latest));
    // 40 to 52 are 13 Lumo Balls; without 44 there are 12.
    QCOMPARE(picks->lumoBallsKept(), 12);
    RandomSource random(20261216);
    for (int i = 0; i < 2000; ++i) {
        const Pick pick = picks->draw(random);
        QVERIFY(std::ranges::is_sorted(pick.main));
        // In a sorted list equal numbers stand side by side, so looking at neighbours finds any
        // repeat. This has to be tested on the list, because the NumberSet built below would merge
        // a repeat.
        QVERIFY(std::ranges::adjacent_find(pick.main) == pick.main.end());
        QVERIFY2(filter.keepsMains(NumberSet::of(pick.main), latest), qPrintable(TicketKey(pick)));
        QVERIFY2(filter.keepsLumoBall(pick.bonus.value(0)), qPrintable(TicketKey(pick)));
    }
}

void TestTicketFilter::filteredQuickPickIsUniform()
{
    // 1 2 3 4 and a fifth number from 5 to 15 (sum at most 25): 11
    // combinations; 3 Lumo Balls: 33 tickets, each to be equally likely.
    const TicketFilter filter = Filter("include=1 2 3 4,sum=15..25,lumoball=1..3");
    // The filter has no last<=N condition, so an empty set will do for the latest drawing.
    const auto picks = FilteredQuickPick::make(filter, NumberSet());
    QVERIFY(picks.ok());
    constexpr int cells = 33;
    QCOMPARE(picks->keptMains() * picks->lumoBallsKept(), qint64(cells));

    // Pearson's statistic of 3,300 tickets (100 expected in each cell) against
    // chi-square with 32 degrees of freedom, whose upper 5 % point is 46.194.
    // A fair draw goes over it in about 5 % of runs: of 200 runs (seeds 1 to
    // 200, so the figure never changes), 10 on average, and 2 to 22 is more than
    // three and a half standard deviations either way. A draw that favoured
    // some tickets, or left one out, would go over it in most runs.
    constexpr int runs = 200;
    constexpr int draws = 3300;
    constexpr double critical = 46.194;
    int over = 0;
    // Pooling the runs sharpens the test. A cell drawn 1 % too often adds 1² / 100 = 0.01 to the
    // statistic of one run, but 200² / 20,000 = 2 to that of all runs together.
    std::map<QString, int> all;
    for (int seed = 1; seed <= runs; ++seed) {
        RandomSource random(static_cast<quint64>(seed));
        std::map<QString, int> counts;
        for (int i = 0; i < draws; ++i) {
            const QString key = TicketKey(picks->draw(random));
            ++counts[key];
            ++all[key];
        }
        // Every ticket must turn up in every run. A fair draw misses a given one with chance
        // (32/33)^3300, about e^−101, so a missing cell means the draw can't reach it.
        QCOMPARE(static_cast<int>(counts.size()), cells);
        over += ChiSquare(counts, cells, draws) > critical ? 1 : 0;
    }
    // The lower bound matters too: a draw that went through the tickets in turn would hit each
    // cell 100 times, score 0 in every run and never go over.
    QVERIFY2(over >= 2 && over <= 22, qPrintable(QString::number(over)));
    // All 660,000 together: a small bias would show here.
    QVERIFY2(ChiSquare(all, cells, runs * draws) < 62.5,
             qPrintable(QString::number(ChiSquare(all, cells, runs * draws)))); // upper 0.1 % point
}

// In the formulas below, F is the cash factor, J the jackpot, T the tickets sold, and λ = T /
// 198,630,432 the average number of jackpot winners, where 198,630,432 = 3,819,816 · 52. 1 − e^−λ
// is nearly the chance that somebody wins, so F·J times it, divided by T, is what one ticket can
// expect of the jackpot.
void TestTicketFilter::ticketValue_data()
{
    QTest::addColumn<double>("jackpot");
    QTest::addColumn<double>("sales");
    QTest::addColumn<double>("cashFactor");
    QTest::addColumn<double>("jackpotPart");
    // λ = 1: F·J·(1 − 1/e) / T.
    QTest::newRow("lambda one") << 198630432.0 << 198630432.0 << 1.0 << 0.6321205588285577;
    // One ticket sold: it wins the whole jackpot when it hits, so the part is
    // F·J / 198,630,432 less a sliver: 0.5 − 1/(4·198,630,432).
    QTest::newRow("one ticket sold") << 198630432.0 << 1.0 << 0.5 << 0.49999999874138124;
    // λ = 2, cash factor 0.6: 0.6 · 2e8 · (1 − e^−2) / 397,260,864.
    QTest::newRow("lambda two") << 2e8 << 397260864.0 << 0.6 << 0.2611879885847665;
    // Without a jackpot its part is exactly 0, and the total comes down to the fixed prizes.
    QTest::newRow("no jackpot") << 0.0 << 1000.0 << 1.0 << 0.0;
}

void TestTicketFilter::ticketValue()
{
    QFETCH(double, jackpot);
    QFETCH(double, sales);
    QFETCH(double, cashFactor);
    QFETCH(double, jackpotPart);
    // Only the three jackpot figures are set; the prizes keep their defaults, on which fixedTotal
    // below rests.
    ValueInput input;
    input.jackpot = jackpot;
    input.sales = sales;
    input.cashFactor = cashFactor;
    const TicketValue value = ComputeTicketValue(input);
    QVERIFY2(std::abs(value.jackpotPart - jackpotPart) <= 1e-13,
             qPrintable(QString::number(value.jackpotPart, 'g', 17)));
    // The default prizes: 250,000 for 5, 10,000 for 4+LB, 150 for 4 and 3+LB,
    // 10 for 2+LB, 7 for 3, 3 for 1+LB, 2 for 0+LB, each times its chance.
    constexpr double fixedTotal = 0.17240117566677798;
    // The fixed prizes don't depend on jackpot, sales or cash factor, so one constant holds for
    // every row.
    QVERIFY(std::abs(value.total - (fixedTotal + jackpotPart)) <= 1e-12);
    QCOMPARE(value.fixedParts[0].outcome, GameOutcomes(GameRules::Lumoria()).index(5, 0));
    QCOMPARE(value.fixedParts[0].prize, 250000.0);
    // Five right numbers and any of the 51 wrong Lumo Balls: 51 tickets out of 198,630,432. The
    // jackpot itself is not the first entry, as it is counted apart in jackpotPart.
    QCOMPARE(value.fixedParts[0].probability, 51.0 / 198630432.0);
    // Nothing matched at all still has its entry, with a prize of 0.
    QCOMPARE(value.fixedParts[10].outcome, GameOutcomes(GameRules::Lumoria()).index(0, 0));
    QCOMPARE(value.fixedParts[10].prize, 0.0);
    // Only the Lumo Ball is right: all five main numbers come from the 51 not drawn, 2,349,060
    // ways, which at a prize of 2 is worth about 0.0237 a ticket.
    QCOMPARE(value.fixedParts[9].expected, 2.0 * Binomial(51, 5) / 198630432.0);
}

QTEST_GUILESS_MAIN(TestTicketFilter)
#include "test_ticket_filter.moc"
