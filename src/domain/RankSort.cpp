/*
 * Sorts part of a table in place by Count, using a randomly drawn pivot and recursion on both
 * sides of it.
 */
#include "RankSort.h"

#include "RandomSource.h"

#include <utility>

namespace lumo {

void RankSort(int low, int high, std::span<RankEntry> table, RandomSource& random)
{
    if (low >= high)
        return;
    auto at = [&](int index) -> RankEntry& { return table[static_cast<std::size_t>(index - 1)]; };

    if (high - low == 1) {
        if (at(low).Count > at(high).Count)
            std::swap(at(low), at(high));
        return;
    }

    // The pivot waits at high during the partition. Counts 5, 9, 2, 4 with pivot 4 become 2, 9, 5,
    // 4, and the last swap gives 2, 4, 5, 9.
    std::swap(at(RandomBetween(low, high, random)), at(high));
    const int pivot = at(high).Count;

    // Each pass scans again from both ends; a pass that swaps nothing ends the partition.
    int i = low;
    int j = high;
    do {
        i = low;
        j = high;
        while (i < j && at(i).Count <= pivot)
            ++i;
        while (j > i && at(j).Count >= pivot)
            --j;
        if (i < j)
            std::swap(at(i), at(j));
    } while (i < j);

    std::swap(at(i), at(high));

    // Both calls draw from the same generator, so changing their order can change how equal counts
    // end up for a given seed.
    if (i - low < high - i) {
        RankSort(low, i - 1, table, random);
        RankSort(i + 1, high, table, random);
    } else {
        RankSort(i + 1, high, table, random);
        RankSort(low, i - 1, table, random);
    }
}

} // namespace lumo
