#include "CoverageOdds.h"

#include "domain/DateText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <thread>
#include <vector>

namespace lumo {

namespace {

// Every drawing is a main combination and one of its bonus draws: the
// B-subsets of the bonus range (of a separate drum, or of the main drum for a
// same-drum bonus, leaving out those that hold a drawn main), one empty draw for
// a game without a bonus. The bonus draws are numbered, and a set of them is a
// bit set of W words, so that the drawings of one main combination are shared
// out by the best outcome some ticket reaches with a few ANDs and ORs.
template <int W> using DrawBits = std::array<quint64, W>;

template <int W> int CountBits(const DrawBits<W>& bits)
{
    int count = 0;
    for (quint64 word : bits)
        count += std::popcount(word);
    return count;
}

template <int W> bool Empty(const DrawBits<W>& bits)
{
    quint64 any = 0;
    for (quint64 word : bits)
        any |= word;
    return any == 0;
}

// How often the best ticket reaches each outcome, and how many main
// combinations some ticket meets in three or more.
struct Tally
{
    std::array<qint64, MaxOutcomeCount> best{};
    qint64 atLeastThree = 0;
};

// The tickets as columns: held[n][i] is 1 when ticket i holds the n-th main
// number of the range, met[b − 1][i] the bonus draws ticket i meets in b
// bonus numbers and metAny[i] those it meets in one or more (the same as met[0]
// for one bonus number). The loops below run over the tickets in plain arrays
// so that the compiler vectorises them.
template <int W, int B> struct TicketColumns
{
    int range = 0; // the main numbers, counted from the range's lowest
    int drawn = 0; // main numbers a drawing holds
    std::size_t count = 0;
    std::vector<quint8> held;                    // range rows of count entries
    std::array<std::vector<DrawBits<W>>, B> met; // by bonus numbers met, from one: count entries each
    std::vector<DrawBits<W>> metAny;             // two bonus numbers: count entries
    std::vector<DrawBits<W>> touching;           // same drum: the bonus draws holding each main number
    DrawBits<W> every{};                         // every bonus draw
    // One bonus number from a separate drum, in one word with a bit to spare:
    // each ticket meets one draw or none, which met[0] marks with the spare bit.
    bool single = false;
    quint64 spare = 0;
    int outcomes = 0;                               // the game's outcomes, best prize first:
    std::array<int, MaxOutcomeCount> rankedMains{}; // their mains met,
    std::array<int, MaxOutcomeCount> rankedBonus{}; // their bonus numbers met
    std::array<int, MaxOutcomeCount> ranked{};      // and their indices
    const quint8* row(int number) const { return held.data() + static_cast<std::size_t>(number) * count; }
    const DrawBits<W>& any(std::size_t i) const
    {
        if constexpr (B == 1)
            return met[0][i];
        else
            return metAny[i];
    }
};

// The bonus draws reached by the tickets meeting k mains, by bonus numbers met.
template <int W, int B> struct DrawsAt
{
    std::array<DrawBits<W>, B + 1> byBonus;
};

// Works out DrawsAt for the tickets meeting k mains in one branch-free pass,
// which the compiler vectorises: the draws some such ticket meets in b >= 1
// bonus numbers are the union of theirs, and those some such ticket misses
// altogether are every draw but the ones all of them meet.
template <int W, int B>
[[gnu::always_inline]] inline DrawsAt<W, B> Reached(const TicketColumns<W, B>& tickets, const quint8* met,
                                                    int k)
{
    DrawsAt<W, B> draws{};
    const quint8 mains = static_cast<quint8>(k);
    if constexpr (W == 1 && B == 1) {
        if (tickets.single) {
            // Lumoria's case, one pass with one OR a ticket: a draw is missed by
            // some ticket unless all of them meet it, that is unless they
            // hold one and the same bonus number.
            quint64 balls = 0;
            for (std::size_t i = 0; i < tickets.count; ++i)
                balls |= tickets.met[0][i][0] & (quint64(0) - quint64(met[i] == mains));
            const quint64 every = tickets.every[0];
            draws.byBonus[1][0] = balls & every;
            draws.byBonus[0][0] = balls == 0                                             ? 0
                                  : std::popcount(balls) >= 2 || (balls & tickets.spare) ? every
                                                                                         : every & ~balls;
            return draws;
        }
    }
    DrawBits<W> allMeet;
    allMeet.fill(~quint64(0));
    for (std::size_t i = 0; i < tickets.count; ++i) {
        const quint64 chosen = quint64(0) - quint64(met[i] == mains);
        for (int b = 1; b <= B; ++b)
            for (int w = 0; w < W; ++w)
                draws.byBonus[static_cast<std::size_t>(b)][static_cast<std::size_t>(w)] |=
                    tickets.met[static_cast<std::size_t>(b - 1)][i][static_cast<std::size_t>(w)] & chosen;
        for (int w = 0; w < W; ++w) {
            quint64 any = 0;
            if constexpr (B > 0)
                any = tickets.any(i)[static_cast<std::size_t>(w)];
            allMeet[static_cast<std::size_t>(w)] &= any | ~chosen;
        }
    }
    // With no ticket at k, allMeet stays full and nothing is reached.
    for (int w = 0; w < W; ++w)
        draws.byBonus[0][static_cast<std::size_t>(w)] =
            tickets.every[static_cast<std::size_t>(w)] & ~allMeet[static_cast<std::size_t>(w)];
    return draws;
}

// Shares out the drawings of one main combination (one per bonus draw in
// `open`) by the best outcome some ticket reaches in each, going down the
// outcomes in prize order; met[i] is how many of the combination's mains
// ticket i holds, most the largest of them.
template <int W, int B>
[[gnu::always_inline]] inline void TallyCombination(const TicketColumns<W, B>& tickets, const quint8* met,
                                                    quint8 most, DrawBits<W> open, Tally& tally)
{
    // Worked out only for the k an outcome asks about: most combinations are
    // shared out after two or three.
    std::array<DrawsAt<W, B>, MaxMainCount + 1> drawsAt;
    std::array<bool, MaxMainCount + 1> known{};
    for (std::size_t r = 0; r < static_cast<std::size_t>(tickets.outcomes); ++r) {
        const int k = tickets.rankedMains[r];
        if (k > most)
            continue;
        const auto at = static_cast<std::size_t>(k);
        if (!known[at]) {
            drawsAt[at] = Reached<W, B>(tickets, met, k);
            known[at] = true;
        }
        const DrawBits<W>& reach = drawsAt[at].byBonus[static_cast<std::size_t>(tickets.rankedBonus[r])];
        DrawBits<W> reached;
        for (int w = 0; w < W; ++w) {
            const auto word = static_cast<std::size_t>(w);
            reached[word] = open[word] & reach[word];
            open[word] &= ~reach[word];
        }
        tally.best[static_cast<std::size_t>(tickets.ranked[r])] += CountBits<W>(reached);
        if (Empty<W>(open))
            return;
    }
}

// Walks the main combinations whose lowest number is a given one, carrying
// each ticket's count of mains met (and, for a same-drum bonus, the bonus
// draws left) from one number chosen to the next.
template <int W, int B, bool Same> class Walker
{
public:
    explicit Walker(const TicketColumns<W, B>& tickets)
        : m_tickets(tickets),
          m_met(static_cast<std::size_t>(tickets.drawn), std::vector<quint8>(tickets.count)),
          m_open(static_cast<std::size_t>(tickets.drawn))
    {
    }

    void walkFrom(int first)
    {
        const quint8* held = m_tickets.row(first);
        std::copy(held, held + m_tickets.count, m_met[0].begin());
        m_open[0] = openAfter(m_tickets.every, first);
        descend(1, first + 1);
    }

    const Tally& tally() const { return m_tally; }

private:
    DrawBits<W> openAfter(const DrawBits<W>& open, int number) const
    {
        if constexpr (!Same)
            return open;
        DrawBits<W> left;
        const DrawBits<W>& touching = m_tickets.touching[static_cast<std::size_t>(number)];
        for (int w = 0; w < W; ++w)
            left[static_cast<std::size_t>(w)] =
                open[static_cast<std::size_t>(w)] & ~touching[static_cast<std::size_t>(w)];
        return left;
    }

    void descend(int depth, int from)
    {
        const std::size_t count = m_tickets.count;
        const auto at = static_cast<std::size_t>(depth);
        const quint8* before = m_met[at - 1].data();
        quint8* met = m_met[at].data();
        const int top = m_tickets.range - (m_tickets.drawn - depth);
        if (depth + 1 < m_tickets.drawn) {
            for (int x = from; x <= top; ++x) {
                const quint8* held = m_tickets.row(x);
                for (std::size_t i = 0; i < count; ++i)
                    met[i] = static_cast<quint8>(before[i] + held[i]);
                m_open[at] = openAfter(m_open[at - 1], x);
                descend(depth + 1, x + 1);
            }
            return;
        }
        for (int x = from; x <= top; ++x) {
            const quint8* held = m_tickets.row(x);
            quint8 most = 0;
            for (std::size_t i = 0; i < count; ++i) {
                met[i] = static_cast<quint8>(before[i] + held[i]);
                most = std::max(most, met[i]);
            }
            TallyCombination<W, B>(m_tickets, met, most, openAfter(m_open[at - 1], x), m_tally);
            m_tally.atLeastThree += most >= 3;
        }
    }

    const TicketColumns<W, B>& m_tickets;
    // The walker's own, on its thread's stack: counts that threads wrote side
    // by side in one array would share cache lines.
    Tally m_tally;
    std::vector<std::vector<quint8>> m_met;
    std::vector<DrawBits<W>> m_open;
};

// The bonus draws of a game, each as the set of its numbers: the B-subsets of
// the bonus range in order, or one empty draw.
QList<NumberSet> BonusDraws(const GameRules& rules)
{
    QList<NumberSet> draws;
    if (!rules.hasBonus()) {
        draws.append(NumberSet());
        return draws;
    }
    const int low = rules.bonusNumberLow();
    const int high = rules.bonusNumberHigh();
    if (rules.bonusCount == 1) {
        for (int a = low; a <= high; ++a)
            draws.append(NumberSet::of(std::array{a}));
        return draws;
    }
    for (int a = low; a <= high; ++a)
        for (int b = a + 1; b <= high; ++b)
            draws.append(NumberSet::of(std::array{a, b}));
    return draws;
}

template <int W, int B, bool Same>
Tally TallyAll(const GameRules& rules, const QList<Pick>& tickets, const QList<int>& ranked,
               const QList<NumberSet>& draws, int threads)
{
    const GameOutcomes outcomes(rules);
    TicketColumns<W, B> columns;
    columns.range = rules.mainRange();
    columns.drawn = rules.mainCount;
    columns.count = static_cast<std::size_t>(tickets.size());
    for (int r : ranked) {
        const auto at = static_cast<std::size_t>(columns.outcomes++);
        columns.ranked[at] = r;
        columns.rankedMains[at] = outcomes.mains(r);
        columns.rankedBonus[at] = outcomes.bonusMet(r);
    }
    columns.held.assign(static_cast<std::size_t>(columns.range) * columns.count, 0);
    for (auto& level : columns.met)
        level.assign(columns.count, DrawBits<W>{});
    if constexpr (B >= 2)
        columns.metAny.assign(columns.count, DrawBits<W>{});
    for (qsizetype d = 0; d < draws.size(); ++d)
        columns.every[static_cast<std::size_t>(d / 64)] |= quint64(1) << (d % 64);
    if constexpr (W == 1 && B == 1 && !Same) {
        columns.single = draws.size() < 64;
        columns.spare = columns.single ? quint64(1) << draws.size() : 0;
    }
    if constexpr (Same) {
        columns.touching.assign(static_cast<std::size_t>(columns.range), DrawBits<W>{});
        for (qsizetype d = 0; d < draws.size(); ++d)
            draws[d].forEach([&](int number) {
                columns.touching[static_cast<std::size_t>(number - rules.mainLow)]
                                [static_cast<std::size_t>(d / 64)] |= quint64(1) << (d % 64);
            });
    }
    for (std::size_t i = 0; i < columns.count; ++i) {
        const Pick& ticket = tickets[static_cast<qsizetype>(i)];
        NumberSet mains;
        for (int number : ticket.main)
            if (rules.isMain(number)) {
                columns.held[static_cast<std::size_t>(number - rules.mainLow) * columns.count + i] = 1;
                mains.add(number);
            }
        // The numbers a bonus draw is matched against: the ticket's own
        // numbers for a same-drum bonus, else the bonus numbers it picks.
        NumberSet matched = mains;
        if constexpr (!Same) {
            matched = NumberSet();
            for (int number : ticket.bonus)
                if (rules.isBonus(number))
                    matched.add(number);
        }
        for (qsizetype d = 0; d < draws.size(); ++d) {
            const int metCount = std::min(B, draws[d].countShared(matched));
            if (metCount == 0)
                continue;
            const auto word = static_cast<std::size_t>(d / 64);
            const quint64 bit = quint64(1) << (d % 64);
            columns.met[static_cast<std::size_t>(metCount - 1)][i][word] |= bit;
            if constexpr (B >= 2)
                columns.metAny[i][word] |= bit;
        }
        if constexpr (W == 1 && B == 1)
            if (columns.single && columns.met[0][i][0] == 0)
                columns.met[0][i][0] = columns.spare;
    }

    const int firstMax = columns.range - columns.drawn;
    threads = std::clamp(threads, 1, firstMax + 1);
    std::vector<Tally> tallies(static_cast<std::size_t>(threads));
    auto work = [&](int index) {
        Walker<W, B, Same> walker(columns);
        for (int first = index; first <= firstMax; first += threads)
            walker.walkFrom(first);
        tallies[static_cast<std::size_t>(index)] = walker.tally();
    };
    std::vector<std::thread> running;
    for (int i = 1; i < threads; ++i)
        running.emplace_back(work, i);
    work(0);
    for (std::thread& thread : running)
        thread.join();
    Tally total;
    for (const Tally& tally : tallies) {
        for (std::size_t i = 0; i < total.best.size(); ++i)
            total.best[i] += tally.best[i];
        total.atLeastThree += tally.atLeastThree;
    }
    return total;
}

// Picks the width of the bonus draws' bit sets: the fewest words that hold them.
template <int B, bool Same>
Tally TallyByWidth(const GameRules& rules, const QList<Pick>& tickets, const QList<int>& ranked,
                   const QList<NumberSet>& draws, int threads)
{
    const qsizetype words = (draws.size() + 63) / 64;
    if (words <= 1)
        return TallyAll<1, B, Same>(rules, tickets, ranked, draws, threads);
    if (words <= 2)
        return TallyAll<2, B, Same>(rules, tickets, ranked, draws, threads);
    if constexpr (B >= 2) {
        if (words <= 4)
            return TallyAll<4, B, Same>(rules, tickets, ranked, draws, threads);
        if (words <= 8)
            return TallyAll<8, B, Same>(rules, tickets, ranked, draws, threads);
        if (words <= 16)
            return TallyAll<16, B, Same>(rules, tickets, ranked, draws, threads);
        if (words <= 32)
            return TallyAll<32, B, Same>(rules, tickets, ranked, draws, threads);
        return TallyAll<64, B, Same>(rules, tickets, ranked, draws, threads);
    } else {
        // One bonus number of at most 91 has at most 91 draws: two words hold them.
        Q_UNREACHABLE();
        return Tally();
    }
}

} // namespace

qint64 TicketsWithThreeOrMore(const GameRules& rules)
{
    const int drawn = rules.mainCount;
    qint64 tickets = 0;
    for (int j = 3; j <= drawn; ++j)
        tickets += Binomial(drawn, j) * Binomial(rules.mainRange() - drawn, drawn - j);
    return tickets;
}

QString CoverageProblem(const GameRules& rules)
{
    if (rules.mainCombinations() <= MaxCoverageCombinations)
        return {};
    return QStringLiteral(
               "Coverage odds are worked out for games of at most %1 main combinations: %2 has %3.")
        .arg(GroupedNumber(MaxCoverageCombinations), GameShapeText(rules),
             GroupedNumber(rules.mainCombinations()));
}

CoverageOdds ComputeCoverageOdds(const GameRules& rules, const QList<Pick>& tickets, const PrizeTable& prizes,
                                 int threads)
{
    const GameOutcomes outcomes(rules);
    const QList<int> ranked = outcomes.byPrize(prizes);
    const QList<NumberSet> draws = BonusDraws(rules);
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const bool same = rules.bonusDrum == BonusDrum::Same;
    Tally total;
    if (!rules.hasBonus())
        total = TallyAll<1, 0, false>(rules, tickets, ranked, draws, threads);
    else if (rules.bonusCount == 1)
        total = same ? TallyByWidth<1, true>(rules, tickets, ranked, draws, threads)
                     : TallyByWidth<1, false>(rules, tickets, ranked, draws, threads);
    else
        total = same ? TallyByWidth<2, true>(rules, tickets, ranked, draws, threads)
                     : TallyByWidth<2, false>(rules, tickets, ranked, draws, threads);

    CoverageOdds odds;
    odds.tickets = tickets.size();
    // Every main combination has as many bonus draws: all of them, or for a
    // same-drum bonus those of the balls left.
    const double bonusDraws =
        same ? static_cast<double>(Binomial(rules.mainRange() - rules.mainCount, rules.bonusCount))
             : static_cast<double>(draws.size());
    const double combinations = static_cast<double>(rules.mainCombinations());
    const double drawings = combinations * bonusDraws;
    for (int i = 0; i < outcomes.count(); ++i)
        odds.bestTicket[static_cast<std::size_t>(i)] =
            tickets.isEmpty() ? 0.0 : static_cast<double>(total.best[static_cast<std::size_t>(i)]) / drawings;
    // Outcomes that pay rank above those that do not: the best ticket wins a
    // prize exactly when some ticket does.
    for (int i = 0; i < outcomes.count(); ++i)
        if (outcomes.pays(prizes, i))
            odds.anyPrize += odds.bestTicket[static_cast<std::size_t>(i)];
    odds.expected = outcomes.expected(static_cast<double>(odds.tickets));
    odds.atLeastThree = static_cast<double>(total.atLeastThree) / combinations;
    odds.randomAtLeastThree = RandomAtLeastThree(rules, odds.tickets);
    return odds;
}

double RandomAtLeastThree(const GameRules& rules, qint64 tickets)
{
    const double all = static_cast<double>(rules.mainCombinations());
    const double missing = all - static_cast<double>(TicketsWithThreeOrMore(rules));
    if (tickets > missing)
        return 1.0;
    // C(N − c, k) / C(N, k) = Π (N − c − i) / (N − i), summed in logarithms.
    double logNone = 0;
    for (qint64 i = 0; i < tickets; ++i)
        logNone += std::log((missing - static_cast<double>(i)) / (all - static_cast<double>(i)));
    return -std::expm1(logNone);
}

QString ExpectedOutcomesNote()
{
    return QStringLiteral("The expected number of tickets reaching each outcome is the same for every set of "
                          "this many tickets: a wheel changes how the wins are spread over drawings, never "
                          "their average.");
}

} // namespace lumo
