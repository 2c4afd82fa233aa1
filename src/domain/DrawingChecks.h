#pragma once

#include "DrawingRecord.h"
#include "GameEras.h"

#include <QDate>
#include <QString>
#include <array>

namespace lumo {

// ---------------------------------------------------------------------------
// The checks of a drawing typed as text: its date against a given today, its
// six ball texts against the game's ranges, and the main numbers against each
// other. Pure functions; every message is the program's own text, carriage
// returns included.
// ---------------------------------------------------------------------------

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
// The same against the draw days of rules.
DateVerdict CheckDrawingDate(QDate date, QDate today, const GameRules& rules);

const QString& FutureDateMessage();
const QString& TooEarlyDateMessage();
const QString& NotDrawingDayMessage();
// The message of a refused date; empty for an accepted one.
QString DateRefusalMessage(DateVerdict verdict);
// The same for a game's rules: Lumoria's texts for Lumoria, else the weekday
// message names the game's draw days.
QString DateRefusalMessage(DateVerdict verdict, const GameRules& rules);

// ----- The ball texts ------------------------------------------------------

// The six balls of a drawing as typed: Ball1 to Ball5 hold the main numbers in
// the order typed, LumoBall the Lumo Ball.
enum class BallBox
{
    None = 0,
    Ball1,
    Ball2,
    Ball3,
    Ball4,
    Ball5,
    LumoBall
};
inline constexpr int BallBoxCount = 6;

// The texts of Ball1 .. Ball5 and LumoBall, in that order.
using BallTexts = std::array<QString, BallBoxCount>;

inline int BoxNumber(BallBox box)
{
    return static_cast<int>(box);
}
inline BallBox BoxAt(int number) // 1 .. 6
{
    return number >= 1 && number <= BallBoxCount ? static_cast<BallBox>(number) : BallBox::None;
}

// The longest ball text (two digits). A longer text is refused like any other
// bad text, so every accepted text reads as a whole number.
inline constexpr qsizetype BallTextMaxLength = 2;

// The leading-number reading of a text: leading blanks skipped, an optional
// sign, digits read as far as they go (with a decimal point and more digits);
// an empty or non-numeric text reads as 0. "5a" -> 5, " 5" -> 5, ".5" -> 0.5,
// "?" -> 0.
double LeadingNumber(const QString& text);

// Whether the text as a whole is a number: optional blanks, an optional sign,
// digits with an optional decimal point (at least one digit), optional blanks.
// " 5", "5 ", "5.", "+5", "-1", ".5" are numbers; "", "?", "5a", "." are not.
bool IsNumberText(const QString& text);

// Whether a ball text is accepted for a number from 1 to highest: it is no
// longer than BallTextMaxLength, is a number as a whole, and its leading-number
// reading lies in range.
bool IsBallTextAllowed(const QString& text, int highest);

// The whole-number value of a text: its leading-number reading, rounded.
// For an accepted text this is the value stored and compared for duplicates.
int BallTextValue(const QString& text);

// "Ball # 1:  Only Numbers from 1 - 56 are allowed!" .. "Ball # 5: ...", and
// "Lumo Ball: Only Lumo Ball Numbers from 1 - 52 are allowed!" for LumoBall.
QString BallRangeMessage(BallBox box);
const QString& DuplicateNumberMessage();

// ----- The whole drawing ---------------------------------------------------

enum class EntryProblem
{
    None,
    Date,      // the date fails the date check: react as to a refused date
    Ball,      // box names the refused ball: focus it and select its text
    Duplicate, // two main numbers are equal: the focus stays where it is
};

// The verdict on a drawing before it is stored.
struct EntryCheck
{
    EntryProblem problem = EntryProblem::None;
    BallBox box = BallBox::None; // the ball to focus after a Ball refusal
    QString message;             // empty when accepted
    DrawingRecord drawing;       // what to store, filled only when accepted

    bool accepted() const { return problem == EntryProblem::None; }
};

// Checks a drawing before it is stored, in this order: the date (a refused
// date must never be stored), Ball1 to Ball5 against 1 .. 56, LumoBall against
// 1 .. 52, then the five main numbers (rounded) pairwise for duplicates; the
// Lumo Ball may equal a main number. The first failure wins.
EntryCheck CheckEntry(QDate date, const BallTexts& texts, QDate today);

// The drawing the accepted texts stand for (BallTextValue of each). Only
// meaningful for texts that CheckEntry accepted.
DrawingRecord DrawingFromTexts(QDate date, const BallTexts& texts);

// ----- A drawing of any game ----------------------------------------------

// The texts of a drawing's numbers as typed: its main numbers in the order
// typed, then its bonus numbers, as many as the era of its date draws.
using DrawingTexts = QStringList;

// Why a number typed for a drawing on date is refused, naming the era whose
// rules it breaks: "42 is above 41, the highest main number for drawings from
// 2016-05-15 on". position is 0 .. K - 1 for the mains, K .. for the bonus
// numbers; empty when the text is allowed.
QString NumberRangeProblem(const QString& text, int position, const RuleEra& era);

// Checks a drawing of any game before it is stored, against the era of its
// date: the date (against that era's draw days), each number against its
// range, then repeats (a same-drum bonus may not be a main number). For a
// history of Lumoria's rules alone every message is Lumoria's own, as
// CheckEntry above gives them. box is BoxAt(position + 1) for a Lumoria game,
// else None; position tells the refused number (-1 when none).
struct DrawingEntryCheck
{
    EntryCheck check;
    int position = -1;
};
DrawingEntryCheck CheckDrawingEntry(QDate date, const DrawingTexts& texts, QDate today, const GameEras& eras);

} // namespace lumo
