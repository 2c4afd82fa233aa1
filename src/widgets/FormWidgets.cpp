/*
 * Builds the labels, ball rows, calendars and date boxes for the program's windows, and shrinks
 * label text to fit. The widgets belong to the parent passed in, so the returned pointers are for
 * use, not for deletion. The fitting functions measure the label as it stands, so give it its
 * geometry and text first.
 */
#include "FormWidgets.h"

#include "BallShape.h"
#include "FormLayout.h"

#include <QCalendarWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

namespace lumo {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                  Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    // setAlignment replaces both directions, so a caller that names only a horizontal one would
    // otherwise lose vertical centring.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    label->setAlignment(alignment);
    return label;
}

void FitToWidth(QLabel* label)
{
    // Shrinking starts from the label's present font, so a later, shorter text does not bring the
    // size back up. At 6 points it stops, even if the text is still too wide.
    QFont font = label->font();
    const int room = label->contentsRect().width() - 2;
    while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(label->text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
}

void FitCaption(QLabel* label, const QFont& font)
{
    // A little room is kept at the right: scaled screens lay text out a
    // fraction of a pixel differently from the metrics measured here.
    const qreal room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent()) - 3;
    auto fits = [&](const QFont& candidate) {
        return QFontMetricsF(candidate, label).horizontalAdvance(label->text()) <= room;
    };
    // Starting from the given font lets a shorter caption return to full size. Narrowing comes
    // first, from 98 down to 76 percent in steps of 2; only then does the size drop, a quarter
    // point at a time, to about 6 points.
    QFont fitted = font;
    for (int stretch = QFont::Unstretched - 2; !fits(fitted) && stretch >= QFont::Condensed; stretch -= 2)
        fitted.setStretch(stretch);
    while (!fits(fitted) && fitted.pointSizeF() > 6.0)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.25);
    label->setFont(fitted);
}

QString BallName(int index)
{
    // The index counts from 0, so 0 is Ball 1, 4 is Ball 5 and 5 is the Lumo Ball.
    return index == 5 ? QStringLiteral("Lumo Ball") : QStringLiteral("Ball %1").arg(index + 1);
}

QString BallAccessibleName(int index, const QString& number)
{
    if (number.isEmpty())
        return QString();
    return BallName(index) + QStringLiteral(": ") + number;
}

std::array<QLineEdit*, 6> MakeBallRow(QWidget* parent, const BallRowLayout& layout, bool readOnly)
{
    std::array<QLineEdit*, 6> boxes{};
    // The circles are all created before the boxes, because later siblings are stacked on top and
    // the numbers must stay visible.
    for (int k = 0; k < 6; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const bool bonus = k == 5;
        auto* shape = new BallShape(bonus ? LightYellow() : QColor(Qt::white), parent);
        shape->setObjectName(QStringLiteral("Shape1_%1").arg(k));
        shape->setProperty("index", k);
        // 735 by 675 twips come to 49 by 45 pixels, in which BallShape draws a circle 43 pixels
        // across.
        PlaceTwips(shape, layout.shapeLefts[index], layout.shapeTop, 735, 675);
    }
    const QFont ballFont = FormFont(QStringLiteral("Arial"), 18, true);
    for (int k = 0; k < 6; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const bool bonus = k == 5;
        auto* box = new QLineEdit(QStringLiteral("?"), parent);
        box->setObjectName(QStringLiteral("Text%1").arg(k + 1));
        box->setReadOnly(readOnly);
        box->setFrame(false);
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(2);
        box->setFont(ballFont);
        box->setTextMargins(0, 0, 0, 0);
        // The box lets its circle's fill show through: an opaque box would cover
        // the circle's ring where their corners meet, as they do on scaled screens.
        QPalette palette = box->palette();
        // Text colours are fixed because the fills are: a dark palette's light text would be hard
        // to read on white or light yellow.
        palette.setColor(QPalette::Text, bonus ? QColor(Qt::black) : Navy());
        palette.setColor(QPalette::Base, Qt::transparent);
        box->setPalette(palette);
        box->setAccessibleName(BallName(k));
        if (readOnly) {
            // A box that only shows a drawing says its number with its name;
            // "?" (nothing found yet) leaves the plain name.
            QObject::connect(box, &QLineEdit::textChanged, box, [box, k](const QString& text) {
                // For the third box, k is 2 and the text 12 gives the name "Ball 3: 12".
                bool number = false;
                text.toInt(&number);
                box->setAccessibleName(number ? BallAccessibleName(k, text) : BallName(k));
            });
        }
        PlaceTwips(box, layout.boxLefts[index], layout.boxTop, 495, k == 0 ? 405 : 435);
        boxes[index] = box;
    }
    return boxes;
}

QCalendarWidget* MakeMonthCalendar(QWidget* parent, const QString& accessibleName)
{
    auto* calendar = new QCalendarWidget(parent);
    calendar->setObjectName(QStringLiteral("MonthView1"));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setFont(FormFont(QStringLiteral("MS Sans Serif"), 8.25));
    calendar->setAccessibleName(accessibleName);
    // Its own parts: arrow buttons without text, and the day grid.
    const struct
    {
        const char* part;
        QString name;
    } parts[] = {
        {"qt_calendar_prevmonth", QStringLiteral("Previous month")},
        {"qt_calendar_nextmonth", QStringLiteral("Next month")},
        {"qt_calendar_monthbutton", QStringLiteral("Month")},
        {"qt_calendar_yearbutton", QStringLiteral("Year")},
        {"qt_calendar_yearedit", QStringLiteral("Year")},
        {"qt_calendar_calendarview", accessibleName + QStringLiteral(": days")},
    };
    for (const auto& [part, name] : parts) {
        // The parts are looked up by Qt's internal object names; one that is not found is skipped
        // and the rest are still named.
        if (auto* widget = calendar->findChild<QWidget*>(QLatin1String(part)))
            widget->setAccessibleName(name);
    }
    return calendar;
}

QLabel* MakeDateBox(QWidget* parent)
{
    QLabel* box =
        MakeLabel(parent, "Label6", QString(), FormFont(QStringLiteral("Arial"), 9.75), Qt::AlignHCenter);
    box->setFrameShape(QFrame::Box);
    // A plain label paints its Window colour only when it fills its own background.
    box->setAutoFillBackground(true);
    QPalette white = box->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    box->setPalette(white);
    return box;
}

} // namespace lumo
