#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace lumo {

struct GameRules;

// The last date on which a number counts as "never drawn": 5 September 1996.
inline QDate NeverCutOff()
{
    return QDate(1996, 9, 5);
}

inline const QString& NeverText()
{
    static const QString text = QStringLiteral("Never");
    return text;
}

// The user's short date format with a four-digit year; month/day/year (1/7/2005)
// under the C or POSIX locale.
QString ShortDateFormat(const QLocale& locale = QLocale());
QString ShortDateText(QDate date, const QLocale& locale = QLocale());
// Reads back a text written by ShortDateText; an invalid date when it is not one.
QDate ParseShortDate(const QString& text, const QLocale& locale = QLocale());

// A date typed in the short date form, read as typed (blanks around it do not
// count): an invalid date when the text is no date, or one before FirstDrawingYear.
// A date box would not do: its sections take "12/15/2026" typed over the
// selected text as 1/15/2026.
QDate TypedDate(const QString& text, const QLocale& locale = QLocale());
// Why a typed drawing date is refused: the text is no date, or no drawing is
// held that day. Empty for a drawing day.
QString TypedDrawingDateProblem(const QString& text, const QLocale& locale = QLocale());
// The same for a game of rules: Lumoria's words for Lumoria's Tuesdays and
// Fridays, else the game's own days.
QString TypedDrawingDateProblem(const QString& text, const GameRules& rules,
                                const QLocale& locale = QLocale());

// "Never" for the zero date and every date up to the cut-off, else the short date.
QString LastDrawnText(QDate date, const QLocale& locale = QLocale());

// "M/D/YYYY", whatever the locale (the status bar's form).
QString MonthDayYearText(QDate date);

// 1234567 -> "1,234,567", whatever the locale.
QString GroupedNumber(qint64 value);

// A chance as players read odds, whatever the locale: 1.46e-07 -> "1 in
// 6,849,315", 0.0259 -> "1 in 38.6", 0.9 -> "1 in 1.11"; "never" for 0 and
// "certain" for 1.
QString OddsText(double probability);

// An expected count in plain figures, whatever the locale: three significant
// figures and never an exponent (1.46e-07 -> "0.000000146", 0.0949364 ->
// "0.0949", 12.34 -> "12.3"); grouped whole numbers from 100 on.
QString ExpectedCountText(double count);

} // namespace lumo
