#pragma once

#include "WheelModel.h"

#include <optional>

namespace lumo {

// The Schönheim lower bound on the number of k-subsets of a v-set that cover
// every t-subset: L(v, k, t) = ceil(v / k * L(v - 1, k - 1, t - 1)), L(v, k, 0) = 1.
qint64 SchoenheimBound(int v, int k, int t);

// One entry of the table of smallest known coverings C(v, k, t) (La Jolla
// Covering Repository, D. M. Gordon, CC BY 4.0).
struct KnownCovering
{
    int v = 0;
    int k = 0;
    int t = 0;
    int size = 0;
    int lower = 0;
    bool exact = false;
};
const QList<KnownCovering>& SmallestKnownCoverings();
std::optional<KnownCovering> SmallestKnownCovering(int v, int k, int t);

// The attribution shown wherever the table's sizes are.
QString SmallestKnownAttribution();

// For a wheel: the lower bound and the smallest known size when they apply.
// Both are for "t if t" wheels (the keys fixed, the rest a covering of the
// pool's other numbers); the smallest known is for wheels without keys.
struct WheelBounds
{
    std::optional<qint64> lowerBound;
    std::optional<int> smallestKnown;
};
WheelBounds BoundsOf(const WheelRequest& wheelRequest);

} // namespace lumo
