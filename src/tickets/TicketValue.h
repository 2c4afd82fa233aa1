#pragma once

#include "domain/Outcomes.h"

#include <QList>

namespace lumo {

// The largest jackpot, ticket sales and stake a ticket's value is worked out
// for. No drawing comes near them, and beyond them the figures are no more
// than long rows of digits.
inline constexpr double ValueJackpotMax = 1e12;
inline constexpr double ValueSalesMax = 1e11;
inline constexpr double ValueStakeMax = 1e6;

struct ValueInput
{
    // The game's rules: its outcomes, and the equally likely tickets (Lumoria's
    // C(56,5) main combinations times 52 Lumo Balls) its jackpot's co-winners
    // are counted against.
    GameRules rules;
    double jackpot = 0;    // J: the advertised jackpot
    double sales = 0;      // T: tickets sold for the drawing, at least 1
    double cashFactor = 1; // F: the share of the jackpot a winner keeps (cash value, tax), 0 < F <= 1
    PrizeTable prizes = DefaultPrizes();

    // The input for a game's rules with the prizes used until the player sets
    // their own: Lumoria's default table, none for another game.
    static ValueInput For(const GameRules& gameRules)
    {
        ValueInput input;
        input.rules = gameRules;
        input.prizes = DefaultPrizes(gameRules);
        return input;
    }
};

struct ValuePart
{
    int outcome = 0; // the index of GameOutcomes
    double probability = 0;
    double prize = 0;
    double expected = 0; // probability times prize
};

// The expected return of one ticket. The jackpot part: co-winners among the
// other tickets are Poisson with mean λ = T / the game's tickets (198,630,432
// for Lumoria), and the expected
// share of F·J that one ticket wins comes to F·J·(1 − e^(−λ)) / T. The fixed
// prizes are not shared; the cash factor applies to the jackpot only.
struct TicketValue
{
    QList<ValuePart> fixedParts; // every outcome but the jackpot, best first: "5" ... "0" for Lumoria
    double lambda = 0;
    double jackpotPart = 0;
    double total = 0;
};

TicketValue ComputeTicketValue(const ValueInput& input);

} // namespace lumo
