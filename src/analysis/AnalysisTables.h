#pragma once

#include "Backtest.h"
#include "Fairness.h"
#include "NumberFigures.h"
#include "TicketCheck.h"

#include <QLocale>
#include <QStringList>
#include <optional>

namespace lumo {

// The rows of a table as the window shows them: every cell as text.
struct TextTable
{
    QStringList headers;
    QStringList headerToolTips; // what a short header means; empty entries for none
    QList<QStringList> rows;
};

// A date as the tables show it: the short date, or "Never" for a number never drawn.
QString AnalysisDateText(QDate date, const QLocale& locale = QLocale());

// One line about the history analysed: how many drawings, from when to when.
QString HistorySummary(const UsableHistory& history, const QLocale& locale = QLocale());

TextTable TimesDrawnTable(const NumberFigures& figures, const QLocale& locale = QLocale());
TextTable GapTable(const NumberFigures& figures, const QLocale& locale = QLocale());
// What a bar of a chart tells when pointed at.
QString TimesDrawnToolTip(const NumberFigures& figures, const NumberFigure& figure,
                          const QLocale& locale = QLocale());
QString GapToolTip(const NumberFigures& figures, const NumberFigure& figure,
                   const QLocale& locale = QLocale());

// A line about each chart for readers that cannot see it.
QString TimesDrawnDescription(const NumberFigures& figures);
QString GapDescription(const NumberFigures& figures);
// Under the charts.
QString TimesDrawnNote();
QString GapNote();

// The fairness tests of both kinds, one row each.
TextTable FairnessTable(const ChiSquareTest& main, const ChiSquareTest& bonus,
                        const GameRules& rules = GameRules::Lumoria());

TextTable TicketOutcomeTable(const TicketReport& report);
TextTable TicketHitsTable(const TicketReport& report, const QLocale& locale = QLocale());
QString TicketSummary(const TicketReport& report);

// Both methods side by side, with the counts expected of random tickets.
TextTable BacktestTable(const BacktestResult& quick, const BacktestResult& super);
// What the fit test says of one method, in a sentence: the Pearson statistic
// and the Monte Carlo p from redrawing the drawings, with its number of redraws.
QString BacktestFitSentence(const BacktestResult& result);
// Which outcomes were pooled for the fit test, in a sentence; empty when none were.
QString PooledOutcomesSentence(const FitTest& fit, const GameRules& rules = GameRules::Lumoria());

// A seed typed by the user: decimal, or hexadecimal after 0x, 0 to 2^64−1.
std::optional<quint64> ParseSeedText(const QString& text);
QString SeedRefusalMessage();

} // namespace lumo
