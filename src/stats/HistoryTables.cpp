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
template <int N> void ExchangeSortByLastDate(IndexedFromOne<OverdueEntry, N>& table)
{
    for (int i = 1; i <= N; ++i) {
        for (int j = i + 1; j <= N; ++j) {
            if (table[i].LastDate > table[j].LastDate)
                std::swap(table[i], table[j]);
        }
    }
}

template <int N>
void FillRanking(IndexedFromOne<RankEntry, N>& ranking, const IndexedFromOne<NumberStat, N>& stats)
{
    for (int i = 1; i <= N; ++i)
        ranking[i] = RankEntry{i, stats[i].Count};
}

template <int N>
void FillOverdue(IndexedFromOne<OverdueEntry, N>& overdue, const IndexedFromOne<NumberStat, N>& stats)
{
    for (int i = 1; i <= N; ++i)
        overdue[i] = OverdueEntry{i, stats[i].Count, stats[i].LastDate};
}

} // namespace

void NoteSkippedRow(LoadReport& report, int row, const DrawingRecord& drawing, RowProblem problem)
{
    if (report.skippedRows++ == 0) {
        report.firstSkippedRow = row;
        report.firstSkippedDate = drawing.GameDate;
        report.firstSkippedProblem = problem;
    }
}

LoadReport LoadHistory(HistoryTables& tables, const QList<DrawingRecord>& drawings, QDate today,
                       RandomSource& random)
{
    tables.MainStats.fill(NumberStat{});
    tables.BonusStats.fill(NumberStat{});
    tables.MainOverdue.fill(OverdueEntry{});
    tables.BonusOverdue.fill(OverdueEntry{});
    tables.HistoryGames = 0;
    tables.FirstGameDate = today;

    LoadReport report;
    int row = 0;
    for (const DrawingRecord& drawing : drawings) {
        ++row;
        if (const RowProblem problem = DrawingRowProblem(drawing); problem != RowProblem::None) {
            NoteSkippedRow(report, row, drawing, problem);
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
        NumberStat& bonus = tables.BonusStats[drawing.bonus.value(0)];
        ++bonus.Count;
        if (date > bonus.LastDate)
            bonus.LastDate = date;
        ++tables.HistoryGames;
        if (date < tables.FirstGameDate)
            tables.FirstGameDate = date;
    }

    OrderHistoryTables(tables, random);
    return report;
}

void OrderHistoryTables(HistoryTables& tables, RandomSource& random)
{
    FillRanking(tables.MainRanking, tables.MainStats);
    FillRanking(tables.BonusRanking, tables.BonusStats);
    RankSort(1, MainNumberMax, tables.MainRanking.span(), random);
    RankSort(1, BonusNumberMax, tables.BonusRanking.span(), random);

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
    if (!report.firstSkippedDate.isValid())
        return QStringLiteral("the first of them (row %1) without a valid date").arg(report.firstSkippedRow);
    const QString why = RowProblemText(report.firstSkippedProblem);
    return why.isEmpty()
               ? QStringLiteral("the first of them dated %1").arg(MonthDayYearText(report.firstSkippedDate))
               : QStringLiteral("the first of them dated %1 (%2)")
                     .arg(MonthDayYearText(report.firstSkippedDate), why);
}

QString SkippedRowsMessage(const LoadReport& report, const QString& databasePath)
{
    if (report.skippedRows == 0)
        return QString();
    return QStringLiteral(
               "%1 drawing(s) in \"%2\" are not valid drawings (no valid date, a value that is not a whole "
               "number, a number outside the game's ranges or a main number drawn twice) and were left out "
               "of the statistics, %3.")
        .arg(GroupedNumber(report.skippedRows))
        .arg(QDir::toNativeSeparators(databasePath), FirstSkippedRowText(report));
}

} // namespace lumo
