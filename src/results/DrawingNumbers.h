#pragma once

#include "domain/DrawingRecord.h"
#include "domain/GameRules.h"
#include "store/HistoryStore.h"

#include <QString>
#include <array>

namespace lumo {

// The numbers of a drawing as one value that ignores the order of the main
// numbers and of the bonus numbers: two drawings with equal keys drew the same
// numbers (a feed may list them sorted where the history keeps them in drawing
// order). Only meaningful for numbers from 0 to 254.
using NumbersKeyValue = std::array<quint8, MaxMainCount + MaxBonusCount + 2>;
NumbersKeyValue NumbersKey(const DrawingRecord& drawing);
bool SameNumbers(const DrawingRecord& a, const DrawingRecord& b);

// "7 12 23 34 45 LB 9": the main numbers in stored order, then the Lumo Ball;
// a drawing of another shape gives its bonus numbers after a "+".
QString NumbersText(const DrawingRecord& drawing);
// The same named by a game's rules: Lumoria's form for Lumoria, else "3 9 14
// 22 31 40 Bonus 7" (the bonus numbers after the bonus's name).
QString NumbersText(const DrawingRecord& drawing, const GameRules& rules);
// The same for a stored row, naming each value that is no number as it is
// stored: "7 12 [not a whole number: 1.5] 34 45 LB [empty]".
QString NumbersText(const StoredDrawing& row);
// The same named by a game's rules, as NumbersText(drawing, rules) names them.
QString NumbersText(const StoredDrawing& row, const GameRules& rules);
// A stored value that the drawing does not hold as it is, for a message:
// "[empty]", "[not a whole number: 1.5]", "[not a date: 2024-13-01]", or the
// digits of a whole number too large for any ball.
QString StoredValueText(const StoredText& value);

} // namespace lumo
