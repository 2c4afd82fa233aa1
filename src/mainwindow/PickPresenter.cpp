/*
 * Reveals a pick on the main window ball by ball. Both commands draw the whole pick, build its
 * NumbersView, then go through beginPick, showBall for the balls in order, and endPick. Events are
 * handled between the balls, so the window can close in the middle; showBall then returns false
 * and the command leaves through abandon instead of endPick. Either way onPickFinished follows
 * onPickStarted.
 */
#include "PickPresenter.h"

#include "PickViews.h"
#include "picks/Picks.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace lumo {

void EventLoopPacer::processEventsOnce()
{
    QCoreApplication::processEvents();
}

// Other handlers can run inside this loop, so callers must check the state of the window again
// once it returns. The loop is also the timer's context object, which ties the pending quit to its
// lifetime.
void EventLoopPacer::pause()
{
    QEventLoop loop;
    QTimer::singleShot(PauseMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

PickPresenter::PickPresenter(SessionState& state, MainWindowView& window, SoundService& sound,
                             RevealPacer& pacer, QLocale locale)
    : m_state(state), m_window(window), m_sound(sound), m_pacer(pacer), m_locale(std::move(locale))
{
}

// The view must have all three captions set: they are dereferenced below without a check.
PickPresenter::SavedSimulatorButtons PickPresenter::beginPick(const NumbersView& view)
{
    if (onPickStarted)
        onPickStarted();
    // Read before the loop below disables these buttons; afterwards all three would read as
    // disabled.
    const SavedSimulatorButtons saved{m_window.isCommandEnabled(MainCommand::StartSimulation),
                                      m_window.isCommandEnabled(MainCommand::StopSimulation),
                                      m_window.isCommandEnabled(MainCommand::ContinueSimulation)};
    // Comes before the disabling, because Qt moves the focus on from a widget that is disabled
    // while holding it.
    m_window.keepFocusOffCommands();
    for (MainCommand command :
         {MainCommand::QuickPick, MainCommand::SuperPick, MainCommand::StartSimulation, MainCommand::Overdue,
          MainCommand::History, MainCommand::ContinueSimulation, MainCommand::StopSimulation})
        m_window.setCommandEnabled(command, false);
    // Hides at least six balls, so a shorter pick leaves none of an earlier six on show: a view of
    // five still hides indexes 0 to 5, a view of seven hides 0 to 6.
    for (int k = 0; k < std::max<int>(6, int(view.balls.size())); ++k)
        m_window.setBallVisible(k, false);
    m_window.setListRows({}, {});
    m_window.setCaption(MainCaption::Heading, *view.heading);
    m_window.setCaption(MainCaption::ListCaption, *view.listCaption);
    m_window.setCaption(MainCaption::GameCount, *view.gameCount, view.gameCountIndent);
    return saved;
}

// Shows one ball, lets it paint, plays the pop and (for the main balls) pauses.
// False when the window closed meanwhile: the pick is abandoned.
bool PickPresenter::showBall(int index, const QString& number, bool pauseAfter)
{
    m_window.setBallText(index, number);
    m_window.setBallVisible(index, true);
    m_window.repaintNow();
    m_pacer.processEventsOnce();
    // Closing is checked again after each step here that may have let it happen, before anything
    // more is done to the window.
    if (m_window.windowClosing())
        return false;
    m_sound.PlayWave(QLatin1String(SoundFile));
    if (m_window.windowClosing())
        return false;
    if (pauseAfter) {
        m_pacer.pause();
        if (m_window.windowClosing())
            return false;
    }
    return true;
}

// A simulator button that was disabled before the pick needs no call, since beginPick left it
// disabled. The focus is set after the enabling because a disabled button cannot take it.
void PickPresenter::endPick(const SavedSimulatorButtons& saved, MainCommand focus)
{
    for (MainCommand command :
         {MainCommand::History, MainCommand::QuickPick, MainCommand::SuperPick, MainCommand::Overdue})
        m_window.setCommandEnabled(command, true);
    if (saved.start)
        m_window.setCommandEnabled(MainCommand::StartSimulation, true);
    if (saved.stop)
        m_window.setCommandEnabled(MainCommand::StopSimulation, true);
    if (saved.resume)
        m_window.setCommandEnabled(MainCommand::ContinueSimulation, true);
    m_window.focusCommand(focus);
    if (onPickFinished)
        onPickFinished();
}

void PickPresenter::runQuickPick()
{
    // The draws come first; the reveal itself draws nothing.
    const Pick pick =
        drawQuickPick ? drawQuickPick(m_state.random) : QuickPick(m_state.rules(), m_state.random);
    const NumbersView view = QuickPickView(pick, m_state.history, m_locale);
    const SavedSimulatorButtons saved = beginPick(view);
    const int balls = int(view.balls.size());
    // Every ball but the last is followed by a pause.
    for (int k = 0; k < balls; ++k) {
        // With six balls, k = 4 gives 5 < 6 and pauses; k = 5 gives 6 < 6 and goes straight on to
        // the lists.
        if (!showBall(k, view.balls[k], k + 1 < balls))
            return abandon();
    }
    m_window.setListRows(view.mainRows, view.bonusRows);
    endPick(saved, MainCommand::QuickPick);
}

void PickPresenter::runSuperPick()
{
    const SuperPickDraw draw = SuperPick(m_state.history, m_state.random);
    const NumbersView view = SuperPickView(draw.pick, m_state.history, m_locale);
    const SavedSimulatorButtons saved = beginPick(view);
    const int mains = int(draw.pick.main.size());
    const int balls = int(view.balls.size());
    for (int k = 0; k < mains; ++k) {
        // Compared with all the balls, not just the main ones: with five mains and one bonus the
        // fifth main still pauses, while without a bonus it does not.
        if (!showBall(k, view.balls[k], k + 1 < balls))
            return abandon();
    }
    // The main numbers are listed before the bonus balls are shown.
    m_window.setListRows(view.mainRows, {});
    for (int k = mains; k < balls; ++k) {
        if (!showBall(k, view.balls[k], k + 1 < balls))
            return abandon();
    }
    m_window.setListRows(view.mainRows, view.bonusRows);
    endPick(saved, MainCommand::SuperPick);
}

// Skips endPick, so no button is enabled and no focus is set, but still reports the end so that
// whoever was told of the start is released.
void PickPresenter::abandon()
{
    if (onPickFinished)
        onPickFinished();
}

} // namespace lumo
