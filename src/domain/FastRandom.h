#pragma once

#include <QtGlobal>
#include <array>
#include <bit>

namespace lumo {

// SplitMix64: steps state and returns the next well-mixed word; seeds FastRandom
// and derives the seeds of parallel streams from one seed.
inline quint64 SplitMix(quint64& state)
{
    quint64 z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// xoshiro256** seeded by SplitMix64: a small, fast generator for Monte Carlo
// tests and searches, giving the same sequence for a seed on every machine.
class FastRandom
{
public:
    explicit FastRandom(quint64 seed)
    {
        for (quint64& word : m_state)
            word = SplitMix(seed);
    }

    quint64 next()
    {
        const quint64 result = std::rotl(m_state[1] * 5, 7) * 9;
        const quint64 t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = std::rotl(m_state[3], 45);
        return result;
    }

    // 0 to bound−1, every value equally likely to within bound/2^32 (bound below 2^32).
    quint32 below(quint32 bound) { return static_cast<quint32>(((next() >> 32) * bound) >> 32); }
    // A value in [0, 1) with 53 random bits.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    std::array<quint64, 4> m_state{};
};

} // namespace lumo
