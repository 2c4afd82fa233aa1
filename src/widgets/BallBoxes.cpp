/*
 * Builds rows of balls, each a circle with a text box or label on it, and the names that go with
 * them. Positions are worked out first, in twips, as a BallRowPlaces; the widgets are then made
 * from it, circles before numbers, because a later sibling lies on top. The functions for
 * Lumoria's fixed six turn their layout into such places, use the list versions and copy the
 * result into arrays. The parent passed in owns the widgets.
 */
#include "BallBoxes.h"

#include "BallShape.h"
#include "FormLayout.h"
#include "FormWidgets.h"

#include <QLabel>
#include <QLineEdit>

namespace lumo {

namespace {

// Counted from 0, so it equals the default mainCount of BallNaming and the default bonusFrom of
// BallRowPlaces. All three must change together.
constexpr int LumoBallIndex = 5;
constexpr int LumoriaMains = 5; // Lumoria's row: five balls, then the Lumo Ball

} // namespace

QString BallName(int index)
{
    return index == LumoBallIndex ? QStringLiteral("Lumo Ball") : QStringLiteral("Ball %1").arg(index + 1);
}

// Without a number the result is empty, not a name with a dangling colon.
QString BallAccessibleName(int index, const QString& number)
{
    if (number.isEmpty())
        return QString();
    return BallName(index) + QStringLiteral(": ") + number;
}

// Bonus balls count from 1 again after the main ones. With five main balls and two named "Star",
// index 6 gives 6 - 5 + 1, so "Star 2"; a lone bonus ball goes without a number.
QString BallName(const BallNaming& naming, int index)
{
    if (!naming.isBonus(index))
        return QStringLiteral("Ball %1").arg(index + 1);
    if (naming.bonusCount == 1)
        return naming.bonusName;
    return QStringLiteral("%1 %2").arg(naming.bonusName).arg(index - naming.mainCount + 1);
}

QString BallAccessibleName(const BallNaming& naming, int index, const QString& number)
{
    if (number.isEmpty())
        return QString();
    return BallName(naming, index) + QStringLiteral(": ") + number;
}

QString BallCaption(int index)
{
    return index == LumoBallIndex ? QStringLiteral("LB") : BallName(index);
}

// The circle's width and height are not part of the layout, so they keep the defaults of
// BallRowPlaces, 735 by 675.
BallRowPlaces LumoriaBallRow(const BallRowLayout& layout)
{
    BallRowPlaces places;
    places.shapeLefts = QList<int>(layout.shapeLefts.begin(), layout.shapeLefts.end());
    places.shapeTop = layout.shapeTop;
    places.boxLefts = QList<int>(layout.boxLefts.begin(), layout.boxLefts.end());
    places.boxTop = layout.boxTop;
    places.bonusFrom = LumoBallIndex;
    return places;
}

// Takes its measures from Lumoria's row, finds the full-size width of the new one and shrinks it
// by one common factor if the room is too small. For example, with lefts 0, 800, 1600, 2400, 3200
// and 4100, the step is 800 and the gap 100. Six main and two bonus balls then span 7 * 800 + 100
// + 735 = 6435, and in a room of 6000 the scale is about 0.932.
BallRowPlaces SpreadBallRow(const BallRowLayout& lumoria, int mains, int bonuses, int roomLeft, int roomRight)
{
    BallRowPlaces places = LumoriaBallRow(lumoria);
    if (mains == LumoriaMains && bonuses == 1)
        return places;
    // The step is read from the first two balls alone, so the layout's main balls are taken to be
    // evenly spaced. The gap is only what the last ball has beyond that step.
    const double step = lumoria.shapeLefts[1] - lumoria.shapeLefts[0];
    const double gap = lumoria.shapeLefts[5] - lumoria.shapeLefts[4] - step;
    // The full sizes are kept here because the fields are overwritten below, while the later sums
    // still need them. As doubles they also keep the halves from being cut off.
    const double width = places.shapeWidth, height = places.shapeHeight;
    const double boxOffset = lumoria.boxLefts[0] - lumoria.shapeLefts[0];
    const double middle = (lumoria.shapeLefts[0] + lumoria.shapeLefts[5] + width) / 2.0;
    const int count = mains + bonuses;
    const double span = (count - 1) * step + (bonuses > 0 ? gap : 0) + width;
    // The cap of 1 means that a short row is never enlarged to fill the room.
    const double scale = qMin(1.0, (roomRight - roomLeft) / span);
    places.shapeWidth = qRound(width * scale);
    places.shapeHeight = qRound(height * scale);
    // Half the height lost goes above the circle, so its centre stays level and boxTop needs no
    // change. At a height of 629 instead of 675, the top moves down by 23.
    places.shapeTop = lumoria.shapeTop + qRound((height - places.shapeHeight) / 2);
    places.bonusFrom = mains;
    // Centred on Lumoria's middle, moved in from an edge it would pass.
    double first = middle - span * scale / 2;
    // A shrunken row is exactly as wide as the room, so both limits put it at roomLeft. A
    // full-size row is only pushed in from the edge it would cross.
    first = qMax(first, double(roomLeft));
    first = qMin(first, roomRight - span * scale);
    places.shapeLefts.clear();
    places.boxLefts.clear();
    for (int k = 0; k < count; ++k) {
        // The gap is added once for each bonus ball's position, not between bonus balls. In the
        // example above, ball 6 starts at (6 * 800 + 100) * 0.932, about 4569 from the first.
        const double left = first + (k * step + (k >= mains ? gap : 0)) * scale;
        places.shapeLefts.append(qRound(left));
        // The number keeps its box and its place on a full-size circle; on a
        // smaller one it stays in the middle.
        places.boxLefts.append(qRound(scale < 1 ? left + (places.shapeWidth - 495) / 2.0 : left + boxOffset));
    }
    return places;
}

namespace {

QList<BallShape*> MakeShapes(QWidget* parent, const BallRowPlaces& places)
{
    QList<BallShape*> shapes;
    for (int k = 0; k < places.shapeLefts.size(); ++k) {
        auto* shape = new BallShape(k >= places.bonusFrom ? LightYellow() : QColor(Qt::white), parent);
        shape->setObjectName(QStringLiteral("Shape1_%1").arg(k));
        shape->setProperty("index", k);
        PlaceTwips(shape, places.shapeLefts.at(k), places.shapeTop, places.shapeWidth, places.shapeHeight);
        shapes.append(shape);
    }
    return shapes;
}

// Makes the boxes without placing them; MakeBallRow does that, while callers of MakeBallBoxes do
// it themselves. Creation order is also Qt's default tab order.
QList<QLineEdit*> MakeBoxes(QWidget* parent, const BallNaming& naming, int maxLength)
{
    QList<QLineEdit*> boxes;
    for (int k = 0; k < naming.count(); ++k) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(QStringLiteral("Text%1").arg(k + 1));
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(maxLength);
        box->setAccessibleName(BallName(naming, k));
        boxes.append(box);
    }
    return boxes;
}

// The list must hold at least as many entries as the array, since at() does not allow an index
// past the end. The callers here pass lists of six.
template <typename To, typename From> To ToArray(const QList<From>& list)
{
    To array{};
    for (std::size_t k = 0; k < array.size(); ++k)
        array[k] = list.at(qsizetype(k));
    return array;
}

} // namespace

