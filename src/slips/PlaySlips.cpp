/*
 * Turns a request of tickets into printed pages, either as slips with circled numbers or as a
 * plain list in columns. The work has two halves: layout computes rectangles and strings in
 * points, measured from the top left of the page, and painting draws that layout without deciding
 * positions of its own. A request is first checked by PlaySlipsProblem(), then laid out by
 * LayOutPlaySlips(), and RenderPlaySlips() paints the result page by page. SavePlaySlipsPdf()
 * wraps that path with checks of the target file and returns the number of pages. The width
 * functions and the layout functions use the same constants, so a change to one spacing has to be
 * followed through both.
 */
#include "PlaySlips.h"

#include "domain/GameRules.h"
#include "store/HistoryStore.h"
#include "store/OutputTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace lumo {

namespace {

// ---- The slip's measures, in points ----------------------------------------
constexpr double FooterHeight = 14;
// The footer and this gap are taken off the printable height before rows are counted, 20 points
// together, so the body does not run into the page number.
constexpr double FooterGap = 6;
constexpr double SlipPadding = 8;
constexpr double SlipGapX = 14;
constexpr double SlipGapY = 10;
constexpr double TitleHeight = 16;
constexpr double DatesHeight = 12;
constexpr double CaptionHeight = 10;
constexpr double HeadingHeight = TitleHeight + DatesHeight + CaptionHeight;
constexpr double LetterWidth = 16;
// The circles: 32 points across, numbers in 16 point bold, so that a
// two-digit number reads at arm's length and is copied without a doubt.
constexpr double BallDiameter = 32;
// Measured from the left edge of one circle to the left edge of the next, which leaves 4 points
// between circles of 32.
constexpr double BallPitch = 36;
constexpr double BallPointSize = 16;
constexpr double AnyPointSize = 9;
// Added on top of the 4 points that already follow the last main circle, so the first bonus circle
// stands 10 points away from it.
constexpr double LumoGap = 6;
constexpr double RowHeight = 35;
// A row takes 35 points but its circle only 32, so the last row ends in 3 unused points; with 4
// taken off the bottom padding, the last circle ends 7 points above the slip's edge.
constexpr double SlipHeight = SlipPadding + HeadingHeight + TicketsPerSlip * RowHeight + SlipPadding - 4;

// The width of the bonus circles, after the gap that sets them apart; none
// for a game whose tickets pick no bonus number.
double BonusBoxesWidth(const GameRules& rules)
{
    const int bonus = rules.ticketBonusCount();
    // The last circle counts with its diameter, not its pitch, as no circle follows it: two bonus
    // numbers give 6 + 36 + 32 = 74 points, one gives 38.
    return bonus == 0 ? 0 : LumoGap + (bonus - 1) * BallPitch + BallDiameter;
}

// The narrowest slip that holds a full row, used to decide how many slips fit side by side. Five
// main numbers and one bonus number need 8 + 16 + 180 + 38 + 8 = 250 points. The slips are then
// widened to share the whole printable width.
double SlipMinWidth(const GameRules& rules)
{
    return SlipPadding + LetterWidth + rules.mainCount * BallPitch + BonusBoxesWidth(rules) + SlipPadding;
}
// Room kept at the right end of the title line for the slip number, or for the ticket count on a
// list page.
constexpr double SlipNumberWidth = 70;

// ---- The plain list ---------------------------------------------------------
constexpr double ListHeadingHeight = TitleHeight + DatesHeight + 6;
constexpr double LineHeight = 15;
constexpr double LinePointSize = 10.5;
constexpr double NumberCellWidth = 36;
constexpr double MainCellWidth = 22;
constexpr double LumoCellWidth = 46;
constexpr double SecondBonusWidth = 18;
constexpr double CellGap = 8;

// The first bonus number shares its 46 points with the prefix and each further one adds 18, so two
// bonus numbers take 64 points.
double BonusCellWidth(const GameRules& rules)
{
    const int bonus = rules.ticketBonusCount();
    return bonus == 0 ? 0 : LumoCellWidth + (bonus - 1) * SecondBonusWidth;
}

// Has to add up to the steps LayOutLine() takes, because the column count and the column positions
// are derived from it. Five main numbers and one bonus number give 36 + 8 + 110 + 8 + 46 = 208
// points.
double LineWidth(const GameRules& rules)
{
    return NumberCellWidth + CellGap + rules.mainCount * MainCellWidth + CellGap + BonusCellWidth(rules);
}

// The bonus numbers of a ticket as the list prints them: Lumoria's "LB 9",
// another game's "S 3 11" (its bonus name's initial); "any" in place of numbers
// the ticket leaves open.
QString BonusCellText(const Pick& ticket, const GameRules& rules)
{
    // Open places are dropped one by one, so "any" appears when no number is left; a ticket with
    // some numbers picked shows just those.
    QStringList numbers;
    for (int n : ticket.bonus) {
        if (n != NoLumoBall)
            numbers.append(QString::number(n));
    }
    const QString shown = numbers.isEmpty() ? QStringLiteral("any") : numbers.join(QLatin1Char(' '));
    return (rules.isLumoria() ? QStringLiteral("LB") : rules.bonusName.left(1)) + QLatin1Char(' ') + shown;
}
constexpr double ListColumnGap = 24;

// The text for a single circle: unlike the list's cell, each open place gets its own "any".
QString LumoBallText(int bonus)
{
    return bonus == NoLumoBall ? QStringLiteral("any") : QString::number(bonus);
}

// How many items of size fit side by side in length with gap between them (at least one).
int FitCount(double length, double size, double gap)
{
    // n items need n sizes but only n - 1 gaps, so one gap is added to the length before dividing:
    // 540 points hold (540 + 14) / (250 + 14) = 2.09, that is 2 slips. The tiny addend keeps an
    // exact fit from being rounded down to one item fewer. The minimum of one keeps callers from
    // dividing by zero, even if that one item is larger than the space.
    return std::max(1, static_cast<int>(std::floor((length + gap) / (size + gap) + 1e-9)));
}

SlipText Text(const QRectF& rect, const QString& text, double pointSize, bool bold = false,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    return SlipText{rect, text, pointSize, bold, alignment};
}

// The title line: the label (or what the page is) left, extra right.
QList<SlipText> TitleAndDates(const QRectF& area, const QString& title, const QString& right,
                              const QString& dates)
{
    QList<SlipText> texts;
    // Without a right-hand text the title gets the full width. Missing dates leave their line
    // blank rather than moving anything up, since the callers reserve the heading's height by
    // constants.
    const double rightWidth = right.isEmpty() ? 0 : SlipNumberWidth;
    texts.append(
        Text(QRectF(area.left(), area.top(), area.width() - rightWidth, TitleHeight), title, 12, true));
    if (!right.isEmpty())
        texts.append(Text(QRectF(area.right() - rightWidth, area.top(), rightWidth, TitleHeight), right, 9,
                          false, Qt::AlignRight | Qt::AlignVCenter));
    if (!dates.isEmpty())
        texts.append(
            Text(QRectF(area.left(), area.top() + TitleHeight, area.width(), DatesHeight), dates, 9));
    return texts;
}

// Places one slip inside rect, working from the left edge inwards, so any width beyond
// SlipMinWidth() stays blank at the right of the rows. Each row remembers the index of its ticket
// in the request, not its position on the slip.
Slip LayOutSlip(const PlaySlipsRequest& request, const QRectF& rect, int slipIndex, int slipCount,
                const QString& dates)
{
    Slip slip;
    slip.rect = rect;
    const QRectF inner = rect.adjusted(SlipPadding, SlipPadding, -SlipPadding, -SlipPadding);
    const GameRules& rules = request.rules;
    const QString title = request.label.trimmed().isEmpty() ? rules.gameName : request.label.trimmed();
    slip.heading =
        TitleAndDates(inner, title, QStringLiteral("Slip %1 of %2").arg(slipIndex + 1).arg(slipCount), dates);
    const double captionTop = inner.top() + TitleHeight + DatesHeight;
    const double ballsLeft = inner.left() + LetterWidth;
    const int mainCount = rules.mainCount;
    const int bonusCount = rules.ticketBonusCount();
    // Follows the same sums as SlipMinWidth(): with five main numbers the bonus circles start 186
    // points right of the first main circle.
    const double lumoLeft = ballsLeft + mainCount * BallPitch + LumoGap;
    slip.heading.append(
        Text(QRectF(ballsLeft, captionTop, mainCount * BallPitch - (BallPitch - BallDiameter), CaptionHeight),
             rules.isLumoria()
                 ? QStringLiteral("Five numbers 1–56")
                 : QStringLiteral("%1 numbers %2–%3").arg(mainCount).arg(rules.mainLow).arg(rules.mainHigh),
             7.5, false, Qt::AlignCenter));
    // The caption reaches 6 points past the circles on both sides, as its text may be wider than a
    // single circle: 44 points over one circle of 32. It still begins 4 points after the main
    // caption ends.
    if (bonusCount > 0)
        slip.heading.append(Text(
            QRectF(lumoLeft - 6, captionTop, BonusBoxesWidth(rules) - LumoGap + 12, CaptionHeight),
            rules.isLumoria()
                ? QStringLiteral("LB")
                : QStringLiteral("%1 %2–%3").arg(rules.bonusName).arg(rules.bonusLow).arg(rules.bonusHigh),
            7.5, true, Qt::AlignCenter));
    const int first = slipIndex * TicketsPerSlip;
    // The last slip may be partly filled; it then has fewer rows but keeps the full slip height.
    const int count = std::min<int>(TicketsPerSlip, static_cast<int>(request.tickets.size()) - first);
    for (int r = 0; r < count; ++r) {
        const Pick& ticket = request.tickets[first + r];
        const double top = captionTop + CaptionHeight + r * RowHeight;
        SlipRow row;
        row.ticket = first + r;
        row.letter =
            Text(QRectF(inner.left(), top, LetterWidth, BallDiameter), QString(QChar(u'A' + r)), 13, true);
        // The game's count drives this loop, not the ticket's, so the number of circles matches
        // the width that was reserved. PlaySlipsProblem() is what makes sure that the ticket has
        // that many main numbers.
        for (int b = 0; b < mainCount; ++b)
            row.mains.append(Text(QRectF(ballsLeft + b * BallPitch, top, BallDiameter, BallDiameter),
                                  QString::number(ticket.main.value(b)), BallPointSize, true,
                                  Qt::AlignCenter));
        for (int b = 0; b < bonusCount; ++b)
            row.bonus.append(Text(QRectF(lumoLeft + b * BallPitch, top, BallDiameter, BallDiameter),
                                  LumoBallText(ticket.bonus.value(b)),
                                  ticket.bonus.value(b) == NoLumoBall ? AnyPointSize : BallPointSize, true,
                                  Qt::AlignCenter));
        slip.rows.append(row);
    }
    return slip;
}

// Builds one list line by moving x from cell to cell. Numbers are aligned to the right of their
// cells, so units stand under units from line to line.
ListLine LayOutLine(const Pick& ticket, const GameRules& rules, int index, QPointF topLeft)
{
    ListLine line;
    line.ticket = index;
    line.rect = QRectF(topLeft, QSizeF(LineWidth(rules), LineHeight));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    double x = topLeft.x();
    line.cells.append(Text(QRectF(x, topLeft.y(), NumberCellWidth, LineHeight),
                           QStringLiteral("%1.").arg(index + 1), LinePointSize, false, right));
    x += NumberCellWidth + CellGap;
    for (int n : ticket.main) {
        line.cells.append(Text(QRectF(x, topLeft.y(), MainCellWidth, LineHeight), QString::number(n),
                               LinePointSize, true, right));
        x += MainCellWidth;
    }
    x += CellGap;
    if (rules.ticketBonusCount() > 0)
        line.cells.append(Text(QRectF(x, topLeft.y(), BonusCellWidth(rules), LineHeight),
                               BonusCellText(ticket, rules), LinePointSize, true, right));
    return line;
}

// Runs after all pages exist, because each footer names the total. A layout without pages is left
// as it is.
void AddFooters(PlaySlipsLayout& layout)
{
    const QRectF& printable = layout.printable;
    const auto total = layout.pages.size();
    for (qsizetype p = 0; p < total; ++p)
        layout.pages[p].footer =
            Text(QRectF(printable.left(), printable.bottom() - FooterHeight, printable.width(), FooterHeight),
                 QStringLiteral("Page %1 of %2").arg(p + 1).arg(total), 9, false, Qt::AlignCenter);
}

// The size is chosen so that one font point becomes one unit of the painter, which is a point
// after scaling. At 600 dots per inch, 16 points become 16 * 72 / 600 = 1.92, which is 16 device
// pixels, and the painter's scale then enlarges these to 16 real points.
QFont FontFor(const SlipText& text, const QPaintDevice* device)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // The painter is scaled to points: a font of n device points would be
    // scaled again, so its size is given in points of the unscaled device.
    font.setPointSizeF(text.pointSize * 72.0 / device->logicalDpiY());
    font.setBold(text.bold);
    return font;
}

