// The check and the undo over the history store itself.
#include "HistoryCheck.h"
#include "HistoryUndo.h"
#include "domain/DrawingValidity.h"
#include "store/HistoryStore.h"

namespace lumo {

Expected<HistoryCheckReport> CheckStoredHistory(HistoryStore& store, QDate today)
{
    const auto stored = store.readStoredRows();
    if (!stored)
        return Expected<HistoryCheckReport>::failure(stored.error());
    QList<StoredRow> rows;
    rows.reserve(stored->size());
    for (const StoredDrawing& row : *stored) {
        const RowProblem problem = DrawingRowProblem(row.drawing);
        rows.append({row.rowid, row.drawing,
                     problem == RowProblem::None ? QString() : RowProblemText(problem), row.texts});
    }
    return CheckHistory(rows, today);
}

Expected<UndoPreview> PreviewUndo(HistoryStore& store, const QString& backupInstead)
{
    const auto backup =
        backupInstead.isEmpty() ? store.readBackup() : HistoryStore::forFile(backupInstead).ReadDrawings();
    if (!backup)
        return Expected<UndoPreview>::failure(backup.error());
    const auto history = store.ReadDrawings();
    if (!history)
        return Expected<UndoPreview>::failure(history.error());
    if (const Status belongs = store.checkBackupBelongs(*history, *backup); !belongs)
        return Expected<UndoPreview>::failure(belongs.error());
    return CompareWithBackup(*history, *backup);
}

Status UndoLastChange(HistoryStore& store)
{
    return store.restoreBackup();
}

} // namespace lumo
