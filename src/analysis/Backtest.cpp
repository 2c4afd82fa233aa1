/*
 * Replays the history to see how tickets of a pick method would have fared: each tested drawing
 * gets tickets made from the drawings before it, and their outcomes are counted. The counts are
 * then compared with those expected of random tickets, by a chi-square statistic over pooled
 * outcomes whose p comes from redrawing the drawings while the tickets stay as they are. Games
 * whose tickets fit in a machine word and a byte take a fast path with bit masks; the others go
 * through number sets. All random numbers derive from the one seed in the options, so a run can be
 * repeated.
 */
#include "Backtest.h"

#include "FairDraws.h"
#include "domain/DateText.h"
#include "domain/RandomSource.h"
#include "picks/Picks.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace lumo {

// True when the main numbers, at most 63, can be bits of one 64-bit word and a ticket has a single
// bonus from its own drum, at most 127, which fits in a qint8. RunBacktest uses this to choose
// which lists of BacktestTickets it fills, and RedrawnFit to choose which it reads, so both must
// ask this same question.
bool NarrowTickets(const GameRules& rules)
{
    return rules.mainHigh < 64 && rules.bonusDrum == BonusDrum::Separate && rules.bonusCount == 1 &&
           rules.bonusHigh < 128;
}

QString PickMethodName(PickMethod method)
{
    return method == PickMethod::Quick ? QStringLiteral("Quick Pick") : QStringLiteral("Super Pick");
}

RollingHistoryTables::RollingHistoryTables(QDate today, const GameRules& rules) : m_tables(rules)
{
    // A starting value that add() moves back when an earlier drawing comes. An invalid date is
    // allowed too: the first drawing added then sets it.
    m_tables.FirstGameDate = today;
}

// Counts one drawing into the tables. Dates only ever move outwards, the last ones later and the
// first one earlier, so the drawings need not be added in order of date for the dates to come out
// right.
void RollingHistoryTables::add(const DrawingRecord& drawing)
{
    const QDate date = drawing.GameDate;
    for (int ball : drawing.main) {
        NumberStat& stat = m_tables.MainStats[ball];
        ++stat.Count;
        // An invalid QDate sorts before every valid one, so a number not seen before takes its
        // first date here without a case of its own.
        if (date > stat.LastDate) {
            stat.LastDate = date;
            // Checking only inside this branch is enough: a drawing later than LastGameDate is
            // also later than the last date of each of its main numbers, so it always gets here.
            if (date > m_tables.LastGameDate)
                m_tables.LastGameDate = date;
        }
    }
    for (int ball : drawing.bonus) {
        NumberStat& bonus = m_tables.BonusStats[ball];
        ++bonus.Count;
        if (date > bonus.LastDate)
            bonus.LastDate = date;
    }
    // Goes up once for each drawing, outside the loops over its balls.
    ++m_tables.HistoryGames;
    // The validity check is needed because no date is earlier than an invalid one, so the
    // comparison alone would never replace it.
    if (!m_tables.FirstGameDate.isValid() || date < m_tables.FirstGameDate)
        m_tables.FirstGameDate = date;
}

// Orders the tables in place and returns a reference to the member, not a copy. The next add()
// changes what the reference shows, so the tickets for a drawing must be made before that drawing
// is added.
const HistoryTables& RollingHistoryTables::ordered(RandomSource& random)
{
    OrderHistoryTables(m_tables, random);
    return m_tables;
}

qsizetype BacktestStartIndex(const UsableHistory& history, QDate from)
{
    // DefaultBacktestStart counts drawings from 1, the index from 0. A shorter history gives its
    // size, which is one past the end and means there is nothing to test.
    if (!from.isValid())
        return std::min<qsizetype>(DefaultBacktestStart - 1, history.size());
    // A binary search, so the drawings must be sorted by date. It finds the first one dated on or
    // after from: with drawings on the 1st, 3rd, 3rd and 8th, the 3rd gives index 1, so both of
    // that day are tested. A date after the last drawing gives the size.
    const auto first =
        std::ranges::lower_bound(history.drawings, from, std::less<>(), &DrawingRecord::GameDate);
    return first - history.drawings.cbegin();
}

