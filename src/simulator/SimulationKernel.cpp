/*
 * Turns a run seed and a block index into drawn games and adds them to a tally. SeedBlock expands
 * the pair into eight independent lanes, each lane's generator supplies one word per game, and
 * DrawGame turns that word into numbers, falling back on the lane's overflow stream. Counts reach
 * a tally directly from PlayGameInto, or through bit-sliced words that settle() must fold in
 * before main and bonus are complete. The remaining functions pick a block function the processor
 * can run.
 */
#include "SimulationKernel.h"

#include "SimulationRandom.h"

namespace lumo::simulation {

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

// A set bit at a level is worth 2^level draws: bit 6 set at levels 0 and 2 adds 1 + 4 = 5 to
// counts[6]. Each word is zeroed once read, so settling twice adds nothing twice.
template <std::size_t Size>
void SettleSet(std::uint64_t (&levels)[SlicedLevels][Lanes], std::array<std::uint64_t, Size>& counts)
{
    for (int level = 0; level < SlicedLevels; ++level) {
        for (std::uint64_t& word : levels[level]) {
            for (std::uint64_t bits = word; bits != 0; bits &= bits - 1) {
                const int number = std::countr_zero(bits);
                if (number < static_cast<int>(Size))
                    counts[static_cast<std::size_t>(number)] += std::uint64_t{1} << level;
            }
            word = 0;
        }
    }
}

} // namespace

void Tally::settle()
{
    SettleSet(sliced[0], main);
    SettleSet(sliced[1], bonus);
}

void SeedBlock(std::uint64_t runSeed, std::uint64_t block, BlockStreams& streams)
{
    std::uint64_t seeder = BlockKey(runSeed, block);
    // The order of these draws is part of the result: changing it changes the games a given seed
    // produces.
    for (int lane = 0; lane < Lanes; ++lane)
        for (auto& word : streams.state)
            word[lane] = SplitMixNext(seeder);
    for (std::uint64_t& overflow : streams.overflow)
        overflow = SplitMixNext(seeder);
}

GameDraw DrawGame(std::uint64_t word, std::uint64_t& overflow)
{
    GameDraw game;
    std::uint64_t fraction = word;
    std::array<int, MainCount> first{};
    for (int& digit : first)
        digit = ChainStep(fraction, MainRange);
    int bonus = ChainStep(fraction, BonusRange);
    std::array<int, 2> spares{};
    for (int& digit : spares)
        digit = ChainStep(fraction, MainRange);
    std::size_t nextSpare = 0;
    // The spares came from the same rejected word, so they are marked as used too and redraws go
    // straight to the overflow stream.
    if (fraction < ChainRejectBelow) {
        // Lemire's rejection step for the whole chain: play from the overflow stream.
        game.rejected = true;
        for (int& digit : first)
            digit = LemireDraw(overflow, MainRange);
        bonus = LemireDraw(overflow, BonusRange);
        nextSpare = spares.size();
    }
    std::uint64_t drawn = 0; // bit d: number d + 1 is already in the game
    for (int position = 0; position < MainCount; ++position) {
        int digit = first[static_cast<std::size_t>(position)];
        // A replacement can itself be a duplicate, hence a loop. Digits 4, 9, 4, 20, 30 with
        // spares 9, 11: the third position rejects 4, then 9, and takes 11, giving 5, 10, 12, 21,
        // 31 with two redraws.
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

void detail::PlayBlockPortable(std::uint64_t runSeed, std::uint64_t block, Tally& tally)
{
    BlockStreams streams;
    SeedBlock(runSeed, block, streams);
    // Lanes share no state and only totals are kept, so playing lane by lane counts the same as
    // playing in game order.
    for (int lane = 0; lane < Lanes; ++lane) {
        Xoshiro256 generator = Xoshiro256::fromLane(streams, lane);
        for (int round = 0; round < RoundsPerBlock; ++round)
            PlayGameInto(generator.next(), streams.overflow[lane], tally);
    }
}

void PlayPartialBlock(std::uint64_t runSeed, std::uint64_t block, int games, Tally& tally)
{
    Q_ASSERT(games >= 0 && games <= BlockGames);
    BlockStreams streams;
    SeedBlock(runSeed, block, streams);
    // All eight generators stay alive because consecutive games switch lanes: with 10 games, lanes
    // 0 and 1 play two each and the others one.
    std::array<Xoshiro256, Lanes> generators;
    for (int lane = 0; lane < Lanes; ++lane)
        generators[static_cast<std::size_t>(lane)] = Xoshiro256::fromLane(streams, lane);
    for (int game = 0; game < games; ++game) {
        const int lane = game % Lanes;
        PlayGameInto(generators[static_cast<std::size_t>(lane)].next(), streams.overflow[lane], tally);
    }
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
    return false;
}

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

BlockFunction BlockKernel(Kernel kernel)
{
    kernel = ResolveKernel(kernel);
    // An explicitly requested kernel can end here with a null pointer; Auto cannot, since it falls
    // back to Portable.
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
