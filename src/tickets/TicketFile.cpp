/*
 * Reads tickets from text in two line forms, tab-separated and comma-separated, and writes the
 * comma-separated one. ScanTickets does the reading: it picks the form of each line, cuts it into
 * fields and lets ParseRow check them, collecting good and bad lines side by side. ParseTickets
 * makes that an all-or-nothing result, and ReadTicketFile adds the file access and puts the path
 * into the messages. TicketsCsv writes a heading that ScanTickets recognises and skips.
 */
#include "TicketFile.h"

#include "GameRules.h"

#include <QFile>
#include <QRegularExpression>

namespace lumo {

namespace {

const QStringList& SummaryKeys()
{
    static const QStringList keys{QStringLiteral("tickets"), QStringLiteral("guarantee"),
                                  QStringLiteral("smallest-known"), QStringLiteral("lower-bound")};
    return keys;
}

// The six numbers of a row, or why they are not a ticket.
Expected<Pick> ParseRow(const QStringList& fields, LumoBallInFile lumoBall)
{
    // Five fields pass only where the Lumo Ball is optional; the loop below then never reaches its
    // bonus branch, and the bonus keeps the value a new Pick starts with.
    const bool withoutLumoBall = lumoBall == LumoBallInFile::Optional && fields.size() == MainBallCount;
    if (fields.size() != MainBallCount + 1 && !withoutLumoBall)
        return Expected<Pick>::failure(
            lumoBall == LumoBallInFile::Optional
                ? QStringLiteral("it holds %1 numbers, not five main numbers and perhaps a Lumo Ball")
                      .arg(fields.size())
                : QStringLiteral("it holds %1 numbers, not five main numbers and a Lumo Ball")
                      .arg(fields.size()));
    Pick ticket;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString field = fields[i].trimmed();
        bool ok = false;
        const int value = field.toInt(&ok);
        if (!ok)
            return Expected<Pick>::failure(QStringLiteral("\"%1\" is not a whole number").arg(field));
        if (i < MainBallCount) {
            if (!IsMainNumber(value))
                return Expected<Pick>::failure(
                    QStringLiteral("the main number %1 is outside 1 to %2").arg(value).arg(MainNumberMax));
            // Looks only at the places already filled. The Lumo Ball is not compared with the
            // mains, so it may repeat one of them.
            for (int j = 0; j < i; ++j)
                if (ticket.main[static_cast<std::size_t>(j)] == value)
                    return Expected<Pick>::failure(QStringLiteral("it holds %1 twice").arg(value));
            ticket.main[static_cast<std::size_t>(i)] = value;
        } else {
            if (!IsBonusNumber(value))
                return Expected<Pick>::failure(
                    QStringLiteral("the Lumo Ball %1 is outside 1 to %2").arg(value).arg(BonusNumberMax));
            ticket.bonus = value;
        }
    }
    // The mains may come in any order; sorting makes "45,7,23,12,34" and "7,12,23,34,45" the same
    // ticket. It has to wait until the loop is done, which fills the places by field index.
    std::sort(ticket.main.begin(), ticket.main.end());
    return ticket;
}

} // namespace

// Goes on after a bad line, so one call reports them all. seenRow tells whether a heading may
// still come: blank lines, remarks and summary lines leave it false, anything else sets it.
TicketLines ScanTickets(const QString& text, LumoBallInFile lumoBall)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    TicketLines result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool seenRow = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also drops the carriage return of a CRLF line, and a tab at the end: "ticket",
        // five mains and an empty last column arrive below as two parts.
        const QString line = lines[i].trimmed();
        const int number = int(i + 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList fields;
        if (line.contains(QLatin1Char('\t'))) {
            const QStringList parts = line.split(QLatin1Char('\t'));
            // Tested before the shape of the line, as a summary line does not start with "ticket"
            // and would otherwise be refused.
            if (SummaryKeys().contains(parts.first()))
                continue;
            const bool lumoBallLeftOut = lumoBall == LumoBallInFile::Optional && parts.size() == 2;
            if (parts.first() != QLatin1String("ticket") || (parts.size() != 3 && !lumoBallLeftOut)) {
                seenRow = true;
                result.refused.append(
                    {number,
                     QStringLiteral(
                         "it is neither \"ticket<TAB>five mains<TAB>Lumo Ball\" nor five main numbers "
                         "and a Lumo Ball separated by commas"),
                     QStringLiteral(
                         "Line %1 is neither \"ticket<TAB>five mains<TAB>Lumo Ball\" nor five main "
                         "numbers and a Lumo Ball separated by commas.")
                         .arg(number),
                     line});
                continue;
            }
            // Trimmed first, since a blank at either end of the column would give an empty field
            // and spoil the count.
            fields = parts[1].trimmed().split(spaces);
            if (!lumoBallLeftOut)
                fields.append(parts[2]);
        } else {
            fields = line.split(QLatin1Char(','));
            // One number among the fields is enough to make this a ticket row, so a first row with
            // a typing error is refused and not quietly skipped as a heading. Later rows of words
            // are refused too.
            if (!seenRow && std::none_of(fields.begin(), fields.end(), [](const QString& field) {
                    bool isNumber = false;
                    field.trimmed().toInt(&isNumber);
                    return isNumber;
                })) {
                seenRow = true; // a CSV heading
                continue;
            }
        }
        seenRow = true;
        const Expected<Pick> ticket = ParseRow(fields, lumoBall);
        if (!ticket) {
            result.refused.append(
                {number, ticket.error(),
                 QStringLiteral("Line %1 is not a ticket: %2.").arg(number).arg(ticket.error()), line});
            continue;
        }
        result.tickets.append({number, *ticket});
    }
    return result;
}

Expected<QList<Pick>> ParseTickets(const QString& text, LumoBallInFile lumoBall)
{
    const TicketLines lines = ScanTickets(text, lumoBall);
    // Refusals come before the test for no tickets, so a file with nothing but bad rows names its
    // first bad line.
    if (!lines.refused.isEmpty())
        return Expected<QList<Pick>>::failure(lines.refused.constFirst().message);
    if (lines.tickets.isEmpty())
        return Expected<QList<Pick>>::failure(QStringLiteral("There are no tickets in it."));
    QList<Pick> tickets;
    tickets.reserve(lines.tickets.size());
    for (const TicketLine& line : lines.tickets)
        tickets.append(line.ticket);
    return tickets;
}

Expected<QList<Pick>> ReadTicketFile(const QString& path, LumoBallInFile lumoBall)
{
    QFile file(path);
    // Text mode turns CRLF into a plain line feed while reading.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Expected<QList<Pick>>::failure(
            QStringLiteral("The ticket file \"%1\" cannot be read: %2.").arg(path, file.errorString()));
    const Expected<QList<Pick>> tickets = ParseTickets(QString::fromUtf8(file.readAll()), lumoBall);
    if (!tickets)
        return Expected<QList<Pick>>::failure(
            QStringLiteral("The ticket file \"%1\" is refused. %2").arg(path, tickets.error()));
    return tickets;
}

// An empty list gives the heading alone, which ParseTickets would answer with "There are no
// tickets in it."
QString TicketsCsv(const QList<Pick>& tickets)
{
    QString text = QStringLiteral("Ball1,Ball2,Ball3,Ball4,Ball5,LumoBall\n");
    for (const Pick& ticket : tickets) {
        for (int n : ticket.main)
            text += QString::number(n) + QLatin1Char(',');
        text += QString::number(ticket.bonus) + QLatin1Char('\n');
    }
    return text;
}

} // namespace lumo
