#include "ResultsSearch.h"

#include "domain/DateText.h"
#include "domain/DrawingValidity.h"

namespace lumo {

const QString& SearchCaption()
{
    static const QString text = QStringLiteral("Here are the Winning Lumoria Numbers");
    return text;
}

QString FoundCaption(QDate date, const QLocale& locale)
{
    return QStringLiteral("Here are the Winning Numbers for:  ") + ShortDateText(date, locale);
}

QString NoDrawingMessage(QDate date, const QLocale& locale)
{
    return QStringLiteral("There are no drawing results for ") + ShortDateText(date, locale) +
           QStringLiteral("\r\nPlease choose another date");
}

BallTexts BallTextsOf(const DrawingRecord& drawing)
{
    return {QString::number(drawing.main.value(0)), QString::number(drawing.main.value(1)),
            QString::number(drawing.main.value(2)), QString::number(drawing.main.value(3)),
            QString::number(drawing.main.value(4)), QString::number(drawing.bonus.value(0))};
}

SearchOutcome SearchDrawing(const HistoryStore& store, QDate date, const QLocale& locale)
{
    SearchOutcome outcome;
    const auto found = store.FindDrawing(date);
    if (!found) {
        outcome.result = SearchOutcome::Result::Failed;
        outcome.message = found.error();
    } else if (!found->has_value()) {
        outcome.result = SearchOutcome::Result::NotFound;
        outcome.message = NoDrawingMessage(date, locale);
    } else if (const RowProblem problem = DrawingRowProblem(**found); problem != RowProblem::None) {
        outcome.result = SearchOutcome::Result::Failed;
        outcome.message = QStringLiteral("The row stored for ") + ShortDateText(date, locale) +
                          QStringLiteral(" is not a valid drawing: it holds ") + RowProblemText(problem) +
                          QLatin1Char('.');
    } else {
        outcome.result = SearchOutcome::Result::Found;
        outcome.caption = FoundCaption(date, locale);
        outcome.boxes = BallTextsOf(**found);
    }
    return outcome;
}

} // namespace lumo
