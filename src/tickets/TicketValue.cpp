/*
 * Builds the default prize table and works out a ticket's expected return: each fixed outcome adds
 * its probability times its prize, then the shared jackpot's part goes on top.
 */
#include "TicketValue.h"

#include <cmath>

namespace lumo {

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

TicketValue ComputeTicketValue(const ValueInput& input)
{
    TicketValue value;
    for (int index = 1; index < OutcomeCount; ++index) {
        ValuePart& part = value.fixedParts[static_cast<std::size_t>(index - 1)];
        part.outcome = index;
        part.probability = OutcomeProbability(index);
        part.prize = input.prizes[static_cast<std::size_t>(index)];
        part.expected = part.probability * part.prize;
        value.total += part.expected;
    }
    // With sales of 50,000,000, λ is about 0.2517 and 1 − e^(−λ) about 0.2225, so a jackpot of
    // 100,000,000 at factor 1 adds about 0.445. Sales of 0 would end in 0 / 0.
    value.lambda = input.sales / TicketCombinations;
    // 1 − e^(−λ) without losing its digits when λ is small.
    value.jackpotPart = input.cashFactor * input.jackpot * -std::expm1(-value.lambda) / input.sales;
    value.total += value.jackpotPart;
    return value;
}

} // namespace lumo