// Draws one text inside its box: too long a text is shortened with an ellipsis, and the clip cuts
// off what still sticks out. The clip is undone by restore(), while the font stays set, so each
// call sets its own. The colour is that of the pen the caller left behind.
void Paint(QPainter& painter, const SlipText& text)
{
    if (text.text.isEmpty())
        return;
    painter.setFont(FontFor(text, painter.device()));
    // Measured on the painter's own device, so that widths come out in the same units as the box
    // and the shortening happens at the right place.
    const QFontMetricsF metrics(painter.font(), painter.device());
    painter.save();
    painter.setClipRect(text.rect);
    painter.drawText(text.rect, static_cast<int>(text.alignment),
                     metrics.elidedText(text.text, Qt::ElideRight, text.rect.width()));
    painter.restore();
}

// The circle is filled first and the number drawn over it; the other order would hide the number.
// Bonus circles get a thicker line and a grey fill, so they can be told apart without colour. The
// inset of 0.7 is half of the thicker pen.
void PaintBall(QPainter& painter, const SlipText& ball, bool lumo)
{
    painter.setPen(QPen(Qt::black, lumo ? 1.4 : 0.9));
    painter.setBrush(lumo ? QColor(225, 225, 225) : QColor(Qt::white));
    // Inset by half the pen, so the stroke stays inside the ball's box.
    painter.drawEllipse(ball.rect.adjusted(0.7, 0.7, -0.7, -0.7));
    painter.setBrush(Qt::NoBrush);
    Paint(painter, ball);
}

