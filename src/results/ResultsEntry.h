#pragma once

#include "EntryChecks.h"
#include "domain/DisplayText.h"
#include "store/HistoryStore.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace lumo {

// One press of "Enter Results": the checks, then the backup and the append.
struct EntryOutcome
{
    enum class Result
    {
        Refused,       // the checks refused the entry: nothing was written
        NotStored,     // the backup or the append failed, or the history holds
                       // other numbers for the date: the file is as it was
        AlreadyStored, // the history holds these numbers for the date: nothing was written
        Stored,        // the row is in the file
    };

    Result result = Result::Refused;
    // Refused: the check's verdict (its problem, the box to focus, the message).
    EntryCheck check;
    // Refused for a number: its place among the drawing's numbers (0 the first
    // main number); -1 otherwise.
    int position = -1;
    // Refused: the refusal text. NotStored: the store's explanation, which names
    // the file, or the conflict, which names the stored numbers. AlreadyStored:
    // says so. Stored: the confirmation, asked with Yes and No.
    // The exact text, carriage returns included; show DisplayText(message).
    QString message;
    // Stored: the row that was written.
    DrawingRecord drawing;

    bool stored() const { return result == Result::Stored; }
};

// Checks the entry (CheckEntry) and, when it passes, stores it with
// appendDrawings, which copies the file to its backup first. A date can hold
// one drawing: under the write lock, a date already stored with the same
// numbers stores nothing (AlreadyStored), with other numbers it is refused as
// a conflict (NotStored).
//
// The window afterwards:
//   Refused   - shows the message (OK, no icon); for EntryProblem::Date does
//               what a refused date click does (ReactToDateClick), for Ball
//               focuses check.box and selects its text, for Duplicate leaves
//               the focus where it is. Everything typed stays.
//   NotStored - shows the message; everything typed stays; the history is
//               not told changed and no confirmation is shown.
//   AlreadyStored - the same, with an information icon.
//   Stored    - tells that the history changed, then asks the message with Yes and No:
//               Yes puts NextEntryBallTexts() in the boxes and focuses Text1
//               (the date, Label6 and UpdateDB stay); No closes the window.
EntryOutcome EnterDrawing(const HistoryStore& store, QDate date, const BallTexts& texts, QDate today,
                          const QLocale& locale = QLocale());
inline EntryOutcome EnterDrawing(const HistoryStore& store, QDate date, const BallTexts& texts,
                                 const Clock& clock, const QLocale& locale = QLocale())
{
    return EnterDrawing(store, date, texts, clock.today(), locale);
}

// The same for a drawing of any game: texts holds its main numbers, then its
// bonus numbers, checked against the era of date among the history's eras
// (CheckDrawingEntry). For a Lumoria history the outcome is EnterDrawing's above.
EntryOutcome EnterDrawing(const HistoryStore& store, QDate date, const DrawingTexts& texts, QDate today,
                          const GameEras& eras, const QLocale& locale = QLocale());

} // namespace lumo
