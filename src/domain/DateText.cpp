/*
 * Turns dates, counts and chances into text for the player and reads typed dates back. The date
 * functions that take a locale share the format ShortDateFormat builds, so ParseShortDate can read
 * what ShortDateText writes under the same locale. TypedDate adds the year limit to that parse,
 * and the two TypedDrawingDateProblem functions put refusals into words. The number functions
 * ignore the locale and keep no state; OddsText and ExpectedCountText hand large figures to
 * GroupedNumber.
 */
#include "DateText.h"

#include "GameRules.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace lumo {

QString ShortDateFormat(const QLocale& locale)
{
    // The C and POSIX locales have no numeric short form of their own and take the
    // United States one. Judged by the format, not the language: the system locale
    // takes its language from LANG but its date formats from LC_TIME.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (format == QLocale::c().dateFormat(QLocale::ShortFormat))
        return QStringLiteral("M/d/yyyy");
    if (!format.contains(QLatin1String("yyyy"))) {
        // The pattern takes a whole run of y's, so "M/d/yy" becomes "M/d/yyyy"; with two digits
        // the century would be lost when the text is read back.
        static const QRegularExpression years(QStringLiteral("y+"));
        format.replace(years, QStringLiteral("yyyy"));
    }
    return format;
}

QString ShortDateText(QDate date, const QLocale& locale)
{
    return locale.toString(date, ShortDateFormat(locale));
}

QDate ParseShortDate(const QString& text, const QLocale& locale)
{
    return locale.toDate(text.trimmed(), ShortDateFormat(locale));
}

QDate TypedDate(const QString& text, const QLocale& locale)
{
    const QDate date = ParseShortDate(text, locale);
    return date.isValid() && date.year() >= FirstDrawingYear ? date : QDate();
}

QString TypedDrawingDateProblem(const QString& text, const QLocale& locale)
{
    const QDate date = TypedDate(text, locale);
    // The example's day, 15, cannot be a month, so it shows the order of the parts.
    if (!date.isValid())
        return QStringLiteral("\"%1\" is not a date: type the drawing's date as %2, for example %3.")
            .arg(text.trimmed(), ShortDateFormat(locale), ShortDateText(QDate(2026, 12, 15), locale));
    if (!IsDrawingDay(date))
        return QStringLiteral("%1 is a %2: drawings are held on Tuesdays and Fridays.")
            .arg(ShortDateText(date, locale), locale.dayName(date.dayOfWeek()));
    return QString();
}

QString TypedDrawingDateProblem(const QString& text, const GameRules& rules, const QLocale& locale)
{
    const QDate date = TypedDate(text, locale);
    // An invalid date also goes to the general form, which has the words for a text that is no
    // date.
    if (rules.drawDays == TuesdayAndFriday || !date.isValid())
        return TypedDrawingDateProblem(text, locale);
    if (!rules.isDrawingDay(date))
        return QStringLiteral("%1 is a %2: drawings of %3 are held on %4.")
            .arg(ShortDateText(date, locale), locale.dayName(date.dayOfWeek()), rules.gameName,
                 DrawDaysText(rules.drawDays));
    return QString();
}

QString LastDrawnText(QDate date, const QLocale& locale)
{
    if (!date.isValid() || date <= NeverCutOff())
        return NeverText();
    return ShortDateText(date, locale);
}

QString MonthDayYearText(QDate date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

QString GroupedNumber(qint64 value)
{
    // The magnitude as unsigned, so that the smallest value has one too.
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    QString digits = QString::number(magnitude);
    // Commas go in from the right, so the places still to come do not shift: 1234567 gets one at
    // 4, then at 1.
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString OddsText(double probability)
{
    // Negated so that NaN also reads as "never" and does not reach the division.
    if (!(probability > 0))
        return QStringLiteral("never");
    if (probability >= 1)
        return QStringLiteral("certain");
    const double against = 1 / probability;
    // Three figures at least; whole numbers, grouped, from 100 on.
    QString figure;
    // The limits lie where rounding would add a figure: 9.996 with two decimals would read
    // "10.00", so it is written "10.0".
    if (against >= 99.5)
        figure = GroupedNumber(std::llround(against));
    else if (against >= 9.995)
        figure = QString::number(against, 'f', 1);
    else
        figure = QString::number(against, 'f', 2);
    return QStringLiteral("1 in ") + figure;
}

QString ExpectedCountText(double count)
{
    if (!(count > 0))
        return QStringLiteral("0");
    if (count >= 99.5)
        return GroupedNumber(std::llround(count));
    const int magnitude = static_cast<int>(std::floor(std::log10(count)));
    // Three figures need 2 - magnitude decimals: 0.0949364 has magnitude -2 and gets 4. The cap of
    // 17 leaves counts below 1e-15 fewer figures.
    int decimals = std::clamp(2 - magnitude, 0, 17);
    QString text = QString::number(count, 'f', decimals);
    // Rounding may carry into a new figure (0.0999 -> "0.100"): drop the extra digit.
    if (const double rounded = text.toDouble();
        rounded > 0 && std::floor(std::log10(rounded)) > magnitude && decimals > 0)
        text = QString::number(count, 'f', decimals - 1);
    return text;
}

} // namespace lumo
