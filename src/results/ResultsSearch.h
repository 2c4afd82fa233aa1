#pragma once

#include "EntryChecks.h"
#include "domain/DisplayText.h"
#include "store/HistoryStore.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace lumo {

// The search window's Label2 before anything has been found.
const QString& SearchCaption();
// Label2 once a drawing has been found: "Here are the Winning Numbers for:  "
// and the date in the short date form.
QString FoundCaption(QDate date, const QLocale& locale = QLocale());
// "There are no drawing results for " date "\r\n" "Please choose another date",
// shown with OK and the information icon.
QString NoDrawingMessage(QDate date, const QLocale& locale = QLocale());
// The six numbers of a Lumoria drawing as plain decimal text, Ball1 .. Ball5,
// LumoBall ("?" where the drawing holds fewer).
BallTexts BallTextsOf(const DrawingRecord& drawing);

// One press of "Get Drawing" for the calendar's selected date.
struct SearchOutcome
{
    enum class Result
    {
        Found,    // caption and boxes replace what the window shows
        NotFound, // show message (information icon); the window keeps what it shows
        Failed,   // show message (it names the file); the window keeps what it shows
    };

    Result result = Result::NotFound;
    QString caption; // the window's caption (Label2)
    BallTexts boxes;
    QString message; // exact text; show DisplayText(message)
    // Found: the drawing and the rules of its era, for a game other than Lumoria.
    DrawingRecord drawing{};
    GameRules rules{};
};

// Looks the date up with FindDrawing (the first row for it in store order),
// checked against the rules of the era of date among eras.
// Whatever the result, the window disables SearchDB afterwards.
SearchOutcome SearchDrawing(const HistoryStore& store, QDate date, const QLocale& locale = QLocale());
SearchOutcome SearchDrawing(const HistoryStore& store, QDate date, const GameEras& eras,
                            const QLocale& locale = QLocale());

} // namespace lumo
