#pragma once

#include "DrawingRecord.h"
#include "GameRules.h"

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
    WrongCount,    // not as many main or bonus numbers as the rules draw
    RepeatedBonus, // two bonus numbers alike, or a same-drum bonus equal to a main number
};

// The check of a drawing against the rules of its era.
RowProblem DrawingRowProblem(const DrawingRecord& drawing, const GameRules& rules);
// A short reason for the user, such as "a main number is repeated".
QString RowProblemText(RowProblem problem, const GameRules& rules);

// The same for Lumoria's rules.
RowProblem DrawingRowProblem(const DrawingRecord& drawing);
QString RowProblemText(RowProblem problem);

} // namespace lumo
