/*
 * Turns the bytes of a results file or a download into an ImportPlan, and stores such a plan as a
 * separate, later step. The planning entry points lead to PlanImportText: Utf8TextOf yields the
 * text, JSON is first rewritten as CSV, ReadRows fills the rows, and Resolve sets them against
 * each other and the stored drawings. A problem with the input as a whole comes back as a failure;
 * a problem with a single row becomes an entry in plan.refused and the other rows go on.
 * StoreImport needs a finished plan and compares its dates once more with the history as it then
 * stands.
 */
#include "ResultsImport.h"

#include "DrawingNumbers.h"
#include "ResultsFileReader.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <vector>

namespace lumo {

using namespace importing;

namespace {

// The numbers of a row whatever their order (a place it does not fill sorts last).
std::array<quint8, MaxMainCount + MaxBonusCount> KeyOf(const PackedDrawing& row)
{
    // A copy is sorted, so the row itself keeps the order of the file for the messages and for
    // storing.
    auto key = row.balls;
    // Insertion sorts: std::sort on lists this short draws false warnings.
    const auto sortFew = [](auto first, auto last) {
        for (auto i = first; i != last; ++i) {
            for (auto j = i; j != first && *(j - 1) > *j; --j)
                std::iter_swap(j - 1, j);
        }
    };
    // Mains and bonus numbers are sorted apart, so a number that changes sides changes the key: 1
    // 2 3 4 5 with bonus 6 differs from 1 2 3 4 6 with bonus 5, while 5 4 3 2 1 with bonus 6
    // equals the first.
    sortFew(key.begin(), key.begin() + PackedDrawing::BonusAt);
    sortFew(key.begin() + PackedDrawing::BonusAt, key.end());
    return key;
}

// A small index over the stored drawings: it can be sorted by day and searched by halves while the
// caller's list, which is const, stays as it is.
struct StoredDay
{
    qint32 day;
    qsizetype index; // into the stored drawings
};

// Sorts out repeats and conflicts: rows of one date with the same numbers are
// one drawing, added unless the history holds it; rows of one date with
// different numbers, or numbers other than the history's, are refused. The
// drawings to add are moved to the front of rows, in date order, and rows is
// cut to them: no second list is needed.
void Resolve(std::vector<PackedDrawing>& rows, const QList<StoredDrawing>& stored, const GameEras& eras,
             ImportPlan& plan, std::vector<PackedDrawing>& conflicts, QList<QString>& conflictReasons)
{
    // Rows of one date must stand side by side for the loop below, which handles one run of equal
    // days at a time. Within a run the order is by line, so rows[first] is the earliest row of its
    // date, the one that is kept when the date is new.
    std::sort(rows.begin(), rows.end(), [](const PackedDrawing& a, const PackedDrawing& b) {
        return a.day != b.day ? a.day < b.day : a.line < b.line;
    });
    std::vector<StoredDay> days;
    days.reserve(std::size_t(stored.size()));
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // A record without a valid date has no day a row could match, so it stays out of the
        // index.
        if (stored.at(i).drawing.GameDate.isValid())
            days.push_back({qint32(stored.at(i).drawing.GameDate.toJulianDay()), i});
    }
    // Stable, so that several stored drawings of one date keep the order of the stored list; the
    // conflict message below names the first of them.
    std::stable_sort(days.begin(), days.end(),
                     [](const StoredDay& a, const StoredDay& b) { return a.day < b.day; });

