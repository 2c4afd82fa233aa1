/*
 * Decides whether a typed drawing may be stored and words the refusal when it may not. CheckEntry
 * handles Lumoria's fixed boxes, and CheckDrawingEntry picks the rules in force on the date,
 * handing over to CheckEntry for plain Lumoria. Both test the date first, then the numbers, then
 * repeats; they stop at the first problem and fill in the drawing only when everything passes. The
 * texts are read by one small scanner, scanNumber, whatever the locale, and BallTextValue turns
 * them into whole numbers.
 */
#include "DrawingChecks.h"

#include "GameRules.h"

#include <cmath>

namespace lumo {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only ASCII digits count; QChar::isDigit would also take the digits of other scripts.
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

// Reads as far as the text looks like a number and does not fail: the caller judges by digits and
// end. "-12.5x" gives -12.5 with 3 digits and end 5; "abc" gives 0 with no digits and end 0.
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

// box counts from 1 and must stay below BallBoxCount; at() throws for other values, so
// BallRangeMessage checks first.
const QString& mainRangeMessage(int box)
{
    // The fifth message has a single blank after the colon.
    static const std::array<QString, BallBoxCount - 1> messages{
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
    return CheckDrawingDate(date, today, GameRules::Lumoria());
}

// The order decides which refusal a date gets when several apply: a future date is reported as
// such even when it is also no drawing day. Without a valid today, each valid date counts as too
// late. An invalid date skips both comparisons and is left to isDrawingDay.
DateVerdict CheckDrawingDate(QDate date, QDate today, const GameRules& rules)
{
    if (date.isValid() && (!today.isValid() || date > today))
        return DateVerdict::LaterThanToday;
    if (date.isValid() && date.year() < FirstDrawingYear)
        return DateVerdict::BeforeFirstYear;
    if (!rules.isDrawingDay(date))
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

QString DateRefusalMessage(DateVerdict verdict, const GameRules& rules)
{
    if (verdict != DateVerdict::NotDrawingDay || rules.drawDays == GameRules::Lumoria().drawDays)
        return DateRefusalMessage(verdict);
    return QStringLiteral("You chose a date that wasn't a drawing day of %1 (%2)\r\n"
                          "  Please Click on the correct date in the Calendar")
        .arg(rules.gameName, DrawDaysText(rules.drawDays));
}

// What follows the number is ignored and a text without one gives 0, so a result of 0 does not
// show that a number was typed; IsNumberText tells.
double LeadingNumber(const QString& text)
{
    return scanNumber(text, skipBlanks(text, 0)).value;
}

// At least one digit is required, which refuses "+" and "." alone, while ".5" and "5." pass.
// Blanks may surround the number, but nothing else may follow it.
bool IsNumberText(const QString& text)
{
    const NumberScan scan = scanNumber(text, skipBlanks(text, 0));
    return scan.digits > 0 && skipBlanks(text, scan.end) == text.size();
}

// The length limit counts blanks too. A fraction is not refused here; a value from 1 to highest
// still rounds to a whole number in that range.
bool IsBallTextAllowed(const QString& text, int highest)
{
    if (text.size() > BallTextMaxLength || !IsNumberText(text))
        return false;
    const double value = LeadingNumber(text);
    return value >= 1.0 && value <= highest;
}

// Rounds to the nearest whole number, halves away from zero, so 5.5 becomes 6. The negated
// comparison also catches infinity, which a very long run of digits gives, before the conversion
// to int could overflow.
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
    if (number >= 1 && number < BallBoxCount)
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

// Expects texts that passed the range checks: a text without a number would quietly become 0. The
// last box holds the bonus number, the ones before it the main numbers.
DrawingRecord DrawingFromTexts(QDate date, const BallTexts& texts)
{
    DrawingRecord drawing;
    drawing.GameDate = date;
    for (int k = 0; k + 1 < BallBoxCount; ++k)
        drawing.main.push_back(BallTextValue(texts[static_cast<std::size_t>(k)]));
    drawing.bonus.push_back(BallTextValue(texts[BallBoxCount - 1]));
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
    const GameRules lumoria = GameRules::Lumoria();
    for (int number = 1; number <= BallBoxCount; ++number) {
        const int highest = number < BallBoxCount ? lumoria.mainHigh : lumoria.bonusHigh;
        if (!IsBallTextAllowed(texts[static_cast<std::size_t>(number - 1)], highest)) {
            check.problem = EntryProblem::Ball;
            check.box = BoxAt(number);
            check.message = BallRangeMessage(check.box);
            return check;
        }
    }
    const DrawingRecord drawing = DrawingFromTexts(date, texts);
    // Numbers are compared, not texts, so "7" and "07" count as repeated. The bonus number is left
    // out: it may equal a main number.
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

// position counts from 0 through the main numbers and then the bonus numbers: with a mainCount of
// 5, position 5 is the first bonus number. The result is empty when the text fits. Unlike
// IsBallTextAllowed, this tells the reasons apart: no whole number, too high or too low.
QString NumberRangeProblem(const QString& text, int position, const RuleEra& era)
{
    const GameRules& rules = era.rules;
    const bool main = position < rules.mainCount;
    const int low = main ? rules.mainLow : rules.bonusNumberLow();
    const int high = main ? rules.mainHigh : rules.bonusNumberHigh();
    const QString what = main ? QStringLiteral("main number") : rules.bonusName;
    const QString which = DrawingNumberName(rules, position);
    const QString when = era.from.isValid()
                             ? QStringLiteral("for drawings from %1 on").arg(era.from.toString(Qt::ISODate))
                             : QStringLiteral("of %1").arg(rules.gameName);
    const auto notANumber = [&] {
        return QStringLiteral("%1: \"%2\" is not a whole number from %3 to %4, the range of the %5 %6.")
            .arg(which, text)
            .arg(low)
            .arg(high)
            .arg(what, when);
    };
    if (text.size() > BallTextMaxLength || !IsNumberText(text))
        return notANumber();
    const double value = LeadingNumber(text);
    // 7.5 differs from its truncated 7 and is refused, so BallTextValue below has no fraction to
    // round away.
    if (value != std::trunc(value))
        return notANumber();
    const int number = BallTextValue(text);
    if (number > high)
        return QStringLiteral("%1 is above %2, the highest %3 %4.").arg(number).arg(high).arg(what, when);
    if (number < low)
        return QStringLiteral("%1 is below %2, the lowest %3 %4.").arg(number).arg(low).arg(what, when);
    return QString();
}

DrawingEntryCheck CheckDrawingEntry(QDate date, const DrawingTexts& texts, QDate today, const GameEras& eras)
{
    DrawingEntryCheck result;
    EntryCheck& check = result.check;
    const int index = eras.eraIndexOn(date);
    // A date before the first era has no rules of its own; the first era's serve for the date
    // check and the refusal below.
    const RuleEra era = index >= 0 ? eras.era(index) : eras.era(0);
    const GameRules& rules = era.rules;
    const bool lumoria = eras.count() == 1 && rules.isLumoria();
    // Plain Lumoria with a full set of boxes goes through CheckEntry, which has the fixed
    // messages. Another number of texts would not fit BallTexts and goes on to the date and count
    // checks below.
    if (lumoria && texts.size() == BallBoxCount) {
        BallTexts boxes;
        for (int k = 0; k < BallBoxCount; ++k)
            boxes[std::size_t(k)] = texts.at(k);
        check = CheckEntry(date, boxes, today);
        if (check.problem == EntryProblem::Ball)
            result.position = BoxNumber(check.box) - 1;
        return result;
    }
    if (const DateVerdict verdict = CheckDrawingDate(date, today, rules); verdict != DateVerdict::Accepted) {
        check.problem = EntryProblem::Date;
        check.message = DateRefusalMessage(verdict, rules);
        return result;
    }
    // Tested only after the date check, so a future date or a wrong weekday is reported first.
    if (index < 0) {
        check.problem = EntryProblem::Date;
        check.message = QStringLiteral("%1 lies before the first drawing date the rules of %2 know (%3).")
                            .arg(date.toString(Qt::ISODate), rules.gameName, era.from.toString(Qt::ISODate));
        return result;
    }
    const int needed = rules.mainCount + rules.bonusCount;
    // Must come before the loop, which reads texts.at(k) for each needed place. No position is
    // set, since no single text is at fault.
    if (texts.size() != needed) {
        check.problem = EntryProblem::Ball;
        check.message =
            QStringLiteral("A drawing of %1 from %2 on has %3 main numbers%4; %5 numbers were given.")
                .arg(rules.gameName,
                     era.from.isValid() ? era.from.toString(Qt::ISODate) : QStringLiteral("its first date"))
                .arg(rules.mainCount)
                .arg(rules.bonusCount == 0
                         ? QString()
                         : QStringLiteral(" and %1 %2").arg(rules.bonusCount).arg(rules.bonusName))
                .arg(texts.size());
        return result;
    }
    for (int k = 0; k < needed; ++k) {
        if (const QString problem = NumberRangeProblem(texts.at(k), k, era); !problem.isEmpty()) {
            check.problem = EntryProblem::Ball;
            check.message = problem;
            result.position = k;
            if (lumoria)
                check.box = BoxAt(k + 1);
            return result;
        }
    }
    DrawingRecord drawing;
    drawing.GameDate = date;
    for (int k = 0; k < rules.mainCount; ++k)
        drawing.main.push_back(BallTextValue(texts.at(k)));
    for (int k = 0; k < rules.bonusCount; ++k)
        drawing.bonus.push_back(BallTextValue(texts.at(rules.mainCount + k)));
    const auto repeated = [](const auto& balls) {
        for (int i = 0; i < balls.size(); ++i) {
            for (int j = i + 1; j < balls.size(); ++j) {
                if (balls[i] == balls[j])
                    return true;
            }
        }
        return false;
    };
    // Main and bonus numbers are searched apart, because a number in both lists is a repeat only
    // when both come from the same drum.
    if (repeated(drawing.main) || repeated(drawing.bonus)) {
        check.problem = EntryProblem::Duplicate;
        check.message = DuplicateNumberMessage();
        return result;
    }
    // With a shared drum a drawn ball is gone: after main numbers 3, 9 and 17, a bonus of 9 is
    // impossible and refused. Other games may have 9 in both lists.
    if (rules.bonusDrum == BonusDrum::Same) {
        for (int bonus : drawing.bonus) {
            if (drawing.main.contains(bonus)) {
                check.problem = EntryProblem::Duplicate;
                check.message =
                    QStringLiteral("The %1 %2 is one of the main numbers: it is drawn from the balls "
                                   "left after them.")
                        .arg(rules.bonusName)
                        .arg(bonus);
                return result;
            }
        }
    }
    check.drawing = drawing;
    return result;
}

} // namespace lumo
