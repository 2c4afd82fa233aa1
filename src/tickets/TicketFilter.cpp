/*
 * Decides which tickets pass a set of conditions, and converts those conditions to and from a
 * one-line text. Main numbers travel as 64-bit masks with bit n for number n, so the tests in
 * keepsMains come down to bit counts and a short sum. ParseTicketFilter starts from a default
 * filter, which keeps everything, and overwrites just the limits that the text names; specText
 * compares with the same defaults and writes what differs. The two must agree on keys, operators
 * and separators, so a new condition needs its place in both, and in keepsLumoBall or keepsMains.
 */
#include "TicketFilter.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <bit>

namespace lumo {

bool TicketFilter::keepsLumoBall(int lumoBall) const
{
    // The range is tested first, so with limits inside the game the shift stays within the 64
    // bits. The shift binds tighter than the &, which picks out the ball's own bit.
    return lumoBall >= lumoBallMin && lumoBall <= lumoBallMax && !(lumoBallExclude >> lumoBall & 1);
}

int TicketFilter::lumoBallsKept() const
{
    int kept = 0;
    for (int ball = 1; ball <= BonusNumberMax; ++ball)
        kept += keepsLumoBall(ball) ? 1 : 0;
    return kept;
}

// Expects a mask with bit 0 clear, as no main number is 0. For 7 12 23 34 45 the sum is 121, with
// 3 odd, 3 low, at most 1 from a decade and no neighbours. With a latestMask of 0 the last<=N
// condition passes.
bool TicketFilter::keepsMains(quint64 mainMask, quint64 latestMask) const
{
    constexpr quint64 oddNumbers = 0xAAAAAAAAAAAAAAAAULL; // bits 1, 3, 5, ...
    // Bits 1 to 28: the subtraction fills bits 0 to 28, and bit 0 is then taken out.
    constexpr quint64 lowNumbers = ((quint64(1) << (LowNumberMax + 1)) - 1) & ~quint64(1);
    int sum = 0;
    // Each round adds the lowest number still in the mask, which is the position of its lowest set
    // bit, and then clears that bit.
    for (quint64 rest = mainMask; rest != 0; rest &= rest - 1)
        sum += std::countr_zero(rest);
    const int odd = std::popcount(mainMask & oddNumbers);
    const int low = std::popcount(mainMask & lowNumbers);
    int decadeMost = 0;
    for (int decade = 0; decade < DecadeCount; ++decade) {
        // Ten bits moved to the start of the decade: decade 2 covers 20 to 29. The last decade
        // reaches past the highest main number, where no bits are set.
        const quint64 numbers = ((quint64(1) << 10) - 1) << (decade * 10);
        decadeMost = std::max(decadeMost, std::popcount(mainMask & numbers));
    }
    // Bit n survives when n and n+1 are both on the ticket, so 12 13 14 counts as two pairs and
    // five numbers in a row as four.
    const int pairs = std::popcount(mainMask & (mainMask >> 1));
    return sum >= sumMin && sum <= sumMax && odd >= oddMin && odd <= oddMax && low >= lowMin &&
           low <= lowMax && decadeMost <= decadeMax && pairs <= consecutiveMax &&
           std::popcount(mainMask & latestMask) <= lastMax && (mainMask & include) == include &&
           (mainMask & exclude) == 0;
}

namespace {

QString RangeText(const char* name, int low, int high)
{
    const QString key = QLatin1String(name);
    // The short form reads back the same, as the parser takes a single number for both ends.
    if (low == high)
        return QStringLiteral("%1=%2").arg(key).arg(low);
    return QStringLiteral("%1=%2..%3").arg(key).arg(low).arg(high);
}

QString NumbersText(const char* name, quint64 numbers)
{
    QStringList texts;
    for (int n = 0; n < 64; ++n) {
        if (numbers >> n & 1)
            texts << QString::number(n);
    }
    // Blanks and not commas stand between the numbers, because a comma ends a condition in the
    // SPEC.
    return QLatin1String(name) + QLatin1Char('=') + texts.join(QLatin1Char(' '));
}

// A whole number in text, or nothing.
std::optional<int> WholeNumber(const QString& text)
{
    // At most four digits, so toInt cannot overflow; a sign or a decimal point does not match.
    // Zero does, and callers that need at least 1 test for it.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

} // namespace

// A sum of 100 to 180 with 7 and 12 included gives "sum=100..180,include=7 12". A condition set to
// its full range equals the default and is left out.
QString TicketFilter::specText() const
{
    const TicketFilter all;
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
    if (include != 0)
        parts << NumbersText("include", include);
    if (exclude != 0)
        parts << NumbersText("exclude", exclude);
    if (lumoBallMin != all.lumoBallMin || lumoBallMax != all.lumoBallMax)
        parts << RangeText("lumoball", lumoBallMin, lumoBallMax);
    if (lumoBallExclude != 0)
        parts << NumbersText("lumoball-exclude", lumoBallExclude);
    return parts.join(QLatin1Char(','));
}

// Stops at the first condition it refuses and returns its message alone; the half-filled filter is
// dropped.
Expected<TicketFilter> ParseTicketFilter(const QString& filterText)
{
    using Result = Expected<TicketFilter>;
    TicketFilter filter;
    if (filterText.trimmed().isEmpty())
        return filter;

    QSet<QString> seen;
    for (const QString& rawPart : filterText.split(QLatin1Char(','))) {
        const QString part = rawPart.trimmed();
        // Keys are lower case only, so "Sum=100" is refused here. An empty part, as after a
        // trailing comma, does not match either. The value may be anything, since its form depends
        // on the key.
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
                                           QStringLiteral("low"), QStringLiteral("lumoball")};
        static const QStringList atMostKeys{QStringLiteral("decade"), QStringLiteral("consecutive"),
                                            QStringLiteral("last")};
        static const QStringList listKeys{QStringLiteral("include"), QStringLiteral("exclude"),
                                          QStringLiteral("lumoball-exclude")};
        const bool isRange = rangeKeys.contains(key), isAtMost = atMostKeys.contains(key),
                   isList = listKeys.contains(key);
        if (!isRange && !isAtMost && !isList)
            return Result::failure(
                QStringLiteral("The filter \"%1\" is unknown: use sum, odd, low, decade, consecutive, last, "
                               "include, exclude, lumoball or lumoball-exclude.")
                    .arg(key));
        // Each key has one operator: "decade=2" and "sum<=100" are refused, not read as something
        // near.
        if (isAtMost != atMost)
            return Result::failure(isAtMost ? QStringLiteral("Write %1 as %1<=N, not \"%2\".").arg(key, part)
                                            : QStringLiteral("Write %1 as %1=…, not \"%2\".").arg(key, part));
        if (seen.contains(key))
            return Result::failure(QStringLiteral("The filter %1 is given twice.").arg(key));
        seen.insert(key);

        if (isRange) {
            // These bounds serve odd and low, which count mains on a ticket; the other two range
            // keys replace them.
            int lowest = 0, highest = MainBallCount;
            if (key == QLatin1String("sum")) {
                lowest = MainSumMin;
                highest = MainSumMax;
            } else if (key == QLatin1String("lumoball")) {
                lowest = 1;
                highest = BonusNumberMax;
            }
            static const QRegularExpression range(
                QStringLiteral("^(\\d{1,4})(?:\\s*\\.\\.\\s*(\\d{1,4}))?$"));
            const QRegularExpressionMatch bounds = range.match(value);
            if (!bounds.hasMatch())
                return Result::failure(
                    QStringLiteral("%1 needs a number or a range A..B, not \"%2\".").arg(key, value));
            const int from = bounds.captured(1).toInt();
            const int to = bounds.captured(2).isEmpty() ? from : bounds.captured(2).toInt();
            // The last two tests matter for ranges written backwards: in sum=300..100 neither end
            // fails the first two, yet 300 is above the highest sum of 270. What gets past here
            // and still has its ends swapped, such as 180..100, is caught next.
            if (from < lowest || to > highest || from > highest || to < lowest)
                return Result::failure(QStringLiteral("%1=%2 is outside the game: %1 runs from %3 to %4.")
                                           .arg(key, value)
                                           .arg(lowest)
                                           .arg(highest));
            if (from > to)
                return Result::failure(
                    QStringLiteral("%1=%2 runs backwards: write the smaller number first.").arg(key, value));
            // The last choice stands for lumoball without a test, so a key added to rangeKeys
            // needs its own case in both choices, or it would set the Lumo Ball's range.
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
            // Five mains hold at most four neighbouring pairs, hence one less for consecutive.
            // Zero is allowed: consecutive<=0 keeps tickets without neighbours.
            const int highest = key == QLatin1String("consecutive") ? MainBallCount - 1 : MainBallCount;
            const auto n = WholeNumber(value);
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
            const bool lumoBall = key == QLatin1String("lumoball-exclude");
            const int highest = lumoBall ? BonusNumberMax : MainNumberMax;
            quint64 numbers = 0;
            const QStringList words =
                value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            if (words.isEmpty())
                return Result::failure(QStringLiteral("%1= needs at least one number.").arg(key));
            for (const QString& word : words) {
                const auto n = WholeNumber(word);
                // Has to come before the shifts below, which need a number inside the mask.
                if (!n || *n < 1 || *n > highest)
                    return Result::failure(
                        QStringLiteral("%1: \"%2\" is not a %3 from 1 to %4.")
                            .arg(key, word,
                                 lumoBall ? QStringLiteral("Lumo Ball") : QStringLiteral("main number"))
                            .arg(highest));
                // Compares values and not words, so "7 07" is a repeat as well.
                if (numbers >> *n & 1)
                    return Result::failure(QStringLiteral("%1 names %2 twice.").arg(key).arg(*n));
                numbers |= quint64(1) << *n;
            }
            if (key == QLatin1String("include")) {
                // No ticket could hold them all, so the filter would keep nothing. An exclude list
                // has no such limit.
                if (std::popcount(numbers) > MainBallCount)
                    return Result::failure(
                        QStringLiteral("include names %1 numbers: a ticket holds only five.")
                            .arg(std::popcount(numbers)));
                filter.include = numbers;
            } else if (key == QLatin1String("exclude")) {
                filter.exclude = numbers;
            } else {
                filter.lumoBallExclude = numbers;
            }
        }
    }
    // Waits until all conditions are read, as include and exclude may come in either order. If
    // several numbers clash, the smallest is named. The excluded Lumo Balls stay out of it, being
    // drawn from numbers of their own.
    if (const quint64 both = filter.include & filter.exclude; both != 0)
        return Result::failure(
            QStringLiteral("%1 is both included and excluded.").arg(std::countr_zero(both)));
    return filter;
}

} // namespace lumo
