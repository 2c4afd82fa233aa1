#pragma once

#include "DrawingRecord.h"
#include "GameRules.h"
#include "NumberSet.h"
#include "Ticket.h"

#include <QString>
#include <array>

namespace lumo {

// What a ticket meets in a drawing: how many of its five main numbers were
// drawn, and whether its Lumo Ball was. Twelve outcomes, best first:
// "5+LB", "5", "4+LB", "4", ..., "0+LB", "0".
inline constexpr int OutcomeCount = 12;
// Room for the outcomes of any game (see GameOutcomes below), indexed as it
// numbers them; Lumoria's twelve are entries 0 to 11 and the rest stay 0.
inline constexpr int MaxOutcomeCount = (MaxMainCount + 1) * (MaxBonusCount + 1);
using OutcomeCounts = std::array<qint64, MaxOutcomeCount>;
using OutcomeFigures = std::array<double, MaxOutcomeCount>;

constexpr int OutcomeIndex(int mainsMet, bool lumoBallMet)
{
    return (MainBallCount - mainsMet) * 2 + (lumoBallMet ? 0 : 1);
}
constexpr int OutcomeMains(int index)
{
    return MainBallCount - index / 2;
}
constexpr bool OutcomeHasLumoBall(int index)
{
    return index % 2 == 0;
}
QString OutcomeName(int index);

constexpr qint64 Binomial(int n, int k)
{
    if (k < 0 || k > n)
        return 0;
    qint64 result = 1;
    for (int i = 1; i <= k; ++i)
        result = result * (n - k + i) / i; // exact: each partial product is C(n-k+i, i)
    return result;
}

// A random ticket's chance of each outcome is OutcomeWays(index) / OutcomeDenominator:
// C(5,k)·C(51,5−k) ways to meet k of the five drawn main numbers, out of
// C(56,5), times 1 of 52 Lumo Balls (met) or 51 of them (missed).
inline constexpr qint64 OutcomeDenominator = Binomial(MainNumberMax, MainBallCount) * BonusNumberMax;
constexpr qint64 OutcomeWays(int index)
{
    const int k = OutcomeMains(index);
    return Binomial(MainBallCount, k) * Binomial(MainNumberMax - MainBallCount, MainBallCount - k) *
           (OutcomeHasLumoBall(index) ? 1 : BonusNumberMax - 1);
}
double OutcomeProbability(int index);

// The fixed prize of each outcome other than the jackpot, in the outcomes'
// order (index 1 = "5" ... index 11 = "0"); index 0, the jackpot, is unused.
using PrizeTable = std::array<double, MaxOutcomeCount>;

// The prizes used until the player sets their own.
PrizeTable DefaultPrizes();

// The default price of one ticket for one drawing.
inline constexpr double DefaultStake = 1.0;

// The prizes used for a game until the player sets their own: Lumoria's
// above for Lumoria's shape, none for any other game.
PrizeTable DefaultPrizes(const GameRules& rules);

// Whether the outcome pays: the jackpot always, another outcome when its prize is above 0.
bool OutcomePays(const PrizeTable& prizes, int index);

// The twelve outcomes from the best to the worst as prizes rank them: the
// jackpot first, then by prize, an equal prize ranked by the outcome's order
// ("4" before "3+LB" at 150 each; "2", "1" and "0" without a prize last).
std::array<int, OutcomeCount> OutcomesByPrize(const PrizeTable& prizes);

// How many times each outcome comes up among that many random tickets, on average.
OutcomeFigures ExpectedOutcomes(qint64 tickets);

// The main numbers of a drawing or ticket as a set: bit n for number n.
quint64 MainNumberMask(const DrawingRecord& drawing);
quint64 MainNumberMask(const Pick& ticket);

// The outcome of ticket against the drawing whose main-number set is drawnMask.
int MatchOutcome(const Pick& ticket, quint64 drawnMask, int drawnLumoBall);
inline int MatchOutcome(const Pick& ticket, const DrawingRecord& drawing)
{
    return MatchOutcome(ticket, MainNumberMask(drawing), drawing.bonus.value(0));
}

// The outcomes of any game's rules: main numbers met × bonus numbers met,
// best first (most mains, then most bonus numbers), leaving out what cannot
// happen (with a same-drum bonus, a ticket whose every number is a drawn main
// has none left to be the bonus). For Lumoria these are the twelve outcomes
// above, in the same order and with the same names. Outcome 0 is the jackpot.

class GameOutcomes
{
public:
    explicit GameOutcomes(const GameRules& rules);

    const GameRules& rules() const { return m_rules; }
    int count() const { return m_count; }
    // The outcome of a ticket meeting mainsMet main and bonusMet bonus numbers; -1 when impossible.
    int index(int mainsMet, int bonusMet) const;
    int mains(int index) const { return m_mains[index]; }
    int bonusMet(int index) const { return m_bonus[index]; }
    // "5+LB" for Lumoria; for other games the bonus name's initials ("Bonus":
    // "4+B"), with the count when the game draws two ("4+2S", "4+1S").
    QString name(int index) const;
    // A random ticket's chance of the outcome: ways(index) / denominator().
    double ways(int index) const { return m_ways[index]; }
    double denominator() const { return m_denominator; }
    double probability(int index) const { return m_ways[index] / m_denominator; }
    // The outcome of a ticket against a drawing, as sets of numbers.
    int match(const NumberSet& ticketMain, const NumberSet& ticketBonus, const NumberSet& drawnMain,
              const NumberSet& drawnBonus) const
    {
        const int mainsMet = ticketMain.countShared(drawnMain);
        const int bonusMet = m_rules.bonusDrum == BonusDrum::Same ? ticketMain.countShared(drawnBonus)
                                                                  : ticketBonus.countShared(drawnBonus);
        return m_table[mainsMet][bonusMet];
    }
    int match(const Pick& ticket, const DrawingRecord& drawing) const;
    // How many times each outcome comes up among that many random tickets, on average.
    OutcomeFigures expected(double tickets) const;
    // Whether the outcome pays: the jackpot always, another when its prize is above 0.
    bool pays(const PrizeTable& prizes, int index) const { return index == 0 || prizes[index] > 0; }
    // The outcomes from the best to the worst as prizes rank them: the jackpot
    // first, then by prize, an equal prize in the outcomes' order.
    QList<int> byPrize(const PrizeTable& prizes) const;

private:
    GameRules m_rules;
    int m_count = 0;
    std::array<int, MaxOutcomeCount> m_mains{};
    std::array<int, MaxOutcomeCount> m_bonus{};
    std::array<double, MaxOutcomeCount> m_ways{};
    double m_denominator = 1;
    int m_table[MaxMainCount + 1][MaxBonusCount + 1]{};
    QString m_initials;
};

} // namespace lumo
