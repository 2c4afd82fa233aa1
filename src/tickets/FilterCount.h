#pragma once

#include "TicketFilter.h"
#include "domain/Expected.h"
#include "domain/GameEras.h"
#include "picks/Picks.h"
#include "stats/UsableHistory.h"

#include <QList>
#include <optional>
#include <vector>

namespace lumo {

class RandomSource;

// The most main combinations a count looks at one by one: every preset game
// (6 of 59 has 45,057,474) is within it. A larger game's count would take
// more than a second or so, and is refused rather than guessed.
inline constexpr qint64 CountableCombinations = 60'000'000;

// Whether the filter's kept combinations can be counted (and listed) for its game.
inline bool CanCountKept(const GameRules& rules)
{
    return rules.mainCombinations() <= CountableCombinations;
}

// The exact number of the game's main combinations (3,819,816 for Lumoria)
// the filter keeps; latest is the main numbers of the latest drawing, used
// only by last<=N. Every combination is looked at, so that no condition needs
// a formula of its own; -1 for a game CanCountKept refuses.
qint64 CountKeptMains(const TicketFilter& filter, const NumberSet& latest);

// What a filter keeps beside what it would have let through.
struct FilterReport
{
    qint64 mainCombinations = 0;      // of the filter's game
    qint64 keptMains = 0;             // of mainCombinations; -1 when too many to count
    int lumoBallsKept = 0;            // of the bonus range (52 for Lumoria); 0 without picked bonus
    int lumoBallRange = 0;            // the bonus numbers a ticket picks from; 0 without any
    qint64 bonusCombinations = 1;     // the ways to pick a ticket's bonus numbers
    qint64 bonusCombinationsKept = 1; // of them, those the filter keeps
    qint64 drawings = 0;              // usable stored drawings of the filter's game
    qint64 drawingsPassed = 0;
    qint64 drawingsOtherRules = 0; // stored drawings of an era whose shape is not the filter's

    bool counted() const { return keptMains >= 0; }
    double keptShare() const
    {
        return static_cast<double>(keptMains) / static_cast<double>(mainCombinations);
    }
    double lumoBallShare() const
    {
        return static_cast<double>(bonusCombinationsKept) / static_cast<double>(bonusCombinations);
    }
    // Of the tickets: main combinations times bonus numbers.
    double ticketShare() const { return keptShare() * lumoBallShare(); }
    // Nothing when there is no drawing to pass.
    std::optional<double> drawingsShare() const
    {
        if (drawings == 0)
            return std::nullopt;
        return static_cast<double>(drawingsPassed) / static_cast<double>(drawings);
    }
    bool keepsNothing() const { return keptMains == 0 || bonusCombinationsKept == 0; }
};

// The main numbers of the drawing with the latest date (the last of history),
// or none when there is none.
NumberSet LatestDrawingMask(const UsableHistory& history);

// The filter's counts, and how many of history's drawings pass it: a drawing
// passes when its mains and its bonus numbers do, last<=N meaning the numbers
// of the drawing before it in date order (the first drawing meets last<=N).
// Only drawings of an era of eras whose rules have the filter's shape are
// looked at; the others are counted apart. The kept count is of tickets for
// the next drawing: last<=N there means the latest drawing's numbers.
FilterReport ReportFilter(const TicketFilter& filter, const UsableHistory& history,
                          const GameEras& eras = GameEras());

// Why a filter cannot be used with history, or an empty text when it can: it
// keeps no ticket, it asks for the latest drawing where none is stored, or its
// game has too many combinations to count.
QString FilterRefusal(const TicketFilter& filter, const FilterReport& report, const UsableHistory& history);

// The sentence shown beside every filter's figures.
QString FilterChanceSentence();

// Quick Pick from the tickets a filter keeps: every kept main combination, and
// every kept choice of bonus numbers, is equally likely. Up to ListedCombinations
// kept combinations are listed once; each ticket then takes one draw from the
// random source for the index of its mains and one for each bonus number, so a
// ticket never waits on a retry. A filter that keeps more (only a game larger
// than Lumoria can) is not listed: a ticket draws any combination of the game
// and draws again until the filter keeps it, which takes a few draws at most on
// average, since the filter keeps at least that many.
inline constexpr qint64 ListedCombinations = 4'000'000;

class FilteredQuickPick
{
public:
    // Refuses (saying why) a filter that keeps no ticket or cannot be counted.
    static Expected<FilteredQuickPick> make(const TicketFilter& filter, const NumberSet& latest);

    const TicketFilter& filter() const { return m_filter; }
    qint64 keptMains() const { return m_kept; }
    int lumoBallsKept() const { return static_cast<int>(m_lumoBalls.size()); }
    // The mains in ascending order, then the bonus numbers the ticket picks, ascending.
    Pick draw(RandomSource& random) const;

private:
    FilteredQuickPick() = default;
    TicketFilter m_filter;
    int m_bits = 6; // bits of each number in a packed combination, ascending from the low bits
    // A combination packed into 32 bits when its numbers fit (Lumoria's five
    // of 6 bits each), else into 64: the listing of a large game stays half the size.
    std::vector<quint32> m_narrow;
    std::vector<quint64> m_wide;
    std::vector<int> m_lumoBalls;
    qint64 m_kept = 0;
    NumberSet m_latest; // for a filter whose kept combinations are not listed
};

} // namespace lumo
