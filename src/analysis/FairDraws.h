#pragma once

#include "domain/FastRandom.h"
#include "domain/GameRules.h"
#include "domain/NumberSet.h"

#include <QtGlobal>

namespace lumo {

// Fair drawings for the Monte Carlo tests from the fast generator: millions a
// second, the same ones for the same seed.
class FairDrawSource
{
public:
    explicit FairDrawSource(quint64 seed) : m_random(seed) {}

    quint64 next() { return m_random.next(); }
    // 0 to n−1, every value equally likely (to within n/2^32).
    int below(int n) { return static_cast<int>(m_random.below(static_cast<quint32>(n))); }

    // count different numbers of low..low+range-1, none of them in excluded,
    // as a set: a fair drawing's main numbers (five of 1 to 56 for Lumoria),
    // its separate-drum bonus numbers, or its same-drum bonus numbers drawn
    // from the balls its main numbers left.
    NumberSet draw(int count, int low, int range, const NumberSet& excluded = NumberSet())
    {
        NumberSet set;
        for (int drawn = 0; drawn < count;) {
            const int n = below(range) + low;
            if (!set.contains(n) && !excluded.contains(n)) {
                set.add(n);
                ++drawn;
            }
        }
        return set;
    }
    // The same as one word, for numbers below 64: the redraws of a backtest
    // make millions of drawings.
    quint64 drawWord(int count, int low, int range)
    {
        quint64 mask = 0;
        for (int drawn = 0; drawn < count;) {
            const quint64 bit = quint64(1) << (below(range) + low);
            if ((mask & bit) == 0) {
                mask |= bit;
                ++drawn;
            }
        }
        return mask;
    }

private:
    FastRandom m_random;
};

} // namespace lumo
