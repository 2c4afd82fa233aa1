// The Wheels window's request: the pool on the grid and as typed, the
// guarantee, keys and bonus numbers, the summary of what they ask for, and the
// check of a ticket file against them.
#include "domain/DateText.h"
#include "domain/TicketFile.h"
#include "frmWheels.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace lumo {

// The controls are read afresh at each call, so two calls can differ if the user changed something
// between them. The pool comes from the grid buttons, not from the text in m_pool: a typed pool
// counts only once onPoolTyped has carried it over to the buttons. The first problem met ends the
// reading, and its text is the failure that callers show.
Expected<WheelRequest> frmWheels::currentRequest() const
{
    WheelRequest wheelRequest;
    wheelRequest.rules = m_rules;
    for (int n = m_rules.mainLow; n <= m_rules.mainHigh; ++n)
        if (numberButton(n)->isChecked())
            wheelRequest.pool.append(n);
    // The guarantee's two values travel as a point in the chosen item's data: x fills the first
    // member, y the second. Whatever fills the list must store them in that order.
    const QPoint choice = m_guarantee->currentData().toPoint();
    wheelRequest.guarantee = {choice.x(), choice.y()};
    if (!m_keys->text().trimmed().isEmpty()) {
        const auto keys = ParseMainNumbers(m_keys->text(), QStringLiteral("keys"), m_rules);
        if (!keys)
            return Expected<WheelRequest>::failure(keys.error());
        wheelRequest.keys = *keys;
    }
    // m_bonusNumbers may be null, so it is tested before its text is read. A blank field is no
    // error: it leaves the request's bonus numbers as they were made.
    if (m_bonusNumbers && !m_bonusNumbers->text().trimmed().isEmpty()) {
        const auto balls = ParseBonusNumbers(m_bonusNumbers->text(), m_rules);
        if (!balls)
            return Expected<WheelRequest>::failure(balls.error());
        wheelRequest.bonusNumbers = *balls;
    }
    // This check comes last because it judges the parts together, after each has been parsed
    // alone.
    if (const QString problem = WheelRequestProblem(wheelRequest); !problem.isEmpty())
        return Expected<WheelRequest>::failure(problem);
    return wheelRequest;
}

// The grid leads here and the text follows. The loop runs from the lowest to the highest main
// number, so the field lists the pool in rising order whatever order the buttons were clicked in.
void frmWheels::onGridToggled()
{
    if (m_syncing)
        return;
    QList<int> pool;
    for (int n = m_rules.mainLow; n <= m_rules.mainHigh; ++n)
        if (numberButton(n)->isChecked())
            pool.append(n);
    // While the flag is up, onPoolTyped returns at once if the new text sets it off. Without it,
    // the text just written would be parsed and sent back to the buttons.
    m_syncing = true;
    // Each comma gains a space, so "3,7,12" is shown as "3, 7, 12".
    m_pool->setText(NumbersText(pool, QLatin1Char(',')).replace(QLatin1Char(','), QStringLiteral(", ")));
    m_syncing = false;
    refreshSummary();
}

// The text leads here and the grid follows. Blank text is taken as an empty pool and unchecks the
// whole grid, while text that does not parse leaves the grid as it was.
void frmWheels::onPoolTyped()
{
    if (m_syncing)
        return;
    QList<int> pool;
    if (!m_pool->text().trimmed().isEmpty()) {
        const auto typed = ParseMainNumbers(m_pool->text(), QStringLiteral("pool"), m_rules);
        if (!typed) {
            // This path returns before refreshSummary, which otherwise drops a wheel that no
            // longer fits, so the wheel has to be cleared here.
            if (m_outcome)
                clearWheel(
                    QStringLiteral("The wheel was cleared: the pool typed is not one it was found for."));
            // refreshSummary is not called after this, because it would write over the message
            // with a summary of the pool still checked on the grid.
            m_summary->setText(typed.error());
            return;
        }
        pool = *typed;
    }
    // Each setChecked that changes a button can set off onGridToggled. Without the flag that would
    // rewrite the field while the user types in it, from a grid only partly updated. One refresh
    // after the loop does for all the buttons.
    m_syncing = true;
    for (int n = m_rules.mainLow; n <= m_rules.mainHigh; ++n)
        numberButton(n)->setChecked(pool.contains(n));
    m_syncing = false;
    refreshSummary();
}