    // Rows before kept are the drawings to add so far, and rows from first on are still to be
    // looked at. Each run holds at least one row and keeps at most one, so kept never passes first
    // and no unread row is overwritten.
    std::size_t kept = 0;
    std::size_t first = 0;
    while (first < rows.size()) {
        std::size_t last = first + 1;
        while (last < rows.size() && rows[last].day == rows[first].day)
            ++last;
        const auto key = KeyOf(rows[first]);
        std::size_t other = last; // the first row of the date with other numbers
        for (std::size_t i = first + 1; i < last && other == last; ++i) {
            if (KeyOf(rows[i]) != key)
                other = i;
        }
        if (other != last) {
            for (std::size_t i = first; i < last; ++i) {
                std::size_t differing = other;
                if (KeyOf(rows[i]) != key)
                    differing = first;
                conflicts.push_back(rows[i]);
                conflictReasons.append(
                    QStringLiteral("conflicts with line %1, which has other numbers for this date")
                        .arg(rows[differing].line));
            }
        } else {
            // The comparison looks at the day alone, so the index 0 in the searched value has no
            // meaning. The range is empty when nothing is stored for the date.
            const auto range =
                std::equal_range(days.begin(), days.end(), StoredDay{rows[first].day, 0},
                                 [](const StoredDay& a, const StoredDay& b) { return a.day < b.day; });
            const DrawingRecord drawing = rows[first].drawing();
            bool present = false;
            // One stored drawing with the same numbers is enough, even if the date also has
            // others.
            for (auto it = range.first; it != range.second && !present; ++it)
                present = SameNumbers(stored.at(it->index).drawing, drawing);
            if (present) {
                // All rows of the run count here: three identical rows of a stored date add 3 to
                // present.
                plan.present += int(last - first);
            } else if (range.first != range.second) {
                const QString reason =
                    QStringLiteral("conflicts with the drawing stored for this date (%1)")
                        .arg(NumbersText(stored.at(range.first->index), eras.rulesOn(drawing.GameDate)));
                for (std::size_t i = first; i < last; ++i) {
                    conflicts.push_back(rows[i]);
                    conflictReasons.append(reason);
                }
            } else {
                rows[kept++] = rows[first];
                // The kept row is the addition and only its repeats count as present: three
                // identical rows of a new date give one drawing to add and add 2 to present.
                plan.present += int(last - first - 1);
            }
        }
        first = last;
    }
    rows.resize(kept);
}

} // namespace

Expected<ImportPlan> PlanImport(const QString& path, const QList<StoredDrawing>& stored, QDate today,
                                const GameEras& eras)
{
    const auto bytes = ReadResultsFile(path);
    if (!bytes)
        return Expected<ImportPlan>::failure(bytes.error());
    return PlanImportBytes(path, *bytes, stored, today, eras);
}

// Wraps each record so that the other overload can be used. Resolve compares only the drawing
// inside, so the placeholder members beside it do not change which rows are added or refused.
Expected<ImportPlan> PlanImport(const QString& path, const QList<DrawingRecord>& stored, QDate today,
                                const GameEras& eras)
{
    QList<StoredDrawing> rows;
    rows.reserve(stored.size());
    for (const DrawingRecord& drawing : stored)
        rows.append(StoredDrawing{0, drawing, {}});
    return PlanImport(path, rows, today, eras);
}

namespace {

// The plan of a file's text, read as options say.
Expected<ImportPlan> PlanImportText(const QString& path, QByteArrayView bytes,
                                    const QList<StoredDrawing>& stored, QDate today, const GameEras& eras,
                                    const ReadOptions& options)
{
    using Result = Expected<ImportPlan>;
    ImportPlan plan;
    plan.path = path;
    plan.eras = eras;
    std::vector<PackedDrawing> rows;
    // A drawing takes 20 bytes and its line seldom fewer, so this is less than
    // the file's size and seldom grows.
    rows.reserve(std::size_t(bytes.size() / 20 + 1));
    // ReadRows gets both the plan and the rows to fill. Its failure discards everything gathered
    // so far, unlike a refused row, which stays in the plan.
    const RowsRead read = ReadRows(path, bytes, today, eras, plan, rows, options);
    if (!read.failure.isEmpty())
        return Result::failure(read.failure);

    if (!read.started)
        return Result::failure(QStringLiteral("The file \"%1\" is empty.").arg(Native(path)));
    // Refused rows count as content: a header followed only by bad rows still gives a plan, so
    // that the reasons reach the user.
    if (read.header && rows.empty() && plan.refused.isEmpty())
        return Result::failure(
            QStringLiteral("The file \"%1\" holds only a header line and no drawings.").arg(Native(path)));

    std::vector<PackedDrawing> conflicts;
    QList<QString> conflictReasons;
    // This has to run before rows is moved into the plan, since it cuts rows down to the drawings
    // to add and hands the conflicting ones back separately.
    Resolve(rows, stored, eras, plan, conflicts, conflictReasons);
    plan.newDrawings = std::move(rows);
    if (!conflicts.empty()) {
        std::vector<std::pair<int, int>> lines; // first line and lines after it, in file order
        for (const PackedDrawing& row : conflicts)
            lines.emplace_back(row.line, row.moreLines);
        std::vector<std::pair<int, int>> sorted = lines;
        std::sort(sorted.begin(), sorted.end());
        const QList<QString> texts = RowTexts(bytes, sorted);
        for (std::size_t i = 0; i < conflicts.size(); ++i) {
            const auto at = std::lower_bound(sorted.begin(), sorted.end(), lines[i]) - sorted.begin();
            plan.refused.append({conflicts[i].line, conflictReasons.at(qsizetype(i)), texts.at(at)});
        }
        // The conflicts were appended after the refusals already in the plan and in date order;
        // sorting merges both into the line order that refused promises.
        std::sort(plan.refused.begin(), plan.refused.end(),
                  [](const RefusedLine& a, const RefusedLine& b) { return a.line < b.line; });
    }
    return plan;
}

// A JSON value as a field of a row: numbers as they are written, a list of
// numbers as one field of them separated by blanks.
QByteArray JsonField(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString().toUtf8();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers are written without a point or an exponent, so 7.0 becomes "7". The bound
        // keeps the cast within qint64 and within the range where a double holds whole numbers
        // exactly.
        if (number == std::floor(number) && std::abs(number) < 1e15)
            return QByteArray::number(qint64(number));
        return QByteArray::number(number, 'g', 17);
    }
    // The list [3, 11, 27] becomes the single field "3 11 27". Lists inside lists are flattened
    // the same way by the recursion.
    case QJsonValue::Array: {
        QByteArrayList parts;
        for (const QJsonValue& item : value.toArray())
            parts.append(JsonField(item));
        return parts.join(' ');
    }
    // Null, true, false and objects give an empty field, and so does the undefined value that
    // stands for a key an object lacks.
    default:
        return QByteArray();
    }
}

