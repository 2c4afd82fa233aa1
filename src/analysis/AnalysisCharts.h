#pragma once

#include "NumberFigures.h"

#include <QStringList>

class QChart;

namespace lumo {

// Bars of every number's times drawn (numbers outside ±2 standard deviations
// in a colour of their own), the expected count as a line and the ±2 SD band
// around it. Pointing at a bar shows toolTips[number − 1].
QChart* MakeTimesDrawnChart(const NumberFigures& figures, const QStringList& toolTips);

// Bars of every number's drawings since last drawn, with the expected gap as a line.
QChart* MakeGapChart(const NumberFigures& figures, const QStringList& toolTips);

} // namespace lumo