// Brings the summary, the two run buttons and the wheel shown into line with the controls. Both
// directions of the pool's syncing end here, and so does setRunning, since the buttons also depend
// on whether a job is running.
void frmWheels::refreshSummary()
{
    const auto wheelRequest = currentRequest();
    const bool idle = !m_job.isRunning();
    // A wheel stays only beside the request it was found for.
    if (m_outcome && (!wheelRequest || !(*wheelRequest == m_outcome->wheelRequest)))
        clearWheel(QStringLiteral("The wheel was cleared: %1 changed. Find or build the wheel for them.")
                       .arg(RequestPartsText(m_rules, QStringLiteral("or"))));
    if (!wheelRequest) {
        m_summary->setText(wheelRequest.error());
        m_find->setEnabled(false);
        m_full->setEnabled(false);
        return;
    }
    const WheelBounds bounds = BoundsOf(*wheelRequest);
    QString text =
        QStringLiteral("%1 numbers, \"%2\". Full wheel: %3 tickets. Lower bound: %4. Smallest known: %5.")
            .arg(wheelRequest->pool.size())
            .arg(GuaranteeText(wheelRequest->guarantee))
            .arg(GroupedNumber(FullWheelSize(*wheelRequest)))
            .arg(bounds.lowerBound ? GroupedNumber(*bounds.lowerBound) : QStringLiteral("none for T below M"))
            .arg(SmallestKnownText(bounds));
    // The search and the full wheel have separate limits, so one button can be enabled while the
    // other is not. The summary has room for one reason, and the search's comes first.
    const QString searchProblem = SearchProblem(*wheelRequest);
    const QString fullProblem = FullWheelProblem(*wheelRequest);
    if (!searchProblem.isEmpty())
        text += QLatin1Char(' ') + searchProblem;
    else if (!fullProblem.isEmpty())
        text += QLatin1Char(' ') + fullProblem;
    m_summary->setText(text);
    m_find->setEnabled(idle && searchProblem.isEmpty());
    m_full->setEnabled(idle && fullProblem.isEmpty());
}

// Tests the user's own tickets against the request on the controls. It neither reads nor changes
// m_outcome, so a wheel on show stays as it is.
void frmWheels::checkTickets()
{
    const auto wheelRequest = currentRequest();
    if (!wheelRequest) {
        m_services.messages.inform(wheelRequest.error(), MessageService::Icon::Warning);
        return;
    }
    const QString path =
        m_fileDialogs.openFileName(QStringLiteral("Check Tickets"), QDir::homePath(),
                                   QStringLiteral("Ticket files (*.csv *.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    const auto tickets = ReadTicketFile(path, LumoBallInFile::Required, m_rules);
    if (!tickets) {
        m_services.messages.inform(tickets.error(), MessageService::Icon::Warning);
        return;
    }
    // The tickets must fit the game before they are turned into sets; one misfit rejects the file
    // as a whole.
    if (const QString problem = TicketShapeProblem(m_rules, *tickets); !problem.isEmpty()) {
        m_services.messages.inform(problem, MessageService::Icon::Warning);
        return;
    }
    // Only the main numbers enter the proof, as the guarantee is about pool numbers. A ticket that
    // stands twice in the file gives two sets and counts twice in the messages.
    QList<NumberSet> sets;
    for (const Pick& ticket : *tickets)
        sets.append(NumberSet::of(ticket.main));
    const WheelProof proof = ProveWheel(*wheelRequest, sets);
    if (proof.holds()) {
        m_services.messages.inform(
            QStringLiteral("The %1 tickets guarantee \"%2\" on this pool: every one of the "
                           "%3 sets of %4 pool numbers meets a ticket in %5 or more.")
                .arg(GroupedNumber(tickets->size()))
                .arg(GuaranteeText(wheelRequest->guarantee))
                .arg(GroupedNumber(proof.subsets))
                .arg(wheelRequest->guarantee.m)
                .arg(wheelRequest->guarantee.t),
            MessageService::Icon::Information);
        return;
    }
    QStringList examples;
    for (const QList<int>& example : proof.examples)
        examples.append(NumbersText(example));
    m_services.messages.inform(
        QStringLiteral("The %1 tickets do not guarantee \"%2\" on this pool: %3 of %4 sets "
                       "are uncovered, such as:\n%5")
            .arg(GroupedNumber(tickets->size()))
            .arg(GuaranteeText(wheelRequest->guarantee))
            .arg(GroupedNumber(proof.uncovered))
            .arg(GroupedNumber(proof.subsets))
            .arg(examples.join(QLatin1Char('\n'))),
        MessageService::Icon::Warning);
}
} // namespace lumo
