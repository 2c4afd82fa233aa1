#include "WheelProof.h"

#include "domain/Outcomes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace lumo {

namespace {

// C(n, k) for every pool and every ticket size: the colex rank of a subset
// {p0 < p1 < ...} of positions is the sum of C(p_i, i + 1). A rank is below
// C(n, size), which the proof keeps under MaxProofSubsets, or marks a level of
// no more entries than that.
struct BinomialTable
{
    std::array<std::array<qint64, MaxMainCount + 2>, NumberSet::Capacity + 1> c{};
    BinomialTable()
    {
        for (int n = 0; n <= NumberSet::Capacity; ++n)
            for (int k = 0; k <= MaxMainCount + 1; ++k)
                c[n][k] = Binomial(n, k);
    }
};
const BinomialTable& Binomials()
{
    static const BinomialTable table;
    return table;
}

} // namespace

WheelProof ProveWheel(const WheelRequest& wheelRequest, const QList<NumberSet>& tickets, int maxExamples)
{
    const auto& c = Binomials().c;
    const NumberSet keys = wheelRequest.keySet();
    const int keyCount = keys.count();
    const int t = wheelRequest.guarantee.t;
    const int choose = wheelRequest.guarantee.m - keyCount; // numbers of an m-subset besides the keys

    // The pool's numbers besides the keys, by position.
    QList<int> free;
    std::array<int, NumberSet::Capacity> position{};
    position.fill(-1);
    for (int number : wheelRequest.pool)
        if (!keys.contains(number)) {
            position[static_cast<std::size_t>(number)] = static_cast<int>(free.size());
            free.append(number);
        }
    const int n = static_cast<int>(free.size());

    // A ticket that holds j keys meets keys + F in t numbers when it holds t - j
    // of F's: mark every (t - j)-subset of its free numbers at level t - j. An
    // m-subset is covered when one of its subsets is marked at that level.
    std::array<std::vector<bool>, MaxMainCount + 1> marked;
    bool coversAll = false;
    for (const NumberSet& ticket : tickets) {
        const int need = t - ticket.countShared(keys);
        if (need <= 0) {
            coversAll = true;
            break;
        }
        int held[NumberSet::Capacity];
        int heldCount = 0;
        ticket.forEach([&](int number) {
            if (position[static_cast<std::size_t>(number)] >= 0)
                held[heldCount++] = position[static_cast<std::size_t>(number)];
        });
        if (heldCount < need || need > choose)
            continue;
        std::sort(held, held + heldCount);
        auto& level = marked[static_cast<std::size_t>(need)];
        if (level.empty())
            level.assign(static_cast<std::size_t>(c[n][need]), false);
        ForEachCombination(heldCount, need, [&](const int* idx) {
            qint64 rank = 0;
            for (int i = 0; i < need; ++i)
                rank += c[held[idx[i]]][i + 1];
            level[static_cast<std::size_t>(rank)] = true;
        });
    }

    WheelProof proof;
    proof.subsets = Binomial(n, choose);
    if (coversAll)
        return proof;
    ForEachCombination(n, choose, [&](const int* idx) {
        // Every nonempty subset of idx, by a mask over its entries.
        bool covered = false;
        for (quint32 mask = 1; mask < (1u << choose) && !covered; ++mask) {
            const int size = std::popcount(mask);
            const auto& level = marked[static_cast<std::size_t>(size)];
            if (level.empty())
                continue;
            qint64 rank = 0;
            int i = 0;
            for (int j = 0; j < choose; ++j)
                if (mask >> j & 1)
                    rank += c[idx[j]][++i];
            covered = level[static_cast<std::size_t>(rank)];
        }
        if (covered)
            return;
        ++proof.uncovered;
        if (proof.examples.size() < maxExamples) {
            NumberSet subset = keys;
            for (int j = 0; j < choose; ++j)
                subset.add(free[idx[j]]);
            proof.examples.append(SetNumbers(subset));
        }
    });
    return proof;
}

} // namespace lumo
