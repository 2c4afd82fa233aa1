// The AVX2 and AVX-512 kernels. This file is compiled for plain x86-64 like the
// rest of the program: only the functions marked with a target attribute use the
// wider instructions, and BlockKernel() calls them only on a processor that has
// them (runtime dispatch), so the program still runs on any x86-64.

#include "SimulationKernel.h"

#if defined(LUMO_SIMULATION_X86_KERNELS)

// GCC 12 reports the deliberately undefined start value of some AVX-512
// intrinsics (_mm512_undefined_epi32) as uninitialised (GCC bug 105593); the
// warning is placed in the header, so the pragma comes before it.
// clang-format off
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
// clang-format on

#include <cstdint>

namespace lumo::simulation {

namespace avx2 {

#define LUMO_VECTOR_TARGET "avx2"
#define LUMO_VECTOR_FN                                                                                       \
    [[maybe_unused]] static inline __attribute__((always_inline, target(LUMO_VECTOR_TARGET)))

struct Simd
{
    using V = __m256i;
    using M = __m256i; // all ones in a lane where the bits do NOT overlap
    static constexpr int Width = 4;

    LUMO_VECTOR_FN V Load(const std::uint64_t* p) { return _mm256_load_si256(reinterpret_cast<const V*>(p)); }
    LUMO_VECTOR_FN void Store(std::uint64_t* p, V v) { _mm256_store_si256(reinterpret_cast<V*>(p), v); }
    LUMO_VECTOR_FN V Set1(std::uint64_t x) { return _mm256_set1_epi64x(static_cast<long long>(x)); }
    LUMO_VECTOR_FN V Zero() { return _mm256_setzero_si256(); }
    LUMO_VECTOR_FN V Add(V a, V b) { return _mm256_add_epi64(a, b); }
    LUMO_VECTOR_FN V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
    LUMO_VECTOR_FN V Or(V a, V b) { return _mm256_or_si256(a, b); }
    LUMO_VECTOR_FN V And(V a, V b) { return _mm256_and_si256(a, b); }
    template <int K> LUMO_VECTOR_FN V Shl(V a) { return _mm256_slli_epi64(a, K); }
    template <int K> LUMO_VECTOR_FN V Shr(V a) { return _mm256_srli_epi64(a, K); }
    template <int K> LUMO_VECTOR_FN V Rotl(V a)
    {
        return _mm256_or_si256(_mm256_slli_epi64(a, K), _mm256_srli_epi64(a, 64 - K));
    }
    // low 32 bits of a times low 32 bits of b, 64-bit products
    LUMO_VECTOR_FN V MulLow32(V a, V b) { return _mm256_mul_epu32(a, b); }
    LUMO_VECTOR_FN V ShlV(V a, V counts) { return _mm256_sllv_epi64(a, counts); }
    LUMO_VECTOR_FN M Overlaps(V a, V b) { return _mm256_cmpeq_epi64(_mm256_and_si256(a, b), Zero()); }
    LUMO_VECTOR_FN V Select(M overlaps, V ifTrue, V ifFalse)
    {
        return _mm256_blendv_epi8(ifTrue, ifFalse, overlaps);
    }
    LUMO_VECTOR_FN V Xor3(V a, V b, V c) { return Xor(Xor(a, b), c); }
    LUMO_VECTOR_FN V Majority(V a, V b, V c) { return Or(And(a, b), And(c, Or(a, b))); }
    // Lanes (bit l for lane l) whose game has a duplicate left or whose word
    // may fail the rejection step (top half of the final fraction small).
    LUMO_VECTOR_FN unsigned SlowLanes(V sum, V mask, V high)
    {
        const V clean = _mm256_cmpeq_epi64(sum, mask);
        const V low32 = _mm256_and_si256(high, Set1(0xFFFFFFFFULL));
        const V reject = _mm256_cmpgt_epi64(Set1((ChainRejectBelow >> 32) + 1), low32);
        const unsigned bad = static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(reject))) |
                             (~static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(clean))) & 0xFU);
        return bad;
    }
    LUMO_VECTOR_FN V Sub(V a, V b) { return _mm256_sub_epi64(a, b); }
    // Lanes (bit l for lane l) where a and b differ.
    LUMO_VECTOR_FN unsigned DifferLanes(V a, V b)
    {
        return ~static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(a, b)))) &
               0xFU;
    }
    // Lanes where a < threshold, unsigned (signed compare after flipping the sign bits).
    LUMO_VECTOR_FN unsigned BelowLanes(V a, std::uint64_t threshold)
    {
        const V sign = Set1(std::uint64_t{1} << 63);
        const V below = _mm256_cmpgt_epi64(Xor(Set1(threshold), sign), Xor(a, sign));
        return static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(below)));
    }
    LUMO_VECTOR_FN V ClearLanes(unsigned lanes, V v)
    {
        const V keep = _mm256_set_epi64x((lanes & 8U) ? 0 : -1, (lanes & 4U) ? 0 : -1, (lanes & 2U) ? 0 : -1,
                                         (lanes & 1U) ? 0 : -1);
        return _mm256_and_si256(v, keep);
    }
};

