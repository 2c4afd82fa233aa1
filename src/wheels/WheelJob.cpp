/*
 * Builds wheels on a worker thread and turns each into a described outcome and a printable report.
 * A start call first stops and waits out the previous run, then hands the worker copies of its
 * inputs; a search also shares a progress object, through which it is cancelled and its advance is
 * read. The worker ends in DescribeWheel, and the watcher's signal brings the outcome back to
 * onFinished, which emits it.
 */
#include "WheelJob.h"

#include "domain/DateText.h"

#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace lumo {

// The tickets are made before the odds, which are computed from them. The odds stay unset for more
// than MaxCoverageTickets sets or a game with a CoverageProblem, so readers must test them first.
WheelOutcome DescribeWheel(const WheelRequest& wheelRequest, const QList<NumberSet>& sets, bool full,
                           const PrizeTable& prizes)
{
    WheelOutcome outcome;
    outcome.wheelRequest = wheelRequest;
    outcome.sets = sets;
    outcome.full = full;
    outcome.tickets = WheelTickets(wheelRequest, sets);
    outcome.proof = ProveWheel(wheelRequest, sets);
    outcome.bounds = BoundsOf(wheelRequest);
    if (sets.size() <= MaxCoverageTickets && CoverageProblem(wheelRequest.rules).isEmpty())
        outcome.odds = ComputeCoverageOdds(wheelRequest.rules, outcome.tickets, prizes);
    return outcome;
}

QString WheelCostText(qsizetype tickets)
{
    const double cost = static_cast<double>(tickets) * DefaultStake;
    const qint64 whole = static_cast<qint64>(cost);
    // The fraction is padded to two digits with a zero: a cost of 7.05 reads 7.05, not 7.5.
    return QStringLiteral("%1.%2 a drawing (%3 a ticket)")
        .arg(GroupedNumber(whole))
        .arg(std::llround((cost - static_cast<double>(whole)) * 100), 2, 10, QLatin1Char('0'))
        .arg(QString::number(DefaultStake, 'f', 2));
}

QString AnyPrizeSentence(const CoverageOdds& odds)
{
    return QStringLiteral("Some ticket wins a prize: %1 (%2 %).")
        .arg(OddsText(odds.anyPrize), QString::number(odds.anyPrize * 100, 'f', 1));
}

QString TicketBonusText(const GameRules& rules, const Pick& ticket)
{
    if (rules.ticketBonusCount() == 0)
        return {};
    QString text = QStringLiteral("   ") + rules.bonusName;
    for (int n : ticket.bonus)
        text += QStringLiteral(" %1").arg(n, 2);
    return text;
}

QStringList WheelReportLines(const WheelOutcome& outcome)
{
    const WheelRequest& wheelRequest = outcome.wheelRequest;
    QStringList lines;
    lines << QStringLiteral("Wheel \"%1\" on %2 numbers: %3")
                 .arg(GuaranteeText(wheelRequest.guarantee))
                 .arg(wheelRequest.pool.size())
                 .arg(NumbersText(wheelRequest.pool));
    if (!wheelRequest.keys.isEmpty())
        lines << QStringLiteral("Keys on every ticket: %1").arg(NumbersText(wheelRequest.keys));
    lines << QString();
    // Pads the ticket numbers to the digits of the last one, so that the columns line up: with 120
    // tickets, 7 is printed in three places.
    const int numberWidth = static_cast<int>(QString::number(outcome.tickets.size()).size());
    for (qsizetype i = 0; i < outcome.tickets.size(); ++i) {
        const Pick& ticket = outcome.tickets[i];
        QString line = QStringLiteral("%1.").arg(i + 1, numberWidth) + QLatin1Char(' ');
        for (int n : ticket.main)
            line += QStringLiteral(" %1").arg(n, 2);
        lines << line + TicketBonusText(wheelRequest.rules, ticket);
    }
    lines << QString();
    lines << (outcome.proof.holds()
                  ? QStringLiteral("Proven: all %1 sets of %2 pool numbers meet a ticket in %3 or more.")
                        .arg(GroupedNumber(outcome.proof.subsets))
                        .arg(wheelRequest.guarantee.m)
                        .arg(wheelRequest.guarantee.t)
                  : QStringLiteral("NOT proven: %1 of %2 sets are uncovered.")
                        .arg(GroupedNumber(outcome.proof.uncovered), GroupedNumber(outcome.proof.subsets)));
    lines << QStringLiteral("Tickets: %1   Cost: %2   Lower bound: %3   Smallest known: %4")
                 .arg(GroupedNumber(outcome.tickets.size()), WheelCostText(outcome.tickets.size()),
                      outcome.bounds.lowerBound ? GroupedNumber(*outcome.bounds.lowerBound)
                                                : QStringLiteral("-"),
                      SmallestKnownText(outcome.bounds));
    if (!outcome.bounds.tableApplies)
        lines << NoSmallestKnownSentence(wheelRequest.ticketSize());
    if (outcome.odds) {
        const GameOutcomes outcomes(wheelRequest.rules);
        // Wide enough for "1 in 198,630,432".
        constexpr int OddsWidth = 18;
        lines << QString() << QStringLiteral("Coverage odds over every drawing, the best ticket by prize:")
              << QStringLiteral("%1  %2  %3")
                     .arg(QStringLiteral("Outcome"), -7)
                     .arg(QStringLiteral("Best ticket"), -OddsWidth)
                     .arg(QStringLiteral("Tickets expected"));
        for (int i = 0; i < outcomes.count(); ++i)
            lines << QStringLiteral("%1  %2  %3")
                         .arg(outcomes.name(i), -7)
                         .arg(OddsText(outcome.odds->bestTicket[static_cast<std::size_t>(i)]), -OddsWidth)
                         .arg(ExpectedCountText(outcome.odds->expected[static_cast<std::size_t>(i)]));
        lines << QStringLiteral("Three or more main numbers on some ticket: %1 (random tickets: %2)")
                     .arg(OddsText(outcome.odds->atLeastThree), OddsText(outcome.odds->randomAtLeastThree));
        lines << AnyPrizeSentence(*outcome.odds);
        lines << ExpectedOutcomesNote();
    }
    // The attribution goes with the table's figure: a report that shows no size from the table
    // leaves it out.
    if (outcome.bounds.smallestKnown)
        lines << SmallestKnownAttribution();
    return lines;
}

