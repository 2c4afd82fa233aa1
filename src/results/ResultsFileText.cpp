/*
 * Reads the small pieces of a results file's text: dates, the separator of a line and its fields,
 * and prepares text for messages. ParseImportDate trims the text and hands it to one of three
 * readers, chosen by the date form or, for Auto, by the look of the text. A date that can't be
 * read comes back as an invalid QDate, which callers must test for.
 */
#include "ResultsFileText.h"

#include "ResultsImport.h"

#include <QDir>

namespace lumo {

namespace importing {

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString OneLine(QByteArrayView text)
{
    // A "\r\n" becomes one blank, as its "\r" is dropped; a lone "\r" or "\n" becomes a blank too.
    QByteArray line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        line.append(c == '\r' || c == '\n' ? ' ' : c);
    }
    return QString::fromUtf8(line);
}

} // namespace importing

using namespace importing;

namespace {

// YYYY-MM-DD, also with a time part after a T (2026-12-15T00:00:00.000).
QDate YearMonthDayDate(QByteArrayView date)
{
    if (date.size() > 10 && date[10] == 'T')
        date = date.first(10);
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return QDate();
    const int year = Digits(date.sliced(0, 4)), month = Digits(date.sliced(5, 2)),
              day = Digits(date.sliced(8, 2));
    // QDate itself turns an impossible day such as February 30 into an invalid date, so no range
    // is checked here.
    return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
}

// A/B/YYYY with one or two digits for A and B: first gets A, second B.
bool SlashDate(QByteArrayView date, int& first, int& second, int& year)
{
    const qsizetype slash1 = date.indexOf('/');
    // Counted from just after the first slash. For "3/14/2026" slash1 is 1 and slash2 is 2, so the
    // year starts at 1 + 2 + 2 = 5.
    const qsizetype slash2 = slash1 < 0 ? -1 : date.sliced(slash1 + 1).indexOf('/');
    if (slash1 < 1 || slash1 > 2 || slash2 < 1 || slash2 > 2)
        return false;
    const QByteArrayView yearText = date.sliced(slash1 + slash2 + 2);
    if (yearText.size() != 4)
        return false;
    first = Digits(date.sliced(0, slash1));
    second = Digits(date.sliced(slash1 + 1, slash2));
    year = Digits(yearText);
    return first >= 0 && second >= 0 && year >= 0;
}

// DD-Mon-YYYY (15-Dec-2026, the month's English name in any case).
QDate DayMonDate(QByteArrayView date)
{
    const qsizetype dash = date.indexOf('-');
    // The length is tested before the second dash is looked at, which keeps the index within the
    // text. In "15-Dec-2026" dash is 2, the length 2 + 9 = 11 and the year starts at 7.
    if (dash < 1 || dash > 2 || date.size() != dash + 9 || date[dash + 4] != '-')
        return QDate();
    static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    char name[3];
    for (int i = 0; i < 3; ++i) {
        const char c = date[dash + 1 + i];
        name[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    int month = 0;
    for (int m = 0; m < 12 && month == 0; ++m) {
        if (QByteArrayView(name, 3) == QByteArrayView(months[m], 3))
            month = m + 1;
    }
    const int day = Digits(date.sliced(0, dash)), year = Digits(date.sliced(dash + 5, 4));
    return month == 0 || day < 0 || year < 0 ? QDate() : QDate(year, month, day);
}

} // namespace

QDate ParseImportDate(QByteArrayView text)
{
    return ParseImportDate(text, DateForm::Auto);
}

QDate ParseImportDate(QByteArrayView text, DateForm form)
{
    const QByteArrayView date = Trimmed(text);
    int first = 0, second = 0, year = 0;
    switch (form) {
    // A given form is binding: a date that does not fit it is not tried in another.
    case DateForm::YearMonthDay:
        return YearMonthDayDate(date);
    case DateForm::MonthDayYear:
        return SlashDate(date, first, second, year) ? QDate(year, first, second) : QDate();
    case DateForm::DayMonthYear:
        return SlashDate(date, first, second, year) ? QDate(year, second, first) : QDate();
    case DateForm::DayMonYear:
        return DayMonDate(date);
    case DateForm::Auto:
        break;
    }
    // Auto reads slashes month first, so 3/4/2026 is March 4.
    if (date.size() >= 10 && date[4] == '-')
        return YearMonthDayDate(date);
    if (SlashDate(date, first, second, year))
        return QDate(year, first, second);
    return DayMonDate(date);
}

char DetectSeparator(QByteArrayView line)
{
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (char c : line) {
        // Separators inside quotes are text and are not counted.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted)
            comma += c == ',', semicolon += c == ';', tab += c == '\t';
    }
    // A semicolon wins a tie with the tab but not with the comma, which is also the answer when no
    // separator is found.
    if (semicolon > comma && semicolon >= tab)
        return ';';
    if (tab > comma && tab > semicolon)
        return '\t';
    return ',';
}

bool SplitFields(QByteArrayView line, char separator, QList<QByteArray>& fields)
{
    Fields splitter;
    const bool closed = splitter.split(line, separator);
    fields.clear();
    // The fields are copied, as the splitter ends with this function. They are filled whatever
    // split returned, so the caller has to look at the result.
    for (qsizetype i = 0; i < splitter.count(); ++i)
        fields.append(splitter.field(i).toByteArray());
    return closed;
}

} // namespace lumo
