#pragma once

#include "HistoryTables.h"
#include "domain/DrawingRecord.h"

#include <QList>

namespace lumo {

// The drawings every analysis works on: the stored rows a history load would
// use (DrawingRowProblem finds nothing wrong with them), in date order. Drawings on
// the same date keep their store order.
struct UsableHistory
{
    QList<DrawingRecord> drawings;
    LoadReport skipped; // the rows left out, as a history load reports them

    qsizetype size() const { return drawings.size(); }
    bool isEmpty() const { return drawings.isEmpty(); }
    QDate firstDate() const { return isEmpty() ? QDate() : drawings.constFirst().GameDate; }
    QDate lastDate() const { return isEmpty() ? QDate() : drawings.constLast().GameDate; }
};

// Keeps the usable rows of stored (in store order) and puts them in date order.
UsableHistory PrepareHistory(const QList<DrawingRecord>& stored);

// Whether a history load would use the drawing: it has no DrawingRowProblem.
bool IsUsableDrawing(const DrawingRecord& drawing);

} // namespace lumo
