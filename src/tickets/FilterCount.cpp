#include "FilterCount.h"

#include "domain/Outcomes.h"
#include "domain/RandomSource.h"

#include <QLocale>
#include <algorithm>
#include <array>

namespace lumo {

namespace {

// What the walk needs to know of one main number, looked up once per number.
struct NumberTraits
{
    quint8 odd = 0;
    quint8 low = 0;
    quint8 excluded = 0;
    quint8 latest = 0;
    quint8 included = 0;
    quint8 decade = 0;
    quint8 includedBelow = 0; // how many numbers to include lie below this one
};

// The state of a ticket whose first numbers are chosen, carried down as each
// further number is added in ascending order.
struct Partial
{
    int sum = 0;
    int odd = 0;
    int low = 0;
    int pairs = 0;
    int latest = 0;
    int included = 0;
    int last = -2; // the largest number chosen so far
    std::array<quint8, MaxDecadeCount> decades{};
    quint64 packed = 0;
};

// The bits each number takes in a packed combination.
int PackBits(const GameRules& rules)
{
    return rules.mainHigh < 64 ? 6 : 7;
}

// Calls visit(packed) for every main combination the filter keeps, in
// ascending order of its numbers; Count is the game's main count, fixed at
// compile time so that the walk unrolls as it did for one game. Conditions
// that can no longer be met cut a branch short: a count that already went over
// its limit, a sum that is already too large (larger numbers only make it
// larger) or can no longer reach the least, a number to include that was passed.
template <int Count, typename Visit> class KeptWalk
{
public:
    KeptWalk(const TicketFilter& filter, const NumberSet& latest, Visit& visit)
        : m_filter(filter), m_low(filter.rules.mainLow), m_high(filter.rules.mainHigh),
          m_bits(PackBits(filter.rules)), m_includeCount(filter.include.count()), m_visit(visit)
    {
        const int lowest = LowNumberMax(filter.rules);
        int below = 0;
        for (int n = m_low; n <= m_high; ++n) {
            NumberTraits& traits = m_traits[static_cast<std::size_t>(n)];
            traits.odd = n & 1;
            traits.low = n <= lowest ? 1 : 0;
            traits.excluded = filter.exclude.contains(n) ? 1 : 0;
            traits.latest = latest.contains(n) ? 1 : 0;
            traits.included = filter.include.contains(n) ? 1 : 0;
            traits.decade = static_cast<quint8>(DecadeOf(n));
            traits.includedBelow = static_cast<quint8>(below);
            below += traits.included;
        }
    }

    void run() { step<0>(Partial{}); }

private:
    template <int Depth> void step(const Partial& partial)
    {
        constexpr int left = Count - Depth; // numbers still to choose, this one included
        if constexpr (left == 1) {
            lastStep(partial);
        } else {
            const int first = Depth == 0 ? m_low : partial.last + 1;
            for (int n = first; n <= m_high - left + 1; ++n) {
                // The least the rest can add: n, n+1, ... n+left-1.
                if (partial.sum + left * n + left * (left - 1) / 2 > m_filter.sumMax)
                    break;
                // The most: n and the largest left-1 numbers.
                const int most = partial.sum + n + (left - 1) * m_high - (left - 1) * (left - 2) / 2;
                if (most < m_filter.sumMin)
                    continue;
                const NumberTraits& traits = m_traits[static_cast<std::size_t>(n)];
                if (traits.excluded)
                    continue;
                // Numbers to include that lie below n can no longer be added.
                if (traits.includedBelow > partial.included)
                    break;
                Partial next = partial;
                next.sum += n;
                next.odd += traits.odd;
                next.low += traits.low;
                next.pairs += n == partial.last + 1 ? 1 : 0;
                next.latest += traits.latest;
                next.included += traits.included;
                next.last = n;
                next.packed |= static_cast<quint64>(n) << (m_bits * Depth);
                const int decade = ++next.decades[traits.decade];
                if (next.odd > m_filter.oddMax || next.low > m_filter.lowMax ||
                    next.pairs > m_filter.consecutiveMax || next.latest > m_filter.lastMax ||
                    decade > m_filter.decadeMax)
                    continue;
                step<Depth + 1>(next);
            }
        }
    }

    // The last number: every condition is now checked in full, on the numbers
    // chosen and this one, without building a further state.
    void lastStep(const Partial& partial)
    {
        const int first = std::max(Count == 1 ? m_low : partial.last + 1, m_filter.sumMin - partial.sum);
        const int end = std::min(m_high, m_filter.sumMax - partial.sum);
        const quint64 packedBase = partial.packed;
        const int shift = m_bits * (Count - 1);
        for (int n = first; n <= end; ++n) {
            const NumberTraits& traits = m_traits[static_cast<std::size_t>(n)];
            if (traits.excluded)
                continue;
            if (partial.included + traits.included != m_includeCount)
                continue;
            const int odd = partial.odd + traits.odd;
            const int low = partial.low + traits.low;
            const int pairs = partial.pairs + (n == partial.last + 1 ? 1 : 0);
            const int latest = partial.latest + traits.latest;
            const int decade = partial.decades[traits.decade] + 1;
            if (odd < m_filter.oddMin || odd > m_filter.oddMax || low < m_filter.lowMin ||
                low > m_filter.lowMax || pairs > m_filter.consecutiveMax || latest > m_filter.lastMax ||
                decade > m_filter.decadeMax)
                continue;
            m_visit(packedBase | static_cast<quint64>(n) << shift);
        }
    }

    const TicketFilter& m_filter;
    const int m_low;
    const int m_high;
    const int m_bits;
    const int m_includeCount;
    std::array<NumberTraits, HighestBallNumber + 1> m_traits{};
    Visit& m_visit;
};

template <typename Visit> void ForEachKept(const TicketFilter& filter, const NumberSet& latest, Visit visit)
{
    switch (filter.rules.mainCount) {
    case 3:
        return KeptWalk<3, Visit>(filter, latest, visit).run();
    case 4:
        return KeptWalk<4, Visit>(filter, latest, visit).run();
    case 5:
        return KeptWalk<5, Visit>(filter, latest, visit).run();
    case 6:
        return KeptWalk<6, Visit>(filter, latest, visit).run();
    case 7:
        return KeptWalk<7, Visit>(filter, latest, visit).run();
    case 8:
        return KeptWalk<8, Visit>(filter, latest, visit).run();
    default:
        Q_ASSERT(false); // RulesProblem keeps the main count within 3 to 8
    }
}

// The refusals of a filter that keeps no main combination, or no bonus number.
QString KeepsNoMainsText(const GameRules& rules)
{
    return QStringLiteral(
               "These filters keep none of the %1 combinations of main numbers: loosen one of them.")
        .arg(QLocale(QLocale::English).toString(rules.mainCombinations()));
}

QString KeepsNoBonusText(const GameRules& rules)
{
    if (rules.isLumoria())
        return QStringLiteral("These filters keep no Lumo Ball: loosen lumoball or lumoball-exclude.");
    return QStringLiteral("These filters keep too few of the %1 numbers for a ticket: loosen bonus or "
                          "bonus-exclude.")
        .arg(rules.bonusName);
}

QString TooManyText(const GameRules& rules)
{
    return QStringLiteral("%1 has %2 combinations of main numbers, too many to count one by one: filters "
                          "count games of up to %3.")
        .arg(rules.gameName, QLocale(QLocale::English).toString(rules.mainCombinations()),
             QLocale(QLocale::English).toString(CountableCombinations));
}

} // namespace

qint64 CountKeptMains(const TicketFilter& filter, const NumberSet& latest)
{
    if (!CanCountKept(filter.rules))
        return -1;
    qint64 kept = 0;
    ForEachKept(filter, latest, [&kept](quint64) { ++kept; });
    return kept;
}

NumberSet LatestDrawingMask(const UsableHistory& history)
{
    return history.isEmpty() ? NumberSet() : NumberSet::of(history.drawings.constLast().main);
}

FilterReport ReportFilter(const TicketFilter& filter, const UsableHistory& history, const GameEras& eras)
{
    const GameRules& rules = filter.rules;
    FilterReport report;
    report.mainCombinations = rules.mainCombinations();
    report.lumoBallsKept = filter.lumoBallsKept();
    report.lumoBallRange = filter.filtersBonus() ? rules.bonusRange() : 0;
    report.bonusCombinations = rules.ticketBonusCombinations();
    report.bonusCombinationsKept = filter.bonusCombinationsKept();
    // A drawing meets last<=N against the drawing before it of the same game
    // shape, as a ticket bought then would have been filtered; the first has
    // none and meets it.
    NumberSet before;
    NumberSet latest;
    for (const DrawingRecord& drawing : history.drawings) {
        if (!eras.rulesOn(drawing.GameDate).sameShape(rules)) {
            ++report.drawingsOtherRules;
            continue;
        }
        ++report.drawings;
        const NumberSet mains = NumberSet::of(drawing.main);
        if (filter.keepsMains(mains, before) && filter.keepsBonus(drawing.bonus))
            ++report.drawingsPassed;
        before = mains;
        latest = mains;
    }
    report.keptMains = CountKeptMains(filter, latest);
    return report;
}

QString FilterRefusal(const TicketFilter& filter, const FilterReport& report, const UsableHistory& history)
{
    // The latest drawing of the filter's game: one of another era's shape is none.
    if (filter.usesLatestDrawing() && (history.isEmpty() || report.drawings == 0))
        return QStringLiteral("last<=%1 needs the latest drawing, and the history holds none.")
            .arg(filter.lastMax);
    if (!report.counted())
        return TooManyText(filter.rules);
    if (report.keptMains == 0)
        return KeepsNoMainsText(filter.rules);
    if (report.bonusCombinationsKept == 0)
        return KeepsNoBonusText(filter.rules);
    return QString();
}

QString FilterChanceSentence()
{
    return QStringLiteral("A filter does not change any ticket's chance of winning; it changes only which "
                          "tickets you hold, and about the same share of drawings passes it as of "
                          "combinations.");
}

Expected<FilteredQuickPick> FilteredQuickPick::make(const TicketFilter& filter, const NumberSet& latest)
{
    const GameRules& rules = filter.rules;
    FilteredQuickPick pick;
    pick.m_filter = filter;
    pick.m_latest = latest;
    pick.m_bits = PackBits(rules);
    if (!CanCountKept(rules))
        return Expected<FilteredQuickPick>::failure(TooManyText(rules));
    if (filter.filtersBonus()) {
        for (int ball = rules.bonusLow; ball <= rules.bonusHigh; ++ball) {
            if (filter.keepsLumoBall(ball))
                pick.m_lumoBalls.push_back(ball);
        }
        if (filter.bonusCombinationsKept() == 0)
            return Expected<FilteredQuickPick>::failure(KeepsNoBonusText(rules));
    }
    pick.m_kept = CountKeptMains(filter, latest);
    if (pick.m_kept == 0)
        return Expected<FilteredQuickPick>::failure(KeepsNoMainsText(rules));
    if (pick.m_kept <= ListedCombinations) {
        if (pick.m_bits * rules.mainCount <= 32) {
            pick.m_narrow.reserve(static_cast<std::size_t>(pick.m_kept));
            ForEachKept(filter, latest,
                        [&pick](quint64 packed) { pick.m_narrow.push_back(static_cast<quint32>(packed)); });
        } else {
            pick.m_wide.reserve(static_cast<std::size_t>(pick.m_kept));
            ForEachKept(filter, latest, [&pick](quint64 packed) { pick.m_wide.push_back(packed); });
        }
    }
    return pick;
}

Pick FilteredQuickPick::draw(RandomSource& random) const
{
    const GameRules& rules = m_filter.rules;
    const int count = rules.mainCount;
    Pick pick;
    if (!m_narrow.empty() || !m_wide.empty()) {
        const auto index = static_cast<std::size_t>(RandomBetween(0, static_cast<int>(m_kept) - 1, random));
        const quint64 packed = m_narrow.empty() ? m_wide[index] : m_narrow[index];
        const quint64 field = (quint64(1) << m_bits) - 1;
        for (int k = 0; k < count; ++k)
            pick.main.push_back(static_cast<int>(packed >> (m_bits * k) & field));
    } else {
        // Any combination of the game, each as likely, until the filter keeps one.
        for (;;) {
            NumberSet chosen;
            while (chosen.count() < count)
                chosen.add(RandomBetween(rules.mainLow, rules.mainHigh, random));
            if (m_filter.keepsMains(chosen, m_latest)) {
                chosen.forEach([&pick](int n) { pick.main.push_back(n); });
                break;
            }
        }
    }
    // The bonus numbers without repeats: a second is drawn from those left
    // after the first, so that each choice of them is as likely.
    const int kept = static_cast<int>(m_lumoBalls.size());
    if (rules.ticketBonusCount() >= 1) {
        const int first = RandomBetween(0, kept - 1, random);
        pick.bonus.push_back(m_lumoBalls[static_cast<std::size_t>(first)]);
        if (rules.ticketBonusCount() == 2) {
            int second = RandomBetween(0, kept - 2, random);
            second += second >= first ? 1 : 0;
            // Ascending, as the kept numbers are listed.
            pick.bonus.push_back(m_lumoBalls[static_cast<std::size_t>(second)]);
            if (second < first)
                std::swap(pick.bonus[0], pick.bonus[1]);
        }
    }
    return pick;
}

} // namespace lumo
