#include "FormKeyboard.h"

#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

namespace lumo {

bool EnterPressesButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // A held key presses once, as Space does; Alt+Enter and the like are left alone.
        if (enter && !key->isAutoRepeat() && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            auto* button = qobject_cast<QPushButton*>(watched);
            if (button && button->isEnabled() && button->hasFocus()) {
                button->click();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

namespace {

void CollectTabStops(QWidget* parent, QList<QWidget*>& stops)
{
    for (QObject* object : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || widget->isWindow())
            continue;
        if (widget->focusPolicy() & Qt::TabFocus)
            stops.append(widget);
        else
            CollectTabStops(widget, stops);
    }
}

} // namespace

void SetTabOrderByPlace(QWidget* window)
{
    QList<QWidget*> stops;
    CollectTabStops(window, stops);
    auto place = [window](const QWidget* widget) { return widget->mapTo(window, QPoint(0, 0)); };
    std::stable_sort(stops.begin(), stops.end(), [&](const QWidget* a, const QWidget* b) {
        const QPoint pa = place(a);
        const QPoint pb = place(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

} // namespace lumo
