#pragma once

#include "TicketFilter.h"
#include "domain/Expected.h"
#include "picks/Picks.h"
#include "stats/UsableHistory.h"

#include <QList>
#include <optional>
#include <vector>

namespace lumo {

class RandomSource;

// The exact number of the 3,819,816 main combinations the filter keeps;
// latestMask is the main numbers of the latest drawing (bit n for number n),
// used only by last<=N. Every combination is looked at, so that no condition
// needs a formula of its own.
qint64 CountKeptMains(const TicketFilter& filter, quint64 latestMask);

// What a filter keeps beside what it would have let through.
struct FilterReport
{
    qint64 keptMains = 0;  // of MainCombinationCount
    int lumoBallsKept = 0; // of BonusNumberMax
    qint64 drawings = 0;   // usable stored drawings
    qint64 drawingsPassed = 0;

    double keptShare() const { return static_cast<double>(keptMains) / MainCombinationCount; }
    double lumoBallShare() const { return static_cast<double>(lumoBallsKept) / BonusNumberMax; }
    // Of the tickets: main combinations times Lumo Balls.
    double ticketShare() const { return keptShare() * lumoBallShare(); }
    // Nothing when there is no drawing to pass.
    std::optional<double> drawingsShare() const
    {
        if (drawings == 0)
            return std::nullopt;
        return static_cast<double>(drawingsPassed) / static_cast<double>(drawings);
    }
    bool keepsNothing() const { return keptMains == 0 || lumoBallsKept == 0; }
};

// The main numbers of the drawing with the latest date (the last of history),
// or 0 when there is none.
quint64 LatestDrawingMask(const UsableHistory& history);

// The filter's counts, and how many of history's drawings pass it: a drawing
// passes when its five mains and its Lumo Ball do, last<=N meaning the numbers
// of the drawing before it in date order (the first drawing meets last<=N).
// The kept count is of tickets for the next drawing: last<=N there means the
// latest drawing's numbers.
FilterReport ReportFilter(const TicketFilter& filter, const UsableHistory& history);

// Why a filter cannot be used with history, or an empty text when it can: it
// keeps no ticket, or it asks for the latest drawing where none is stored.
QString FilterRefusal(const TicketFilter& filter, const FilterReport& report, const UsableHistory& history);

// The sentence shown beside every filter's figures.
QString FilterChanceSentence();

// Quick Pick from the tickets a filter keeps: every kept main combination, and
// every kept Lumo Ball, is equally likely. The kept combinations are listed
// once; each ticket then takes two draws from the random source (the index of
// its mains, then its Lumo Ball), so a ticket never waits on a retry.
class FilteredQuickPick
{
public:
    // Refuses (saying why) a filter that keeps no ticket.
    static Expected<FilteredQuickPick> make(const TicketFilter& filter, quint64 latestMask);

    const TicketFilter& filter() const { return m_filter; }
    qint64 keptMains() const { return static_cast<qint64>(m_mains.size()); }
    int lumoBallsKept() const { return static_cast<int>(m_lumoBalls.size()); }
    // The mains in ascending order, then the Lumo Ball.
    Pick draw(RandomSource& random) const;

private:
    FilteredQuickPick() = default;
    TicketFilter m_filter;
    std::vector<quint32> m_mains; // five 6-bit numbers each, ascending from the low bits
    std::vector<int> m_lumoBalls;
};

} // namespace lumo
