#pragma once

#include "HistoryTables.h"
#include "domain/DrawingRecord.h"
#include "domain/GameEras.h"

#include <QList>

namespace lumo {

// The drawings every analysis works on: the stored rows a history load would
// use (DrawingRowProblem finds nothing wrong with them under the rules of
// their era), in date order. Drawings on the same date keep their store order.
// They are the drawings of one era, or of every era (era < 0), when a figure
// spans them.
struct UsableHistory
{
    QList<DrawingRecord> drawings;
    LoadReport skipped; // the rows left out, as a history load reports them
    GameEras eras;      // the history's eras (Lumoria's single era by default)
    int era = 0;        // the era the drawings come from; -1 for all of them

    qsizetype size() const { return drawings.size(); }
    bool isEmpty() const { return drawings.isEmpty(); }
    QDate firstDate() const { return isEmpty() ? QDate() : drawings.constFirst().GameDate; }
    QDate lastDate() const { return isEmpty() ? QDate() : drawings.constLast().GameDate; }
    bool allEras() const { return era < 0; }
    // The rules of the era, or of the current one when the drawings span every era.
    const GameRules& rules() const { return allEras() ? eras.current() : eras.era(era).rules; }
    // The rules a drawing of the history was drawn under.
    const GameRules& rulesOf(const DrawingRecord& drawing) const
    {
        return eras.count() == 1 ? eras.current() : eras.rulesOn(drawing.GameDate);
    }
};

// The era PrepareHistory takes by default: the current one.
inline constexpr int CurrentEra = -2;
// Every era, for the figures that span them.
inline constexpr int AllEras = -1;

// Keeps the usable rows of stored (in store order) and puts them in date
// order: those of era `era` (the current one by default; -1 for all of them),
// each checked against the rules of its own era.
UsableHistory PrepareHistory(const QList<DrawingRecord>& stored, const GameEras& eras = GameEras(),
                             int era = CurrentEra);
// Whether a Lumoria history load would use the drawing: it has no DrawingRowProblem.
bool IsUsableDrawing(const DrawingRecord& drawing);

} // namespace lumo
