/*
 * Works out the drawing dates a ticket covers, the reasons a ticket or an amount is refused, and
 * what the tickets of a book won. A ticket's dates follow from its firstDate, draws and drawDays
 * alone. The problem checks return the text for the player, or an empty string when nothing is
 * wrong. CheckBook and BookNewsText take the same path: DrawingsByDate picks one usable drawing
 * for a date, Play matches a ticket with it, and the book's prizes and jackpots decide whether
 * that is a win and of how much.
 */
#include "TicketBook.h"

#include "domain/DateText.h"
#include "domain/DrawingValidity.h"
#include "domain/GameRules.h"
#include "domain/Outcomes.h"
#include "stats/UsableHistory.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace lumo {

QList<QDate> DrawingDatesFrom(QDate first, int count, const GameRules& rules)
{
    QList<QDate> dates;
    // A date that is not valid or a count of 0 or less gives an empty list, not an error.
    if (!first.isValid() || count <= 0)
        return dates;
    dates.reserve(count);
    // Each search starts the day after the last hit, since a search from the hit itself would find
    // it again. An invalid result ends the list early, so it can hold fewer than count dates.
    for (QDate date = rules.nextDrawingDay(first); dates.size() < count && date.isValid();
         date = rules.nextDrawingDay(date.addDays(1)))
        dates.append(date);
    return dates;
}

namespace {

// A ticket's dates need only its game's drawing days: looked up in the
// bitmask, without the game's whole rules, as a large book asks for them often.
bool OnDay(QDate date, DrawDays days)
{
    // Validity comes first because dayOfWeek() of an invalid date is 0, which is no weekday.
    return date.isValid() && (days & DrawDayBit(date.dayOfWeek())) != 0;
}

QDate NextOnDay(QDate date, DrawDays days)
{
    // Seven days meet each weekday once, so a mask without a drawing day ends in an invalid date.
    // From a Wednesday with Tuesday and Friday set, the search passes Thursday and returns the
    // Friday at ahead = 2.
    for (int ahead = 0; ahead < 7 && date.isValid(); ++ahead, date = date.addDays(1)) {
        if (OnDay(date, days))
            return date;
    }
    return QDate();
}

} // namespace

QList<QDate> BookTicket::dates() const
{
    QList<QDate> all;
    // A firstDate that is no drawing day is moved on to the next one, so the list can begin later
    // than firstDate.
    const QDate first = NextOnDay(firstDate, drawDays);
    if (!first.isValid() || draws <= 0)
        return all;
    // From each weekday, the days to the next drawing day: one step a drawing,
    // counted in Julian days, since a large book asks for every ticket's dates.
    std::array<int, 8> step{};
    // Weekdays run from 1 (Monday) to 7 (Sunday), so step[0] stays unused. With Tuesday and
    // Friday, step[2] is 3 and step[5] is 4. ahead goes up to 7 so that a game drawn once a week
    // steps from its day to the same day a week later.
    for (int weekday = 1; weekday <= 7; ++weekday)
        for (int ahead = 1; ahead <= 7; ++ahead)
            if (drawDays & DrawDayBit((weekday - 1 + ahead) % 7 + 1)) {
                step[static_cast<std::size_t>(weekday)] = ahead;
                break;
            }
    all.reserve(draws);
    qint64 day = first.toJulianDay();
    int weekday = first.dayOfWeek();
    // Three drawings from a Tuesday fall on day, day + 3 and day + 7. The weekday wraps with the
    // step: from Friday, (5 - 1 + 4) % 7 + 1 = 2, Tuesday again.
    while (all.size() < draws) {
        all.append(QDate::fromJulianDay(day));
        const int ahead = step[static_cast<std::size_t>(weekday)];
        day += ahead;
        weekday = (weekday - 1 + ahead) % 7 + 1;
    }
    return all;
}

QDate BookTicket::lastDate() const
{
    // Builds the whole list to take its end, so the cost grows with draws.
    const QList<QDate> all = dates();
    return all.isEmpty() ? QDate() : all.constLast();
}

