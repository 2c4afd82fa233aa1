#pragma once

#include "NumberFigures.h"

#include <QString>

namespace lumo {

// A Pearson chi-square statistic with its degrees of freedom and upper-tail p.
// No test at all (too little data) has no degrees of freedom.
struct ChiSquareTest
{
    double statistic = 0;
    int degreesOfFreedom = 0;
    double p = 1;
    bool valid() const { return degreesOfFreedom > 0; }
};

// P(X ≥ statistic) for X chi-square distributed with that many degrees of
// freedom (degreesOfFreedom ≥ 1, statistic ≥ 0).
double ChiSquareUpperTail(double statistic, int degreesOfFreedom);

// Below this p a result is called unusual for a fair draw.
inline constexpr double UnusualBelow = 0.01;

// The counts of one kind against a fair draw. Lumo Ball: Σ(O−E)²/E with E = n/52,
// 51 degrees of freedom. Main numbers: five distinct numbers are drawn together,
// so the counts are less spread than independent draws and the plain statistic
// averages 51, not 55; it is scaled by 55/51 and tested with 55 degrees of freedom.
// No test without drawings.
ChiSquareTest FairnessTest(const NumberFigures& figures);

// One plain sentence about a test of figures' kind, e.g. "Main numbers:
// consistent with a fair draw (…)." or "Lumo Ball: unusual for a fair draw (…)."
QString FairnessSentence(BallKind kind, const ChiSquareTest& test);

// A statistic or p with at least four significant figures.
QString StatisticText(double value);

} // namespace lumo
