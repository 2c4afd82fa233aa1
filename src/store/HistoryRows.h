#pragma once

#include "GameRulesTable.h"
#include "HistoryStore.h"
#include "domain/DrawingRecord.h"
#include "domain/Expected.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <functional>

namespace lumo {

// The rows of table GameData and the drawings they hold: one column list that
// every read and the insert use, the reading of stored values into a
// DrawingRecord (never rounding or defaulting a value into a ball) and the
// storing of drawings.

// A drawing's columns are those of the file's DrawingLayout ("GameDate, Ball1,
// Ball2, Ball3, Ball4, Ball5, LumoBall" for Lumoria), in that order in every
// statement here.
// "SELECT <columns> FROM GameData", for a WHERE or ORDER BY to follow.
QString selectDrawings(const DrawingLayout& layout);

// "YYYY-MM-DD" without the general formatter, which would dominate the time of
// storing a large import.
QString isoDateText(QDate date);

// The drawing of a row query has stepped to, its columns in layout's order from 0.
DrawingRecord recordFromQuery(const QSqlQuery& query, const DrawingLayout& layout);

// Every drawing of GameData through db, in store order, read by the layout
// of db's own eras; false with error set when the read fails.
bool readAllDrawings(const QSqlDatabase& db, QList<DrawingRecord>& drawings, QSqlError& error);

// Reads every row of GameData in store order straight from SQLite through db's
// own handle, handing each to take with its rowid and, with texts, the stored
// texts of the values the drawing does not hold as they are. path names the
// file in a failure.
using StoredRowTaker = std::function<void(qint64, const DrawingRecord&, QList<StoredText>&&)>;
Status readStoredRows(const QSqlDatabase& db, const QString& path, const DrawingLayout& layout,
                      const StoredRowTaker& take, bool texts);

// Inserts count drawings, handed out by drawingAt(0 .. count - 1), in that
// order through db into layout's columns (a number a drawing does not draw
// is NULL); false with error set when a statement fails.
bool insertDrawings(QSqlDatabase& db, const DrawingLayout& layout, qsizetype count,
                    const std::function<DrawingRecord(qsizetype)>& drawingAt, QSqlError& error);

} // namespace lumo