// Appends the field in quotes whatever it holds, so a comma inside it cannot split it. A quote is
// doubled, as the splitting of rows expects: 5"x is written as "5""x".
void AppendCsvField(QByteArray& text, const QByteArray& field)
{
    text.append('"');
    for (char c : field) {
        if (c == '"')
            text.append('"');
        // A line end inside a value would make its object span two lines and shift the numbering
        // of those after it, so it becomes a blank.
        text.append(c == '\r' || c == '\n' ? ' ' : c);
    }
    text.append('"');
}

// The rows of a JSON results file as the lines of a CSV file: a header of the
// objects' field names (in the order they first appear), then one line for
// each object, so that line N + 1 is the Nth object.
Expected<QByteArray> JsonAsCsv(const QString& path, QByteArrayView bytes)
{
    using Result = Expected<QByteArray>;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (document.isNull())
        return Result::failure(QStringLiteral("The file \"%1\" is not JSON: %2 at character %3.")
                                   .arg(Native(path), error.errorString())
                                   .arg(error.offset));
    QJsonArray items;
    if (document.isArray()) {
        items = document.array();
    } else {
        // {"data": [...]}: the one field holding an array of the drawings.
        int arrays = 0;
        const QJsonObject object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Only the first item is looked at, so a list of plain numbers beside the drawings is
            // passed over. An empty array counts as a candidate: an object holding one empty array
            // is accepted, but an empty one next to the array of drawings makes two and is
            // refused.
            if (it.value().isArray() &&
                (it.value().toArray().isEmpty() || it.value().toArray().at(0).isObject())) {
                items = it.value().toArray();
                ++arrays;
            }
        }
        if (arrays != 1)
            return Result::failure(
                QStringLiteral(
                    "The file \"%1\" is JSON but holds %2: results are read from an array of objects, "
                    "one for each drawing, or an object holding one such array.")
                    .arg(Native(path), arrays == 0 ? QStringLiteral("no array of objects")
                                                   : QStringLiteral("more than one array of objects")));
    }
    QStringList names;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The choice above checked at most one item; here each is checked before any text is
        // written.
        if (!items.at(i).isObject())
            return Result::failure(
                QStringLiteral("Item %1 of the JSON file \"%2\" is not an object: results are read from an "
                               "array of objects, one for each drawing.")
                    .arg(i + 1)
                    .arg(Native(path)));
        const QJsonObject object = items.at(i).toObject();
        // Qt hands out the keys of an object in sorted order. A later object can only add columns
        // at the end: keys date and numbers, followed by an object with bonus and date, give the
        // columns date, numbers, bonus.
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!names.contains(it.key()))
                names.append(it.key());
        }
    }
    QByteArray text;
    // Without items there is no header either; the text stays empty instead of holding a lone line
    // end.
    if (items.isEmpty())
        return text;
    for (qsizetype k = 0; k < names.size(); ++k) {
        if (k > 0)
            text.append(',');
        AppendCsvField(text, names.at(k).toUtf8());
    }
    text.append('\n');
    for (const QJsonValue& item : items) {
        const QJsonObject object = item.toObject();
        // Going through names instead of the object's own keys gives each line the same number of
        // fields in the header's order, with an empty field where a key is missing.
        for (qsizetype k = 0; k < names.size(); ++k) {
            if (k > 0)
                text.append(',');
            AppendCsvField(text, JsonField(object.value(names.at(k))));
        }
        text.append('\n');
    }
    return text;
}

