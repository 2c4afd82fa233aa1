#pragma once

#include "domain/Outcomes.h"

#include <array>

namespace lumo {

// The number of equally likely tickets: C(56,5) main combinations times 52
// Lumo Balls. The jackpot's co-winners are counted against it.
inline constexpr double TicketCombinations = static_cast<double>(OutcomeDenominator);

// The largest jackpot, ticket sales and stake a ticket's value is worked out
// for. No drawing comes near them, and beyond them the figures are no more
// than long rows of digits.
inline constexpr double ValueJackpotMax = 1e12;
inline constexpr double ValueSalesMax = 1e11;
inline constexpr double ValueStakeMax = 1e6;

struct ValueInput
{
    double jackpot = 0;    // J: the advertised jackpot
    double sales = 0;      // T: tickets sold for the drawing, at least 1
    double cashFactor = 1; // F: the share of the jackpot a winner keeps (cash value, tax), 0 < F <= 1
    PrizeTable prizes = DefaultPrizes();
};

struct ValuePart
{
    int outcome = 0; // OutcomeIndex
    double probability = 0;
    double prize = 0;
    double expected = 0; // probability times prize
};

// The expected return of one ticket. The jackpot part: co-winners among the
// other tickets are Poisson with mean λ = T / 198,630,432, and the expected
// share of F·J that one ticket wins comes to F·J·(1 − e^(−λ)) / T. The fixed
// prizes are not shared; the cash factor applies to the jackpot only.
struct TicketValue
{
    std::array<ValuePart, OutcomeCount - 1> fixedParts{}; // "5" ... "0"
    double lambda = 0;
    double jackpotPart = 0;
    double total = 0;
};

TicketValue ComputeTicketValue(const ValueInput& input);

} // namespace lumo
