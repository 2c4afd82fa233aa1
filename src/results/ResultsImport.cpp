#include "ResultsImport.h"

#include "DrawingNumbers.h"
#include "EntryChecks.h"
#include "GameRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

namespace lumo {

namespace {

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

QByteArrayView Trimmed(QByteArrayView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && IsBlank(text[from]))
        ++from;
    while (to > from && IsBlank(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

// A run of digits as a number; -1 when the text is empty, holds anything else
// or is too long to mean a ball or a date part.
int Digits(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 9)
        return -1;
    int value = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// ---- Lines ----------------------------------------------------------------

// Reads a file line by line into one reused buffer, so that reading costs no
// memory beyond a line whatever the file's size.
class LineReader
{
public:
    enum class Result
    {
        Line,
        End,
        TooLong,
        Failed
    };

    explicit LineReader(QFile& file) : m_file(file), m_buffer(ImportLineMaxBytes + 3, '\0') {}

    Result next()
    {
        if (m_file.atEnd())
            return Result::End;
        const qint64 read = m_file.readLine(m_buffer.data(), qint64(m_buffer.size()));
        if (read < 0)
            return m_file.atEnd() ? Result::End : Result::Failed;
        ++m_number;
        qsizetype size = qsizetype(read);
        const bool ended = size > 0 && m_buffer[size - 1] == '\n';
        if (!ended && !m_file.atEnd())
            return Result::TooLong;
        if (ended)
            --size;
        if (size > 0 && m_buffer[size - 1] == '\r')
            --size;
        if (size > ImportLineMaxBytes)
            return Result::TooLong;
        m_line = QByteArrayView(m_buffer.data(), size);
        if (m_number == 1 && m_line.startsWith("\xEF\xBB\xBF"))
            m_line = m_line.sliced(3);
        return Result::Line;
    }

    QByteArrayView line() const { return m_line; }
    int number() const { return m_number; }

private:
    QFile& m_file;
    std::vector<char> m_buffer;
    QByteArrayView m_line;
    int m_number = 0;
};

// Control characters other than blanks and line ends do not occur in text.
bool IsBinary(QByteArrayView line)
{
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\r' && c != '\f' && c != '\v')
            return true;
    }
    return false;
}

// ---- Fields ---------------------------------------------------------------

// The fields of one line, unquoted into one reused buffer.
class FieldSplitter
{
public:
    bool split(QByteArrayView line, char separator)
    {
        m_text.clear();
        m_spans.clear();
        const qsizetype end = line.size();
        qsizetype pos = 0;
        bool closed = true;
        for (;;) {
            const qsizetype start = qsizetype(m_text.size());
            while (pos < end && line[pos] != separator && IsBlank(line[pos]))
                ++pos;
            if (pos < end && line[pos] == '"') {
                ++pos;
                closed = false;
                while (pos < end) {
                    if (line[pos] == '"') {
                        if (pos + 1 < end && line[pos + 1] == '"') {
                            m_text.push_back('"');
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        closed = true;
                        break;
                    }
                    m_text.push_back(line[pos++]);
                }
            }
            while (pos < end && line[pos] != separator)
                m_text.push_back(line[pos++]);
            const QByteArrayView field =
                Trimmed(QByteArrayView(m_text.data() + start, qsizetype(m_text.size()) - start));
            m_spans.push_back({start + (field.data() - (m_text.data() + start)), field.size()});
            if (!closed)
                return false;
            if (pos >= end)
                return true;
            ++pos; // the separator
        }
    }

    // The number of fields, without empty ones at the end of the line.
    qsizetype count() const
    {
        qsizetype n = qsizetype(m_spans.size());
        while (n > 0 && m_spans[std::size_t(n - 1)].size == 0)
            --n;
        return n;
    }
    QByteArrayView field(qsizetype i) const
    {
        const Span& span = m_spans[std::size_t(i)];
        return QByteArrayView(m_text.data() + span.start, span.size);
    }

private:
    struct Span
    {
        qsizetype start;
        qsizetype size;
    };
    std::vector<char> m_text;
    std::vector<Span> m_spans;
};

// ---- Columns --------------------------------------------------------------

struct Columns
{
    bool numbersColumn = false; // the main numbers in one column, separated by blanks
    qsizetype date = 0;
    qsizetype numbers = -1;
    qsizetype bonus = -1;
    qsizetype needed = 7; // fields a row must have
};

QByteArray Lowered(QByteArrayView text)
{
    QByteArray lowered = text.toByteArray();
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lowered;
}

// A first line is a header when none of its fields is a date and one of them
// reads like a column name of a results file.
bool IsHeader(const FieldSplitter& fields)
{
    static const char* const words[] = {"date", "ball", "lumo", "bonus", "number", "draw", "winning"};
    bool named = false;
    for (qsizetype i = 0; i < fields.count(); ++i) {
        if (ParseImportDate(fields.field(i)).isValid())
            return false;
        const QByteArray name = Lowered(fields.field(i));
        for (const char* word : words)
            named = named || name.contains(word);
    }
    return named;
}

// The columns a header names; an empty message when they are usable.
QString ColumnsFromHeader(const FieldSplitter& fields, Columns& columns)
{
    qsizetype date = -1, winning = -1, numbers = -1, bonus = -1;
    for (qsizetype i = 0; i < fields.count(); ++i) {
        const QByteArray name = Lowered(fields.field(i));
        const bool isBonus = name.contains("lumo") || name.contains("bonus");
        if (date < 0 && name.contains("date"))
            date = i;
        else if (winning < 0 && !isBonus && name.contains("winning"))
            winning = i;
        else if (numbers < 0 && !isBonus && name.contains("numbers"))
            numbers = i;
        else if (bonus < 0 && isBonus)
            bonus = i;
    }
    if (winning >= 0)
        numbers = winning;
    if (numbers >= 0) {
        if (date < 0)
            return QStringLiteral("names no date column (such as \"Draw Date\")");
        if (bonus < 0)
            return QStringLiteral("names no Lumo Ball column (such as \"Lumo Ball\" or \"Bonus\")");
        columns.numbersColumn = true;
        columns.date = date;
        columns.numbers = numbers;
        columns.bonus = bonus;
        columns.needed = std::max({date, numbers, bonus}) + 1;
        return QString();
    }
    if (fields.count() == 7)
        return QString(); // date, five main numbers, Lumo Ball
    return QStringLiteral("names neither a column of the five main numbers (such as \"Winning Numbers\") nor "
                          "seven columns (date, five main numbers, Lumo Ball)");
}

// ---- Rows -----------------------------------------------------------------

quint64 KeyOf(const PackedDrawing& row)
{
    const int mains[5] = {row.balls[0], row.balls[1], row.balls[2], row.balls[3], row.balls[4]};
    return NumbersKey(mains, row.balls[5]);
}

QString Quoted(QByteArrayView text)
{
    return QLatin1Char('"') + QString::fromUtf8(text) + QLatin1Char('"');
}

// The name of a ball in a reason: "ball 1" .. "ball 5", or "Lumo Ball" for 0.
QString BallName(int position)
{
    return position == 0 ? QStringLiteral("Lumo Ball") : QStringLiteral("ball %1").arg(position);
}

// A ball's text as a whole number; an empty message when it is one within range.
// position names the ball in the message (0 for the Lumo Ball).
QString ReadBall(QByteArrayView text, int position, int highest, int& value)
{
    QByteArrayView digits = text;
    const bool negative = digits.startsWith('-');
    if (negative || digits.startsWith('+'))
        digits = digits.sliced(1);
    value = Digits(digits);
    if (value < 0)
        return QStringLiteral("%1: %2 is not a whole number").arg(BallName(position), Quoted(text));
    if (negative)
        value = -value;
    if (value < 1 || value > highest)
        return QStringLiteral("%1: %2 is not from 1 to %3").arg(BallName(position)).arg(value).arg(highest);
    return QString();
}

// Checks one row as the entry window checks a drawing: the date, the five main
// numbers, the Lumo Ball, then repeated main numbers. An empty message when it
// passes.
QString CheckRow(const FieldSplitter& fields, const Columns& columns, QDate today, PackedDrawing& row)
{
    const qsizetype count = fields.count();
    if (!columns.numbersColumn && count != columns.needed)
        return QStringLiteral("expected 7 fields (date, five main numbers, Lumo Ball), found %1").arg(count);
    if (columns.numbersColumn && count < columns.needed)
        return QStringLiteral("expected at least %1 fields, found %2").arg(columns.needed).arg(count);

    const QByteArrayView dateText = fields.field(columns.date);
    const QDate date = ParseImportDate(dateText);
    if (!date.isValid())
        return QStringLiteral("%1 is not a date (YYYY-MM-DD, M/D/YYYY or MM/DD/YYYY)").arg(Quoted(dateText));
    switch (CheckDrawingDate(date, today)) {
    case DateVerdict::LaterThanToday:
        return QStringLiteral("the date is later than today");
    case DateVerdict::BeforeFirstYear:
        return QStringLiteral("the date is before %1, the game's first possible year").arg(FirstDrawingYear);
    case DateVerdict::NotDrawingDay:
        return QStringLiteral("the date is not a Tuesday or a Friday");
    case DateVerdict::Accepted:
        break;
    }

    std::array<QByteArrayView, MainBallCount> mains;
    if (columns.numbersColumn) {
        const QByteArrayView list = fields.field(columns.numbers);
        qsizetype found = 0;
        qsizetype pos = 0;
        while (pos < list.size()) {
            while (pos < list.size() && IsBlank(list[pos]))
                ++pos;
            const qsizetype start = pos;
            while (pos < list.size() && !IsBlank(list[pos]))
                ++pos;
            if (pos > start) {
                if (found < MainBallCount)
                    mains[std::size_t(found)] = list.sliced(start, pos - start);
                ++found;
            }
        }
        if (found != MainBallCount)
            return QStringLiteral("expected five main numbers separated by blanks, found %1").arg(found);
    } else {
        for (int k = 0; k < MainBallCount; ++k)
            mains[std::size_t(k)] = fields.field(1 + k);
    }

    int values[6] = {};
    for (int k = 0; k < MainBallCount; ++k) {
        if (QString problem = ReadBall(mains[std::size_t(k)], k + 1, MainNumberMax, values[k]);
            !problem.isEmpty())
            return problem;
    }
    const QByteArrayView bonusText = fields.field(columns.numbersColumn ? columns.bonus : 6);
    if (QString problem = ReadBall(bonusText, 0, BonusNumberMax, values[5]); !problem.isEmpty())
        return problem;
    for (int i = 0; i < MainBallCount; ++i) {
        for (int j = i + 1; j < MainBallCount; ++j) {
            if (values[i] == values[j])
                return QStringLiteral("the main number %1 is repeated").arg(values[i]);
        }
    }

    row.day = qint32(date.toJulianDay());
    for (int k = 0; k < 6; ++k)
        row.balls[std::size_t(k)] = quint8(values[k]);
    return QString();
}

// The texts of the given lines (sorted), read again from the file.
QHash<int, QString> LineTexts(const QString& path, const QList<int>& lines)
{
    QHash<int, QString> texts;
    QFile file(path);
    if (lines.isEmpty() || !file.open(QIODevice::ReadOnly))
        return texts;
    LineReader reader(file);
    qsizetype next = 0;
    while (next < lines.size() && reader.next() == LineReader::Result::Line) {
        if (reader.number() == lines.at(next)) {
            texts.insert(reader.number(), QString::fromUtf8(reader.line()));
            ++next;
        }
    }
    return texts;
}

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
void Resolve(std::vector<PackedDrawing>& rows, const QList<DrawingRecord>& stored, ImportPlan& plan,
             QList<int>& conflictLines, QList<QString>& conflictReasons)
{
    std::sort(rows.begin(), rows.end(), [](const PackedDrawing& a, const PackedDrawing& b) {
        return a.day != b.day ? a.day < b.day : a.line < b.line;
    });
    std::vector<StoredDay> days;
    days.reserve(std::size_t(stored.size()));
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored.at(i).GameDate.isValid())
            days.push_back({qint32(stored.at(i).GameDate.toJulianDay()), i});
    }
    std::stable_sort(days.begin(), days.end(),
                     [](const StoredDay& a, const StoredDay& b) { return a.day < b.day; });

    std::size_t kept = 0;
    std::size_t first = 0;
    while (first < rows.size()) {
        std::size_t last = first + 1;
        while (last < rows.size() && rows[last].day == rows[first].day)
            ++last;
        const quint64 key = KeyOf(rows[first]);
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
                conflictLines.append(rows[i].line);
                conflictReasons.append(
                    QStringLiteral("conflicts with line %1, which has other numbers for this date")
                        .arg(rows[differing].line));
            }
        } else {
            const auto range =
                std::equal_range(days.begin(), days.end(), StoredDay{rows[first].day, 0},
                                 [](const StoredDay& a, const StoredDay& b) { return a.day < b.day; });
            const DrawingRecord drawing = rows[first].drawing();
            bool present = false;
            for (auto it = range.first; it != range.second && !present; ++it)
                present = SameNumbers(stored.at(it->index), drawing);
            if (present) {
                plan.present += int(last - first);
            } else if (range.first != range.second) {
                const QString reason = QStringLiteral("conflicts with the drawing stored for this date (%1)")
                                           .arg(NumbersText(stored.at(range.first->index)));
                for (std::size_t i = first; i < last; ++i) {
                    conflictLines.append(rows[i].line);
                    conflictReasons.append(reason);
                }
            } else {
                rows[kept++] = rows[first];
                plan.present += int(last - first - 1);
            }
        }
        first = last;
    }
    rows.resize(kept);
}

} // namespace

