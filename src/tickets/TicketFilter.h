#pragma once

#include "domain/Expected.h"
#include "domain/GameRules.h"
#include "domain/NumberSet.h"

#include <QString>

namespace lumo {

// The decade of a main number: 0 for 0-9, 1 for 10-19, ... 5 for Lumoria's 50-56.
constexpr int DecadeOf(int number)
{
    return number / 10;
}
// Room for the decades of any game's numbers (at most 0 to 90).
inline constexpr int MaxDecadeCount = DecadeOf(HighestBallNumber) + 1;

// Main numbers up to this one are "low": the lower half of the range (1-28 for Lumoria).
inline int LowNumberMax(const GameRules& rules)
{
    return rules.mainLow + rules.mainRange() / 2 - 1;
}

// Which tickets a player keeps, for one game's rules. Every condition that is
// not set keeps every ticket; a filter made from rules alone keeps all of them
// (a default-made one is Lumoria's). A filter changes which tickets are held,
// never the chance of any one of them.
struct TicketFilter
{
    TicketFilter() : TicketFilter(GameRules::Lumoria()) {}
    explicit TicketFilter(const GameRules& gameRules);

    GameRules rules;
    int sumMin = 0;
    int sumMax = 0;
    int oddMin = 0; // how many of the mains are odd
    int oddMax = 0;
    int lowMin = 0; // how many are low (LowNumberMax)
    int lowMax = 0;
    int decadeMax = 0;      // at most this many mains from one decade
    int consecutiveMax = 0; // at most this many pairs n, n+1
    int lastMax = 0;        // at most this many mains of the latest drawing
    NumberSet include;      // main numbers that must be on the ticket
    NumberSet exclude;      // main numbers that must not be
    // The bonus numbers a player picks (Lumoria's Lumo Ball); unused for a game
    // whose bonus comes from the main drum or that has none.
    int lumoBallMin = 0;
    int lumoBallMax = 0;
    NumberSet lumoBallExclude; // bonus numbers left out

    // Whether the game's tickets carry bonus numbers the filter can keep or leave out.
    bool filtersBonus() const { return rules.ticketBonusCount() > 0; }
    // Whether the filter looks at the latest drawing (last<=N with N below the main count).
    bool usesLatestDrawing() const { return lastMax < rules.mainCount; }
    // Whether no condition is set.
    bool keepsEverything() const { return *this == TicketFilter(rules); }
    bool keepsLumoBall(int lumoBall) const;
    // Whether every one of a ticket's (or drawing's) bonus numbers is kept; true
    // for a game without bonus numbers on its tickets.
    bool keepsBonus(const BonusBalls& bonus) const;
    // How many of the bonus range's numbers are kept; 0 without picked bonus numbers.
    int lumoBallsKept() const;
    // The ways to choose a ticket's bonus numbers from the kept ones: C(kept,
    // bonus count), or 1 for a game without bonus numbers on its tickets.
    qint64 bonusCombinationsKept() const;
    // Whether the mains pass; latest is the main numbers of the latest drawing,
    // used only by last<=N.
    bool keepsMains(const NumberSet& mains, const NumberSet& latest) const;

    // The filter as a filter text that reads back to the same filter: only the
    // conditions that are set, in a fixed order; empty when none is.
    QString conditionsText() const;

    friend bool operator==(const TicketFilter&, const TicketFilter&) = default;
};

// Reads a comma-separated filter text: sum=A..B, odd=A..B, low=A..B (a single number
// for A..A), decade<=N, consecutive<=N, last<=N, include=a b ..., exclude=a b
// ..., lumoball=A..B, lumoball-exclude=a b ... (bonus=A..B and bonus-exclude=
// a b ... are the same, for any game). An empty text is the filter that keeps
// everything. Refuses, saying why, a condition it cannot read, one given twice,
// a number outside the game's rules, a range that runs backwards, numbers
// both included and excluded and a bonus condition for a game whose tickets
// have no bonus numbers.
Expected<TicketFilter> ParseTicketFilter(const QString& filterText,
                                         const GameRules& rules = GameRules::Lumoria());

} // namespace lumo
