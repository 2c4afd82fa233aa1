#pragma once

#include "domain/Expected.h"

#include <QFileDevice>
#include <QSaveFile>
#include <QString>
#include <functional>

namespace lumo {

// Whether an output of the program (an export, play slips, a PDF, a chart, a
// CSV) may be written to target. Outputs are written to a temporary file that
// is then renamed over the target, which replaces whatever the name reaches,
// so a target is refused when it exists and is not a regular file (a folder, a
// device, a pipe, a socket), when it is a SQLite database (a history, a backup
// or a ticket book under any name or link), a SQLite journal or write-ahead log,
// a file that cannot be read to tell, or the backup, journal or write-ahead log
// of a database beside it, whether that file exists yet or not, or the place
// of the user's ticket book or its backup in the data folder, made or not. A
// target that does not exist and belongs to no database may be written.
Status CheckOutputTarget(const QString& target);

// Why writing file failed, in words a user can act on: a full disk says so
// (Qt may only report "Unknown error" for it).
QString OutputFailureReason(const QFileDevice& file);

// Writes bytes whole to file. Empty when every byte was written; else why
// (OutputFailureReason). A disk that fills up during a large write takes part
// of it without an error, so the rest is written again until the system says
// why it takes no more.
QString WriteOutput(QFileDevice& file, const QByteArray& bytes);

// Ends an output written to file: flushes what Qt still buffers, and renames
// the file over its target only when every byte was written. Empty when done;
// else why (OutputFailureReason), and the target is left as it was. QSaveFile's
// own commit() would pass over a failure of the flush it does on closing and
// put a truncated file in place.
QString CommitOutput(QSaveFile& file);

// Writes an output to path through a temporary file beside it: fill writes the
// file and gives why it could not, or nothing; the file is then committed
// (CommitOutput). Empty when saved; else why, and path is left as it was. The
// target is not checked here: call CheckOutputTarget first.
QString SaveOutput(const QString& path, const std::function<QString(QSaveFile&)>& fill);

} // namespace lumo
