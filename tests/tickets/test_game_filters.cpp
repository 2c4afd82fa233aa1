// Filters and the value of a ticket for games other than Lumoria: counts
// checked against a brute force that shares nothing with the walk, the bonus
// numbers a ticket picks (two, or none for a same-drum bonus), drawings of an
// era of another shape left out, and the outcomes of each game's rules.
#include "domain/RandomSource.h"
#include "tickets/FilterCount.h"
#include "tickets/TicketValue.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

using namespace lumo;

namespace {

GameRules Rules(const char* gameShape)
{
    GameRules rules;
    if (const QString problem = ReadGameShape(QString::fromLatin1(gameShape), rules); !problem.isEmpty())
        qFatal("%s: %s", gameShape, qPrintable(problem));
    return rules;
}

TicketFilter Filter(const GameRules& rules, const char* filterText)
{
    const auto filter = ParseTicketFilter(QString::fromLatin1(filterText), rules);
    if (!filter)
        qFatal("%s: %s", filterText, qPrintable(filter.error()));
    return *filter;
}

// The conditions of a filter text worked out on a ticket's numbers directly,
// with none of the filter's code: the brute force's own reading of the words.
struct Conditions
{
    int sumMin = 0, sumMax = 1 << 20;
    int oddMin = 0, oddMax = 99;
    int lowMin = 0, lowMax = 99;
    int decadeMax = 99, consecutiveMax = 99, lastMax = 99;
    std::vector<int> include, exclude;
};

// Counts every combination of count numbers of low..high meeting the
// conditions, with "low" the lower half of the range and decades by tens.
qint64 BruteForce(int count, int low, int high, const Conditions& c, const std::vector<int>& latest)
{
    const int lowMost = low + (high - low + 1) / 2 - 1;
    std::vector<int> numbers(static_cast<std::size_t>(count));
    qint64 kept = 0;
    auto contains = [](const std::vector<int>& list, int n) {
        return std::find(list.begin(), list.end(), n) != list.end();
    };
    auto judge = [&] {
        int sum = 0, odd = 0, lows = 0, pairs = 0, shared = 0;
        std::map<int, int> decades;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const int n = numbers[i];
            sum += n;
            odd += n % 2;
            lows += n <= lowMost ? 1 : 0;
            pairs += i > 0 && numbers[i - 1] == n - 1 ? 1 : 0;
            shared += contains(latest, n) ? 1 : 0;
            ++decades[n / 10];
            if (contains(c.exclude, n))
                return false;
        }
        for (int n : c.include) {
            if (!contains(numbers, n))
                return false;
        }
        int most = 0;
        for (const auto& [decade, inIt] : decades)
            most = std::max(most, inIt);
        return sum >= c.sumMin && sum <= c.sumMax && odd >= c.oddMin && odd <= c.oddMax && lows >= c.lowMin &&
               lows <= c.lowMax && most <= c.decadeMax && pairs <= c.consecutiveMax && shared <= c.lastMax;
    };
    std::function<void(int, int)> choose = [&](int at, int from) {
        if (at == count) {
            kept += judge() ? 1 : 0;
            return;
        }
        for (int n = from; n <= high; ++n) {
            numbers[static_cast<std::size_t>(at)] = n;
            choose(at + 1, n + 1);
        }
    };
    choose(0, low);
    return kept;
}

// The chi-square statistic of counts against equal cells.
double ChiSquare(const std::map<QString, int>& counts, int cells, int draws)
{
    const double expected = static_cast<double>(draws) / cells;
    double statistic = (cells - static_cast<int>(counts.size())) * expected; // cells never drawn
    for (const auto& [ticket, count] : counts)
        statistic += (count - expected) * (count - expected) / expected;
    return statistic;
}

QString TicketKey(const Pick& pick)
{
    QStringList texts;
    for (int n : pick.main)
        texts << QString::number(n);
    texts << QStringLiteral("+");
    for (int n : pick.bonus)
        texts << QString::number(n);
    return texts.join(QLatin1Char(' '));
}

} // namespace

Q_DECLARE_METATYPE(Conditions)

class TestGameFilters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsMatchBruteForce_data();
    void countsMatchBruteForce();
    void bonusNumbersKept();
    void refusalsFollowTheRules_data();
    void refusalsFollowTheRules();
    void tooManyToCount();
    void conditionsTextReadsBack();
    void drawingsOfAnotherShapeLeftOut();
    void quickPickWithTwoBonusNumbersIsUniform();
    void quickPickBeyondTheListing();
    void valueFollowsTheOutcomes_data();
    void valueFollowsTheOutcomes();
};

