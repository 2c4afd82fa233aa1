#pragma once

#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QWidget;

namespace lumo {

class BallShape;

// What a screen reader says for ball index (0..4 the main balls, 5 the Lumo
// Ball) showing number: "Ball 1: 23", "Lumo Ball: 17".
QString BallName(int index);
QString BallAccessibleName(int index, const QString& number);

// The caption a window writes under a ball's box: "Ball 1" .. "Ball 5", "LB".
QString BallCaption(int index);

// Where a row of six balls stands (twips): the circles Shape1_0..5 and, on
// them, the numbers; the sixth is the Lumo Ball on light yellow.
struct BallRowLayout
{
    std::array<int, 6> shapeLefts;
    int shapeTop;
    std::array<int, 6> boxLefts;
    int boxTop;
};

// The six circles of a row, each with its index in the property "index".
std::array<BallShape*, 6> MakeBallShapes(QWidget* parent, const BallRowLayout& layout);

// The six boxes Text1..Text6 a ticket or a drawing is typed in, in tab order,
// centred, at most maxLength characters, each named for a screen reader by its
// ball. Windows laid out by Qt's layouts place them; the rows below build on them.
std::array<QLineEdit*, 6> MakeBallBoxes(QWidget* parent, int maxLength);

// The six ball boxes on their circles, "?" in each, navy numbers (black on the
// Lumo Ball) in Arial 18 bold, at most two characters. A screen reader hears
// each box as its ball; a read-only box says its number in its name too.
std::array<QLineEdit*, 6> MakeBallRow(QWidget* parent, const BallRowLayout& layout, bool readOnly);

// The main window's six balls: the circles and, on them, the empty labels
// Label1_0..5 in MS Sans Serif 18 bold, navy (black on the Lumo Ball), each
// with its index in the property "index".
struct BallLabels
{
    std::array<BallShape*, 6> shapes;
    std::array<QLabel*, 6> numbers;
};
BallLabels MakeBallLabels(QWidget* parent, const BallRowLayout& layout);

// "LB" (Label8) in Tahoma 9.75 bold under the Lumo Ball's box at top; the box
// is its buddy.
QLabel* MakeLumoBallCaption(QWidget* parent, const BallRowLayout& layout, int top, QLineEdit* box);

} // namespace lumo
