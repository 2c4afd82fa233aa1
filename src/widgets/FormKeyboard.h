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
// among controls that start on the same line. A control that takes the focus
// as a whole (a list, a calendar) is one stop; its own parts keep their order.
void SetTabOrderByPlace(QWidget* window);

} // namespace lumo
