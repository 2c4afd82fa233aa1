#pragma once

#include "TicketBook.h"
#include "domain/Expected.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace lumo {

// What the ticket book window shows, as texts: one row per ticket with what
// its played drawings brought, one row per win, and the totals.

struct TicketBookRow
{
    qint64 id = 0;
    QString numbers;  // "7 12 23 34 45"
    QString lumoBall; // "9"
    QString dates;    // "12/15/2026", or "12/15/2026 – 1/9/2027 (8 drawings)"
    QString label;
    QString stake;
    QString played;   // the stored drawings of its dates
    QString best;     // its best outcome so far ("3+LB"), "-" before any drawing
    QString winnings; // known prizes won; "+ jackpot" when a jackpot of unknown amount was won
    friend bool operator==(const TicketBookRow&, const TicketBookRow&) = default;
};

struct TicketWinRow
{
    qint64 id = 0;
    QString date;
    QString outcome;
    QString prize; // "amount not entered" for a jackpot of unknown amount
    friend bool operator==(const TicketWinRow&, const TicketWinRow&) = default;
};

// The rows of every ticket, in id order.
QList<TicketBookRow> TicketBookRows(const TicketBook& book, const BookCheck& check,
                                    const QLocale& locale = QLocale());
// Every win, by ticket and date, as CheckBook lists the played drawings; the
// outcomes named as rules name them.
QList<TicketWinRow> TicketWinRows(const BookCheck& check, const QLocale& locale = QLocale(),
                                  const GameRules& rules = GameRules::Lumoria());
// The totals: the whole book first, then each label.
//   "All tickets: 24 drawings played, 3 wins, 17.00 won for 24.00 staked."
//   "Office pool: 8 drawings played, 1 win, 7.00 won for 8.00 staked."
QStringList TicketBookTotalsLines(const BookCheck& check, const QLocale& locale = QLocale());
// The drawings the check skipped, as their era's rules do not fit the book:
// "Not checked against 2 drawings of other rules: 12/4/2026, 12/8/2026."
// Empty when none was skipped.
QString SkippedDrawingsLine(const BookCheck& check, const QLocale& locale = QLocale());

// A ticket typed as five main numbers and then the Lumo Ball, separated by
// blanks, commas or dashes ("7 12 23 34 45 9", "7-12-23-34-45, 9"); refused
// with the reason when it is not one. Another game's ticket is its main
// numbers and then the bonus numbers its tickets pick.
Expected<Pick> ParseTypedTicket(const QString& text, const GameRules& rules = GameRules::Lumoria());
// What a typed ticket of rules holds ("6 main numbers", "5 main numbers and 2
// Stars") and an example of one ("4 11 19 26 34 41").
QString TypedTicketShape(const GameRules& rules);
QString TypedTicketExample(const GameRules& rules);

} // namespace lumo
