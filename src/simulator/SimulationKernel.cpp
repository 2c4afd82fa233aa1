/*
 * Turns 64-bit random words into lottery games and adds the numbers drawn to a thread's tally.
 * BlockKernel and ShapeBlockKernel pick the function that plays a block; the portable ones seed
 * the lanes with SeedBlock, feed one generator word per game to DrawGame or DrawShapeGame, and
 * count the result straight into main and bonus. ShapePlan::For must have run before a shape game
 * is drawn, since it fixes which digits a word supplies and in what order. Counts left in the
 * sliced counters reach main and bonus only through settle, so call it before reading a tally that
 * may hold them.
 */
#include "SimulationKernel.h"

#include "SimulationRandom.h"

namespace lumo::simulation {

// Also the first write to the arrays, which have no initialisers of their own: the constructor
// relies on it.
void Tally::clear()
{
    for (auto& set : sliced)
        for (auto& level : set)
            for (std::uint64_t& word : level)
                word = 0;
    main.fill(0);
    bonus.fill(0);
}

namespace {

// Folds one number set's bit-sliced counters into plain counts, summing over the lanes. A set bit
// at a level is worth 2^level: a number a lane drew 5 times has its bit set at levels 0 and 2 and
// receives 1 + 4.
template <std::size_t Size>
void SettleSet(std::uint64_t (&levels)[SlicedLevels][Lanes], std::array<std::uint64_t, Size>& counts)
{
    for (int level = 0; level < SlicedLevels; ++level) {
        for (std::uint64_t& word : levels[level]) {
            // Clearing the lowest set bit each time visits just the set bits, and the loop
            // condition keeps zero away from countr_zero.
            for (std::uint64_t bits = word; bits != 0; bits &= bits - 1) {
                const int number = std::countr_zero(bits);
                // Bit positions at or beyond Size have no count to go to; skipping them keeps the
                // index inside the array.
                if (number < static_cast<int>(Size))
                    counts[static_cast<std::size_t>(number)] += std::uint64_t{1} << level;
            }
            // Zeroed so that a second settle adds nothing twice.
            word = 0;
        }
    }
}

} // namespace

// Adds to what main and bonus already hold, so games counted directly by PlayGameInto and games
// from the sliced counters can share one tally.
void Tally::settle()
{
    SettleSet(sliced[0], main);
    SettleSet(sliced[1], bonus);
}

// The order of the draws is part of the result: the four state words of lane 0, then those of lane
// 1 and so on, and after all 32 the eight overflow seeds. Another order would give every run seed
// different games.
void SeedBlock(std::uint64_t runSeed, std::uint64_t block, BlockStreams& streams)
{
    std::uint64_t seeder = BlockKey(runSeed, block);
    for (int lane = 0; lane < Lanes; ++lane)
        for (auto& word : streams.state)
            word[lane] = SplitMixNext(seeder);
    for (std::uint64_t& overflow : streams.overflow)
        overflow = SplitMixNext(seeder);
}

GameDraw DrawGame(std::uint64_t word, std::uint64_t& overflow)
{
    GameDraw game;
    // Each ChainStep leaves the low half of its product here for the next one, so the calls must
    // keep the order of ChainRanges. For the word 2^63 the first digit is 28 and the low half 0,
    // so all later digits are 0 and the word is rejected.
    std::uint64_t fraction = word;
    std::array<int, MainCount> first{};
    for (int& digit : first)
        digit = ChainStep(fraction, MainRange);
    int bonus = ChainStep(fraction, BonusRange);
    std::array<int, 2> spares{};
    for (int& digit : spares)
        digit = ChainStep(fraction, MainRange);
    std::size_t nextSpare = 0;
    // Can be tested only now, because the low word left by the last step decides for the whole
    // chain.
    if (fraction < ChainRejectBelow) {
        // Lemire's rejection step for the whole chain: play from the overflow stream.
        game.rejected = true;
        for (int& digit : first)
            digit = LemireDraw(overflow, MainRange);
        bonus = LemireDraw(overflow, BonusRange);
        // The spares came from the rejected word too, so they are marked as used up.
        nextSpare = spares.size();
    }
    std::uint64_t drawn = 0; // bit d: number d + 1 is already in the game
    for (int position = 0; position < MainCount; ++position) {
        int digit = first[static_cast<std::size_t>(position)];
        // A redraw can itself be a duplicate, hence a loop. With first digits 3, 3 and spares 3, 7
        // the second position takes both spares, ends on digit 7 (number 8) and counts two
        // redraws. At most four of the 56 digits are taken, so a free one remains.
        while ((drawn >> digit) & 1U) {
            ++game.redraws;
            digit = nextSpare < spares.size() ? spares[nextSpare++] : LemireDraw(overflow, MainRange);
        }
        drawn |= std::uint64_t{1} << digit;
        game.main[static_cast<std::size_t>(position)] = digit + 1;
    }
    game.bonus = bonus + 1;
    return game;
}

void PlayGameInto(std::uint64_t word, std::uint64_t& overflow, Tally& tally)
{
    const GameDraw game = DrawGame(word, overflow);
    for (int number : game.main)
        ++tally.main[static_cast<std::size_t>(number - 1)];
    ++tally.bonus[static_cast<std::size_t>(game.bonus - 1)];
}

// Plays lane after lane instead of in game order. The counts come out the same because each lane
// has its own generator and overflow stream and the tally only sums.
void detail::PlayBlockPortable(std::uint64_t runSeed, std::uint64_t block, Tally& tally)
{
    BlockStreams streams;
    SeedBlock(runSeed, block, streams);
    for (int lane = 0; lane < Lanes; ++lane) {
        Xoshiro256 generator = Xoshiro256::fromLane(streams, lane);
        for (int round = 0; round < RoundsPerBlock; ++round)
            PlayGameInto(generator.next(), streams.overflow[lane], tally);
    }
}

// Goes round the lanes so that the games played are the first ones of the full block: game 9 is
// the second word of lane 1. With games = 1 only lane 0 plays, and with 0 nothing is counted.
void PlayPartialBlock(std::uint64_t runSeed, std::uint64_t block, int games, Tally& tally)
{
    Q_ASSERT(games >= 0 && games <= BlockGames);
    BlockStreams streams;
    SeedBlock(runSeed, block, streams);
    std::array<Xoshiro256, Lanes> generators;
    for (int lane = 0; lane < Lanes; ++lane)
        generators[static_cast<std::size_t>(lane)] = Xoshiro256::fromLane(streams, lane);
    for (int game = 0; game < games; ++game) {
        const int lane = game % Lanes;
        PlayGameInto(generators[static_cast<std::size_t>(lane)].next(), streams.overflow[lane], tally);
    }
}

// Counts and ranges come first, then the chain is filled greedily, and last the spares move to the
// front. Five main numbers of 56 and one separate bonus of 52 give positions 5, firstDigits 6, two
// spares and a chain of eight digits, with firstsAt 2.
ShapePlan ShapePlan::For(const GameRules& rules)
{
    ShapePlan plan;
    plan.mainCount = rules.mainCount;
    plan.mainRange = rules.mainRange();
    plan.mainLow = rules.mainLow;
    if (rules.hasBonus() && rules.bonusDrum == BonusDrum::Same)
        plan.sameBonus = rules.bonusCount;
    if (rules.hasBonus() && rules.bonusDrum == BonusDrum::Separate) {
        plan.separateBonus = rules.bonusCount;
        plan.bonusRange = rules.bonusRange();
    }
    plan.positions = plan.mainCount + plan.sameBonus;
    plan.firstDigits = plan.positions + plan.separateBonus;
    plan.bonusLow = rules.hasBonus() ? rules.bonusNumberLow() : 0;
    plan.bonusCounts = rules.hasBonus() ? rules.bonusRange() : 0;
    plan.wide = plan.mainRange > ShapeNarrowRange || plan.bonusRange > ShapeNarrowRange;
    Q_ASSERT(plan.mainRange <= MaxShapeNumbers && plan.bonusRange <= MaxShapeNumbers);
    Q_ASSERT(plan.positions <= MaxMainCount + MaxBonusCount && plan.separateBonus <= MaxBonusCount);

    // The chain: as many digits, in their fixed order, as keep the product small.
    const auto fits = [&plan](int range) {
        // Dividing the limit instead of multiplying the product avoids overflow and gives the same
        // answer. The range must not be zero.
        return plan.product <= ShapeChainLimit / static_cast<std::uint64_t>(range);
    };
    const auto append = [&plan](int range) {
        plan.ranges[static_cast<std::size_t>(plan.chainLength++)] = static_cast<std::uint64_t>(range);
        plan.product *= static_cast<std::uint64_t>(range);
    };
    // Stops at the first digit that does not fit, so the chain holds an unbroken prefix of the
    // first attempts; DrawShapeGame relies on that when it compares an index with firstsInChain.
    bool complete = true;
    for (int i = 0; i < plan.firstDigits && complete; ++i) {
        const int range = i < plan.positions ? plan.mainRange : plan.bonusRange;
        complete = fits(range);
        if (complete)
            append(range);
    }
    // Appended right after the first attempts, which is where DrawShapeGame looks for it.
    if (complete && plan.separateBonus == 2 && fits(plan.bonusRange)) {
        append(plan.bonusRange);
        plan.bonusSpare = true;
    }
    if (complete && (plan.separateBonus != 2 || plan.bonusSpare)) {
        // Five draws from the drum rarely need more than two redraws (Lumoria's
        // choice); six or more often do, and a slow game costs more than a spare.
        const int wanted = plan.positions >= 6 ? MaxSpares : 2;
        while (plan.spares < wanted && fits(plan.mainRange)) {
            append(plan.mainRange);
            ++plan.spares;
        }
    }
    // The chain may already contain spares here, so its length is capped at the number of first
    // attempts.
    plan.firstsInChain = std::min(plan.chainLength, plan.firstDigits);
    // The spares lead the chain, so that a kernel has them at hand before the
    // first position that needs one, and holds few digits at a time.
    if (plan.spares > 0) {
        std::array<std::uint64_t, MaxShapeDigits> ordered{};
        std::size_t at = 0;
        for (int i = 0; i < plan.spares; ++i)
            ordered[at++] = static_cast<std::uint64_t>(plan.mainRange);
        // Whatever is not a main spare keeps its relative order. The product does not change, so
        // neither does the rejection threshold.
        for (int i = 0; i < plan.chainLength - plan.spares; ++i)
            ordered[at++] = plan.ranges[static_cast<std::size_t>(i)];
        plan.ranges = ordered;
    }
    plan.firstsAt = plan.spares;
    // The unsigned subtraction wraps to 2^64 - product, which has the same remainder as 2^64. A
    // product of 10 would give 6.
    plan.rejectBelow = (std::uint64_t{0} - plan.product) % plan.product;
    return plan;
}

namespace {

// A set of digits 0..127, for the game being drawn.
struct DigitSet
{
    // Two words because a range may exceed 64 digits: digit 70 is bit 6 of the second word.
    std::uint64_t words[2] = {0, 0};
    bool contains(int digit) const { return (words[digit >> 6] >> (digit & 63)) & 1U; }
    void add(int digit) { words[digit >> 6] |= std::uint64_t{1} << (digit & 63); }
};

} // namespace

// Draws one game by the plan. Overflow draws happen in a fixed order (missing first attempts,
// position redraws, bonus redraws), and any kernel that is to give equal counts has to follow it.
ShapeDraw DrawShapeGame(const ShapePlan& plan, std::uint64_t word, std::uint64_t& overflow)
{
    ShapeDraw game;
    std::array<int, MaxShapeDigits> digit{};
    std::uint64_t fraction = word;
    for (int i = 0; i < plan.chainLength; ++i)
        digit[static_cast<std::size_t>(i)] = ChainStep(fraction, plan.ranges[static_cast<std::size_t>(i)]);
    game.rejected = fraction < plan.rejectBelow;
    // The first attempts the chain gives this game, then the rest from the
    // overflow stream, in order.
    std::array<int, MaxMainCount + MaxBonusCount + MaxBonusCount> first{};
    // A rejected word supplies no digits at all, so every first attempt then comes from the
    // overflow stream.
    const int given = game.rejected ? 0 : plan.firstsInChain;
    const auto mainRange = static_cast<std::uint64_t>(plan.mainRange);
    const auto bonusRange = static_cast<std::uint64_t>(plan.bonusRange);
    for (int i = 0; i < plan.firstDigits; ++i)
        first[static_cast<std::size_t>(i)] =
            i < given ? digit[static_cast<std::size_t>(plan.firstsAt + i)]
                      : LemireDraw(overflow, i < plan.positions ? mainRange : bonusRange);
    const bool bonusSpare = !game.rejected && plan.bonusSpare;
    const int spares = game.rejected ? 0 : plan.spares; // digits 0 .. spares-1

    DigitSet drawn;
    int nextSpare = 0;
    for (int position = 0; position < plan.positions; ++position) {
        int d = first[static_cast<std::size_t>(position)];
        // Same-drum bonus positions share this set with the main numbers, which keeps them
        // distinct. The plan must not have more positions than mainRange, or no free digit would
        // be left to end the loop.
        while (drawn.contains(d)) {
            ++game.redraws;
            d = nextSpare < spares ? digit[static_cast<std::size_t>(nextSpare++)]
                                   : LemireDraw(overflow, mainRange);
        }
        drawn.add(d);
        if (position < plan.mainCount)
            game.main.push_back(plan.mainLow + d);
        else
            game.bonus.push_back(plan.mainLow + d);
    }
    // The set of drawn digits is not consulted here: a bonus from its own drum may equal a main
    // number.
    if (plan.separateBonus > 0) {
        const int one = first[static_cast<std::size_t>(plan.positions)];
        game.bonus.push_back(plan.bonusLow + one);
        if (plan.separateBonus == 2) {
            int second = first[static_cast<std::size_t>(plan.positions + 1)];
            bool spareLeft = bonusSpare;
            while (second == one) {
                ++game.redraws;
                if (spareLeft) {
                    // The chain holds main spares, first attempts, then this digit. It serves
                    // once; later repeats go to the overflow stream.
                    second = digit[static_cast<std::size_t>(plan.firstsAt + plan.firstDigits)];
                    spareLeft = false;
                } else {
                    second = LemireDraw(overflow, bonusRange);
                }
            }
            game.bonus.push_back(plan.bonusLow + second);
        }
    }
    return game;
}

void ShapeTally::clear()
{
    for (auto& set : sliced)
        for (auto& level : set)
            for (auto& words : level)
                for (std::uint64_t& word : words)
                    word = 0;
    main.fill(0);
    bonus.fill(0);
}

namespace {

// The shape version of SettleSet, with two words per lane.
void SettleShapeSet(std::uint64_t (&levels)[SlicedLevels][2][Lanes],
                    std::array<std::uint64_t, MaxShapeNumbers>& counts)
{
    for (int level = 0; level < SlicedLevels; ++level) {
        for (int w = 0; w < 2; ++w) {
            for (std::uint64_t& word : levels[level][w]) {
                for (std::uint64_t bits = word; bits != 0; bits &= bits - 1) {
                    // Bit 50 of word 0 and bit 4 of word 1 both mean digit 50, so the sum is right
                    // whether a set uses one word or two.
                    const int digit = std::countr_zero(bits) + w * ShapeWordSplit;
                    if (digit < MaxShapeNumbers)
                        counts[static_cast<std::size_t>(digit)] += std::uint64_t{1} << level;
                }
                word = 0;
            }
        }
    }
}

} // namespace

void ShapeTally::settle()
{
    SettleShapeSet(sliced[0], main);
    SettleShapeSet(sliced[1], bonus);
}

void PlayShapeGameInto(const ShapePlan& plan, std::uint64_t word, std::uint64_t& overflow, ShapeTally& tally)
{
    const ShapeDraw game = DrawShapeGame(plan, word, overflow);
    for (int number : game.main)
        ++tally.main[static_cast<std::size_t>(number - plan.mainLow)];
    // Same-drum bonus numbers were built from mainLow, so the plan's bonusLow has to match it for
    // this index to be the digit.
    for (int number : game.bonus)
        ++tally.bonus[static_cast<std::size_t>(number - plan.bonusLow)];
}

void detail::PlayShapeBlockPortable(const ShapePlan& plan, std::uint64_t runSeed, std::uint64_t block,
                                    ShapeTally& tally)
{
    BlockStreams streams;
    SeedBlock(runSeed, block, streams);
    for (int lane = 0; lane < Lanes; ++lane) {
        Xoshiro256 generator = Xoshiro256::fromLane(streams, lane);
        for (int round = 0; round < RoundsPerBlock; ++round)
            PlayShapeGameInto(plan, generator.next(), streams.overflow[lane], tally);
    }
}

// Deals the games round the lanes as PlayPartialBlock does, for the same reason.
void PlayShapePartialBlock(const ShapePlan& plan, std::uint64_t runSeed, std::uint64_t block, int games,
                           ShapeTally& tally)
{
    Q_ASSERT(games >= 0 && games <= BlockGames);
    BlockStreams streams;
    SeedBlock(runSeed, block, streams);
    std::array<Xoshiro256, Lanes> generators;
    for (int lane = 0; lane < Lanes; ++lane)
        generators[static_cast<std::size_t>(lane)] = Xoshiro256::fromLane(streams, lane);
    for (int game = 0; game < games; ++game) {
        const int lane = game % Lanes;
        PlayShapeGameInto(plan, generators[static_cast<std::size_t>(lane)].next(), streams.overflow[lane],
                          tally);
    }
}

ShapeBlockFunction ShapeBlockKernel(Kernel kernel, const ShapePlan& plan)
{
    kernel = ResolveKernel(kernel);
    ShapeBlockFunction function = nullptr;
    // Without a complete chain the function stays null and the portable one is returned, so
    // callers never get a null pointer.
    if (KernelAvailable(kernel) && plan.chained()) {
        switch (kernel) {
#if defined(LUMO_SIMULATION_X86_KERNELS)
        case Kernel::Avx2:
            function = detail::ShapeBlockAvx2(plan);
            break;
        case Kernel::Avx512:
            function = detail::ShapeBlockAvx512(plan);
            break;
#endif
        default:
            break;
        }
    }
    return function != nullptr ? function : detail::PlayShapeBlockPortable;
}

bool ShapeKernelCovers(Kernel kernel, const ShapePlan& plan)
{
    kernel = ResolveKernel(kernel);
    // Answered first, because the comparison below would report false for the portable kernel
    // itself.
    if (kernel == Kernel::Portable)
        return true;
    return ShapeBlockKernel(kernel, plan) != detail::PlayShapeBlockPortable;
}

bool KernelAvailable(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Auto:
    case Kernel::Portable:
        return true;
#if defined(LUMO_SIMULATION_X86_KERNELS)
    case Kernel::Avx2:
        return __builtin_cpu_supports("avx2");
    case Kernel::Avx512:
        return __builtin_cpu_supports("avx512f");
#else
    case Kernel::Avx2:
    case Kernel::Avx512:
        return false;
#endif
    }
    // Reached only by a value that is none of the enumerators.
    return false;
}

