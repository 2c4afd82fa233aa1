#pragma once

#include "mainwindow/PickPresenter.h"

#include <functional>

namespace lumo::test {

// A reveal that never waits: it counts the yields and pauses, and can run a
// step of the test's own each time the reveal hands control back.
class RecordingPacer final : public RevealPacer
{
public:
    void processEventsOnce() override
    {
        ++yields;
        if (duringReveal)
            duringReveal();
    }
    void pause() override { ++pauses; }

    int yields = 0;
    int pauses = 0;
    std::function<void()> duringReveal;
};

} // namespace lumo::test
