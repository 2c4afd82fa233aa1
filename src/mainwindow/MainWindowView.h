#pragma once

#include "NumbersView.h"

#include <QString>

namespace lumo {

// The main window's commands whose enabled state the features change.
enum class MainCommand
{
    Command1, // simulator "Start" / "Re-Start"
    Quit,     // simulator "Stop"
    Continue,
    QuickPick,
    SuperPick,
    Overdue,
    History,
    Print, // the File menu's "Print Winning Number Summary"
};

enum class MainCaption
{
    Label7,
    Label8,
    Games,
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
        if (view.label7)
            setCaption(MainCaption::Label7, *view.label7);
        if (view.label8)
            setCaption(MainCaption::Label8, *view.label8);
        if (view.games)
            setCaption(MainCaption::Games, *view.games, view.gamesIndent);
        for (int k = 0; k < 6; ++k)
            setBallText(k, view.balls[static_cast<std::size_t>(k)]);
        setListRows(view.mainRows, view.bonusRows);
    }
};

} // namespace lumo
