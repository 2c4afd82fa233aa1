#pragma once

#include "NumbersView.h"
#include "picks/Picks.h"
#include "stats/HistoryTables.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace lumo {

// What a pick puts on the main window. The window applies it in the pick's own
// order: the captions (and empty lists) first, then the main balls and the
// bonus balls the player picks (balls[0] to balls[4] and balls[5] for
// Lumoria) one by one as they are revealed, then mainRows (one per main
// number, in draw or choice order) and bonusRows (one per bonus number).
//
// Each row: the number, its times drawn and its last-drawn text.

// The pick captions of the count label stand this many blanks' width in from
// its left edge (the window indents them; the text itself has no blanks).
inline constexpr int PickCaptionIndent = 7;

// Captions "Here are your Quick Picks!", "Quick Pick Numbers History" and
// "Quick Pick", indented by PickCaptionIndent blanks; every last-drawn text from LastDrawnText.
NumbersView QuickPickView(const Pick& pick, const HistoryTables& tables, const QLocale& locale = QLocale());

// Captions "Here are your SuperPicks!", "SuperPick Numbers History" and
// "Super Pick", indented by PickCaptionIndent blanks. Main rows take LastDrawnText; the bonus row takes
// SuperPickBonusDateText.
NumbersView SuperPickView(const Pick& pick, const HistoryTables& tables, const QLocale& locale = QLocale());

// The Super Pick's bonus row shows every real last-drawn date, including those
// on or before the "Never" cut-off of the other lists; only the zero date of a
// number never drawn reads "Never". Decided on the date, never on the form of
// its text, so that it holds under every locale's short date.
QString SuperPickBonusDateText(QDate lastDate, const QLocale& locale = QLocale());

} // namespace lumo
