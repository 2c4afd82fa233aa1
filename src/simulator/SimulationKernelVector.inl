// The vector kernel's body, included by SimulationKernelX86.cpp once per
// instruction set, inside a namespace that defines:
//   LUMO_VECTOR_FN  the attributes of every function here (target, inline)
//   struct Simd     the operations on W lanes of 64 bits (W = 4 or 8)
// A block's 8 lanes are played Simd::Width at a time, every lane of a vector
// one game per round; the result is exactly DrawGame's (SimulationKernel.h).
//
// Per round, for each lane: the lane's next xoshiro256++ word, the eight chained
// multiply-shift digits (in 32-bit halves: vpmuludq), the bits 1 << digit of
// the five first attempts, the bonus and two spares. A position whose first
// attempt is already in the game's mask takes the next spare. A lane whose game
// needs more than the two spares, or whose word may fail the rejection step, is
// left out of the vector counts and played by DrawGame instead (about 1.4% of
// rounds have one). The masks of the main numbers and of the bonus are then
// added into carry-save counters (Harley-Seal over 8 rounds, bit-sliced: bit k
// of a level counts number k + 1), which are added into the thread's 32-level
// counters once per block.

namespace {

struct Generator
{
    Simd::V s0, s1, s2, s3;
};

struct RoundMasks
{
    Simd::V main;  // five bits per lane: the game's main numbers
    Simd::V bonus; // one bit per lane
};

// Seven levels count up to 127 per lane and number; a block has 125 rounds.
inline constexpr int RoundLevels = 7;

struct Counter
{
    Simd::V level[RoundLevels];
};

struct GroupContext
{
    BlockStreams& streams;
    Tally& tally;
    int firstLane;
};

LUMO_VECTOR_FN Simd::V NextWord(Generator& g)
{
    const Simd::V result = Simd::Add(Simd::Rotl<23>(Simd::Add(g.s0, g.s3)), g.s0);
    const Simd::V t = Simd::Shl<17>(g.s1);
    g.s2 = Simd::Xor(g.s2, g.s0);
    g.s3 = Simd::Xor(g.s3, g.s1);
    g.s1 = Simd::Xor(g.s1, g.s2);
    g.s0 = Simd::Xor(g.s0, g.s3);
    g.s2 = Simd::Xor(g.s2, t);
    g.s3 = Simd::Rotl<45>(g.s3);
    return result;
}

LUMO_VECTOR_FN RoundMasks PlayRound(Generator& g, const GroupContext& context)
{
    const Simd::V word = NextWord(g);
    const Simd::V one = Simd::Set1(1);
    const Simd::V main = Simd::Set1(MainRange);
    const Simd::V bonusRange = Simd::Set1(BonusRange);

    // fraction = high * 2^32 + low (the low 32 bits of each are what counts)
    Simd::V low = word;
    Simd::V high = Simd::Shr<32>(word);
    Simd::V digit[ChainLength];
#pragma GCC unroll 8
    for (int i = 0; i < ChainLength; ++i) {
        const Simd::V range = i == 5 ? bonusRange : main;
        const Simd::V l = Simd::MulLow32(low, range);
        const Simd::V h = Simd::Add(Simd::MulLow32(high, range), Simd::Shr<32>(l));
        digit[i] = Simd::Shr<32>(h);
        low = l;
        high = h;
    }

    Simd::V mask = Simd::ShlV(one, digit[0]);
    Simd::V sum = mask; // equals mask exactly when no bit was added twice
    Simd::V spare = Simd::ShlV(one, digit[6]);
    const Simd::V lastSpare = Simd::ShlV(one, digit[7]);
#pragma GCC unroll 4
    for (int position = 1; position < MainCount; ++position) {
        Simd::V bit = Simd::ShlV(one, digit[position]);
        const Simd::M taken = Simd::Overlaps(mask, bit);
        bit = Simd::Select(taken, spare, bit);
        // The second spare replaces the first; a third duplicate reuses it and
        // shows in sum != mask.
        spare = Simd::Select(taken, lastSpare, spare);
        mask = Simd::Or(mask, bit);
        sum = Simd::Add(sum, bit);
    }
    Simd::V bonus = Simd::ShlV(one, digit[5]);

    const unsigned slow = Simd::SlowLanes(sum, mask, high);
    if (__builtin_expect(slow != 0, 0)) {
        mask = Simd::ClearLanes(slow, mask);
        bonus = Simd::ClearLanes(slow, bonus);
        alignas(64) std::uint64_t words[Simd::Width];
        Simd::Store(words, word);
        for (unsigned lanes = slow; lanes != 0; lanes &= lanes - 1) {
            const int lane = __builtin_ctz(lanes);
            PlayGameInto(words[lane], context.streams.overflow[context.firstLane + lane], context.tally);
        }
    }
    return {mask, bonus};
}

// (high, low) = a + b + c, bit by bit
LUMO_VECTOR_FN void CarrySave(Simd::V& high, Simd::V& low, Simd::V a, Simd::V b, Simd::V c)
{
    high = Simd::Majority(a, b, c);
    low = Simd::Xor3(a, b, c);
}

LUMO_VECTOR_FN void AddAt(Counter& counter, Simd::V bits, int from)
{
#pragma GCC unroll 8
    for (int i = 0; i < RoundLevels; ++i) {
        if (i >= from) {
            const Simd::V carry = Simd::And(counter.level[i], bits);
            counter.level[i] = Simd::Xor(counter.level[i], bits);
            bits = carry;
        }
    }
}

// Eight rounds: Harley-Seal carry-save tree into levels 0..2, the eights
// rippled into levels 3..6.
LUMO_VECTOR_FN void PlayEightRounds(Generator& g, const GroupContext& context, Counter& mainCount,
                                    Counter& bonusCount)
{
    Simd::V twosA, twosB, foursA, foursB, eights;
    Simd::V bonusTwosA, bonusTwosB, bonusFoursA, bonusFoursB, bonusEights;
    RoundMasks a = PlayRound(g, context);
    RoundMasks b = PlayRound(g, context);
    CarrySave(twosA, mainCount.level[0], mainCount.level[0], a.main, b.main);
    CarrySave(bonusTwosA, bonusCount.level[0], bonusCount.level[0], a.bonus, b.bonus);
    a = PlayRound(g, context);
    b = PlayRound(g, context);
    CarrySave(twosB, mainCount.level[0], mainCount.level[0], a.main, b.main);
    CarrySave(bonusTwosB, bonusCount.level[0], bonusCount.level[0], a.bonus, b.bonus);
    CarrySave(foursA, mainCount.level[1], mainCount.level[1], twosA, twosB);
    CarrySave(bonusFoursA, bonusCount.level[1], bonusCount.level[1], bonusTwosA, bonusTwosB);
    a = PlayRound(g, context);
    b = PlayRound(g, context);
    CarrySave(twosA, mainCount.level[0], mainCount.level[0], a.main, b.main);
    CarrySave(bonusTwosA, bonusCount.level[0], bonusCount.level[0], a.bonus, b.bonus);
    a = PlayRound(g, context);
    b = PlayRound(g, context);
    CarrySave(twosB, mainCount.level[0], mainCount.level[0], a.main, b.main);
    CarrySave(bonusTwosB, bonusCount.level[0], bonusCount.level[0], a.bonus, b.bonus);
    CarrySave(foursB, mainCount.level[1], mainCount.level[1], twosA, twosB);
    CarrySave(bonusFoursB, bonusCount.level[1], bonusCount.level[1], bonusTwosA, bonusTwosB);
    CarrySave(eights, mainCount.level[2], mainCount.level[2], foursA, foursB);
    CarrySave(bonusEights, bonusCount.level[2], bonusCount.level[2], bonusFoursA, bonusFoursB);
    AddAt(mainCount, eights, 3);
    AddAt(bonusCount, bonusEights, 3);
}

// Adds a block's 7-level counter into the thread's 32-level one (a ripple-carry
// adder, one bit-sliced full adder per level).
LUMO_VECTOR_FN void AddIntoTally(std::uint64_t (&levels)[SlicedLevels][Lanes], int firstLane,
                                 const Counter& counter)
{
    Simd::V carry = Simd::Zero();
#pragma GCC unroll 32
    for (int i = 0; i < SlicedLevels; ++i) {
        const Simd::V total = Simd::Load(&levels[i][firstLane]);
        const Simd::V add = i < RoundLevels ? counter.level[i] : Simd::Zero();
        Simd::Store(&levels[i][firstLane], Simd::Xor3(total, add, carry));
        carry = Simd::Majority(total, add, carry);
    }
}

LUMO_VECTOR_FN void PlayLaneGroup(BlockStreams& streams, Tally& tally, int firstLane)
{
    const GroupContext context{streams, tally, firstLane};
    Generator g{Simd::Load(&streams.state[0][firstLane]), Simd::Load(&streams.state[1][firstLane]),
                Simd::Load(&streams.state[2][firstLane]), Simd::Load(&streams.state[3][firstLane])};
    Counter mainCount, bonusCount;
    for (int i = 0; i < RoundLevels; ++i) {
        mainCount.level[i] = Simd::Zero();
        bonusCount.level[i] = Simd::Zero();
    }
    constexpr int groups = RoundsPerBlock / 8;
    for (int group = 0; group < groups; ++group)
        PlayEightRounds(g, context, mainCount, bonusCount);
    for (int round = groups * 8; round < RoundsPerBlock; ++round) {
        const RoundMasks masks = PlayRound(g, context);
        AddAt(mainCount, masks.main, 0);
        AddAt(bonusCount, masks.bonus, 0);
    }
    AddIntoTally(tally.sliced[0], firstLane, mainCount);
    AddIntoTally(tally.sliced[1], firstLane, bonusCount);
}

} // namespace

__attribute__((target(LUMO_VECTOR_TARGET))) void PlayBlock(std::uint64_t runSeed, std::uint64_t block,
                                                           Tally& tally)
{
    BlockStreams streams;
    SeedBlock(runSeed, block, streams);
    for (int firstLane = 0; firstLane < Lanes; firstLane += Simd::Width)
        PlayLaneGroup(streams, tally, firstLane);
}
