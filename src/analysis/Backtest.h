#pragma once

#include "AnalysisHistory.h"
#include "Fairness.h"
#include "HistoryTables.h"
#include "Outcomes.h"
#include "Picks.h"

#include <QList>
#include <functional>

namespace lumo {

class RandomSource;

enum class PickMethod
{
    Quick,
    Super,
};
QString PickMethodName(PickMethod method); // "Quick Pick", "Super Pick"

inline constexpr int DefaultBacktestTickets = 10;
inline constexpr int MaxBacktestTickets = 1000;
// Without a start date the backtest starts at this drawing (counted from 1, by date).
inline constexpr int DefaultBacktestStart = 100;

struct BacktestOptions
{
    PickMethod method = PickMethod::Quick;
    int ticketsPerDrawing = DefaultBacktestTickets; // 1 to MaxBacktestTickets
    quint64 seed = 0;
    QDate from; // the first drawing tested is the first on or after it; invalid: the default start
    bool keepTickets = false; // fill BacktestResult::ticketList
};

// The statistics tables of a growing history, kept up to date one drawing at a
// time: counts, last dates, games and first and last dates as a history load
// counts them, and on request the rankings and overdue orders it would sort.
class RollingHistoryTables
{
public:
    // today stands where a load would put it: the first game date of an empty history.
    explicit RollingHistoryTables(QDate today = QDate());
    // Counts one more drawing, which must be usable (IsUsableDrawing).
    void add(const DrawingRecord& drawing);
    // The tables LoadHistory would give for the drawings added so far, drawing
    // from random as it would.
    const HistoryTables& ordered(RandomSource& random);
    const HistoryTables& tables() const { return m_tables; }

private:
    HistoryTables m_tables;
};

// The index (in date order) of the first drawing tested; size() when none is.
qsizetype BacktestStartIndex(const AnalysisHistory& history, QDate from);

// The seed of the random source behind the tickets for the drawing at index
// (date order): a mix of the backtest's seed and the index alone, so that no
// ticket depends on how many drawings follow it.
quint64 DrawingSeed(quint64 seed, qsizetype index);

// A Pearson test of observed outcome counts against random tickets. Outcomes
// are pooled, rarest first, until every pool expects at least five; groups
// lists the outcome indices of each pool. No test when fewer than two pools
// remain.
struct FitTest
{
    ChiSquareTest test;
    QList<QList<int>> groups;
};
FitTest GoodnessOfFit(const OutcomeCounts& observed, qint64 tickets);
inline constexpr double MinimumExpectedInPool = 5;

// Σ over drawings of c(o)·c(o′), where c(o) counts the drawing's tickets with
// outcome o: how the tickets of one drawing vary together.
using OutcomeCrossCounts = std::array<std::array<qint64, OutcomeCount>, OutcomeCount>;

// The same test for tickets made in groups of perDrawing against one drawing
// each. Tickets drawn from one shared pool (Super Pick) meet a drawing together
// or miss it together, which spreads the counts more than independent tickets
// would; the plain statistic then finds differences too often. This one divides
// it by the mean design effect of the pools, estimated from the spread of the
// per-drawing counts (Rao and Scott's first-order correction), never by less
// than 1. Pools as GoodnessOfFit's.
FitTest ClusteredGoodnessOfFit(const OutcomeCounts& observed, const OutcomeCrossCounts& cross,
                               qsizetype drawings, int perDrawing);

struct BacktestResult
{
    PickMethod method = PickMethod::Quick;
    qsizetype firstIndex = 0; // of the first drawing tested
    qsizetype drawingsTested = 0;
    qint64 tickets = 0;
    OutcomeCounts counts{};
    OutcomeFigures expected{};
    FitTest fit;          // Pearson, as if every ticket were independent
    FitTest clusteredFit; // corrected for tickets made together for one drawing
    OutcomeCrossCounts cross{};
    bool cancelled = false;
    QList<Pick> ticketList; // with keepTickets: drawing by drawing, in date order
};

// Called now and then with the drawings done and the drawings to do; returning
// false cancels the run.
using BacktestProgress = std::function<bool(qsizetype done, qsizetype total)>;

// Replays the method over the history in date order: for every drawing from the
// start, ticketsPerDrawing tickets made from the tables of the drawings before
// it alone (a Super Pick sees exactly what a history load of them would have
// given), drawing from RandomSource(DrawingSeed(seed, index)), each tallied
// against that drawing.
BacktestResult RunBacktest(const AnalysisHistory& history, const BacktestOptions& options,
                           const BacktestProgress& progress = {});

} // namespace lumo
