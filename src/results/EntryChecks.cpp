/*
 * Turns a clicked calendar date into the changes a window has to make, and builds the ball box
 * texts and the confirmation sentence. No widget is touched here: the date is judged under the
 * rules of its own era, and the verdict and the kind of window together fill a reaction that the
 * caller applies. No result depends on an earlier call.
 */
#include "EntryChecks.h"

#include "domain/DateText.h"
#include "domain/DisplayText.h"

namespace lumo {

DateClickReaction ReactToDateClick(DateWindow window, QDate date, QDate today, const QLocale& locale)
{
    return ReactToDateClick(window, date, today, GameEras(), locale);
}

DateClickReaction ReactToDateClick(DateWindow window, QDate date, QDate today, const GameEras& eras,
                                   const QLocale& locale)
{
    DateClickReaction reaction;
    const GameRules& rules = eras.rulesOn(date);
    reaction.verdict = CheckDrawingDate(date, today, rules);
    const bool entry = window == DateWindow::EnterResults;
    // accepted() reads the verdict, so the check above has to come first: a fresh reaction already
    // counts as accepted.
    if (reaction.accepted()) {
        reaction.dateText = ShortDateText(date, locale);
        reaction.clearFirstBall = entry;
        reaction.actionButton = ButtonChange::Enable;
        reaction.focus = entry ? DateFocus::FirstBall : DateFocus::ActionButton;
    } else {
        reaction.message = DateRefusalMessage(reaction.verdict, rules);
        reaction.actionButton = entry ? ButtonChange::Disable : ButtonChange::Keep;
        reaction.focus = DateFocus::Cancel;
    }
    return reaction;
}

const QString& UnsetBallText()
{
    // Callers get a reference, so the text has to outlive the call.
    static const QString text = QStringLiteral("?");
    return text;
}

BallTexts FreshBallTexts()
{
    BallTexts texts;
    texts.fill(UnsetBallText());
    return texts;
}

BallTexts NextEntryBallTexts()
{
    BallTexts texts = FreshBallTexts();
    texts[0].clear();
    return texts;
}

QString ConfirmationMessage(QDate date, const BallTexts& texts, const QLocale& locale)
{
    return QStringLiteral("The drawing of ") + texts[0] + QLatin1Char('-') + texts[1] + QLatin1Char('-') +
           texts[2] + QLatin1Char('-') + texts[3] + QLatin1Char('-') + texts[4] + QStringLiteral(" GB") +
           QLatin1Char('-') + texts[5] + QStringLiteral("  for ") + ShortDateText(date, locale) +
           QStringLiteral(" has been added") + QStringLiteral("\r\r") +
           QStringLiteral("Would you like to enter another drawing result?");
}

} // namespace lumo
