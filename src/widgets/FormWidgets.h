#pragma once

#include <QFont>
#include <QString>
#include <array>

class QCalendarWidget;
class QLabel;
class QLineEdit;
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

// What a screen reader says for ball index (0..4 the main balls, 5 the Lumo
// Ball) showing number: "Ball 1: 23", "Lumo Ball: 17".
QString BallName(int index);
QString BallAccessibleName(int index, const QString& number);

// Where a row of six balls stands (twips): the circles Shape1_0..5 and, on
// them, the boxes Text1..Text6; the sixth is the Lumo Ball on light yellow.
struct BallRowLayout
{
    std::array<int, 6> shapeLefts;
    int shapeTop;
    std::array<int, 6> boxLefts;
    int boxTop;
};

// The six ball boxes on their circles, "?" in each, navy numbers (black on the
// Lumo Ball) in Arial 18 bold, at most two characters. A screen reader hears
// each box as its ball; a read-only box says its number in its name too.
std::array<QLineEdit*, 6> MakeBallRow(QWidget* parent, const BallRowLayout& layout, bool readOnly);

// The month calendar MonthView1 the results windows pick their dates in.
QCalendarWidget* MakeMonthCalendar(QWidget* parent, const QString& accessibleName);

// The framed white box Label6 that shows the chosen date.
QLabel* MakeDateBox(QWidget* parent);

} // namespace lumo
