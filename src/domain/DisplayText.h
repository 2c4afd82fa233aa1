#pragma once

#include <QString>

namespace lumo {

// Replaces the carriage returns of a message ("\r\n" or a lone "\r") by "\n",
// the line break a Qt message box shows.
QString DisplayText(const QString& message);

} // namespace lumo