void TestGameFilters::countsMatchBruteForce_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<Conditions>("conditions");
    QTest::addColumn<QList<int>>("latest");
    const QList<int> latest{2, 3, 11, 17, 19};
    Conditions none;
    QTest::newRow("5/20 nothing") << QStringLiteral("5/20") << QString() << none << latest;
    Conditions sum;
    sum.sumMin = 40;
    sum.sumMax = 60;
    QTest::newRow("5/20 sum") << QStringLiteral("5/20") << QStringLiteral("sum=40..60") << sum << latest;
    Conditions mixed;
    mixed.oddMin = mixed.oddMax = 2;
    mixed.lowMin = 1;
    mixed.lowMax = 3;
    mixed.decadeMax = 2;
    mixed.consecutiveMax = 1;
    mixed.lastMax = 1;
    QTest::newRow("5/20 mixed") << QStringLiteral("5/20")
                                << QStringLiteral("odd=2,low=1..3,decade<=2,consecutive<=1,last<=1") << mixed
                                << latest;
    Conditions includes;
    includes.include = {4, 15};
    includes.exclude = {5, 16, 20};
    includes.sumMin = 30;
    QTest::newRow("5/20 include exclude")
        << QStringLiteral("5/20") << QStringLiteral("include=4 15,exclude=5 16 20,sum=30..90") << includes
        << latest;
    // A range from 0: 0 is even, and the low half is 0-18.
    Conditions zero;
    zero.oddMax = 1;
    zero.lowMin = 3;
    zero.decadeMax = 2;
    QTest::newRow("4/0-38 zero") << QStringLiteral("4/0-38") << QStringLiteral("odd=0..1,low=3..4,decade<=2")
                                 << zero << latest;
    // Numbers above 63 take the second word of a set and a wider packing.
    Conditions high;
    high.include = {70};
    high.exclude = {90, 64};
    high.sumMin = 150;
    high.sumMax = 200;
    high.consecutiveMax = 0;
    QTest::newRow("3/90 high numbers")
        << QStringLiteral("3/90") << QStringLiteral("include=70,exclude=64 90,sum=150..200,consecutive<=0")
        << high << QList<int>{69, 71, 88};
    Conditions six;
    six.sumMin = 60;
    six.sumMax = 120;
    six.oddMin = 2;
    six.oddMax = 4;
    six.decadeMax = 2;
    six.lastMax = 0;
    QTest::newRow("6/30+1same") << QStringLiteral("6/30+1same")
                                << QStringLiteral("sum=60..120,odd=2..4,decade<=2,last<=0") << six << latest;
    Conditions eight;
    eight.consecutiveMax = 2;
    eight.lowMax = 5;
    QTest::newRow("8/24") << QStringLiteral("8/24") << QStringLiteral("consecutive<=2,low=0..5") << eight
                          << latest;
}

void TestGameFilters::countsMatchBruteForce()
{
    QFETCH(QString, gameShape);
    QFETCH(QString, filterText);
    QFETCH(Conditions, conditions);
    QFETCH(QList<int>, latest);
    const GameRules rules = Rules(qPrintable(gameShape));
    const auto filter = ParseTicketFilter(filterText, rules);
    QVERIFY2(filter.ok(), qPrintable(filter.error()));
    const std::vector<int> latestNumbers(latest.begin(), latest.end());
    const qint64 expected =
        BruteForce(rules.mainCount, rules.mainLow, rules.mainHigh, conditions, latestNumbers);
    QVERIFY(expected > 0);
    QCOMPARE(CountKeptMains(*filter, NumberSet::of(latest)), expected);
    // The listing holds the same combinations, each kept.
    const auto picks = FilteredQuickPick::make(*filter, NumberSet::of(latest));
    QVERIFY2(picks.ok(), qPrintable(picks.error()));
    QCOMPARE(picks->keptMains(), expected);
    RandomSource random(77);
    for (int i = 0; i < 300; ++i) {
        const Pick pick = picks->draw(random);
        QCOMPARE(pick.main.size(), rules.mainCount);
        QCOMPARE(pick.bonus.size(), rules.ticketBonusCount());
        QVERIFY(std::ranges::is_sorted(pick.main));
        QVERIFY(std::ranges::adjacent_find(pick.main) == pick.main.end());
        QVERIFY2(filter->keepsMains(NumberSet::of(pick.main), NumberSet::of(latest)),
                 qPrintable(TicketKey(pick)));
    }
}

