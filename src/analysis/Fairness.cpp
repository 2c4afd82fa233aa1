#include "Fairness.h"

#include "GameRules.h"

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

ChiSquareTest FairnessTest(const NumberFigures& figures)
{
    ChiSquareTest test;
    if (figures.drawings == 0)
        return test;
    const double expected = figures.expectedCount;
    double sum = 0;
    for (const NumberFigure& figure : figures.numbers) {
        const double difference = figure.count - expected;
        sum += difference * difference / expected;
    }
    const int numbers = HighestNumber(figures.kind);
    if (figures.kind == BallKind::Main) {
        // With k of N numbers drawn together the covariance of the scaled counts
        // is (N−k)/(N−1) times that of a multinomial, so for large n the plain
        // statistic is (N−k)/(N−1)·χ²(N−1): 51/55 of a chi-square with 55 degrees.
        sum *= double(numbers - 1) / (numbers - MainBallCount);
    }
    test.statistic = sum;
    test.degreesOfFreedom = numbers - 1;
    test.p = ChiSquareUpperTail(test.statistic, test.degreesOfFreedom);
    return test;
}

QString StatisticText(double value)
{
    return QString::number(value, 'g', 6);
}

QString FairnessSentence(BallKind kind, const ChiSquareTest& test)
{
    const QString name = BallKindName(kind);
    if (!test.valid())
        return QStringLiteral("%1: no drawings to test.").arg(name);
    const QString figures = QStringLiteral("chi-square %1 with %2 degrees of freedom, p = %3")
                                .arg(QString::number(test.statistic, 'f', 2))
                                .arg(test.degreesOfFreedom)
                                .arg(QString::number(test.p, 'g', 4));
    if (test.p >= UnusualBelow)
        return QStringLiteral("%1: consistent with a fair draw (%2).").arg(name, figures);
    return QStringLiteral("%1: unusual for a fair draw: counts this uneven would come up by chance with "
                          "probability %2 only (%3).")
        .arg(name, QString::number(test.p, 'g', 4), figures);
}

} // namespace lumo