void PaintPage(QPainter& painter, const SlipsPage& page)
{
    for (const SlipText& text : page.heading)
        Paint(painter, text);
    for (const Slip& slip : page.slips) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(slip.rect.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        for (const SlipText& text : slip.heading)
            Paint(painter, text);
        for (const SlipRow& row : slip.rows) {
            Paint(painter, row.letter);
            for (const SlipText& ball : row.mains)
                PaintBall(painter, ball, false);
            for (const SlipText& ball : row.bonus)
                PaintBall(painter, ball, true);
        }
    }
    // The circles leave their own pen width behind, so the pen is set again before the lines and
    // the footer.
    painter.setPen(QPen(Qt::black, 1));
    for (const ListLine& line : page.lines)
        for (const SlipText& cell : line.cells)
            Paint(painter, cell);
    Paint(painter, page.footer);
}

} // namespace

// Returns the first problem found as a sentence for the user, or an empty string if the request
// can be printed. Tickets are checked in order and named by their number counted from 1.
// RenderPlaySlips() and SavePlaySlipsPdf() both call it before they touch their output.
QString PlaySlipsProblem(const PlaySlipsRequest& request)
{
    if (request.tickets.isEmpty())
        return QStringLiteral("There are no tickets to print.");
    const GameRules& rules = request.rules;
    const int bonusCount = rules.ticketBonusCount();
    for (qsizetype i = 0; i < request.tickets.size(); ++i) {
        const Pick& ticket = request.tickets[i];
        // A sorted copy brings equal numbers together, so one look at neighbours finds duplicates:
        // 7, 3, 7 becomes 3, 7, 7. The ticket keeps its own order. An empty list passes both tests
        // below and is caught by the size comparison.
        QList<int> mains(ticket.main.begin(), ticket.main.end());
        std::sort(mains.begin(), mains.end());
        const bool distinct = std::adjacent_find(mains.begin(), mains.end()) == mains.end();
        const bool inRange =
            std::all_of(mains.begin(), mains.end(), [&rules](int n) { return rules.isMain(n); });
        // The bonus numbers: all of them, or none (left to the counter).
        QList<int> bonus(ticket.bonus.begin(), ticket.bonus.end());
        // With the open places removed, a game with two bonus numbers accepts none or two
        // different ones, but not one. For a game without bonus numbers, any number left over is
        // refused.
        bonus.removeAll(NoLumoBall);
        std::sort(bonus.begin(), bonus.end());
        const bool bonusFits =
            bonus.isEmpty() ||
            (bonus.size() == bonusCount && std::adjacent_find(bonus.begin(), bonus.end()) == bonus.end() &&
             std::all_of(bonus.begin(), bonus.end(),
                         [&rules](int n) { return n >= rules.bonusLow && n <= rules.bonusHigh; }));
        if (rules.isLumoria() && (!distinct || !inRange || mains.size() != rules.mainCount || !bonusFits))
            return QStringLiteral("Ticket %1 is not five different main numbers from 1 to %2 and a Lumo Ball "
                                  "from 1 to %3.")
                .arg(i + 1)
                .arg(rules.mainHigh)
                .arg(rules.bonusHigh);
        if (!distinct || !inRange || mains.size() != rules.mainCount || !bonusFits) {
            const QString bonusText = bonusCount == 0
                                          ? QString()
                                          : QStringLiteral(" and %1 different %2 numbers from %3 to %4")
                                                .arg(bonusCount)
                                                .arg(rules.bonusName)
                                                .arg(rules.bonusLow)
                                                .arg(rules.bonusHigh);
            return QStringLiteral("Ticket %1 is not %2 different main numbers from %3 to %4%5.")
                .arg(i + 1)
                .arg(rules.mainCount)
                .arg(rules.mainLow)
                .arg(rules.mainHigh)
                .arg(bonusText);
        }
    }
    // A request without a valid date prints no dates, so the number of drawings is not checked
    // either.
    if (request.firstDate.isValid()) {
        if (!rules.isDrawingDay(request.firstDate))
            return rules.drawDays == TuesdayAndFriday
                       ? QStringLiteral("The first drawing date %1 is not a Tuesday or a Friday.")
                             .arg(request.firstDate.toString(Qt::ISODate))
                       : QStringLiteral("The first drawing date %1 is not a drawing day of %2 (%3).")
                             .arg(request.firstDate.toString(Qt::ISODate), rules.gameName,
                                  DrawDaysText(rules.drawDays));
        if (request.drawings < 1 || request.drawings > MaxSlipDrawings)
            return QStringLiteral("The number of drawings must be from 1 to %1, not %2.")
                .arg(MaxSlipDrawings)
                .arg(request.drawings);
    }
    return QString();
}

