#pragma once

#include "DrawingRecord.h"

#include <QString>
#include <limits>

namespace lumo {

// What the store reads for a value that is no whole number (NULL, text, 1.5):
// outside every range, and told apart from a number that is merely out of range.
inline constexpr int NotAWholeValue = std::numeric_limits<int>::min();

// Why a stored row is not a drawing the statistics can count, checked in this
// order; None for a good row.
enum class RowProblem
{
    None,
    InvalidDate,
    NotAWholeNumber,
    MainOutOfRange,
    BonusOutOfRange,
    RepeatedMain,
};

RowProblem DrawingRowProblem(const DrawingRecord& drawing);
// A short reason for the user, such as "a main number is repeated".
QString RowProblemText(RowProblem problem);

} // namespace lumo
