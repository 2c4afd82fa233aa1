#pragma once

#include <QList>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QWidget;

namespace lumo {

class BallShape;

// How the balls of a row are named: the main balls "Ball 1" .. "Ball K", then
// the bonus balls by the game's name for them, numbered when there are two
// ("Star 1", "Star 2"). Default-made: Lumoria's five balls and its Lumo Ball.
struct BallNaming
{
    int mainCount = 5;
    int bonusCount = 1;
    QString bonusName = QStringLiteral("Lumo Ball");

    int count() const { return mainCount + bonusCount; }
    bool isBonus(int index) const { return index >= mainCount; }
};

// What a screen reader says for ball index (0..4 the main balls, 5 the Lumo
// Ball) showing number: "Ball 1: 23", "Lumo Ball: 17".
QString BallName(int index);
QString BallAccessibleName(int index, const QString& number);
// The same for any row: "Ball 6: 12", "Star 2: 9"; an empty number says nothing.
QString BallName(const BallNaming& naming, int index);
QString BallAccessibleName(const BallNaming& naming, int index, const QString& number);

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

// A row of any number of balls (twips): each circle's left edge and the number's
// box on it, the bonus balls (from bonusFrom on) on light yellow. The circles may
// be drawn smaller than Lumoria's when many balls share the row.
struct BallRowPlaces
{
    QList<int> shapeLefts;
    int shapeTop = 0;
    int shapeWidth = 735;
    int shapeHeight = 675;
    QList<int> boxLefts;
    int boxTop = 0;
    int bonusFrom = 5;
};

// The row of a game of mains main and bonuses bonus numbers in the place of
// Lumoria's row of six (twips): Lumoria's five and one are that row itself; any
// other keeps its step from ball to ball, its gap before the bonus, its
// numbers' place on their circles and its middle, and is drawn smaller when it
// would reach past roomLeft or roomRight.
BallRowPlaces SpreadBallRow(const BallRowLayout& lumoria, int mains, int bonuses, int roomLeft,
                            int roomRight);
BallRowPlaces LumoriaBallRow(const BallRowLayout& layout);

// The ball boxes of any row on their circles, Text1 .. TextN, made as
// MakeBallRow makes Lumoria's six, each named for a screen reader by naming.
QList<QLineEdit*> MakeBallRow(QWidget* parent, const BallRowPlaces& places, const BallNaming& naming,
                              bool readOnly);

// The main window's balls for any row: circles Shape1_0.. and labels Label1_0..
// made as MakeBallLabels makes Lumoria's six.
struct BallLabelRow
{
    QList<BallShape*> shapes;
    QList<QLabel*> numbers;
};
BallLabelRow MakeBallLabels(QWidget* parent, const BallRowPlaces& places);

// "LB" (Label8) in Tahoma 9.75 bold under the Lumo Ball's box at top; the box
// is its buddy.
QLabel* MakeLumoBallCaption(QWidget* parent, const BallRowLayout& layout, int top, QLineEdit* box);

} // namespace lumo
