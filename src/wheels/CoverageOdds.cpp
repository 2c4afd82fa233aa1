#include "CoverageOdds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <thread>
#include <vector>

namespace lumo {

namespace {

// Counts, for the main combinations whose smallest number is `first`, how often
// the best ticket reaches each outcome (summed over the 52 Lumo Balls), and how
// many combinations some ticket meets in three or more.
struct Tally
{
    std::array<qint64, OutcomeCount> best{};
    qint64 atLeastThree = 0;
};

// The tickets as columns: held[n][i] is 1 when ticket i holds number n. The
// loops below run over the tickets in plain arrays so that the compiler
// vectorises them.
struct TicketColumns
{
    std::size_t count = 0;
    std::vector<quint8> held;               // (MainNumberMax + 1) rows of count entries
    std::vector<quint64> balls;             // bit b for Lumo Ball b, bit 0 for a Lumo Ball no drawing has
    std::array<int, OutcomeCount> ranked{}; // the outcomes, best prize first
    const quint8* row(int number) const { return held.data() + static_cast<std::size_t>(number) * count; }
};

// Bits 1 to 52: every Lumo Ball a drawing can have.
constexpr quint64 EveryLumoBall = ((quint64(1) << BonusNumberMax) - 1) << 1;

// Shares out the 52 drawings of one main combination (one per Lumo Ball) by
// the best outcome some ticket reaches in each, going down the outcomes in
// prize order; met[i] is how many of the combination's mains ticket i holds.
void TallyCombination(const TicketColumns& tickets, const std::vector<quint8>& met, quint8 most, Tally& tally)
{
    const std::size_t count = tickets.count;
    // The Lumo Balls of the tickets meeting k mains, worked out only for the k
    // an outcome asks about (one branch-free pass each, which the compiler
    // vectorises); most combinations are shared out after two or three.
    std::array<quint64, MainBallCount + 1> ballsAt{};
    std::array<bool, MainBallCount + 1> known{};
    auto ballsMeeting = [&](int k) {
        if (!known[static_cast<std::size_t>(k)]) {
            quint64 balls = 0;
            const quint8 mains = static_cast<quint8>(k);
            for (std::size_t i = 0; i < count; ++i)
                balls |= tickets.balls[i] & (quint64(0) - quint64(met[i] == mains));
            ballsAt[static_cast<std::size_t>(k)] = balls;
            known[static_cast<std::size_t>(k)] = true;
        }
        return ballsAt[static_cast<std::size_t>(k)];
    };
    quint64 left = EveryLumoBall;
    for (int outcome : tickets.ranked) {
        const int k = OutcomeMains(outcome);
        if (k > most)
            continue;
        const quint64 balls = ballsMeeting(k);
        if (balls == 0)
            continue; // no ticket meets k mains
        quint64 reached = 0;
        if (OutcomeHasLumoBall(outcome))
            reached = balls & EveryLumoBall;
        else // missed by some ticket unless all of them hold the drawn Lumo Ball
            reached = std::popcount(balls) >= 2 || (balls & 1) ? EveryLumoBall : EveryLumoBall & ~balls;
        tally.best[static_cast<std::size_t>(outcome)] += std::popcount(left & reached);
        left &= ~reached;
        if (left == 0)
            return;
    }
}

void TallyFirst(int first, const TicketColumns& tickets, Tally& tally)
{
    const std::size_t count = tickets.count;
    std::vector<quint8> met1(count), met2(count), met3(count), met4(count), met(count);
    const quint8* heldFirst = tickets.row(first);
    std::copy(heldFirst, heldFirst + count, met1.begin());
    for (int b = first + 1; b <= MainNumberMax; ++b) {
        const quint8* heldB = tickets.row(b);
        for (std::size_t i = 0; i < count; ++i)
            met2[i] = static_cast<quint8>(met1[i] + heldB[i]);
        for (int c = b + 1; c <= MainNumberMax; ++c) {
            const quint8* heldC = tickets.row(c);
            for (std::size_t i = 0; i < count; ++i)
                met3[i] = static_cast<quint8>(met2[i] + heldC[i]);
            for (int d = c + 1; d <= MainNumberMax; ++d) {
                const quint8* heldD = tickets.row(d);
                for (std::size_t i = 0; i < count; ++i)
                    met4[i] = static_cast<quint8>(met3[i] + heldD[i]);
                for (int e = d + 1; e <= MainNumberMax; ++e) {
                    const quint8* heldE = tickets.row(e);
                    quint8 most = 0;
                    for (std::size_t i = 0; i < count; ++i) {
                        met[i] = static_cast<quint8>(met4[i] + heldE[i]);
                        most = std::max(most, met[i]);
                    }
                    TallyCombination(tickets, met, most, tally);
                    tally.atLeastThree += most >= 3;
                }
            }
        }
    }
}

} // namespace

CoverageOdds ComputeCoverageOdds(const QList<Pick>& tickets, const PrizeTable& prizes, int threads)
{
    TicketColumns columns;
    columns.ranked = OutcomesByPrize(prizes);
    columns.count = static_cast<std::size_t>(tickets.size());
    columns.held.assign((MainNumberMax + 1) * columns.count, 0);
    for (std::size_t i = 0; i < columns.count; ++i) {
        const Pick& ticket = tickets[static_cast<qsizetype>(i)];
        for (int number : ticket.main)
            if (IsMainNumber(number))
                columns.held[static_cast<std::size_t>(number) * columns.count + i] = 1;
        columns.balls.push_back(IsBonusNumber(ticket.bonus.value(0)) ? quint64(1) << ticket.bonus.value(0)
                                                                     : quint64(1));
    }
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int firstMax = MainNumberMax - MainBallCount + 1;
    threads = std::min(threads, firstMax);
    std::vector<Tally> tallies(static_cast<std::size_t>(threads));
    auto work = [&](int index) {
        for (int first = 1 + index; first <= firstMax; first += threads)
            TallyFirst(first, columns, tallies[static_cast<std::size_t>(index)]);
    };
    std::vector<std::thread> running;
    for (int i = 1; i < threads; ++i)
        running.emplace_back(work, i);
    work(0);
    for (std::thread& thread : running)
        thread.join();

    CoverageOdds odds;
    odds.tickets = tickets.size();
    Tally total;
    for (const Tally& tally : tallies) {
        for (int i = 0; i < OutcomeCount; ++i)
            total.best[static_cast<std::size_t>(i)] += tally.best[static_cast<std::size_t>(i)];
        total.atLeastThree += tally.atLeastThree;
    }
    const double drawings = static_cast<double>(OutcomeDenominator);
    for (int i = 0; i < OutcomeCount; ++i)
        odds.bestTicket[static_cast<std::size_t>(i)] =
            tickets.isEmpty() ? 0.0 : static_cast<double>(total.best[static_cast<std::size_t>(i)]) / drawings;
    // Outcomes that pay rank above those that do not: the best ticket wins a
    // prize exactly when some ticket does.
    for (int i = 0; i < OutcomeCount; ++i)
        if (OutcomePays(prizes, i))
            odds.anyPrize += odds.bestTicket[static_cast<std::size_t>(i)];
    odds.expected = ExpectedOutcomes(odds.tickets);
    odds.atLeastThree =
        static_cast<double>(total.atLeastThree) / static_cast<double>(Binomial(MainNumberMax, MainBallCount));
    odds.randomAtLeastThree = RandomAtLeastThree(odds.tickets);
    return odds;
}

double RandomAtLeastThree(qint64 tickets)
{
    const double all = static_cast<double>(Binomial(MainNumberMax, MainBallCount));
    const double missing = all - static_cast<double>(TicketsWithThreeOrMore);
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
