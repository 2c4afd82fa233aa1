#pragma once

#include <QtGlobal>
#include <span>

namespace lumo {

class RandomSource;

struct RankEntry
{
    int Number = 0;
    int Count = 0;
    friend bool operator==(const RankEntry&, const RankEntry&) = default;
};

// Randomised quicksort of table entries low..high (indices from 1) by Count,
// smallest first. Equal counts end in an order set by the pivot draws.
void RankSort(int low, int high, std::span<RankEntry> table, RandomSource& random);

} // namespace lumo
