#pragma once

#include "NumbersView.h"

#include <QString>
#include <QStringList>

namespace lumo {

// The main window's commands whose enabled state the features change.
enum class MainCommand
{
    StartSimulation,    // "Start" / "Re-Start" (the button named Command1)
    StopSimulation,     // "Stop" (the button named Quit)
    ContinueSimulation, // "Continue"
    QuickPick,
    SuperPick,
    Overdue,
    History,
    Print, // the File menu's "Print Winning Number Summary"
};

enum class MainCaption
{
    Heading,     // the caption over the balls (Label7)
    ListCaption, // the caption over the lists (Label8)
    GameCount,   // the count under the lists: history games, simulations, pick name (Games)
};

// What the features need of the main window, without depending on widgets:
// the window implements it, logic tests use a recording double.
class MainWindowView
{
public:
    virtual ~MainWindowView() = default;

    virtual bool isCommandEnabled(MainCommand command) const = 0;
    virtual void setCommandEnabled(MainCommand command, bool enabled) = 0;
    virtual void setCommandCaption(MainCommand command, const QString& caption) = 0;
    virtual void focusCommand(MainCommand command) = 0;
    // Moves the keyboard focus off the command buttons, where keys do nothing,
    // before they are disabled for a while: otherwise it would pass on to the
    // next enabled button (Exit), and a second Enter would press that.
    virtual void keepFocusOffCommands() = 0;

    // indent: the caption starts that many blanks' width in from the left.
    virtual void setCaption(MainCaption which, const QString& text, int indent = 0) = 0;
    virtual void setWindowCaption(const QString& text) = 0;
    virtual void setStatusTexts(const QString& firstGame, const QString& lastGame) = 0;
    // A message in the status bar beside the two dates; empty clears it.
    virtual void showStatusMessage(const QString& text) = 0;

    // Ball index 0 .. K - 1 the main numbers, then the bonus numbers (Lumoria:
    // 0..4, 5 = the Lumo Ball).
    virtual void setBallText(int index, const QString& text) = 0;
    // The first bonus ball shows and hides with the bonus label ("LB").
    virtual void setBallVisible(int index, bool visible) = 0;
    // The balls the window shows: the game's main and bonus numbers.
    virtual int ballCount() const { return 6; }
    virtual int mainBallCount() const { return 5; }
    virtual void setListRows(const QList<ListRow>& mainRows, const QList<ListRow>& bonusRows) = 0;
    // Paints pending changes now (a reveal shows each ball as it comes).
    virtual void repaintNow() = 0;
    // True once the window has begun to close: a long command stops and writes
    // nothing more.
    virtual bool windowClosing() const = 0;

    // Captions that are set, the balls and both lists.
    void applyView(const NumbersView& view)
    {
        if (view.heading)
            setCaption(MainCaption::Heading, *view.heading);
        if (view.listCaption)
            setCaption(MainCaption::ListCaption, *view.listCaption);
        if (view.gameCount)
            setCaption(MainCaption::GameCount, *view.gameCount, view.gameCountIndent);
        // The main numbers then the bonus numbers, as many as the game shown draws.
        for (int ball = 0; ball < ballCount(); ++ball)
            setBallText(ball, view.balls.value(ball));
        setListRows(view.mainRows, view.bonusRows);
    }
};

} // namespace lumo
