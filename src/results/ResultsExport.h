#pragma once

#include "domain/DrawingRecord.h"
#include "domain/Expected.h"
#include "domain/GameEras.h"
#include "store/HistoryStore.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace lumo {

// The header line of an export, and of the import shape that reads it back.
inline constexpr char ExportHeader[] = "date,ball1,ball2,ball3,ball4,ball5,lumoball";

// The drawings as CSV: the header, then one line per drawing in the order
// given (store order), ISO dates, LF line ends. A row without a valid date
// keeps an empty date field, so that nothing stored is left out.
QByteArray ExportCsv(const QList<DrawingRecord>& drawings);
// The same for stored rows: a value the drawing does not hold as it is (a
// date that reads as none, a ball that is no whole number) is written as it is
// stored (quoted where CSV needs it), NULL as an empty field, so that nothing
// is lost.
QByteArray ExportCsv(const QList<StoredDrawing>& rows);

// Writes ExportCsv to path through a temporary file renamed over it, so an
// existing file is replaced only by a complete export.
Status WriteExport(const QString& path, const QList<DrawingRecord>& drawings);
Status WriteExport(const QString& path, const QList<StoredDrawing>& rows);

// The same for a history of eras: a Lumoria history as above; any other game's
// header names its columns, "date,ball1,...,ballK" for the most main numbers
// an era draws, then its bonus numbers by the bonus's name ("bonus";
// "star1,star2" for two), and a number a drawing's era does not draw is left
// empty.
QByteArray ExportHeaderFor(const GameEras& eras);
QByteArray ExportCsv(const QList<StoredDrawing>& rows, const GameEras& eras);
Status WriteExport(const QString& path, const QList<StoredDrawing>& rows, const GameEras& eras);

// Refuses an export target that is the store's history file or its backup:
// the same file (device and inode, after following links) whatever name
// reaches it, since an export written there replaces the drawings with CSV
// text; then any target CheckOutputTarget refuses (another history or
// backup, a ticket book, a device or a pipe).
Status CheckExportTarget(const QString& target, const HistoryStore& store);

} // namespace lumo