// Counts the first drawing as number one, so the loop takes drawings - 1 steps. The extra day
// moves off the drawing just counted: with Tuesday and Friday drawings, three from a Tuesday go
// Tuesday, Friday, Tuesday. One drawing or fewer returns the first date.
QDate LastDrawingPlayed(QDate first, int drawings, const GameRules& rules)
{
    QDate date = first;
    for (int i = 1; i < drawings; ++i)
        date = rules.nextDrawingDay(date.addDays(1));
    return date;
}

QString DrawingDatesText(const PlaySlipsRequest& request)
{
    if (!request.firstDate.isValid())
        return QString();
    // English day and month names whatever the locale, as every other text of the slip.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString format = QStringLiteral("ddd d MMM yyyy");
    const QString first = english.toString(request.firstDate, format);
    if (request.drawings <= 1)
        return QStringLiteral("%1: 1 drawing").arg(first);
    // The two dates are filled in by one call, and the count then takes the remaining place, %3.
    return QStringLiteral("%1 to %2: %3 drawings")
        .arg(first,
             english.toString(LastDrawingPlayed(request.firstDate, request.drawings, request.rules), format))
        .arg(request.drawings);
}

// Margins are in points and taken off all four sides; the work is done by the overload that takes
// rectangles.
PlaySlipsLayout LayOutPlaySlips(const PlaySlipsRequest& request, const QPageSize& pageSize,
                                double marginPoints)
{
    const QRectF page(QPointF(0, 0), pageSize.size(QPageSize::Point));
    return LayOutPlaySlips(request, page,
                           page.adjusted(marginPoints, marginPoints, -marginPoints, -marginPoints));
}

