/*
 * Turns stored drawings into per-number counts and last dates, and from those into a ranking and
 * an overdue list, for the main and the bonus numbers alike. Both LoadHistory forms run through
 * LoadRows, which shapes and clears the tables, counts the rows that pass their check, and has
 * OrderHistoryTables build the sorted lists last. Rows that fail are not counted in the statistics
 * but noted in a LoadReport, which the message functions at the end put into words. The statistics
 * are indexed by the number itself, the sorted lists by position from 1.
 */
#include "HistoryTables.h"

#include "domain/DateText.h"
#include "domain/DrawingValidity.h"

#include <QDir>
#include <utility>

namespace lumo {

namespace {

// Orders entries by LastDate with the exchange sort the overdue view has always
// shown: equal dates are never swapped by the comparison, but earlier swaps move
// them, and that resulting order is the one displayed.
void ExchangeSortByLastDate(NumberTable<OverdueEntry>& table)
{
    const int last = table.last();
    for (int i = 1; i <= last; ++i) {
        for (int j = i + 1; j <= last; ++j) {
            // With dates 2, 2, 1 held by numbers a, b, c, the first pass swaps a with c and gives
            // c, b, a: the two equal dates end up reversed. A stable sort would give c, a, b, and
            // so a different display.
            if (table[i].LastDate > table[j].LastDate)
                std::swap(table[i], table[j]);
        }
    }
}

// Position p (from 1) holds the p-th number of the range, before sorting.
void FillRanking(NumberTable<RankEntry>& ranking, const NumberTable<NumberStat>& stats)
{
    for (int i = 1; i <= ranking.last(); ++i) {
        // Converts a position to a number: in a range that starts at 10, position 1 is number 10
        // and position 3 is number 12.
        const int n = stats.first() + i - 1;
        ranking[i] = RankEntry{n, stats[n].Count};
    }
}

void FillOverdue(NumberTable<OverdueEntry>& overdue, const NumberTable<NumberStat>& stats)
{
    for (int i = 1; i <= overdue.last(); ++i) {
        const int n = stats.first() + i - 1;
        overdue[i] = OverdueEntry{n, stats[n].Count, stats[n].LastDate};
    }
}

// Only a later date replaces LastDate, so the rows may come in any date order.
void Count(NumberStat& stat, QDate date)
{
    ++stat.Count;
    if (date > stat.LastDate)
        stat.LastDate = date;
}

// The load over the rows of stored that `take` accepts, each checked by
// problemOf against the rules `rulesOf` gives it.
template <typename Take, typename RulesOf, typename ProblemOf>
LoadReport LoadRows(HistoryTables& tables, const QList<DrawingRecord>& stored, const GameRules& rules,
                    QDate today, RandomSource& random, Take&& take, RulesOf&& rulesOf, ProblemOf&& problemOf)
{
    // Tables already shaped for the same rules are kept and only cleared below. The test for empty
    // covers tables that were never shaped, whose rules might equal the new ones by chance.
    if (!(tables.rules == rules) || tables.MainStats.empty())
        tables.shapeFor(rules);
    tables.MainStats.fill(NumberStat{});
    tables.BonusStats.fill(NumberStat{});
    tables.MainOverdue.fill(OverdueEntry{});
    tables.BonusOverdue.fill(OverdueEntry{});
    tables.HistoryGames = 0;
    // Starts at today and only moves back, so a load without a counted row leaves today as the
    // first date.
    tables.FirstGameDate = today;

    LoadReport report;
    int row = 0;
    for (const DrawingRecord& drawing : stored) {
        // Counted before the row is filtered, so a reported row number is the position in stored:
        // if rows 1 and 2 belong to another era and row 3 is bad, the report says 3.
        ++row;
        if (!take(drawing))
            continue;
        // Must come before the counting below, which uses the drawn numbers directly as indexes
        // into tables shaped for the game's ranges.
        if (const RowProblem problem = problemOf(drawing); problem != RowProblem::None) {
            NoteSkippedRow(report, row, drawing, problem, rulesOf(drawing));
            continue;
        }
        const QDate date = drawing.GameDate;
        for (int ball : drawing.main) {
            NumberStat& stat = tables.MainStats[ball];
            ++stat.Count;
            if (date > stat.LastDate) {
                stat.LastDate = date;
                if (stat.LastDate > tables.LastGameDate)
                    tables.LastGameDate = stat.LastDate;
            }
        }
        for (int ball : drawing.bonus)
            Count(tables.BonusStats[ball], date);
        ++tables.HistoryGames;
        if (date < tables.FirstGameDate)
            tables.FirstGameDate = date;
    }

    OrderHistoryTables(tables, random);
    return report;
}

} // namespace

void HistoryTables::shapeFor(const GameRules& newRules)
{
    rules = newRules;
    const int mains = rules.mainRange();
    const int bonuses = rules.bonusRange();
    MainStats.reset(rules.mainLow, rules.mainHigh);
    MainLastDrawnText.reset(1, mains);
    MainRanking.reset(1, mains);
    MainOverdue.reset(1, mains);
    // Last index from first and count: a lowest bonus number of 5 with 10 numbers gives 5 to 14.
    // The position tables next to it then run from 1 to 10.
    BonusStats.reset(rules.bonusNumberLow(), rules.bonusNumberLow() + bonuses - 1);
    BonusLastDrawnText.reset(1, bonuses);
    BonusRanking.reset(1, bonuses);
    BonusOverdue.reset(1, bonuses);
}

void NoteSkippedRow(LoadReport& report, int row, const DrawingRecord& drawing, RowProblem problem,
                    const GameRules& rules)
{
    // The old count is tested while it is raised, so the details are those of the first skipped
    // row and later rows only add to the count.
    if (report.skippedRows++ == 0) {
        report.firstSkippedRow = row;
        report.firstSkippedDate = drawing.GameDate;
        report.firstSkippedProblem = problem;
        report.firstSkippedRules = rules;
    }
}

LoadReport LoadHistory(HistoryTables& tables, const QList<DrawingRecord>& drawings, const GameRules& rules,
                       QDate today, RandomSource& random)
{
    return LoadRows(
        tables, drawings, rules, today, random, [](const DrawingRecord&) { return true; },
        [&](const DrawingRecord&) -> const GameRules& { return rules; },
        [&](const DrawingRecord& drawing) { return DrawingRowProblem(drawing, rules); });
}

bool BelongsToEra(const DrawingRecord& drawing, const GameEras& eras, int era)
{
    const int own = eras.eraIndexOn(drawing.GameDate);
    // A row whose date lies in no era goes to the current era alone. Every such row is thus
    // reported when that era is loaded, and not again for each of the others.
    return own == era || (own < 0 && era == eras.currentIndex());
}

RowProblem EraRowProblem(const DrawingRecord& drawing, const GameEras& eras)
{
    // A real date outside the eras is refused here as an invalid date, before any rules are
    // applied. A date that is not valid at all is left to DrawingRowProblem.
    if (eras.eraIndexOn(drawing.GameDate) < 0 && drawing.GameDate.isValid())
        return RowProblem::InvalidDate;
    return DrawingRowProblem(drawing, eras.rulesOn(drawing.GameDate));
}

LoadReport LoadHistory(HistoryTables& tables, const QList<DrawingRecord>& stored, const GameEras& eras,
                       int era, QDate today, RandomSource& random)
{
    const GameRules& rules = eras.era(era).rules;
    // With a single era no row is filtered by date, and each is checked against that era's rules
    // alone, without EraRowProblem's test for a date outside the eras.
    if (eras.count() == 1)
        return LoadHistory(tables, stored, rules, today, random);
    return LoadRows(
        tables, stored, rules, today, random,
        [&](const DrawingRecord& drawing) { return BelongsToEra(drawing, eras, era); },
        [&](const DrawingRecord& drawing) -> const GameRules& { return eras.rulesOn(drawing.GameDate); },
        [&](const DrawingRecord& drawing) { return EraRowProblem(drawing, eras); });
}

// Can be called again after the statistics change: each list is refilled at every position before
// it is sorted. Both rankings are handed the same random source, mains first, so the order of the
// two calls can affect the result.
void OrderHistoryTables(HistoryTables& tables, RandomSource& random)
{
    FillRanking(tables.MainRanking, tables.MainStats);
    FillRanking(tables.BonusRanking, tables.BonusStats);
    RankSort(1, tables.MainRanking.size(), tables.MainRanking.span(), random);
    // A game may have no bonus numbers of its own range; the bounds would then be 1 to 0, so the
    // sort is left out.
    if (!tables.BonusRanking.empty())
        RankSort(1, tables.BonusRanking.size(), tables.BonusRanking.span(), random);

    FillOverdue(tables.MainOverdue, tables.MainStats);
    FillOverdue(tables.BonusOverdue, tables.BonusStats);
    ExchangeSortByLastDate(tables.MainOverdue);
    ExchangeSortByLastDate(tables.BonusOverdue);
}

QString FirstGameStatusText(const HistoryTables& tables)
{
    return QStringLiteral("First Game in History: ") + MonthDayYearText(tables.FirstGameDate) +
           QLatin1Char(' ');
}

QString LastGameStatusText(const HistoryTables& tables)
{
    return QStringLiteral("Last Game in History: ") + MonthDayYearText(tables.LastGameDate) +
           QLatin1Char(' ');
}

QString FirstSkippedRowText(const LoadReport& report)
{
    if (report.skippedRows == 0)
        return QString();
    // A row without a valid date cannot be named by it, so its row number stands in.
    if (!report.firstSkippedDate.isValid())
        return QStringLiteral("the first of them (row %1) without a valid date").arg(report.firstSkippedRow);
    const QString why = RowProblemText(report.firstSkippedProblem, report.firstSkippedRules);
    return why.isEmpty()
               ? QStringLiteral("the first of them dated %1").arg(MonthDayYearText(report.firstSkippedDate))
               : QStringLiteral("the first of them dated %1 (%2)")
                     .arg(MonthDayYearText(report.firstSkippedDate), why);
}

QString SkippedRowsMessage(const LoadReport& report, const QString& databasePath)
{
    if (report.skippedRows == 0)
        return QString();
    // The count is filled in first, then the path and the reason together in one call, so a "%3"
    // within the path stays as it is.
    return QStringLiteral(
               "%1 drawing(s) in \"%2\" are not valid drawings (no valid date, a value that is not a whole "
               "number, a number outside the game's ranges or a main number drawn twice) and were left out "
               "of the statistics, %3.")
        .arg(GroupedNumber(report.skippedRows))
        .arg(QDir::toNativeSeparators(databasePath), FirstSkippedRowText(report));
}

} // namespace lumo
