#pragma once

#include "domain/DrawingRecord.h"
#include "domain/DrawingValidity.h"
#include "domain/GameRules.h"
#include "domain/IndexedFromOne.h"
#include "domain/RankSort.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lumo {

class RandomSource;

struct NumberStat
{
    int Count = 0;
    QDate LastDate; // the zero date (invalid) when never drawn
    friend bool operator==(const NumberStat&, const NumberStat&) = default;
};

struct OverdueEntry
{
    int Number = 0;
    int Count = 0;
    QDate LastDate;
    friend bool operator==(const OverdueEntry&, const OverdueEntry&) = default;
};

// The statistics of the drawing history, kept from one load to the next.
struct HistoryTables
{
    IndexedFromOne<NumberStat, MainNumberMax> MainStats;
    IndexedFromOne<NumberStat, BonusNumberMax> BonusStats;
    IndexedFromOne<RankEntry, MainNumberMax> MainRanking;
    IndexedFromOne<RankEntry, BonusNumberMax> BonusRanking;
    IndexedFromOne<OverdueEntry, MainNumberMax> MainOverdue;
    IndexedFromOne<OverdueEntry, BonusNumberMax> BonusOverdue;
    IndexedFromOne<QString, MainNumberMax> MainLastDrawnText;
    IndexedFromOne<QString, BonusNumberMax> BonusLastDrawnText;

    int HistoryGames = 0;
    QDate FirstGameDate;
    QDate LastGameDate;
    bool HistoryLoaded = false;
    bool HistoryStale = false;
};

// What a load could not use: rows that are not valid drawings (no date, a value
// that is no whole number or outside the game's ranges, a repeated main number)
// are skipped, never used as table indices.
struct LoadReport
{
    int skippedRows = 0;
    int firstSkippedRow = 0; // 1-based position in store order
    QDate firstSkippedDate;
    RowProblem firstSkippedProblem = RowProblem::None;
};

// Counts a row left out for problem; the first one is remembered.
void NoteSkippedRow(LoadReport& report, int row, const DrawingRecord& drawing, RowProblem problem);

// Rebuilds every table from the drawings: counts, last dates, first and last
// game dates, the rankings (RankSort) and the overdue orders (exchange sort).
LoadReport LoadHistory(HistoryTables& tables, const QList<DrawingRecord>& drawings, QDate today,
                       RandomSource& random);

// The load's last steps, from MainStats and BonusStats as they stand: the
// rankings (RankSort, drawing from random) and the overdue orders. Whoever
// keeps the counts up to date itself gets exactly the tables a load would give.
void OrderHistoryTables(HistoryTables& tables, RandomSource& random);

// The status bar's first and third panels after a load.
QString FirstGameStatusText(const HistoryTables& tables);
QString LastGameStatusText(const HistoryTables& tables);
// Tells the user about skipped rows: how many, and the first one with why it
// was left out. Empty when none were skipped.
QString SkippedRowsMessage(const LoadReport& report, const QString& databasePath);
// "the first of them dated 1/11/2005 (a main number drawn twice)": which row was
// skipped first and why; empty when none was.
QString FirstSkippedRowText(const LoadReport& report);

} // namespace lumo
