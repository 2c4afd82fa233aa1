/*
 * Reads, checks and writes out the rules of a lottery game, and derives its combination counts,
 * sum bounds and drawing days from them. ReadGameShape parses a shape text into a copy and accepts
 * the copy only after RulesProblem finds nothing wrong; GameShapeText writes the same notation
 * back. ReadGameShape and ReadDrawDays return a message, empty on success, and change their output
 * argument only then.
 */
#include "GameRules.h"

#include "Outcomes.h"

#include <QRegularExpression>
#include <QStringList>

namespace lumo {

namespace {

// In Qt's day order, Monday as 1 to Sunday as 7, shifted to index 0 to 6; the loops over the days
// index it with d - 1.
const char* const WeekdayNames[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};

QString RangeText(int low, int high)
{
    return low == 1 ? QString::number(high) : QStringLiteral("%1-%2").arg(low).arg(high);
}

// Reads "N" (1..N) or "LO-HI" into low and high; false when it is neither.
bool ReadRange(const QString& text, int& low, int& high)
{
    // At most three digits a number, so toInt cannot overflow. The order of the two is not checked
    // here: "9-3" reads as low 9, high 3, and RulesProblem then refuses the low.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})(?:-(\\d{1,3}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    if (match.capturedLength(2) == 0) {
        low = 1;
        high = match.captured(1).toInt();
    } else {
        low = match.captured(1).toInt();
        high = match.captured(2).toInt();
    }
    return true;
}

} // namespace

bool GameRules::sameShape(const GameRules& other) const
{
    // The bonus range counts only for a separate drum, the one case where numbers are drawn from
    // it. Names and draw days are left out, so games drawn on different weekdays can share a
    // shape.
    return mainCount == other.mainCount && mainLow == other.mainLow && mainHigh == other.mainHigh &&
           bonusDrum == other.bonusDrum && bonusCount == other.bonusCount &&
           (bonusDrum != BonusDrum::Separate || (bonusLow == other.bonusLow && bonusHigh == other.bonusHigh));
}

qint64 GameRules::mainCombinations() const
{
    return Binomial(mainRange(), mainCount);
}

qint64 GameRules::ticketBonusCombinations() const
{
    // 1 rather than 0 without a separate drum, so that the value can be a factor beside
    // mainCombinations.
    return bonusDrum == BonusDrum::Separate ? Binomial(bonusRange(), bonusCount) : 1;
}

double GameRules::bonusChance() const
{
    if (!hasBonus())
        return 0;
    // A same-drum bonus is drawn from the balls the mains left, and every
    // number is equally likely to be among them: bonusCount of mainRange.
    return double(bonusCount) / bonusRange();
}

int GameRules::mainSumMin() const
{
    // The mains are distinct, so the least sum is that of the lowest mainCount numbers: for 5/56,
    // 1+2+3+4+5 = 15. mainSumMax takes the highest ones, 56+55+54+53+52 = 270.
    int sum = 0;
    for (int i = 0; i < mainCount; ++i)
        sum += mainLow + i;
    return sum;
}

int GameRules::mainSumMax() const
{
    int sum = 0;
    for (int i = 0; i < mainCount; ++i)
        sum += mainHigh - i;
    return sum;
}

bool GameRules::isDrawingDay(QDate date) const
{
    return date.isValid() && (drawDays & DrawDayBit(date.dayOfWeek())) != 0;
}

QDate GameRules::nextDrawingDay(QDate date) const
{
    if (!date.isValid() || drawDays == 0)
        return {};
    // Seven days from date on, date included, hold each weekday once, so a weekday set in drawDays
    // is found within the loop.
    for (int ahead = 0; ahead < 7; ++ahead) {
        const QDate day = date.addDays(ahead);
        if (drawDays & DrawDayBit(day.dayOfWeek()))
            return day;
    }
    return {};
}