std::array<BallShape*, 6> MakeBallShapes(QWidget* parent, const BallRowLayout& layout)
{
    return ToArray<std::array<BallShape*, 6>>(MakeShapes(parent, LumoriaBallRow(layout)));
}

// A default BallNaming counts five main balls and one bonus, which gives the six boxes the array
// needs.
std::array<QLineEdit*, 6> MakeBallBoxes(QWidget* parent, int maxLength)
{
    return ToArray<std::array<QLineEdit*, 6>>(MakeBoxes(parent, BallNaming{}, maxLength));
}

std::array<QLineEdit*, 6> MakeBallRow(QWidget* parent, const BallRowLayout& layout, bool readOnly)
{
    return ToArray<std::array<QLineEdit*, 6>>(
        MakeBallRow(parent, LumoriaBallRow(layout), BallNaming{}, readOnly));
}

// places and naming must describe the same row. The number of boxes comes from naming, yet each is
// placed by places.boxLefts, which must be at least as long. Colours go by places.bonusFrom and
// names by naming.mainCount, so the two should be equal.
QList<QLineEdit*> MakeBallRow(QWidget* parent, const BallRowPlaces& places, const BallNaming& naming,
                              bool readOnly)
{
    // The list returned is not needed, as the parent keeps the circles. They must be made before
    // the boxes, or they would cover them.
    MakeShapes(parent, places);
    const QList<QLineEdit*> boxes = MakeBoxes(parent, naming, 2);
    const QFont ballFont = FormFont(QStringLiteral("Arial"), 18, true);
    for (int k = 0; k < boxes.size(); ++k) {
        QLineEdit* box = boxes.at(k);
        // Set before the handler below is connected, so the box starts with the plain name from
        // MakeBoxes.
        box->setText(QStringLiteral("?"));
        box->setReadOnly(readOnly);
        box->setFrame(false);
        box->setFont(ballFont);
        box->setTextMargins(0, 0, 0, 0);
        // The box lets its circle's fill show through: an opaque box would cover
        // the circle's ring where their corners meet, as they do on scaled screens.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, k >= places.bonusFrom ? QColor(Qt::black) : Navy());
        palette.setColor(QPalette::Base, Qt::transparent);
        box->setPalette(palette);
        if (readOnly) {
            // A box that only shows a drawing says its number with its name;
            // "?" (nothing found yet) leaves the plain name.
            QObject::connect(box, &QLineEdit::textChanged, box, [box, k, naming](const QString& text) {
                // toInt reports here whether the text is a whole number: "23" in the first box
                // gives "Ball 1: 23". The handler outlives this call, so it holds its own copies
                // of k and naming.
                bool number = false;
                text.toInt(&number);
                box->setAccessibleName(number ? BallAccessibleName(naming, k, text) : BallName(naming, k));
            });
        }
        PlaceTwips(box, places.boxLefts.at(k), places.boxTop, 495, k == 0 ? 405 : 435);
    }
    return boxes;
}

