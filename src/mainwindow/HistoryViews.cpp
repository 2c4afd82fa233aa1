#include "HistoryViews.h"

#include "domain/DateText.h"

namespace lumo {

template <int N>
QList<ListRow> RankingRows(const IndexedFromOne<RankEntry, N>& ranking,
                           const IndexedFromOne<NumberStat, N>& stats, const QLocale& locale)
{
    QList<ListRow> rows;
    rows.reserve(N);
    for (int i = N; i >= 1; --i) {
        const int n = ranking[i].Number;
        rows.append({QString::number(n), QString::number(ranking[i].Count),
                     LastDrawnText(stats[n].LastDate, locale)});
    }
    return rows;
}

template QList<ListRow> RankingRows(const IndexedFromOne<RankEntry, MainNumberMax>&,
                                    const IndexedFromOne<NumberStat, MainNumberMax>&, const QLocale&);
template QList<ListRow> RankingRows(const IndexedFromOne<RankEntry, BonusNumberMax>&,
                                    const IndexedFromOne<NumberStat, BonusNumberMax>&, const QLocale&);

std::array<QString, 6> RankingBalls(const IndexedFromOne<RankEntry, MainNumberMax>& mainRanking,
                                    const IndexedFromOne<RankEntry, BonusNumberMax>& bonusRanking)
{
    std::array<QString, 6> balls;
    for (int k = 0; k < 5; ++k)
        balls[static_cast<std::size_t>(k)] = QString::number(mainRanking[MainNumberMax - k].Number);
    balls[5] = QString::number(bonusRanking[BonusNumberMax].Number);
    return balls;
}

namespace {

// The history view's rows, whose last-drawn texts are also kept, position by
// position in step with the ranking, for the printed summary.
template <int N>
QList<ListRow> RankedRowsKeepingTexts(const IndexedFromOne<RankEntry, N>& ranking,
                                      const IndexedFromOne<NumberStat, N>& stats,
                                      IndexedFromOne<QString, N>& lastDrawnTexts, const QLocale& locale)
{
    QList<ListRow> rows = RankingRows(ranking, stats, locale);
    for (int i = N; i >= 1; --i)
        lastDrawnTexts[i] = rows.at(N - i).lastDate;
    return rows;
}

} // namespace

QString ResultsThruCaption(const HistoryTables& tables, const QLocale& locale)
{
    return QStringLiteral("Lumoria - Results thru ") + ShortDateText(tables.LastGameDate, locale);
}

HistoryDisplay DisplayHistory(HistoryTables& tables, const QLocale& locale)
{
    HistoryDisplay display;
    NumbersView& view = display.view;
    view.gameCount = QStringLiteral("History Games: ") + QString::number(tables.HistoryGames);
    view.heading = QStringLiteral("Top Previous Lumoria Winners");
    view.listCaption = QStringLiteral("Previous Winners by Most Picked");
    view.mainRows =
        RankedRowsKeepingTexts(tables.MainRanking, tables.MainStats, tables.MainLastDrawnText, locale);
    view.balls = RankingBalls(tables.MainRanking, tables.BonusRanking);
    view.bonusRows =
        RankedRowsKeepingTexts(tables.BonusRanking, tables.BonusStats, tables.BonusLastDrawnText, locale);
    display.windowCaption = ResultsThruCaption(tables, locale);
    tables.HistoryStale = false;
    tables.HistoryLoaded = true;
    return display;
}

NumbersView OverdueView(const HistoryTables& tables, const QLocale& locale)
{
    NumbersView view;
    view.heading = QStringLiteral("Numbers and LB Most Overdue");
    view.listCaption = QStringLiteral("Overdue Numbers History");
    for (int k = 0; k < 5; ++k)
        view.balls[static_cast<std::size_t>(k)] = QString::number(tables.MainOverdue[k + 1].Number);
    view.balls[5] = QString::number(tables.BonusOverdue[1].Number);
    for (int i = 1; i <= MainNumberMax; ++i) {
        const OverdueEntry& entry = tables.MainOverdue[i];
        view.mainRows.append({QString::number(entry.Number), QString::number(entry.Count),
                              LastDrawnText(entry.LastDate, locale)});
    }
    for (int i = 1; i <= BonusNumberMax; ++i) {
        const OverdueEntry& entry = tables.BonusOverdue[i];
        const QDate lastDate = tables.BonusStats[entry.Number].LastDate;
        view.bonusRows.append(
            {QString::number(entry.Number), QString::number(entry.Count), LastDrawnText(lastDate, locale)});
    }
    return view;
}

} // namespace lumo
