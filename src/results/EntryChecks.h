#pragma once

#include "DrawingRecord.h"
#include "PlatformServices.h"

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

// Replaces the carriage returns of a message ("\r\n" or a lone "\r") by "\n",
// the line break a Qt message box shows.
QString DisplayText(const QString& message);

// ----- The drawing date ----------------------------------------------------

enum class DateVerdict
{
    Accepted,
    LaterThanToday,  // "Drawing Date must be today or earlier!"
    BeforeFirstYear, // a year before FirstDrawingYear
    NotDrawingDay,   // the two-line weekday message
};

// A date later than today is refused whatever its weekday, and so is one before
// the game's first possible year (FirstDrawingYear); the dates between pass
// only on a Tuesday or a Friday. An invalid date is never a drawing day.
DateVerdict CheckDrawingDate(QDate date, QDate today);
inline DateVerdict CheckDrawingDate(QDate date, const Clock& clock)
{
    return CheckDrawingDate(date, clock.today());
}

const QString& FutureDateMessage();
const QString& TooEarlyDateMessage();
const QString& NotDrawingDayMessage();
// The message of a refused date; empty for an accepted one.
QString DateRefusalMessage(DateVerdict verdict);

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
    Text1,        // the entry window's first ball box
    ActionButton, // SearchDB
    Cancel,       // quitform
};

// What a window does after its calendar's DateClick. The window, in order:
// shows message (when not empty), sets Label6 (when label6 has a value),
// empties Text1 (when clearText1), applies actionButton, moves the focus.
struct DateClickReaction
{
    DateVerdict verdict = DateVerdict::Accepted;
    QString message;
    std::optional<QString> label6; // the accepted date's short text; nullopt keeps Label6
    bool clearText1 = false;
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

// ----- The ball boxes ------------------------------------------------------

// The six boxes by their control names: Text1 to Text5 hold the main numbers
// in the order typed, Text6 the Lumo Ball.
enum class BallBox
{
    None = 0,
    Text1,
    Text2,
    Text3,
    Text4,
    Text5,
    Text6
};
inline constexpr int BallBoxCount = 6;

// The texts of Text1 .. Text6, in that order.
using BallTexts = std::array<QString, BallBoxCount>;

inline int BoxNumber(BallBox box)
{
    return static_cast<int>(box);
}
inline BallBox BoxAt(int number) // 1 .. 6
{
    return number >= 1 && number <= BallBoxCount ? static_cast<BallBox>(number) : BallBox::None;
}

// What a box holds before anything is typed into it.
const QString& UnsetBallText();
// The MaxLength of every box. A longer text, which no box can hold, is refused
// like any other bad text, so every accepted text reads as a whole number.
inline constexpr qsizetype BallTextMaxLength = 2;

// Every box at "?": the boxes of a freshly opened window.
BallTexts FreshBallTexts();
// After "Yes, enter another drawing": Text1 empty, Text2 .. Text6 at "?".
BallTexts NextEntryBallTexts();

// The leading-number reading of a text: leading blanks skipped, an optional
// sign, digits read as far as they go (with a decimal point and more digits);
// an empty or non-numeric text reads as 0. "5a" -> 5, " 5" -> 5, ".5" -> 0.5,
// "?" -> 0.
double LeadingNumber(const QString& text);

// Whether the text as a whole is a number: optional blanks, an optional sign,
// digits with an optional decimal point (at least one digit), optional blanks.
// " 5", "5 ", "5.", "+5", "-1", ".5" are numbers; "", "?", "5a", "." are not.
bool IsNumberText(const QString& text);

// Whether a box text is accepted for a number from 1 to highest: it fits the
// box, is a number as a whole, and its leading-number reading lies in range.
bool IsBallTextAllowed(const QString& text, int highest);

// The whole-number value of a text: its leading-number reading, rounded.
// For an accepted text this is the value stored and compared for duplicates.
int BallTextValue(const QString& text);

// "Ball # 1:  Only Numbers from 1 - 56 are allowed!" .. "Ball # 5: ...", and
// "Lumo Ball: Only Lumo Ball Numbers from 1 - 52 are allowed!" for Text6.
QString BallRangeMessage(BallBox box);
const QString& DuplicateNumberMessage();

enum class EntryProblem
{
    None,
    Date,      // the date fails the date check: react as to a refused date click
    Ball,      // box names the refused box: focus it and select its text
    Duplicate, // two main numbers are equal: the focus stays where it is
};

// The verdict on one press of "Enter Results".
struct EntryCheck
{
    EntryProblem problem = EntryProblem::None;
    BallBox box = BallBox::None; // the box to focus after a Ball refusal
    QString message;             // empty when accepted
    DrawingRecord drawing;       // what to store, filled only when accepted

    bool accepted() const { return problem == EntryProblem::None; }
};

// Checks a drawing before it is stored, in this order: the date (again: the
// calendar's selection can change without a click, and a refused date must
// never be stored), Text1 to Text5 against 1 .. 56, Text6 against 1 .. 52,
// then the five main numbers (rounded) pairwise for duplicates; the Lumo Ball
// may equal a main number. The first failure wins.
EntryCheck CheckEntry(QDate date, const BallTexts& texts, QDate today);
inline EntryCheck CheckEntry(QDate date, const BallTexts& texts, const Clock& clock)
{
    return CheckEntry(date, texts, clock.today());
}

// The drawing the accepted texts stand for (BallTextValue of each). Only
// meaningful for texts that CheckEntry accepted.
DrawingRecord DrawingFromTexts(QDate date, const BallTexts& texts);

// The confirmation after a drawing was stored, with the box texts as typed and
// the date in the short date form; for 7 12 23 34 45 and 9 on 14 June 2005:
//   "The drawing of 7-12-23-34-45 GB-9  for 6/14/2005 has been added"
//   "\r\r" "Would you like to enter another drawing result?"
// Asked with Yes and No and no icon; show DisplayText() of it.
QString ConfirmationMessage(QDate date, const BallTexts& texts, const QLocale& locale = QLocale());

} // namespace lumo
