/*
 * Makes picks in two ways, both taking their chance from the RandomSource they are given. A Quick
 * Pick draws evenly from the game's ranges and redraws repeats. A Super Pick first fills pools of
 * candidates from the rankings, the overdue tables and some free draws, then chooses pool
 * positions whose numbers differ and reads the numbers off them. The order of the random draws is
 * part of the result, so moving a call changes the pick that a given sequence yields.
 */
#include "Picks.h"

#include "domain/RandomSource.h"

#include <algorithm>

namespace lumo {

namespace {

// first + floor(r * span): an entry among span consecutive ones starting at first.
int EntryFrom(int first, int span, RandomSource& random)
{
    // Stays inside the span as long as next() is below 1: first 18 and span 16 give 18 to 33.
    return first + static_cast<int>(random.next() * span);
}

// The middle of a ranking of `range` entries, counted from the least drawn:
// Lumoria's main ranking takes 16 entries from the 18th of 56, its bonus
// ranking 16 from the 14th of 52; other ranges take the same shares.
struct Middle
{
    int first = 1;
    int span = 1;
};
// Scales Lumoria's window to another range in whole numbers. A main range of 35 gives a span of
// 35*16/56 = 10 and a first entry of 1 + 35*17/56 = 11, so entries 11 to 20.
Middle MiddleOf(int range, int lumoriaRange, int lumoriaFirst)
{
    constexpr int LumoriaSpan = 16;
    Middle middle;
    // Multiplied before dividing, as 16/56 alone would be 0; a very small range still gets one
    // entry.
    middle.span = std::max(1, range * LumoriaSpan / lumoriaRange);
    middle.first = 1 + range * (lumoriaFirst - 1) / lumoriaRange;
    // Keeps the window inside the ranking; the inner max stops the upper bound from falling below
    // the lower one.
    middle.first = std::clamp(middle.first, 1, std::max(1, range - middle.span + 1));
    middle.span = std::min(middle.span, range - middle.first + 1);
    return middle;
}
constexpr int MainMiddleFirst = 18;
constexpr int BonusMiddleFirst = 14;

// A number of low..low+range-1, every one equally likely.
int NumberIn(int low, int range, RandomSource& random)
{
    // numberUpTo counts from 1, hence the 1 taken off: low 0 and range 10 give 0 to 9.
    return low - 1 + random.numberUpTo(range);
}

// Whether some position of pool can still follow the chosen ones.
[[maybe_unused]] bool HasChoiceLeft(const NumberTable<int>& pool, std::span<const int> chosen)
{
    return std::ranges::any_of(pool, [&](int n) {
        return std::ranges::none_of(chosen, [&](int earlier) { return pool[earlier] == n; });
    });
}

// The next position of pool holding a number none of the chosen positions holds.
int ChooseNextPosition(const NumberTable<int>& pool, std::span<const int> chosen, RandomSource& random)
{
    // With no number left to choose, the loop below would not end. The check is gone where
    // Q_ASSERT is compiled out, which leaves HasChoiceLeft unused there.
    Q_ASSERT(HasChoiceLeft(pool, chosen));
    const auto clashes = [&](int q) {
        // Numbers are compared as well as positions, since the pool may hold one number at several
        // positions.
        return std::ranges::any_of(chosen,
                                   [&](int earlier) { return earlier == q || pool[earlier] == pool[q]; });
    };
    int q = 0;
    // Drawing from the whole pool gives a number held at two positions twice the chance of one
    // held once.
    do {
        q = random.numberUpTo(pool.size());
    } while (clashes(q));
    return q;
}

} // namespace

Pick QuickPick(const GameRules& rules, RandomSource& random)
{
    Pick pick;
    pick.main.resize(rules.mainCount);
    for (int p = 0; p < pick.main.size(); ++p) {
        // Covers only the positions already filled; it is empty for the first, whose draw
        // therefore stands.
        const auto earlier = std::span(pick.main.begin(), std::size_t(p));
        do {
            pick.main[p] = NumberIn(rules.mainLow, rules.mainRange(), random);
        } while (std::ranges::find(earlier, pick.main[p]) != earlier.end());
    }
    // Bonus numbers are compared only with each other, so one may equal a main number. With a
    // count of 0 nothing is drawn.
    pick.bonus.resize(rules.ticketBonusCount());
    for (int p = 0; p < pick.bonus.size(); ++p) {
        const auto earlier = std::span(pick.bonus.begin(), std::size_t(p));
        do {
            pick.bonus[p] = NumberIn(rules.bonusLow, rules.bonusRange(), random);
        } while (std::ranges::find(earlier, pick.bonus[p]) != earlier.end());
    }
    return pick;
}

int MainPickPoolSizeFor(const GameRules& rules)
{
    return 2 * (rules.mainCount + 1) + 6;
}

int BonusPickPoolSizeFor(const GameRules& rules)
{
    return rules.ticketBonusCount() > 0 ? BonusPickPoolSize : 0;
}

MainPickPool BuildMainPickPool(const HistoryTables& tables, RandomSource& random)
{
    const GameRules& rules = tables.rules;
    const int range = tables.MainRanking.size();
    const int pairs = rules.mainCount + 1;
    const Middle middle = MiddleOf(range, GameRules::Lumoria().mainRange(), MainMiddleFirst);
    MainPickPool pool(1, MainPickPoolSizeFor(rules));
    for (int t = 0; t < pairs; ++t) {
        // The ranking runs from least to most drawn, so it is read from its end, while the overdue
        // table is read from its start.
        pool[2 * t + 1] = tables.MainRanking[range - t].Number;
        pool[2 * t + 2] = tables.MainOverdue[t + 1].Number;
    }
    for (int t = 0; t <= 2; ++t) {
        // Two statements fix the order of the draws. For five main numbers, pairs is 6 and these
        // fill positions 13 to 18.
        pool[2 * pairs + 1 + 2 * t] = tables.MainRanking[EntryFrom(middle.first, middle.span, random)].Number;
        pool[2 * pairs + 2 + 2 * t] = NumberIn(rules.mainLow, range, random);
    }
    return pool;
}

BonusPickPool BuildBonusPickPool(const HistoryTables& tables, RandomSource& random)
{
    const GameRules& rules = tables.rules;
    BonusPickPool pool(1, BonusPickPoolSizeFor(rules));
    if (pool.empty())
        return pool;
    const int range = tables.BonusRanking.size();
    const Middle middle = MiddleOf(range, GameRules::Lumoria().bonusRange(), BonusMiddleFirst);
    for (int t = 0; t <= 2; ++t) {
        // A drum of fewer than three balls repeats its last entries.
        pool[3 * t + 1] = tables.BonusRanking[std::max(1, range - t)].Number;
        // With two balls, the three turns take overdue entries 1, 2 and 2, and ranking entries 2,
        // 1 and 1.
        pool[3 * t + 2] = tables.BonusOverdue[std::min(range, t + 1)].Number;
        pool[3 * t + 3] = tables.BonusRanking[EntryFrom(middle.first, middle.span, random)].Number;
    }
    return pool;
}

int ChooseNextMainPosition(const MainPickPool& pool, std::span<const int> chosen, RandomSource& random)
{
    return ChooseNextPosition(pool, chosen, random);
}

MainBalls ChooseMainPositions(const MainPickPool& pool, int count, RandomSource& random)
{
    MainBalls positions;
    // The span is made anew each turn, as it has to take in the position added last.
    for (int k = 0; k < count; ++k)
        positions.push_back(ChooseNextPosition(pool, std::span(positions.begin(), std::size_t(k)), random));
    return positions;
}

int ChooseBonusPosition(RandomSource& random)
{
    return random.numberUpTo(BonusPickPoolSize);
}

SuperPickDraw SuperPick(const HistoryTables& tables, RandomSource& random)
{
    const GameRules& rules = tables.rules;
    SuperPickDraw draw;
    draw.mainPool = BuildMainPickPool(tables, random);
    draw.bonusPool = BuildBonusPickPool(tables, random);
    draw.mainPositions = ChooseMainPositions(draw.mainPool, rules.mainCount, random);
    for (int q : draw.mainPositions)
        draw.pick.main.push_back(draw.mainPool[q]);
    if (rules.ticketBonusCount() > 0) {
        // The first bonus position has nothing to clash with, so one draw is enough; later ones
        // must avoid those before them.
        draw.bonusPositions.push_back(ChooseBonusPosition(random));
        while (draw.bonusPositions.size() < rules.ticketBonusCount())
            draw.bonusPositions.push_back(ChooseNextPosition(
                draw.bonusPool,
                std::span(draw.bonusPositions.begin(), std::size_t(draw.bonusPositions.size())), random));
        draw.bonusPosition = draw.bonusPositions[0];
        for (int q : draw.bonusPositions)
            draw.pick.bonus.push_back(draw.bonusPool[q]);
    }
    return draw;
}

} // namespace lumo
