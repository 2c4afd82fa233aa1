#include "DrawingValidity.h"

namespace lumo {

RowProblem DrawingRowProblem(const DrawingRecord& drawing, const GameRules& rules)
{
    if (!drawing.GameDate.isValid())
        return RowProblem::InvalidDate;
    for (int ball : drawing.main) {
        if (ball == NotAWholeValue)
            return RowProblem::NotAWholeNumber;
    }
    for (int ball : drawing.bonus) {
        if (ball == NotAWholeValue)
            return RowProblem::NotAWholeNumber;
    }
    if (drawing.main.size() != rules.mainCount || drawing.bonus.size() != rules.bonusCount)
        return RowProblem::WrongCount;
    for (int ball : drawing.main) {
        if (!rules.isMain(ball))
            return RowProblem::MainOutOfRange;
    }
    for (int ball : drawing.bonus) {
        if (!rules.isBonus(ball))
            return RowProblem::BonusOutOfRange;
    }
    const MainBalls& mains = drawing.main;
    for (int i = 0; i < mains.size(); ++i) {
        for (int j = i + 1; j < mains.size(); ++j) {
            if (mains[i] == mains[j])
                return RowProblem::RepeatedMain;
        }
    }
    if (drawing.bonus.size() == 2 && drawing.bonus[0] == drawing.bonus[1])
        return RowProblem::RepeatedBonus;
    if (rules.bonusDrum == BonusDrum::Same) {
        for (int ball : drawing.bonus) {
            if (mains.contains(ball))
                return RowProblem::RepeatedBonus;
        }
    }
    return RowProblem::None;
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
    return QString();
}

} // namespace lumo