// Returns an empty text when there is something to test. It asks BacktestStartIndex, as
// RunBacktest does, so the message and the run cannot disagree.
QString NothingToTestText(const UsableHistory& history, QDate from, QString (*dateText)(QDate))
{
    if (BacktestStartIndex(history, from) < history.size())
        return QString();
    // An empty history is answered here even if a first date was named, since the sentence below
    // needs the date of a last drawing. Only that sentence calls dateText, the caller's way of
    // writing dates.
    if (!from.isValid() || history.isEmpty())
        return QStringLiteral("Nothing to test: a backtest starts at the %1th drawing by date unless told "
                              "otherwise, and the history holds %2. Name an earlier first date to test "
                              "the drawings there are.")
            .arg(DefaultBacktestStart)
            .arg(history.size() == 1 ? QStringLiteral("1 drawing")
                                     : QStringLiteral("%1 drawings").arg(GroupedNumber(history.size())));
    return QStringLiteral("Nothing to test: no drawing is dated on or after %1; the last is dated %2.")
        .arg(dateText(from), dateText(history.lastDate()));
}

// The bounds are written out in the text, not taken from the code: the two groups are those
// GoodnessOfFit asks for, and the five stands for its minimum in a pool. A change there needs a
// change here.
QString TooFewTicketsText(const BacktestResult& result)
{
    return QStringLiteral("Nothing to test: %1 ticket(s) are too few for the test against random tickets, "
                          "which needs at least two groups of outcomes that random tickets meet five "
                          "times or more. Test more drawings or more tickets per drawing.")
        .arg(GroupedNumber(result.tickets));
}

namespace {

// The mixing function known as SplitMix64. The arithmetic is meant to wrap at 64 bits. Each step
// can be undone, as the multipliers are odd, so two different inputs never give the same output.
quint64 SplitMix64(quint64 x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

} // namespace

// The index is mixed before it meets the seed. With a plain XOR of the two, seed 5 at index 1 and
// seed 4 at index 0 would both give 4, and runs with neighbouring seeds would share their random
// numbers.
quint64 DrawingSeed(quint64 seed, qsizetype index)
{
    return SplitMix64(seed ^ SplitMix64(static_cast<quint64>(index)));
}

namespace {

// Σ(O−E)²/E over the pools, O summed from counts.
double PooledStatistic(const OutcomeCounts& counts, const QList<QList<int>>& groups,
                       const QList<double>& poolExpected)
{
    // Both lists run parallel, and each expected sum must be above zero, as it is a divisor. Pools
    // expecting 10 and 40 that hold 14 and 36 give 16/10 + 16/40 = 2.0.
    double statistic = 0;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        qint64 observed = 0;
        for (int o : groups[i])
            observed += counts[static_cast<std::size_t>(o)];
        const double difference = static_cast<double>(observed) - poolExpected[i];
        statistic += difference * difference / poolExpected[i];
    }
    return statistic;
}

// The one source of expected counts for the report and for the test, so the two cannot differ.
OutcomeFigures ExpectedFor(const GameRules& rules, qint64 tickets)
{
    return GameOutcomes(rules).expected(double(tickets));
}

// The outcome of mains met and whether the bonus was, for NarrowTickets games.
using NarrowOutcomes = std::array<std::array<int, 2>, MaxMainCount + 1>;
// Lets the inner loop of the redraws replace a call by a lookup. It is built for every game, also
// for those that do not read it, so a combination for which index() gives a negative number is
// stored as 0 to keep each entry a usable index.
NarrowOutcomes NarrowOutcomeTable(const GameOutcomes& outcomes)
{
    NarrowOutcomes table{};
    for (int m = 0; m <= outcomes.rules().mainCount; ++m) {
        for (int b = 0; b <= 1; ++b)
            table[static_cast<std::size_t>(m)][static_cast<std::size_t>(b)] =
                std::max(0, outcomes.index(m, b));
    }
    return table;
}

// Adds up the expected counts of each group's outcomes, in the order of the groups, as
// PooledStatistic needs them.
QList<double> PoolExpected(const QList<QList<int>>& groups, qint64 tickets, const GameRules& rules)
{
    const OutcomeFigures expected = ExpectedFor(rules, tickets);
    QList<double> pools;
    for (const QList<int>& group : groups) {
        double sum = 0;
        for (int o : group)
            sum += expected[static_cast<std::size_t>(o)];
        pools.append(sum);
    }
    return pools;
}

} // namespace