void TestGameFilters::bonusNumbersKept()
{
    // Two Stars of 1 to 12: 1..6 without 3 keeps five, so C(5,2) = 10 of the
    // 66 pairs, counted here by listing the pairs.
    GameRules rules = Rules("5/50+2/12");
    rules.bonusName = QStringLiteral("Star");
    const TicketFilter filter = Filter(rules, "bonus=1..6,bonus-exclude=3");
    qint64 pairs = 0, keptPairs = 0;
    for (int a = 1; a <= 12; ++a)
        for (int b = a + 1; b <= 12; ++b) {
            ++pairs;
            keptPairs += a <= 6 && b <= 6 && a != 3 && b != 3 ? 1 : 0;
        }
    QCOMPARE(filter.lumoBallsKept(), 5);
    QCOMPARE(filter.bonusCombinationsKept(), keptPairs);
    const FilterReport report = ReportFilter(filter, UsableHistory{});
    QCOMPARE(report.bonusCombinations, pairs);
    QCOMPARE(report.lumoBallRange, 12);
    QCOMPARE(report.lumoBallShare(), double(keptPairs) / double(pairs));
    QCOMPARE(report.keptMains, Binomial(50, 5));
    QVERIFY(filter.keepsBonus(BonusBalls{1, 6}));
    QVERIFY(!filter.keepsBonus(BonusBalls{3, 6}));
    QVERIFY(!filter.keepsBonus(BonusBalls{2, 7}));

    // One kept Star cannot make a pair: the filter keeps no ticket.
    const TicketFilter one = Filter(rules, "bonus=4");
    const FilterReport oneReport = ReportFilter(one, UsableHistory{});
    QVERIFY(oneReport.keepsNothing());
    QVERIFY(FilterRefusal(one, oneReport, UsableHistory{}).contains(QLatin1String("Star")));
    QVERIFY(!FilteredQuickPick::make(one, NumberSet()).ok());

    // A same-drum bonus is no number of the ticket: nothing to keep, every ticket's bonus passes.
    const TicketFilter same(Rules("6/49+1same"));
    QVERIFY(!same.filtersBonus());
    QCOMPARE(same.bonusCombinationsKept(), qint64(1));
    QVERIFY(same.keepsBonus(BonusBalls{17}));
    const FilterReport sameReport = ReportFilter(same, UsableHistory{});
    QVERIFY(!sameReport.keepsNothing());
    QCOMPARE(sameReport.ticketShare(), 1.0);
}

void TestGameFilters::refusalsFollowTheRules_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<QString>("message");
    QTest::newRow("same-drum bonus") << QStringLiteral("6/49+1same") << QStringLiteral("lumoball=1..5")
                                     << QStringLiteral("no bonus number on its tickets");
    QTest::newRow("no bonus") << QStringLiteral("5/39") << QStringLiteral("bonus-exclude=3")
                              << QStringLiteral("no bonus number on its tickets");
    QTest::newRow("main above the range")
        << QStringLiteral("6/49+1same") << QStringLiteral("include=50") << QStringLiteral("from 1 to 49");
    QTest::newRow("zero in a range from 0 is fine, 39 is not")
        << QStringLiteral("5/0-38") << QStringLiteral("exclude=0 39") << QStringLiteral("from 0 to 38");
    QTest::newRow("star above") << QStringLiteral("5/50+2/12") << QStringLiteral("bonus=1..13")
                                << QStringLiteral("runs from 1 to 12");
    // Seven of 35: sums from 28 to 224, seven numbers at most.
    QTest::newRow("sum below") << QStringLiteral("7/35+1/20") << QStringLiteral("sum=27..100")
                               << QStringLiteral("runs from 28 to 224");
    QTest::newRow("include eight") << QStringLiteral("7/35+1/20") << QStringLiteral("include=1 2 3 4 5 6 7 8")
                                   << QStringLiteral("a ticket holds only 7");
    QTest::newRow("consecutive too many")
        << QStringLiteral("6/49+1same") << QStringLiteral("consecutive<=6") << QStringLiteral("from 0 to 5");
    QTest::newRow("bonus given twice")
        << QStringLiteral("5/50+2/12") << QStringLiteral("bonus=1..5,lumoball=2..3")
        << QStringLiteral("given twice");
}

