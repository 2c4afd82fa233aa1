// The Wheels window's runs: the search or the full wheel in the background,
// their progress, and the wheel found with its proof and coverage odds.
#include "domain/DateText.h"
#include "frmWheels.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <thread>

namespace lumo {

namespace {

// The flags leave out Qt::ItemIsEditable, so a cell can be selected but not typed over. The table
// that receives the item through setItem owns it.
QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

// The request is read and checked again here instead of relying on the button's state, and a bad
// one is dropped silently because the summary already gives the reason. The old wheel is cleared
// before the job starts, and setRunning comes after the start, since its refreshSummary asks m_job
// whether it is running.
void frmWheels::startSearch()
{
    const auto wheelRequest = currentRequest();
    if (!wheelRequest || !SearchProblem(*wheelRequest).isEmpty())
        return;
    WheelSearchOptions options;
    // The seed is fixed, so each run starts from the same one.
    options.seed = 1;
    // hardware_concurrency may return 0 when the number is unknown; the maximum with 1 then still
    // asks for one thread.
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    options.work = SearchWorkForSeconds(m_seconds->value());
    clearWheel(QString());
    // m_prizes may be unset, in which case the game's default prizes are used.
    m_job.startSearch(*wheelRequest, options, m_prizes ? m_prizes() : DefaultPrizes(m_rules));
    setRunning(true);
}

// Follows the same order as startSearch, but has its own check and needs no options, as there is
// no time or seed to choose.
void frmWheels::startFull()
{
    const auto wheelRequest = currentRequest();
    if (!wheelRequest || !FullWheelProblem(*wheelRequest).isEmpty())
        return;
    clearWheel(QString());
    m_job.startFull(*wheelRequest, m_prizes ? m_prizes() : DefaultPrizes(m_rules));
    setRunning(true);
}

// Switches the window between running and idle. On stopping, the bar's text is kept for the caller
// to replace, while its value returns to 0 in both directions.
void frmWheels::setRunning(bool running)
{
    m_cancel->setEnabled(running);
    m_progress->setValue(0);
    m_progress->setFormat(running ? QStringLiteral("Searching…") : m_progress->format());
    if (running)
        m_tick->start();
    else
        m_tick->stop();
    // Must follow the change in the job's state, because the Find and Full buttons are enabled
    // only while m_job is idle.
    refreshSummary();
}

// Progress is counted in thousandths and cut to a whole number: a fraction of 0.2567 shows as 256.
// A best size of 0 means that no wheel has been found yet.
void frmWheels::onProgressTick()
{
    m_progress->setValue(static_cast<int>(m_job.fractionDone() * 1000));
    const int best = m_job.bestSize();
    m_progress->setFormat(best > 0 ? QStringLiteral("Best so far: %1 tickets").arg(best)
                                   : QStringLiteral("Searching…"));
}

// Drops the wheel and everything shown from it, so that tickets, proof, odds and outputs cannot
// outlive m_outcome. An empty why leaves the proof text blank. It does not call refreshSummary,
// which itself calls this method.
void frmWheels::clearWheel(const QString& why)
{
    m_outcome.reset();
    m_tickets->setRowCount(0);
    m_proof->setText(why);
    m_odds->setRowCount(0);
    m_oddsNote->clear();
    for (QPushButton* output : {m_saveCsv, m_print, m_printSlips})
        output->setEnabled(false);
    m_progress->setValue(0);
    m_progress->setFormat(QStringLiteral("No wheel"));
}

// Takes the job's result. setRunning(false) goes first because it sets the bar to 0 and would undo
// the final value set below. The request is then read again, and the outcome is kept only if it
// still answers what the controls ask.
void frmWheels::onFinished(const WheelOutcome& outcome)
{
    setRunning(false);
    const auto asked = currentRequest();
    if (!asked || !(*asked == outcome.wheelRequest)) {
        // The controls were changed while it ran: the wheel answers an earlier request.
        clearWheel(
            QStringLiteral("The wheel found was for %1 asked for before they changed, so it is not shown. "
                           "Find or build the wheel for them.")
                .arg(RequestPartsText(m_rules, QStringLiteral("and"))));
        return;
    }
    // The bar is filled for a cancelled run too; its text tells the two apart.
    m_progress->setValue(1000);
    m_outcome = outcome;
    const QString count = GroupedNumber(outcome.tickets.size());
    // full is tested before cancelled, so an outcome with both set is announced as a full wheel.
    m_progress->setFormat(outcome.full        ? QStringLiteral("Full wheel: %1 tickets").arg(count)
                          : outcome.cancelled ? QStringLiteral("Cancelled: %1 tickets").arg(count)
                                              : QStringLiteral("Found: %1 tickets").arg(count));
    m_tickets->setRowCount(static_cast<int>(outcome.tickets.size()));
    for (int row = 0; row < outcome.tickets.size(); ++row) {
        const Pick& ticket = outcome.tickets[row];
        m_tickets->setItem(row, 0, Cell(QString::number(row + 1)));
        // Column 0 holds the ticket's number, counted from 1. The main numbers follow and the
        // bonus numbers continue in the same count: with five main numbers in columns 1 to 5, the
        // first bonus number stands in column 6.
        int column = 1;
        for (int n : ticket.main)
            m_tickets->setItem(row, column++, Cell(QString::number(n)));
        for (int n : ticket.bonus)
            m_tickets->setItem(row, column++, Cell(QString::number(n)));
    }
    const QStringList report = WheelReportLines(outcome);
    QString proof =
        outcome.proof.holds()
            ? QStringLiteral("Proven: every one of the %1 sets of %2 pool numbers meets a ticket in %3 "
                             "or more numbers.")
                  .arg(outcome.proof.subsets)
                  .arg(outcome.wheelRequest.guarantee.m)
                  .arg(outcome.wheelRequest.guarantee.t)
            : QStringLiteral("Not proven: %1 sets are uncovered.").arg(outcome.proof.uncovered);
    proof +=
        QStringLiteral("\n%1 tickets, costing %2. Lower bound: %3. Smallest known: %4.")
            .arg(GroupedNumber(outcome.tickets.size()), WheelCostText(outcome.tickets.size()),
                 outcome.bounds.lowerBound ? GroupedNumber(*outcome.bounds.lowerBound) : QStringLiteral("-"),
                 SmallestKnownText(outcome.bounds));
    if (!outcome.bounds.tableApplies)
        proof += QLatin1Char('\n') + NoSmallestKnownSentence(outcome.wheelRequest.ticketSize());
    m_proof->setText(proof);
    // Odds are optional in an outcome. Row i of the table, name i of GameOutcomes and entry i of
    // both odds lists mean the same result, so their orders must stay alike.
    if (outcome.odds) {
        const GameOutcomes outcomes(outcome.wheelRequest.rules);
        m_odds->setRowCount(outcomes.count());
        for (int i = 0; i < outcomes.count(); ++i) {
            m_odds->setItem(i, 0, Cell(outcomes.name(i)));
            m_odds->setItem(i, 1, Cell(OddsText(outcome.odds->bestTicket[static_cast<std::size_t>(i)])));
            m_odds->setItem(i, 2,
                            Cell(ExpectedCountText(outcome.odds->expected[static_cast<std::size_t>(i)])));
        }
        m_oddsNote->setText(QStringLiteral("Three or more main numbers on some ticket: %1; on as many random "
                                           "tickets: %2.\n%3\n%4")
                                .arg(OddsText(outcome.odds->atLeastThree),
                                     OddsText(outcome.odds->randomAtLeastThree),
                                     AnyPrizeSentence(*outcome.odds), ExpectedOutcomesNote()));
    } else {
        // Two reasons can explain missing odds: the game itself, which is named first, or more
        // tickets than MaxCoverageTickets.
        m_odds->setRowCount(0);
        const QString gameProblem = CoverageProblem(outcome.wheelRequest.rules);
        m_oddsNote->setText(gameProblem.isEmpty()
                                ? QStringLiteral("Coverage odds are worked out for sets of up to %1 tickets.")
                                      .arg(MaxCoverageTickets)
                                : gameProblem);
    }
    // Only a proven wheel can be saved or printed. An unproven one stays on show with its outputs
    // disabled, while a cancelled run whose proof holds can be put out like any other.
    m_saveCsv->setEnabled(outcome.proof.holds());
    m_print->setEnabled(outcome.proof.holds());
    m_printSlips->setEnabled(outcome.proof.holds());
}

} // namespace lumo
