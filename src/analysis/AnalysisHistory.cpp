#include "AnalysisHistory.h"

#include "GameRules.h"

#include <algorithm>

namespace lumo {

bool IsUsableDrawing(const DrawingRecord& drawing)
{
    if (!drawing.GameDate.isValid() || !IsBonusNumber(drawing.LumoBall))
        return false;
    const auto balls = drawing.mainBalls();
    return std::ranges::all_of(balls, [](int ball) { return IsMainNumber(ball); });
}

AnalysisHistory PrepareHistory(const QList<DrawingRecord>& stored)
{
    AnalysisHistory history;
    history.drawings.reserve(stored.size());
    int row = 0;
    for (const DrawingRecord& drawing : stored) {
        ++row;
        if (IsUsableDrawing(drawing)) {
            history.drawings.append(drawing);
        } else if (history.skipped.skippedRows++ == 0) {
            history.skipped.firstSkippedRow = row;
            history.skipped.firstSkippedDate = drawing.GameDate;
        }
    }
    // Stored rows are nearly always in date order already; the stable sort keeps
    // same-day drawings in store order, so a drawing's place depends only on the
    // drawings dated on or before it.
    if (!std::ranges::is_sorted(history.drawings, std::less<>(), &DrawingRecord::GameDate))
        std::ranges::stable_sort(history.drawings, std::less<>(), &DrawingRecord::GameDate);
    return history;
}

} // namespace lumo