// An explicitly named kernel is returned even when it cannot run here, so callers check
// KernelAvailable afterwards.
Kernel ResolveKernel(Kernel kernel)
{
    if (kernel != Kernel::Auto)
        return kernel;
    if (KernelAvailable(Kernel::Avx512))
        return Kernel::Avx512;
    if (KernelAvailable(Kernel::Avx2))
        return Kernel::Avx2;
    return Kernel::Portable;
}

const char* KernelName(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Auto:
        return "auto";
    case Kernel::Portable:
        return "portable";
    case Kernel::Avx2:
        return "avx2";
    case Kernel::Avx512:
        return "avx512";
    }
    return "?";
}

// Returns null for a named kernel that is not available, unlike ShapeBlockKernel, which falls back
// to the portable one. Auto never gives null, since it resolves to an available kernel.
BlockFunction BlockKernel(Kernel kernel)
{
    kernel = ResolveKernel(kernel);
    if (!KernelAvailable(kernel))
        return nullptr;
    switch (kernel) {
#if defined(LUMO_SIMULATION_X86_KERNELS)
    case Kernel::Avx2:
        return detail::PlayBlockAvx2;
    case Kernel::Avx512:
        return detail::PlayBlockAvx512;
#endif
    default:
        return detail::PlayBlockPortable;
    }
}

} // namespace lumo::simulation
