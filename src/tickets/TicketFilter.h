#pragma once

#include "domain/Expected.h"
#include "domain/GameRules.h"

#include <QString>

namespace lumo {

// The number of ways to choose the five main numbers: C(56, 5).
inline constexpr qint64 MainCombinationCount = 3819816;
// The smallest and largest sum of five different main numbers.
inline constexpr int MainSumMin = 1 + 2 + 3 + 4 + 5;
inline constexpr int MainSumMax = 52 + 53 + 54 + 55 + 56;
// Main numbers up to this one are "low".
inline constexpr int LowNumberMax = 28;

// The decade of a main number: 0 for 1-9, 1 for 10-19, ... 5 for 50-56.
constexpr int DecadeOf(int number)
{
    return number / 10;
}
inline constexpr int DecadeCount = DecadeOf(MainNumberMax) + 1;

// Which tickets a player keeps. Every condition that is not set keeps every
// ticket; the default value keeps all of them. A filter changes which tickets
// are held, never the chance of any one of them.
struct TicketFilter
{
    int sumMin = MainSumMin;
    int sumMax = MainSumMax;
    int oddMin = 0; // how many of the five mains are odd
    int oddMax = MainBallCount;
    int lowMin = 0; // how many of the five are 1-28
    int lowMax = MainBallCount;
    int decadeMax = MainBallCount;          // at most this many mains from one decade
    int consecutiveMax = MainBallCount - 1; // at most this many pairs n, n+1
    int lastMax = MainBallCount;            // at most this many mains of the latest drawing
    quint64 include = 0;                    // bit n: main number n must be on the ticket
    quint64 exclude = 0;                    // bit n: main number n must not be
    int lumoBallMin = 1;
    int lumoBallMax = BonusNumberMax;
    quint64 lumoBallExclude = 0; // bit n: Lumo Ball n is left out

    // Whether the filter looks at the latest drawing (last<=N with N below 5).
    bool usesLatestDrawing() const { return lastMax < MainBallCount; }
    bool keepsLumoBall(int lumoBall) const;
    int lumoBallsKept() const;
    // Whether the five mains (bit n for number n) pass; latestMask is the main
    // numbers of the latest drawing, used only by last<=N.
    bool keepsMains(quint64 mainMask, quint64 latestMask) const;

    // The filter as a filter text that reads back to the same filter: only the
    // conditions that are set, in a fixed order; empty when none is.
    QString specText() const;

    friend bool operator==(const TicketFilter&, const TicketFilter&) = default;
};

// Reads a comma-separated filter text: sum=A..B, odd=A..B, low=A..B (a single number
// for A..A), decade<=N, consecutive<=N, last<=N, include=a b ..., exclude=a b
// ..., lumoball=A..B, lumoball-exclude=a b .... An empty text is the filter
// that keeps everything. Refuses, saying why, a condition it cannot read, one
// given twice, a number outside the game, a range that runs backwards and
// numbers both included and excluded.
Expected<TicketFilter> ParseTicketFilter(const QString& filterText);

} // namespace lumo
