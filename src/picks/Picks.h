#pragma once

#include "domain/GameRules.h"
#include "domain/Ticket.h"
#include "stats/HistoryTables.h"
#include "stats/NumberTable.h"

#include <span>

namespace lumo {

class RandomSource;

// ---- Quick Pick -------------------------------------------------------------

// The game's main numbers from its range, position by position: a number equal
// to one of the earlier positions is drawn again for the same position. Then
// the bonus numbers the player picks (none for a same-drum bonus), likewise
// from the bonus range. For Lumoria: five of 1 to 56, then one of 1 to 52; six
// or more draws from random, in that order.
Pick QuickPick(const GameRules& rules, RandomSource& random);
inline Pick QuickPick(RandomSource& random)
{
    return QuickPick(GameRules::Lumoria(), random);
}

// ---- Super Pick -------------------------------------------------------------

// Lumoria's pool sizes: 2·(5 + 1) + 6 main candidates and 9 bonus candidates.
inline constexpr int MainPickPoolSize = 18;
inline constexpr int BonusPickPoolSize = 9;

// Candidate numbers, indexed by pool position from 1. Numbers may repeat.
using MainPickPool = NumberTable<int>;
using BonusPickPool = NumberTable<int>;

// The size of the pools for a game drawing mainCount main numbers: one more
// most-drawn and most-overdue pair than it draws, then three pairs; and 9 bonus
// candidates when the player picks a bonus, else none.
int MainPickPoolSizeFor(const GameRules& rules);
int BonusPickPoolSizeFor(const GameRules& rules);

// The candidates of a Super Pick, from the tables of a completed history load
// (LoadHistory), with K the main count and N the main range. For t = 0..K:
// position 2t+1 is MainRanking entry N-t (the most drawn first), position 2t+2
// MainOverdue entry t+1 (the most overdue first). Then for t = 0..2: position
// 2K+3+2t is a MainRanking entry from the middle of the ranking (for Lumoria
// 18+floor(r*16)), position 2K+4+2t a random main number; for each t the
// ranking entry is drawn first. Six draws from random.
MainPickPool BuildMainPickPool(const HistoryTables& tables, RandomSource& random);

// With M the bonus range, for t = 0..2: position 3t+1 is BonusRanking entry
// M-t, position 3t+2 BonusOverdue entry t+1, position 3t+3 a BonusRanking
// entry from the middle (for Lumoria 14+floor(r*16)). Three draws from random.
// Empty, drawing nothing, when the player picks no bonus.
BonusPickPool BuildBonusPickPool(const HistoryTables& tables, RandomSource& random);

// The pool position of the next ball, given the positions of the balls chosen
// before it: positions are drawn from the whole pool until one differs from
// every earlier position and holds a number different from theirs. The pool
// must hold more distinct numbers than chosen has entries, which a pool built
// from a loaded history always does (its most drawn numbers are different).
int ChooseNextMainPosition(const MainPickPool& pool, std::span<const int> chosen, RandomSource& random);

// The pool positions of all the main balls, in choice order.
MainBalls ChooseMainPositions(const MainPickPool& pool, int count, RandomSource& random);

// The pool position (1..9) of the first bonus number.
int ChooseBonusPosition(RandomSource& random);

// A whole Super Pick with the pools and positions it came from.
struct SuperPickDraw
{
    MainPickPool mainPool;
    BonusPickPool bonusPool;
    MainBalls mainPositions;
    int bonusPosition = 0; // the first bonus number's; 0 when the player picks none
    BonusBalls bonusPositions;
    Pick pick;
};

// Builds the main pool, then the bonus pool, chooses the main balls, then the
// bonus numbers: every random value comes from random, in this order. The
// reveal draws nothing, so choosing all balls before showing any gives the
// same pick as choosing each one just before it is shown. The game is the one
// whose rules the tables were loaded under.
SuperPickDraw SuperPick(const HistoryTables& tables, RandomSource& random);

} // namespace lumo
