#pragma once

#include "DrawingRecord.h"

#include <QString>

namespace lumo {

// The numbers of a drawing as one value that ignores the order of the main
// numbers: two drawings with equal keys drew the same numbers (a feed may list
// the main numbers sorted where the history keeps them in drawing order).
// Only meaningful for numbers from 0 to 63.
quint64 NumbersKey(const int (&mains)[5], int lumoBall);
quint64 NumbersKey(const DrawingRecord& drawing);
bool SameNumbers(const DrawingRecord& a, const DrawingRecord& b);

// "7 12 23 34 45 LB 9": the main numbers in stored order, then the Lumo Ball.
QString NumbersText(const DrawingRecord& drawing);

} // namespace lumo