// Computes every page without painting, and does not check the request itself. No tickets give no
// pages. Positions include the page margins, which RenderPlaySlips() later subtracts.
PlaySlipsLayout LayOutPlaySlips(const PlaySlipsRequest& request, const QRectF& pageRect,
                                const QRectF& printable)
{
    PlaySlipsLayout layout;
    layout.page = pageRect;
    layout.printable = printable;
    layout.ballDiameter = BallDiameter;
    const int ticketCount = static_cast<int>(request.tickets.size());
    const QString dates = DrawingDatesText(request);
    const double bodyHeight = printable.height() - FooterHeight - FooterGap;

    if (request.mode == SlipMode::Slips) {
        const int columns = FitCount(printable.width(), SlipMinWidth(request.rules), SlipGapX);
        const int rows = FitCount(bodyHeight, SlipHeight, SlipGapY);
        // The gaps between columns are taken off first and the rest is shared equally: two columns
        // in 540 points are (540 - 14) / 2 = 263 points wide each.
        const double width = (printable.width() - (columns - 1) * SlipGapX) / columns;
        // Rounded up, so tickets beyond the last full slip still get a slip of their own.
        const int slipCount = (ticketCount + TicketsPerSlip - 1) / TicketsPerSlip;
        for (int s = 0; s < slipCount; ++s) {
            // With 2 columns and 3 rows, slip index 7 gives 7 % 6 = 1: the second page, first row,
            // right column. Index 0 on a page is what starts that page, so last() below is valid
            // from the first slip on.
            const int onPage = s % (columns * rows);
            if (onPage == 0)
                layout.pages.append(SlipsPage());
            // Across first, as a reader reads the page.
            const QRectF rect(printable.left() + (onPage % columns) * (width + SlipGapX),
                              printable.top() + (onPage / columns) * (SlipHeight + SlipGapY), width,
                              SlipHeight);
            layout.pages.last().slips.append(LayOutSlip(request, rect, s, slipCount, dates));
        }
    } else {
        const double lineWidth = LineWidth(request.rules);
        const int columns = FitCount(printable.width(), lineWidth, ListColumnGap);
        // A printable height of 720 points leaves 700 for the body and 666 under the heading,
        // which is 44 lines of 15 points.
        const int perColumn = FitCount(bodyHeight - ListHeadingHeight, LineHeight, 0);
        const QString title = request.label.trimmed().isEmpty()
                                  ? QStringLiteral("%1 tickets").arg(request.rules.gameName)
                                  : QStringLiteral("%1: tickets").arg(request.label.trimmed());
        const QString count =
            ticketCount == 1 ? QStringLiteral("1 ticket") : QStringLiteral("%1 tickets").arg(ticketCount);
        for (int t = 0; t < ticketCount; ++t) {
            const int onPage = t % (columns * perColumn);
            if (onPage == 0) {
                layout.pages.append(SlipsPage());
                layout.pages.last().heading = TitleAndDates(printable, title, count, dates);
            }
            // Down the first column, then down the next.
            const QPointF topLeft(printable.left() + (onPage / perColumn) * (lineWidth + ListColumnGap),
                                  printable.top() + ListHeadingHeight + (onPage % perColumn) * LineHeight);
            layout.pages.last().lines.append(LayOutLine(request.tickets[t], request.rules, t, topLeft));
        }
    }
    AddFooters(layout);
    return layout;
}

