#include "Fairness.h"

#include "FairDraws.h"
#include "domain/DateText.h"
#include "domain/GameRules.h"

#include <algorithm>
#include <bit>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/policies/policy.hpp>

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

// The (scaled) statistic of counts[1..N] from n drawings.
template <typename Counts> double FairnessStatistic(const Counts& counts, BallKind kind, qsizetype n)
{
    const int numbers = HighestNumber(kind);
    const double expected = static_cast<double>(n) * DrawChance(kind);
    double sum = 0;
    for (int number = 1; number <= numbers; ++number) {
        const double difference = static_cast<double>(counts[static_cast<std::size_t>(number)]) - expected;
        sum += difference * difference / expected;
    }
    if (kind == BallKind::Main) {
        // With k of N numbers drawn together the covariance of the scaled counts
        // is (N−k)/(N−1) times that of a multinomial, so for large n the plain
        // statistic is (N−k)/(N−1)·χ²(N−1): 51/55 of a chi-square with 55 degrees.
        sum *= double(numbers - 1) / (numbers - MainBallCount);
    }
    return sum;
}

// The share of fair histories of n drawings whose statistic reaches observed.
double SimulatedFairnessP(double observed, BallKind kind, qsizetype n, int simulations)
{
    // The same fair histories for the same size and kind: the figure is repeatable.
    FairDrawSource random(0x4661697248697374ULL ^ (static_cast<quint64>(n) << 1) ^
                          (kind == BallKind::Main ? 1 : 0));
    std::array<int, MainNumberMax + 1> counts{};
    // Sums are rounded differently in another order: a tie must count as a tie.
    const double reach = observed - 1e-9 * std::max(1.0, observed);
    int atLeast = 0;
    for (int s = 0; s < simulations; ++s) {
        counts.fill(0);
        for (qsizetype d = 0; d < n; ++d) {
            if (kind == BallKind::Main) {
                quint64 mask = random.mainMask();
                while (mask != 0) {
                    ++counts[static_cast<std::size_t>(std::countr_zero(mask))];
                    mask &= mask - 1;
                }
            } else {
                ++counts[static_cast<std::size_t>(random.lumoBall())];
            }
        }
        if (FairnessStatistic(counts, kind, n) >= reach)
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

qsizetype AsymptoticFairnessFrom(BallKind kind)
{
    // The smallest n with n·p ≥ 5.
    return kind == BallKind::Main ? 5 * MainNumberMax / MainBallCount : 5 * BonusNumberMax;
}

ChiSquareTest FairnessTest(const NumberFigures& figures)
{
    ChiSquareTest test;
    if (figures.drawings == 0)
        return test;
    if (figures.drawings < MinimumFairnessDrawings) {
        test.tooFew = true;
        return test;
    }
    std::array<int, MainNumberMax + 1> counts{};
    for (const NumberFigure& figure : figures.numbers)
        counts[static_cast<std::size_t>(figure.number)] = figure.count;
    test.statistic = FairnessStatistic(counts, figures.kind, figures.drawings);
    test.degreesOfFreedom = HighestNumber(figures.kind) - 1;
    if (figures.drawings < AsymptoticFairnessFrom(figures.kind)) {
        test.simulations = FairnessSimulations;
        test.p = SimulatedFairnessP(test.statistic, figures.kind, figures.drawings, test.simulations);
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
    const QString name = BallKindName(kind);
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
