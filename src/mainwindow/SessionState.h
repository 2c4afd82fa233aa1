#pragma once

#include "domain/RandomSource.h"
#include "stats/HistoryTables.h"

#include <QString>

namespace lumo {

// The state of the program's run, and the one place of it: the history
// statistics with their loaded and stale flags (history.HistoryLoaded,
// history.HistoryStale: a writer or a change on disk marks the history stale,
// and the next command that needs it reads the file again), the row last
// clicked in either list (SelectedGameDate) and the process's one random
// source. The application owns one and hands it to the parts that need it;
// each test makes a fresh one.
struct SessionState
{
    HistoryTables history;
    QString SelectedGameDate;
    RandomSource random;
};

} // namespace lumo
