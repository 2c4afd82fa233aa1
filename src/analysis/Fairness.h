#pragma once

#include "NumberFigures.h"

#include <QString>

namespace lumo {

// A Pearson chi-square statistic with its degrees of freedom and upper-tail p.
// The p comes from the chi-square distribution, or, when simulations > 0, is a
// Monte Carlo p: (1 + the simulated statistics at least as large) / (1 + simulations).
// No test at all (too little data) has no degrees of freedom.
struct ChiSquareTest
{
    double statistic = 0;
    int degreesOfFreedom = 0;
    double p = 1;
    int simulations = 0;
    bool tooFew = false;    // no test because there are too few drawings (rather than none)
    bool noNumbers = false; // no test because the game draws no numbers of the kind
    bool mixed = false;     // no test because the drawings span eras of different rules
    bool valid() const { return degreesOfFreedom > 0; }
};

// P(X ≥ statistic) for X chi-square distributed with that many degrees of
// freedom (degreesOfFreedom ≥ 1, statistic ≥ 0).
double ChiSquareUpperTail(double statistic, int degreesOfFreedom);

// Below this p a result is called unusual for a fair draw.
inline constexpr double UnusualBelow = 0.01;

// The chi-square distribution fits the statistic only when every number expects
// at least five draws: from 56 drawings for the main numbers (56·5/56), from 260
// for the Lumo Ball (260/52). Smaller histories are tested against this many
// simulated fair histories of their own size.
// For any game: n·k/N ≥ 5 with k of N numbers of the kind in each drawing (a
// same-drum bonus counts its B of the N main numbers).
qsizetype AsymptoticFairnessFrom(BallKind kind);
qsizetype AsymptoticFairnessFrom(BallKind kind, const GameRules& rules);
inline constexpr int FairnessSimulations = 9999;
// One drawing always gives the same statistic: nothing to test.
inline constexpr qsizetype MinimumFairnessDrawings = 2;

// The counts of one kind against a fair draw of the figures' rules (one era's;
// figures spanning eras are not tested). A game with k of N numbers of the kind
// per drawing: scaled by (N−1)/(N−k), N−1 degrees of freedom; a same-drum bonus
// against its expectation given the drawings' own main numbers.
// For Lumoria: Lumo Ball: Σ(O−E)²/E with E = n/52,
// 51 degrees of freedom. Main numbers: five distinct numbers are drawn together,
// so the counts are less spread than independent draws and the plain statistic
// averages 51, not 55; it is scaled by 55/51 and tested with 55 degrees of freedom.
// Below AsymptoticFairnessFrom(kind) drawings the p is a Monte Carlo p from
// FairnessSimulations fair histories of the same size (always the same ones for
// the same size, so the figure is repeatable). No test with fewer than two drawings.
ChiSquareTest FairnessTest(const NumberFigures& figures);

// One plain sentence about a test of figures' kind, e.g. "Main numbers:
// consistent with a fair draw (…)." or "Lumo Ball: unusual for a fair draw (…)."
QString FairnessSentence(BallKind kind, const ChiSquareTest& test);
// The same with the kind named (BallKindName(kind, rules)).
QString FairnessSentence(const QString& name, const ChiSquareTest& test);

// A statistic or p with at least four significant figures.
QString StatisticText(double value);
// A p for the user: four significant figures, or "< 1e-300" for one too small
// for a double to hold (which would otherwise read as an impossible 0).
QString PValueText(double p);
// "p = 0.1234", or "p < 1e-300".
QString PEqualsText(double p);

} // namespace lumo
