#include "ResultsEntry.h"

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
    if (const Status appended = store.AppendDrawing(outcome.check.drawing); !appended) {
        outcome.result = EntryOutcome::Result::NotStored;
        outcome.message = appended.error();
        return outcome;
    }
    outcome.result = EntryOutcome::Result::Stored;
    outcome.drawing = outcome.check.drawing;
    outcome.message = ConfirmationMessage(date, texts, locale);
    return outcome;
}

} // namespace lumo
