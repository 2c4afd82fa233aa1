#pragma once

#include "NumberFigures.h"

#include <QStringList>

class QChart;

namespace lumo {

// Bars of every number's times drawn (numbers outside ±2 standard deviations
// in a colour of their own), the expected count as a line and the ±2 SD band
// around it. Pointing at a bar shows toolTips[number − 1].
// dark: drawn in Qt Charts' dark theme, for a window with a dark palette.
// The count axis starts at 0 unless that would squeeze the band into a sliver.
QChart* MakeTimesDrawnChart(const NumberFigures& figures, const QStringList& toolTips, bool dark = false);

// Bars of every number's drawings since last drawn, with the expected gap as a line.
QChart* MakeGapChart(const NumberFigures& figures, const QStringList& toolTips, bool dark = false);

// The lowest value of the count axis of a times-drawn chart whose bars and band
// reach from lowest to highest: 0, or where the band would take less than a
// quarter of the axis from 0, a little below lowest.
double CountAxisStart(double lowest, double highest, double bandWidth);

} // namespace lumo
