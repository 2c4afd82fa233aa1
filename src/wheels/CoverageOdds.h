#pragma once

#include "domain/Outcomes.h"
#include "domain/Ticket.h"

#include <QList>

namespace lumo {

// Tickets that meet a given drawing in three or more main numbers: C(5,3)·C(51,2)
// + C(5,4)·51 + 1.
inline constexpr qint64 TicketsWithThreeOrMore = Binomial(5, 3) * Binomial(51, 2) + Binomial(5, 4) * 51 + 1;

// Coverage odds are worked out for sets of at most this many tickets (each
// ticket costs about 6 ms over every drawing).
inline constexpr qsizetype MaxCoverageTickets = 1000;

// How a ticket set fares over every drawing, exactly: all C(56,5) main
// combinations, each with each of the 52 Lumo Balls, equally likely.
struct CoverageOdds
{
    qint64 tickets = 0;
    // The chance that the set's best ticket reaches each outcome, the best
    // ticket being the one with the highest prize (the jackpot above all).
    OutcomeFigures bestTicket{};
    OutcomeFigures expected{};     // tickets expected per outcome: the same for any set of this size
    double atLeastThree = 0;       // the chance that some ticket holds three or more drawn mains
    double randomAtLeastThree = 0; // the same for as many distinct random tickets
    double anyPrize = 0;           // the chance that some ticket wins a prize
};

// tickets must hold five distinct main numbers each; a Lumo Ball outside 1 to
// 52 meets no drawing. prizes rank the outcomes and say which pay. threads 0
// means every core.
CoverageOdds ComputeCoverageOdds(const QList<Pick>& tickets, const PrizeTable& prizes, int threads = 0);

// 1 − C(N − c, k) / C(N, k): the chance that k distinct random tickets hold one
// with three or more of a drawing's mains (N = C(56,5), c = TicketsWithThreeOrMore).
double RandomAtLeastThree(qint64 tickets);

// The sentence said beside the expected counts.
QString ExpectedOutcomesNote();

} // namespace lumo
