#pragma once

#include "domain/GameEras.h"
#include "domain/RandomSource.h"
#include "stats/HistoryTables.h"

#include <QString>

namespace lumo {

// The state of the program's run, and the one place of it: the history
// statistics with their loaded and stale flags (history.HistoryLoaded,
// history.HistoryStale), the row last clicked in either list
// (SelectedGameDate) and the process's one random source. The application
// owns one and hands it to the parts that need it; each test makes a fresh one.
struct SessionState
{
    // The session state keeps the history's freshness, and only through this:
    // a change the program stored (the results windows tell the application,
    // which calls it), a reload asked for and a change on disk mark the
    // statistics stale; the next command that needs them reads the file again,
    // and only showing that fresh load (DisplayHistory) clears the mark.
    void markHistoryStale() { history.HistoryStale = true; }

    // The era whose drawings the statistics show: the history's rules through
    // time (read with every load) and the chosen era, -1 for the current one.
    int selectedEra() const
    {
        return eraIndex >= 0 && eraIndex < eras.count() ? eraIndex : eras.currentIndex();
    }
    const GameRules& rules() const { return eras.era(selectedEra()).rules; }

    HistoryTables history;
    GameEras eras;
    int eraIndex = -1;
    QString SelectedGameDate;
    RandomSource random;
};

} // namespace lumo
