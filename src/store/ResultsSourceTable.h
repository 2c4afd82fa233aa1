#pragma once

#include "domain/Expected.h"
#include "domain/ResultsSource.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace lumo {

// A history's results source, kept in the history file beside its drawings so
// that a copied history keeps it.
//
// Table ResultsSource holds at most one row: Address, Format ("csv", "json",
// "auto"), Columns, DateForm, and what the last download left: ETag,
// LastModified and LastDownload (UTC, YYYY-MM-DDTHH:MM:SSZ). A file without
// the table (every Lumoria history made before sources) has no source, and is
// read without a change.

// The source db keeps; an unset one when there is no table or no row. path
// names the file in a failure.
Expected<ResultsSource> readResultsSource(const QSqlDatabase& db, const QString& path);
// Replaces the source db keeps with source (no row when it is not set),
// making the table when there is none and one is needed. Run inside a write
// session's transaction; false with error set when a statement fails.
bool writeResultsSource(QSqlDatabase& db, const ResultsSource& source, QSqlError& error);

} // namespace lumo
