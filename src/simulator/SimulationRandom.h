#pragma once

// The simulator's generators and exact range reduction (internal to the simulator).

#include "SimulationKernel.h"

#include <bit>
#include <cstdint>

namespace lumo::simulation {

// SplitMix64 (Steele, Lea, Flood 2014): seeds the lanes and feeds the rare
// overflow draws.
inline std::uint64_t Mix64(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

inline constexpr std::uint64_t GoldenGamma = 0x9E3779B97F4A7C15ULL;

inline std::uint64_t SplitMixNext(std::uint64_t& state)
{
    state += GoldenGamma;
    return Mix64(state);
}

// The SplitMix64 state that seeds block `block` of the run with seed runSeed.
inline std::uint64_t BlockKey(std::uint64_t runSeed, std::uint64_t block)
{
    return Mix64(runSeed + GoldenGamma * (block + 1)) ^ Mix64(runSeed ^ 0x4C756D6F72696121ULL);
}

// xoshiro256++ (Blackman, Vigna 2019): one lane's generator.
struct Xoshiro256
{
    std::uint64_t s[4] = {};

    static Xoshiro256 fromLane(const BlockStreams& streams, int lane)
    {
        Xoshiro256 generator;
        for (int i = 0; i < 4; ++i)
            generator.s[i] = streams.state[i][lane];
        return generator;
    }

    std::uint64_t next()
    {
        const std::uint64_t result = std::rotl(s[0] + s[3], 23) + s[0];
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = std::rotl(s[3], 45);
        return result;
    }
};

// One step of the chained multiply-shift: fraction * range = digit * 2^64 + rest;
// returns digit (0 .. range-1) and leaves rest in fraction. range < 2^32.
inline int ChainStep(std::uint64_t& fraction, std::uint64_t range)
{
#if defined(__SIZEOF_INT128__)
    __extension__ using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(fraction) * range;
    fraction = static_cast<std::uint64_t>(product);
    return static_cast<int>(product >> 64);
#else
    // In 32-bit halves, as the vector kernels do: fraction = hi * 2^32 + lo.
    const std::uint64_t low = (fraction & 0xFFFFFFFFULL) * range;
    const std::uint64_t high = (fraction >> 32) * range + (low >> 32);
    fraction = (high << 32) | (low & 0xFFFFFFFFULL);
    return static_cast<int>(high >> 32);
#endif
}

// Lemire's nearly divisionless draw of 0 .. range-1 from a SplitMix64 stream,
// with its rejection step: exactly uniform.
inline int LemireDraw(std::uint64_t& stream, std::uint64_t range)
{
    std::uint64_t rest = SplitMixNext(stream);
    int digit = ChainStep(rest, range);
    if (rest < range) {
        const std::uint64_t threshold = (std::uint64_t{0} - range) % range;
        while (rest < threshold) {
            rest = SplitMixNext(stream);
            digit = ChainStep(rest, range);
        }
    }
    return digit;
}

} // namespace lumo::simulation
