#include "Picks.h"

#include "domain/RandomSource.h"

#include <algorithm>

namespace lumo {

namespace {

// first + floor(r * span): an entry among span consecutive ones starting at first.
int EntryFrom(int first, int span, RandomSource& random)
{
    return first + static_cast<int>(random.next() * span);
}

// The middle of the rankings, counted from the least drawn: 16 entries each.
constexpr int MainMiddleFirst = 18;
constexpr int BonusMiddleFirst = 14;
constexpr int MiddleSpan = 16;

// Whether some position of pool can still follow the chosen ones.
[[maybe_unused]] bool HasChoiceLeft(const MainPickPool& pool, std::span<const int> chosen)
{
    return std::ranges::any_of(pool, [&](int n) {
        return std::ranges::none_of(chosen, [&](int earlier) { return pool[earlier] == n; });
    });
}

} // namespace

Pick QuickPick(RandomSource& random)
{
    Pick pick;
    pick.main.resize(MainBallCount);
    for (int p = 0; p < pick.main.size(); ++p) {
        const auto earlier = std::span(pick.main.begin(), std::size_t(p));
        do {
            pick.main[p] = random.numberUpTo(MainNumberMax);
        } while (std::ranges::find(earlier, pick.main[p]) != earlier.end());
    }
    pick.bonus = {random.numberUpTo(BonusNumberMax)};
    return pick;
}

MainPickPool BuildMainPickPool(const HistoryTables& tables, RandomSource& random)
{
    MainPickPool pool;
    for (int t = 0; t <= 5; ++t) {
        pool[2 * t + 1] = tables.MainRanking[MainNumberMax - t].Number;
        pool[2 * t + 2] = tables.MainOverdue[t + 1].Number;
    }
    for (int t = 0; t <= 2; ++t) {
        pool[13 + 2 * t] = tables.MainRanking[EntryFrom(MainMiddleFirst, MiddleSpan, random)].Number;
        pool[14 + 2 * t] = random.numberUpTo(MainNumberMax);
    }
    return pool;
}

BonusPickPool BuildBonusPickPool(const HistoryTables& tables, RandomSource& random)
{
    BonusPickPool pool;
    for (int t = 0; t <= 2; ++t) {
        pool[3 * t + 1] = tables.BonusRanking[BonusNumberMax - t].Number;
        pool[3 * t + 2] = tables.BonusOverdue[t + 1].Number;
        pool[3 * t + 3] = tables.BonusRanking[EntryFrom(BonusMiddleFirst, MiddleSpan, random)].Number;
    }
    return pool;
}

int ChooseNextMainPosition(const MainPickPool& pool, std::span<const int> chosen, RandomSource& random)
{
    Q_ASSERT(std::ranges::all_of(pool, [](int n) { return IsMainNumber(n); }));
    Q_ASSERT(HasChoiceLeft(pool, chosen));
    const auto clashes = [&](int q) {
        return std::ranges::any_of(chosen,
                                   [&](int earlier) { return earlier == q || pool[earlier] == pool[q]; });
    };
    int q = 0;
    do {
        q = random.numberUpTo(MainPickPoolSize);
    } while (clashes(q));
    return q;
}

std::array<int, MainBallCount> ChooseMainPositions(const MainPickPool& pool, RandomSource& random)
{
    std::array<int, MainBallCount> positions{};
    for (std::size_t k = 0; k < positions.size(); ++k)
        positions[k] = ChooseNextMainPosition(pool, std::span(positions).first(k), random);
    return positions;
}

int ChooseBonusPosition(RandomSource& random)
{
    return random.numberUpTo(BonusPickPoolSize);
}

SuperPickDraw SuperPick(const HistoryTables& tables, RandomSource& random)
{
    SuperPickDraw draw;
    draw.mainPool = BuildMainPickPool(tables, random);
    draw.bonusPool = BuildBonusPickPool(tables, random);
    draw.mainPositions = ChooseMainPositions(draw.mainPool, random);
    for (std::size_t k = 0; k < draw.mainPositions.size(); ++k)
        draw.pick.main.push_back(draw.mainPool[draw.mainPositions[k]]);
    draw.bonusPosition = ChooseBonusPosition(random);
    draw.pick.bonus = {draw.bonusPool[draw.bonusPosition]};
    return draw;
}

} // namespace lumo
