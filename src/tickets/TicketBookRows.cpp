/*
 * Turns a ticket book and the result of its check into the texts the user reads, and typed text
 * back into a ticket. On the way out, the drawings of a BookCheck are tallied per ticket or listed
 * one by one, and amounts and dates are formatted in the caller's locale. On the way in,
 * ParseTypedTicket splits and counts the numbers, then leaves the judgement of their values to
 * ScanTickets. Its refusals for games other than Lumoria's take their wording from
 * TypedTicketShape and TypedTicketExample, so the advice follows the rules in force.
 */
#include "TicketBookRows.h"

#include "domain/DateText.h"
#include "domain/Outcomes.h"
#include "domain/TicketFile.h"

#include <QHash>
#include <QRegularExpression>

namespace lumo {

namespace {

QString Amount(double value, const QLocale& locale)
{
    return locale.toString(value, 'f', 2);
}

QString MainsText(const Pick& pick)
{
    QStringList mains;
    for (int n : pick.main)
        mains.append(QString::number(n));
    return mains.join(QLatin1Char(' '));
}

QString DatesText(const BookTicket& ticket, const QLocale& locale)
{
    const QString first = ShortDateText(ticket.firstDate, locale);
    if (ticket.draws <= 1)
        return first;
    return QStringLiteral("%1 – %2 (%3 drawings)")
        .arg(first, ShortDateText(ticket.lastDate(), locale))
        .arg(ticket.draws);
}

QString TotalsLine(const QString& who, const BookTotals& totals, const QLocale& locale)
{
    // One arg() call fills every place in a single pass, so a label that itself contains "%2" is
    // shown as typed and not filled in.
    return QStringLiteral("%1: %2 %3 played, %4 %5, %6 won for %7 staked.")
        .arg(who, locale.toString(totals.played),
             totals.played == 1 ? QStringLiteral("drawing") : QStringLiteral("drawings"),
             locale.toString(totals.wins), totals.wins == 1 ? QStringLiteral("win") : QStringLiteral("wins"),
             Amount(totals.winnings, locale), Amount(totals.staked, locale));
}

} // namespace

QList<TicketBookRow> TicketBookRows(const TicketBook& book, const BookCheck& check, const QLocale& locale)
{
    struct Result
    {
        int played = 0;
        int best = -1; // the lowest outcome index seen: the best outcome
        double winnings = 0;
        bool unknownJackpot = false;
    };
    // One pass over the drawings gathers the results by ticket id, so the loop over the tickets
    // needs just a lookup each instead of a search through all drawings.
    QHash<qint64, Result> results;
    for (const TicketDrawing& drawing : check.drawings) {
        Result& result = results[drawing.ticketId];
        ++result.played;
        // Outcomes 7, 3 and 5 in turn leave 3. This runs for drawings that did not win too, so the
        // best outcome shown need not be a win.
        if (result.best < 0 || drawing.outcome < result.best)
            result.best = drawing.outcome;
        if (drawing.won) {
            // A win without a prize adds nothing to the sum. The flag keeps it visible: a win of 4
            // and one of unknown amount read as 4.00 + jackpot, with the locale's decimal sign.
            if (drawing.prize)
                result.winnings += *drawing.prize;
            else
                result.unknownJackpot = true;
        }
    }
    const GameOutcomes outcomes(book.rules);
    QList<TicketBookRow> rows;
    rows.reserve(book.tickets.size());
    for (const BookTicket& ticket : book.tickets) {
        // value() yields a fresh Result for a ticket with no checked drawing, which then shows "0
        // of" its draws, "-" as its best and a zero amount.
        const Result result = results.value(ticket.id);
        TicketBookRow row;
        row.id = ticket.id;
        row.numbers = MainsText(ticket.numbers);
        QStringList bonus;
        for (int n : ticket.numbers.bonus)
            bonus.append(QString::number(n));
        // A game whose tickets pick no bonus number leaves the list empty, and the column shows a
        // dash.
        row.lumoBall = bonus.isEmpty() ? QStringLiteral("-") : bonus.join(QLatin1Char(' '));
        row.dates = DatesText(ticket, locale);
        row.label = ticket.label;
        row.stake = Amount(ticket.stake, locale);
        row.played = QStringLiteral("%1 of %2").arg(result.played).arg(ticket.draws);
        row.best = result.best < 0 ? QStringLiteral("-") : outcomes.name(result.best);
        row.winnings = Amount(result.winnings, locale);
        if (result.unknownJackpot)
            row.winnings += QStringLiteral(" + jackpot");
        rows.append(row);
    }
    return rows;
}

// Gives one row per winning drawing in the order of check.drawings, so a ticket that won twice
// appears twice with the same id.
QList<TicketWinRow> TicketWinRows(const BookCheck& check, const QLocale& locale, const GameRules& rules)
{
    const GameOutcomes outcomes(rules);
    QList<TicketWinRow> rows;
    for (const TicketDrawing& drawing : check.drawings) {
        if (!drawing.won)
            continue;
        rows.append({drawing.ticketId, ShortDateText(drawing.date, locale), outcomes.name(drawing.outcome),
                     drawing.prize ? Amount(*drawing.prize, locale) : QStringLiteral("amount not entered")});
    }
    return rows;
}

QStringList TicketBookTotalsLines(const BookCheck& check, const QLocale& locale)
{
    // The total over all tickets comes first, then a line for each label in the order byLabel
    // iterates.
    QStringList lines{TotalsLine(QStringLiteral("All tickets"), check.total, locale)};
    for (auto it = check.byLabel.cbegin(); it != check.byLabel.cend(); ++it)
        lines.append(TotalsLine(it.key(), it.value(), locale));
    return lines;
}

// Returns an empty text when no drawing was skipped, so the caller can tell that there is nothing
// to show.
QString SkippedDrawingsLine(const BookCheck& check, const QLocale& locale)
{
    const QList<QDate> dates = check.skippedDates();
    if (dates.isEmpty())
        return QString();
    QStringList texts;
    for (const QDate date : dates)
        texts.append(ShortDateText(date, locale));
    return QStringLiteral("Not checked against %1 of other rules: %2.")
        .arg(dates.size() == 1 ? QStringLiteral("1 drawing")
                               : QStringLiteral("%1 drawings").arg(dates.size()),
             texts.join(QStringLiteral(", ")));
}

// Worded to follow "Type" in ParseTypedTicket's message: 6 mains and 2 bonus numbers give "6 main
// numbers and 2 " plus the bonus name with an "s", while a single bonus number is named with
// "the".
QString TypedTicketShape(const GameRules& rules)
{
    const int bonus = rules.ticketBonusCount();
    if (bonus == 0)
        return QStringLiteral("%1 main numbers").arg(rules.mainCount);
    return QStringLiteral("%1 main numbers and %2")
        .arg(rules.mainCount)
        .arg(bonus == 1 ? QStringLiteral("the ") + rules.bonusName
                        : QStringLiteral("%1 %2s").arg(bonus).arg(rules.bonusName));
}

QString TypedTicketExample(const GameRules& rules)
{
    // Numbers spread over the range, then the bonus numbers from the low end of theirs.
    QStringList numbers;
    // With mainLow 1, a mainRange() of 49 and 6 mains, the step is 49 / 7 = 7 and the numbers are
    // 7, 14, 21, 28, 35 and 42. The minimum of 1 keeps them distinct when the division gives 0.
    const int step = std::max(1, rules.mainRange() / (rules.mainCount + 1));
    for (int i = 1; i <= rules.mainCount; ++i)
        numbers.append(QString::number(rules.mainLow + i * step - 1));
    // A bonusLow of 1 gives 3, then 6, then 9.
    for (int i = 0; i < rules.ticketBonusCount(); ++i)
        numbers.append(QString::number(rules.bonusLow + 2 + 3 * i));
    return numbers.join(QLatin1Char(' '));
}

// Expects the main numbers first and the bonus numbers after them, since position alone tells them
// apart. The count is checked before the scan, so a missing or extra number gets a message that
// shows the expected form.
Expected<Pick> ParseTypedTicket(const QString& text, const GameRules& rules)
{
    if (!rules.isLumoria()) {
        // The lookarounds split "7-12" into two numbers but leave the dash of "-5" in its part, so
        // the sign is not silently dropped before the scan.
        static const QRegularExpression separators(QStringLiteral("[\\s,;+]+|(?<=\\d)-(?=\\d)"));
        const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
        const int wanted = rules.mainCount + rules.ticketBonusCount();
        if (parts.size() != wanted)
            return Expected<Pick>::failure(
                QStringLiteral("Type %1, for example \"%2\"; \"%3\" holds %4.")
                    .arg(TypedTicketShape(rules), TypedTicketExample(rules), text.trimmed(),
                         parts.size() == 1 ? QStringLiteral("1 number")
                                           : QStringLiteral("%1 numbers").arg(parts.size())));
        // Rejoining with commas gives the scanner one line with one kind of separator, whatever
        // mix was typed.
        const TicketLines lines = ScanTickets(parts.join(QLatin1Char(',')), LumoBallInFile::Required, rules);
        if (lines.tickets.size() == 1)
            return lines.tickets.constFirst().ticket;
        if (!lines.refused.isEmpty())
            return Expected<Pick>::failure(QStringLiteral("\"%1\" is not a ticket: %2.")
                                               .arg(text.trimmed(), lines.refused.constFirst().reason));
        return Expected<Pick>::failure(QStringLiteral("\"%1\" is not a ticket.").arg(text.trimmed()));
    }
    // "LB 9" and "LB-9" name the Lumo Ball; a dash between two numbers separates them.
    static const QRegularExpression lumoBallWord(QStringLiteral("\\b[LG]B\\b-?"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression separators(QStringLiteral("[\\s,;+]+|(?<=\\d)-(?=\\d)"));
    // The replacement works on a copy because the messages below quote the text as typed. "7 12 23
    // 34 45 LB-9" loses "LB-" and splits into six parts. "LB9" has no word boundary after the B,
    // so it stays whole and is left to the scan.
    const QStringList parts =
        QString(text).replace(lumoBallWord, QStringLiteral(" ")).split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 6)
        return Expected<Pick>::failure(
            QStringLiteral("Type five main numbers and then the Lumo Ball, for example \"7 12 23 34 45 9\"; "
                           "\"%1\" holds %2.")
                .arg(text.trimmed())
                .arg(parts.size() == 1 ? QStringLiteral("1 number")
                                       : QStringLiteral("%1 numbers").arg(parts.size())));
    const TicketLines lines = ScanTickets(parts.join(QLatin1Char(',')));
    if (lines.tickets.size() == 1)
        return lines.tickets.constFirst().ticket;
    // Six parts can still fail the scan, and the scanner's own reason for the first refused entry
    // then goes into the message.
    if (!lines.refused.isEmpty())
        return Expected<Pick>::failure(QStringLiteral("\"%1\" is not a ticket: %2.")
                                           .arg(text.trimmed(), lines.refused.constFirst().reason));
    return Expected<Pick>::failure(QStringLiteral("\"%1\" is not a ticket.").arg(text.trimmed()));
}

} // namespace lumo
