#pragma once

#include "DrawingRecord.h"
#include "Expected.h"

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

// Writes ExportCsv to path through a temporary file renamed over it, so an
// existing file is replaced only by a complete export.
Status WriteExport(const QString& path, const QList<DrawingRecord>& drawings);

} // namespace lumo