bool BookTicket::playedOn(QDate date) const
{
    // dates() leaves out no drawing day between its ends, so a drawing day within that range is
    // one of the ticket's dates. The cheap tests stand first, because lastDate() builds the full
    // list.
    return OnDay(date, drawDays) && date >= firstDate && date <= lastDate();
}

QString AmountProblem(double amount, const QString& what)
{
    // isfinite is needed for NaN, which fails both comparisons and would otherwise pass. 0 and
    // BookAmountMax themselves are accepted.
    if (!std::isfinite(amount) || amount < 0 || amount > BookAmountMax)
        return QStringLiteral("%1 must be a number from 0 to %2.")
            .arg(what, GroupedNumber(qint64(BookAmountMax)));
    return QString();
}

QString TicketShapeProblem(const Pick& numbers, const GameRules& rules)
{
    // Only the counts are compared here; TicketProblem looks at the values.
    const int mains = numbers.main.size(), bonus = numbers.bonus.size();
    if (mains == rules.mainCount && bonus == rules.ticketBonusCount())
        return QString();
    const QString shape = rules.ticketBonusCount() == 0
                              ? QStringLiteral("%1 main numbers").arg(rules.mainCount)
                              : QStringLiteral("%1 main numbers and %2 %3")
                                    .arg(rules.mainCount)
                                    .arg(rules.ticketBonusCount())
                                    .arg(rules.bonusName);
    return QStringLiteral("This ticket holds %1 main and %2 bonus numbers, but a ticket of %3 (%4) holds %5.")
        .arg(mains)
        .arg(bonus)
        .arg(rules.gameName, GameShapeText(rules), shape);
}

// Returns the first problem found, so the order of the tests decides which message the player
// sees.
QString TicketProblem(const BookTicket& ticket, const GameRules& rules)
{
    if (const QString shape = TicketShapeProblem(ticket.numbers, rules); !shape.isEmpty())
        return shape;
    for (int i = 0; i < ticket.numbers.main.size(); ++i) {
        const int n = ticket.numbers.main[i];
        if (!rules.isMain(n))
            return QStringLiteral("The main number %1 is outside %2 to %3.")
                .arg(n)
                .arg(rules.mainLow)
                .arg(rules.mainHigh);
        // Comparing with the numbers before it finds a repeat in any order, so the mains need not
        // be sorted yet.
        for (int j = 0; j < i; ++j) {
            if (ticket.numbers.main[j] == n)
                return QStringLiteral("The ticket holds %1 twice.").arg(n);
        }
    }
    for (int i = 0; i < ticket.numbers.bonus.size(); ++i) {
        const int n = ticket.numbers.bonus[i];
        if (n < rules.bonusLow || n > rules.bonusHigh)
            return QStringLiteral("The %1 %2 is outside %3 to %4.")
                .arg(rules.bonusName)
                .arg(n)
                .arg(rules.bonusLow)
                .arg(rules.bonusHigh);
        if (i > 0 && ticket.numbers.bonus[0] == n)
            return QStringLiteral("The ticket holds the %1 %2 twice.").arg(rules.bonusName).arg(n);
    }
    if (!ticket.firstDate.isValid() || ticket.firstDate.year() < FirstDrawingYear)
        return QStringLiteral("The first drawing date must be in %1 or later.").arg(FirstDrawingYear);
    if (ticket.firstDate.year() > LastTicketYear)
        return QStringLiteral("The first drawing date must be in %1 or earlier.").arg(LastTicketYear);
    // The day is judged by rules, not by the ticket's own drawDays, which may still hold the
    // default of another game.
    if (!rules.isDrawingDay(ticket.firstDate))
        return rules.drawDays == TuesdayAndFriday
                   ? QStringLiteral("The first drawing date %1 is not a Tuesday or a Friday.")
                         .arg(ticket.firstDate.toString(Qt::ISODate))
                   : QStringLiteral("The first drawing date %1 is not a drawing day of %2 (%3).")
                         .arg(ticket.firstDate.toString(Qt::ISODate), rules.gameName,
                              DrawDaysText(rules.drawDays));
    if (ticket.draws < 1 || ticket.draws > TicketDrawsMax)
        return QStringLiteral("The number of drawings must be from 1 to %1.").arg(TicketDrawsMax);
    if (const QString stake = AmountProblem(ticket.stake, QStringLiteral("The stake")); !stake.isEmpty())
        return stake;
    if (ticket.label.contains(QLatin1Char('\t')) || ticket.label.contains(QLatin1Char('\n')) ||
        ticket.label.contains(QLatin1Char('\r')))
        return QStringLiteral("The label must not hold a tab or a line break.");
    return QString();
}

