#pragma once

#include "domain/GameRules.h"
#include "domain/IndexedFromOne.h"
#include "domain/Ticket.h"
#include "stats/HistoryTables.h"

#include <array>
#include <span>

namespace lumo {

class RandomSource;

// ---- Quick Pick -------------------------------------------------------------

// Five main numbers from 1 to 56, position by position: a number equal to one
// of the earlier positions is drawn again for the same position. Then the bonus
// number from 1 to 52. Six or more draws from random, in that order.
Pick QuickPick(RandomSource& random);

// ---- Super Pick -------------------------------------------------------------

inline constexpr int MainPickPoolSize = 18;
inline constexpr int BonusPickPoolSize = 9;

// Candidate numbers, indexed by pool position from 1. Numbers may repeat.
using MainPickPool = IndexedFromOne<int, MainPickPoolSize>;
using BonusPickPool = IndexedFromOne<int, BonusPickPoolSize>;

// The candidates of a Super Pick, from the tables of a completed history load
// (LoadHistory). For t = 0..5: position 2t+1 is MainRanking entry 56-t (the
// most drawn first), position 2t+2 MainOverdue entry t+1 (the most overdue
// first). Then for t = 0..2: position 13+2t is MainRanking entry 18+floor(r*16)
// (the middle of the ranking), position 14+2t a random number from 1 to 56;
// for each t the ranking entry is drawn first. Six draws from random.
MainPickPool BuildMainPickPool(const HistoryTables& tables, RandomSource& random);

// For t = 0..2: position 3t+1 is BonusRanking entry 52-t, position 3t+2
// BonusOverdue entry t+1, position 3t+3 BonusRanking entry 14+floor(r*16).
// Three draws from random.
BonusPickPool BuildBonusPickPool(const HistoryTables& tables, RandomSource& random);

// The pool position (1..18) of the next main ball, given the positions of the
// balls chosen before it: positions are drawn from 1 to 18 until one differs
// from every earlier position and holds a number different from theirs.
// The pool must hold more distinct numbers than chosen has entries, which a
// pool built from a loaded history always does (its six most drawn numbers
// are six different numbers).
int ChooseNextMainPosition(const MainPickPool& pool, std::span<const int> chosen, RandomSource& random);

// The pool positions of all five main balls, in choice order.
std::array<int, MainBallCount> ChooseMainPositions(const MainPickPool& pool, RandomSource& random);

// The pool position (1..9) of the bonus number.
int ChooseBonusPosition(RandomSource& random);

// A whole Super Pick with the pools and positions it came from.
struct SuperPickDraw
{
    MainPickPool mainPool;
    BonusPickPool bonusPool;
    std::array<int, MainBallCount> mainPositions{};
    int bonusPosition = 0;
    Pick pick;
};

// Builds the main pool, then the bonus pool, chooses the five main balls, then
// the bonus: every random value comes from random, in this order. The reveal
// draws nothing, so choosing all balls before showing any gives the same pick
// as choosing each one just before it is shown.
SuperPickDraw SuperPick(const HistoryTables& tables, RandomSource& random);

} // namespace lumo