// Paints on a device whose page layout is already set, since the page size and margins are read
// from it. The request is checked before painting begins, so a bad one leaves the device
// untouched.
Status RenderPlaySlips(const PlaySlipsRequest& request, QPagedPaintDevice* device)
{
    if (const QString problem = PlaySlipsProblem(request); !problem.isEmpty())
        return Status::failure(problem);
    const QPageLayout pageLayout = device->pageLayout();
    const PlaySlipsLayout layout =
        LayOutPlaySlips(request, pageLayout.fullRectPoints(), pageLayout.paintRectPoints());
    QPainter painter;
    if (!painter.begin(device))
        return Status::failure(QStringLiteral("The page cannot be painted on."));
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter starts at the top left of the printable area, in device pixels.
    painter.scale(device->logicalDpiX() / 72.0, device->logicalDpiY() / 72.0);
    // The layout counts from the corner of the page but the painter from the printable area, so
    // the margin is subtracted. This comes after scale(), so the shift is in points: with a margin
    // of 36, x = 36 lands on device pixel 0.
    painter.translate(-layout.printable.topLeft());
    for (qsizetype p = 0; p < layout.pages.size(); ++p) {
        // Beginning to paint already provides the first page, so a new one is asked for from the
        // second on.
        if (p > 0 && !device->newPage()) {
            painter.end();
            return Status::failure(QStringLiteral("A new page could not be started."));
        }
        PaintPage(painter, layout.pages[p]);
    }
    // Ended explicitly rather than by the destructor, so that a failure to finish can be reported.
    if (!painter.end())
        return Status::failure(QStringLiteral("The pages could not be finished."));
    return Status();
}

