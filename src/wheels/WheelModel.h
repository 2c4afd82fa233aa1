#pragma once

#include "domain/Expected.h"
#include "domain/GameRules.h"
#include "domain/NumberSet.h"
#include "domain/Ticket.h"

#include <QList>
#include <QString>

namespace lumo {

// Limits of what a wheel may ask for. A pool holds at least as many numbers
// as a ticket.
inline constexpr int MaxWheelKeys = 4;
inline constexpr qint64 MaxFullWheelTickets = 100000;
// A search keeps a count for every m-subset of the pool, in every chain: above
// 36 numbers they grow too fast (C(37,5) is 435,897 and each step touches many
// of them), and for tickets of more numbers the m-subsets are held to about
// as many as C(36,5), so that a search never takes more memory than a
// five-number one.
inline constexpr int MaxSearchPool = 36;
inline constexpr qint64 MaxSearchSubsets = 400000;
// A proof marks every m-subset of the pool: every guarantee on a pool of all
// of Lumoria's numbers stays below this.
inline constexpr qint64 MaxProofSubsets = 4000000;

// What a wheel promises: whenever m of the drawn main numbers are in the pool
// (and every key is drawn), some ticket holds t of them.
struct Guarantee
{
    int t = 0;
    int m = 0;
    friend bool operator==(const Guarantee&, const Guarantee&) = default;
};

// A wheel for the tickets of a game: as many numbers on each as the game draws
// main numbers, from its main range.
struct WheelRequest
{
    GameRules rules;         // the game's rules of the era played
    QList<int> pool;         // distinct main numbers, ascending
    Guarantee guarantee;     // 1 <= t <= m <= the main numbers drawn
    QList<int> keys;         // 0 to 4 numbers of the pool, on every ticket
    QList<int> bonusNumbers; // a game's bonus numbers picked on a ticket (Lumoria's Lumo Ball), a
                             // list used in turn; empty: the bonus range in turn. None for a game
                             // whose players pick no bonus number.

    NumberSet poolSet() const;
    NumberSet keySet() const;
    // How many numbers a ticket holds: the game's main count.
    int ticketSize() const { return rules.mainCount; }
    friend bool operator==(const WheelRequest&, const WheelRequest&) = default;
};

// ---- Reading what the user typed ---------------------------------------------

// "3,7,12" or "3 7 12": main numbers of the game in any order. Refuses empty,
// non-numeric, out-of-range and repeated entries, naming the entry; what names
// the list ("pool", "keys") for the message.
Expected<QList<int>> ParseMainNumbers(const QString& text, const QString& what, const GameRules& rules);
// The same for the bonus numbers a ticket holds, in the bonus range; repeats
// are allowed, as the list is used in turn (WheelRequestProblem refuses them
// where a ticket holds two or more).
Expected<QList<int>> ParseBonusNumbers(const QString& text, const GameRules& rules);
// "3/4" or "3 if 4".
Expected<Guarantee> ParseGuarantee(const QString& text);

// ---- Checks -------------------------------------------------------------------

// Why the request cannot be a wheel (pool size, guarantee, keys, bonus
// numbers, too many m-subsets to prove), or an empty text when it can.
QString WheelRequestProblem(const WheelRequest& wheelRequest);
// The same, and why no search can be run on it (pool above MaxSearchPool,
// more m-subsets than MaxSearchSubsets).
QString SearchProblem(const WheelRequest& wheelRequest);
// The same, and why its full wheel is too large.
QString FullWheelProblem(const WheelRequest& wheelRequest);

// ---- Tickets ------------------------------------------------------------------

// Why one of tickets (read from a file) is not a ticket of the game: its count
// of main numbers, a number out of range, the bonus numbers a ticket holds; or
// empty.
QString TicketShapeProblem(const GameRules& rules, const QList<Pick>& tickets);

// The number of tickets of the full wheel: every ticket-sized subset of the pool that holds the keys.
qint64 FullWheelSize(const WheelRequest& wheelRequest);
// The full wheel, in ascending order of the tickets' numbers (the request must pass FullWheelProblem).
QList<NumberSet> FullWheel(const WheelRequest& wheelRequest);
// Tickets as printed: the mains ascending and the bonus numbers of the i-th
// ticket: with B of them a ticket, the list's entries i·B to i·B + B − 1 mod n;
// when the request names none, the bonus range in turn. Sorted
// lexicographically by their numbers, so that the same set prints alike.
QList<Pick> WheelTickets(const WheelRequest& wheelRequest, QList<NumberSet> sets);
// The numbers of a set, ascending.
QList<int> SetNumbers(const NumberSet& set);
NumberSet NumbersSet(const QList<int>& numbers);
QString NumbersText(const QList<int>& numbers, QChar separator = QLatin1Char(' '));
QString GuaranteeText(Guarantee guarantee); // "3 if 4"
// What a wheel's request is made of, for the messages: "the pool, guarantee,
// keys or Lumo Balls" for Lumoria ("and" for `conjunction` "and"), the game's
// bonus numbers by its name, none when its tickets hold no bonus number.
QString RequestPartsText(const GameRules& rules, const QString& conjunction);
// The name of the bonus numbers a ticket holds: "Lumo Balls" for Lumoria,
// else the bonus's name and "numbers".
QString BonusNumbersName(const GameRules& rules);

} // namespace lumo
