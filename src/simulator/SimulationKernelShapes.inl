// The vector shape kernels' body, included by SimulationKernelX86.cpp after
// SimulationKernelVector.inl (whose generator, counters and carry-save adders
// it shares), once per instruction set. A kernel is instantiated per shape:
// K main numbers, SameB bonus numbers from the same drum, SepB from a drum of
// their own, Wide for two words per number set (SimulationKernel.h). The ranges
// are the run's; the counts are exactly DrawShapeGame's.
//
// Per round, for each lane: the chained digits of the first attempts, the
// spare of a second separate-drum bonus and the main spares (two or three); a position
// whose first attempt is already in the game takes the next spare, and the one
// after it when that spare is in the game too. A lane whose
// game needs more spares than that, whose second bonus number needs more than
// its spare, or whose word fails the rejection step is left out of the vector
// counts and played by DrawShapeGame instead.

namespace {

template <bool Wide> struct ShapeBits
{
    static constexpr int Words = Wide ? 2 : 1;
    Simd::V w[Words];
};

template <bool Wide> LUMO_VECTOR_FN ShapeBits<Wide> ShapeBitOf(Simd::V digit)
{
    ShapeBits<Wide> bits;
    const Simd::V one = Simd::Set1(1);
    if constexpr (Wide) {
        // A shift by a "negative" count (above 63 unsigned) gives 0.
        bits.w[0] = Simd::And(Simd::ShlV(one, digit), Simd::Set1((std::uint64_t{1} << ShapeWordSplit) - 1));
        bits.w[1] = Simd::ShlV(one, Simd::Sub(digit, Simd::Set1(ShapeWordSplit)));
    } else {
        bits.w[0] = Simd::ShlV(one, digit);
    }
    return bits;
}

template <bool Wide> LUMO_VECTOR_FN ShapeBits<Wide> ShapeOr(ShapeBits<Wide> a, ShapeBits<Wide> b)
{
    for (int i = 0; i < ShapeBits<Wide>::Words; ++i)
        a.w[i] = Simd::Or(a.w[i], b.w[i]);
    return a;
}

template <bool Wide> LUMO_VECTOR_FN ShapeBits<Wide> ShapeAdd(ShapeBits<Wide> a, ShapeBits<Wide> b)
{
    for (int i = 0; i < ShapeBits<Wide>::Words; ++i)
        a.w[i] = Simd::Add(a.w[i], b.w[i]);
    return a;
}

template <bool Wide> LUMO_VECTOR_FN Simd::M ShapeOverlaps(ShapeBits<Wide> a, ShapeBits<Wide> b)
{
    if constexpr (Wide) {
        const Simd::V both = Simd::Or(Simd::And(a.w[0], b.w[0]), Simd::And(a.w[1], b.w[1]));
        return Simd::Overlaps(both, both);
    } else {
        return Simd::Overlaps(a.w[0], b.w[0]);
    }
}

template <bool Wide>
LUMO_VECTOR_FN ShapeBits<Wide> ShapeSelect(Simd::M overlaps, ShapeBits<Wide> ifTrue, ShapeBits<Wide> ifFalse)
{
    for (int i = 0; i < ShapeBits<Wide>::Words; ++i)
        ifFalse.w[i] = Simd::Select(overlaps, ifTrue.w[i], ifFalse.w[i]);
    return ifFalse;
}

template <bool Wide> LUMO_VECTOR_FN unsigned ShapeDiffer(ShapeBits<Wide> a, ShapeBits<Wide> b)
{
    unsigned lanes = 0;
    for (int i = 0; i < ShapeBits<Wide>::Words; ++i)
        lanes |= Simd::DifferLanes(a.w[i], b.w[i]);
    return lanes;
}

template <bool Wide> LUMO_VECTOR_FN void ShapeClear(unsigned lanes, ShapeBits<Wide>& bits)
{
    for (int i = 0; i < ShapeBits<Wide>::Words; ++i)
        bits.w[i] = Simd::ClearLanes(lanes, bits.w[i]);
}

// The chain's next digit: fraction * range = digit * 2^64 + rest, in 32-bit
// halves (fraction = high * 2^32 + low; only the low 32 bits of each count).
LUMO_VECTOR_FN Simd::V ChainNext(Simd::V& low, Simd::V& high, Simd::V range)
{
    const Simd::V l = Simd::MulLow32(low, range);
    const Simd::V h = Simd::Add(Simd::MulLow32(high, range), Simd::Shr<32>(l));
    low = l;
    high = h;
    return Simd::Shr<32>(h);
}

struct ShapeContext
{
    BlockStreams& streams;
    ShapeTally& tally;
    const ShapePlan& plan;
    int firstLane;
};

// The vectors a round counts: the main words, then the bonus words.
template <int M> struct ShapeMasks
{
    Simd::V v[M];
};

template <int K, int SameB, int SepB, bool Wide, int Spares>
inline constexpr int ShapeMaskCount = ShapeBits<Wide>::Words*(SameB + SepB > 0 ? 2 : 1);

template <int K, int SameB, int SepB, bool Wide, int Spares>
LUMO_VECTOR_FN ShapeMasks<ShapeMaskCount<K, SameB, SepB, Wide, Spares>>
PlayShapeRound(Generator& g, const ShapeContext& context)
{
    constexpr int P = K + SameB; // draws from the main drum
    using Bits = ShapeBits<Wide>;

    const Simd::V word = NextWord(g);
    const Simd::V mainRange = Simd::Set1(static_cast<std::uint64_t>(context.plan.mainRange));
    const Simd::V bonusRange = Simd::Set1(static_cast<std::uint64_t>(context.plan.bonusRange));

    // The chain, one digit at a time in its order.
    Simd::V low = word;
    Simd::V high = Simd::Shr<32>(word);

    // With two spares the second stands in for the third: reused, it shows.
    Bits spare0 = ShapeBitOf<Wide>(ChainNext(low, high, mainRange));
    Bits spare1 = ShapeBitOf<Wide>(ChainNext(low, high, mainRange));
    const Bits spare2 = Spares > 2 ? ShapeBitOf<Wide>(ChainNext(low, high, mainRange)) : spare1;

    Bits mask = ShapeBitOf<Wide>(ChainNext(low, high, mainRange));
    Bits sum = mask; // equals mask exactly when no bit was added twice
    Bits mainMask = mask;
    Bits bonusMask{};
#pragma GCC unroll 10
    for (int position = 1; position < P; ++position) {
        Bits bit = ShapeBitOf<Wide>(ChainNext(low, high, mainRange));
        // Two tries from the fourth position on, as DrawShapeGame's loop: a
        // spare already in the game is itself replaced by the next (before, a
        // spare is rarely taken and even more rarely in the game: the slow path
        // plays that). The spares move up; once they are used up the last one
        // is reused and shows in sum != mask.
        const int attempts = position >= 3 ? 2 : 1;
#pragma GCC unroll 2
        for (int attempt = 0; attempt < attempts; ++attempt) {
            const Simd::M taken = ShapeOverlaps<Wide>(mask, bit);
            bit = ShapeSelect<Wide>(taken, spare0, bit);
            spare0 = ShapeSelect<Wide>(taken, spare1, spare0);
            spare1 = ShapeSelect<Wide>(taken, spare2, spare1);
        }
        mask = ShapeOr<Wide>(mask, bit);
        sum = ShapeAdd<Wide>(sum, bit);
        if (position < K)
            mainMask = mask;
        else if (position == K)
            bonusMask = bit;
        else
            bonusMask = ShapeOr<Wide>(bonusMask, bit);
    }
    unsigned slow = ShapeDiffer<Wide>(sum, mask);
    if constexpr (SepB >= 1) {
        const Bits first = ShapeBitOf<Wide>(ChainNext(low, high, bonusRange));
        bonusMask = first;
        if constexpr (SepB == 2) {
            Bits second = ShapeBitOf<Wide>(ChainNext(low, high, bonusRange));
            const Bits spare = ShapeBitOf<Wide>(ChainNext(low, high, bonusRange));
            second = ShapeSelect<Wide>(ShapeOverlaps<Wide>(first, second), spare, second);
            bonusMask = ShapeOr<Wide>(first, second);
            slow |= ShapeDiffer<Wide>(ShapeAdd<Wide>(first, second), bonusMask);
        }
    }
    // The rejection step, exactly: the chain's final fraction against 2^64 mod N.
    const Simd::V fraction = Simd::Or(Simd::Shl<32>(high), Simd::And(low, Simd::Set1(0xFFFFFFFFULL)));
    slow |= Simd::BelowLanes(fraction, context.plan.rejectBelow);

    if (__builtin_expect(slow != 0, 0)) {
        ShapeClear<Wide>(slow, mainMask);
        ShapeClear<Wide>(slow, bonusMask);
        alignas(64) std::uint64_t words[Simd::Width];
        Simd::Store(words, word);
        for (unsigned lanes = slow; lanes != 0; lanes &= lanes - 1) {
            const int lane = __builtin_ctz(lanes);
            PlayShapeGameInto(context.plan, words[lane], context.streams.overflow[context.firstLane + lane],
                              context.tally);
        }
    }
    constexpr int Words = ShapeBits<Wide>::Words;
    ShapeMasks<ShapeMaskCount<K, SameB, SepB, Wide, Spares>> masks;
    for (int i = 0; i < Words; ++i) {
        masks.v[i] = mainMask.w[i];
        if constexpr (SameB + SepB > 0)
            masks.v[Words + i] = bonusMask.w[i];
    }
    return masks;
}

// Two rounds added into level 0, their carries in twos.
template <int K, int SameB, int SepB, bool Wide, int Spares>
LUMO_VECTOR_FN void PlayShapeTwoRounds(Generator& g, const ShapeContext& context,
                                       Counter (&count)[ShapeMaskCount<K, SameB, SepB, Wide, Spares>],
                                       Simd::V (&twos)[ShapeMaskCount<K, SameB, SepB, Wide, Spares>])
{
    const auto a = PlayShapeRound<K, SameB, SepB, Wide, Spares>(g, context);
    const auto b = PlayShapeRound<K, SameB, SepB, Wide, Spares>(g, context);
    for (int m = 0; m < ShapeMaskCount<K, SameB, SepB, Wide, Spares>; ++m)
        CarrySave(twos[m], count[m].level[0], count[m].level[0], a.v[m], b.v[m]);
}

// Eight rounds: Harley-Seal carry-save tree into levels 0..2, the eights
// rippled into levels 3..6, as Lumoria's kernel does.
template <int K, int SameB, int SepB, bool Wide, int Spares>
LUMO_VECTOR_FN void PlayShapeEightRounds(Generator& g, const ShapeContext& context,
                                         Counter (&count)[ShapeMaskCount<K, SameB, SepB, Wide, Spares>])
{
    constexpr int M = ShapeMaskCount<K, SameB, SepB, Wide, Spares>;
    Simd::V twosA[M], twosB[M], foursA[M], foursB[M], eights[M];
    PlayShapeTwoRounds<K, SameB, SepB, Wide, Spares>(g, context, count, twosA);
    PlayShapeTwoRounds<K, SameB, SepB, Wide, Spares>(g, context, count, twosB);
    for (int m = 0; m < M; ++m)
        CarrySave(foursA[m], count[m].level[1], count[m].level[1], twosA[m], twosB[m]);
    PlayShapeTwoRounds<K, SameB, SepB, Wide, Spares>(g, context, count, twosA);
    PlayShapeTwoRounds<K, SameB, SepB, Wide, Spares>(g, context, count, twosB);
    for (int m = 0; m < M; ++m) {
        CarrySave(foursB[m], count[m].level[1], count[m].level[1], twosA[m], twosB[m]);
        CarrySave(eights[m], count[m].level[2], count[m].level[2], foursA[m], foursB[m]);
        AddAt(count[m], eights[m], 3);
    }
}

LUMO_VECTOR_FN void AddIntoShapeTally(ShapeTally& tally, int set, int word, int firstLane,
                                      const Counter& counter)
{
    Simd::V carry = Simd::Zero();
#pragma GCC unroll 32
    for (int i = 0; i < SlicedLevels; ++i) {
        std::uint64_t* at = &tally.sliced[set][i][word][firstLane];
        const Simd::V total = Simd::Load(at);
        const Simd::V add = i < RoundLevels ? counter.level[i] : Simd::Zero();
        Simd::Store(at, Simd::Xor3(total, add, carry));
        carry = Simd::Majority(total, add, carry);
    }
}

} // namespace

