#include "ResultsFileRows.h"

#include "domain/DrawingChecks.h"

#include <algorithm>

namespace lumo::importing {

namespace {

QByteArray Lowered(QByteArrayView text)
{
    QByteArray lowered = text.toByteArray();
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lowered;
}

qsizetype NonEmptyFields(const Fields& fields)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < fields.count(); ++i)
        n += fields.field(i).isEmpty() ? 0 : 1;
    return n;
}

// A header is a line of two or more names, none of them a date, one of which
// reads like a column name of a results file.
bool IsHeader(const Fields& fields)
{
    static const char* const words[] = {"date", "ball", "lumo", "bonus", "number", "draw", "winning"};
    if (NonEmptyFields(fields) < 2)
        return false;
    bool named = false;
    for (qsizetype i = 0; i < fields.count(); ++i) {
        if (ParseImportDate(fields.field(i)).isValid())
            return false;
        const QByteArray name = Lowered(fields.field(i));
        for (const char* word : words)
            named = named || name.contains(word);
    }
    return named;
}

// Which main number a column name such as "Ball 1", "Number 3" or "Winning
// Number #5" names (1 to 5); 0 for any other name.
int BallColumn(const QByteArray& lowered)
{
    QByteArray name;
    for (char c : lowered) {
        if ((c >= 'a' && c <= 'z') || IsDigit(c))
            name.append(c);
    }
    if (name.size() < 2 || name.back() < '1' || name.back() > '0' + MainBallCount)
        return 0;
    const QByteArrayView word = QByteArrayView(name).chopped(1);
    static const char* const words[] = {"ball", "number", "mainball", "mainnumber", "winningnumber"};
    for (const char* known : words) {
        if (word == known)
            return name.back() - '0';
    }
    return 0;
}

QString Quoted(QByteArrayView text)
{
    return QLatin1Char('"') + QString::fromUtf8(text) + QLatin1Char('"');
}

// The name of a ball in a reason: "ball 1" .. "ball 5", or "Lumo Ball" for 0.
QString BallName(int position)
{
    return position == 0 ? QStringLiteral("Lumo Ball") : QStringLiteral("ball %1").arg(position);
}

// A ball's text as a whole number; an empty message when it is one within range.
// position names the ball in the message (0 for the Lumo Ball).
QString ReadBall(QByteArrayView text, int position, int highest, int& value)
{
    QByteArrayView digits = text;
    const bool negative = digits.startsWith('-');
    if (negative || digits.startsWith('+'))
        digits = digits.sliced(1);
    value = Digits(digits);
    if (value < 0)
        return QStringLiteral("%1: %2 is not a whole number").arg(BallName(position), Quoted(text));
    if (negative)
        value = -value;
    if (value < 1 || value > highest)
        return QStringLiteral("%1: %2 is not from 1 to %3").arg(BallName(position)).arg(value).arg(highest);
    return QString();
}

} // namespace

// The columns a header names; an empty message when they are usable.
QString ColumnsFromHeader(const Fields& fields, Columns& columns)
{
    qsizetype date = -1, winning = -1, numbers = -1, bonus = -1;
    std::array<qsizetype, MainBallCount> balls;
    balls.fill(-1);
    for (qsizetype i = 0; i < fields.count(); ++i) {
        const QByteArray name = Lowered(fields.field(i));
        const bool isBonus = name.contains("lumo") || name.contains("bonus");
        const int ball = isBonus ? 0 : BallColumn(name);
        if (date < 0 && name.contains("date"))
            date = i;
        else if (ball > 0 && balls[std::size_t(ball - 1)] < 0)
            balls[std::size_t(ball - 1)] = i;
        else if (winning < 0 && !isBonus && name.contains("winning"))
            winning = i;
        else if (numbers < 0 && !isBonus && name.contains("numbers"))
            numbers = i;
        else if (bonus < 0 && isBonus)
            bonus = i;
    }
    if (winning >= 0)
        numbers = winning;
    const bool ballColumns = std::all_of(balls.begin(), balls.end(), [](qsizetype i) { return i >= 0; });
    // "date,ball1,...,ball5,lumoball", our own export, is the seven-column shape.
    const bool seven = fields.count() == 7 && date == 0 && bonus == 6 &&
                       balls == std::array<qsizetype, MainBallCount>{1, 2, 3, 4, 5};
    if (numbers >= 0 || (ballColumns && !seven)) {
        if (date < 0)
            return QStringLiteral("names no date column (such as \"Draw Date\")");
        if (bonus < 0)
            return QStringLiteral("names no Lumo Ball column (such as \"Lumo Ball\" or \"Bonus\")");
        columns.shape = numbers >= 0 ? Columns::Shape::NumbersColumn : Columns::Shape::BallColumns;
        columns.date = date;
        columns.numbers = numbers;
        columns.balls = balls;
        columns.bonus = bonus;
        columns.needed = std::max({date, bonus, numbers, *std::max_element(balls.begin(), balls.end())}) + 1;
        return QString();
    }
    if (fields.count() == 7) {
        columns.headed = true; // date, five main numbers, Lumo Ball
        return QString();
    }
    return QStringLiteral(
        "names neither a column of the five main numbers (such as \"Winning Numbers\"), nor a "
        "column for each of them (\"Ball 1\" to \"Ball 5\"), nor seven columns (date, five main "
        "numbers, Lumo Ball)");
}

