#pragma once

#include <QDate>
#include <QString>
#include <QTest>
#include <QWidget>

// Finding a window's widgets by objectName and typing into them as the user
// does, for the window tests, with the dates typed over a first-drawing box.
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

// The table of a test that types a date over a first-drawing box: the text
// typed, the date read (invalid: refused) and part of the refusal, with the
// rows every such box reads alike; a test adds the rows of its own box.
inline void TypedFirstDrawingRows()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("read");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a Tuesday") << "12/22/2026" << QDate(2026, 12, 22) << "";
    QTest::newRow("a Friday, with blanks") << " 12/18/2026 " << QDate(2026, 12, 18) << "";
    QTest::newRow("no such month") << "13/15/2026" << QDate() << "\"13/15/2026\" is not a date";
    QTest::newRow("empty") << "" << QDate() << "is not a date";
}

} // namespace lumo::test