// Pools rare outcomes until each pool is expected often enough for a chi-square test, then tests
// the pools. When that cannot be done the result has groups but no valid test, so callers must
// check test.valid() before they read its figures.
FitTest GoodnessOfFit(const OutcomeCounts& observed, qint64 tickets, const GameRules& rules)
{
    const GameOutcomes outcomes(rules);
    QList<int> byRarity(outcomes.count());
    std::iota(byRarity.begin(), byRarity.end(), 0);
    // Sorts the outcome indexes by their number of ways, fewest first. The sort is stable, so
    // outcomes with equal ways keep their order and the same game always gives the same order.
    std::ranges::stable_sort(byRarity, std::less<>(), [&](int index) { return outcomes.ways(index); });

    FitTest fit;
    const OutcomeFigures expected = ExpectedFor(rules, tickets);
    QList<double> poolExpected;
    bool poolOpen = false;
    for (int index : byRarity) {
        // A pool stays open until its expected sum reaches the minimum. With a minimum of 5,
        // expected counts of 0.2, 1.8, 4, 12 and 30 give the pools 6, 12 and 30. Only expected
        // values decide, never the observed counts, which would bias the test.
        if (!poolOpen) {
            fit.groups.append(QList<int>());
            poolExpected.append(0);
            poolOpen = true;
        }
        fit.groups.last().append(index);
        poolExpected.last() += expected[static_cast<std::size_t>(index)];
        if (poolExpected.last() >= MinimumExpectedInPool)
            poolOpen = false;
    }
    // The commonest outcomes may leave a last pool short: it joins the one before.
    if (poolOpen && fit.groups.size() > 1) {
        fit.groups[fit.groups.size() - 2].append(fit.groups.takeLast());
        poolExpected[poolExpected.size() - 2] += poolExpected.takeLast();
    }
    // A single pool holds all the tickets and matches its expected count whatever happened, so at
    // least two are needed.
    if (fit.groups.size() < 2 || poolExpected.last() < MinimumExpectedInPool)
        return fit;

    // The expected sums are taken from the finished groups, the same way RedrawnFit takes them, so
    // the observed and the redrawn statistics use the same divisors.
    fit.test.statistic = PooledStatistic(observed, fit.groups, PoolExpected(fit.groups, tickets, rules));
    // One less than the number of pools, because the counts must add up to the number of tickets:
    // three pools leave two free.
    fit.test.degreesOfFreedom = static_cast<int>(fit.groups.size()) - 1;
    fit.test.p = ChiSquareUpperTail(fit.test.statistic, fit.test.degreesOfFreedom);
    return fit;
}

