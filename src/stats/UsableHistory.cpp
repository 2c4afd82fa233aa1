#include "UsableHistory.h"

#include "domain/DrawingValidity.h"

#include <algorithm>

namespace lumo {

bool IsUsableDrawing(const DrawingRecord& drawing)
{
    return DrawingRowProblem(drawing) == RowProblem::None;
}

UsableHistory PrepareHistory(const QList<DrawingRecord>& stored, const GameEras& eras, int era)
{
    UsableHistory history;
    history.eras = eras;
    history.era = era == CurrentEra ? eras.currentIndex() : era;
    history.drawings.reserve(stored.size());
    const bool oneEra = eras.count() == 1;
    int row = 0;
    for (const DrawingRecord& drawing : stored) {
        ++row;
        if (!oneEra && !history.allEras() && !BelongsToEra(drawing, eras, history.era))
            continue;
        const RowProblem problem =
            oneEra ? DrawingRowProblem(drawing, eras.current()) : EraRowProblem(drawing, eras);
        if (problem == RowProblem::None)
            history.drawings.append(drawing);
        else
            NoteSkippedRow(history.skipped, row, drawing, problem, eras.rulesOn(drawing.GameDate));
    }
    // Stored rows are nearly always in date order already; the stable sort keeps
    // same-day drawings in store order, so a drawing's place depends only on the
    // drawings dated on or before it.
    if (!std::ranges::is_sorted(history.drawings, std::less<>(), &DrawingRecord::GameDate))
        std::ranges::stable_sort(history.drawings, std::less<>(), &DrawingRecord::GameDate);
    return history;
}

} // namespace lumo
