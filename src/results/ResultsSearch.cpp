/*
 * Turns a lookup of one date into what the search window shows: a caption and filled boxes, or a
 * message. SearchDrawing asks the store, checks the row against the rules for that date and fills
 * the outcome fields that fit the result; the other functions supply its texts.
 */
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

// The test k + 1 < BallBoxCount keeps the last box for the bonus number: with six boxes k stops at
// 4, so a sixth main number is dropped rather than shown as the bonus. Only bonus[0] is shown.
BallTexts BallTextsOf(const DrawingRecord& drawing)
{
    BallTexts texts;
    texts.fill(UnsetBallText());
    for (int k = 0; k < drawing.main.size() && k + 1 < BallBoxCount; ++k)
        texts[std::size_t(k)] = QString::number(drawing.main[k]);
    if (!drawing.bonus.empty())
        texts[BallBoxCount - 1] = QString::number(drawing.bonus[0]);
    return texts;
}

SearchOutcome SearchDrawing(const HistoryStore& store, QDate date, const QLocale& locale)
{
    return SearchDrawing(store, date, GameEras(), locale);
}

SearchOutcome SearchDrawing(const HistoryStore& store, QDate date, const GameEras& eras,
                            const QLocale& locale)
{
    const GameRules& rules = eras.rulesOn(date);
    SearchOutcome outcome;
    // The order of the branches matters: found holds an optional inside a result, so **found may
    // be read only after both the error and the empty case are ruled out.
    const auto found = store.FindDrawing(date);
    if (!found) {
        outcome.result = SearchOutcome::Result::Failed;
        outcome.message = found.error();
    } else if (!found->has_value()) {
        outcome.result = SearchOutcome::Result::NotFound;
        outcome.message = NoDrawingMessage(date, locale);
    } else if (const RowProblem problem = DrawingRowProblem(**found, rules); problem != RowProblem::None) {
        outcome.result = SearchOutcome::Result::Failed;
        outcome.message = QStringLiteral("The row stored for ") + ShortDateText(date, locale) +
                          QStringLiteral(" is not a valid drawing: it holds ") +
                          RowProblemText(problem, rules) + QLatin1Char('.');
    } else {
        outcome.result = SearchOutcome::Result::Found;
        outcome.caption = FoundCaption(date, locale);
        outcome.boxes = BallTextsOf(**found);
        outcome.drawing = **found;
        outcome.rules = rules;
    }
    return outcome;
}

} // namespace lumo
