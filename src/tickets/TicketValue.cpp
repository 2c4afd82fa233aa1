#include "TicketValue.h"

#include <cmath>

namespace lumo {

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
    value.lambda = input.sales / TicketCombinations;
    // 1 − e^(−λ) without losing its digits when λ is small.
    value.jackpotPart = input.cashFactor * input.jackpot * -std::expm1(-value.lambda) / input.sales;
    value.total += value.jackpotPart;
    return value;
}

} // namespace lumo
