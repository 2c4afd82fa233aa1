#pragma once

#include <QFont>
#include <QString>

class QCalendarWidget;
class QLabel;
class QWidget;

namespace lumo {

// A label named name; a horizontal alignment alone is centred vertically.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                  Qt::Alignment alignment = Qt::AlignCenter);

// Shrinks the label's font until its text fits its width: the free faces run
// a little wider than the ones the layout was measured with.
void FitToWidth(QLabel* label);

// Gives the label font and, when its text would run past the label's width,
// narrows the font's letters first (the height and weight stay) and makes it
// smaller only if that is not enough. Call again after every change of text.
void FitCaption(QLabel* label, const QFont& font);

// The month calendar MonthView1 the results windows pick their dates in.
QCalendarWidget* MakeMonthCalendar(QWidget* parent, const QString& accessibleName);

// The framed white box Label6 that shows the chosen date.
QLabel* MakeDateBox(QWidget* parent);

} // namespace lumo
