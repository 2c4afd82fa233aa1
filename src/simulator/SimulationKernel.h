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

#include "domain/BallList.h"
#include "domain/GameRules.h"

#include <QtGlobal>
#include <array>
#include <cstdint>

namespace lumo::simulation {

inline constexpr int BlockGames = 1000;
inline constexpr int Lanes = 8;
inline constexpr int RoundsPerBlock = BlockGames / Lanes;
static_assert(RoundsPerBlock * Lanes == BlockGames);

// Lumoria's shape, fixed at compile time for its own kernels (the engine
// chooses them at run time when the rules are Lumoria's); any other game plays
// through the shape kernels further down.
inline constexpr int MainCount = MainBallCount;
inline constexpr int MainRange = MainNumberMax;
inline constexpr int BonusRange = BonusNumberMax;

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
inline constexpr std::array<std::uint64_t, ChainLength> ChainRanges{
    MainRange, MainRange, MainRange, MainRange, MainRange, BonusRange, MainRange, MainRange};
inline constexpr std::uint64_t ChainProduct = [] {
    std::uint64_t product = 1;
    for (std::uint64_t range : ChainRanges)
        product *= range;
    return product;
}();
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

// ---------------------------------------------------------------------------
// Any game's rules: the shape kernels.
//
// The logical game (DrawShapeGame) follows the same plan as Lumoria's, with the
// counts and ranges taken from the rules at run time:
//  1. One chained Lemire reduction of the lane's word, over the digits in this
//     order: the spares of the main range (two for five draws from the drum or
//     fewer, MaxSpares for more), the first attempt of each drawn position (the
//     main numbers, then a same-drum bonus, which is just the next position of
//     the same drum), the first attempt of each separate-drum bonus number and
//     one spare for the second of two separate-drum bonus numbers. The product
//     of the ranges stays at most ShapeChainLimit (a rejection, and so a slow
//     game, stays below 1 in 500): spares are added only when the rest fits,
//     and only the largest shapes leave first attempts out. Those, and every
//     digit of a rejected word, come from the overflow stream.
//  2. The positions in order, each drawn again while its number is already in
//     the game: first from the spares, then from the overflow stream.
//  3. Two separate-drum bonus numbers are distinct: the second is drawn again
//     (from its spare, then the overflow stream) while it equals the first.
// A digit is a number's offset from the range's low end.
//
// The vector shape kernels count in two 64-bit words per lane and number set:
// digits 0..ShapeWordSplit-1 in the first, the rest in the second (a wide
// game, range above ShapeNarrowRange), so that a bit drawn twice never carries
// out of its word and always shows in the sum of the bits.
inline constexpr int MaxSpares = 3;
inline constexpr int MaxShapeDigits = MaxMainCount + MaxBonusCount + 1 + MaxSpares;
inline constexpr int ShapeWordSplit = 46;
inline constexpr int MaxShapeNumbers = 2 * ShapeWordSplit; // covers 0..90
inline constexpr int ShapeNarrowRange = 60;
inline constexpr std::uint64_t ShapeChainLimit = std::uint64_t{1} << 57;

// What a game's rules mean for the kernels, worked out once per run.
struct ShapePlan
{
    int mainCount = 0;     // main numbers drawn
    int sameBonus = 0;     // bonus numbers drawn from the main drum after them
    int separateBonus = 0; // bonus numbers drawn from a drum of their own
    int positions = 0;     // mainCount + sameBonus: draws from the main drum
    int mainRange = 0;
    int bonusRange = 0;      // the separate drum's range, else 0
    int mainLow = 0;         // number of digit 0
    int bonusLow = 0;        // number of digit 0 of the bonus counts
    int bonusCounts = 0;     // bonus numbers a bonus count table has room for
    int firstDigits = 0;     // positions + separateBonus
    bool bonusSpare = false; // a spare for the second separate-drum bonus is in the chain
    int spares = 0;          // main spares in the chain
    int chainLength = 0;     // digits in the chain (all first attempts, unless the shape is too large)
    int firstsAt = 0;        // the chain digit of the first first attempt (the spares come before)
    int firstsInChain = 0;   // first attempts in the chain
    bool wide = false;       // a range above ShapeNarrowRange: two words per number set
    std::array<std::uint64_t, MaxShapeDigits> ranges{};
    std::uint64_t product = 1;
    std::uint64_t rejectBelow = 0;

    static ShapePlan For(const GameRules& rules);
    // Every first attempt is in the chain: the vector kernels can play it.
    bool chained() const { return chainLength >= firstDigits + (separateBonus == 2 ? 1 : 0); }
    // The vector kernels need every first attempt and two spares or more in the chain.
    bool vectorPlayable() const { return chained() && spares >= 2; }
};

struct ShapeDraw
{
    MainBalls main;   // numbers in position order, all distinct
    BonusBalls bonus; // a same-drum bonus never equals a main number; two separate ones differ
    int redraws = 0;
    bool rejected = false;
};

ShapeDraw DrawShapeGame(const ShapePlan& plan, std::uint64_t word, std::uint64_t& overflow);

// One thread's counts for a shape kernel. sliced[set][level][word][lane]: bit k
// of word w counts digit k + w * ShapeWordSplit.
struct alignas(64) ShapeTally
{
    std::uint64_t sliced[2][SlicedLevels][2][Lanes];
    std::array<std::uint64_t, MaxShapeNumbers> main; // by digit
    std::array<std::uint64_t, MaxShapeNumbers> bonus;

    ShapeTally() { clear(); }
    void clear();
    void settle();
};

void PlayShapeGameInto(const ShapePlan& plan, std::uint64_t word, std::uint64_t& overflow, ShapeTally& tally);

using ShapeBlockFunction = void (*)(const ShapePlan& plan, std::uint64_t runSeed, std::uint64_t block,
                                    ShapeTally& tally);
// The kernel's block function for the plan: the portable one when the kernel
// has no version for this shape (or is not available). Every one gives the same counts.
ShapeBlockFunction ShapeBlockKernel(Kernel kernel, const ShapePlan& plan);
// Whether the kernel plays this plan itself (not through the portable one).
bool ShapeKernelCovers(Kernel kernel, const ShapePlan& plan);
void PlayShapePartialBlock(const ShapePlan& plan, std::uint64_t runSeed, std::uint64_t block, int games,
                           ShapeTally& tally);

namespace detail {
void PlayBlockPortable(std::uint64_t runSeed, std::uint64_t block, Tally& tally);
#if defined(LUMO_SIMULATION_X86_KERNELS)
void PlayBlockAvx2(std::uint64_t runSeed, std::uint64_t block, Tally& tally);
void PlayBlockAvx512(std::uint64_t runSeed, std::uint64_t block, Tally& tally);
ShapeBlockFunction ShapeBlockAvx2(const ShapePlan& plan); // nullptr: no version for the shape
ShapeBlockFunction ShapeBlockAvx512(const ShapePlan& plan);
#endif
void PlayShapeBlockPortable(const ShapePlan& plan, std::uint64_t runSeed, std::uint64_t block,
                            ShapeTally& tally);
} // namespace detail

} // namespace lumo::simulation
