/*
 * Judges a drawing against a game's rules and words the reason when it fails. One scan over the
 * main numbers and one over the bonus numbers gather flags, and the verdict is then read from the
 * flags in a fixed order, so a row with several problems reports just the first. The overloads
 * without rules run the same code on one shared Lumoria rule set.
 */
#include "DrawingValidity.h"

#include "NumberSet.h"

namespace lumo {

RowProblem DrawingRowProblem(const DrawingRecord& drawing, const GameRules& rules)
{
    if (!drawing.GameDate.isValid())
        return RowProblem::InvalidDate;
    // One pass over the numbers, as every row of a history goes through here;
    // the problems are then told in their order.
    bool notWhole = false;
    bool mainOutside = false;
    bool mainTwice = false;
    NumberSet mains;
    for (int ball : drawing.main) {
        notWhole |= ball == NotAWholeValue;
        // Just balls in range reach the set. NotAWholeValue lies outside every range and raises
        // this flag too, which is why notWhole is told first below.
        if (!rules.isMain(ball)) {
            mainOutside = true;
        } else {
            mainTwice |= mains.contains(ball);
            mains.add(ball);
        }
    }
    bool bonusOutside = false;
    bool bonusTwice = false;
    NumberSet bonuses;
    for (int ball : drawing.bonus) {
        notWhole |= ball == NotAWholeValue;
        if (!rules.isBonus(ball)) {
            bonusOutside = true;
        } else {
            // mains is complete by now, so a same-drum bonus can be held against it. With a
            // separate drum, main 7 and bonus 7 make a good row.
            bonusTwice |=
                bonuses.contains(ball) || (rules.bonusDrum == BonusDrum::Same && mains.contains(ball));
            bonuses.add(ball);
        }
    }
    if (notWhole)
        return RowProblem::NotAWholeNumber;
    // Told before the range and repeat flags: a row of six mains in a five-main game is a wrong
    // count even when one of them is also out of range.
    if (drawing.main.size() != rules.mainCount || drawing.bonus.size() != rules.bonusCount)
        return RowProblem::WrongCount;
    if (mainOutside)
        return RowProblem::MainOutOfRange;
    if (bonusOutside)
        return RowProblem::BonusOutOfRange;
    if (mainTwice)
        return RowProblem::RepeatedMain;
    if (bonusTwice)
        return RowProblem::RepeatedBonus;
    return RowProblem::None;
}

namespace {
// Made once: a value with names is not free to make for every row of a history.
const GameRules& LumoriaRules()
{
    static const GameRules rules = GameRules::Lumoria();
    return rules;
}
} // namespace

RowProblem DrawingRowProblem(const DrawingRecord& drawing)
{
    return DrawingRowProblem(drawing, LumoriaRules());
}

QString RowProblemText(RowProblem problem)
{
    return RowProblemText(problem, LumoriaRules());
}

QString RowProblemText(RowProblem problem, const GameRules& rules)
{
    switch (problem) {
    case RowProblem::None:
        return QString();
    case RowProblem::InvalidDate:
        return QStringLiteral("no valid date");
    case RowProblem::NotAWholeNumber:
        return QStringLiteral("a number that is not a whole number");
    case RowProblem::MainOutOfRange:
        return QStringLiteral("a main number outside %1 to %2").arg(rules.mainLow).arg(rules.mainHigh);
    case RowProblem::BonusOutOfRange:
        return QStringLiteral("a %1 outside %2 to %3")
            .arg(rules.bonusName)
            .arg(rules.bonusNumberLow())
            .arg(rules.bonusNumberHigh());
    case RowProblem::RepeatedMain:
        return QStringLiteral("a main number drawn twice");
    case RowProblem::WrongCount:
        return QStringLiteral("not %1 main numbers and %2 %3")
            .arg(rules.mainCount)
            .arg(rules.bonusCount)
            .arg(rules.bonusName);
    case RowProblem::RepeatedBonus:
        return rules.bonusDrum == BonusDrum::Same
                   ? QStringLiteral("a %1 equal to a main number").arg(rules.bonusName)
                   : QStringLiteral("a %1 drawn twice").arg(rules.bonusName);
    }
    // Reached just for a value that is none of the enumerators, as each case above returns.
    return QString();
}

} // namespace lumo
