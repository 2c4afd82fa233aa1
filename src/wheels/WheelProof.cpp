#include "WheelProof.h"

#include "domain/Outcomes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace lumo {

namespace {

// C(n, k) for n <= 64, k <= 5: the colex rank of a subset {p0 < p1 < ...} of
// positions is the sum of C(p_i, i + 1).
struct BinomialTable
{
    std::array<std::array<quint32, MainBallCount + 2>, 65> c{};
    BinomialTable()
    {
        for (int n = 0; n <= 64; ++n)
            for (int k = 0; k <= MainBallCount + 1; ++k)
                c[n][k] = static_cast<quint32>(Binomial(n, k));
    }
};
const BinomialTable& Binomials()
{
    static const BinomialTable table;
    return table;
}

} // namespace

WheelProof ProveWheel(const WheelRequest& wheelRequest, const QList<MainMask>& tickets, int maxExamples)
{
    const auto& c = Binomials().c;
    const MainMask keys = wheelRequest.keySet();
    const int keyCount = std::popcount(keys);
    const int t = wheelRequest.guarantee.t;
    const int choose = wheelRequest.guarantee.m - keyCount; // numbers of an m-subset besides the keys

    // The pool's numbers besides the keys, by position.
    QList<int> free;
    std::array<int, 64> position{};
    position.fill(-1);
    for (int number : wheelRequest.pool)
        if ((keys >> number & 1) == 0) {
            position[static_cast<std::size_t>(number)] = static_cast<int>(free.size());
            free.append(number);
        }
    const int n = static_cast<int>(free.size());

    // A ticket that holds j keys meets keys + F in t numbers when it holds t - j
    // of F's: mark every (t - j)-subset of its free numbers at level t - j. An
    // m-subset is covered when one of its subsets is marked at that level.
    std::array<std::vector<bool>, MainBallCount + 1> marked;
    bool coversAll = false;
    for (MainMask ticket : tickets) {
        const int need = t - std::popcount(ticket & keys);
        if (need <= 0) {
            coversAll = true;
            break;
        }
        int held[64];
        int heldCount = 0;
        for (int number : SetNumbers(ticket))
            if (number < 64 && position[static_cast<std::size_t>(number)] >= 0)
                held[heldCount++] = position[static_cast<std::size_t>(number)];
        if (heldCount < need || need > choose)
            continue;
        std::sort(held, held + heldCount);
        auto& level = marked[static_cast<std::size_t>(need)];
        if (level.empty())
            level.assign(c[n][need], false);
        ForEachCombination(heldCount, need, [&](const int* idx) {
            quint32 rank = 0;
            for (int i = 0; i < need; ++i)
                rank += c[held[idx[i]]][i + 1];
            level[rank] = true;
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
            quint32 rank = 0;
            int i = 0;
            for (int j = 0; j < choose; ++j)
                if (mask >> j & 1)
                    rank += c[idx[j]][++i];
            covered = level[rank];
        }
        if (covered)
            return;
        ++proof.uncovered;
        if (proof.examples.size() < maxExamples) {
            MainMask subset = keys;
            for (int j = 0; j < choose; ++j)
                subset |= MainMask(1) << free[idx[j]];
            proof.examples.append(SetNumbers(subset));
        }
    });
    return proof;
}

} // namespace lumo
