#include "HistoryUndo.h"

#include "DrawingNumbers.h"
#include "domain/DateText.h"

#include <QHash>
#include <array>
#include <limits>
#include <unordered_map>

namespace lumo {

namespace {

using RowKey = std::array<qint64, 7>;

RowKey KeyOf(const DrawingRecord& d)
{
    return {d.GameDate.isValid() ? d.GameDate.toJulianDay() : std::numeric_limits<qint64>::min(),
            d.main.value(0),
            d.main.value(1),
            d.main.value(2),
            d.main.value(3),
            d.main.value(4),
            d.bonus.value(0)};
}

struct RowKeyHash
{
    std::size_t operator()(const RowKey& key) const noexcept { return qHashRange(key.begin(), key.end()); }
};

// The rows of from that are left once every row of other has taken away one
// equal row.
QList<DrawingRecord> Without(const QList<DrawingRecord>& from, const QList<DrawingRecord>& other)
{
    std::unordered_map<RowKey, int, RowKeyHash> counts;
    counts.reserve(std::size_t(other.size()));
    for (const DrawingRecord& row : other)
        ++counts[KeyOf(row)];
    QList<DrawingRecord> left;
    for (const DrawingRecord& row : from) {
        auto it = counts.find(KeyOf(row));
        if (it != counts.end() && it->second > 0)
            --it->second;
        else
            left.append(row);
    }
    return left;
}

QString DateText(const DrawingRecord& d)
{
    return d.GameDate.isValid() ? d.GameDate.toString(Qt::ISODate) : QStringLiteral("(no date)");
}

} // namespace

UndoPreview CompareWithBackup(const QList<DrawingRecord>& history, const QList<DrawingRecord>& backup)
{
    UndoPreview preview;
    preview.removed = Without(history, backup);
    preview.restored = Without(backup, history);
    return preview;
}

QStringList UndoLines(const UndoPreview& preview)
{
    QStringList lines;
    for (const DrawingRecord& d : preview.removed)
        lines.append(QStringLiteral("remove\t%1\t%2").arg(DateText(d), NumbersText(d)));
    for (const DrawingRecord& d : preview.restored)
        lines.append(QStringLiteral("restore\t%1\t%2").arg(DateText(d), NumbersText(d)));
    return lines;
}

QString UndoQuestion(const UndoPreview& preview, const QLocale& locale, int listed)
{
    auto list = [&](const QList<DrawingRecord>& rows, const QString& heading) {
        QString text = heading + QLatin1Char('\n');
        for (qsizetype i = 0; i < rows.size() && i < listed; ++i) {
            const DrawingRecord& d = rows.at(i);
            text += QStringLiteral("    %1   %2\n")
                        .arg(d.GameDate.isValid() ? ShortDateText(d.GameDate, locale)
                                                  : QStringLiteral("(no date)"),
                             NumbersText(d));
        }
        if (rows.size() > listed)
            text += QStringLiteral("    and %1 more\n").arg(locale.toString(rows.size() - listed));
        return text + QLatin1Char('\n');
    };
    auto count = [&locale](qsizetype n) {
        return n == 1 ? QStringLiteral("1 drawing") : QStringLiteral("%1 drawings").arg(locale.toString(n));
    };
    QString text =
        QStringLiteral("Undo the last change by putting back the history as it was before it?\n\n");
    if (!preview.removed.isEmpty())
        text += list(preview.removed, count(preview.removed.size()) + QStringLiteral(" will disappear:"));
    if (!preview.restored.isEmpty())
        text += list(preview.restored, count(preview.restored.size()) + QStringLiteral(" will come back:"));
    return text +
           QStringLiteral("The history as it is now becomes the backup, so undoing again redoes the change.");
}

} // namespace lumo
