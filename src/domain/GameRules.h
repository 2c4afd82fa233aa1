#pragma once

#include <QDate>
#include <QList>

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

// The first drawing day on or after date; invalid when date is. A step from
// one drawing to the next is NextDrawingDay(day.addDays(1)), without looking
// at every day between.
inline QDate NextDrawingDay(QDate date)
{
    if (!date.isValid())
        return {};
    // Days ahead to the next Tuesday or Friday, by dayOfWeek (Monday 1 to Sunday 7).
    static constexpr int daysAhead[] = {0, 1, 0, 2, 1, 0, 3, 2};
    return date.addDays(daysAhead[date.dayOfWeek()]);
}

// The drawing days after `after` and before `before`, in date order: the
// drawings held since `after` by the time the day `before` begins. None when
// either date is invalid.
inline QList<QDate> DrawingDaysBetween(QDate after, QDate before)
{
    QList<QDate> days;
    if (!after.isValid() || !before.isValid())
        return days;
    for (QDate day = NextDrawingDay(after.addDays(1)); day < before; day = NextDrawingDay(day.addDays(1)))
        days.append(day);
    return days;
}

} // namespace lumo