// Compares the file name alone, in whatever folder it lies and ignoring case, so a spelling in
// other capitals is refused too.
QString SlipsTargetProblem(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("\"%1\" is a folder: choose the PDF file to write.")
            .arg(QDir::toNativeSeparators(path));
    for (const char* historyName : {HistoryStore::DatabaseName, HistoryStore::BackupName})
        if (info.fileName().compare(QLatin1String(historyName), Qt::CaseInsensitive) == 0)
            return QStringLiteral(
                       "\"%1\" is named as the history file or its backup: the play slips are never "
                       "written there. Choose another name.")
                .arg(QDir::toNativeSeparators(path));
    return QString();
}

// The checks run from the request to the target, and their messages are returned as they are;
// failures while writing are wrapped with the path. On success the value is the number of pages.
Expected<int> SavePlaySlipsPdf(const PlaySlipsRequest& request, const QPageSize& pageSize,
                               const QString& path)
{
    if (const QString problem = PlaySlipsProblem(request); !problem.isEmpty())
        return Expected<int>::failure(problem);
    if (const QString problem = SlipsTargetProblem(path); !problem.isEmpty())
        return Expected<int>::failure(problem);
    if (const Status refused = CheckOutputTarget(path); !refused)
        return Expected<int>::failure(refused.error());
    // Path and reason are filled in by one call, so a "%2" inside a file name is not taken for a
    // placeholder.
    const auto failed = [&](const QString& reason) {
        return Expected<int>::failure(QStringLiteral("The play slips could not be saved as \"%1\": %2")
                                          .arg(QDir::toNativeSeparators(path), reason));
    };
    // The callback reports success by an empty string. The writer lives inside it, so it is
    // destroyed before SaveOutput() continues with the file.
    const QString reason = SaveOutput(path, [&request, &pageSize](QSaveFile& file) {
        QPdfWriter writer(&file);
        writer.setTitle(request.mode == SlipMode::Slips ? QStringLiteral("Play Slips")
                                                        : QStringLiteral("Tickets"));
        writer.setCreator(QStringLiteral("Lumoria"));
        writer.setResolution(600);
        writer.setPageLayout(
            QPageLayout(pageSize, QPageLayout::Portrait,
                        QMarginsF(DefaultSlipMargin, DefaultSlipMargin, DefaultSlipMargin, DefaultSlipMargin),
                        QPageLayout::Point));
        const Status painted = RenderPlaySlips(request, &writer);
        return painted ? QString() : painted.error();
    });
    if (!reason.isEmpty())
        return failed(reason);
    // The page count comes from laying the request out again. Size, orientation and margins have
    // to stay the same as those given to the writer above, or the number returned could differ
    // from the pages in the file.
    const QPageLayout pageLayout(
        pageSize, QPageLayout::Portrait,
        QMarginsF(DefaultSlipMargin, DefaultSlipMargin, DefaultSlipMargin, DefaultSlipMargin),
        QPageLayout::Point);
    return static_cast<int>(
        LayOutPlaySlips(request, pageLayout.fullRectPoints(), pageLayout.paintRectPoints()).pages.size());
}

} // namespace lumo
