#pragma once

#include <QString>

namespace lumo {

// The undo of a file's latest change puts its backup back
// (HistoryStore::restoreBackup, in BackupRestore.cpp); what a killed change or
// undo leaves beside the file is tidied here.

// Under the write lock no other change is under way, so a temporary copy beside
// the file at target (a <noun>, such as "history file") or its backup was left
// by a change that was killed. See HistoryStore::tidyInterruptedChanges.
// Returns the notes for the user.
QString tidyLeftovers(const QString& target, const QString& backup, const QString& noun);

// The copy that tidyLeftovers would make the backup again (an undo killed
// between its renames left it); empty when there is none. Changes nothing.
QString interruptedUndoCopy(const QString& target, const QString& backup);

} // namespace lumo
