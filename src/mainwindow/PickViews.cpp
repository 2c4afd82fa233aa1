/*
 * Turns a pick and the history tables into the texts the main window shows. PickView fills what
 * both picks share: the balls, their names and the main rows. The two public functions add the
 * captions and the bonus rows, which differ in how the last-drawn date is worded.
 */
#include "PickViews.h"

#include "domain/DateText.h"

namespace lumo {

namespace {

ListRow RowFor(int number, const NumberStat& stat, const QString& lastDateText)
{
    return {QString::number(number), QString::number(stat.Count), lastDateText};
}

// Balls and main rows, common to both picks.
NumbersView PickView(const Pick& pick, const HistoryTables& tables, const QLocale& locale)
{
    NumbersView view;
    for (int k = 0; k < pick.main.size(); ++k) {
        // The drawn number itself is the index into the statistics, so the tables must cover the
        // range of the game the pick came from.
        const int n = pick.main[k];
        view.balls.append(QString::number(n));
        const NumberStat& stat = tables.MainStats[n];
        view.mainRows.append(RowFor(n, stat, LastDrawnText(stat.LastDate, locale)));
    }
    for (int n : pick.bonus)
        view.balls.append(QString::number(n));
    // Follows the order in which balls was filled, mains before bonuses, so both lists match index
    // by index.
    view.ballNames = BallNames(pick.main.size(), pick.bonus.size(), tables.rules.bonusName);
    return view;
}

} // namespace

NumbersView QuickPickView(const Pick& pick, const HistoryTables& tables, const QLocale& locale)
{
    NumbersView view = PickView(pick, tables, locale);
    view.heading = QStringLiteral("Here are your Quick Picks!");
    view.listCaption = QStringLiteral("Quick Pick Numbers History");
    view.gameCount = QStringLiteral("Quick Pick");
    view.gameCountIndent = PickCaptionIndent;
    for (int n : pick.bonus) {
        const NumberStat& bonus = tables.BonusStats[n];
        view.bonusRows.append(RowFor(n, bonus, LastDrawnText(bonus.LastDate, locale)));
    }
    return view;
}

// Differs from the Quick Pick in its captions and in the bonus rows, whose dates bypass
// LastDrawnText.
NumbersView SuperPickView(const Pick& pick, const HistoryTables& tables, const QLocale& locale)
{
    NumbersView view = PickView(pick, tables, locale);
    view.heading = QStringLiteral("Here are your SuperPicks!");
    view.listCaption = QStringLiteral("SuperPick Numbers History");
    view.gameCount = QStringLiteral("Super Pick");
    view.gameCountIndent = PickCaptionIndent;
    for (int n : pick.bonus) {
        const NumberStat& bonus = tables.BonusStats[n];
        view.bonusRows.append(RowFor(n, bonus, SuperPickBonusDateText(bonus.LastDate, locale)));
    }
    return view;
}

QString SuperPickBonusDateText(QDate lastDate, const QLocale& locale)
{
    // A default QDate is invalid, which is how a number without a drawing is told from one with an
    // old date.
    if (!lastDate.isValid())
        return NeverText();
    return ShortDateText(lastDate, locale);
}

} // namespace lumo