// Judges by the first character that is not a blank or a line end and parses nothing, so broken
// JSON is still taken for JSON and gets the parser's message.
bool LooksLikeJson(QByteArrayView text)
{
    const QByteArrayView trimmed = Trimmed(text);
    return !trimmed.isEmpty() && (trimmed.front() == '[' || trimmed.front() == '{');
}

} // namespace

// Reads with default options and does not look for JSON; text that begins with a bracket is read
// as rows like any other.
Expected<ImportPlan> PlanImportBytes(const QString& path, QByteArrayView bytes,
                                     const QList<StoredDrawing>& stored, QDate today, const GameEras& eras)
{
    const auto text = Utf8TextOf(path, bytes, ResultsFileKind);
    if (!text)
        return Expected<ImportPlan>::failure(text.error());
    return PlanImportText(path, *text, stored, today, eras, ReadOptions());
}

// Checks the source's own settings before the bytes, so a source that cannot be read is reported
// as such whatever was downloaded. Size, encoding and format follow in that order.
Expected<ImportPlan> PlanImportOf(const QString& name, QByteArrayView bytes, const ResultsSource& source,
                                  const QList<StoredDrawing>& stored, QDate today, const GameEras& eras)
{
    using Result = Expected<ImportPlan>;
    ReadOptions options;
    if (const QString problem = ReadDateForm(source.dateForm, options.dateForm); !problem.isEmpty())
        return Result::failure(
            QStringLiteral("The results source of \"%1\" cannot be read: %2").arg(name, problem));
    if (const QString problem = ReadSourceColumns(source.columns, options.columns); !problem.isEmpty())
        return Result::failure(
            QStringLiteral("The results source of \"%1\" cannot be read: %2").arg(name, problem));
    // The bytes need not have come through ReadResultsFile, so the limit is checked here as well.
    // Exactly the limit is still accepted.
    if (bytes.size() > ImportFileMaxBytes)
        return Result::failure(
            QStringLiteral(
                "The results from \"%1\" are too large to import (%2 bytes; a results file has at most "
                "%3 bytes, 64 MiB).")
                .arg(name)
                .arg(bytes.size())
                .arg(ImportFileMaxBytes));
    const auto text = Utf8TextOf(name, bytes, ResultsFileKind);
    if (!text)
        return Result::failure(text.error());
    // The text is examined only for Auto; a source that names its format is held to it.
    const bool json = source.format == ResultsSource::Format::Json ||
                      (source.format == ResultsSource::Format::Auto && LooksLikeJson(*text));
    if (!json)
        return PlanImportText(name, *text, stored, today, eras, options);
    // From here on the CSV stands in for the file: line numbers and the texts of conflicting rows
    // in the plan refer to it, not to the JSON as it was written.
    const auto csv = JsonAsCsv(name, *text);
    if (!csv)
        return Result::failure(csv.error());
    // JSON often writes all the numbers in one field, the bonus last.
    options.bonusMayBeLast = true;
    return PlanImportText(name, *csv, stored, today, eras, options);
}

QList<DrawingRecord> ImportPlan::additions() const
{
    QList<DrawingRecord> drawings;
    drawings.reserve(added());
    for (const PackedDrawing& row : newDrawings)
        drawings.append(row.drawing());
    return drawings;
}

