#pragma once

#include "MainWindowView.h"
#include "SessionState.h"
#include "picks/Picks.h"
#include "platform/PlatformServices.h"

#include <QLocale>
#include <functional>

namespace lumo {

// How a reveal hands control back to the event loop: once, so a new ball is
// painted before its sound, and for the half-second pause after it. Tests
// replace both to run without waiting.
class RevealPacer
{
public:
    virtual ~RevealPacer() = default;
    virtual void processEventsOnce() = 0;
    virtual void pause() = 0;
};

// Processes events through Qt's event loop; the pause is a local event loop
// with a timer, so the window keeps painting and taking clicks.
class EventLoopPacer final : public RevealPacer
{
public:
    static constexpr int PauseMilliseconds = 500;
    void processEventsOnce() override;
    void pause() override;
};

// The Quick Pick and Super Pick commands: the pick is revealed ball by ball
// with a sound, then listed with each number's history. Every other command
// button is disabled meanwhile; the simulator's buttons come back as they were.
class PickPresenter
{
public:
    PickPresenter(SessionState& state, MainWindowView& window, SoundService& sound, RevealPacer& pacer,
                  QLocale locale = QLocale());

    // Called as a pick begins and after it ends (or is abandoned), so that a
    // running simulation makes no progress during the reveal.
    std::function<void()> onPickStarted;
    std::function<void()> onPickFinished;
    // Draws the Quick Pick's ticket, when set (filters on the tickets); else
    // QuickPick draws it from every ticket.
    std::function<Pick(RandomSource&)> drawQuickPick;

    void runQuickPick();
    void runSuperPick();

    static constexpr auto SoundFile = "ballpop.wav";

private:
    struct SavedSimulatorButtons
    {
        bool start, stop, resume; // enabled states of StartSimulation, StopSimulation, ContinueSimulation
    };
    SavedSimulatorButtons beginPick(const NumbersView& view);
    bool showBall(int index, const QString& number, bool pauseAfter);
    void endPick(const SavedSimulatorButtons& saved, MainCommand focus);
    // The window closed during the reveal: nothing more is written to it.
    void abandon();

    SessionState& m_state;
    MainWindowView& m_window;
    SoundService& m_sound;
    RevealPacer& m_pacer;
    QLocale m_locale;
};

} // namespace lumo
