#pragma once

#include <QByteArray>
#include <QDateTime>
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
// Why a --columns SPEC cannot be read, or empty.
QString SourceColumnsProblem(const QString& columns);
// Why a date form is none of the four, or empty.
QString SourceDateFormProblem(const QString& dateForm);

} // namespace lumo
