#pragma once

#include "BallList.h"
#include "GameRules.h"

namespace lumo {

// One ticket: its distinct main numbers in draw (or choice) order and the
// bonus numbers the player picks, drawn from a drum of their own (a bonus may
// equal a main number). A game whose bonus comes from the main drum, or that
// has none, has a ticket without bonus numbers.
struct Pick
{
    MainBalls main;
    BonusBalls bonus;
    friend bool operator==(const Pick&, const Pick&) = default;
};

} // namespace lumo
