#pragma once

#include "domain/GameRules.h"
#include "domain/NumberSet.h"
#include "stats/UsableHistory.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lumo {

enum class BallKind
{
    Main,  // the main numbers: five of 56 in every Lumoria drawing
    Bonus, // the bonus numbers: Lumoria's Lumo Ball, one of 52
};

// "Main numbers" or "Lumo Ball" (the bonus by its game's name).
QString BallKindName(BallKind kind);
QString BallKindName(BallKind kind, const GameRules& rules);
int HighestNumber(BallKind kind);
// The chance that a fair drawing holds a given number: 5/56 or 1/52 for
// Lumoria. A same-drum bonus has each of the N main numbers as its bonus with
// chance B/N, though never one of the drawing's main numbers.
double DrawChance(BallKind kind);
double DrawChance(BallKind kind, const GameRules& rules);
// The numbers of the kind a drawing holds, their lowest and their highest.
int NumbersPerDrawing(BallKind kind, const GameRules& rules);
int LowestNumber(BallKind kind, const GameRules& rules);
int HighestNumber(BallKind kind, const GameRules& rules);

struct NumberFigure
{
    int number = 0;
    int count = 0;  // drawings holding the number
    QDate lastDate; // invalid when never drawn
    int gap = 0;    // drawings since it was last drawn (all of them when never drawn)
    // What a fair draw gives the number: its expected count and the binomial
    // standard deviation, summed drawing by drawing under each drawing's rules
    // (a number outside a drawing's ranges expects nothing of it).
    double expected = 0;
    double deviation = 0;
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
    GameRules rules; // the era's (the current era's when the drawings span every era)
    bool allEras = false;
    qsizetype drawings = 0;
    double chance = 0;         // p, DrawChance(kind)
    double expectedCount = 0;  // drawings × p
    double countDeviation = 0; // binomial standard deviation √(n·p·(1−p))
    double expectedGap = 0;    // (1−p)/p: the mean of a gap whose tail is (1−p)^g
    // For a same-drum bonus, each drawing's main numbers: its bonus is drawn
    // from the balls left, which the test of fairness takes into account.
    QList<NumberSet> drawnMains;
    QList<NumberFigure> numbers; // number order, over the kind's range (1 to HighestNumber(kind) for Lumoria)

    double lowBand() const { return expectedCount - 2 * countDeviation; }
    double highBand() const { return expectedCount + 2 * countDeviation; }
    bool outsideBand(const NumberFigure& figure) const
    {
        return figure.count < figure.expected - 2 * figure.deviation ||
               figure.count > figure.expected + 2 * figure.deviation;
    }
};

// The figures of the history's drawings under its rules; when it spans every
// era, the numbers run over every era's range and each number's expectation
// is summed drawing by drawing.
NumberFigures ComputeNumberFigures(const UsableHistory& history, BallKind kind);

// For g = 0 to drawings: the chance that, after that many fair drawings, some
// number of the kind has gone at least g drawings undrawn (never drawn counts
// as all of them) — the chance that the longest gap is at least g. A drawing
// holds perDrawing different numbers of range (Lumoria's kinds by default).
QList<double> LongestGapChances(int range, int perDrawing, qsizetype drawings);
QList<double> LongestGapChances(BallKind kind, qsizetype drawings);

// The data behind each chart as CSV with a header line; dates as YYYY-MM-DD,
// empty when never drawn.
QString TimesDrawnCsv(const NumberFigures& figures);
QString GapsCsv(const NumberFigures& figures);

} // namespace lumo
