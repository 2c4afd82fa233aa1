/*
 * Builds the texts of the history and overdue views from tables that are already ordered; nothing
 * is counted or sorted here. Rankings are read from their last position down and overdue tables
 * from position 1 up, so both views start with the entry of most interest. DisplayHistory also
 * writes to the tables, recording the last-drawn texts and the loaded and stale flags, while
 * OverdueView only reads them.
 */
#include "HistoryViews.h"

#include "DateText.h"

namespace lumo {

namespace {

template <int N>
QList<ListRow> RankedRows(const IndexedFromOne<RankEntry, N>& ranking, const IndexedFromOne<NumberStat, N>& stats,
                          IndexedFromOne<QString, N>& lastDrawnTexts, const QLocale& locale)
{
    QList<ListRow> rows;
    rows.reserve(N);
    // Position and number are different indices here: if the entry at position N is number 7, its
    // date comes from stats[7], but its text is stored at lastDrawnTexts[N]. The recorded texts
    // therefore follow the ranking and not the numbers.
    for (int i = N; i >= 1; --i) {
        const int n = ranking[i].Number;
        lastDrawnTexts[i] = LastDrawnText(stats[n].LastDate, locale);
        rows.append({QString::number(n), QString::number(ranking[i].Count), lastDrawnTexts[i]});
    }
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
    view.games = QStringLiteral("History Games: ") + QString::number(tables.HistoryGames);
    view.label7 = QStringLiteral("Top Previous Lumoria Winners");
    view.label8 = QStringLiteral("Previous Winners by Most Picked");
    view.mainRows = RankedRows(tables.MainRanking, tables.MainStats, tables.MainLastDrawnText, locale);
    // The five highest positions fill the first five balls, from MainNumberMax down to
    // MainNumberMax - 4; the sixth is the top bonus number.
    for (int k = 0; k < 5; ++k)
        view.balls[static_cast<std::size_t>(k)] = QString::number(tables.MainRanking[MainNumberMax - k].Number);
    view.balls[5] = QString::number(tables.BonusRanking[BonusNumberMax].Number);
    view.bonusRows = RankedRows(tables.BonusRanking, tables.BonusStats, tables.BonusLastDrawnText, locale);
    display.windowCaption = ResultsThruCaption(tables, locale);
    tables.HistoryStale = false;
    tables.HistoryLoaded = true;
    return display;
}

NumbersView OverdueView(const HistoryTables& tables, const QLocale& locale)
{
    NumbersView view;
    view.label7 = QStringLiteral("Numbers and LB Most Overdue");
    view.label8 = QStringLiteral("Overdue Numbers History");
    // The overdue order rises by date, so position 1 holds the number unseen for longest, or one
    // never drawn.
    for (int k = 0; k < 5; ++k)
        view.balls[static_cast<std::size_t>(k)] = QString::number(tables.MainOverdue[k + 1].Number);
    view.balls[5] = QString::number(tables.BonusOverdue[1].Number);
    for (int i = 1; i <= MainNumberMax; ++i) {
        const OverdueEntry& entry = tables.MainOverdue[i];
        view.mainRows.append(
            {QString::number(entry.Number), QString::number(entry.Count), LastDrawnText(entry.LastDate, locale)});
    }
    for (int i = 1; i <= BonusNumberMax; ++i) {
        const OverdueEntry& entry = tables.BonusOverdue[i];
        // Looked up by the entry's number, because its position in the overdue order says nothing
        // about its place in BonusStats.
        const QDate lastDate = tables.BonusStats[entry.Number].LastDate;
        view.bonusRows.append(
            {QString::number(entry.Number), QString::number(entry.Count), LastDrawnText(lastDate, locale)});
    }
    return view;
}

} // namespace lumo
