/*
 * Decides which main and bonus numbers a ticket may hold, and turns those conditions into text and
 * back. A filter built from a game's rules starts with limits wide enough to pass every ticket.
 * ParseTicketFilter narrows such a filter field by field, and conditionsText compares against a
 * fresh one to write just what differs. Mains and bonus numbers are tested apart, so a whole
 * ticket needs a yes from both keepsMains and keepsBonus. The bonus counts go through the same
 * keepsLumoBall test, which keeps counting and filtering in step.
 */
#include "TicketFilter.h"

#include "domain/Outcomes.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>

namespace lumo {

// The limits set here are the widest the rules allow, while oddMin and lowMin keep the 0 of their
// declarations. consecutiveMax is one below the main count because five numbers form at most four
// neighbouring pairs. A game without bonus numbers on its tickets gets the range 0 to 0, which
// keepsBonus and both counting methods never reach, as they return first.
TicketFilter::TicketFilter(const GameRules& gameRules)
    : rules(gameRules), sumMin(gameRules.mainSumMin()), sumMax(gameRules.mainSumMax()),
      oddMax(gameRules.mainCount), lowMax(gameRules.mainCount), decadeMax(gameRules.mainCount),
      consecutiveMax(gameRules.mainCount - 1), lastMax(gameRules.mainCount),
      lumoBallMin(gameRules.ticketBonusCount() > 0 ? gameRules.bonusLow : 0),
      lumoBallMax(gameRules.ticketBonusCount() > 0 ? gameRules.bonusHigh : 0)
{
}

// Both ends of the range are kept, and an excluded ball is refused even inside it. This does not
// ask filtersBonus, so callers must do that first.
bool TicketFilter::keepsLumoBall(int lumoBall) const
{
    return lumoBall >= lumoBallMin && lumoBall <= lumoBallMax && !lumoBallExclude.contains(lumoBall);
}

bool TicketFilter::keepsBonus(const BonusBalls& bonus) const
{
    if (!filtersBonus())
        return true;
    // all_of is true for an empty range, so a ticket that carries no bonus number passes whatever
    // the limits are.
    return std::ranges::all_of(bonus, [this](int ball) { return keepsLumoBall(ball); });
}

int TicketFilter::lumoBallsKept() const
{
    if (!filtersBonus())
        return 0;
    int kept = 0;
    // Balls are tested one by one because an excluded ball may lie outside the kept range: keeping
    // 1 to 10 while excluding 3 and 20 leaves 9 balls, not 8.
    for (int ball = rules.bonusLow; ball <= rules.bonusHigh; ++ball)
        kept += keepsLumoBall(ball) ? 1 : 0;
    return kept;
}

qint64 TicketFilter::bonusCombinationsKept() const
{
    // The order of the picks does not matter: 10 kept balls with 2 to pick give 45 ways. The 1 for
    // a game without bonus numbers keeps the result usable as a factor.
    return filtersBonus() ? Binomial(lumoBallsKept(), rules.ticketBonusCount()) : 1;
}

// Gathers every count in one pass and then tests them together. For 7 12 23 24 45 under Lumoria's
// rules the sum is 111, three numbers are odd, four are low (28 or less), 23 and 24 make one pair,
// and the fullest decade holds two.
bool TicketFilter::keepsMains(const NumberSet& mains, const NumberSet& latest) const
{
    const int lowest = LowNumberMax(rules);
    // Counting pairs relies on forEach giving the numbers in ascending order; 12 13 14 counts as
    // two pairs. previous starts at -2 so that a first number of 0 is not taken as following -1.
    int sum = 0, odd = 0, low = 0, pairs = 0, previous = -2;
    std::array<int, MaxDecadeCount> decades{};
    mains.forEach([&](int n) {
        sum += n;
        odd += n & 1;
        low += n <= lowest ? 1 : 0;
        pairs += n == previous + 1 ? 1 : 0;
        previous = n;
        ++decades[static_cast<std::size_t>(DecadeOf(n))];
    });
    const int decadeMost = *std::ranges::max_element(decades);
    // The include test asks that the ticket hold the whole set, not just part of it. With empty
    // include and exclude sets both tests pass.
    return sum >= sumMin && sum <= sumMax && odd >= oddMin && odd <= oddMax && low >= lowMin &&
           low <= lowMax && decadeMost <= decadeMax && pairs <= consecutiveMax &&
           mains.countShared(latest) <= lastMax && (mains & include) == include && (mains & exclude).empty();
}

namespace {

// Equal ends are written as a single number, which ParseTicketFilter reads back as both ends.
QString RangeText(const char* name, int low, int high)
{
    const QString key = QLatin1String(name);
    if (low == high)
        return QStringLiteral("%1=%2").arg(key).arg(low);
    return QStringLiteral("%1=%2..%3").arg(key).arg(low).arg(high);
}

// Numbers are separated by blanks because the comma already separates conditions in the filter
// text.
QString NumbersText(const char* name, const NumberSet& numbers)
{
    QStringList texts;
    numbers.forEach([&texts](int n) { texts << QString::number(n); });
    return QLatin1String(name) + QLatin1Char('=') + texts.join(QLatin1Char(' '));
}

// A whole number in text, or nothing.
std::optional<int> WholeNumber(const QString& text)
{
    // No sign is accepted, so a result is never negative, and the limit of four digits keeps toInt
    // from overflowing.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

} // namespace

// A condition set to its widest value looks the same as one not set and is left out. A Lumoria
// filter with sum 100 to 180 and 7 included gives "sum=100..180,include=7".
QString TicketFilter::conditionsText() const
{
    // The baseline uses this filter's own rules; another game's limits would make untouched fields
    // look set.
    const TicketFilter all(rules);
    // Lumoria's filters name its Lumo Ball; another game's name its bonus.
    const char* const bonusKey = rules.isLumoria() ? "lumoball" : "bonus";
    const char* const bonusExcludeKey = rules.isLumoria() ? "lumoball-exclude" : "bonus-exclude";
    QStringList parts;
    if (sumMin != all.sumMin || sumMax != all.sumMax)
        parts << RangeText("sum", sumMin, sumMax);
    if (oddMin != all.oddMin || oddMax != all.oddMax)
        parts << RangeText("odd", oddMin, oddMax);
    if (lowMin != all.lowMin || lowMax != all.lowMax)
        parts << RangeText("low", lowMin, lowMax);
    if (decadeMax != all.decadeMax)
        parts << QStringLiteral("decade<=%1").arg(decadeMax);
    if (consecutiveMax != all.consecutiveMax)
        parts << QStringLiteral("consecutive<=%1").arg(consecutiveMax);
    if (lastMax != all.lastMax)
        parts << QStringLiteral("last<=%1").arg(lastMax);
    if (!include.empty())
        parts << NumbersText("include", include);
    if (!exclude.empty())
        parts << NumbersText("exclude", exclude);
    if (lumoBallMin != all.lumoBallMin || lumoBallMax != all.lumoBallMax)
        parts << RangeText(bonusKey, lumoBallMin, lumoBallMax);
    if (!lumoBallExclude.empty())
        parts << NumbersText(bonusExcludeKey, lumoBallExclude);
    return parts.join(QLatin1Char(','));
}

Expected<TicketFilter> ParseTicketFilter(const QString& filterText, const GameRules& rules)
{
    using Result = Expected<TicketFilter>;
    TicketFilter filter(rules);
    if (filterText.trimmed().isEmpty())
        return filter;
    const int count = rules.mainCount;
    const bool lumoria = rules.isLumoria();
    const QString bonusName = lumoria ? QStringLiteral("Lumo Ball") : rules.bonusName;

    QSet<QString> seen;
    // Empty parts are kept by the split and then fail the shape test, so a trailing comma refuses
    // the text.
    for (const QString& rawPart : filterText.split(QLatin1Char(','))) {
        const QString part = rawPart.trimmed();
        // Names must be in lower case. The value may be empty at this point; each kind of
        // condition refuses that further down.
        static const QRegularExpression shape(QStringLiteral("^([a-z-]+)\\s*(=|<=)\\s*(.*)$"));
        const QRegularExpressionMatch match = shape.match(part);
        if (!match.hasMatch())
            return Result::failure(QStringLiteral("The filter \"%1\" is not a condition: write it as "
                                                  "name=value or name<=N, such as sum=100..180.")
                                       .arg(part));
        const QString key = match.captured(1);
        const bool atMost = match.captured(2) == QLatin1String("<=");
        const QString value = match.captured(3).trimmed();

        static const QStringList rangeKeys{QStringLiteral("sum"), QStringLiteral("odd"),
                                           QStringLiteral("low"), QStringLiteral("lumoball"),
                                           QStringLiteral("bonus")};
        static const QStringList atMostKeys{QStringLiteral("decade"), QStringLiteral("consecutive"),
                                            QStringLiteral("last")};
        static const QStringList listKeys{QStringLiteral("include"), QStringLiteral("exclude"),
                                          QStringLiteral("lumoball-exclude"),
                                          QStringLiteral("bonus-exclude")};
        const bool isRange = rangeKeys.contains(key), isAtMost = atMostKeys.contains(key),
                   isList = listKeys.contains(key);
        if (!isRange && !isAtMost && !isList)
            return Result::failure(
                QStringLiteral("The filter \"%1\" is unknown: use sum, odd, low, decade, consecutive, last, "
                               "include, exclude, lumoball or lumoball-exclude.")
                    .arg(key));
        // The operator must suit the kind of condition: "decade=2" and "sum<=150" are both
        // refused.
        if (isAtMost != atMost)
            return Result::failure(isAtMost ? QStringLiteral("Write %1 as %1<=N, not \"%2\".").arg(key, part)
                                            : QStringLiteral("Write %1 as %1=…, not \"%2\".").arg(key, part));
        // bonus and lumoball are one condition under two names.
        const bool bonusRange = key == QLatin1String("lumoball") || key == QLatin1String("bonus");
        const bool bonusList =
            key == QLatin1String("lumoball-exclude") || key == QLatin1String("bonus-exclude");
        // Both names are recorded under one key, so "lumoball=1..10,bonus=5" counts as given
        // twice, while a bonus range and a bonus exclusion can stand together.
        const QString seenKey = bonusRange  ? QStringLiteral("lumoball")
                                : bonusList ? QStringLiteral("lumoball-exclude")
                                            : key;
        if (seen.contains(seenKey))
            return Result::failure(QStringLiteral("The filter %1 is given twice.").arg(key));
        seen.insert(seenKey);
        if ((bonusRange || bonusList) && !filter.filtersBonus())
            return Result::failure(QStringLiteral("%1 has no bonus number on its tickets: leave %2 out.")
                                       .arg(rules.gameName, key));

        if (isRange) {
            // These starting bounds serve odd and low, which count mains; sum and the bonus range
            // replace them.
            int lowest = 0, highest = count;
            if (key == QLatin1String("sum")) {
                lowest = rules.mainSumMin();
                highest = rules.mainSumMax();
            } else if (bonusRange) {
                lowest = rules.bonusLow;
                highest = rules.bonusHigh;
            }
            static const QRegularExpression range(
                QStringLiteral("^(\\d{1,4})(?:\\s*\\.\\.\\s*(\\d{1,4}))?$"));
            const QRegularExpressionMatch bounds = range.match(value);
            if (!bounds.hasMatch())
                return Result::failure(
                    QStringLiteral("%1 needs a number or a range A..B, not \"%2\".").arg(key, value));
            const int from = bounds.captured(1).toInt();
            const int to = bounds.captured(2).isEmpty() ? from : bounds.captured(2).toInt();
            // Each end is checked against both bounds because the ends may still be in the wrong
            // order. With five mains, odd=9..2 is reported as outside the game and odd=4..2 as
            // running backwards.
            if (from < lowest || to > highest || from > highest || to < lowest)
                return Result::failure(QStringLiteral("%1=%2 is outside the game: %1 runs from %3 to %4.")
                                           .arg(key, value)
                                           .arg(lowest)
                                           .arg(highest));
            if (from > to)
                return Result::failure(
                    QStringLiteral("%1=%2 runs backwards: write the smaller number first.").arg(key, value));
            // The last choice stands for the bonus range under either name. A new range key needs
            // its own branch here, in max and in the bounds above, or it would overwrite the bonus
            // limits.
            int& min = key == QLatin1String("sum")   ? filter.sumMin
                       : key == QLatin1String("odd") ? filter.oddMin
                       : key == QLatin1String("low") ? filter.lowMin
                                                     : filter.lumoBallMin;
            int& max = key == QLatin1String("sum")   ? filter.sumMax
                       : key == QLatin1String("odd") ? filter.oddMax
                       : key == QLatin1String("low") ? filter.lowMax
                                                     : filter.lumoBallMax;
            min = from;
            max = to;
        } else if (isAtMost) {
            const int highest = key == QLatin1String("consecutive") ? count - 1 : count;
            const auto n = WholeNumber(value);
            // WholeNumber rules out negative values, so the upper bound is enough. The typed value
            // goes into the message last, so a percent sign in it is not taken for a placeholder.
            if (!n || *n > highest)
                return Result::failure(QStringLiteral("%1<= needs a whole number from 0 to %2, not \"%3\".")
                                           .arg(key)
                                           .arg(highest)
                                           .arg(value));
            int& max = key == QLatin1String("decade")        ? filter.decadeMax
                       : key == QLatin1String("consecutive") ? filter.consecutiveMax
                                                             : filter.lastMax;
            max = *n;
        } else {
            const int lowest = bonusList ? rules.bonusLow : rules.mainLow;
            const int highest = bonusList ? rules.bonusHigh : rules.mainHigh;
            NumberSet numbers;
            const QStringList words =
                value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            if (words.isEmpty())
                return Result::failure(QStringLiteral("%1= needs at least one number.").arg(key));
            for (const QString& word : words) {
                const auto n = WholeNumber(word);
                if (!n || *n < lowest || *n > highest)
                    return Result::failure(
                        QStringLiteral("%1: \"%2\" is not a %3 from %4 to %5.")
                            .arg(key, word, bonusList ? bonusName : QStringLiteral("main number"))
                            .arg(lowest)
                            .arg(highest));
                // Adding to a set would swallow a repeated number silently, so it is refused
                // before the add.
                if (numbers.contains(*n))
                    return Result::failure(QStringLiteral("%1 names %2 twice.").arg(key).arg(*n));
                numbers.add(*n);
            }
            // More included numbers than a ticket holds could never be met. An exclude list has no
            // such limit on its length.
            if (key == QLatin1String("include")) {
                if (numbers.count() > count)
                    return Result::failure(
                        lumoria ? QStringLiteral("include names %1 numbers: a ticket holds only five.")
                                      .arg(numbers.count())
                                : QStringLiteral("include names %1 numbers: a ticket holds only %2.")
                                      .arg(numbers.count())
                                      .arg(count));
                filter.include = numbers;
            } else if (key == QLatin1String("exclude")) {
                filter.exclude = numbers;
            } else {
                filter.lumoBallExclude = numbers;
            }
        }
    }
    // This waits until the loop is done because include and exclude may come in either order. The
    // message names one of the shared numbers.
    if (const NumberSet both = filter.include & filter.exclude; !both.empty())
        return Result::failure(QStringLiteral("%1 is both included and excluded.").arg(both.first()));
    return filter;
}

} // namespace lumo
