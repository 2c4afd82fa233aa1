/*
 * Turns the figures of a set of numbers into two Qt charts, one of how often each was drawn and
 * one of how long ago. Both builders start from a themed empty chart, fill bars in the order of
 * figures.numbers, lay the expected value over them as a line, and then make axes that fit both. A
 * bar's position is its index in that list, and the number axis, the level lines and the tooltips
 * all count on it. The finished chart has no parent, so the caller must take ownership.
 */
#include "AnalysisCharts.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QLineSeries>
#include <QPen>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <limits>

namespace lumo {

namespace {

const QColor BarColour(0x2e, 0x6d, 0xb4);
const QColor OutsideColour(0xd9, 0x6c, 0x1e);
const QColor ExpectedColour(0x20, 0x20, 0x20);
const QColor ExpectedColourOnDark(0xe8, 0xe8, 0xe8);
// The last value is the alpha, about a quarter opaque, so that what lies behind the band still
// shows.
const QColor BandColour(0x7f, 0x7f, 0x7f, 0x40);

QChart* NewChart(const QString& title, bool dark)
{
    auto* chart = new QChart();
    // Before any series: a theme sets the colours of the series already there.
    chart->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// Bars stand at 0 .. N−1. Labelling every fifth number keeps the axis readable
// and quick to lay out (Qt Charts lays out every label as rich text); the table
// beside the chart and the tooltips name every number.
QCategoryAxis* NumberAxis(const NumberFigures& figures)
{
    auto* axis = new QCategoryAxis();
    axis->setTitleText(figures.kind == BallKind::Main ? QStringLiteral("Number")
                                                      : QStringLiteral("Lumo Ball"));
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const int highest = static_cast<int>(figures.numbers.size());
    // Half a step is added at each end so that the first and last bars are not cut in half.
    axis->setRange(-0.5, highest - 0.5);
    axis->append(QStringLiteral("1"), 0);
    // Number n stands at n − 1. Stopping at highest − 3 keeps the last fifth number from crowding
    // the final label: with 56 numbers the labels run 1, 5, 10 to 50, then 56, leaving out 55.
    for (int n = 5; n <= highest - 3; n += 5)
        axis->append(QString::number(n), n - 1);
    axis->append(QString::number(highest), highest - 1);
    axis->setGridLineVisible(false);
    return axis;
}

// Makes the vertical axis from start to a little above highest, in whole numbers.
QValueAxis* CountAxis(const QString& title, double highest, double start = 0)
{
    auto* axis = new QValueAxis();
    axis->setTitleText(title);
    // Leaves 8% of the height free above the tallest value, so 0 to 100 becomes 0 to 108 before
    // rounding. The minimum height of 1 keeps the range from being empty when all values are 0.
    axis->setRange(start, std::max(start + 1.0, highest + (highest - start) * 0.08));
    axis->setLabelFormat(QStringLiteral("%d"));
    // Moves the ends of the range to round tick values; the check after it keeps the axis from
    // starting below 0.
    axis->applyNiceNumbers();
    if (axis->min() < 0)
        axis->setMin(0);
    return axis;
}

// A level line across every bar.
QLineSeries* LevelLine(const QString& name, double level, qsizetype bars)
{
    auto* line = new QLineSeries();
    line->setName(name);
    line->append(-0.5, level);
    line->append(static_cast<double>(bars) - 0.5, level);
    return line;
}

// The connection holds its own copy of the texts, so the caller's list may go away, and it ends
// with the bar set. A bar without a text hides the tooltip.
void ShowToolTips(QBarSet* set, const QStringList& toolTips)
{
    QObject::connect(set, &QBarSet::hovered, set, [toolTips](bool status, int index) {
        if (status && index >= 0 && index < toolTips.size())
            QToolTip::showText(QCursor::pos(), toolTips[index]);
        else
            QToolTip::hideText();
    });
}

// The chart must already hold both axes, and the series must be in the chart before it can be
// attached to them.
void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y)
{
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

} // namespace

// With lowest 80, highest 120 and a band 20 wide, the band is under a quarter of 120 (30), so the
// axis starts at 80 − 0.25 × 40 = 70. A band 30 wide would start it at 0.
double CountAxisStart(double lowest, double highest, double bandWidth)
{
    if (highest <= 0 || bandWidth >= 0.25 * highest)
        return 0;
    return std::max(0.0, lowest - 0.25 * (highest - lowest));
}

QChart* MakeTimesDrawnChart(const NumberFigures& figures, const QStringList& toolTips, bool dark)
{
    QChart* chart =
        NewChart(QStringLiteral("Times drawn: %1").arg(BallKindName(figures.kind, figures.rules)), dark);
    auto* within = new QBarSet(QStringLiteral("Times drawn"));
    auto* outside = new QBarSet(QStringLiteral("Outside ±2 SD"));
    within->setColor(BarColour);
    within->setBorderColor(BarColour);
    outside->setColor(OutsideColour);
    outside->setBorderColor(OutsideColour);
    int highest = 0;
    // With no figures this stays at its huge start value, and the lower band edge then decides
    // where the axis starts.
    int lowest = std::numeric_limits<int>::max();
    for (const NumberFigure& figure : figures.numbers) {
        lowest = std::min(lowest, figure.count);
        const bool away = figures.outsideBand(figure);
        // Every number gets an entry in both sets, with 0 in the one that does not apply. This
        // keeps both sets' indexes in step with the numbers and tooltips, and the stacked height
        // equal to the count.
        within->append(away ? 0 : figure.count);
        outside->append(away ? figure.count : 0);
        highest = std::max(highest, figure.count);
    }
    ShowToolTips(within, toolTips);
    ShowToolTips(outside, toolTips);
    auto* bars = new QStackedBarSeries();
    bars->setBarWidth(0.8);
    bars->append(within);
    bars->append(outside);

    const qsizetype count = figures.numbers.size();
    auto* upper = LevelLine(QString(), figures.highBand(), count);
    // A count cannot be negative, so the band is cut off at 0 when two deviations reach below it.
    auto* lower = LevelLine(QString(), std::max(0.0, figures.lowBand()), count);
    auto* band = new QAreaSeries(upper, lower);
    // The area series draws its edges but does not own them.
    upper->setParent(band);
    lower->setParent(band);
    band->setName(QStringLiteral("±2 SD"));
    band->setColor(BandColour);
    band->setBorderColor(Qt::transparent);
    QLineSeries* expected = LevelLine(QStringLiteral("Expected"), figures.expectedCount, count);
    // The line's colour follows the theme, since the near-black one would be lost on a dark
    // background.
    expected->setPen(QPen(dark ? ExpectedColourOnDark : ExpectedColour, 1.5, Qt::DashLine));

    QCategoryAxis* x = NumberAxis(figures);
    // The axis has to take in the band as well as the bars, so both its ends are worked out from
    // whichever reaches further. The width passed on is that of the band as drawn, after the cut
    // at 0.
    const double top = std::max<double>(highest, figures.highBand());
    const double start = CountAxisStart(std::min<double>(lowest, std::max(0.0, figures.lowBand())), top,
                                        figures.highBand() - std::max(0.0, figures.lowBand()));
    QValueAxis* y = CountAxis(QStringLiteral("Drawn"), top, start);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    Attach(chart, band, x, y);
    Attach(chart, bars, x, y);
    Attach(chart, expected, x, y);
    return chart;
}

QChart* MakeGapChart(const NumberFigures& figures, const QStringList& toolTips, bool dark)
{
    QChart* chart = NewChart(
        QStringLiteral("Drawings since last drawn: %1").arg(BallKindName(figures.kind, figures.rules)), dark);
    auto* gaps = new QBarSet(QStringLiteral("Drawings since last drawn"));
    gaps->setColor(BarColour);
    gaps->setBorderColor(BarColour);
    int highest = 0;
    for (const NumberFigure& figure : figures.numbers) {
        gaps->append(figure.gap);
        highest = std::max(highest, figure.gap);
    }
    ShowToolTips(gaps, toolTips);
    auto* bars = new QStackedBarSeries();
    bars->setBarWidth(0.8);
    bars->append(gaps);
    QLineSeries* expected =
        LevelLine(QStringLiteral("Expected gap"), figures.expectedGap, figures.numbers.size());
    expected->setPen(QPen(dark ? ExpectedColourOnDark : ExpectedColour, 1.5, Qt::DashLine));

    QCategoryAxis* x = NumberAxis(figures);
    // No start is given, so gaps are measured from 0. The expected gap counts towards the top,
    // which keeps its line in view even when every bar is shorter.
    QValueAxis* y = CountAxis(QStringLiteral("Gap"), std::max<double>(highest, figures.expectedGap));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    Attach(chart, bars, x, y);
    Attach(chart, expected, x, y);
    return chart;
}

} // namespace lumo
