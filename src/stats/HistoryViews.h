#pragma once

#include "HistoryTables.h"
#include "NumbersView.h"

#include <QLocale>

namespace lumo {

// The history view: lists from the most drawn down, with the last-drawn texts
// that it also records in MainLastDrawnText/BonusLastDrawnText. Marks the
// history loaded and no longer stale.
struct HistoryDisplay
{
    NumbersView view;
    QString windowCaption;
};
HistoryDisplay DisplayHistory(HistoryTables& tables, const QLocale& locale = QLocale());

// The overdue view: both lists from the most overdue number down.
NumbersView OverdueView(const HistoryTables& tables, const QLocale& locale = QLocale());

// The caption of the main window after a history display.
QString ResultsThruCaption(const HistoryTables& tables, const QLocale& locale = QLocale());

} // namespace lumo
