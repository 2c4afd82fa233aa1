#pragma once

#include "TicketValue.h"
#include "domain/DrawingRecord.h"
#include "domain/Expected.h"
#include "domain/GameEras.h"
#include "domain/GameRules.h"
#include "domain/Ticket.h"
#include "domain/TicketFile.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <optional>

namespace lumo {

// ---------------------------------------------------------------------------
// The player's own tickets: each is played for a run of drawing dates, and is
// checked against the drawings stored in the history. The book also keeps the
// prizes of the fixed outcomes (the player may change them) and the jackpot
// of each drawing date that the player entered.
// ---------------------------------------------------------------------------

// The most drawings one ticket can be played for (about ten years).
inline constexpr int TicketDrawsMax = 1040;
// The most tickets a book holds: enough for a large syndicate's years of
// play, and few enough to be read, shown and checked at once.
inline constexpr int TicketBookTicketsMax = TicketFileRowsMax;
// The largest prize, jackpot or stake the book takes.
inline constexpr double BookAmountMax = 1e12;
// The last year a ticket may start in or a jackpot be entered for. A later
// date is a typo, and one far enough on (9999-12-31) has drawings after it
// that no date text can show.
inline constexpr int LastTicketYear = 2100;

// The count drawing days of rules (Lumoria's Tuesdays and Fridays) on or after first, in order.
QList<QDate> DrawingDatesFrom(QDate first, int count, const GameRules& rules = GameRules::Lumoria());

struct BookTicket
{
    qint64 id = 0;               // given by the book when the ticket is stored
    Pick numbers;                // the mains in ascending order, and the bonus numbers the ticket picks
    QDate firstDate;             // a drawing day of the book's game (Lumoria's Tuesday or Friday)
    int draws = 1;               // the drawings played: firstDate and the next draws - 1 drawing days
    QString label;               // a syndicate's name; empty when none
    double stake = DefaultStake; // the price of the ticket for one drawing
    DrawDays drawDays = TuesdayAndFriday; // the book's game's: the days its drawings are held

    QList<QDate> dates() const;
    QDate lastDate() const;
    bool playedOn(QDate date) const;
    friend bool operator==(const BookTicket&, const BookTicket&) = default;
};

// Why numbers cannot be a ticket of rules' game: another count of main
// numbers, or of the bonus numbers a ticket picks (none for a same-drum bonus);
// the message names the game and its shape. Empty when the shape fits.
QString TicketShapeProblem(const Pick& numbers, const GameRules& rules);
// Why a ticket cannot be kept in the book of a game of rules (numbers of
// another shape than the game's tickets, a number outside the game or given
// twice, a date that is not a drawing day or outside FirstDrawingYear to
// LastTicketYear, a count of drawings outside 1 .. TicketDrawsMax, a stake
// that is negative or too large, a label holding a tab or a line break);
// empty when it can be.
QString TicketProblem(const BookTicket& ticket, const GameRules& rules = GameRules::Lumoria());
// Why a ticket cannot be added to the book: TicketProblem, or drawings that run
// past the end of LastTicketYear. A book written before that was refused may
// hold such a ticket, so reading a book checks only TicketProblem.
QString NewTicketProblem(const BookTicket& ticket, const GameRules& rules = GameRules::Lumoria());
// Why an amount (a prize, a jackpot, a stake) is refused; empty when it is a
// finite number from 0 to BookAmountMax. what names it ("The stake").
QString AmountProblem(double amount, const QString& what);

// The outcome of rules whose name (GameOutcomes::name) is name, -1 when none is.
int OutcomeFromName(const QString& name, const GameRules& rules = GameRules::Lumoria());

struct TicketBook
{
    // The game the book's tickets are for: Lumoria's for a book that names none.
    GameRules rules;
    QList<BookTicket> tickets; // in id order
    // The prize of each fixed outcome; index 0, the jackpot, is unused: the
    // jackpot is an amount per drawing date.
    PrizeTable prizes = DefaultPrizes();
    QMap<QDate, double> jackpots; // the dates whose jackpot was entered

    const BookTicket* ticket(qint64 id) const;
    // The jackpot of date; nothing when it is unknown.
    std::optional<double> jackpotOn(QDate date) const;
    // Whether outcome has a prize: the jackpot always, a fixed outcome when its
    // prize is above 0.
    bool outcomeWins(int outcome) const;
    // The prize of outcome on date: the jackpot of the date for the jackpot
    // ("5+LB"; nothing when unknown), else the fixed prize.
    std::optional<double> prizeOf(int outcome, QDate date) const;
};

// One played drawing of a ticket: the drawing is stored in the history.
struct TicketDrawing
{
    qint64 ticketId = 0;
    QDate date;
    int outcome = 0;  // the index of GameOutcomes of the book's rules
    bool won = false; // the outcome has a prize: the jackpot, or a fixed prize above 0
    // The prize won; nothing for a jackpot whose amount is unknown (and for no win).
    std::optional<double> prize;
};

struct BookTotals
{
    qint64 played = 0; // ticket-drawings played that are stored in the history
    qint64 wins = 0;
    double winnings = 0; // known prizes only
    double staked = 0;   // the stakes of the played ticket-drawings
    friend bool operator==(const BookTotals&, const BookTotals&) = default;
};

struct BookCheck
{
    // Every played stored drawing: by ticket in id order, each in date order.
    QList<TicketDrawing> drawings;
    BookTotals total;
    QMap<QString, BookTotals> byLabel; // the labelled tickets' totals, by label
    // The stored drawings a ticket was played for but not checked against:
    // their era's rules are of another shape than the book's game. By ticket
    // in id order, each in date order.
    QList<TicketDrawing> skipped;
    // The dates of skipped, each once, in date order.
    QList<QDate> skippedDates() const;
};

// Checks every ticket of the book against the usable stored drawings, those
// a history load counts (any order; a date stored twice counts once, its first
// usable drawing), of the eras whose rules have the book's shape; a drawing of
// another era is skipped. eras are the history's (Lumoria's single era by default).
BookCheck CheckBook(const TicketBook& book, const QList<DrawingRecord>& history,
                    const GameEras& eras = GameEras());

// What a change of the history did for the book, for the main window's status
// bar: for each date in added (dates new in the history, in order) on which a
// ticket was played, "2 tickets won: 3+LB on 12/15/2026" (the outcomes won,
// best first, each once) or "No ticket won on 12/15/2026", joined by "; ".
// Empty when no ticket was played on any of them. Only usable drawings count,
// as in CheckBook. Dates in the short date form.
QString BookNewsText(const TicketBook& book, const QList<DrawingRecord>& history, const QList<QDate>& added,
                     const QLocale& locale = QLocale(), const GameEras& eras = GameEras());

} // namespace lumo
