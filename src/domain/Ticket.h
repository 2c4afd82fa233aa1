#pragma once

#include "GameRules.h"

#include <array>

namespace lumo {

// One ticket: five distinct main numbers in draw (or choice) order and the
// bonus number, drawn independently; the bonus may equal a main number.
struct Pick
{
    std::array<int, MainBallCount> main{};
    int bonus = 0;
    friend bool operator==(const Pick&, const Pick&) = default;
};

} // namespace lumo
