#include "DrawingValidity.h"

#include "GameRules.h"

namespace lumo {

RowProblem DrawingRowProblem(const DrawingRecord& drawing)
{
    if (!drawing.GameDate.isValid())
        return RowProblem::InvalidDate;
    const auto mains = drawing.main;
    for (int ball : mains) {
        if (ball == NotAWholeValue)
            return RowProblem::NotAWholeNumber;
    }
    if (drawing.bonus.value(0) == NotAWholeValue)
        return RowProblem::NotAWholeNumber;
    for (int ball : mains) {
        if (!IsMainNumber(ball))
            return RowProblem::MainOutOfRange;
    }
    if (!IsBonusNumber(drawing.bonus.value(0)))
        return RowProblem::BonusOutOfRange;
    for (int i = 0; i < mains.size(); ++i) {
        for (int j = i + 1; j < mains.size(); ++j) {
            if (mains[i] == mains[j])
                return RowProblem::RepeatedMain;
        }
    }
    return RowProblem::None;
}

QString RowProblemText(RowProblem problem)
{
    switch (problem) {
    case RowProblem::None:
        return QString();
    case RowProblem::InvalidDate:
        return QStringLiteral("no valid date");
    case RowProblem::NotAWholeNumber:
        return QStringLiteral("a number that is not a whole number");
    case RowProblem::MainOutOfRange:
        return QStringLiteral("a main number outside 1 to 56");
    case RowProblem::BonusOutOfRange:
        return QStringLiteral("a Lumo Ball outside 1 to 52");
    case RowProblem::RepeatedMain:
        return QStringLiteral("a main number drawn twice");
    }
    return QString();
}

} // namespace lumo
