/*
 * Handles Enter and Escape and puts a window's Tab chain in reading order. The chain is built in
 * steps: gather the stops, merge their horizontal spans into columns, sort by column and then
 * position, and link neighbours. Positions are read at the time of the call, so the controls must
 * already have their final geometry.
 */
#include "FormKeyboard.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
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
                // Returning true after the click consumes the key, so the button and its parents
                // do not handle it as well.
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
        // Child windows have Tab chains of their own.
        if (!widget || widget->isWindow())
            continue;
        if (widget->focusPolicy() & Qt::TabFocus)
            stops.append(widget);
        else
            CollectTabStops(widget, stops);
    }
}

} // namespace

void SetTabOrderByPlace(QWidget* window, int gutter)
{
    QList<QWidget*> stops;
    CollectTabStops(window, stops);
    auto place = [window](const QWidget* widget) {
        return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    };

    // Columns: the horizontal spans of the stops, merged unless a gutter parts them.
    QList<QPair<int, int>> spans;
    for (const QWidget* stop : stops)
        spans.append({place(stop).left(), place(stop).right()});
    std::sort(spans.begin(), spans.end());
    QList<QPair<int, int>> columns;
    for (const auto& span : spans) {
        // Spans are sorted by left edge, so comparing with the last column is enough. With a
        // gutter of 10, a column ending at pixel 79 absorbs a span starting at 89, while one
        // starting at 90 leaves 10 free pixels and opens a new column.
        if (!columns.isEmpty() && (gutter <= 0 || span.first - columns.last().second <= gutter))
            columns.last().second = qMax(columns.last().second, span.second);
        else
            columns.append(span);
    }
    auto column = [&](const QWidget* widget) {
        const int left = place(widget).left();
        qsizetype index = 0;
        while (index + 1 < columns.size() && columns.at(index + 1).first <= left)
            ++index;
        return index;
    };

    // Being stable, the sort leaves controls at the same point in the order they were gathered.
    std::stable_sort(stops.begin(), stops.end(), [&](const QWidget* a, const QWidget* b) {
        const qsizetype ca = column(a);
        const qsizetype cb = column(b);
        if (ca != cb)
            return ca < cb;
        const QPoint pa = place(a).topLeft();
        const QPoint pb = place(b).topLeft();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

Qt::WindowFlags SmallWindowFlags()
{
    // CustomizeWindowHint drops the default decorations, leaving just the title and close button
    // asked for.
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
}

void CloseOnEscape(QWidget* window)
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

} // namespace lumo
