#pragma once

#include "stats/UsableHistory.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lumo {

enum class BallKind
{
    Main,  // five of 56 in every drawing
    Bonus, // the Lumo Ball, one of 52
};

// "Main numbers" or "Lumo Ball".
QString BallKindName(BallKind kind);
int HighestNumber(BallKind kind);
// The chance that a fair drawing holds a given number: 5/56 or 1/52.
double DrawChance(BallKind kind);

struct NumberFigure
{
    int number = 0;
    int count = 0;  // drawings holding the number
    QDate lastDate; // invalid when never drawn
    int gap = 0;    // drawings since it was last drawn (all of them when never drawn)
    // A fair draw's chance that the longest gap of all the numbers of this kind
    // is at least this long (LongestGapChances): with 52 numbers to look at, the
    // longest gap is long by chance alone.
    double gapChance = 1;
    bool drawn() const { return count > 0; }
};

// Times drawn and drawings since last drawn for every number of one kind,
// beside what a fair draw would give.
struct NumberFigures
{
    BallKind kind = BallKind::Main;
    qsizetype drawings = 0;
    double chance = 0;           // p, DrawChance(kind)
    double expectedCount = 0;    // drawings × p
    double countDeviation = 0;   // binomial standard deviation √(n·p·(1−p))
    double expectedGap = 0;      // (1−p)/p: the mean of a gap whose tail is (1−p)^g
    QList<NumberFigure> numbers; // number order, 1 to HighestNumber(kind)

    double lowBand() const { return expectedCount - 2 * countDeviation; }
    double highBand() const { return expectedCount + 2 * countDeviation; }
    bool outsideBand(const NumberFigure& figure) const
    {
        return figure.count < lowBand() || figure.count > highBand();
    }
};

NumberFigures ComputeNumberFigures(const UsableHistory& history, BallKind kind);

// For g = 0 to drawings: the chance that, after that many fair drawings, some
// number of the kind has gone at least g drawings undrawn (never drawn counts
// as all of them) — the chance that the longest gap is at least g.
QList<double> LongestGapChances(BallKind kind, qsizetype drawings);

// The data behind each chart as CSV with a header line; dates as YYYY-MM-DD,
// empty when never drawn.
QString TimesDrawnCsv(const NumberFigures& figures);
QString GapsCsv(const NumberFigures& figures);

} // namespace lumo
