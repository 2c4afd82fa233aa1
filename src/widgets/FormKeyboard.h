#pragma once

#include <QObject>

class QWidget;

namespace lumo {

// Enter (or the keypad's Enter) on a focused push button presses it, as Space
// does. Qt leaves Enter to a dialog's default button; the program's windows
// are not dialogs, and users coming from other desktops expect Enter to work.
// Installed once on the application, it covers every window.
class EnterPressesButtons final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Orders the window's Tab chain by place: top to bottom, and left to right
// among controls that start on the same line. With a gutter, the window is
// read column by column from the left first, a column ending where an upright
// strip at least gutter pixels wide runs down the whole window between
// controls (a row of buttons down one side comes before what stands beside
// it). A control that takes the focus as a whole (a list, a calendar) is one
// stop; its own parts keep their order.
void SetTabOrderByPlace(QWidget* window, int gutter = 0);

// The window flags of the program's small windows (About, Drawing Results,
// Search, Enter Results, Check History): a title and a close button, kept
// above the main window they belong to. They are dialog windows rather than
// tool windows: Qt lets the shortcuts of a tool window's parent act while the
// tool window is active, so Esc there would make a Super Pick and Ctrl+X quit.
Qt::WindowFlags SmallWindowFlags();

// Esc anywhere in window closes it.
void CloseOnEscape(QWidget* window);

} // namespace lumo