WheelJob::WheelJob(QObject* parent) : QObject(parent)
{
    // The signal arrives through the watcher's event loop, so onFinished does not run on the
    // worker.
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &WheelJob::onFinished);
}

// Blocks until the worker is done, so no run outlives the job.
WheelJob::~WheelJob()
{
    cancel();
    wait();
}

void WheelJob::startSearch(const WheelRequest& wheelRequest, const WheelSearchOptions& options,
                           const PrizeTable& prizes)
{
    // Cancelling has to come before waiting, or the wait would last for the whole of the old
    // search.
    cancel();
    wait();
    m_running = true;
    // A new object for each run: the old one's cancel flag may be set and would stop this search
    // at once. The worker's copy of the pointer keeps it alive.
    m_progress = std::make_shared<WheelSearchProgress>();
    // The work option counts per thread: 1,000 on 4 threads makes a total of 4,000. A thread count
    // of zero or less counts as one here.
    m_totalWork = options.work * std::max(1, options.threads);
    m_watcher.setFuture(QtConcurrent::run([wheelRequest, options, prizes, progress = m_progress] {
        const WheelSearchResult result = SearchWheel(wheelRequest, options, progress.get());
        WheelOutcome outcome = DescribeWheel(wheelRequest, result.tickets, false, prizes);
        // A cancelled search is still described and delivered, marked by this flag.
        outcome.cancelled = result.cancelled;
        return outcome;
    }));
}

void WheelJob::startFull(const WheelRequest& wheelRequest, const PrizeTable& prizes)
{
    cancel();
    wait();
    m_running = true;
    m_progress = std::make_shared<WheelSearchProgress>();
    // No total means fractionDone stays at 0, since a full wheel reports no progress.
    m_totalWork = 0;
    // The worker is not given the progress object, so cancel does not shorten this run, and a wait
    // lasts until the wheel is described.
    m_watcher.setFuture(QtConcurrent::run([wheelRequest, prizes] {
        return DescribeWheel(wheelRequest, FullWheel(wheelRequest), true, prizes);
    }));
}

// Only raises the flag and returns; m_running stays true until onFinished has handled the end of
// the run.
void WheelJob::cancel()
{
    if (m_running && m_progress)
        m_progress->cancel = true;
}

// Blocks the calling thread but delivers nothing: the finished signal still comes later, through
// the event loop.
void WheelJob::wait()
{
    m_watcher.future().waitForFinished();
}

int WheelJob::bestSize() const
{
    return m_progress ? m_progress->bestSize.load() : 0;
}

// Capped at 1, so work counted beyond the total does not show as more than done.
double WheelJob::fractionDone() const
{
    if (!m_progress || m_totalWork <= 0)
        return 0;
    return std::min(1.0, static_cast<double>(m_progress->workDone.load()) / static_cast<double>(m_totalWork));
}

void WheelJob::onFinished()
{
    // Drops a signal that belongs to no current run, or that comes while a newer run's future is
    // still unfinished.
    if (!m_running || !m_watcher.future().isFinished())
        return;
    // Cleared before emitting, so that a slot may start the next run from within the signal
    // without its m_running being overwritten.
    m_running = false;
    // A run that ended without a result, by an exception for instance, emits nothing, and asking
    // its future for one would be invalid.
    if (m_watcher.future().resultCount() > 0)
        Q_EMIT finished(m_watcher.future().result());
}

} // namespace lumo