QList<QDate> GameRules::drawingDaysBetween(QDate after, QDate before) const
{
    QList<QDate> days;
    if (!after.isValid() || !before.isValid())
        return days;
    // Both ends are left out. With tue,fri, from one Tuesday to the next, the search starts on
    // Wednesday, adds Friday, then lands on the second Tuesday and stops. Without draw days the
    // first search is invalid and the list stays empty.
    for (QDate day = nextDrawingDay(after.addDays(1)); day.isValid() && day < before;
         day = nextDrawingDay(day.addDays(1)))
        days.append(day);
    return days;
}

QString NumberName(int position, int mainCount, int bonusCount, const QString& bonusName)
{
    // With 5 mains and 2 bonus numbers, position 4 is "Ball 5" and position 6 is the bonus name
    // followed by 2 (6 - 5 + 1).
    if (position < mainCount)
        return QStringLiteral("Ball ") + QString::number(position + 1);
    if (bonusCount == 1)
        return bonusName;
    return bonusName + QLatin1Char(' ') + QString::number(position - mainCount + 1);
}

QString GameShapeText(const GameRules& rules)
{
    QString text = QStringLiteral("%1/%2").arg(rules.mainCount).arg(RangeText(rules.mainLow, rules.mainHigh));
    if (rules.bonusDrum == BonusDrum::Separate)
        text +=
            QStringLiteral("+%1/%2").arg(rules.bonusCount).arg(RangeText(rules.bonusLow, rules.bonusHigh));
    else if (rules.bonusDrum == BonusDrum::Same)
        text += QStringLiteral("+%1same").arg(rules.bonusCount);
    return text;
}

QString ReadGameShape(const QString& gameShape, GameRules& rules)
{
    const QString text = gameShape.trimmed().toLower();
    const QString bad =
        QStringLiteral("\"%1\" is not a game: write K/N or K/LO-HI for K main numbers, "
                       "then +B/M, +B/LO-HI or +Bsame for B bonus numbers (Lumoria is 5/56+1/52).")
            .arg(gameShape.left(80));
    // Groups: 1 the main count, 2 its range, 3 the bonus count, then 4 a range or 5 the word same.
    // The ranges match loosely here, and ReadRange decides on them.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})/([0-9-]+)(?:\\+(\\d{1,2})(?:/([0-9-]+)|(same)))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return bad;
    // Starts from rules, so names and draw days carry over.
    GameRules read = rules;
    read.mainCount = match.captured(1).toInt();
    if (!ReadRange(match.captured(2), read.mainLow, read.mainHigh))
        return bad;
    if (match.capturedLength(3) == 0) {
        read.bonusDrum = BonusDrum::None;
        read.bonusCount = 0;
        read.bonusLow = 0;
        read.bonusHigh = 0;
    } else {
        read.bonusCount = match.captured(3).toInt();
        if (match.capturedLength(5) > 0) {
            read.bonusDrum = BonusDrum::Same;
            read.bonusLow = 0;
            read.bonusHigh = 0;
        } else {
            read.bonusDrum = BonusDrum::Separate;
            if (!ReadRange(match.captured(4), read.bonusLow, read.bonusHigh))
                return bad;
        }
        // "6/49+0/10" is taken as plain 6/49; with a drum kept beside a count of 0, RulesProblem
        // would refuse it.
        if (read.bonusCount == 0) {
            read.bonusDrum = BonusDrum::None;
            read.bonusLow = 0;
            read.bonusHigh = 0;
        }
    }
    if (QString problem = RulesProblem(read); !problem.isEmpty())
        return problem;
    rules = read;
    return {};
}

