#pragma once

#include "BallList.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lumo {

// No drawing of any game can be older than this year: an earlier date is a typo.
inline constexpr int FirstDrawingYear = 1900;

// Where a game's bonus numbers come from.
enum class BonusDrum
{
    None,     // the game draws no bonus number
    Separate, // a drum of its own with its own range; the player picks them (Lumoria's Lumo Ball)
    Same,     // drawn after the main numbers from the balls left; the player does not pick them,
              // they are matched against the ticket's own numbers
};

// The weekdays a game draws on: bit d - 1 for Qt's day of the week d (Monday
// 1 ... Sunday 7).
using DrawDays = int;
constexpr DrawDays DrawDayBit(int dayOfWeek)
{
    return 1 << (dayOfWeek - 1);
}
inline constexpr DrawDays TuesdayAndFriday = DrawDayBit(Qt::Tuesday) | DrawDayBit(Qt::Friday);

// Limits every game's rules stay inside.
inline constexpr int MinMainCount = 3;
inline constexpr int HighestBallNumber = 90;

// The rules of a game, as one value: how many main numbers are drawn from
// which range, its bonus numbers, its draw days and its names. Everything the
// program counts (combinations, outcomes, expected counts, sums, decades) is
// derived from it. A default-made value is Lumoria's rules: five of 1 to 56
// and one Lumo Ball of 1 to 52 from a drum of its own, drawn Tuesday and Friday.
struct GameRules
{
    int mainCount = 5;
    int mainLow = 1;
    int mainHigh = 56;
    BonusDrum bonusDrum = BonusDrum::Separate;
    int bonusCount = 1; // 0 exactly when bonusDrum is None
    int bonusLow = 1;   // the separate drum's range; unused otherwise
    int bonusHigh = 52;
    DrawDays drawDays = TuesdayAndFriday;
    QString gameName = QStringLiteral("Lumoria");
    QString bonusName = QStringLiteral("Lumo Ball");

    static GameRules Lumoria() { return {}; }
    // Lumoria's shape, days and names: the game whose windows and texts are the program's own.
    bool isLumoria() const { return *this == Lumoria(); }
    // The same numbers drawn the same way, whatever the names and days.
    bool sameShape(const GameRules& other) const;

    int mainRange() const { return mainHigh - mainLow + 1; }
    bool hasBonus() const { return bonusDrum != BonusDrum::None && bonusCount > 0; }
    // The lowest and highest bonus number a drawing can hold: the separate
    // drum's range, or the main range for a bonus from the same drum.
    int bonusNumberLow() const { return bonusDrum == BonusDrum::Same ? mainLow : bonusLow; }
    int bonusNumberHigh() const { return bonusDrum == BonusDrum::Same ? mainHigh : bonusHigh; }
    int bonusRange() const { return hasBonus() ? bonusNumberHigh() - bonusNumberLow() + 1 : 0; }
    // The bonus numbers a player picks on a ticket: none for a same-drum bonus.
    int ticketBonusCount() const { return bonusDrum == BonusDrum::Separate ? bonusCount : 0; }

    bool isMain(int n) const { return n >= mainLow && n <= mainHigh; }
    bool isBonus(int n) const { return hasBonus() && n >= bonusNumberLow() && n <= bonusNumberHigh(); }

    // C(main range, main count): the ways to choose a ticket's main numbers.
    qint64 mainCombinations() const;
    // The ways to choose a ticket's bonus numbers: C(bonus range, bonus count)
    // for a separate drum, else 1.
    qint64 ticketBonusCombinations() const;
    // The equally likely tickets: the two products above.
    qint64 ticketCombinations() const { return mainCombinations() * ticketBonusCombinations(); }
    // The chance that a fair drawing holds a given main (bonus) number.
    double mainChance() const { return double(mainCount) / mainRange(); }
    double bonusChance() const;
    // The smallest and largest sum of a ticket's main numbers.
    int mainSumMin() const;
    int mainSumMax() const;

    bool isDrawingDay(QDate date) const;
    // The first drawing day on or after date; invalid when date is. A step from
    // one drawing to the next is nextDrawingDay(day.addDays(1)).
    QDate nextDrawingDay(QDate date) const;
    // The drawing days after `after` and before `before`, in date order: the
    // drawings held since `after` by the time the day `before` begins. None when
    // either date is invalid.
    QList<QDate> drawingDaysBetween(QDate after, QDate before) const;

    friend bool operator==(const GameRules&, const GameRules&) = default;
};

// The name of a number of the game by its place, the main numbers first:
// "Ball 1" ... "Ball K", then a bonus number by the bonus's name, numbered when
// there are bonusCount = 2 of them ("Star 1", "Star 2"). bonusCount is what the
// drawing holds (rules.bonusCount) or what a ticket picks (ticketBonusCount()).
QString NumberName(int position, int mainCount, int bonusCount, const QString& bonusName);
inline QString DrawingNumberName(const GameRules& rules, int position)
{
    return NumberName(position, rules.mainCount, rules.bonusCount, rules.bonusName);
}
inline QString TicketNumberName(const GameRules& rules, int position)
{
    return NumberName(position, rules.mainCount, rules.ticketBonusCount(), rules.bonusName);
}

// "K/N" (K mains of 1..N) or "K/LO-HI", then "+B/M", "+B/LO-HI" (B bonus
// numbers from a drum of their own) or "+Bsame" (from the same drum), or
// nothing for a game without a bonus. Lumoria is "5/56+1/52".
QString GameShapeText(const GameRules& rules);
// Reads a shape text into rules' numbers, keeping its names and days. Returns the
// problem, empty when the text is good and the rules it gives are sound.
QString ReadGameShape(const QString& gameShape, GameRules& rules);
// Why rules cannot be a game's rules (counts and ranges out of bounds, too few
// balls to draw from), or empty.
QString RulesProblem(const GameRules& rules);

// "tue,fri": the draw days in weekday order, by their three-letter English names.
QString DrawDaysText(DrawDays days);
// Reads comma-separated three-letter English weekday names, in any case and
// order; returns the problem, empty when days was set.
QString ReadDrawDays(const QString& text, DrawDays& days);

// The shapes a new history can start from, Lumoria's first; each is named by
// its shape text and keeps Lumoria's days. None names a real game: the player names it.
QList<GameRules> PresetShapes();

// Lumoria's rules as constants, for the code that still knows only Lumoria.
inline constexpr int MainBallCount = 5;
inline constexpr int MainNumberMax = 56;
inline constexpr int BonusNumberMax = 52;

inline bool IsMainNumber(int n)
{
    return n >= 1 && n <= MainNumberMax;
}
inline bool IsBonusNumber(int n)
{
    return n >= 1 && n <= BonusNumberMax;
}
inline bool IsDrawingDay(QDate date)
{
    return GameRules::Lumoria().isDrawingDay(date);
}
inline QDate NextDrawingDay(QDate date)
{
    return GameRules::Lumoria().nextDrawingDay(date);
}
inline QList<QDate> DrawingDaysBetween(QDate after, QDate before)
{
    return GameRules::Lumoria().drawingDaysBetween(after, before);
}

} // namespace lumo
