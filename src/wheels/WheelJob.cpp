/*
 * Turns a wheel request into a finished outcome on a worker thread and formats that outcome as
 * text. startSearch and startFull each end any earlier run, then launch a task that gets the
 * ticket sets and passes them to DescribeWheel for proof, bounds and odds. The task shares only
 * the progress object with WheelJob, which reads it for bestSize and fractionDone. onFinished
 * hands the result on through the finished signal.
 */
#include "WheelJob.h"

#include <QtConcurrent/QtConcurrentRun>

namespace lumo {

WheelOutcome DescribeWheel(const WheelSpec& wheelSpec, const QList<NumberSet>& sets, bool full)
{
    WheelOutcome outcome;
    outcome.wheelSpec = wheelSpec;
    outcome.sets = sets;
    outcome.full = full;
    // WheelTickets sorts its own copy of the sets, so tickets[i] need not belong to sets[i].
    outcome.tickets = WheelTickets(wheelSpec, sets);
    outcome.proof = ProveWheel(wheelSpec, sets);
    outcome.bounds = BoundsOf(wheelSpec);
    if (sets.size() <= MaxCoverageTickets)
        outcome.odds = ComputeCoverageOdds(outcome.tickets);
    return outcome;
}

QStringList WheelReportLines(const WheelOutcome& outcome)
{
    const WheelSpec& wheelSpec = outcome.wheelSpec;
    QStringList lines;
    lines << QStringLiteral("Wheel \"%1\" on %2 numbers: %3")
                 .arg(GuaranteeText(wheelSpec.guarantee))
                 .arg(wheelSpec.pool.size())
                 .arg(NumbersText(wheelSpec.pool));
    if (!wheelSpec.keys.isEmpty())
        lines << QStringLiteral("Keys on every ticket: %1").arg(NumbersText(wheelSpec.keys));
    lines << QString();
    for (qsizetype i = 0; i < outcome.tickets.size(); ++i) {
        const Pick& ticket = outcome.tickets[i];
        lines << QStringLiteral("%1.  %2   Lumo Ball %3")
                     .arg(i + 1, 4)
                     .arg(NumbersText(QList<int>(ticket.main.begin(), ticket.main.end())))
                     .arg(ticket.bonus);
    }
    lines << QString();
    lines << (outcome.proof.holds()
                  ? QStringLiteral("Proven: all %1 sets of %2 pool numbers meet a ticket in %3 or more.")
                        .arg(outcome.proof.subsets)
                        .arg(wheelSpec.guarantee.m)
                        .arg(wheelSpec.guarantee.t)
                  : QStringLiteral("NOT proven: %1 of %2 sets are uncovered.")
                        .arg(outcome.proof.uncovered)
                        .arg(outcome.proof.subsets));
    lines << QStringLiteral("Tickets: %1   Lower bound: %2   Smallest known: %3")
                 .arg(outcome.tickets.size())
                 .arg(outcome.bounds.lowerBound ? QString::number(*outcome.bounds.lowerBound)
                                                : QStringLiteral("-"))
                 .arg(outcome.bounds.smallestKnown ? QString::number(*outcome.bounds.smallestKnown)
                                                   : QStringLiteral("-"));
    if (outcome.odds) {
        lines << QString()
              << QStringLiteral("Coverage odds over every drawing (best ticket; tickets expected):");
        // The negative widths pad on the right, which left-aligns the first two columns.
        for (int i = 0; i < OutcomeCount; ++i)
            lines << QStringLiteral("%1  %2  %3")
                         .arg(OutcomeName(i), -5)
                         .arg(QString::number(outcome.odds->bestTicket[static_cast<std::size_t>(i)], 'g', 6),
                              -12)
                         .arg(QString::number(outcome.odds->expected[static_cast<std::size_t>(i)], 'g', 6));
        lines << QStringLiteral("Three or more main numbers on some ticket: %1 (random tickets: %2)")
                     .arg(QString::number(outcome.odds->atLeastThree, 'g', 6),
                          QString::number(outcome.odds->randomAtLeastThree, 'g', 6));
        lines << ExpectedOutcomesNote();
    }
    if (outcome.bounds.smallestKnown)
        lines << SmallestKnownAttribution();
    return lines;
}

WheelJob::WheelJob(QObject* parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &WheelJob::onFinished);
}

// Waiting here keeps a run from outliving its job. The tasks capture copies and the shared
// progress rather than this, so they never touch the members being destroyed.
WheelJob::~WheelJob()
{
    cancel();
    wait();
}

void WheelJob::startSearch(const WheelSpec& wheelSpec, const WheelSearchOptions& options)
{
    // The earlier run must have ended before its progress object and future are replaced; this
    // blocks the caller until then.
    cancel();
    wait();
    m_running = true;
    m_progress = std::make_shared<WheelSearchProgress>();
    // The budget is per thread, so work 1000 on 4 threads totals 4000, and 1000 units done reads
    // as 0.25. A thread count below 1 is counted as one.
    m_totalWork = options.work * std::max(1, options.threads);
    m_watcher.setFuture(QtConcurrent::run([wheelSpec, options, progress = m_progress] {
        const WheelSearchResult result = SearchWheel(wheelSpec, options, progress.get());
        WheelOutcome outcome = DescribeWheel(wheelSpec, result.tickets, false);
        outcome.cancelled = result.cancelled;
        return outcome;
    }));
}

void WheelJob::startFull(const WheelSpec& wheelSpec)
{
    cancel();
    wait();
    m_running = true;
    m_progress = std::make_shared<WheelSearchProgress>();
    // A total of 0 makes fractionDone report 0 throughout a full wheel.
    m_totalWork = 0;
    m_watcher.setFuture(
        QtConcurrent::run([wheelSpec] { return DescribeWheel(wheelSpec, FullWheel(wheelSpec), true); }));
}

// Only raises a flag and returns at once. A cancelled search still goes through DescribeWheel with
// the tickets it returned, so it ends with an outcome whose cancelled field comes from the search
// result.
void WheelJob::cancel()
{
    if (m_running && m_progress)
        m_progress->cancel = true;
}

// Returns at once when no run was ever started. It does not clear m_running: that happens in
// onFinished, which the watcher calls later through the event loop.
void WheelJob::wait()
{
    m_watcher.future().waitForFinished();
}

int WheelJob::bestSize() const
{
    return m_progress ? m_progress->bestSize.load() : 0;
}

double WheelJob::fractionDone() const
{
    if (!m_progress || m_totalWork <= 0)
        return 0;
    return std::min(1.0, static_cast<double>(m_progress->workDone.load()) / static_cast<double>(m_totalWork));
}

void WheelJob::onFinished()
{
    // A notice that arrives while a newer run is still working, or after the run was already
    // reported, is ignored.
    if (!m_running || !m_watcher.future().isFinished())
        return;
    // Cleared before the signal, so that a receiver sees isRunning() as false and may start the
    // next run from its slot.
    m_running = false;
    if (m_watcher.future().resultCount() > 0)
        Q_EMIT finished(m_watcher.future().result());
}

} // namespace lumo
