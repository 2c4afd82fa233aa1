#include "ResultsEntry.h"

#include "DrawingNumbers.h"

namespace lumo {

EntryOutcome EnterDrawing(const HistoryStore& store, QDate date, const BallTexts& texts, QDate today,
                          const QLocale& locale)
{
    EntryOutcome outcome;
    outcome.check = CheckEntry(date, texts, today);
    if (!outcome.check.accepted()) {
        outcome.result = EntryOutcome::Result::Refused;
        outcome.message = outcome.check.message;
        return outcome;
    }
    const DrawingRecord drawing = outcome.check.drawing;
    // Two drawings on one date would skew every statistic: looked at under the
    // write lock, so that no other writer can store one in between.
    bool alreadyStored = false;
    const auto oneDrawingADate = [&](const QList<DrawingRecord>& storedNow) {
        for (const DrawingRecord& stored : storedNow) {
            if (stored.GameDate != drawing.GameDate)
                continue;
            if (SameNumbers(stored, drawing)) {
                alreadyStored = true;
                return Status::failure(
                    QStringLiteral("This drawing (%1) is already stored for this date; nothing was added.")
                        .arg(NumbersText(stored)));
            }
            return Status::failure(QStringLiteral("The history already holds another drawing for this date "
                                                  "(%1). A date has one drawing, so %2 was not stored.")
                                       .arg(NumbersText(stored), NumbersText(drawing)));
        }
        return Status();
    };
    if (const Status appended = store.appendDrawings(
            1, [&drawing](qsizetype) { return drawing; }, oneDrawingADate);
        !appended) {
        outcome.result =
            alreadyStored ? EntryOutcome::Result::AlreadyStored : EntryOutcome::Result::NotStored;
        outcome.message = appended.error();
        return outcome;
    }
    outcome.result = EntryOutcome::Result::Stored;
    outcome.drawing = drawing;
    outcome.message = ConfirmationMessage(date, texts, locale);
    return outcome;
}

} // namespace lumo
