#include "CoverageOdds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <thread>
#include <vector>

namespace lumo {

namespace {

// Counts, for the main combinations whose smallest number is `first`, how often
// the best ticket meets M mains with and without its Lumo Ball (summed over the
// 52 Lumo Balls), and how many combinations some ticket meets in three or more.
struct Tally
{
    std::array<qint64, OutcomeCount> best{};
    qint64 atLeastThree = 0;
};

void TallyFirst(int first, const std::vector<quint64>& mains, const std::vector<quint64>& balls, Tally& tally)
{
    const std::size_t count = mains.size();
    std::vector<quint8> met1(count), met2(count), met3(count), met4(count);
    for (std::size_t i = 0; i < count; ++i)
        met1[i] = static_cast<quint8>(mains[i] >> first & 1);
    for (int b = first + 1; b <= MainNumberMax; ++b) {
        for (std::size_t i = 0; i < count; ++i)
            met2[i] = static_cast<quint8>(met1[i] + (mains[i] >> b & 1));
        for (int c = b + 1; c <= MainNumberMax; ++c) {
            for (std::size_t i = 0; i < count; ++i)
                met3[i] = static_cast<quint8>(met2[i] + (mains[i] >> c & 1));
            for (int d = c + 1; d <= MainNumberMax; ++d) {
                for (std::size_t i = 0; i < count; ++i)
                    met4[i] = static_cast<quint8>(met3[i] + (mains[i] >> d & 1));
                for (int e = d + 1; e <= MainNumberMax; ++e) {
                    int most = 0;
                    quint64 ballsAtMost = 0;
                    for (std::size_t i = 0; i < count; ++i) {
                        const int met = met4[i] + static_cast<int>(mains[i] >> e & 1);
                        if (met > most) {
                            most = met;
                            ballsAtMost = balls[i];
                        } else if (met == most) {
                            ballsAtMost |= balls[i];
                        }
                    }
                    const int withBall = std::popcount(ballsAtMost);
                    tally.best[static_cast<std::size_t>(OutcomeIndex(most, true))] += withBall;
                    tally.best[static_cast<std::size_t>(OutcomeIndex(most, false))] +=
                        BonusNumberMax - withBall;
                    tally.atLeastThree += most >= 3;
                }
            }
        }
    }
}

} // namespace

CoverageOdds ComputeCoverageOdds(const QList<Pick>& tickets, int threads)
{
    std::vector<quint64> mains;
    std::vector<quint64> balls;
    for (const Pick& ticket : tickets) {
        mains.push_back(MainNumberMask(ticket));
        balls.push_back(IsBonusNumber(ticket.bonus) ? quint64(1) << ticket.bonus : 0);
    }
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int firstMax = MainNumberMax - MainBallCount + 1;
    threads = std::min(threads, firstMax);
    std::vector<Tally> tallies(static_cast<std::size_t>(threads));
    auto work = [&](int index) {
        for (int first = 1 + index; first <= firstMax; first += threads)
            TallyFirst(first, mains, balls, tallies[static_cast<std::size_t>(index)]);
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
