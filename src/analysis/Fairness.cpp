#include "Fairness.h"

#include "FairDraws.h"
#include "domain/DateText.h"
#include "domain/GameRules.h"

#include <algorithm>
#include <bit>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/policies/policy.hpp>
#include <vector>

namespace lumo {

namespace {

// Report domain errors through the result instead of throwing: the callers
// already keep to the domain, and a library corner case must not end the program.
using NoThrow = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
    boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
    boost::math::policies::evaluation_error<boost::math::policies::errno_on_error>>;

// Below this a p is printed as a bound: the chi-square tail underflows to 0
// somewhere below 1e-308.
constexpr double SmallestPrintedP = 1e-300;

// What a fair draw gives each number of a kind (indexed from the lowest):
// the expected count and variance, and the factor that brings the mean of
// Σ(O−E)²/E to the degrees of freedom, range − 1.
struct FairExpectation
{
    int low = 1;
    int range = 0;
    int perDrawing = 0;
    std::vector<double> expected;
    double scale = 1;
};

// With k of N numbers drawn together (a drawing's mains, or its separate-drum
// bonus numbers) the covariance of the scaled counts is (N−k)/(N−1) times that
// of a multinomial, so for large n the plain statistic is (N−k)/(N−1)·χ²(N−1):
// for Lumoria's mains 51/55 of a chi-square with 55 degrees. A same-drum bonus
// of drawing d is drawn from the N−K balls its mains left, each with chance
// q = B/(N−K): number i expects q for every drawing whose mains miss it, and
// Σ Var/E is N(1−q) in place of N−1.
FairExpectation ExpectationOf(const NumberFigures& figures)
{
    const GameRules& rules = figures.rules;
    FairExpectation fair;
    fair.low = LowestNumber(figures.kind, rules);
    fair.range = HighestNumber(figures.kind, rules) - fair.low + 1;
    fair.perDrawing = NumbersPerDrawing(figures.kind, rules);
    const auto n = static_cast<double>(figures.drawings);
    if (figures.kind == BallKind::Bonus && rules.bonusDrum == BonusDrum::Same) {
        const double q = double(fair.perDrawing) / double(fair.range - rules.mainCount);
        fair.expected.assign(static_cast<std::size_t>(fair.range), 0.0);
        for (const NumberSet& mains : figures.drawnMains) {
            for (int i = 0; i < fair.range; ++i) {
                if (!mains.contains(fair.low + i))
                    fair.expected[static_cast<std::size_t>(i)] += q;
            }
        }
        fair.scale = double(fair.range - 1) / (double(fair.range) * (1 - q));
    } else {
        fair.expected.assign(static_cast<std::size_t>(fair.range), n * DrawChance(figures.kind, rules));
        if (fair.perDrawing > 1)
            fair.scale = double(fair.range - 1) / (fair.range - fair.perDrawing);
    }
    return fair;
}

// The (scaled) statistic of counts (indexed from the lowest number).
template <typename Counts> double FairnessStatistic(const Counts& counts, const FairExpectation& fair)
{
    double sum = 0;
    for (int i = 0; i < fair.range; ++i) {
        const double expected = fair.expected[static_cast<std::size_t>(i)];
        if (expected <= 0)
            continue;
        const double difference = static_cast<double>(counts[static_cast<std::size_t>(i)]) - expected;
        sum += difference * difference / expected;
    }
    if (fair.scale != 1)
        sum *= fair.scale;
    return sum;
}

// The share of fair histories of n drawings whose statistic reaches observed.
// A same-drum bonus is drawn again for the history's own main numbers.
double SimulatedFairnessP(double observed, const NumberFigures& figures, const FairExpectation& fair,
                          int simulations)
{
    const qsizetype n = figures.drawings;
    const BallKind kind = figures.kind;
    const bool sameDrum = kind == BallKind::Bonus && figures.rules.bonusDrum == BonusDrum::Same;
    // The same fair histories for the same size and kind: the figure is repeatable.
    FairDrawSource random(0x4661697248697374ULL ^ (static_cast<quint64>(n) << 1) ^
                          (kind == BallKind::Main ? 1 : 0));
    std::vector<int> counts(static_cast<std::size_t>(fair.range), 0);
    // Sums are rounded differently in another order: a tie must count as a tie.
    const double reach = observed - 1e-9 * std::max(1.0, observed);
    int atLeast = 0;
    for (int s = 0; s < simulations; ++s) {
        std::fill(counts.begin(), counts.end(), 0);
        for (qsizetype d = 0; d < n; ++d) {
            if (fair.perDrawing == 1 && !sameDrum) {
                ++counts[static_cast<std::size_t>(random.below(fair.range))];
                continue;
            }
            const NumberSet drawn =
                random.draw(fair.perDrawing, fair.low, fair.range,
                            sameDrum ? figures.drawnMains[static_cast<qsizetype>(d)] : NumberSet());
            drawn.forEach([&](int number) { ++counts[static_cast<std::size_t>(number - fair.low)]; });
        }
        if (FairnessStatistic(counts, fair) >= reach)
            ++atLeast;
    }
    return double(1 + atLeast) / double(1 + simulations);
}

} // namespace

double ChiSquareUpperTail(double statistic, int degreesOfFreedom)
{
    if (degreesOfFreedom < 1)
        return 1;
    if (!(statistic > 0))
        return 1;
    const boost::math::chi_squared_distribution<double, NoThrow> distribution(degreesOfFreedom);
    return boost::math::cdf(boost::math::complement(distribution, statistic));
}

qsizetype AsymptoticFairnessFrom(BallKind kind, const GameRules& rules)
{
    // The smallest n with n·p ≥ 5, p = k/N.
    const int perDrawing = NumbersPerDrawing(kind, rules);
    const int range = HighestNumber(kind, rules) - LowestNumber(kind, rules) + 1;
    return perDrawing > 0 ? (5 * range + perDrawing - 1) / perDrawing : 0;
}

qsizetype AsymptoticFairnessFrom(BallKind kind)
{
    return AsymptoticFairnessFrom(kind, GameRules::Lumoria());
}

ChiSquareTest FairnessTest(const NumberFigures& figures)
{
    ChiSquareTest test;
    if (figures.drawings == 0)
        return test;
    if (NumbersPerDrawing(figures.kind, figures.rules) == 0) {
        test.noNumbers = true;
        return test;
    }
    // A test over a mixture of eras would compare counts with no single fair draw.
    if (figures.allEras) {
        test.mixed = true;
        return test;
    }
    if (figures.drawings < MinimumFairnessDrawings) {
        test.tooFew = true;
        return test;
    }
    const FairExpectation fair = ExpectationOf(figures);
    std::vector<int> counts(static_cast<std::size_t>(fair.range), 0);
    for (const NumberFigure& figure : figures.numbers)
        counts[static_cast<std::size_t>(figure.number - fair.low)] = figure.count;
    test.statistic = FairnessStatistic(counts, fair);
    test.degreesOfFreedom = fair.range - 1;
    if (figures.drawings < AsymptoticFairnessFrom(figures.kind, figures.rules)) {
        test.simulations = FairnessSimulations;
        test.p = SimulatedFairnessP(test.statistic, figures, fair, test.simulations);
    } else {
        test.p = ChiSquareUpperTail(test.statistic, test.degreesOfFreedom);
    }
    return test;
}

QString StatisticText(double value)
{
    return QString::number(value, 'g', 6);
}

QString PValueText(double p)
{
    if (p < SmallestPrintedP)
        return QStringLiteral("< 1e-300");
    return QString::number(p, 'g', 4);
}

QString PEqualsText(double p)
{
    if (p < SmallestPrintedP)
        return QStringLiteral("p < 1e-300");
    return QStringLiteral("p = ") + PValueText(p);
}

QString FairnessSentence(BallKind kind, const ChiSquareTest& test)
{
    return FairnessSentence(BallKindName(kind), test);
}

QString FairnessSentence(const QString& name, const ChiSquareTest& test)
{
    if (test.noNumbers)
        return QStringLiteral("%1: none are drawn in this game.").arg(name);
    if (test.mixed)
        return QStringLiteral("%1: fairness is tested era by era; choose one era.").arg(name);
    if (!test.valid()) {
        return test.tooFew ? QStringLiteral("%1: too few drawings to test.").arg(name)
                           : QStringLiteral("%1: no drawings to test.").arg(name);
    }
    QString figures = QStringLiteral("chi-square %1 with %2 degrees of freedom, %3")
                          .arg(QString::number(test.statistic, 'f', 2))
                          .arg(test.degreesOfFreedom)
                          .arg(PEqualsText(test.p));
    if (test.simulations > 0)
        figures += QStringLiteral(" from %1 simulated fair histories of the same size, as some numbers "
                                  "expect fewer than five draws")
                       .arg(GroupedNumber(test.simulations));
    if (test.p >= UnusualBelow)
        return QStringLiteral("%1: consistent with a fair draw (%2).").arg(name, figures);
    const QString chance =
        test.p < SmallestPrintedP ? QStringLiteral("below 1e-300") : QString::number(test.p, 'g', 4);
    return QStringLiteral("%1: unusual for a fair draw: counts this uneven would come up by chance with "
                          "probability %2 only (%3).")
        .arg(name, chance, figures);
}

} // namespace lumo
