#include "BallBoxes.h"

#include "BallShape.h"
#include "FormLayout.h"
#include "FormWidgets.h"

#include <QLabel>
#include <QLineEdit>

namespace lumo {

namespace {

constexpr int LumoBallIndex = 5;

QColor NumberColour(int index)
{
    return index == LumoBallIndex ? QColor(Qt::black) : Navy();
}

} // namespace

QString BallName(int index)
{
    return index == LumoBallIndex ? QStringLiteral("Lumo Ball") : QStringLiteral("Ball %1").arg(index + 1);
}

QString BallAccessibleName(int index, const QString& number)
{
    if (number.isEmpty())
        return QString();
    return BallName(index) + QStringLiteral(": ") + number;
}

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

std::array<BallShape*, 6> MakeBallShapes(QWidget* parent, const BallRowLayout& layout)
{
    std::array<BallShape*, 6> shapes{};
    for (int k = 0; k < 6; ++k) {
        const auto index = static_cast<std::size_t>(k);
        auto* shape = new BallShape(k == LumoBallIndex ? LightYellow() : QColor(Qt::white), parent);
        shape->setObjectName(QStringLiteral("Shape1_%1").arg(k));
        shape->setProperty("index", k);
        PlaceTwips(shape, layout.shapeLefts[index], layout.shapeTop, 735, 675);
        shapes[index] = shape;
    }
    return shapes;
}

std::array<QLineEdit*, 6> MakeBallBoxes(QWidget* parent, int maxLength)
{
    std::array<QLineEdit*, 6> boxes{};
    for (int k = 0; k < 6; ++k) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(QStringLiteral("Text%1").arg(k + 1));
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(maxLength);
        box->setAccessibleName(BallName(k));
        boxes[static_cast<std::size_t>(k)] = box;
    }
    return boxes;
}

std::array<QLineEdit*, 6> MakeBallRow(QWidget* parent, const BallRowLayout& layout, bool readOnly)
{
    MakeBallShapes(parent, layout);
    const std::array<QLineEdit*, 6> boxes = MakeBallBoxes(parent, 2);
    const QFont ballFont = FormFont(QStringLiteral("Arial"), 18, true);
    for (int k = 0; k < 6; ++k) {
        const auto index = static_cast<std::size_t>(k);
        QLineEdit* box = boxes[index];
        box->setText(QStringLiteral("?"));
        box->setReadOnly(readOnly);
        box->setFrame(false);
        box->setFont(ballFont);
        box->setTextMargins(0, 0, 0, 0);
        // The box lets its circle's fill show through: an opaque box would cover
        // the circle's ring where their corners meet, as they do on scaled screens.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, NumberColour(k));
        palette.setColor(QPalette::Base, Qt::transparent);
        box->setPalette(palette);
        if (readOnly) {
            // A box that only shows a drawing says its number with its name;
            // "?" (nothing found yet) leaves the plain name.
            QObject::connect(box, &QLineEdit::textChanged, box, [box, k](const QString& text) {
                bool number = false;
                text.toInt(&number);
                box->setAccessibleName(number ? BallAccessibleName(k, text) : BallName(k));
            });
        }
        PlaceTwips(box, layout.boxLefts[index], layout.boxTop, 495, k == 0 ? 405 : 435);
    }
    return boxes;
}

BallLabels MakeBallLabels(QWidget* parent, const BallRowLayout& layout)
{
    BallLabels balls{MakeBallShapes(parent, layout), {}};
    const QFont ballFont = FormFont(QStringLiteral("MS Sans Serif"), 18, true);
    for (int k = 0; k < 6; ++k) {
        const auto index = static_cast<std::size_t>(k);
        auto* number = new QLabel(parent);
        number->setObjectName(QStringLiteral("Label1_%1").arg(k));
        number->setProperty("index", k);
        number->setFont(ballFont);
        number->setAlignment(Qt::AlignCenter);
        number->setAttribute(Qt::WA_TranslucentBackground);
        QPalette palette = number->palette();
        palette.setColor(QPalette::WindowText, NumberColour(k));
        number->setPalette(palette);
        PlaceTwips(number, layout.boxLefts[index], layout.boxTop, 495, 435);
        balls.numbers[index] = number;
    }
    return balls;
}

BallLabelRow MakeBallLabels(QWidget* parent, const BallRowPlaces& places)
{
    BallLabelRow row;
    const QFont ballFont = FormFont(QStringLiteral("MS Sans Serif"), 18, true);
    for (int k = 0; k < places.shapeLefts.size(); ++k) {
        const bool bonus = k >= places.bonusFrom;
        auto* shape = new BallShape(bonus ? LightYellow() : QColor(Qt::white), parent);
        shape->setObjectName(QStringLiteral("Shape1_%1").arg(k));
        shape->setProperty("index", k);
        PlaceTwips(shape, places.shapeLefts.at(k), places.shapeTop, places.shapeWidth, places.shapeHeight);
        row.shapes.append(shape);
    }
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

QLabel* MakeLumoBallCaption(QWidget* parent, const BallRowLayout& layout, int top, QLineEdit* box)
{
    auto* caption = MakeLabel(parent, "Label8", BallCaption(LumoBallIndex),
                              FormFont(QStringLiteral("Tahoma"), 9.75, true));
    PlaceTwips(caption, layout.boxLefts[LumoBallIndex], top, 495, 255);
    caption->setBuddy(box);
    return caption;
}

} // namespace lumo
