#include "TicketBook.h"

#include "domain/DateText.h"
#include "domain/GameRules.h"
#include "domain/Outcomes.h"
#include "stats/UsableHistory.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <set>

namespace lumo {

QList<QDate> DrawingDatesFrom(QDate first, int count)
{
    QList<QDate> dates;
    if (!first.isValid() || count <= 0)
        return dates;
    dates.reserve(count);
    for (QDate date = NextDrawingDay(first); dates.size() < count && date.isValid();
         date = NextDrawingDay(date.addDays(1)))
        dates.append(date);
    return dates;
}

QDate BookTicket::lastDate() const
{
    const QList<QDate> all = dates();
    return all.isEmpty() ? QDate() : all.constLast();
}

bool BookTicket::playedOn(QDate date) const
{
    return IsDrawingDay(date) && date >= firstDate && date <= lastDate();
}

QString AmountProblem(double amount, const QString& what)
{
    if (!std::isfinite(amount) || amount < 0 || amount > BookAmountMax)
        return QStringLiteral("%1 must be a number from 0 to %2.")
            .arg(what, GroupedNumber(qint64(BookAmountMax)));
    return QString();
}

QString TicketProblem(const BookTicket& ticket)
{
    for (int i = 0; i < ticket.numbers.main.size(); ++i) {
        const int n = ticket.numbers.main[i];
        if (!IsMainNumber(n))
            return QStringLiteral("The main number %1 is outside 1 to %2.").arg(n).arg(MainNumberMax);
        for (int j = 0; j < i; ++j) {
            if (ticket.numbers.main[j] == n)
                return QStringLiteral("The ticket holds %1 twice.").arg(n);
        }
    }
    if (!IsBonusNumber(ticket.numbers.bonus.value(0)))
        return QStringLiteral("The Lumo Ball %1 is outside 1 to %2.")
            .arg(ticket.numbers.bonus.value(0))
            .arg(BonusNumberMax);
    if (!ticket.firstDate.isValid() || ticket.firstDate.year() < FirstDrawingYear)
        return QStringLiteral("The first drawing date must be in %1 or later.").arg(FirstDrawingYear);
    if (ticket.firstDate.year() > LastTicketYear)
        return QStringLiteral("The first drawing date must be in %1 or earlier.").arg(LastTicketYear);
    if (!IsDrawingDay(ticket.firstDate))
        return QStringLiteral("The first drawing date %1 is not a Tuesday or a Friday.")
            .arg(ticket.firstDate.toString(Qt::ISODate));
    if (ticket.draws < 1 || ticket.draws > TicketDrawsMax)
        return QStringLiteral("The number of drawings must be from 1 to %1.").arg(TicketDrawsMax);
    if (const QString stake = AmountProblem(ticket.stake, QStringLiteral("The stake")); !stake.isEmpty())
        return stake;
    if (ticket.label.contains(QLatin1Char('\t')) || ticket.label.contains(QLatin1Char('\n')) ||
        ticket.label.contains(QLatin1Char('\r')))
        return QStringLiteral("The label must not hold a tab or a line break.");
    return QString();
}

QString NewTicketProblem(const BookTicket& ticket)
{
    if (const QString problem = TicketProblem(ticket); !problem.isEmpty())
        return problem;
    if (const QDate last = ticket.lastDate(); last.year() > LastTicketYear)
        return QStringLiteral("The ticket's last drawing, on %1, is after %2: tickets are kept for drawings "
                              "in %2 or earlier.")
            .arg(last.toString(Qt::ISODate))
            .arg(LastTicketYear);
    return QString();
}

int OutcomeFromName(const QString& name)
{
    for (int index = 0; index < OutcomeCount; ++index) {
        if (OutcomeName(index).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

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
    if (found == jackpots.constEnd())
        return std::nullopt;
    return *found;
}

bool TicketBook::outcomeWins(int outcome) const
{
    return OutcomePays(prizes, outcome);
}

std::optional<double> TicketBook::prizeOf(int outcome, QDate date) const
{
    if (outcome == OutcomeIndex(MainBallCount, true))
        return jackpotOn(date);
    return prizes[static_cast<std::size_t>(outcome)];
}

namespace {

// The usable stored drawings by date (those every analysis counts); the first
// of a date stored twice. A row the history load skips, such as one with a
// Lumo Ball of 65, decides no ticket.
QHash<QDate, DrawingRecord> DrawingsByDate(const QList<DrawingRecord>& history)
{
    QHash<QDate, DrawingRecord> byDate;
    byDate.reserve(history.size());
    for (const DrawingRecord& drawing : history) {
        if (IsUsableDrawing(drawing) && !byDate.contains(drawing.GameDate))
            byDate.insert(drawing.GameDate, drawing);
    }
    return byDate;
}

TicketDrawing Play(const TicketBook& book, const BookTicket& ticket, const DrawingRecord& drawing)
{
    TicketDrawing played;
    played.ticketId = ticket.id;
    played.date = drawing.GameDate;
    played.outcome = MatchOutcome(ticket.numbers, drawing);
    played.won = book.outcomeWins(played.outcome);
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
        totals.winnings += played.prize.value_or(0);
    }
}

} // namespace

BookCheck CheckBook(const TicketBook& book, const QList<DrawingRecord>& history)
{
    const QHash<QDate, DrawingRecord> byDate = DrawingsByDate(history);
    BookCheck check;
    for (const BookTicket& ticket : book.tickets) {
        for (const QDate date : ticket.dates()) {
            const auto drawing = byDate.constFind(date);
            if (drawing == byDate.constEnd())
                continue;
            const TicketDrawing played = Play(book, ticket, *drawing);
            Count(check.total, played, ticket.stake);
            if (!ticket.label.isEmpty())
                Count(check.byLabel[ticket.label], played, ticket.stake);
            check.drawings.append(played);
        }
    }
    return check;
}

QString BookNewsText(const TicketBook& book, const QList<DrawingRecord>& history, const QList<QDate>& added,
                     const QLocale& locale)
{
    const QHash<QDate, DrawingRecord> byDate = DrawingsByDate(history);
    QStringList parts;
    for (const QDate date : added) {
        const auto drawing = byDate.constFind(date);
        if (drawing == byDate.constEnd())
            continue;
        bool played = false;
        int winners = 0;
        std::set<int> outcomes; // best first: the lower index is the better outcome
        for (const BookTicket& ticket : book.tickets) {
            if (!ticket.playedOn(date))
                continue;
            played = true;
            const TicketDrawing result = Play(book, ticket, *drawing);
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
            names.append(OutcomeName(outcome));
        parts.append(QStringLiteral("%1 %2 won: %3 on %4")
                         .arg(winners)
                         .arg(winners == 1 ? QStringLiteral("ticket") : QStringLiteral("tickets"),
                              names.join(QStringLiteral(", ")), day));
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace lumo
