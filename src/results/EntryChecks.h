#pragma once

#include "domain/DisplayText.h"
#include "domain/DrawingChecks.h"
#include "platform/PlatformServices.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace lumo {

// ---------------------------------------------------------------------------
// The checks of the results entry window (frmEnterResults) and the date check
// it shares with the search window (frmSearchResults). Pure functions: today's
// date comes in as an argument or through a Clock.
//
// Every message is the system's own text, carriage returns included; a window
// shows DisplayText(message), in a box titled "Lumoria" with an OK button and
// no icon.
// ---------------------------------------------------------------------------

// ----- The drawing date (DrawingChecks.h), checked against a Clock ---------

inline DateVerdict CheckDrawingDate(QDate date, const Clock& clock)
{
    return CheckDrawingDate(date, clock.today());
}

// The two windows that check a date clicked on their calendar. They check it
// the same way and differ in what they do afterwards.
enum class DateWindow
{
    EnterResults,  // frmEnterResults: the action button is UpdateDB
    SearchResults, // frmSearchResults: the action button is SearchDB
};

enum class ButtonChange
{
    Keep,
    Enable,
    Disable
};

enum class DateFocus
{
    FirstBall,    // the entry window's first ball box (Text1)
    ActionButton, // SearchDB
    Cancel,       // quitform
};

// What a window does after its calendar's DateClick. The window, in order:
// shows message (when not empty), shows dateText in its date box Label6 (when
// it has a value), empties the first ball box Text1 (when clearFirstBall),
// applies actionButton, moves the focus.
struct DateClickReaction
{
    DateVerdict verdict = DateVerdict::Accepted;
    QString message;
    std::optional<QString> dateText; // the accepted date's short text; nullopt keeps the shown date
    bool clearFirstBall = false;
    ButtonChange actionButton = ButtonChange::Keep;
    DateFocus focus = DateFocus::Cancel;

    bool accepted() const { return verdict == DateVerdict::Accepted; }
    friend bool operator==(const DateClickReaction&, const DateClickReaction&) = default;
};

// Entry window: an accepted date shows in Label6, empties Text1, enables
// UpdateDB and focuses Text1; a refused one disables UpdateDB (a refused date
// is never stored) and focuses quitform, Label6 and the boxes unchanged.
// Search window: an accepted date shows in Label6, enables and focuses
// SearchDB; a refused one only focuses quitform (SearchDB and Label6 keep
// their state).
DateClickReaction ReactToDateClick(DateWindow window, QDate date, QDate today,
                                   const QLocale& locale = QLocale());
inline DateClickReaction ReactToDateClick(DateWindow window, QDate date, const Clock& clock,
                                          const QLocale& locale = QLocale())
{
    return ReactToDateClick(window, date, clock.today(), locale);
}
// The same against the draw days of the era of date among eras.
DateClickReaction ReactToDateClick(DateWindow window, QDate date, QDate today, const GameEras& eras,
                                   const QLocale& locale = QLocale());

// ----- The ball boxes ------------------------------------------------------

// What a box holds before anything is typed into it.
const QString& UnsetBallText();
// Every box at "?": the boxes of a freshly opened window.
BallTexts FreshBallTexts();
// After "Yes, enter another drawing": Ball1 empty, the others at "?".
BallTexts NextEntryBallTexts();

// CheckEntry (DrawingChecks.h) against the Clock's today.
inline EntryCheck CheckEntry(QDate date, const BallTexts& texts, const Clock& clock)
{
    return CheckEntry(date, texts, clock.today());
}

// The confirmation after a drawing was stored, with the box texts as typed and
// the date in the short date form; for 7 12 23 34 45 and 9 on 14 June 2005:
//   "The drawing of 7-12-23-34-45 GB-9  for 6/14/2005 has been added"
//   "\r\r" "Would you like to enter another drawing result?"
// Asked with Yes and No and no icon; show DisplayText() of it.
QString ConfirmationMessage(QDate date, const BallTexts& texts, const QLocale& locale = QLocale());

} // namespace lumo
