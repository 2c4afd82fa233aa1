#pragma once

#include "domain/FastRandom.h"
#include "domain/GameRules.h"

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

    // A fair drawing's main numbers as a set (bit n for number n): five of 1 to 56.
    quint64 mainMask()
    {
        quint64 mask = 0;
        for (int drawn = 0; drawn < MainBallCount;) {
            const quint64 bit = quint64(1) << (below(MainNumberMax) + 1);
            if ((mask & bit) == 0) {
                mask |= bit;
                ++drawn;
            }
        }
        return mask;
    }
    // A fair drawing's Lumo Ball, 1 to 52.
    int lumoBall() { return below(BonusNumberMax) + 1; }

private:
    FastRandom m_random;
};

} // namespace lumo
