#pragma once

// The simulator's hot loop: how one block of 1,000 games is drawn and counted.
//
// Everything here is plain code over integers, shared by the engine, its tests
// and the benchmark. The engine (SimulationEngine.h) decides which blocks run on
// which thread; this file decides what a block is, so that a block's counts
// depend only on the run's seed and the block's index, whatever the thread, the
// number of threads or the instruction set.
//
// The logical game (DrawGame) for one 64-bit word w of the lane's generator:
//  1. Lemire's multiply-shift, chained: w * 56 gives the first digit in the high
//     64 bits of the 128-bit product and leaves the low 64 bits, which are
//     multiplied by the next range, and so on for the ranges 56,56,56,56,56 (the
//     first attempt of each main position), 52 (the bonus), 56, 56 (two spare
//     redraws). This is one Lemire reduction of w to the product N of the ranges
//     (about 2^46.3), whose mixed-radix digits these are; its rejection step
//     (final low word < 2^64 mod N, probability below 2^-17) makes all eight
//     draws exactly uniform and independent. A rejected word plays the game from
//     the lane's overflow stream instead. No floating point anywhere.
//  2. Positions 1..5 in order: the first attempt, and while the number is
//     already in the game's 64-bit mask it is drawn again for the same position
//     (first from the spares, then from the overflow stream, each a Lemire draw
//     with its rejection step).
//  3. The bonus is independent and may equal a main number.
//
// A block's streams: lane l (0..7) of block b has a xoshiro256++ generator and a
// SplitMix64 overflow stream, all seeded by SplitMix64 from a key mixed from the
// run seed and b. Game g (0..999) of a block is round g / 8 of lane g % 8.

#include <QtGlobal>
#include <array>
#include <cstdint>

namespace lumo::simulation {

inline constexpr int BlockGames = 1000;
inline constexpr int Lanes = 8;
inline constexpr int RoundsPerBlock = BlockGames / Lanes;
static_assert(RoundsPerBlock * Lanes == BlockGames);

inline constexpr int MainCount = 5;
inline constexpr int MainRange = 56;
inline constexpr int BonusRange = 52;

// Bits of the carry-save ("bit-sliced") counters the vector kernels keep per
// thread: bit k of word [set][level][lane] is bit `level` of the number of
// times that lane drew number k + 1. 32 levels never overflow: a lane plays at
// most 125 games per block and a run has at most 2,100,001 blocks.
inline constexpr int SlicedLevels = 32;

// One thread's counts. Written only by its thread; read after it has parked.
struct alignas(64) Tally
{
    std::uint64_t sliced[2][SlicedLevels][Lanes]; // [0] main, [1] bonus; see SlicedLevels
    std::array<std::uint64_t, MainRange> main;    // index 0 is number 1
    std::array<std::uint64_t, BonusRange> bonus;

    Tally() { clear(); }
    void clear();
    // Adds the carry-save counters into main and bonus and clears them.
    void settle();
};

// The generators of one block, word-major so that a vector loads a word of
// every lane at once.
struct alignas(64) BlockStreams
{
    std::uint64_t state[4][Lanes]; // xoshiro256++ state word i of lane l
    std::uint64_t overflow[Lanes]; // SplitMix64 state of each lane's overflow stream
};

void SeedBlock(std::uint64_t runSeed, std::uint64_t block, BlockStreams& streams);

struct GameDraw
{
    std::array<int, MainCount> main{}; // numbers 1..56 in position order, all distinct
    int bonus = 0;                     // 1..52
    int redraws = 0;                   // draws repeated for a duplicate
    bool rejected = false;             // the word failed the rejection step
};

// The logical game for one word of a lane's generator (see above); overflow is
// the lane's overflow stream, advanced only when needed.
GameDraw DrawGame(std::uint64_t word, std::uint64_t& overflow);
// DrawGame, counted into the tally's exact counts.
void PlayGameInto(std::uint64_t word, std::uint64_t& overflow, Tally& tally);

// The chained reduction's constants, for the vector kernels and the tests.
inline constexpr int ChainLength = 8;
inline constexpr std::array<std::uint64_t, ChainLength> ChainRanges{56, 56, 56, 56, 56, 52, 56, 56};
inline constexpr std::uint64_t ChainProduct = 56ULL * 56 * 56 * 56 * 56 * 52 * 56 * 56;
// Lemire's threshold 2^64 mod N: a final low word below it is rejected.
inline constexpr std::uint64_t ChainRejectBelow = (std::uint64_t{0} - ChainProduct) % ChainProduct;

enum class Kernel
{
    Auto,     // the fastest one this processor runs
    Portable, // plain C++, any processor
    Avx2,     // x86-64 with AVX2 (4 lanes per vector)
    Avx512,   // x86-64 with AVX-512F (8 lanes per vector)
};

using BlockFunction = void (*)(std::uint64_t runSeed, std::uint64_t block, Tally& tally);

// Whether this build and this processor can run the kernel.
bool KernelAvailable(Kernel kernel);
// Auto resolved to the fastest available kernel; others returned as they are.
Kernel ResolveKernel(Kernel kernel);
const char* KernelName(Kernel kernel);
// Plays all 1,000 games of a block. Every kernel gives the same counts.
BlockFunction BlockKernel(Kernel kernel);

// Plays games 0 .. games-1 (games <= 1,000) of a block, in game order.
void PlayPartialBlock(std::uint64_t runSeed, std::uint64_t block, int games, Tally& tally);

namespace detail {
void PlayBlockPortable(std::uint64_t runSeed, std::uint64_t block, Tally& tally);
#if defined(LUMO_SIMULATION_X86_KERNELS)
void PlayBlockAvx2(std::uint64_t runSeed, std::uint64_t block, Tally& tally);
void PlayBlockAvx512(std::uint64_t runSeed, std::uint64_t block, Tally& tally);
#endif
} // namespace detail

} // namespace lumo::simulation