template <int K, int SameB, int SepB, bool Wide, int Spares>
__attribute__((target(LUMO_VECTOR_TARGET))) void PlayShapeBlock(const ShapePlan& plan, std::uint64_t runSeed,
                                                                std::uint64_t block, ShapeTally& tally)
{
    constexpr int M = ShapeMaskCount<K, SameB, SepB, Wide, Spares>;
    constexpr int Words = ShapeBits<Wide>::Words;
    BlockStreams streams;
    SeedBlock(runSeed, block, streams);
    for (int firstLane = 0; firstLane < Lanes; firstLane += Simd::Width) {
        const ShapeContext context{streams, tally, plan, firstLane};
        Generator g{Simd::Load(&streams.state[0][firstLane]), Simd::Load(&streams.state[1][firstLane]),
                    Simd::Load(&streams.state[2][firstLane]), Simd::Load(&streams.state[3][firstLane])};
        Counter count[M];
        for (int m = 0; m < M; ++m)
            for (int i = 0; i < RoundLevels; ++i)
                count[m].level[i] = Simd::Zero();
        constexpr int groups = RoundsPerBlock / 8;
        for (int group = 0; group < groups; ++group)
            PlayShapeEightRounds<K, SameB, SepB, Wide, Spares>(g, context, count);
        for (int round = groups * 8; round < RoundsPerBlock; ++round) {
            const auto masks = PlayShapeRound<K, SameB, SepB, Wide, Spares>(g, context);
            for (int m = 0; m < M; ++m)
                AddAt(count[m], masks.v[m], 0);
        }
        for (int m = 0; m < M; ++m)
            AddIntoShapeTally(tally, m / Words, m % Words, firstLane, count[m]);
    }
}

