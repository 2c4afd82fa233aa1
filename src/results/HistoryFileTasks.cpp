// The check and the undo over the history store itself.
#include "HistoryCheck.h"
#include "HistoryUndo.h"
#include "domain/DrawingValidity.h"
#include "store/HistoryStore.h"

#include <algorithm>

namespace lumo {

// Gives each stored row the reason why the statistics leave it out, or an empty one, and hands all
// rows to CheckHistory. The rows and the eras both have to be readable; either failure is passed
// on in place of a report.
Expected<HistoryCheckReport> CheckStoredHistory(HistoryStore& store, QDate today)
{
    const auto stored = store.readStoredRows();
    if (!stored)
        return Expected<HistoryCheckReport>::failure(stored.error());
    const auto eras = store.readEras();
    if (!eras)
        return Expected<HistoryCheckReport>::failure(eras.error());
    QList<StoredRow> rows;
    rows.reserve(stored->size());
    for (const StoredDrawing& row : *stored) {
        // Each row against the rules of its era; a date before every era breaks them all.
        const int era = eras->eraIndexOn(row.drawing.GameDate);
        const GameRules& rules = eras->rulesOn(row.drawing.GameDate);
        const RowProblem problem = DrawingRowProblem(row.drawing, rules);
        QString reason = problem == RowProblem::None ? QString() : RowProblemText(problem, rules);
        // Names the era whose rules the row broke, but only when the store holds eras of its own
        // and this one has a first date. The index is -1 before the first era, hence the clamp to
        // 0.
        if (eras->stored() && !reason.isEmpty() && eras->era(std::max(era, 0)).from.isValid())
            reason += QStringLiteral(" for drawings from %1 on")
                          .arg(eras->era(std::max(era, 0)).from.toString(Qt::ISODate));
        // Replaces any reason found above, and leaves the row out even if its numbers fit the
        // rules.
        if (era < 0 && row.drawing.GameDate.isValid())
            reason = QStringLiteral("its date lies before %1, the first date of the game's rules")
                         .arg(eras->era(0).from.toString(Qt::ISODate));
        rows.append({row.rowid, row.drawing, reason, row.texts});
    }
    return CheckHistory(rows, today, *eras);
}

// A non-empty backupInstead names a file to compare with in place of the store's own backup.
Expected<UndoPreview> PreviewUndo(HistoryStore& store, const QString& backupInstead)
{
    const auto backup =
        backupInstead.isEmpty() ? store.readBackup() : HistoryStore::forFile(backupInstead).ReadDrawings();
    if (!backup)
        return Expected<UndoPreview>::failure(backup.error());
    const auto history = store.ReadDrawings();
    if (!history)
        return Expected<UndoPreview>::failure(history.error());
    // Comes before the comparison, so a backup that does not belong to this history gives an error
    // rather than a misleading list of differences.
    if (const Status belongs = store.checkBackupBelongs(*history, *backup); !belongs)
        return Expected<UndoPreview>::failure(belongs.error());
    UndoPreview preview = CompareWithBackup(*history, *backup);
    const auto historyEras = store.readEras();
    const auto backupEras =
        HistoryStore::forFile(backupInstead.isEmpty() ? store.backupPath() : backupInstead).readEras();
    // Eras, like the sources below, are optional: if either side cannot be read, the preview still
    // compares the drawings.
    if (historyEras && backupEras)
        CompareEras(preview, *historyEras, *backupEras);
    HistoryStore backupStore =
        HistoryStore::forFile(backupInstead.isEmpty() ? store.backupPath() : backupInstead);
    const auto historySource = store.readSource();
    const auto backupSource = backupStore.readSource();
    if (historySource && backupSource)
        CompareSources(preview, *historySource, *backupSource);
    return preview;
}

// Asks nothing and previews nothing; the caller does both beforehand.
Status UndoLastChange(HistoryStore& store)
{
    return store.restoreBackup();
}

} // namespace lumo
