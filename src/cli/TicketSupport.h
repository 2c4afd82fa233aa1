#pragma once

#include "domain/GameEras.h"
#include "stats/UsableHistory.h"
#include "tickets/TicketFilter.h"
#include "tickets/TicketValue.h"

#include <QCommandLineParser>
#include <optional>

namespace lumo::cli {

// The usable drawings of the store named by --db, in date order; nothing
// (after printing the error) when the store cannot be read.
std::optional<UsableHistory> ReadFilterHistory(const QCommandLineParser& parser);
// The same for a history of eras: each stored row kept when the rules of its
// era find nothing wrong with it. A history without rules of its own is read
// as ReadFilterHistory reads it.
std::optional<UsableHistory> ReadGameHistory(const QCommandLineParser& parser, const GameEras& eras);
// The filter a filter text ("sum=100..180,odd=2..3") describes; nothing (after printing why) when it is not
// one.
std::optional<TicketFilter> ReadFilterConditions(const QString& filterText,
                                                 const GameRules& rules = GameRules::Lumoria());
// Adds --book, the ticket book, to parser.
void AddBookOption(QCommandLineParser& parser);
// The prizes of the ticket book named by --book, or the default table of
// rules when --book is not given; nothing (after printing why) when the book
// cannot be read.
std::optional<PrizeTable> ReadBookPrizes(const QCommandLineParser& parser,
                                         const GameRules& rules = GameRules::Lumoria());

} // namespace lumo::cli
