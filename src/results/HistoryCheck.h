#pragma once

#include "domain/DrawingRecord.h"
#include "domain/Expected.h"
#include "domain/GameEras.h"
#include "store/HistoryStore.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

namespace lumo {

// One row of the history file as stored.
struct StoredRow
{
    qint64 rowid = 0;
    DrawingRecord drawing;
    // Why the statistics leave the row out; empty when they use it.
    QString leftOutReason;
    // The stored texts of the values the drawing does not hold as they are.
    QList<StoredText> texts{};
};

// What is wrong with the history, one finding at a time.
struct HistoryProblem
{
    enum class Kind
    {
        Missing,       // a Tuesday or Friday in the history's range without a drawing
        Duplicate,     // a date stored more than once
        BadRow,        // a row the statistics leave out
        NotDrawingDay, // a drawing on another weekday
        Future,        // a drawing later than today
    };

    Kind kind = Kind::Missing;
    QDate date;               // every kind; for BadRow the stored date, invalid when it reads as none
    bool conflicting = false; // Duplicate: the rows hold different numbers
    qint64 rowid = 0;         // BadRow
    QString reason;           // BadRow; NotDrawingDay: the era's draw days ("wed,sat") when not Lumoria's
    // BadRow: the stored numbers, and the stored date when it reads as none
    // (StoredValueText), so that the window names the row as the user sees it.
    QString numbers{};
    QString storedDate{};

    friend bool operator==(const HistoryProblem&, const HistoryProblem&) = default;
};

struct HistoryCheckReport
{
    // Missing dates, duplicates, bad rows, other weekdays, future dates; each
    // kind by date (bad rows by rowid).
    QList<HistoryProblem> problems;
    // The earliest and latest date of a drawing the statistics use, held on a
    // Tuesday or Friday and not later than today; invalid when there is none.
    QDate first;
    QDate last;
    qsizetype rows = 0;
    // The drawing days after last and before today: drawings held that the
    // history does not hold yet. Not a problem of the history.
    QList<QDate> notStoredYet;
    // Whether every era draws on Tuesday and Friday, as Lumoria does: the texts then say so.
    bool tuesdayAndFriday = true;

    bool clean() const { return problems.isEmpty(); }
};

// Looks for gaps, repeated dates, rows the statistics leave out, drawings on
// other weekdays and drawings later than today. Only rows the statistics use
// count as drawings; only those on a drawing day and not in the future set the
// range in which gaps are looked for.
// Each date is checked against the draw days of its era among eras.
HistoryCheckReport CheckHistory(const QList<StoredRow>& rows, QDate today, const GameEras& eras = GameEras());

class HistoryStore;

// Reads every row of the store with its rowid and checks them.
Expected<HistoryCheckReport> CheckStoredHistory(HistoryStore& store, QDate today);

// "missing\t2024-03-05", "duplicate\t2024-03-08\tidentical", "bad-row\t17\t<reason>",
// "not-drawing-day\t2024-03-06", "future\t2031-01-03".
QString ProblemLine(const HistoryProblem& problem);
// The same as a sentence for the window.
QString ProblemText(const HistoryProblem& problem, const QLocale& locale = QLocale());
// "behind\t5\t2026-12-15\t2026-12-29" when drawings are not stored yet, else empty.
QString BehindLine(const HistoryCheckReport& report);
// A sentence on the whole check: all is well, or how many problems were found;
// then how many drawings are not stored yet, and which.
QString CheckSummaryText(const HistoryCheckReport& report, const QLocale& locale = QLocale());

} // namespace lumo