// The shapes with a vector kernel of their own: 5 to 7 main numbers with no
// bonus, one or two from a drum of their own, or one from the same drum, each
// narrow or wide, with two or three spares. Others play on the portable kernel.
ShapeBlockFunction ShapeBlockFor(const ShapePlan& plan)
{
    if (!plan.vectorPlayable())
        return nullptr;
#define LUMO_SHAPE_SPARES(k, same, separate, s)                                                              \
    if (plan.mainCount == k && plan.sameBonus == same && plan.separateBonus == separate && plan.spares == s) \
        return plan.wide ? &PlayShapeBlock<k, same, separate, true, s>                                       \
                         : &PlayShapeBlock<k, same, separate, false, s>;
#define LUMO_SHAPE(k, same, separate)                                                                        \
    LUMO_SHAPE_SPARES(k, same, separate, 2)                                                                  \
    LUMO_SHAPE_SPARES(k, same, separate, 3)
    // Five draws from the drum keep two spares (ShapePlan::For).
    LUMO_SHAPE_SPARES(5, 0, 0, 2)
    LUMO_SHAPE_SPARES(5, 0, 1, 2)
    LUMO_SHAPE_SPARES(5, 0, 2, 2)
    LUMO_SHAPE(5, 1, 0)
    LUMO_SHAPE(6, 0, 0)
    LUMO_SHAPE(6, 0, 1)
    LUMO_SHAPE(6, 0, 2)
    LUMO_SHAPE(6, 1, 0)
    LUMO_SHAPE(7, 0, 0)
    LUMO_SHAPE(7, 0, 1)
    LUMO_SHAPE(7, 0, 2)
    LUMO_SHAPE(7, 1, 0)
#undef LUMO_SHAPE
#undef LUMO_SHAPE_SPARES
    return nullptr;
}