int FitRedrawsFor(qint64 tickets)
{
    // About this many ticket checks in all: about 0.4 s of one processor per
    // method for the shipped history (4,899 redraws with 10 tickets a drawing,
    // 399 with 100).
    constexpr qint64 Budget = 150'000'000;
    // Rounded down to whole hundreds, then held between 200 and 10,000, less one so that 1 +
    // redraws is a round number for p. 30,000 tickets allow 5,000 and give 4,999 redraws; 370,000
    // allow 405 and give 399. The max keeps zero tickets from being a divisor.
    const qint64 hundreds = Budget / std::max<qint64>(tickets, 1) / 100;
    return static_cast<int>(std::clamp<qint64>(hundreds * 100, 200, 10'000)) - 1;
}

// Tickets for one drawing meet the same numbers, so their outcomes are not independent as the
// chi-square distribution assumes. Here p is found by keeping the tickets, drawing new numbers for
// each drawing and counting how often the statistic gets as high as the observed one. The observed
// counts must come from these same tickets.
FitTest RedrawnFit(const OutcomeCounts& observed, const BacktestTickets& tickets, int redraws, quint64 seed,
                   const std::function<bool()>& shouldGoOn)
{
    const GameRules& rules = tickets.rules;
    const bool narrow = NarrowTickets(rules);
    const auto total = static_cast<qint64>(narrow ? tickets.mains.size() : tickets.sets.size());
    FitTest fit = GoodnessOfFit(observed, total, rules);
    // Without a valid test or any redraws the fit goes back as it is, so a valid one then keeps
    // the p of the chi-square distribution and redraws is left unset.
    if (!fit.test.valid() || redraws < 1 || tickets.perDrawing < 1)
        return fit;
    const QList<double> poolExpected = PoolExpected(fit.groups, total, rules);
    // Sums are rounded differently for other counts: a tie must count as a tie.
    const double reach = fit.test.statistic - 1e-9 * std::max(1.0, fit.test.statistic);
    // The seed is altered and mixed first, so the redraws do not run on the bare seed, yet the
    // same seed still gives the same p.
    FairDrawSource random(SplitMix64(seed ^ 0x5265647261777321ULL));
    const qsizetype drawings = tickets.drawings();
    const int perDrawing = tickets.perDrawing;
    const quint64* mains = tickets.mains.constData();
    const qint8* lumoBalls = tickets.lumoBalls.constData();
    int atLeast = 0;
    // Another game's tickets as sets, and its outcomes.
    const GameOutcomes outcomes(rules);
    const NarrowOutcomes table = NarrowOutcomeTable(outcomes);
    QList<NumberSet> ticketMains;
    QList<NumberSet> ticketBonuses;
    // The tickets do not change between redraws, so they are turned into sets once, before the
    // loop.
    if (!narrow) {
        for (const Pick& ticket : tickets.sets) {
            ticketMains.append(NumberSet::of(ticket.main));
            ticketBonuses.append(NumberSet::of(ticket.bonus));
        }
    }
    const int bonuses = rules.hasBonus() ? rules.bonusCount : 0;
    // Held in locals: the draws change the generator, which the compiler cannot tell from the rules.
    const int mainCount = rules.mainCount;
    const int mainLow = rules.mainLow;
    const int mainRange = rules.mainRange();
    const int bonusLow = rules.bonusLow;
    const int bonusRange = rules.bonusRange();
    for (int r = 0; r < redraws; ++r) {
        // Asked at the first redraw and every sixteenth after it. On a stop the test is cleared,
        // because a p from part of the redraws would look like a finished one; the groups remain.
        if (shouldGoOn && r % 16 == 0 && !shouldGoOn()) {
            fit.test = ChiSquareTest();
            return fit;
        }
        OutcomeCounts counts{};
        if (!narrow) {
            for (qsizetype d = 0; d < drawings; ++d) {
                const NumberSet drawn = random.draw(rules.mainCount, rules.mainLow, rules.mainRange());
                // With one drum for both, the bonus is drawn from the range of the main numbers
                // and the draw is handed those already out; with a separate drum it has its own
                // range.
                const NumberSet drawnBonus =
                    bonuses == 0 ? NumberSet()
                    : rules.bonusDrum == BonusDrum::Same
                        ? random.draw(bonuses, rules.mainLow, rules.mainRange(), drawn)
                        : random.draw(bonuses, rules.bonusLow, rules.bonusRange());
                // The tickets lie in blocks, one block for each drawing: with 10 tickets a
                // drawing, those of drawing 3 are at 30 to 39. RunBacktest appends them in this
                // order.
                const qsizetype first = d * perDrawing;
                for (qsizetype t = first; t < first + perDrawing; ++t)
                    ++counts[static_cast<std::size_t>(
                        outcomes.match(ticketMains[t], ticketBonuses[t], drawn, drawnBonus))];
            }
            if (PooledStatistic(counts, fit.groups, poolExpected) >= reach)
                ++atLeast;
            continue;
        }
        for (qsizetype d = 0; d < drawings; ++d) {
            const quint64 drawn = random.drawWord(mainCount, mainLow, mainRange);
            const int lumoBall = random.below(bonusRange) + bonusLow;
            const qsizetype first = d * perDrawing;
            for (qsizetype t = first; t < first + perDrawing; ++t) {
                // The bits common to both words are the numbers met: a ticket with 3, 10 and 22
                // against a drawing with 3, 22 and 40 gives 2.
                const int met = std::popcount(mains[t] & drawn);
                ++counts[static_cast<std::size_t>(
                    table[static_cast<std::size_t>(met)][lumoBalls[t] == lumoBall ? 1 : 0])];
            }
        }
        if (PooledStatistic(counts, fit.groups, poolExpected) >= reach)
            ++atLeast;
    }
    // The observed result counts as one of the possible ones, so p can never be 0. With 4,899
    // redraws of which 48 reach the statistic, p is 49/4,900 = 0.01.
    fit.test.p = double(1 + atLeast) / double(1 + redraws);
    fit.redraws = redraws;
    return fit;
}

// Walks through the history once, testing each drawing from the start index on, then runs the fit
// test over all the tickets made. Progress may be empty; if given, a false answer cancels the run,
// and the result then holds what was counted up to that point.
BacktestResult RunBacktest(const UsableHistory& history, const BacktestOptions& options,
                           const BacktestProgress& progress)
{
    BacktestResult result;
    const GameRules& rules = history.rules();
    const bool narrow = NarrowTickets(rules);
    const GameOutcomes outcomes(rules);
    const NarrowOutcomes table = NarrowOutcomeTable(outcomes);
    result.rules = rules;
    result.method = options.method;
    const qsizetype total = history.size();
    const qsizetype start = BacktestStartIndex(history, options.from);
    result.firstIndex = start;
    // Requests outside 1 to MaxBacktestTickets are brought into range rather than refused, so the
    // number used may differ from the one in the options.
    const int perDrawing = std::clamp(options.ticketsPerDrawing, 1, MaxBacktestTickets);
    if (options.keepTickets)
        result.ticketList.reserve((total - start) * perDrawing);
    BacktestTickets made;
    made.perDrawing = perDrawing;
    made.rules = rules;
    if (narrow) {
        made.mains.reserve((total - start) * perDrawing);
        made.lumoBalls.reserve((total - start) * perDrawing);
    } else {
        made.sets.reserve((total - start) * perDrawing);
    }

    // Report about a hundred times a run, and never less often than every 64 drawings.
    const qsizetype reportEvery = std::clamp<qsizetype>((total - start) / 100, 1, 64);
    RollingHistoryTables rolling(QDate(), rules);
    // Starts at the first drawing, not at start: the earlier ones are not tested but must be in
    // the tables before the first ticket is made.
    for (qsizetype i = 0; i < total; ++i) {
        const DrawingRecord& drawing = history.drawings[i];
        if (i >= start) {
            // A new source for each drawing, seeded by its index, so the random numbers for a
            // drawing do not depend on the first date or on how many tickets earlier drawings had.
            RandomSource random(DrawingSeed(options.seed, i));
            // The tables are ordered once for each drawing and shared by all its tickets. A null
            // pointer means Quick Pick, which needs no history.
            const HistoryTables* tables =
                options.method == PickMethod::Super ? &rolling.ordered(random) : nullptr;
            if (narrow) {
                const quint64 drawnMask = NumberSet::of(drawing.main).lowWord();
                for (int t = 0; t < perDrawing; ++t) {
                    const Pick ticket = tables ? SuperPick(*tables, random).pick : QuickPick(rules, random);
                    const quint64 mask = NumberSet::of(ticket.main).lowWord();
                    const bool bonusMet = ticket.bonus.value(0) == drawing.bonus.value(0);
                    ++result.counts[static_cast<std::size_t>(
                        table[static_cast<std::size_t>(std::popcount(mask & drawnMask))][bonusMet ? 1 : 0])];
                    // Mask and bonus are appended together, so both lists keep the same index for
                    // a ticket and the blocks that RedrawnFit reads.
                    made.mains.append(mask);
                    made.lumoBalls.append(static_cast<qint8>(ticket.bonus.value(0)));
                    if (options.keepTickets)
                        result.ticketList.append(ticket);
                }
            } else {
                const NumberSet drawnMain = NumberSet::of(drawing.main);
                const NumberSet drawnBonus = NumberSet::of(drawing.bonus);
                for (int t = 0; t < perDrawing; ++t) {
                    const Pick ticket = tables ? SuperPick(*tables, random).pick : QuickPick(rules, random);
                    ++result.counts[static_cast<std::size_t>(outcomes.match(
                        NumberSet::of(ticket.main), NumberSet::of(ticket.bonus), drawnMain, drawnBonus))];
                    made.sets.append(ticket);
                    if (options.keepTickets)
                        result.ticketList.append(ticket);
                }
            }
            ++result.drawingsTested;
            const qsizetype done = i + 1 - start;
            // The last drawing is reported even when it is not on the step, so a finished run
            // reaches its full count.
            if (progress && (done % reportEvery == 0 || i + 1 == total) && !progress(done, total - start)) {
                result.cancelled = true;
                break;
            }
        }
        // Must come after the tickets are made: a drawing added earlier would help to pick the
        // tickets that are tested against it.
        rolling.add(drawing);
    }
    // Taken from the drawings really tested, so the expected counts also match a run that was
    // cancelled part way.
    result.tickets = static_cast<qint64>(result.drawingsTested) * perDrawing;
    result.expected = ExpectedFor(rules, result.tickets);
    if (result.cancelled) {
        // A cancelled run still gets a statistic and the p of the chi-square distribution, which
        // are quick to work out, but no redraws.
        result.fit = GoodnessOfFit(result.counts, result.tickets, rules);
        return result;
    }
    const int redraws = options.redraws > 0 ? options.redraws : FitRedrawsFor(result.tickets);
    // During the redraws progress is called with the full count, only to ask whether to go on. A
    // refusal marks the whole result as cancelled; the outcome counts are kept, but the fit comes
    // back without a test.
    const auto shouldGoOn = [&] {
        if (progress && !progress(total - start, total - start))
            result.cancelled = true;
        return !result.cancelled;
    };
    result.fit = RedrawnFit(result.counts, made, redraws, options.seed, shouldGoOn);
    return result;
}

} // namespace lumo