#include "SimulationKernelVector.inl"
// After Lumoria's kernel, whose generator and counters it uses:
#include "SimulationKernelShapes.inl"

#undef LUMO_VECTOR_FN
#undef LUMO_VECTOR_TARGET

} // namespace avx2

namespace avx512 {

#define LUMO_VECTOR_TARGET "avx512f"
#define LUMO_VECTOR_FN                                                                                       \
    [[maybe_unused]] static inline __attribute__((always_inline, target(LUMO_VECTOR_TARGET)))

struct Simd
{
    using V = __m512i;
    using M = __mmask8; // bit set in a lane where the bits overlap
    static constexpr int Width = 8;

    LUMO_VECTOR_FN V Load(const std::uint64_t* p) { return _mm512_load_si512(p); }
    LUMO_VECTOR_FN void Store(std::uint64_t* p, V v) { _mm512_store_si512(p, v); }
    LUMO_VECTOR_FN V Set1(std::uint64_t x) { return _mm512_set1_epi64(static_cast<long long>(x)); }
    LUMO_VECTOR_FN V Zero() { return _mm512_setzero_si512(); }
    LUMO_VECTOR_FN V Add(V a, V b) { return _mm512_add_epi64(a, b); }
    LUMO_VECTOR_FN V Xor(V a, V b) { return _mm512_xor_si512(a, b); }
    LUMO_VECTOR_FN V Or(V a, V b) { return _mm512_or_si512(a, b); }
    LUMO_VECTOR_FN V And(V a, V b) { return _mm512_and_si512(a, b); }
    template <int K> LUMO_VECTOR_FN V Shl(V a) { return _mm512_slli_epi64(a, K); }
    template <int K> LUMO_VECTOR_FN V Shr(V a) { return _mm512_srli_epi64(a, K); }
    template <int K> LUMO_VECTOR_FN V Rotl(V a) { return _mm512_rol_epi64(a, K); }
    LUMO_VECTOR_FN V MulLow32(V a, V b) { return _mm512_mul_epu32(a, b); }
    LUMO_VECTOR_FN V ShlV(V a, V counts) { return _mm512_sllv_epi64(a, counts); }
    LUMO_VECTOR_FN M Overlaps(V a, V b) { return _mm512_test_epi64_mask(a, b); }
    LUMO_VECTOR_FN V Select(M overlaps, V ifTrue, V ifFalse)
    {
        return _mm512_mask_mov_epi64(ifFalse, overlaps, ifTrue);
    }
    LUMO_VECTOR_FN V Xor3(V a, V b, V c) { return _mm512_ternarylogic_epi64(a, b, c, 0x96); }
    LUMO_VECTOR_FN V Majority(V a, V b, V c) { return _mm512_ternarylogic_epi64(a, b, c, 0xE8); }
    LUMO_VECTOR_FN unsigned SlowLanes(V sum, V mask, V high)
    {
        // Compares the low 32-bit half of each lane only (the even dwords).
        const __mmask16 reject = _mm512_mask_cmplt_epu32_mask(
            0x5555, high, _mm512_set1_epi32(static_cast<int>((ChainRejectBelow >> 32) + 1)));
        unsigned bad = _mm512_cmpneq_epu64_mask(sum, mask);
        if (reject != 0) {
            for (int lane = 0; lane < Width; ++lane)
                bad |= ((static_cast<unsigned>(reject) >> (2 * lane)) & 1U) << lane;
        }
        return bad;
    }
    LUMO_VECTOR_FN V Sub(V a, V b) { return _mm512_sub_epi64(a, b); }
    LUMO_VECTOR_FN unsigned DifferLanes(V a, V b) { return _mm512_cmpneq_epu64_mask(a, b); }
    LUMO_VECTOR_FN unsigned BelowLanes(V a, std::uint64_t threshold)
    {
        return _mm512_cmplt_epu64_mask(a, Set1(threshold));
    }
    LUMO_VECTOR_FN V ClearLanes(unsigned lanes, V v)
    {
        return _mm512_maskz_mov_epi64(static_cast<__mmask8>(~lanes), v);
    }
};

#include "SimulationKernelVector.inl"
// After Lumoria's kernel, whose generator and counters it uses:
#include "SimulationKernelShapes.inl"

#undef LUMO_VECTOR_FN
#undef LUMO_VECTOR_TARGET

} // namespace avx512

void detail::PlayBlockAvx2(std::uint64_t runSeed, std::uint64_t block, Tally& tally)
{
    avx2::PlayBlock(runSeed, block, tally);
}

void detail::PlayBlockAvx512(std::uint64_t runSeed, std::uint64_t block, Tally& tally)
{
    avx512::PlayBlock(runSeed, block, tally);
}

ShapeBlockFunction detail::ShapeBlockAvx2(const ShapePlan& plan)
{
    return avx2::ShapeBlockFor(plan);
}

ShapeBlockFunction detail::ShapeBlockAvx512(const ShapePlan& plan)
{
    return avx512::ShapeBlockFor(plan);
}

} // namespace lumo::simulation

#pragma GCC diagnostic pop

#endif
