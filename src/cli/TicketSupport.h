#pragma once

#include "stats/UsableHistory.h"
#include "tickets/TicketFilter.h"
#include "tickets/TicketValue.h"

#include <QCommandLineParser>
#include <optional>

namespace lumo::cli {

// The usable drawings of the store named by --db, in date order; nothing
// (after printing the error) when the store cannot be read.
std::optional<UsableHistory> ReadFilterHistory(const QCommandLineParser& parser);
// The filter a filter text ("sum=100..180,odd=2..3") describes; nothing (after printing why) when it is not
// one.
std::optional<TicketFilter> ReadFilterConditions(const QString& filterText);
// Adds --book, the ticket book, to parser.
void AddBookOption(QCommandLineParser& parser);
// The prizes of the ticket book named by --book, or the default table when
// --book is not given; nothing (after printing why) when the book cannot be read.
std::optional<PrizeTable> ReadBookPrizes(const QCommandLineParser& parser);
// Why an output must not be written to target: it names, by path or by link,
// the user's ticket book or its backup before the book is made, when nothing
// there tells it by content yet, and an output put there would leave a file
// that no ticket can be stored in. Empty when it may be.
QString DefaultBookTargetProblem(const QString& target);

} // namespace lumo::cli
