#pragma once

#include <QDate>
#include <array>

namespace lumo {

// One stored drawing. Ball values are kept as read (not narrowed) so that a
// value outside the game's range is seen as such and never wraps into it.
struct DrawingRecord
{
    QDate GameDate;
    int Ball1 = 0;
    int Ball2 = 0;
    int Ball3 = 0;
    int Ball4 = 0;
    int Ball5 = 0;
    int LumoBall = 0;

    std::array<int, 5> mainBalls() const { return {Ball1, Ball2, Ball3, Ball4, Ball5}; }
    friend bool operator==(const DrawingRecord&, const DrawingRecord&) = default;
};

} // namespace lumo
