/*
 * Works out how a history and its backup differ and puts the differences into words, without
 * touching a file itself. CompareWithBackup makes the preview from the drawings; CompareEras and
 * CompareSources then add to that same preview, so they come after it. Drawings are compared
 * through fixed-size keys counted in a hash map, which keeps the work in proportion to the number
 * of rows. UndoLines and UndoQuestion read the finished preview, one as tab-separated lines, the
 * other as a single text for the user.
 */
#include "HistoryUndo.h"

#include "DrawingNumbers.h"
#include "domain/DateText.h"

#include <QHash>
#include <array>
#include <limits>
#include <unordered_map>

namespace lumo {

namespace {

// The date, how many numbers of each kind, then the numbers in stored order.
using RowKey = std::array<qint64, 3 + MaxMainCount + MaxBonusCount>;

// Equal rows give equal keys because slots that no number fills stay 0. The writes are unchecked,
// so d may hold at most MaxMainCount main and MaxBonusCount bonus numbers.
RowKey KeyOf(const DrawingRecord& d)
{
    RowKey key{};
    // Rows without a valid date share one value, so they can match each other but no dated row.
    key[0] = d.GameDate.isValid() ? d.GameDate.toJulianDay() : std::numeric_limits<qint64>::min();
    // The counts tell a stored 0 from a slot left unfilled.
    key[1] = d.main.size();
    key[2] = d.bonus.size();
    std::size_t at = 3;
    for (int n : d.main)
        key[at++] = n;
    at = 3 + MaxMainCount;
    for (int n : d.bonus)
        key[at++] = n;
    return key;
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
        // A used-up count stays in the map at 0, so the test for more than 0 is what lets further
        // copies through. With a row twice in from and once in other, the first copy takes the
        // count from 1 to 0 and the second is left over.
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
    // The same walk with the sides swapped; a row held equally often by both ends up in neither
    // list.
    preview.restored = Without(backup, history);
    return preview;
}

void CompareEras(UndoPreview& preview, const GameEras& history, const GameEras& backup)
{
    // Lumoria's rules of a file without rules of its own are kept by neither.
    const QList<RuleEra> kept = history.stored() ? history.eras() : QList<RuleEra>();
    const QList<RuleEra> before = backup.stored() ? backup.eras() : QList<RuleEra>();
    for (const RuleEra& era : kept) {
        // If the history stores a Lumoria era without a start and another from 2024-01-01, and the
        // backup stores none, just the dated era is reported, since the undated one says what
        // holds without stored rules anyway.
        if (!before.contains(era) && !(era.from.isNull() && era.rules.isLumoria() && !backup.stored()))
            preview.erasRemoved.append(era);
    }
    for (const RuleEra& era : before) {
        if (!kept.contains(era) && !(era.from.isNull() && era.rules.isLumoria() && !history.stored()))
            preview.erasRestored.append(era);
    }
}

void CompareSources(UndoPreview& preview, const ResultsSource& history, const ResultsSource& backup)
{
    const bool same = history.address == backup.address && history.format == backup.format &&
                      history.columns == backup.columns && history.dateForm == backup.dateForm;
    preview.sourceChanged = !same;
    // When the backup has no source but the history does, sourceChanged is true while
    // sourceRestored is unset; the two texts below tell clearing from replacing by that pair.
    preview.sourceRestored = same ? ResultsSource() : backup;
}

QStringList UndoLines(const UndoPreview& preview)
{
    QStringList lines;
    const auto eraLine = [](const QString& what, const RuleEra& era) {
        return QStringLiteral("%1\t%2\t%3")
            .arg(what, era.from.isValid() ? era.from.toString(Qt::ISODate) : QStringLiteral("-"),
                 GameShapeText(era.rules));
    };
    if (preview.sourceChanged)
        lines.append(preview.sourceRestored.isSet()
                         ? QStringLiteral("restore-source\t%1").arg(preview.sourceRestored.address)
                         : QStringLiteral("restore-source\tnone"));
    for (const RuleEra& era : preview.erasRemoved)
        lines.append(eraLine(QStringLiteral("remove-era"), era));
    for (const RuleEra& era : preview.erasRestored)
        lines.append(eraLine(QStringLiteral("restore-era"), era));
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
        // With 15 rows and listed at 12, the loop stops after 12 and this adds "and 3 more".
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
    if (preview.sourceChanged)
        text += preview.sourceRestored.isSet()
                    ? QStringLiteral("The results source goes back to %1.\n\n")
                          .arg(preview.sourceRestored.address)
                    : QStringLiteral("The history goes back to having no results source.\n\n");
    return text +
           QStringLiteral("The history as it is now becomes the backup, so undoing again redoes the change.");
}

} // namespace lumo
