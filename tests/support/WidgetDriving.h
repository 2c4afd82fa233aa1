#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Finding a window's widgets by objectName and typing into them as the user
// does, for the window tests.
namespace lumo::test {

// The child of window named name; the test ends, naming both, when it has none.
template <typename T> T* Child(QWidget* window, const QString& name)
{
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qFatal("%s has no child named %s", qPrintable(window->objectName()), qPrintable(name));
    return widget;
}

// Selects all that box holds and types text over it, or deletes it when text
// is empty, as a user retypes a date.
inline void TypeOver(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

} // namespace lumo::test
