#pragma once

#include "domain/Outcomes.h"
#include "domain/Ticket.h"

#include <QList>

namespace lumo {

// The tickets that meet a given drawing in three or more main numbers: the sum
// over j >= 3 of C(K,j)·C(N−K,K−j) for K mains of N (13,006 for Lumoria).
qint64 TicketsWithThreeOrMore(const GameRules& rules);

// Coverage odds are worked out for sets of at most this many tickets (for
// Lumoria each ticket costs about 6 ms over every drawing), and for games of
// at most this many main combinations (a hundred times that is too long).
inline constexpr qsizetype MaxCoverageTickets = 1000;
inline constexpr qint64 MaxCoverageCombinations = 100000000;

// Why the odds of a game's tickets are not worked out (too many main
// combinations), or empty.
QString CoverageProblem(const GameRules& rules);

// How a ticket set fares over every drawing of a game, exactly: all C(N,K)
// main combinations, each with each of its bonus draws (one of the 52 Lumo
// Balls for Lumoria; for a same-drum bonus, the balls left), equally likely.
// The figures are indexed as GameOutcomes(rules) numbers the outcomes.
struct CoverageOdds
{
    qint64 tickets = 0;
    // The chance that the set's best ticket reaches each outcome, the best
    // ticket being the one with the highest prize (the jackpot above all; an
    // equal prize, none entered for instance, ranked by the outcomes' order).
    OutcomeFigures bestTicket{};
    OutcomeFigures expected{};     // tickets expected per outcome: the same for any set of this size
    double atLeastThree = 0;       // the chance that some ticket holds three or more drawn mains
    double randomAtLeastThree = 0; // the same for as many distinct random tickets
    double anyPrize = 0;           // the chance that some ticket wins a prize
};

// tickets must hold the game's count of distinct main numbers each; a bonus
// number outside the game's bonus range meets no drawing (and a ticket of a
// same-drum game has none: its own numbers meet the bonus). prizes rank the
// outcomes and say which pay. threads 0 means every core. The game must pass
// CoverageProblem.
CoverageOdds ComputeCoverageOdds(const GameRules& rules, const QList<Pick>& tickets, const PrizeTable& prizes,
                                 int threads = 0);

// 1 − C(N − c, k) / C(N, k): the chance that k distinct random tickets hold one
// with three or more of a drawing's mains (N the game's main combinations, c =
// TicketsWithThreeOrMore).
double RandomAtLeastThree(const GameRules& rules, qint64 tickets);

// The sentence said beside the expected counts.
QString ExpectedOutcomesNote();

} // namespace lumo
