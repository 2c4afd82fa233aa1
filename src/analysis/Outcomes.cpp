/*
 * Sorts a ticket into one of twelve outcomes by intersecting sets of main numbers held as bits,
 * and gives each outcome's name, chance and expected count.
 */
#include "Outcomes.h"

#include <bit>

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
    // The shift is done in 64 bits because numbers go up to 56.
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
    // Three common numbers give index (5 − 3)·2 = 4 with the Lumo Ball and 5 without.
    const int met = std::popcount(MainNumberMask(ticket) & drawnMask);
    return OutcomeIndex(met, ticket.bonus == drawnLumoBall);
}

} // namespace lumo
