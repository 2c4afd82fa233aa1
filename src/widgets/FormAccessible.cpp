/*
 * Gives Qt an accessibility factory that answers for the program's plain top-level widgets and
 * returns null for other objects, which leaves those to Qt's remaining factories.
 */
#include "FormAccessible.h"

#include <QAccessibleWidget>
#include <QDialog>
#include <QMainWindow>

namespace lumo {

namespace {

QAccessibleInterface* ProgramWindow(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Dialogs and main windows already have their own roles.
    if (!widget || !widget->isWindow() || !className.startsWith(QLatin1String("lumo::")) ||
        qobject_cast<QMainWindow*>(widget) || qobject_cast<QDialog*>(widget))
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void ReportProgramWindowsAsWindows()
{
    // The static initialiser runs once, so repeated calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(ProgramWindow);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace lumo
