#include "TicketCheck.h"

namespace lumo {

TicketVerdict CheckTicketTexts(const BallTexts& texts)
{
    TicketVerdict verdict;
    for (int number = 1; number <= BallBoxCount; ++number) {
        const int highest = number <= MainBallCount ? MainNumberMax : BonusNumberMax;
        if (!IsBallTextAllowed(texts[static_cast<std::size_t>(number - 1)], highest)) {
            verdict.box = BoxAt(number);
            verdict.message = BallRangeMessage(verdict.box);
            return verdict;
        }
    }
    const DrawingRecord balls = DrawingFromTexts(QDate(), texts);
    const auto main = balls.main;
    for (int i = 0; i < main.size(); ++i) {
        for (int j = i + 1; j < main.size(); ++j) {
            if (main[i] == main[j]) {
                verdict.message = DuplicateNumberMessage();
                return verdict;
            }
        }
    }
    verdict.ticket.main = main;
    verdict.ticket.bonus = {balls.bonus.value(0)};
    return verdict;
}

bool IsNotableOutcome(int outcome)
{
    return OutcomeMains(outcome) >= 3 || OutcomeHasLumoBall(outcome);
}

TicketReport CheckTicket(const UsableHistory& history, const Pick& ticket)
{
    TicketReport report;
    report.drawings = history.size();
    report.expected = ExpectedOutcomes(report.drawings);
    for (auto it = history.drawings.crbegin(); it != history.drawings.crend(); ++it) {
        const int outcome = MatchOutcome(ticket, *it);
        ++report.counts[static_cast<std::size_t>(outcome)];
        if (IsNotableOutcome(outcome))
            report.hits.append({*it, outcome});
    }
    return report;
}

} // namespace lumo
