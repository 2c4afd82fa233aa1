#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumo {

// Where a history's results come from on the web, and how to read them when
// the reader cannot tell by itself. Kept in the history file, so that a copied
// history keeps its source.
struct ResultsSource
{
    enum class Format
    {
        Auto, // told by the content: CSV, or JSON when it starts with [ or {
        Csv,
        Json,
    };

    QString address; // http or https; empty: no source
    Format format = Format::Auto;
    // Which fields hold the numbers, as "date=<name or number>,mains=<names or
    // numbers, or one name holding them all>,bonus=<names, numbers, or last>";
    // empty: found from the headers, as an import finds them.
    QString columns;
    // "M/D/YYYY", "YYYY-MM-DD", "DD/MM/YYYY" or "DD-Mon-YYYY"; empty: found
    // from the dates, as an import finds it.
    QString dateForm;

    // What the last download left, so that an unchanged source costs nothing.
    QByteArray etag;
    QByteArray lastModified;
    QDateTime lastDownload; // UTC; invalid when never downloaded

    bool isSet() const { return !address.isEmpty(); }
    friend bool operator==(const ResultsSource&, const ResultsSource&) = default;
};

// "csv", "json" or "auto".
QString SourceFormatText(ResultsSource::Format format);
// Reads "csv", "json" or "auto" (any case); returns the problem, empty when read.
QString ReadSourceFormat(const QString& text, ResultsSource::Format& format);
// Why address cannot be a results source (not http or https, no host), or empty.
QString SourceAddressProblem(const QString& address);
// Why a --columns FIELDS text cannot be read, or empty.
QString SourceColumnsProblem(const QString& columns);
// Why a date form is none of the four, or empty.
QString SourceDateFormProblem(const QString& dateForm);

// How a results file writes its dates. Auto reads YYYY-MM-DD (also with a time
// part, 2026-12-15T00:00:00.000), M/D/YYYY and DD-Mon-YYYY: a file that could
// be day first or month first is read month first, as it always was.
enum class DateForm
{
    Auto,
    MonthDayYear, // M/D/YYYY
    YearMonthDay, // YYYY-MM-DD
    DayMonthYear, // DD/MM/YYYY
    DayMonYear,   // DD-Mon-YYYY
};
// "M/D/YYYY", "YYYY-MM-DD", "DD/MM/YYYY", "DD-Mon-YYYY"; empty for Auto.
QString DateFormText(DateForm form);
// Reads one of the four forms (any case; empty: Auto); returns the problem,
// empty when read.
QString ReadDateForm(const QString& text, DateForm& form);

// One field a --columns FIELDS text names: by its header name or by its place.
struct SourceField
{
    int position = 0; // 1-based; 0 when named
    QString name;     // the header's name, when position is 0
    friend bool operator==(const SourceField&, const SourceField&) = default;
};

// The fields a --columns FIELDS text names.
struct SourceColumns
{
    bool set = false; // false: found from the headers, as an import finds them
    SourceField date;
    // One field: it holds all the main numbers separated by blanks; more: one
    // field for each main number, in order.
    QList<SourceField> mains;
    QList<SourceField> bonus; // one for each bonus number
    bool bonusLast = false;   // the bonus numbers end the one field of mains
    // Whether any field is named (the file then needs a header naming them).
    bool named() const;
    friend bool operator==(const SourceColumns&, const SourceColumns&) = default;
};
// Reads "date=<name or number>,mains=<names or numbers, or one name>,
// bonus=<names, numbers, or last>": the names or numbers of a key are separated
// by commas ("mains=2,3,4,5,6"); an empty text is columns not set. Returns the
// problem, empty when read.
QString ReadSourceColumns(const QString& text, SourceColumns& columns);

} // namespace lumo
