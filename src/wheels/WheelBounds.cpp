/*
 * Gives a wheel two yardsticks for its ticket count: a computed lower bound and a size looked up
 * in an embedded tab-separated table. BoundsOf takes the keys out of the problem before asking for
 * either, and leaves a figure empty where it does not apply. The text functions turn an empty
 * figure into words.
 */
#include "WheelBounds.h"

#include "SmallestKnownCoverings.h"
#include "domain/DateText.h"

#include <QStringList>

namespace lumo {

// Needs t <= k: both drop by one a level, and k is the divisor. Each level rounds up before the
// next multiplies: for (10, 5, 2) the inner (9, 4, 1) gives (9 + 3) / 4 = 3, then (30 + 4) / 5 =
// 6.
qint64 SchoenheimBound(int v, int k, int t)
{
    if (t <= 0)
        return 1;
    const qint64 inner = SchoenheimBound(v - 1, k - 1, t - 1);
    return (static_cast<qint64>(v) * inner + k - 1) / k;
}

const QList<KnownCovering>& SmallestKnownCoverings()
{
    // Parsed on the first call only; being static, the list outlives the call, so the reference
    // handed out stays valid.
    static const QList<KnownCovering> table = [] {
        QList<KnownCovering> rows;
        const QStringList lines = QString::fromUtf8(SmallestKnownCoveringsTsv).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('v')))
                continue;
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() < 5)
                continue;
            // Columns are read by position, and a row without the sixth counts as not exact.
            KnownCovering row{
                fields[0].toInt(), fields[1].toInt(),
                fields[2].toInt(), fields[3].toInt(),
                fields[4].toInt(), fields.size() > 5 && fields[5].startsWith(QLatin1String("exact"))};
            rows.append(row);
        }
        return rows;
    }();
    return table;
}

std::optional<KnownCovering> SmallestKnownCovering(int v, int k, int t)
{
    for (const KnownCovering& row : SmallestKnownCoverings())
        if (row.v == v && row.k == k && row.t == t)
            return row;
    return std::nullopt;
}

QString SmallestKnownAttribution()
{
    return QStringLiteral("Smallest known coverings: La Jolla Covering Repository, D. M. Gordon, "
                          "licensed under CC BY 4.0.");
}

WheelBounds BoundsOf(const WheelRequest& wheelRequest)
{
    WheelBounds bounds;
    bounds.tableApplies = wheelRequest.ticketSize() == SmallestKnownTicketSize;
    // tableApplies is already set here, so the texts can still tell a missing entry from a wrong
    // ticket size.
    if (wheelRequest.guarantee.t != wheelRequest.guarantee.m)
        return bounds;
    // Keys sit on every ticket, so they come off all three parameters: 12 pool numbers with one
    // key, tickets of 5 and "3 if 3" become (11, 4, 2), a bound of 11.
    const int keys = static_cast<int>(wheelRequest.keys.size());
    const int v = static_cast<int>(wheelRequest.pool.size()) - keys;
    const int k = wheelRequest.ticketSize() - keys;
    const int t = wheelRequest.guarantee.t - keys;
    bounds.lowerBound = SchoenheimBound(v, k, t);
    if (keys == 0 && bounds.tableApplies)
        if (const auto known = SmallestKnownCovering(v, k, t))
            bounds.smallestKnown = known->size;
    return bounds;
}

QString SmallestKnownText(const WheelBounds& bounds)
{
    if (bounds.smallestKnown)
        return GroupedNumber(*bounds.smallestKnown);
    return bounds.tableApplies ? QStringLiteral("-") : QStringLiteral("no smallest known size");
}

QString NoSmallestKnownSentence(int ticketSize)
{
    return QStringLiteral("No smallest known size: the table of smallest known coverings is for tickets of "
                          "%1 numbers, not %2.")
        .arg(SmallestKnownTicketSize)
        .arg(ticketSize);
}

} // namespace lumo
