/*
 * Loads and stores the one row that says where a history's results come from and what the last
 * download left. Reading and writing both ask first whether the table exists, so a file without it
 * reads as having no source and gains the table only when a source is stored. Writing is a delete
 * followed by an insert and begins no transaction itself, so the caller's transaction is what
 * keeps the old row when a later statement fails.
 */
#include "ResultsSourceTable.h"

#include <QDir>
#include <QSqlQuery>
#include <QVariant>

namespace lumo {

namespace {

bool hasTable(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral(
               "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ResultsSource'")) &&
           query.next();
}

// An empty text as an empty text, not as NULL, which the table refuses.
QString stored(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

Expected<ResultsSource> readResultsSource(const QSqlDatabase& db, const QString& path)
{
    using Result = Expected<ResultsSource>;
    if (!hasTable(db))
        return ResultsSource();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT Address, Format, Columns, DateForm, ETag, LastModified, LastDownload "
                           "FROM ResultsSource LIMIT 1")))
        return Result::failure(
            QStringLiteral("The results source of the history file \"%1\" cannot be read: %2")
                .arg(QDir::toNativeSeparators(path), query.lastError().text()));
    ResultsSource source;
    // A table without a row is a normal state: writing an unset source leaves it so.
    if (!query.next())
        return source;
    source.address = query.value(0).toString();
    // ReadSourceFormat gives a non-empty text when it cannot take the stored one. The format then
    // falls back to Auto, and the rest of the row is still used.
    if (!ReadSourceFormat(query.value(1).toString(), source.format).isEmpty())
        source.format = ResultsSource::Format::Auto;
    source.columns = query.value(2).toString();
    source.dateForm = query.value(3).toString();
    source.etag = query.value(4).toString().toUtf8();
    source.lastModified = query.value(5).toString().toUtf8();
    // NULL reads as an empty text, which parses to an invalid time: no download is recorded. A
    // valid time with another offset is brought to UTC, so 20:00:00+02:00 becomes 18:00:00Z.
    source.lastDownload = QDateTime::fromString(query.value(6).toString(), Qt::ISODate);
    if (source.lastDownload.isValid())
        source.lastDownload = source.lastDownload.toUTC();
    return source;
}

bool writeResultsSource(QSqlDatabase& db, const ResultsSource& source, QSqlError& error)
{
    QSqlQuery query(db);
    // The error is copied at once because the same query object runs the next statement, which
    // would replace it.
    const auto run = [&](const QString& statement) {
        if (query.exec(statement))
            return true;
        error = query.lastError();
        return false;
    };
    const bool table = hasTable(db);
    // Clearing deletes the row but keeps the table. Without a table there is nothing to clear, and
    // the file is not touched.
    if (!source.isSet())
        return !table || run(QStringLiteral("DELETE FROM ResultsSource"));
    if (!table &&
        !run(QStringLiteral("CREATE TABLE ResultsSource (Address TEXT NOT NULL, Format TEXT NOT NULL, "
                            "Columns TEXT NOT NULL, DateForm TEXT NOT NULL, ETag TEXT NOT NULL, "
                            "LastModified TEXT NOT NULL, LastDownload TEXT)")))
        return false;
    // The table has no key that would limit it to one row, so deleting before the insert is what
    // keeps that rule.
    if (!run(QStringLiteral("DELETE FROM ResultsSource")))
        return false;
    if (!query.prepare(QStringLiteral("INSERT INTO ResultsSource (Address, Format, Columns, DateForm, ETag, "
                                      "LastModified, LastDownload) VALUES (?, ?, ?, ?, ?, ?, ?)"))) {
        error = query.lastError();
        return false;
    }
    // Values are bound by position and must follow the column list of the INSERT. The texts go
    // through stored() because a null QString would be bound as NULL and refused by NOT NULL.
    query.addBindValue(stored(source.address));
    query.addBindValue(stored(SourceFormatText(source.format)));
    query.addBindValue(stored(source.columns));
    query.addBindValue(stored(source.dateForm));
    query.addBindValue(stored(QString::fromUtf8(source.etag)));
    query.addBindValue(stored(QString::fromUtf8(source.lastModified)));
    // LastDownload is the only column that may be NULL. The UTC conversion makes the text end in
    // Z, so it reads back as the same moment.
    query.addBindValue(source.lastDownload.isValid()
                           ? QVariant(source.lastDownload.toUTC().toString(Qt::ISODate))
                           : QVariant(QMetaType(QMetaType::QString)));
    if (!query.exec()) {
        error = query.lastError();
        return false;
    }
    return true;
}

} // namespace lumo
