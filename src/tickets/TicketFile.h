#pragma once

#include "Expected.h"
#include "Picks.h"

#include <QList>
#include <QString>

namespace lumo {

// Tickets from a file, one a line, in either form:
//   ticket<TAB>b1 b2 b3 b4 b5<TAB>lumoball   (as lumoria-cli wheel prints them)
//   b1,b2,b3,b4,b5,lumoball                  (CSV, as "Save as CSV…" writes them)
// Blank lines, lines starting with '#', a CSV heading (a first row without numbers) and the
// summary lines lumoria-cli wheel prints after its tickets are skipped. A bad
// row refuses the whole file, naming its line.
// Where the Lumo Ball may be left out, a row of five mains alone is a ticket
// without a Lumo Ball (bonus 0), such as a play slip that leaves it open.
enum class LumoBallInFile
{
    Required,
    Optional
};
Expected<QList<Pick>> ParseTickets(const QString& text, LumoBallInFile lumoBall = LumoBallInFile::Required);

// The same reading, line by line: every ticket with its line, and every line
// that is not one with why (ParseTickets refuses the file at the first).
struct TicketLine
{
    int line = 0; // line 1 is the text's first line
    Pick ticket;
};
struct RefusedTicketLine
{
    int line = 0;
    QString reason;  // a clause, "it holds 4 numbers, not ..."
    QString message; // a sentence naming the line
    QString text;    // the line, trimmed
};
struct TicketLines
{
    QList<TicketLine> tickets;
    QList<RefusedTicketLine> refused;
};
TicketLines ScanTickets(const QString& text, LumoBallInFile lumoBall = LumoBallInFile::Required);
Expected<QList<Pick>> ReadTicketFile(const QString& path, LumoBallInFile lumoBall = LumoBallInFile::Required);

// The CSV form of tickets, with a heading.
QString TicketsCsv(const QList<Pick>& tickets);

} // namespace lumo