QDate ParseImportDate(QByteArrayView text)
{
    const QByteArrayView date = Trimmed(text);
    if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
        const int year = Digits(date.sliced(0, 4)), month = Digits(date.sliced(5, 2)),
                  day = Digits(date.sliced(8, 2));
        return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
    }
    const qsizetype slash1 = date.indexOf('/');
    const qsizetype slash2 = slash1 < 0 ? -1 : date.sliced(slash1 + 1).indexOf('/');
    if (slash1 < 1 || slash1 > 2 || slash2 < 1 || slash2 > 2)
        return QDate();
    const QByteArrayView yearText = date.sliced(slash1 + slash2 + 2);
    if (yearText.size() != 4)
        return QDate();
    const int month = Digits(date.sliced(0, slash1)), day = Digits(date.sliced(slash1 + 1, slash2)),
              year = Digits(yearText);
    return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
}

char DetectSeparator(QByteArrayView line)
{
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted)
            comma += c == ',', semicolon += c == ';', tab += c == '\t';
    }
    if (semicolon > comma && semicolon >= tab)
        return ';';
    if (tab > comma && tab > semicolon)
        return '\t';
    return ',';
}

bool SplitFields(QByteArrayView line, char separator, QList<QByteArray>& fields)
{
    FieldSplitter splitter;
    const bool closed = splitter.split(line, separator);
    fields.clear();
    for (qsizetype i = 0; i < splitter.count(); ++i)
        fields.append(splitter.field(i).toByteArray());
    return closed;
}

