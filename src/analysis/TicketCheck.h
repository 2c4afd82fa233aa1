#pragma once

#include "domain/DrawingChecks.h"
#include "domain/Outcomes.h"
#include "domain/Ticket.h"
#include "stats/UsableHistory.h"

#include <QList>

namespace lumo {

// A ticket typed as six ball texts, checked as a drawing's balls are: Ball1 to
// Ball5 against 1 to 56, LumoBall against 1 to 52, then the main numbers for
// duplicates; the first failure wins, with the drawing check's message.
struct TicketVerdict
{
    BallBox box = BallBox::None; // the refused box; None for a duplicate or when accepted
    QString message;             // empty when accepted
    Pick ticket;                 // filled when accepted

    bool accepted() const { return message.isEmpty(); }
};
TicketVerdict CheckTicketTexts(const BallTexts& texts);

// A drawing where the ticket met three or more main numbers or the Lumo Ball.
struct TicketHit
{
    DrawingRecord drawing;
    int outcome = 0;
};

// How a ticket would have fared in every stored drawing.
struct TicketReport
{
    qsizetype drawings = 0;
    OutcomeCounts counts{};    // add up to drawings
    OutcomeFigures expected{}; // for a random ticket over as many drawings
    QList<TicketHit> hits;     // newest first
};

bool IsNotableOutcome(int outcome);
TicketReport CheckTicket(const UsableHistory& history, const Pick& ticket);

} // namespace lumo
