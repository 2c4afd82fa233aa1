/*
 * Normalizes line breaks, pairs first, so that "\r\n" gives one break, not two.
 */
#include "DisplayText.h"

namespace lumo {

QString DisplayText(const QString& message)
{
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace lumo