Expected<ImportPlan> PlanImport(const QString& path, const QList<DrawingRecord>& stored, QDate today)
{
    using Result = Expected<ImportPlan>;
    const QFileInfo info(path);
    if (!info.exists())
        return Result::failure(QStringLiteral("The file \"%1\" was not found.").arg(Native(path)));
    if (info.isDir())
        return Result::failure(QStringLiteral("\"%1\" is a folder, not a results file.").arg(Native(path)));
    if (info.size() > ImportFileMaxBytes)
        return Result::failure(
            QStringLiteral(
                "The file \"%1\" is too large to import (%2 MB; a results file has at most %3 MB).")
                .arg(Native(path))
                .arg(double(info.size()) / (1024.0 * 1024.0), 0, 'f', 1)
                .arg(ImportFileMaxBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure(
            QStringLiteral("The file \"%1\" cannot be read: %2").arg(Native(path), file.errorString()));
    if (file.peek(2) == "\xFF\xFE" || file.peek(2) == "\xFE\xFF")
        return Result::failure(QStringLiteral("The file \"%1\" is UTF-16 text. Save it as UTF-8 (or plain "
                                              "text) and import it again.")
                                   .arg(Native(path)));

    ImportPlan plan;
    plan.path = path;
    LineReader reader(file);
    FieldSplitter fields;
    Columns columns;
    char separator = ',';
    bool started = false;
    bool header = false;
    std::vector<PackedDrawing> rows;
    // A drawing takes 16 bytes and its line at least 20, so this is less than
    // the file's size and seldom grows.
    rows.reserve(std::size_t(info.size() / 20 + 1));

    for (;;) {
        const LineReader::Result read = reader.next();
        if (read == LineReader::Result::End)
            break;
        if (read == LineReader::Result::Failed)
            return Result::failure(QStringLiteral("The file \"%1\" could not be read to the end: %2")
                                       .arg(Native(path), file.errorString()));
        if (read == LineReader::Result::TooLong)
            return Result::failure(
                QStringLiteral("Line %1 of \"%2\" is longer than %3 characters: this is not a results file.")
                    .arg(reader.number())
                    .arg(Native(path))
                    .arg(ImportLineMaxBytes));
        const QByteArrayView line = reader.line();
        if (IsBinary(line))
            return Result::failure(
                QStringLiteral("The file \"%1\" is not a text file (line %2 holds binary data).")
                    .arg(Native(path))
                    .arg(reader.number()));
        if (Trimmed(line).isEmpty())
            continue;
        if (!started) {
            started = true;
            separator = DetectSeparator(line);
            fields.split(line, separator);
            if (IsHeader(fields)) {
                header = true;
                if (const QString problem = ColumnsFromHeader(fields, columns); !problem.isEmpty())
                    return Result::failure(QStringLiteral("The header on line %1 of \"%2\" %3.")
                                               .arg(reader.number())
                                               .arg(Native(path), problem));
                continue;
            }
        }
        QString reason;
        PackedDrawing row;
        if (!fields.split(line, separator))
            reason = QStringLiteral("a quoted field is not closed");
        else if (fields.count() == 0)
            continue; // separators only
        else
            reason = CheckRow(fields, columns, today, row);
        if (reason.isEmpty()) {
            row.line = reader.number();
            rows.push_back(row);
        } else {
            plan.refused.append({reader.number(), reason, QString::fromUtf8(line)});
        }
    }

    if (!started)
        return Result::failure(QStringLiteral("The file \"%1\" is empty.").arg(Native(path)));
    if (header && rows.empty() && plan.refused.isEmpty())
        return Result::failure(
            QStringLiteral("The file \"%1\" holds only a header line and no drawings.").arg(Native(path)));

    QList<int> conflictLines;
    QList<QString> conflictReasons;
    Resolve(rows, stored, plan, conflictLines, conflictReasons);
    plan.newDrawings = std::move(rows);
    if (!conflictLines.isEmpty()) {
        QList<int> sorted = conflictLines;
        std::sort(sorted.begin(), sorted.end());
        const QHash<int, QString> texts = LineTexts(path, sorted);
        for (qsizetype i = 0; i < conflictLines.size(); ++i)
            plan.refused.append(
                {conflictLines.at(i), conflictReasons.at(i), texts.value(conflictLines.at(i))});
        std::sort(plan.refused.begin(), plan.refused.end(),
                  [](const RefusedLine& a, const RefusedLine& b) { return a.line < b.line; });
    }
    return plan;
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
        QHash<qint64, qsizetype> stored;
        stored.reserve(storedNow.size());
        for (qsizetype i = 0; i < storedNow.size(); ++i) {
            if (storedNow.at(i).GameDate.isValid())
                stored.insert(storedNow.at(i).GameDate.toJulianDay(), i);
        }
        QStringList changed;
        qsizetype count = 0;
        for (const PackedDrawing& row : plan.newDrawings) {
            const auto it = stored.constFind(row.day);
            if (it == stored.constEnd())
                continue;
            if (++count <= 5) {
                const DrawingRecord& now = storedNow.at(*it);
                changed.append(QStringLiteral("line %1, %2: the history now holds %3, the file has %4")
                                   .arg(row.line)
                                   .arg(now.GameDate.toString(Qt::ISODate), NumbersText(now),
                                        NumbersText(row.drawing())));
            }
        }
        if (count == 0)
            return Status();
        if (count > 5)
            changed.append(QStringLiteral("and %1 more").arg(count - 5));
        return Status::failure(
            QStringLiteral("The history file \"%1\" was changed by another program after \"%2\" was checked: "
                           "%3 of the drawings to add %4 now stored.\n%5\nNo drawing was stored. Import the "
                           "file again for a report on the history as it is now.")
                .arg(QDir::toNativeSeparators(store.databasePath()), QDir::toNativeSeparators(plan.path))
                .arg(count)
                .arg(count == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                .arg(changed.join(QLatin1Char('\n'))));
    };
    return store.AppendDrawings(
        plan.added(), [&plan](qsizetype i) { return plan.newDrawings[std::size_t(i)].drawing(); },
        unchangedSincePlanned);
}

QString ImportSummaryText(const ImportPlan& plan)
{
    auto drawings = [](qsizetype n) {
        return n == 1 ? QStringLiteral("1 drawing") : QStringLiteral("%1 drawings").arg(n);
    };
    auto lines = [](qsizetype n) {
        return n == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(n);
    };
    return QStringLiteral("%1 will be added, %2 already present, %3 refused.")
        .arg(drawings(plan.added()), drawings(plan.present), lines(plan.refused.size()));
}

} // namespace lumo
