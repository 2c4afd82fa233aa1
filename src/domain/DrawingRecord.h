#pragma once

#include "BallList.h"

#include <QDate>

namespace lumo {

// One stored drawing: its date, its main numbers in drawing order and its
// bonus numbers (none, one or two, as its game draws). Ball values are kept as
// read (not narrowed) so that a value outside the game's range is seen as such
// and never wraps into it.
struct DrawingRecord
{
    QDate GameDate;
    MainBalls main;
    BonusBalls bonus;

    DrawingRecord() = default;
    DrawingRecord(QDate date, const MainBalls& mains, const BonusBalls& bonuses)
        : GameDate(date), main(mains), bonus(bonuses)
    {
    }
    // A Lumoria drawing: five main numbers and the Lumo Ball.
    DrawingRecord(QDate date, int b1, int b2, int b3, int b4, int b5, int lumoBall)
        : GameDate(date), main{b1, b2, b3, b4, b5}, bonus{lumoBall}
    {
    }
    static DrawingRecord lumoria(QDate date, int b1, int b2, int b3, int b4, int b5, int lumoBall)
    {
        return DrawingRecord(date, b1, b2, b3, b4, b5, lumoBall);
    }
    friend bool operator==(const DrawingRecord&, const DrawingRecord&) = default;
};

} // namespace lumo
