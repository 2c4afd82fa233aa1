#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace lumo::test {

// A point in a change of a SQLite file (and its backup) at which
// kill_point_shim, preloaded into a process, holds it until it is killed.
enum class KillPoint
{
    BackupWritten,  // the backup's copy partly written
    JournalStarted, // the change begun in a new journal; the file untouched
    FileWritten,    // the journal complete, the file half changed
    FileSynced,     // the file changed and flushed, the journal still there
    JournalRemoved, // the change committed
};

// The environment (the test's own, besides) that holds a process at the
// count-th time it reaches point in its changes of file.
QProcessEnvironment HoldingAt(KillPoint point, int count, const QString& file);

// Waits until process, started with HoldingAt, says it is held there. False,
// with why, when it ended first (it never reached the point) or went silent
// for two minutes. The standard output is left to be read.
bool WaitUntilHeld(QProcess& process, QString* why);

} // namespace lumo::test
