#pragma once

#include "domain/DrawingRecord.h"
#include "domain/Expected.h"
#include "domain/GameEras.h"
#include "domain/ResultsSource.h"

#include <QList>
#include <QLocale>
#include <QString>

namespace lumo {

// What putting the backup back would change: the backup is the history as it
// was before the latest change.
struct UndoPreview
{
    QList<DrawingRecord> removed;  // in the history, not in the backup (history order)
    QList<DrawingRecord> restored; // in the backup, not in the history (backup order)
    // The eras of rules the history keeps that the backup does not, and the
    // other way round (an undo of "rules add" takes its era away).
    QList<RuleEra> erasRemoved{};
    QList<RuleEra> erasRestored{};
    // The results source the backup keeps, when it is not the history's (an
    // undo of "source set" or "source clear" puts it back).
    bool sourceChanged = false;
    ResultsSource sourceRestored{};

    bool changesNothing() const
    {
        return removed.isEmpty() && restored.isEmpty() && erasRemoved.isEmpty() && erasRestored.isEmpty() &&
               !sourceChanged;
    }
};

// Compares the two as collections of rows: a row counts as many times as it is
// stored, so a drawing stored twice in the history and once in the backup is
// removed once.
UndoPreview CompareWithBackup(const QList<DrawingRecord>& history, const QList<DrawingRecord>& backup);
// Adds to preview the eras the two files keep differently.
void CompareEras(UndoPreview& preview, const GameEras& history, const GameEras& backup);
// Adds to preview the results source the backup keeps when it differs from the
// history's in what the user set (the address and how to read it); what the
// last download left is a record kept without a backup, and is not compared.
void CompareSources(UndoPreview& preview, const ResultsSource& history, const ResultsSource& backup);

class HistoryStore;

// Reads the history and its backup and compares them. Fails, with a message
// naming the file, when either cannot be read, when there is no backup, when
// the backup is not a history file or not this history's
// (HistoryStore::checkBackupBelongs). backupInstead, when given, is read as the
// backup: the copy that tidying would make the backup again, for a dry run
// (HistoryStore::interruptedUndoCopy).
Expected<UndoPreview> PreviewUndo(HistoryStore& store, const QString& backupInstead = QString());
// Puts the backup back: the backup becomes the history and the history the
// backup, under the write lock, so a second undo redoes.
Status UndoLastChange(HistoryStore& store);

// "remove\t2024-03-05\t7 12 23 34 45 LB 9" and "restore\t..." lines, removals first.
QStringList UndoLines(const UndoPreview& preview);

// The question the window asks, listing at most listed drawings of each kind.
QString UndoQuestion(const UndoPreview& preview, const QLocale& locale = QLocale(), int listed = 12);

} // namespace lumo