QString NewTicketProblem(const BookTicket& ticket, const GameRules& rules)
{
    // Must pass first: it limits draws to 1 to TicketDrawsMax and makes firstDate a drawing day,
    // so the list behind lastDate() below is neither empty nor unbounded.
    if (const QString problem = TicketProblem(ticket, rules); !problem.isEmpty())
        return problem;
    // The copy takes the game's drawing days, since the caller's ticket may not have them set, and
    // the wrong days would give another last date.
    BookTicket onDays = ticket;
    onDays.drawDays = rules.drawDays;
    if (const QDate last = onDays.lastDate(); last.year() > LastTicketYear)
        return QStringLiteral("The ticket's last drawing, on %1, is after %2: tickets are kept for drawings "
                              "in %2 or earlier.")
            .arg(last.toString(Qt::ISODate))
            .arg(LastTicketYear);
    return QString();
}

int OutcomeFromName(const QString& name, const GameRules& rules)
{
    const GameOutcomes outcomes(rules);
    for (int index = 0; index < outcomes.count(); ++index) {
        // Case and outer spaces of the given name are ignored. Index 0 is a real result, the
        // jackpot, so callers must tell it from -1.
        if (outcomes.name(index).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

// The pointer leads into tickets and must not be used after that list is changed.
const BookTicket* TicketBook::ticket(qint64 id) const
{
    for (const BookTicket& ticket : tickets) {
        if (ticket.id == id)
            return &ticket;
    }
    return nullptr;
}

std::optional<double> TicketBook::jackpotOn(QDate date) const
{
    const auto found = jackpots.constFind(date);
    // A jackpot entered as 0 is found and returned as 0, which differs from the empty result of a
    // date without an entry.
    if (found == jackpots.constEnd())
        return std::nullopt;
    return *found;
}

bool TicketBook::outcomeWins(int outcome) const
{
    // The jackpot is tested first because its entry in prizes is unused. Other outcomes must be
    // indexes within prizes.
    return outcome == 0 || prizes[static_cast<std::size_t>(outcome)] > 0;
}

std::optional<double> TicketBook::prizeOf(int outcome, QDate date) const
{
    if (outcome == 0) // the jackpot
        return jackpotOn(date);
    return prizes[static_cast<std::size_t>(outcome)];
}

namespace {

// The usable stored drawings by date (those every analysis counts: no
// problem under the rules of their era); the first of a date stored twice. A
// row the history load skips, such as one with a Lumo Ball of 65, decides no
// ticket.
// Each kept with whether a ticket of the book can be checked against it: its
// era's numbers are drawn as the book's game draws them.
struct StoredDrawing
{
    DrawingRecord drawing;
    bool fitsBook = true;
};

QHash<QDate, StoredDrawing> DrawingsByDate(const TicketBook& book, const QList<DrawingRecord>& history,
                                           const GameEras& eras)
{
    QHash<QDate, StoredDrawing> byDate;
    byDate.reserve(history.size());
    for (const DrawingRecord& drawing : history) {
        const GameRules& rules = eras.rulesOn(drawing.GameDate);
        // Each row is judged by the rules of its own date's era. A refused row does not take its
        // date: when the first of two rows for a date is unusable, the second is still kept.
        if (DrawingRowProblem(drawing, rules) == RowProblem::None && !byDate.contains(drawing.GameDate))
            byDate.insert(drawing.GameDate, StoredDrawing{drawing, rules.sameShape(book.rules)});
    }
    return byDate;
}

TicketDrawing Play(const TicketBook& book, const GameOutcomes& outcomes, const BookTicket& ticket,
                   const DrawingRecord& drawing)
{
    TicketDrawing played;
    played.ticketId = ticket.id;
    played.date = drawing.GameDate;
    played.outcome = outcomes.match(ticket.numbers, drawing);
    played.won = book.outcomeWins(played.outcome);
    // A jackpot of unknown amount leaves won true and prize empty, so a win must be read from won,
    // not from prize.
    if (played.won)
        played.prize = book.prizeOf(played.outcome, played.date);
    return played;
}

void Count(BookTotals& totals, const TicketDrawing& played, double stake)
{
    ++totals.played;
    totals.staked += stake;
    if (played.won) {
        ++totals.wins;
        // An unknown jackpot counts as a win but adds 0. A ticket with a stake of 2 that wins 4
        // adds 2 to staked and 4 to winnings.
        totals.winnings += played.prize.value_or(0);
    }
}

} // namespace

QList<QDate> BookCheck::skippedDates() const
{
    // The set drops repeats from several tickets and sorts the dates, which skipped holds ticket
    // by ticket.
    std::set<QDate> dates;
    for (const TicketDrawing& drawing : skipped)
        dates.insert(drawing.date);
    return QList<QDate>(dates.begin(), dates.end());
}

BookCheck CheckBook(const TicketBook& book, const QList<DrawingRecord>& history, const GameEras& eras)
{
    const QHash<QDate, StoredDrawing> byDate = DrawingsByDate(book, history, eras);
    const GameOutcomes outcomes(book.rules);
    BookCheck check;
    for (const BookTicket& ticket : book.tickets) {
        for (const QDate date : ticket.dates()) {
            const auto drawing = byDate.constFind(date);
            // A date with no usable drawing, such as one still to come, counts neither as played
            // nor as skipped, and its stake is left out.
            if (drawing == byDate.constEnd())
                continue;
            if (!drawing->fitsBook) {
                // outcome keeps its default of 0 here, which does not mean a jackpot; only
                // ticketId and date carry meaning.
                TicketDrawing skipped;
                skipped.ticketId = ticket.id;
                skipped.date = date;
                check.skipped.append(skipped);
                continue;
            }
            const TicketDrawing played = Play(book, outcomes, ticket, drawing->drawing);
            Count(check.total, played, ticket.stake);
            // Tickets without a label count in total only, so the labelled totals need not add up
            // to it.
            if (!ticket.label.isEmpty())
                Count(check.byLabel[ticket.label], played, ticket.stake);
            check.drawings.append(played);
        }
    }
    return check;
}

QString BookNewsText(const TicketBook& book, const QList<DrawingRecord>& history, const QList<QDate>& added,
                     const QLocale& locale, const GameEras& eras)
{
    const QHash<QDate, StoredDrawing> byDate = DrawingsByDate(book, history, eras);
    const GameOutcomes gameOutcomes(book.rules);
    QStringList parts;
    for (const QDate date : added) {
        const auto drawing = byDate.constFind(date);
        if (drawing == byDate.constEnd() || !drawing->fitsBook)
            continue;
        // Kept apart from winners, so that a date no ticket was played on is passed over instead
        // of reported as a loss.
        bool played = false;
        int winners = 0;
        std::set<int> outcomes; // best first: the lower index is the better outcome
        for (const BookTicket& ticket : book.tickets) {
            if (!ticket.playedOn(date))
                continue;
            played = true;
            const TicketDrawing result = Play(book, gameOutcomes, ticket, drawing->drawing);
            // Tickets are counted singly but outcomes once each: three winning tickets with
            // outcomes 5, 2 and 5 give "3 tickets won" and two names, that of 2 first.
            if (result.won) {
                ++winners;
                outcomes.insert(result.outcome);
            }
        }
        if (!played)
            continue;
        const QString day = ShortDateText(date, locale);
        if (winners == 0) {
            parts.append(QStringLiteral("No ticket won on %1").arg(day));
            continue;
        }
        QStringList names;
        for (int outcome : outcomes)
            names.append(gameOutcomes.name(outcome));
        // The texts go into one arg call, which fills their places in a single pass, so a percent
        // sign within a name is not taken for a place to fill.
        parts.append(QStringLiteral("%1 %2 won: %3 on %4")
                         .arg(winners)
                         .arg(winners == 1 ? QStringLiteral("ticket") : QStringLiteral("tickets"),
                              names.join(QStringLiteral(", ")), day));
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace lumo
