#pragma once

#include "Fairness.h"
#include "domain/Outcomes.h"
#include "domain/Ticket.h"
#include "stats/HistoryTables.h"
#include "stats/UsableHistory.h"

#include <QList>
#include <functional>

namespace lumo {

class RandomSource;
struct BacktestResult;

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
    int redraws = 0;          // of the fit test; 0: FitRedrawsFor(the tickets)
};

// The statistics tables of a growing history, kept up to date one drawing at a
// time: counts, last dates, games and first and last dates as a history load
// counts them, and on request the rankings and overdue orders it would sort.
class RollingHistoryTables
{
public:
    // today stands where a load would put it: the first game date of an empty
    // history. The drawings are drawings of rules (one era's).
    explicit RollingHistoryTables(QDate today = QDate(), const GameRules& rules = GameRules::Lumoria());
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
qsizetype BacktestStartIndex(const UsableHistory& history, QDate from);

// Why a backtest from from (invalid: the default start) has nothing to test:
// no drawing at or after its start. Empty when it has something. dateText
// writes a date as the caller shows dates.
QString NothingToTestText(const UsableHistory& history, QDate from, QString (*dateText)(QDate));
// Why a finished run has no fit test: too few tickets for two pools.
QString TooFewTicketsText(const BacktestResult& result);

// The seed of the random source behind the tickets for the drawing at index
// (date order): a mix of the backtest's seed and the index alone, so that no
// ticket depends on how many drawings follow it.
quint64 DrawingSeed(quint64 seed, qsizetype index);

// A Pearson statistic of observed outcome counts against random tickets.
// Outcomes are pooled, rarest first, until every pool expects at least five;
// groups lists the outcome indices of each pool. No test when fewer than two
// pools remain. test.p is the chi-square p, which assumes independent tickets;
// redraws > 0: test.p is the Monte Carlo p of RedrawnFit instead.
struct FitTest
{
    ChiSquareTest test;
    QList<QList<int>> groups;
    int redraws = 0;
};
FitTest GoodnessOfFit(const OutcomeCounts& observed, qint64 tickets,
                      const GameRules& rules = GameRules::Lumoria());
inline constexpr double MinimumExpectedInPool = 5;

// Whether a game's tickets fit in one word and a byte, as Lumoria's do: main
// numbers below 64 and one bonus number from a drum of its own.
bool NarrowTickets(const GameRules& rules);

// The tickets a backtest made, perDrawing for each drawing tested in turn. For
// a game of NarrowTickets, the main numbers of each as a set (bit n for number
// n) and its bonus number (Lumoria's Lumo Ball); for any other game every
// ticket as it is, in `sets`.
struct BacktestTickets
{
    int perDrawing = 0;
    GameRules rules;
    QList<quint64> mains;
    QList<qint8> lumoBalls;
    QList<Pick> sets;
    qsizetype drawings() const
    {
        const qsizetype count = NarrowTickets(rules) ? mains.size() : sets.size();
        return perDrawing > 0 ? count / perDrawing : 0;
    }
};

// How many redraws RedrawnFit makes for that many tickets: about 150 million
// ticket checks in all, from 9,999 redraws for few tickets down to never fewer
// than 199 (3,060 drawings × 1,000 tickets), a multiple of 100 less one.
int FitRedrawsFor(qint64 tickets);

// The goodness of fit of the tickets' outcome counts, with a p that holds
// however the tickets of one drawing depend on each other (the Super Picks of a
// drawing share one pool and meet or miss it together, so the chi-square p finds
// differences far too often): every drawing is drawn again, uniformly at random,
// redraws times, its own tickets kept; p = (1 + the redrawn statistics at least
// as large as the observed one) / (1 + redraws). The tickets of a drawing are made
// from earlier drawings alone, so a fair drawing is independent of them: this is
// the statistic's distribution when the picks are no better than chance. The
// redraws come from seed alone. shouldGoOn is asked now and then; false stops the
// test (no test then).
FitTest RedrawnFit(const OutcomeCounts& observed, const BacktestTickets& tickets, int redraws, quint64 seed,
                   const std::function<bool()>& shouldGoOn = {});

struct BacktestResult
{
    GameRules rules; // the era's, whose outcomes the counts are indexed by
    PickMethod method = PickMethod::Quick;
    qsizetype firstIndex = 0; // of the first drawing tested
    qsizetype drawingsTested = 0;
    qint64 tickets = 0;
    OutcomeCounts counts{};
    OutcomeFigures expected{};
    FitTest fit; // the Pearson statistic, its p from RedrawnFit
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
// against that drawing; then the fit test (RedrawnFit, its redraws seeded from
// seed). Nothing is tested when the start is past the last drawing.
BacktestResult RunBacktest(const UsableHistory& history, const BacktestOptions& options,
                           const BacktestProgress& progress = {});

} // namespace lumo
