#pragma once

#include "domain/Expected.h"
#include "domain/GameRules.h"
#include "domain/Ticket.h"

#include <QList>
#include <QString>

namespace lumo {

// Limits of what a wheel may ask for.
inline constexpr int MinWheelPool = MainBallCount;
inline constexpr int MaxWheelKeys = 4;
inline constexpr qint64 MaxFullWheelTickets = 100000;
// A search keeps a count for every m-subset of the pool: above 36 numbers they
// grow too fast (C(37,5) is 435,897 and each step touches many of them).
inline constexpr int MaxSearchPool = 36;

// A set of main numbers: bit n for number n (1..56), as MainNumberMask makes.
using MainMask = quint64;

// What a wheel promises: whenever m of the five drawn main numbers are in the
// pool (and every key is drawn), some ticket holds t of them.
struct Guarantee
{
    int t = 0;
    int m = 0;
    friend bool operator==(const Guarantee&, const Guarantee&) = default;
};

struct WheelRequest
{
    QList<int> pool;      // distinct main numbers, ascending
    Guarantee guarantee;  // 1 <= t <= m <= 5
    QList<int> keys;      // 0 to 4 numbers of the pool, on every ticket
    QList<int> lumoBalls; // one for every ticket, or a list used in turn; empty: 1 to 52 in turn

    MainMask poolSet() const;
    MainMask keySet() const;
    friend bool operator==(const WheelRequest&, const WheelRequest&) = default;
};

// ---- Reading what the user typed ---------------------------------------------

// "3,7,12" or "3 7 12": main numbers in any order. Refuses empty, non-numeric,
// out-of-range and repeated entries, naming the entry; what names the list
// ("pool", "keys") for the message.
Expected<QList<int>> ParseMainNumbers(const QString& text, const QString& what);
// The same for Lumo Balls (1 to 52); repeats are allowed, as the list is used in turn.
Expected<QList<int>> ParseLumoBalls(const QString& text);
// "3/4" or "3 if 4".
Expected<Guarantee> ParseGuarantee(const QString& text);

// ---- Checks -------------------------------------------------------------------

// Why the request cannot be a wheel (pool size, guarantee, keys, Lumo Balls), or
// an empty text when it can.
QString WheelSpecProblem(const WheelRequest& wheelRequest);
// The same, and why no search can be run on it (pool above MaxSearchPool).
QString SearchProblem(const WheelRequest& wheelRequest);
// The same, and why its full wheel is too large.
QString FullWheelProblem(const WheelRequest& wheelRequest);

// ---- Tickets ------------------------------------------------------------------

// The number of tickets of the full wheel: every 5-subset of the pool that holds the keys.
qint64 FullWheelSize(const WheelRequest& wheelRequest);
// The full wheel, in ascending order of the tickets' numbers (the request must pass FullWheelProblem).
QList<MainMask> FullWheel(const WheelRequest& wheelRequest);
// Tickets as printed: the five mains ascending and the Lumo Ball of the i-th
// ticket (the list's entry i mod n; when the request names none, 1 to 52 in turn). Sorted
// lexicographically by their numbers, so that the same set prints alike.
QList<Pick> WheelTickets(const WheelRequest& wheelRequest, QList<MainMask> sets);
// The numbers of a set, ascending.
QList<int> SetNumbers(MainMask set);
MainMask NumbersSet(const QList<int>& numbers);
QString NumbersText(const QList<int>& numbers, QChar separator = QLatin1Char(' '));
QString GuaranteeText(Guarantee guarantee); // "3 if 4"

} // namespace lumo
