/*
 * Turns the text of a ticket file into picks or into reasons for refusing it, and writes picks
 * back out as CSV. ScanTickets does the reading: it skips lines that are no rows, cuts the others
 * into fields with SplitRow, has ParseRow check them against the game's rules, and collects good
 * and bad rows side by side. ParseTickets and ReadTicketFile run that scan and turn its first bad
 * row, or a lack of tickets, into a failure. For a file, ScanTicketFile first takes the bytes
 * through the size, encoding and line checks of UserFile.h and decodes them only after that.
 */
#include "TicketFile.h"

#include "GameRules.h"
#include "UserFile.h"

#include <QDir>
#include <QLocale>

namespace lumo {

namespace {

// The first fields of the wheel's summary lines. ScanTickets compares them exactly, case included,
// with what stands before a line's first tab.
const QStringList& SummaryKeys()
{
    static const QStringList keys{QStringLiteral("tickets"), QStringLiteral("guarantee"),
                                  QStringLiteral("smallest-known"), QStringLiteral("lower-bound")};
    return keys;
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Blanks, commas and semicolons separate fields; a dash does between two
// digits ("3-7-12"), and elsewhere is part of its field ("-9" is no number).
bool IsSeparatorAt(QStringView line, qsizetype i)
{
    const QChar c = line[i];
    // Both neighbours must be digits, so "5--6" stays one field, which WholeNumber then refuses.
    // The bounds are tested first because a dash may be the first or last character.
    if (c == QLatin1Char('-'))
        return i > 0 && i + 1 < line.size() && line[i - 1].isDigit() && line[i + 1].isDigit();
    return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';');
}

// The fields of a row: the runs between separators.
QList<QStringView> SplitRow(QStringView line)
{
    // The fields are views into line, so the text behind it must outlive them.
    QList<QStringView> fields;
    // -1 means that no field is open; otherwise this is where the open one began.
    qsizetype start = -1;
    // Runs one step past the last character: the end counts as a separator and closes a field that
    // reaches it. Separators in a row yield no empty field, so "3,,7" gives "3" and "7".
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool separator = i == line.size() || IsSeparatorAt(line, i);
        if (separator && start >= 0) {
            fields.append(line.sliced(start, i - start));
            start = -1;
        } else if (!separator && start < 0) {
            start = i;
        }
    }
    return fields;
}

// A field of digits alone as its number; -1 for anything else (a sign, a
// word, more digits than a ball has any use for).
int WholeNumber(QStringView field)
{
    // Nine digits reach at most 999999999, which fits an int; a tenth could overflow it.
    if (field.isEmpty() || field.size() > 9)
        return -1;
    int value = 0;
    for (QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        // "42" goes from 4 to 4 * 10 + 2 = 42. Leading zeros change nothing, so "07" is 7.
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

QString NumbersText(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 number") : QStringLiteral("%1 numbers").arg(count);
}

// What a row of rules' tickets holds, for a refusal: "five main numbers and a
// Lumo Ball" for Lumoria, "6 main numbers", "5 main numbers and 2 Stars".
QString RowShapeText(const GameRules& rules, bool bonusOptional)
{
    if (rules.isLumoria())
        return bonusOptional ? QStringLiteral("five main numbers and perhaps a Lumo Ball")
                             : QStringLiteral("five main numbers and a Lumo Ball");
    const int bonus = rules.ticketBonusCount();
    if (bonus == 0)
        return QStringLiteral("%1 main numbers").arg(rules.mainCount);
    // Two bonus numbers named "Star" become "2 Stars"; a single one keeps its bare name and gets
    // its article below.
    const QString name =
        bonus == 1 ? rules.bonusName : QStringLiteral("%1 %2s").arg(bonus).arg(rules.bonusName);
    return QStringLiteral("%1 main numbers and %2%3")
        .arg(rules.mainCount)
        .arg(bonusOptional ? QStringLiteral("perhaps ") : QString())
        .arg(bonus == 1 ? QStringLiteral("a ") + name : name);
}

// The numbers of a row, or why they are not a ticket.
Expected<Pick> ParseRow(const QList<QStringView>& fields, LumoBallInFile lumoBall, const GameRules& rules)
{
    // All fields are tested before they are counted, so a row with a stray word is refused for
    // that word and not for its length. After this loop WholeNumber cannot return -1 for any
    // field.
    for (QStringView field : fields)
        if (WholeNumber(field) < 0)
            return Expected<Pick>::failure(
                QStringLiteral("\"%1\" is not a whole number").arg(QuotedText(field)));
    const int mains = rules.mainCount;
    const int bonus = rules.ticketBonusCount();
    // Without bonus numbers there is nothing to leave out: the mains alone are already the full
    // row.
    const bool optional = lumoBall == LumoBallInFile::Optional && bonus > 0;
    // The bonus numbers are left out together or not at all: with 5 mains and 2 bonus numbers, 5
    // or 7 fields pass, but 6 do not.
    const bool withoutBonus = optional && fields.size() == mains;
    if (fields.size() != mains + bonus && !withoutBonus)
        return Expected<Pick>::failure(QStringLiteral("it holds %1, not %2")
                                           .arg(NumbersText(fields.size()), RowShapeText(rules, optional)));
    const QString bonusName = rules.isLumoria() ? QStringLiteral("Lumo Ball") : rules.bonusName;
    Pick ticket;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int value = WholeNumber(fields[i]);
        // Position alone tells mains from bonus numbers: with 5 mains, fields 0 to 4 are mains and
        // field 5 is the first bonus number.
        if (i < mains) {
            if (!rules.isMain(value))
                return Expected<Pick>::failure(QStringLiteral("the main number %1 is outside %2 to %3")
                                                   .arg(value)
                                                   .arg(rules.mainLow)
                                                   .arg(rules.mainHigh));
            // Compares with the mains taken so far: in "3 7 3" the third field matches the first
            // and the row is refused.
            for (int j = 0; j < i; ++j)
                if (ticket.main[int(j)] == value)
                    return Expected<Pick>::failure(QStringLiteral("it holds %1 twice").arg(value));
            ticket.main.push_back(value);
        } else {
            if (value < rules.bonusLow || value > rules.bonusHigh)
                return Expected<Pick>::failure(QStringLiteral("the %1 %2 is outside %3 to %4")
                                                   .arg(bonusName)
                                                   .arg(value)
                                                   .arg(rules.bonusLow)
                                                   .arg(rules.bonusHigh));
            // Looks among the bonus numbers only, so a bonus number may equal a main one.
            if (ticket.bonus.contains(value))
                return Expected<Pick>::failure(
                    QStringLiteral("it holds the %1 %2 twice").arg(bonusName).arg(value));
            ticket.bonus.push_back(value);
        }
    }
    // Sorting has to wait until position has split the row. Each part is sorted by itself, so "12
    // 3 7" and "3 7 12" give the same mains.
    std::sort(ticket.main.begin(), ticket.main.end());
    std::sort(ticket.bonus.begin(), ticket.bonus.end());
    return ticket;
}

// The words that the messages of UserFile.cpp are filled with, as in "too large to read" and "Save
// it as UTF-8 (or plain text) and try again."
const UserFileKind TicketFileKind{QStringLiteral("ticket file"), QStringLiteral("read"),
                                  QStringLiteral("try again")};

// Why the file's bytes are no text of tickets, naming the first line that is
// too long or holds binary data (LineProblem); empty when none is. Checked on
// the bytes, before they are decoded.
QString LinesProblem(const QString& path, QByteArrayView bytes)
{
    // LineCursor ends lines at LF, CRLF or CR just as ScanTickets does, so both give a line the
    // same number.
    LineCursor lines(bytes);
    while (lines.next())
        if (QString problem = LineProblem(path, lines, TicketFileKind); !problem.isEmpty())
            return problem;
    return QString();
}

QString TooManyRows(int line)
{
    // %1 stands here twice, and the first arg fills both places.
    return QStringLiteral(
               "It holds more than %1 tickets (reading stopped at line %2); a ticket file holds at "
               "most %1.")
        .arg(QLocale().toString(TicketFileRowsMax))
        .arg(line);
}

} // namespace

// A bad row does not stop the scan; only one row too many does. The lists are then incomplete, so
// a caller has to look at tooManyAt before using them.
TicketLines ScanTickets(QStringView text, LumoBallInFile lumoBall, const GameRules& rules)
{
    TicketLines result;
    bool seenRow = false;
    // Counts tickets and refused rows only, while number counts every line, skipped ones too, so
    // that messages name the line as an editor shows it.
    int rows = 0;
    int number = 0;
    qsizetype start = 0;
    // A line end at the very end of the text opens no further line, and an empty text gives an
    // empty result.
    while (start < text.size()) {
        ++number;
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = text.sliced(start, end - start).trimmed();
        // Steps over the line end, two characters for CRLF and one otherwise: in "a\r\nb" end is 1
        // and the next start 3. Without a final line end start lands one past the size, which
        // still ends the loop.
        start = end +
                (end + 1 < text.size() && text[end] == QLatin1Char('\r') && text[end + 1] == QLatin1Char('\n')
                     ? 2
                     : 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Has to come before the row is split, or "guarantee<TAB>3" would count as a bad row. The
        // key "tickets" does not catch the wheel's own rows, which begin with "ticket".
        if (const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            tab > 0 && SummaryKeys().contains(line.first(tab).trimmed()))
            continue;
        QList<QStringView> fields = SplitRow(line);
        if (fields.isEmpty())
            continue; // separators only
        // True for whatever is no plain number, "-9" and "3.5" included. It is taken before
        // "ticket" is removed, so it is true for the wheel form as well, and the tests below
        // exclude that form.
        const bool leadingWord = WholeNumber(fields.constFirst()) < 0;
        const bool wheelForm = fields.constFirst() == QLatin1String("ticket");
        if (wheelForm)
            fields.removeFirst();
        const Expected<Pick> ticket = ParseRow(fields, lumoBall, rules);
        // A heading uses up the first row too, so a second row of words is refused.
        const bool firstRow = !seenRow;
        seenRow = true;
        // A first row that is no ticket and starts with a word names the columns.
        if (!ticket && firstRow && leadingWord && !wheelForm)
            continue;
        // Counted after the heading has been passed over. Row 100000 is still taken; row 100001
        // only sets tooManyAt and enters neither list.
        if (++rows > TicketFileRowsMax) {
            result.tooManyAt = number;
            break;
        }
        if (ticket) {
            result.tickets.append({number, *ticket});
        } else if (leadingWord && !wheelForm && rules.isLumoria()) {
            result.refused.append(
                {number,
                 QStringLiteral(
                     "it is neither five main numbers and a Lumo Ball separated by blanks or commas "
                     "nor \"ticket<TAB>five mains<TAB>Lumo Ball\""),
                 QStringLiteral("Line %1 is neither five main numbers and a Lumo Ball separated by blanks or "
                                "commas nor \"ticket<TAB>five mains<TAB>Lumo Ball\".")
                     .arg(number),
                 QuotedText(line)});
        } else if (leadingWord && !wheelForm) {
            // Passes false, so the message describes the full row even where the bonus numbers may
            // be left out.
            const QString shape = RowShapeText(rules, false);
            result.refused.append(
                {number,
                 QStringLiteral(
                     "it is neither %1 separated by blanks or commas nor \"ticket<TAB>mains<TAB>bonus "
                     "numbers\"")
                     .arg(shape),
                 QStringLiteral(
                     "Line %1 is neither %2 separated by blanks or commas nor \"ticket<TAB>mains<TAB>"
                     "bonus numbers\".")
                     .arg(number)
                     .arg(shape),
                 QuotedText(line)});
        } else {
            result.refused.append(
                {number, ticket.error(),
                 QStringLiteral("Line %1 is not a ticket: %2.").arg(number).arg(ticket.error()),
                 QuotedText(line)});
        }
    }
    return result;
}

Expected<QList<Pick>> ParseTickets(const QString& text, LumoBallInFile lumoBall, const GameRules& rules)
{
    const TicketLines lines = ScanTickets(text, lumoBall, rules);
    // Tested first, because the lists of a scan that stopped early are incomplete.
    if (lines.tooManyAt > 0)
        return Expected<QList<Pick>>::failure(TooManyRows(lines.tooManyAt));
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

// Fails only for the file as a whole. Bad rows stay in the result's refused list, and a file
// without tickets gives an empty one; ReadTicketFile is stricter.
Expected<TicketLines> ScanTicketFile(const QString& path, LumoBallInFile lumoBall, const GameRules& rules)
{
    using Result = Expected<TicketLines>;
    const auto bytes = ReadUserFile(path, TicketFileKind);
    if (!bytes)
        return Result::failure(bytes.error());
    // The text is a view into bytes, which must therefore live until the decoding below.
    const auto text = Utf8TextOf(path, *bytes, TicketFileKind);
    if (!text)
        return Result::failure(text.error());
    const QByteArrayView view = *text;
    if (const QString problem = LinesProblem(path, view); !problem.isEmpty())
        return Result::failure(problem);
    TicketLines lines = ScanTickets(QString::fromUtf8(view), lumoBall, rules);
    if (lines.tooManyAt > 0)
        return Result::failure(QStringLiteral("The ticket file \"%1\" is refused. %2")
                                   .arg(Native(path), TooManyRows(lines.tooManyAt)));
    return lines;
}

Expected<QList<Pick>> ReadTicketFile(const QString& path, LumoBallInFile lumoBall, const GameRules& rules)
{
    using Result = Expected<QList<Pick>>;
    const auto lines = ScanTicketFile(path, lumoBall, rules);
    // Passed on unchanged, since these messages already name the file.
    if (!lines)
        return Result::failure(lines.error());
    // Puts the file's name before messages that know only the line. Both arguments go in at once,
    // so a "%2" within the path is not filled in.
    const auto refused = [&path](const QString& why) {
        return Result::failure(
            QStringLiteral("The ticket file \"%1\" is refused. %2").arg(Native(path), why));
    };
    if (!lines->refused.isEmpty())
        return refused(lines->refused.constFirst().message);
    if (lines->tickets.isEmpty())
        return refused(QStringLiteral("There are no tickets in it."));
    QList<Pick> tickets;
    tickets.reserve(lines->tickets.size());
    for (const TicketLine& line : lines->tickets)
        tickets.append(line.ticket);
    return tickets;
}

// What it writes can be read again by ScanTickets, which passes over the heading as a first row
// starting with a word.
QString TicketsCsv(const QList<Pick>& tickets, const GameRules& rules)
{
    if (rules.isLumoria()) {
        QString text = QStringLiteral("Ball1,Ball2,Ball3,Ball4,Ball5,LumoBall\n");
        for (const Pick& ticket : tickets) {
            for (int n : ticket.main)
                text += QString::number(n) + QLatin1Char(',');
            text += QString::number(ticket.bonus.value(0)) + QLatin1Char('\n');
        }
        return text;
    }
    QStringList heading;
    for (int i = 1; i <= rules.mainCount; ++i)
        heading << QStringLiteral("Ball%1").arg(i);
    for (int i = 1; i <= rules.ticketBonusCount(); ++i)
        heading << QStringLiteral("Bonus%1").arg(i);
    QString text = heading.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const Pick& ticket : tickets) {
        QStringList numbers;
        for (int n : ticket.main)
            numbers << QString::number(n);
        for (int n : ticket.bonus)
            numbers << QString::number(n);
        // Commas stand only between numbers, so a ticket without bonus numbers gives a shorter row
        // that ends with its last main.
        text += numbers.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text;
}

} // namespace lumo
