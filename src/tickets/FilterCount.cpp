#include "FilterCount.h"

#include "domain/Outcomes.h"
#include "domain/RandomSource.h"

#include <algorithm>
#include <array>

namespace lumo {

namespace {

// The state of a ticket whose first numbers are chosen, carried down as each
// further number is added in ascending order.
struct Partial
{
    int sum = 0;
    int odd = 0;
    int low = 0;
    int pairs = 0;
    int latest = 0;
    int last = 0; // the largest number chosen so far
    quint64 mask = 0;
    std::array<int, DecadeCount> decades{};
    quint32 packed = 0;
};

// Calls visit(packed) for every main combination the filter keeps, in
// ascending order of its numbers. Conditions that can no longer be met cut a
// branch short: a count that already went over its limit, a sum that is
// already too large (larger numbers only make it larger) or can no longer
// reach the least.
template <typename Visit> class KeptWalk
{
public:
    KeptWalk(const TicketFilter& filter, quint64 latestMask, Visit& visit)
        : m_filter(filter), m_latestMask(latestMask), m_visit(visit)
    {
    }

    void run() { step(Partial{}, 0); }

private:
    void step(const Partial& partial, int depth)
    {
        const int left = MainBallCount - depth; // numbers still to choose, this one included
        if (left == 1)
            return lastStep(partial);
        for (int n = partial.last + 1; n <= MainNumberMax - left + 1; ++n) {
            // The least the rest can add: n, n+1, ... n+left-1.
            if (partial.sum + left * n + left * (left - 1) / 2 > m_filter.sumMax)
                break;
            // The most: n and the largest left-1 numbers.
            const int most = partial.sum + n + (left - 1) * MainNumberMax - (left - 1) * (left - 2) / 2;
            if (most < m_filter.sumMin)
                continue;
            const quint64 bit = quint64(1) << n;
            if (m_filter.exclude & bit)
                continue;
            // Numbers to include that lie below n can no longer be added.
            if ((m_filter.include & (bit - 1) & ~partial.mask) != 0)
                break;
            Partial next = partial;
            next.sum += n;
            next.odd += n & 1;
            next.low += n <= LowNumberMax ? 1 : 0;
            next.pairs += n == partial.last + 1 && depth > 0 ? 1 : 0;
            next.latest += (m_latestMask & bit) ? 1 : 0;
            next.last = n;
            next.mask |= bit;
            next.packed |= static_cast<quint32>(n) << (6 * depth);
            const int decade = ++next.decades[static_cast<std::size_t>(DecadeOf(n))];
            if (next.odd > m_filter.oddMax || next.low > m_filter.lowMax ||
                next.pairs > m_filter.consecutiveMax || next.latest > m_filter.lastMax ||
                decade > m_filter.decadeMax)
                continue;
            step(next, depth + 1);
        }
    }

    // The fifth number: every condition is now checked in full, on the four
    // chosen and this one, without building a further state.
    void lastStep(const Partial& partial)
    {
        const int first = std::max(partial.last + 1, m_filter.sumMin - partial.sum);
        const int end = std::min(MainNumberMax, m_filter.sumMax - partial.sum);
        const quint32 packedBase = partial.packed;
        for (int n = first; n <= end; ++n) {
            const quint64 bit = quint64(1) << n;
            if (m_filter.exclude & bit)
                continue;
            if (((partial.mask | bit) & m_filter.include) != m_filter.include)
                continue;
            const int odd = partial.odd + (n & 1);
            const int low = partial.low + (n <= LowNumberMax ? 1 : 0);
            const int pairs = partial.pairs + (n == partial.last + 1 ? 1 : 0);
            const int latest = partial.latest + ((m_latestMask & bit) ? 1 : 0);
            const int decade = partial.decades[static_cast<std::size_t>(DecadeOf(n))] + 1;
            if (odd < m_filter.oddMin || odd > m_filter.oddMax || low < m_filter.lowMin ||
                low > m_filter.lowMax || pairs > m_filter.consecutiveMax || latest > m_filter.lastMax ||
                decade > m_filter.decadeMax)
                continue;
            m_visit(packedBase | static_cast<quint32>(n) << (6 * (MainBallCount - 1)));
        }
    }

    const TicketFilter& m_filter;
    quint64 m_latestMask;
    Visit& m_visit;
};

template <typename Visit> void ForEachKept(const TicketFilter& filter, quint64 latestMask, Visit visit)
{
    KeptWalk<Visit>(filter, latestMask, visit).run();
}

} // namespace

qint64 CountKeptMains(const TicketFilter& filter, quint64 latestMask)
{
    qint64 kept = 0;
    ForEachKept(filter, latestMask, [&kept](quint32) { ++kept; });
    return kept;
}

quint64 LatestDrawingMask(const UsableHistory& history)
{
    return history.isEmpty() ? 0 : MainNumberMask(history.drawings.constLast());
}

FilterReport ReportFilter(const TicketFilter& filter, const UsableHistory& history)
{
    const quint64 latest = LatestDrawingMask(history);
    FilterReport report;
    report.keptMains = CountKeptMains(filter, latest);
    report.lumoBallsKept = filter.lumoBallsKept();
    report.drawings = history.size();
    // A drawing meets last<=N against the drawing before it, as a ticket
    // bought then would have been filtered; the first has none and meets it.
    quint64 before = 0;
    for (const DrawingRecord& drawing : history.drawings) {
        const quint64 mains = MainNumberMask(drawing);
        if (filter.keepsMains(mains, before) && filter.keepsLumoBall(drawing.bonus.value(0)))
            ++report.drawingsPassed;
        before = mains;
    }
    return report;
}

QString FilterRefusal(const TicketFilter& filter, const FilterReport& report, const UsableHistory& history)
{
    if (filter.usesLatestDrawing() && history.isEmpty())
        return QStringLiteral("last<=%1 needs the latest drawing, and the history holds none.")
            .arg(filter.lastMax);
    if (report.keptMains == 0)
        return QStringLiteral("These filters keep none of the 3,819,816 combinations of main numbers: "
                              "loosen one of them.");
    if (report.lumoBallsKept == 0)
        return QStringLiteral("These filters keep no Lumo Ball: loosen lumoball or lumoball-exclude.");
    return QString();
}

QString FilterChanceSentence()
{
    return QStringLiteral("A filter does not change any ticket's chance of winning; it changes only which "
                          "tickets you hold, and about the same share of drawings passes it as of "
                          "combinations.");
}

Expected<FilteredQuickPick> FilteredQuickPick::make(const TicketFilter& filter, quint64 latestMask)
{
    FilteredQuickPick pick;
    pick.m_filter = filter;
    for (int ball = 1; ball <= BonusNumberMax; ++ball) {
        if (filter.keepsLumoBall(ball))
            pick.m_lumoBalls.push_back(ball);
    }
    if (!pick.m_lumoBalls.empty()) {
        pick.m_mains.reserve(static_cast<std::size_t>(CountKeptMains(filter, latestMask)));
        ForEachKept(filter, latestMask, [&pick](quint32 packed) { pick.m_mains.push_back(packed); });
    }
    if (pick.m_mains.empty() || pick.m_lumoBalls.empty())
        return Expected<FilteredQuickPick>::failure(
            pick.m_lumoBalls.empty()
                ? QStringLiteral("These filters keep no Lumo Ball: loosen lumoball or lumoball-exclude.")
                : QStringLiteral("These filters keep none of the 3,819,816 combinations of main numbers: "
                                 "loosen one of them."));
    return pick;
}

Pick FilteredQuickPick::draw(RandomSource& random) const
{
    const auto index = RandomBetween(0, static_cast<int>(m_mains.size()) - 1, random);
    const quint32 packed = m_mains[static_cast<std::size_t>(index)];
    Pick pick;
    for (int k = 0; k < MainBallCount; ++k)
        pick.main.push_back(static_cast<int>(packed >> (6 * k) & 63));
    pick.bonus = {m_lumoBalls[static_cast<std::size_t>(
        RandomBetween(0, static_cast<int>(m_lumoBalls.size()) - 1, random))]};
    return pick;
}

} // namespace lumo
