#include "DrawingChecks.h"

#include "GameRules.h"

#include <cmath>

namespace lumo {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qsizetype skipBlanks(const QString& text, qsizetype pos)
{
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    return pos;
}

// The parts of a number written at pos: sign, digits, decimal point, digits.
struct NumberScan
{
    double value = 0.0;
    qsizetype end = 0;
    int digits = 0;
};

NumberScan scanNumber(const QString& text, qsizetype pos)
{
    NumberScan scan;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-'))) {
        negative = text.at(pos) == QLatin1Char('-');
        ++pos;
    }
    for (; pos < text.size() && isDigit(text.at(pos)); ++pos, ++scan.digits)
        scan.value = scan.value * 10.0 + text.at(pos).digitValue();
    if (pos < text.size() && text.at(pos) == QLatin1Char('.')) {
        ++pos;
        double scale = 0.1;
        for (; pos < text.size() && isDigit(text.at(pos)); ++pos, ++scan.digits, scale /= 10.0)
            scan.value += scale * text.at(pos).digitValue();
    }
    if (negative)
        scan.value = -scan.value;
    scan.end = pos;
    return scan;
}

const QString& mainRangeMessage(int box)
{
    // The fifth message has a single blank after the colon.
    static const std::array<QString, MainBallCount> messages{
        QStringLiteral("Ball # 1:  Only Numbers from 1 - 56 are allowed!"),
        QStringLiteral("Ball # 2:  Only Numbers from 1 - 56 are allowed!"),
        QStringLiteral("Ball # 3:  Only Numbers from 1 - 56 are allowed!"),
        QStringLiteral("Ball # 4:  Only Numbers from 1 - 56 are allowed!"),
        QStringLiteral("Ball # 5: Only Numbers from 1 - 56 are allowed!"),
    };
    return messages.at(static_cast<std::size_t>(box - 1));
}

} // namespace

DateVerdict CheckDrawingDate(QDate date, QDate today)
{
    if (date.isValid() && (!today.isValid() || date > today))
        return DateVerdict::LaterThanToday;
    if (date.isValid() && date.year() < FirstDrawingYear)
        return DateVerdict::BeforeFirstYear;
    if (!IsDrawingDay(date))
        return DateVerdict::NotDrawingDay;
    return DateVerdict::Accepted;
}

const QString& FutureDateMessage()
{
    static const QString text = QStringLiteral("Drawing Date must be today or earlier!");
    return text;
}

const QString& TooEarlyDateMessage()
{
    static const QString text =
        QStringLiteral("Drawing Date must be in %1 or later: there were no drawings before.")
            .arg(FirstDrawingYear);
    return text;
}

const QString& NotDrawingDayMessage()
{
    static const QString text = QStringLiteral("You chose a date that wasn't a Tuesday or a Friday\r\n"
                                               "  Please Click on the correct date in the Calendar");
    return text;
}

QString DateRefusalMessage(DateVerdict verdict)
{
    switch (verdict) {
    case DateVerdict::LaterThanToday:
        return FutureDateMessage();
    case DateVerdict::BeforeFirstYear:
        return TooEarlyDateMessage();
    case DateVerdict::NotDrawingDay:
        return NotDrawingDayMessage();
    case DateVerdict::Accepted:
        break;
    }
    return QString();
}

double LeadingNumber(const QString& text)
{
    return scanNumber(text, skipBlanks(text, 0)).value;
}

bool IsNumberText(const QString& text)
{
    const NumberScan scan = scanNumber(text, skipBlanks(text, 0));
    return scan.digits > 0 && skipBlanks(text, scan.end) == text.size();
}

bool IsBallTextAllowed(const QString& text, int highest)
{
    if (text.size() > BallTextMaxLength || !IsNumberText(text))
        return false;
    const double value = LeadingNumber(text);
    return value >= 1.0 && value <= highest;
}

int BallTextValue(const QString& text)
{
    const double value = LeadingNumber(text);
    // Far outside every range; only a text that was never checked gets here.
    if (!(std::fabs(value) < 1e9))
        return 0;
    return static_cast<int>(std::lround(value));
}

QString BallRangeMessage(BallBox box)
{
    const int number = BoxNumber(box);
    if (number >= 1 && number <= MainBallCount)
        return mainRangeMessage(number);
    if (box == BallBox::LumoBall)
        return QStringLiteral("Lumo Ball: Only Lumo Ball Numbers from 1 - 52 are allowed!");
    return QString();
}

const QString& DuplicateNumberMessage()
{
    static const QString text = QStringLiteral("You entered a duplicate number - please correct the error");
    return text;
}

DrawingRecord DrawingFromTexts(QDate date, const BallTexts& texts)
{
    DrawingRecord drawing;
    drawing.GameDate = date;
    for (int k = 0; k < MainBallCount; ++k)
        drawing.main.push_back(BallTextValue(texts[static_cast<std::size_t>(k)]));
    drawing.bonus.push_back(BallTextValue(texts[MainBallCount]));
    return drawing;
}

EntryCheck CheckEntry(QDate date, const BallTexts& texts, QDate today)
{
    EntryCheck check;
    if (const DateVerdict verdict = CheckDrawingDate(date, today); verdict != DateVerdict::Accepted) {
        check.problem = EntryProblem::Date;
        check.message = DateRefusalMessage(verdict);
        return check;
    }
    for (int number = 1; number <= BallBoxCount; ++number) {
        const int highest = number <= MainBallCount ? MainNumberMax : BonusNumberMax;
        if (!IsBallTextAllowed(texts[static_cast<std::size_t>(number - 1)], highest)) {
            check.problem = EntryProblem::Ball;
            check.box = BoxAt(number);
            check.message = BallRangeMessage(check.box);
            return check;
        }
    }
    const DrawingRecord drawing = DrawingFromTexts(date, texts);
    const MainBalls main = drawing.main;
    for (int i = 0; i < main.size(); ++i) {
        for (int j = i + 1; j < main.size(); ++j) {
            if (main[i] == main[j]) {
                check.problem = EntryProblem::Duplicate;
                check.message = DuplicateNumberMessage();
                return check;
            }
        }
    }
    check.drawing = drawing;
    return check;
}

} // namespace lumo
