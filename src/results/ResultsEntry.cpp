/*
 * Takes a typed drawing from its texts to a stored row, or to the reason why it was not stored.
 * Both full forms of EnterDrawing check first and return on a refusal before the store is touched.
 * An accepted entry goes to StoreChecked, which takes the drawing from outcome.check and so relies
 * on that order. The confirmation is worded beforehand and used once the append has succeeded.
 */
#include "ResultsEntry.h"

#include "DrawingNumbers.h"
#include "domain/DateText.h"

namespace lumo {

namespace {

// Stores the drawing outcome.check accepted; confirmation is the message of a stored one.
void StoreChecked(const HistoryStore& store, EntryOutcome& outcome, const QString& confirmation);

} // namespace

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
    StoreChecked(store, outcome, ConfirmationMessage(date, texts, locale));
    return outcome;
}

EntryOutcome EnterDrawing(const HistoryStore& store, QDate date, const DrawingTexts& texts, QDate today,
                          const GameEras& eras, const QLocale& locale)
{
    const GameRules& rules = eras.rulesOn(date);
    // The number of texts is tested too because the loop below reads exactly BallBoxCount of them;
    // an entry of another length goes on to CheckDrawingEntry.
    if (eras.count() == 1 && rules.isLumoria() && texts.size() == BallBoxCount) {
        BallTexts boxes;
        for (int k = 0; k < BallBoxCount; ++k)
            boxes[std::size_t(k)] = texts.at(k);
        return EnterDrawing(store, date, boxes, today, locale);
    }
    EntryOutcome outcome;
    const DrawingEntryCheck checked = CheckDrawingEntry(date, texts, today, eras);
    outcome.check = checked.check;
    outcome.position = checked.position;
    if (!outcome.check.accepted()) {
        outcome.result = EntryOutcome::Result::Refused;
        outcome.message = outcome.check.message;
        return outcome;
    }
    StoreChecked(store, outcome,
                 QStringLiteral("The drawing of %1 for %2 has been added\r\rWould you like to enter another "
                                "drawing result?")
                     .arg(NumbersText(outcome.check.drawing, rules), ShortDateText(date, locale)));
    return outcome;
}

namespace {

void StoreChecked(const HistoryStore& store, EntryOutcome& outcome, const QString& confirmation)
{
    const DrawingRecord drawing = outcome.check.drawing;
    // Two drawings on one date would skew every statistic: looked at under the
    // write lock, so that no other writer can store one in between.
    bool alreadyStored = false;
    // Looks through the stored rows that appendDrawings hands over; the first one with the same
    // date settles the answer, and a failure returned here keeps the drawing out. A Status brings
    // back just a text, so alreadyStored is set beside it to tell a repeat from a conflict.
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
        // Failures other than the repeat, a conflict and a failed write alike, end as NotStored.
        outcome.result =
            alreadyStored ? EntryOutcome::Result::AlreadyStored : EntryOutcome::Result::NotStored;
        outcome.message = appended.error();
        return;
    }
    outcome.result = EntryOutcome::Result::Stored;
    // Filled in on success alone; after any other result outcome.drawing keeps its default value.
    outcome.drawing = drawing;
    outcome.message = confirmation;
}

} // namespace

} // namespace lumo
