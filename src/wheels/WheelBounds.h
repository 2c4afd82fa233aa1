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

// The ticket size the table of smallest known coverings is for.
inline constexpr int SmallestKnownTicketSize = 5;

// For a wheel: the lower bound and the smallest known size when they apply.
// Both are for "t if t" wheels (the keys fixed, the rest a covering of the
// pool's other numbers); the smallest known is for wheels without keys, of
// tickets of the table's size.
struct WheelBounds
{
    std::optional<qint64> lowerBound;
    std::optional<int> smallestKnown;
    bool tableApplies = true; // false for tickets of another size: no smallest known size at all
};

// What is said where the smallest known size is: the size, "-" where the table
// has no entry, and for tickets of another size "no smallest known size".
QString SmallestKnownText(const WheelBounds& bounds);
// The sentence said for tickets of another size than the table's.
QString NoSmallestKnownSentence(int ticketSize);
WheelBounds BoundsOf(const WheelRequest& wheelRequest);

} // namespace lumo
