/*
 * Builds what the main window shows for the history and overdue views, as plain texts and rows
 * with no widgets involved. DisplayHistory also writes to the tables: it records the last-drawn
 * texts and sets the loaded and stale flags, so it belongs after a successful load. OverdueView
 * only reads them. Rankings run from least to most drawn and are walked backwards, while the
 * overdue tables are walked forwards.
 */
#include "HistoryViews.h"

#include "domain/DateText.h"

namespace lumo {

QList<QString> DrawingBallNames(const GameRules& rules)
{
    // Lumoria's names, made once: every history view shows them.
    static const QList<QString> lumoria = [] {
        const GameRules game = GameRules::Lumoria();
        return BallNames(game.mainCount, game.bonusCount, game.bonusName);
    }();
    if (rules.isLumoria())
        return lumoria;
    // A game without a bonus passes 0, whatever its bonusCount holds, so no bonus names are made.
    return BallNames(rules.mainCount, rules.hasBonus() ? rules.bonusCount : 0, rules.bonusName);
}

namespace {

// The history view's rows, whose last-drawn texts are also kept, position by
// position in step with the ranking, for the printed summary.
QList<ListRow> RankedRowsKeepingTexts(const NumberTable<RankEntry>& ranking,
                                      const NumberTable<NumberStat>& stats,
                                      NumberTable<QString>& lastDrawnTexts, const QLocale& locale)
{
    QList<ListRow> rows = RankingRows(ranking, stats, locale);
    const int size = ranking.size();
    // The text table is rebuilt only when its bounds differ from 1 to size, as after a switch to a
    // game with another count of numbers.
    if (lastDrawnTexts.size() != size || lastDrawnTexts.first() != 1)
        lastDrawnTexts.reset(1, size);
    // Rows run opposite to the ranking. With 3 entries, position 3 takes rows.at(0), the most
    // drawn, and position 1 takes rows.at(2).
    for (int i = size; i >= 1; --i)
        lastDrawnTexts[i] = rows.at(size - i).lastDate;
    return rows;
}

} // namespace

QString ResultsThruCaption(const HistoryTables& tables, const QLocale& locale)
{
    return tables.rules.gameName + QStringLiteral(" - Results thru ") +
           ShortDateText(tables.LastGameDate, locale);
}

HistoryDisplay DisplayHistory(HistoryTables& tables, const QLocale& locale)
{
    const GameRules& rules = tables.rules;
    HistoryDisplay display;
    NumbersView& view = display.view;
    view.gameCount = QStringLiteral("History Games: ") + QString::number(tables.HistoryGames);
    view.heading = rules.isLumoria()
                       ? QStringLiteral("Top Previous Lumoria Winners")
                       : QStringLiteral("Top Previous ") + rules.gameName + QStringLiteral(" Winners");
    view.listCaption = QStringLiteral("Previous Winners by Most Picked");
    view.mainRows =
        RankedRowsKeepingTexts(tables.MainRanking, tables.MainStats, tables.MainLastDrawnText, locale);
    view.balls = RankingBalls(tables.MainRanking, tables.BonusRanking, rules.mainCount,
                              rules.hasBonus() ? rules.bonusCount : 0);
    view.ballNames = DrawingBallNames(rules);
    view.bonusRows =
        RankedRowsKeepingTexts(tables.BonusRanking, tables.BonusStats, tables.BonusLastDrawnText, locale);
    display.windowCaption = ResultsThruCaption(tables, locale);
    // The only place in these sources that clears the stale flag; LumoForm::reloadHistory reads it
    // to learn whether a reload got this far.
    tables.HistoryStale = false;
    tables.HistoryLoaded = true;
    return display;
}

NumbersView OverdueView(const HistoryTables& tables, const QLocale& locale)
{
    const GameRules& rules = tables.rules;
    NumbersView view;
    view.heading = rules.isLumoria() ? QStringLiteral("Numbers and LB Most Overdue")
                                     : QStringLiteral("Numbers and %1 Most Overdue").arg(rules.bonusName);
    // Replaces the heading chosen above, which would otherwise name a bonus the game does not
    // have.
    if (!rules.hasBonus())
        view.heading = QStringLiteral("Numbers Most Overdue");
    view.listCaption = QStringLiteral("Overdue Numbers History");
    // k counts from 0 but the overdue tables from 1, hence k + 1. The size test stops early when
    // there are fewer entries than balls.
    for (int k = 0; k < rules.mainCount && k < tables.MainOverdue.size(); ++k)
        view.balls.append(QString::number(tables.MainOverdue[k + 1].Number));
    for (int k = 0; rules.hasBonus() && k < rules.bonusCount && k < tables.BonusOverdue.size(); ++k)
        view.balls.append(QString::number(tables.BonusOverdue[k + 1].Number));
    view.ballNames = DrawingBallNames(rules);
    for (int i = 1; i <= tables.MainOverdue.last(); ++i) {
        const OverdueEntry& entry = tables.MainOverdue[i];
        view.mainRows.append({QString::number(entry.Number), QString::number(entry.Count),
                              LastDrawnText(entry.LastDate, locale)});
    }
    for (int i = 1; i <= tables.BonusOverdue.last(); ++i) {
        const OverdueEntry& entry = tables.BonusOverdue[i];
        // The bonus date is looked up in the statistics by ball number, whereas the main rows take
        // it from the overdue entry itself.
        const QDate lastDate = tables.BonusStats[entry.Number].LastDate;
        view.bonusRows.append(
            {QString::number(entry.Number), QString::number(entry.Count), LastDrawnText(lastDate, locale)});
    }
    return view;
}

} // namespace lumo
