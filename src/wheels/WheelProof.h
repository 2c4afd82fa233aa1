#pragma once

#include "WheelModel.h"

namespace lumo {

// The exact check of a wheel's guarantee: every m-subset of the pool that holds
// every key meets at least one ticket in t or more numbers.
struct WheelProof
{
    qint64 subsets = 0;         // m-subsets of the pool that hold every key
    qint64 uncovered = 0;       // of them, met by no ticket in t numbers
    QList<QList<int>> examples; // the first uncovered ones, numbers ascending

    bool holds() const { return uncovered == 0; }
};

inline constexpr int DefaultProofExamples = 10;

// Tickets may hold numbers outside the pool (they count for nothing) and need
// not hold the keys. The request must pass WheelRequestProblem.
WheelProof ProveWheel(const WheelRequest& wheelRequest, const QList<NumberSet>& tickets,
                      int maxExamples = DefaultProofExamples);

// Calls visit(idx) for every k-subset {idx[0] < ... < idx[k-1]} of 0..n-1 in
// lexicographic order (once, with no entries, when k is 0).
template <typename Visit> void ForEachCombination(int n, int k, Visit&& visit)
{
    if (k < 0 || k > n)
        return;
    int idx[NumberSet::Capacity];
    for (int i = 0; i < k; ++i)
        idx[i] = i;
    while (true) {
        visit(static_cast<const int*>(idx));
        int i = k - 1;
        while (i >= 0 && idx[i] == n - k + i)
            --i;
        if (i < 0)
            return;
        ++idx[i];
        for (int j = i + 1; j < k; ++j)
            idx[j] = idx[j - 1] + 1;
    }
}

} // namespace lumo