Status StoreImport(const HistoryStore& store, const ImportPlan& plan)
{
    if (plan.newDrawings.empty())
        return Status();
    // The plan was made against the history as it was read; another writer may
    // have stored a drawing for one of its dates since. Under the write lock,
    // before anything is written, such a date refuses the whole import.
    const auto unchangedSincePlanned = [&store, &plan](const QList<DrawingRecord>& storedNow) {
        // Maps a Julian day to a place in storedNow. If a date is stored more than once the last
        // one wins, which is enough, since any stored drawing on a planned date refuses the
        // import.
        QHash<qint64, qsizetype> stored;
        stored.reserve(storedNow.size());
        for (qsizetype i = 0; i < storedNow.size(); ++i) {
            if (storedNow.at(i).GameDate.isValid())
                stored.insert(storedNow.at(i).GameDate.toJulianDay(), i);
        }
        QStringList changed;
        qsizetype count = 0;
        for (const PackedDrawing& row : plan.newDrawings) {
            // The numbers are not compared: a date stored meanwhile with the very same numbers
            // also counts as changed, because the plan no longer fits the history.
            const auto it = stored.constFind(row.day);
            if (it == stored.constEnd())
                continue;
            // Counting goes on after the fifth date while the details stop there. Eight such dates
            // give five descriptions and "and 3 more".
            if (++count <= 5) {
                const DrawingRecord& now = storedNow.at(*it);
                changed.append(QStringLiteral("line %1, %2: the history now holds %3, the file has %4")
                                   .arg(row.line)
                                   .arg(now.GameDate.toString(Qt::ISODate),
                                        NumbersText(now, plan.eras.rulesOn(now.GameDate)),
                                        NumbersText(row.drawing(), plan.eras.rulesOn(now.GameDate))));
            }
        }
        if (count == 0)
            return Status();
        if (count > 5)
            changed.append(QStringLiteral("and %1 more").arg(count - 5));
        return Status::failure(
            QStringLiteral("The history file \"%1\" was changed by another program after \"%2\" was checked: "
                           "%3 of the drawings to add %4 now stored.\n%5\nImport the file again for a report "
                           "on the history as it is now.")
                .arg(QDir::toNativeSeparators(store.databasePath()), QDir::toNativeSeparators(plan.path))
                .arg(count)
                .arg(count == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                .arg(changed.join(QLatin1Char('\n'))));
    };
    // The store asks for drawings by their place in the plan, so each is unpacked when needed and
    // no second list of full records is built.
    const Status stored = store.appendDrawings(
        plan.added(), [&plan](qsizetype i) { return plan.newDrawings[std::size_t(i)].drawing(); },
        unchangedSincePlanned);
    if (stored)
        return stored;
    // The store speaks of one drawing or of drawings in general; the import
    // says what became of the file's.
    QString message = stored.error();
    // The sentences must match the store's wording exactly. A message that ends otherwise is kept
    // whole and only gets the import's line added.
    for (const QString& sentence :
         {QStringLiteral("The drawing was not stored."), QStringLiteral("No drawing was stored.")}) {
        if (message.endsWith(sentence))
            message.chop(sentence.size());
    }
    // Removes the blank left in front of the sentence that was cut.
    message = message.trimmed();
    message += QLatin1Char('\n');
    message += plan.added() == 1
                   ? QStringLiteral("Nothing was imported: the new drawing was not stored.")
                   : QStringLiteral("Nothing was imported: none of the %1 new drawings was stored.")
                         .arg(QLocale().toString(plan.added()));
    return Status::failure(message);
}

// The present figure counts rows, including repeats within the file, although the text calls them
// drawings. Skipped lines are not mentioned here; SkippedLinesText reports them.
QString ImportSummaryText(const ImportPlan& plan, const QLocale& locale)
{
    auto drawings = [&](qsizetype n) {
        return n == 1 ? QStringLiteral("1 drawing") : QStringLiteral("%1 drawings").arg(locale.toString(n));
    };
    auto lines = [&](qsizetype n) {
        return n == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(locale.toString(n));
    };
    if (plan.refused.isEmpty())
        return QStringLiteral("%1 will be added, %2 already present, and no line was refused.")
            .arg(drawings(plan.added()), drawings(plan.present));
    // One entry of refused counts as one line, so a conflicting row that runs over three lines
    // adds 1.
    return QStringLiteral("%1 will be added, %2 already present, %3 refused.")
        .arg(drawings(plan.added()), drawings(plan.present), lines(plan.refused.size()));
}

QString SkippedLinesText(const ImportPlan& plan, const QLocale& locale)
{
    if (plan.skipped.isEmpty())
        return QString();
    if (plan.skipped.size() == 1)
        return QStringLiteral(
                   "Line %1 comes before the header or the first drawing and is neither, so it was "
                   "skipped: \"%2\".")
            .arg(locale.toString(plan.skipped.constFirst().line), plan.skipped.constFirst().text);
    QStringList numbers;
    for (const RefusedLine& line : plan.skipped)
        numbers.append(locale.toString(line.line));
    return QStringLiteral(
               "Lines %1 come before the header or the first drawing and are neither, so they were "
               "skipped.")
        .arg(numbers.join(QStringLiteral(", ")));
}

} // namespace lumo
