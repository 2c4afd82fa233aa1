#pragma once

#include "HistoryTables.h"
#include "RandomSource.h"

#include <QString>

namespace lumo {

// The state that outlives a single command, for the life of the program: the
// history statistics, the row last clicked in either list, the random source.
// The application owns one; each test makes a fresh one.
struct SessionState
{
    HistoryTables history;
    QString SelectedGameDate;
    RandomSource random;
};

} // namespace lumo
