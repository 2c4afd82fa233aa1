#pragma once

#include "DrawingRecord.h"
#include "DrawingValidity.h"
#include "GameRules.h"
#include "IndexedFromOne.h"
#include "RankSort.h"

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

// Rebuilds every table from the drawings: counts, last dates, first and last
// game dates, the rankings (RankSort) and the overdue orders (exchange sort).
LoadReport LoadHistory(HistoryTables& tables, const QList<DrawingRecord>& drawings, QDate today,
                       RandomSource& random);

// The status bar's first and third panels after a load.
QString FirstGameStatusText(const HistoryTables& tables);
QString LastGameStatusText(const HistoryTables& tables);
// Tells the user about skipped rows; empty when none were skipped.
QString SkippedRowsMessage(const LoadReport& report, const QString& databasePath);

} // namespace lumo
