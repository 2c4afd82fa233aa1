/*
 * Adds up what one ticket returns on average: chance times prize for each fixed outcome, plus a
 * jackpot share reduced for likely co-winners.
 */
#include "TicketValue.h"

#include <cmath>

namespace lumo {

TicketValue ComputeTicketValue(const ValueInput& input)
{
    TicketValue value;
    const GameOutcomes outcomes(input.rules);
    // Index 0 is the jackpot, handled after the loop.
    for (int index = 1; index < outcomes.count(); ++index) {
        ValuePart part;
        part.outcome = index;
        part.probability = outcomes.probability(index);
        part.prize = input.prizes[static_cast<std::size_t>(index)];
        part.expected = part.probability * part.prize;
        value.total += part.expected;
        value.fixedParts.append(part);
    }
    // Sales must be above zero, as the next step divides by them.
    value.lambda = input.sales / static_cast<double>(input.rules.ticketCombinations());
    // 1 − e^(−λ) without losing its digits when λ is small.
    value.jackpotPart = input.cashFactor * input.jackpot * -std::expm1(-value.lambda) / input.sales;
    value.total += value.jackpotPart;
    return value;
}

} // namespace lumo
