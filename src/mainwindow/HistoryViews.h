#pragma once

#include "NumbersView.h"
#include "domain/DateText.h"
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

// The rows of a ranking (indexed by position from 1) from its last entry (the
// most drawn) down to its first, each with its number's last-drawn text from stats.
template <typename Ranking>
QList<ListRow> RankingRows(const Ranking& ranking, const NumberTable<NumberStat>& stats,
                           const QLocale& locale = QLocale())
{
    const int size = static_cast<int>(ranking.span().size());
    QList<ListRow> rows;
    rows.reserve(size);
    for (int i = size; i >= 1; --i) {
        const int n = ranking[i].Number;
        rows.append({QString::number(n), QString::number(ranking[i].Count),
                     LastDrawnText(stats[n].LastDate, locale)});
    }
    return rows;
}

// The balls of a ranked view: the mainCount most drawn main numbers, most
// drawn first, and the bonusCount most drawn bonus numbers.
template <typename MainRanking, typename BonusRanking>
QList<QString> RankingBalls(const MainRanking& mainRanking, const BonusRanking& bonusRanking, int mainCount,
                            int bonusCount)
{
    QList<QString> balls;
    const int mains = static_cast<int>(mainRanking.span().size());
    const int bonuses = static_cast<int>(bonusRanking.span().size());
    for (int k = 0; k < mainCount && k < mains; ++k)
        balls.append(QString::number(mainRanking[mains - k].Number));
    for (int k = 0; k < bonusCount && k < bonuses; ++k)
        balls.append(QString::number(bonusRanking[bonuses - k].Number));
    return balls;
}
// The six balls of a Lumoria ranked view.
template <typename MainRanking, typename BonusRanking>
QList<QString> RankingBalls(const MainRanking& mainRanking, const BonusRanking& bonusRanking)
{
    const GameRules lumoria = GameRules::Lumoria();
    return RankingBalls(mainRanking, bonusRanking, lumoria.mainCount, lumoria.bonusCount);
}

// The names of the balls a drawing of rules shows.
QList<QString> DrawingBallNames(const GameRules& rules);

// The overdue view: both lists from the most overdue number down.
NumbersView OverdueView(const HistoryTables& tables, const QLocale& locale = QLocale());

// The caption of the main window after a history display.
QString ResultsThruCaption(const HistoryTables& tables, const QLocale& locale = QLocale());

} // namespace lumo
