#pragma once

#include <QDate>

namespace lumo {

// The rules of the game as the whole program uses them.
inline constexpr int MainBallCount = 5;
inline constexpr int MainNumberMax = 56;
inline constexpr int BonusNumberMax = 52;
// No drawing of the game can be older than this year: an earlier date is a typo.
inline constexpr int FirstDrawingYear = 1900;

inline bool IsMainNumber(int n)
{
    return n >= 1 && n <= MainNumberMax;
}
inline bool IsBonusNumber(int n)
{
    return n >= 1 && n <= BonusNumberMax;
}
inline bool IsDrawingDay(QDate date)
{
    return date.dayOfWeek() == Qt::Tuesday || date.dayOfWeek() == Qt::Friday;
}

} // namespace lumo