void TestGameFilters::refusalsFollowTheRules()
{
    QFETCH(QString, gameShape);
    QFETCH(QString, filterText);
    QFETCH(QString, message);
    const auto filter = ParseTicketFilter(filterText, Rules(qPrintable(gameShape)));
    QVERIFY(!filter.ok());
    QVERIFY2(filter.error().contains(message), qPrintable(filter.error()));
}

void TestGameFilters::tooManyToCount()
{
    // Eight of 90: about 7.7e10 combinations, beyond what is counted one by one.
    const GameRules rules = Rules("8/90");
    QVERIFY(rules.mainCombinations() > CountableCombinations);
    const TicketFilter filter = Filter(rules, "sum=300..400");
    QCOMPARE(CountKeptMains(filter, NumberSet()), qint64(-1));
    const FilterReport report = ReportFilter(filter, UsableHistory{});
    QVERIFY(!report.counted());
    QVERIFY(FilterRefusal(filter, report, UsableHistory{}).contains(QLatin1String("too many to count")));
    const auto picks = FilteredQuickPick::make(filter, NumberSet());
    QVERIFY(!picks.ok());
    QVERIFY(picks.error().contains(QLatin1String("too many to count")));
}

void TestGameFilters::conditionsTextReadsBack()
{
    const GameRules rules = Rules("5/50+2/12");
    const TicketFilter filter = Filter(rules, "bonus-exclude=9 4,sum=100..180,include=40 3,bonus=2..11");
    QCOMPARE(filter.conditionsText(),
             QStringLiteral("sum=100..180,include=3 40,bonus=2..11,bonus-exclude=4 9"));
    QCOMPARE(Filter(rules, qPrintable(filter.conditionsText())), filter);
    QVERIFY(TicketFilter(rules).keepsEverything());
    QCOMPARE(TicketFilter(rules).conditionsText(), QString());
    // A filter belongs to its game: the same conditions for Lumoria are another filter.
    QVERIFY(Filter(GameRules::Lumoria(), "sum=100..180") != Filter(rules, "sum=100..180"));
}

void TestGameFilters::drawingsOfAnotherShapeLeftOut()
{
    // Lumoria's rules from 2024-01-01 after an era of five of 39 without a
    // bonus: a Lumoria filter compares with the Lumoria drawings only, and
    // last<=N with the one before among them.
    const GameRules older = Rules("5/39");
    const GameEras eras(
        {RuleEra{QDate(2023, 1, 3), older}, RuleEra{QDate(2024, 1, 2), GameRules::Lumoria()}});
    UsableHistory history;
    history.drawings = {
        DrawingRecord(QDate(2023, 6, 2), MainBalls{1, 2, 3, 4, 5}, BonusBalls{}),
        DrawingRecord(QDate(2024, 1, 5), MainBalls{1, 2, 3, 40, 50}, BonusBalls{7}),
        DrawingRecord(QDate(2024, 1, 9), MainBalls{1, 2, 30, 44, 55}, BonusBalls{9}),
    };
    const FilterReport report = ReportFilter(Filter(GameRules::Lumoria(), "last<=2"), history, eras);
    QCOMPARE(report.drawingsOtherRules, qint64(1));
    QCOMPARE(report.drawings, qint64(2));
    // 1/5 has no Lumoria drawing before it; 1/9 shares 1 and 2 with it.
    QCOMPARE(report.drawingsPassed, qint64(2));
    QCOMPARE(ReportFilter(Filter(GameRules::Lumoria(), "last<=1"), history, eras).drawingsPassed, qint64(1));
    // The older era's filter sees the one drawing of its own.
    const FilterReport olderReport = ReportFilter(Filter(older, "sum=15"), history, eras);
    QCOMPARE(olderReport.drawings, qint64(1));
    QCOMPARE(olderReport.drawingsPassed, qint64(1));
    QCOMPARE(olderReport.keptMains, qint64(1));
}

