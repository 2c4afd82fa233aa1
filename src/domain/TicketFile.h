#pragma once

#include "Expected.h"
#include "GameRules.h"
#include "Ticket.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace lumo {

// Tickets from a file, one a line: five main numbers and a Lumo Ball,
// separated by blanks, tabs, commas, semicolons or dashes, such as
//   b1,b2,b3,b4,b5,lumoball                  (CSV, as "Save as CSV…" writes them)
//   b1 b2 b3 b4 b5 lumoball                  (as My Tickets takes them typed)
//   ticket<TAB>b1 b2 b3 b4 b5<TAB>lumoball   (as lumoria-cli wheel prints them)
// Lines end with LF, CRLF or CR. Blank lines, lines starting with '#', a
// heading (a first row that is no ticket and starts with a word, such as
// "Ball1,Ball2,…") and the summary lines lumoria-cli wheel prints after its
// tickets are skipped. A bad row refuses the whole file, naming its line.
// Where the Lumo Ball may be left out, a row of five mains alone is a ticket
// without a Lumo Ball (bonus 0), such as a play slip that leaves it open.
// Another game's rules (the last argument of each reading below) ask for its
// K main numbers and the B bonus numbers its tickets pick (none for a bonus
// from the main drum), in the same forms.
enum class LumoBallInFile
{
    Required,
    Optional
};
Expected<QList<Pick>> ParseTickets(const QString& text, LumoBallInFile lumoBall = LumoBallInFile::Required,
                                   const GameRules& rules = GameRules::Lumoria());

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
    // The line of the row past TicketFileRowsMax, where the reading stopped; 0
    // when the text holds no more rows than that.
    int tooManyAt = 0;
};
TicketLines ScanTickets(QStringView text, LumoBallInFile lumoBall = LumoBallInFile::Required,
                        const GameRules& rules = GameRules::Lumoria());

// A ticket file holds at most this many rows of tickets (tickets and refused
// rows together), as many as the ticket book holds: a larger file is refused
// as a whole, without reading on.
inline constexpr int TicketFileRowsMax = 100000;

// The lines of the ticket file at path, read as every file the user hands in
// is read (UserFile.h): a file that is not a regular file, is too large,
// holds a line longer than UserFileLineMaxBytes, binary data or more than
// TicketFileRowsMax rows is refused with a message naming it.
Expected<TicketLines> ScanTicketFile(const QString& path, LumoBallInFile lumoBall = LumoBallInFile::Required,
                                     const GameRules& rules = GameRules::Lumoria());
// The tickets of the file; refused, naming the file, at its first bad row
// and when it holds no ticket.
Expected<QList<Pick>> ReadTicketFile(const QString& path, LumoBallInFile lumoBall = LumoBallInFile::Required,
                                     const GameRules& rules = GameRules::Lumoria());

// The CSV form of tickets, with a heading (Ball1,...,LumoBall for Lumoria;
// Ball1..BallK then Bonus1..BonusB for another game).
QString TicketsCsv(const QList<Pick>& tickets, const GameRules& rules = GameRules::Lumoria());

} // namespace lumo
