#include "Outcomes.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace lumo {

QString OutcomeName(int index)
{
    const QString mains = QString::number(OutcomeMains(index));
    return OutcomeHasLumoBall(index) ? mains + QStringLiteral("+LB") : mains;
}

double OutcomeProbability(int index)
{
    return static_cast<double>(OutcomeWays(index)) / static_cast<double>(OutcomeDenominator);
}

PrizeTable DefaultPrizes()
{
    PrizeTable prizes{};
    prizes[OutcomeIndex(5, false)] = 250000;
    prizes[OutcomeIndex(4, true)] = 10000;
    prizes[OutcomeIndex(4, false)] = 150;
    prizes[OutcomeIndex(3, true)] = 150;
    prizes[OutcomeIndex(3, false)] = 7;
    prizes[OutcomeIndex(2, true)] = 10;
    prizes[OutcomeIndex(1, true)] = 3;
    prizes[OutcomeIndex(0, true)] = 2;
    return prizes;
}

bool OutcomePays(const PrizeTable& prizes, int index)
{
    return index == OutcomeIndex(MainBallCount, true) || prizes[static_cast<std::size_t>(index)] > 0;
}

std::array<int, OutcomeCount> OutcomesByPrize(const PrizeTable& prizes)
{
    std::array<int, OutcomeCount> order{};
    std::iota(order.begin(), order.end(), 0);
    const int jackpot = OutcomeIndex(MainBallCount, true);
    std::ranges::stable_sort(order, [&](int a, int b) {
        if (a == jackpot || b == jackpot)
            return a == jackpot && b != jackpot;
        return prizes[static_cast<std::size_t>(a)] > prizes[static_cast<std::size_t>(b)];
    });
    return order;
}

OutcomeFigures ExpectedOutcomes(qint64 tickets)
{
    OutcomeFigures expected{};
    for (int i = 0; i < OutcomeCount; ++i)
        expected[static_cast<std::size_t>(i)] = static_cast<double>(tickets) * OutcomeProbability(i);
    return expected;
}

quint64 MainNumberMask(const DrawingRecord& drawing)
{
    quint64 mask = 0;
    for (int ball : drawing.mainBalls())
        mask |= quint64(1) << ball;
    return mask;
}

quint64 MainNumberMask(const Pick& ticket)
{
    quint64 mask = 0;
    for (int ball : ticket.main)
        mask |= quint64(1) << ball;
    return mask;
}

int MatchOutcome(const Pick& ticket, quint64 drawnMask, int drawnLumoBall)
{
    const int met = std::popcount(MainNumberMask(ticket) & drawnMask);
    return OutcomeIndex(met, ticket.bonus == drawnLumoBall);
}

} // namespace lumo