void TestGameFilters::quickPickWithTwoBonusNumbersIsUniform()
{
    // 1 2 3 4 and a fifth of 5 to 10 (sum at most 20): 6 combinations; Stars
    // 1 to 3: 3 pairs; 18 tickets, each to be equally likely.
    const TicketFilter filter = Filter(Rules("5/50+2/12"), "include=1 2 3 4,sum=15..20,bonus=1..3");
    const auto picks = FilteredQuickPick::make(filter, NumberSet());
    QVERIFY(picks.ok());
    constexpr int cells = 18;
    QCOMPARE(picks->keptMains() * filter.bonusCombinationsKept(), qint64(cells));
    // Pearson's statistic of 1,800 tickets (100 a cell) against chi-square
    // with 17 degrees of freedom, upper 5 % point 27.587: a fair draw goes
    // over it in about 10 of 200 runs (seeds 1 to 200); 2 to 22 is more than
    // three and a half standard deviations either way.
    constexpr int runs = 200;
    constexpr int draws = 1800;
    int over = 0;
    for (int seed = 1; seed <= runs; ++seed) {
        RandomSource random(static_cast<quint64>(seed));
        std::map<QString, int> counts;
        for (int i = 0; i < draws; ++i) {
            const Pick pick = picks->draw(random);
            QVERIFY(pick.bonus[0] < pick.bonus[1]);
            ++counts[TicketKey(pick)];
        }
        QCOMPARE(static_cast<int>(counts.size()), cells);
        over += ChiSquare(counts, cells, draws) > 27.587 ? 1 : 0;
    }
    QVERIFY2(over >= 2 && over <= 22, qPrintable(QString::number(over)));
}

void TestGameFilters::quickPickBeyondTheListing()
{
    // Six of 59 with a same-drum bonus keeps more combinations than are
    // listed: a ticket is drawn until the filter keeps it.
    const GameRules rules = Rules("6/59+1same");
    const NumberSet latest = NumberSet::of(std::initializer_list<int>{3, 9, 27, 41, 52, 58});
    const TicketFilter filter = Filter(rules, "odd=2..4,last<=1");
    const auto picks = FilteredQuickPick::make(filter, latest);
    QVERIFY(picks.ok());
    QVERIFY(picks->keptMains() > ListedCombinations);
    RandomSource random(5);
    std::map<int, int> seen;
    constexpr int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const Pick pick = picks->draw(random);
        QCOMPARE(pick.main.size(), 6);
        QVERIFY(pick.bonus.empty());
        QVERIFY(std::ranges::is_sorted(pick.main));
        QVERIFY(std::ranges::adjacent_find(pick.main) == pick.main.end());
        QVERIFY(filter.keepsMains(NumberSet::of(pick.main), latest));
        for (int n : pick.main)
            ++seen[n];
    }
    // Every number of the range comes up, none outside it.
    QCOMPARE(static_cast<int>(seen.size()), 59);
    QCOMPARE(seen.begin()->first, 1);
    QCOMPARE(seen.rbegin()->first, 59);
}

void TestGameFilters::valueFollowsTheOutcomes_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<double>("tickets");
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same") << double(Binomial(49, 6));
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12") << double(Binomial(50, 5) * Binomial(12, 2));
    QTest::newRow("5/39") << QStringLiteral("5/39") << double(Binomial(39, 5));
}

void TestGameFilters::valueFollowsTheOutcomes()
{
    QFETCH(QString, gameShape);
    QFETCH(double, tickets);
    const GameRules rules = Rules(qPrintable(gameShape));
    ValueInput input = ValueInput::For(rules);
    // No prizes are entered for another game: only the jackpot's part counts.
    for (double prize : input.prizes)
        QCOMPARE(prize, 0.0);
    input.jackpot = 1e7;
    input.sales = tickets; // λ = 1
    input.cashFactor = 0.5;
    TicketValue value = ComputeTicketValue(input);
    QVERIFY(std::abs(value.lambda - 1.0) < 1e-12);
    QVERIFY(std::abs(value.jackpotPart - 0.5 * 1e7 * (1 - std::exp(-1.0)) / tickets) < 1e-15);
    QCOMPARE(value.total, value.jackpotPart);
    const GameOutcomes outcomes(rules);
    QCOMPARE(value.fixedParts.size(), outcomes.count() - 1);

    // A prize for each outcome: the fixed part is the sum of each prize times
    // its chance, and the outcomes (the jackpot's among them) leave none out.
    double chances = outcomes.probability(0);
    double expectedFixed = 0;
    for (int i = 1; i < outcomes.count(); ++i) {
        input.prizes[static_cast<std::size_t>(i)] = 10.0 * i;
        expectedFixed += 10.0 * i * outcomes.probability(i);
        chances += outcomes.probability(i);
    }
    QVERIFY(std::abs(chances - 1.0) < 1e-12);
    value = ComputeTicketValue(input);
    QVERIFY(std::abs(value.total - value.jackpotPart - expectedFixed) < 1e-12);
    // The jackpot's chance is one of the game's tickets.
    QVERIFY(std::abs(outcomes.probability(0) - 1.0 / tickets) < 1e-18);
}

QTEST_GUILESS_MAIN(TestGameFilters)
#include "test_game_filters.moc"