Leading Classify(const Fields& fields)
{
    if (IsHeader(fields))
        return Leading::Header;
    bool number = false;
    for (qsizetype i = 0; i < fields.count(); ++i) {
        if (ParseImportDate(fields.field(i)).isValid())
            return Leading::Drawing;
        const int value = Digits(fields.field(i));
        number = number || (value >= 1 && value <= MainNumberMax);
    }
    return NonEmptyFields(fields) <= 1 || !number ? Leading::Title : Leading::Drawing;
}

// Checks one row as the entry window checks a drawing: the date, the five main
// numbers, the Lumo Ball, then repeated main numbers. An empty message when it
// passes.
QString CheckRow(const Fields& fields, const Columns& columns, QDate today, PackedDrawing& row)
{
    using Shape = Columns::Shape;
    const qsizetype count = fields.count();
    if (columns.shape == Shape::Seven && (columns.headed ? count != 7 : count < 7))
        return QStringLiteral("expected 7 fields (date, five main numbers, Lumo Ball), found %1").arg(count);
    if (count < columns.needed)
        return QStringLiteral("expected at least %1 fields, found %2").arg(columns.needed).arg(count);

    const QByteArrayView dateText = fields.field(columns.date);
    const QDate date = ParseImportDate(dateText);
    if (!date.isValid())
        return QStringLiteral("%1 is not a date (YYYY-MM-DD, M/D/YYYY or MM/DD/YYYY)").arg(Quoted(dateText));
    switch (CheckDrawingDate(date, today)) {
    case DateVerdict::LaterThanToday:
        return QStringLiteral("the date is later than today");
    case DateVerdict::BeforeFirstYear:
        return QStringLiteral("the date is before %1, the game's first possible year").arg(FirstDrawingYear);
    case DateVerdict::NotDrawingDay:
        return QStringLiteral("the date is not a Tuesday or a Friday");
    case DateVerdict::Accepted:
        break;
    }

    std::array<QByteArrayView, MainBallCount> mains;
    if (columns.shape == Shape::NumbersColumn) {
        const QByteArrayView list = fields.field(columns.numbers);
        qsizetype found = 0;
        qsizetype pos = 0;
        while (pos < list.size()) {
            while (pos < list.size() && IsSpace(list[pos]))
                ++pos;
            const qsizetype start = pos;
            while (pos < list.size() && !IsSpace(list[pos]))
                ++pos;
            if (pos > start) {
                if (found < MainBallCount)
                    mains[std::size_t(found)] = list.sliced(start, pos - start);
                ++found;
            }
        }
        if (found != MainBallCount)
            return QStringLiteral("expected five main numbers separated by blanks, found %1").arg(found);
    } else {
        for (int k = 0; k < MainBallCount; ++k)
            mains[std::size_t(k)] = fields.field(columns.balls[std::size_t(k)]);
    }

    int values[6] = {};
    for (int k = 0; k < MainBallCount; ++k) {
        if (QString problem = ReadBall(mains[std::size_t(k)], k + 1, MainNumberMax, values[k]);
            !problem.isEmpty())
            return problem;
    }
    if (QString problem = ReadBall(fields.field(columns.bonus), 0, BonusNumberMax, values[5]);
        !problem.isEmpty())
        return problem;
    for (int i = 0; i < MainBallCount; ++i) {
        for (int j = i + 1; j < MainBallCount; ++j) {
            if (values[i] == values[j])
                return QStringLiteral("the main number %1 is repeated").arg(values[i]);
        }
    }

    row.day = qint32(date.toJulianDay());
    for (int k = 0; k < 6; ++k)
        row.balls[std::size_t(k)] = quint8(values[k]);
    return QString();
}

} // namespace lumo::importing
