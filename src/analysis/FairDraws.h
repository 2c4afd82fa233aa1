#pragma once

#include "GameRules.h"

#include <QtGlobal>
#include <array>

namespace lumo {

// A small, fast generator for the Monte Carlo tests (xoshiro256**, seeded by
// SplitMix64): millions of fair drawings a second, the same ones for the same seed.
class FairDrawSource
{
public:
    explicit FairDrawSource(quint64 seed)
    {
        for (quint64& word : m_state) {
            seed += 0x9E3779B97F4A7C15ULL;
            quint64 z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            word = z ^ (z >> 31);
        }
    }

    quint64 next()
    {
        const quint64 result = rotl(m_state[1] * 5, 7) * 9;
        const quint64 t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        return result;
    }

    // 0 to n−1, every value equally likely (to within n/2^32).
    int below(int n) { return static_cast<int>(((next() >> 32) * static_cast<quint64>(n)) >> 32); }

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
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<quint64, 4> m_state{};
};

} // namespace lumo