QString RulesProblem(const GameRules& rules)
{
    if (rules.mainCount < MinMainCount || rules.mainCount > MaxMainCount)
        return QStringLiteral("A game draws %1 to %2 main numbers, not %3.")
            .arg(MinMainCount)
            .arg(MaxMainCount)
            .arg(rules.mainCount);
    if (rules.mainLow != 0 && rules.mainLow != 1)
        return QStringLiteral("Main numbers start at 0 or 1, not %1.").arg(rules.mainLow);
    if (rules.mainHigh > HighestBallNumber)
        return QStringLiteral("Main numbers go up to %1 at most, not %2.")
            .arg(HighestBallNumber)
            .arg(rules.mainHigh);
    const int spare = rules.bonusDrum == BonusDrum::Same ? rules.bonusCount : 0;
    // At least one ball must stay undrawn: 6/49+1same takes 7 balls, so its drum could not hold
    // fewer than 8.
    if (rules.mainRange() <= rules.mainCount + spare)
        return QStringLiteral("%1 main numbers%2 need more than %3 balls to draw from.")
            .arg(rules.mainCount)
            .arg(spare ? QStringLiteral(" and %1 bonus from the same drum").arg(spare) : QString())
            .arg(rules.mainRange());
    if (rules.bonusCount < 0 || rules.bonusCount > MaxBonusCount)
        return QStringLiteral("A game draws at most %1 bonus numbers, not %2.")
            .arg(MaxBonusCount)
            .arg(rules.bonusCount);
    if ((rules.bonusDrum == BonusDrum::None) != (rules.bonusCount == 0))
        return QStringLiteral("A game without a bonus drum draws no bonus number.");
    if (rules.bonusDrum == BonusDrum::Separate) {
        if (rules.bonusLow != 0 && rules.bonusLow != 1)
            return QStringLiteral("Bonus numbers start at 0 or 1, not %1.").arg(rules.bonusLow);
        if (rules.bonusHigh > HighestBallNumber)
            return QStringLiteral("Bonus numbers go up to %1 at most, not %2.")
                .arg(HighestBallNumber)
                .arg(rules.bonusHigh);
        if (rules.bonusHigh - rules.bonusLow + 1 <= rules.bonusCount)
            return QStringLiteral("%1 bonus numbers need more than %2 balls to draw from.")
                .arg(rules.bonusCount)
                .arg(std::max(0, rules.bonusHigh - rules.bonusLow + 1));
    }
    // Just the low seven bits stand for weekdays, so an empty set and higher bits are both
    // refused.
    if (rules.drawDays <= 0 || rules.drawDays > 0x7f)
        return QStringLiteral("A game draws on at least one day of the week.");
    return {};
}

QString DrawDaysText(DrawDays days)
{
    QStringList names;
    for (int d = 1; d <= 7; ++d) {
        if (days & DrawDayBit(d))
            names << QString::fromLatin1(WeekdayNames[d - 1]);
    }
    return names.join(QLatin1Char(','));
}

QString ReadDrawDays(const QString& text, DrawDays& days)
{
    DrawDays read = 0;
    // split keeps empty parts, so "" and "tue," are refused for their empty name. A day given
    // twice just sets the same bit again.
    const QStringList names = text.split(QLatin1Char(','));
    for (const QString& raw : names) {
        const QString name = raw.trimmed().toLower();
        int day = 0;
        for (int d = 1; d <= 7 && day == 0; ++d) {
            if (name == QLatin1String(WeekdayNames[d - 1]))
                day = d;
        }
        if (day == 0)
            return QStringLiteral(
                       "\"%1\" is not a day: write three-letter English names separated by commas, "
                       "such as tue,fri.")
                .arg(raw.trimmed().left(80));
        read |= DrawDayBit(day);
    }
    days = read;
    return {};
}

QList<GameRules> PresetShapes()
{
    QList<GameRules> shapes;
    for (const char* gameShape : {"5/56+1/52", "5/69+1/26", "5/70+1/24", "5/50+2/12", "6/49+1same",
                                  "6/59+1same", "7/35+1/20", "6/49", "5/39"}) {
        GameRules rules;
        ReadGameShape(QString::fromLatin1(gameShape), rules);
        // The first shape keeps the names of a default GameRules; the others must drop them here,
        // as ReadGameShape leaves names alone.
        if (!shapes.isEmpty()) {
            rules.gameName.clear();
            rules.bonusName = QStringLiteral("Bonus");
        }
        shapes.append(rules);
    }
    return shapes;
}

} // namespace lumo
