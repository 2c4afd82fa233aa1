#pragma once

#include "domain/DrawingChecks.h"
#include "domain/GameRules.h"
#include "domain/Outcomes.h"
#include "domain/Ticket.h"
#include "stats/UsableHistory.h"

#include <QList>
#include <QStringList>

namespace lumo {

// A ticket typed as six ball texts, checked as a drawing's balls are: Ball1 to
// Ball5 against 1 to 56, LumoBall against 1 to 52, then the main numbers for
// duplicates; the first failure wins, with the drawing check's message.
struct TicketVerdict
{
    BallBox box = BallBox::None; // the refused box; None for a duplicate or when accepted
    int refused = -1;            // the refused text's position (0 = first main), -1 for none
    QString message;             // empty when accepted
    Pick ticket;                 // filled when accepted

    bool accepted() const { return message.isEmpty(); }
};
TicketVerdict CheckTicketTexts(const BallTexts& texts);
// A ticket of any game: its main numbers, then the bonus numbers the player
// picks (none for a same-drum bonus), each against its range, then each kind
// for a number typed twice. Lumoria's six texts get Lumoria's messages.
TicketVerdict CheckTicketTexts(const QStringList& texts, const GameRules& rules);

// A drawing where the ticket met three or more main numbers or a bonus number.
struct TicketHit
{
    DrawingRecord drawing;
    int outcome = 0;
};

// Drawings of an era whose rules the ticket does not fit: left out.
struct SkippedEra
{
    QDate from; // the era's first date (invalid for a history without rules of its own)
    int drawings = 0;
};

// How a ticket would have fared in every stored drawing whose rules it fits.
struct TicketReport
{
    GameRules rules;           // the rules its outcomes are named and numbered by
    qsizetype drawings = 0;    // the drawings checked
    OutcomeCounts counts{};    // add up to drawings
    OutcomeFigures expected{}; // for a random ticket over as many drawings, each under its own rules
    QList<TicketHit> hits;     // newest first
    QList<SkippedEra> skipped; // oldest era first
};

// Three or more main numbers met, or a bonus number.
bool IsNotableOutcome(const GameOutcomes& outcomes, int outcome);
// Whether a ticket fits rules: as many main and picked bonus numbers, each in
// its range, drawn the same way.
bool TicketFits(const Pick& ticket, const GameRules& rules);
// Checks the ticket against the history's drawings whose era it fits (of a
// Lumoria history, every drawing), under the rules of the ticket's era: the
// history's era, or the latest era it fits when the history spans every era.
TicketReport CheckTicket(const UsableHistory& history, const Pick& ticket);

} // namespace lumo
