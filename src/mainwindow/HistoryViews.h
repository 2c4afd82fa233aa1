#pragma once

#include "NumbersView.h"
#include "stats/HistoryTables.h"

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

// The rows of a ranking from its last entry (the most drawn) down to its first,
// each with its number's last-drawn text from stats.
template <int N>
QList<ListRow> RankingRows(const IndexedFromOne<RankEntry, N>& ranking,
                           const IndexedFromOne<NumberStat, N>& stats, const QLocale& locale = QLocale());
// The six balls of a ranked view: the five most drawn main numbers, most drawn
// first, and the most drawn bonus number.
std::array<QString, 6> RankingBalls(const IndexedFromOne<RankEntry, MainNumberMax>& mainRanking,
                                    const IndexedFromOne<RankEntry, BonusNumberMax>& bonusRanking);

// The overdue view: both lists from the most overdue number down.
NumbersView OverdueView(const HistoryTables& tables, const QLocale& locale = QLocale());

// The caption of the main window after a history display.
QString ResultsThruCaption(const HistoryTables& tables, const QLocale& locale = QLocale());

} // namespace lumo
