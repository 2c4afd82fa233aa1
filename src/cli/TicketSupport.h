#pragma once

#include "AnalysisHistory.h"
#include "TicketFilter.h"

#include <QCommandLineParser>
#include <optional>

namespace lumo::cli {

// The usable drawings of the store named by --db, in date order; nothing
// (after printing the error) when the store cannot be read.
std::optional<AnalysisHistory> ReadFilterHistory(const QCommandLineParser& parser);
// The filter a SPEC text describes; nothing (after printing why) when it is not one.
std::optional<TicketFilter> ReadFilterSpec(const QString& filterText);

} // namespace lumo::cli
