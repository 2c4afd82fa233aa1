/*
 * Turns a source's format into text and back, and checks its web address. The reading and checking
 * functions return a message for the user, where an empty string means that no problem was found.
 */
#include "ResultsSource.h"

#include <QUrl>

namespace lumo {

QString SourceFormatText(ResultsSource::Format format)
{
    switch (format) {
    case ResultsSource::Format::Csv:
        return QStringLiteral("csv");
    case ResultsSource::Format::Json:
        return QStringLiteral("json");
    case ResultsSource::Format::Auto:
        break;
    }
    return QStringLiteral("auto");
}

QString ReadSourceFormat(const QString& text, ResultsSource::Format& format)
{
    const QString name = text.trimmed().toLower();
    // format is written only when a name matches, so after a problem it still holds the caller's
    // value.
    if (name == QLatin1String("csv"))
        format = ResultsSource::Format::Csv;
    else if (name == QLatin1String("json"))
        format = ResultsSource::Format::Json;
    else if (name == QLatin1String("auto"))
        format = ResultsSource::Format::Auto;
    else
        return QStringLiteral("\"%1\" is not a format: write csv, json or auto.").arg(text.left(80));
    return {};
}

QString SourceAddressProblem(const QString& address)
{
    // Strict mode rejects malformed text that QUrl's default mode would repair.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // isValid alone accepts a relative path such as results.csv, so the scheme and host are tested
    // too.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return QStringLiteral("\"%1\" is not a web address: a results source starts with http:// or https:// "
                              "and names a host.")
            .arg(address.left(80));
    return {};
}

} // namespace lumo

// TEMPORARY (download branch only): the reader's own definitions replace these at merge.
namespace lumo {
QString SourceColumnsProblem(const QString&)
{
    return {};
}
QString SourceDateFormProblem(const QString&)
{
    return {};
}
} // namespace lumo
