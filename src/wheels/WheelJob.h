#pragma once

#include "CoverageOdds.h"
#include "WheelBounds.h"
#include "WheelProof.h"
#include "WheelSearch.h"

#include <QFutureWatcher>
#include <QObject>
#include <memory>
#include <optional>

namespace lumo {

// A wheel as the window and the printout show it: proven, with its bounds and odds.
struct WheelOutcome
{
    WheelRequest wheelRequest;
    QList<NumberSet> sets;
    QList<Pick> tickets; // as printed
    WheelProof proof;
    WheelBounds bounds;
    std::optional<CoverageOdds> odds; // none above MaxCoverageTickets, or for a game CoverageProblem refuses
    bool full = false;
    bool cancelled = false;
};

// The proof, the bounds and the odds of a set of tickets for a wheel request,
// its outcomes ranked by prizes.
WheelOutcome DescribeWheel(const WheelRequest& wheelRequest, const QList<NumberSet>& sets, bool full,
                           const PrizeTable& prizes);

// The lines of the printout: the wheel, its proof, its comparison and its odds.
QStringList WheelReportLines(const WheelOutcome& outcome);

// What playing the tickets costs, at the default stake: "12.00 a drawing (1.00 a ticket)".
QString WheelCostText(qsizetype tickets);

// The chance that some ticket wins a prize, as a sentence.
QString AnyPrizeSentence(const CoverageOdds& odds);

// A ticket's bonus numbers as the wheel shows them, after its mains:
// "   Lumo Ball  7" for Lumoria, "   Stars  3  9" for two, nothing for a
// game whose tickets hold none.
QString TicketBonusText(const GameRules& rules, const Pick& ticket);

// Runs a search (or makes the full wheel), then proves it and works out its
// odds, on a worker thread. One run at a time.
class WheelJob final : public QObject
{
    Q_OBJECT
public:
    explicit WheelJob(QObject* parent = nullptr);
    ~WheelJob() override;

    void startSearch(const WheelRequest& wheelRequest, const WheelSearchOptions& options,
                     const PrizeTable& prizes);
    void startFull(const WheelRequest& wheelRequest, const PrizeTable& prizes);
    void cancel();
    void wait();
    bool isRunning() const { return m_running; }
    // The smallest wheel found so far (0 before the first) and the share of the budget done.
    int bestSize() const;
    double fractionDone() const;

Q_SIGNALS:
    void finished(const lumo::WheelOutcome& outcome);

private:
    void onFinished();

    QFutureWatcher<WheelOutcome> m_watcher;
    std::shared_ptr<WheelSearchProgress> m_progress;
    qint64 m_totalWork = 0;
    bool m_running = false;
};

} // namespace lumo
