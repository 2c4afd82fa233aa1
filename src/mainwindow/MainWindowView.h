#pragma once

#include "NumbersView.h"

#include <QString>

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

    virtual void setBallText(int index, const QString& text) = 0; // 0..5, 5 = bonus
    // Ball 5 (the bonus) shows and hides with its "LB" label.
    virtual void setBallVisible(int index, bool visible) = 0;
    virtual void setListRows(const QList<ListRow>& mainRows, const QList<ListRow>& bonusRows) = 0;
    // Paints pending changes now (a reveal shows each ball as it comes).
    virtual void repaintNow() = 0;
    // True once the window has begun to close: a long command stops and writes
    // nothing more.
    virtual bool windowClosing() const = 0;

    // Captions that are set, the six balls and both lists.
    void applyView(const NumbersView& view)
    {
        if (view.heading)
            setCaption(MainCaption::Heading, *view.heading);
        if (view.listCaption)
            setCaption(MainCaption::ListCaption, *view.listCaption);
        if (view.gameCount)
            setCaption(MainCaption::GameCount, *view.gameCount, view.gameCountIndent);
        for (int k = 0; k < 6; ++k)
            setBallText(k, view.balls.value(k));
        setListRows(view.mainRows, view.bonusRows);
    }
};

} // namespace lumo
