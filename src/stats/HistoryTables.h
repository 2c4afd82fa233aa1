#pragma once

#include "NumberTable.h"
#include "domain/DrawingRecord.h"
#include "domain/DrawingValidity.h"
#include "domain/GameEras.h"
#include "domain/GameRules.h"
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

// The statistics of the drawing history of one era, kept from one load to the
// next. MainStats and BonusStats are indexed by ball number over the era's
// ranges (1 to 56 and 1 to 52 for Lumoria; a game's numbers may start at 0);
// the rankings, the overdue orders and the last-drawn texts (kept in step
// with the ranking) by position from 1, the least drawn (the longest overdue) first. A same-drum bonus has
// the main range; a game without a bonus has empty bonus tables.
struct HistoryTables
{
    HistoryTables() : HistoryTables(GameRules::Lumoria()) {}
    explicit HistoryTables(const GameRules& gameRules) { shapeFor(gameRules); }
    // Sizes every table for rules and empties it.
    void shapeFor(const GameRules& rules);

    GameRules rules; // the era's rules the tables were loaded under

    NumberTable<NumberStat> MainStats;
    NumberTable<NumberStat> BonusStats;
    NumberTable<RankEntry> MainRanking;
    NumberTable<RankEntry> BonusRanking;
    NumberTable<OverdueEntry> MainOverdue;
    NumberTable<OverdueEntry> BonusOverdue;
    NumberTable<QString> MainLastDrawnText;
    NumberTable<QString> BonusLastDrawnText;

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
    GameRules firstSkippedRules; // the rules it broke, for the reason's wording
};

// Counts a row left out for problem; the first one is remembered.
void NoteSkippedRow(LoadReport& report, int row, const DrawingRecord& drawing, RowProblem problem,
                    const GameRules& rules = GameRules::Lumoria());

// Rebuilds every table from the drawings of one era under its rules: counts,
// last dates, first and last game dates, the rankings (RankSort) and the
// overdue orders (exchange sort). A drawing that breaks the rules is skipped.
LoadReport LoadHistory(HistoryTables& tables, const QList<DrawingRecord>& drawings, const GameRules& rules,
                       QDate today, RandomSource& random);
// The same for a Lumoria history.
inline LoadReport LoadHistory(HistoryTables& tables, const QList<DrawingRecord>& drawings, QDate today,
                              RandomSource& random)
{
    return LoadHistory(tables, drawings, GameRules::Lumoria(), today, random);
}
// The same for the drawings of era `era` among stored (in store order), each
// checked against the rules of its era. Rows of no era (no valid date, or
// dated before the first era) belong to the current era's load, which skips
// and reports them.
LoadReport LoadHistory(HistoryTables& tables, const QList<DrawingRecord>& stored, const GameEras& eras,
                       int era, QDate today, RandomSource& random);

// Whether a load of era `era` takes the stored drawing (in its era, or of no
// era while `era` is the current one).
bool BelongsToEra(const DrawingRecord& drawing, const GameEras& eras, int era);
// The rules a stored drawing is checked against: its era's, or the first
// era's when it has none (it is then refused for its date).
RowProblem EraRowProblem(const DrawingRecord& drawing, const GameEras& eras);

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
