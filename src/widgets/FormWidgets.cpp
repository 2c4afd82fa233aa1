/*
 * Builds labels and a month calendar with fixed object names, and shrinks label texts to the room
 * they have. MakeDateBox goes through MakeLabel, and like MakeMonthCalendar takes its font from
 * FormFont. FitToWidth starts from the label's present font and can only shrink it, whereas
 * FitCaption starts afresh from the font it is given, so a shorter text gets its full size back.
 * Both measure against the label's current width, so the label must have its geometry first.
 */
#include "FormWidgets.h"

#include "FormLayout.h"

#include <QCalendarWidget>
#include <QFontMetrics>
#include <QLabel>

namespace lumo {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                  Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    label->setAlignment(alignment);
    return label;
}

void FitToWidth(QLabel* label)
{
    QFont font = label->font();
    const int room = label->contentsRect().width() - 2;
    // Goes down a quarter point at a time and stops at 6 points, even if the text is still too
    // wide.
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
    // Stretches of 98, 96 and so on down to 76 are tried at full size; only then does the point
    // size fall, to 6 at the least. A label 100 pixels wide with margin 2 and the default indent
    // of -1 offers 100 - 4 - 0 - 3 = 93 pixels.
    QFont fitted = font;
    for (int stretch = QFont::Unstretched - 2; !fits(fitted) && stretch >= QFont::Condensed; stretch -= 2)
        fitted.setStretch(stretch);
    while (!fits(fitted) && fitted.pointSizeF() > 6.0)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.25);
    label->setFont(fitted);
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
        // These are object names internal to Qt's calendar, so a part that is not found is passed
        // over.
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
    // A label paints no background of its own by default; without this the white set below would
    // not show.
    box->setAutoFillBackground(true);
    QPalette white = box->palette();
    white.setColor(QPalette::Window, Qt::white);
    // Set along with the white so that a dark palette's light text does not vanish on it.
    white.setColor(QPalette::WindowText, Qt::black);
    box->setPalette(white);
    return box;
}

} // namespace lumo