BallLabels MakeBallLabels(QWidget* parent, const BallRowLayout& layout)
{
    const BallLabelRow row = MakeBallLabels(parent, LumoriaBallRow(layout));
    return {ToArray<std::array<BallShape*, 6>>(row.shapes), ToArray<std::array<QLabel*, 6>>(row.numbers)};
}

// Circles are counted by shapeLefts and labels by boxLefts, so both lists must have the same
// length, as LumoriaBallRow and SpreadBallRow make them. The labels start empty, and the caller
// fills them through the list returned.
BallLabelRow MakeBallLabels(QWidget* parent, const BallRowPlaces& places)
{
    BallLabelRow row{MakeShapes(parent, places), {}};
    const QFont ballFont = FormFont(QStringLiteral("MS Sans Serif"), 18, true);
    for (int k = 0; k < places.boxLefts.size(); ++k) {
        auto* number = new QLabel(parent);
        number->setObjectName(QStringLiteral("Label1_%1").arg(k));
        number->setProperty("index", k);
        number->setFont(ballFont);
        number->setAlignment(Qt::AlignCenter);
        number->setAttribute(Qt::WA_TranslucentBackground);
        QPalette palette = number->palette();
        palette.setColor(QPalette::WindowText, k >= places.bonusFrom ? QColor(Qt::black) : Navy());
        number->setPalette(palette);
        PlaceTwips(number, places.boxLefts.at(k), places.boxTop, 495, 435);
        row.numbers.append(number);
    }
    return row;
}

// The caption takes the left edge and the width of the Lumo Ball's box, so its text lines up with
// the number above it. Only top is free for the window to choose.
QLabel* MakeLumoBallCaption(QWidget* parent, const BallRowLayout& layout, int top, QLineEdit* box)
{
    auto* caption = MakeLabel(parent, "Label8", BallCaption(LumoBallIndex),
                              FormFont(QStringLiteral("Tahoma"), 9.75, true));
    PlaceTwips(caption, layout.boxLefts[LumoBallIndex], top, 495, 255);
    caption->setBuddy(box);
    return caption;
}

} // namespace lumo
