#include "ResultsImport.h"

#include "DrawingNumbers.h"
#include "EntryChecks.h"
#include "GameRules.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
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

// Blanks and the line ends a quoted field may hold.
bool IsSpace(char c)
{
    return IsBlank(c) || c == '\r' || c == '\n';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

QByteArrayView Trimmed(QByteArrayView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && IsSpace(text[from]))
        ++from;
    while (to > from && IsSpace(text[to - 1]))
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

// The lines of a file's bytes, each ended by LF, CRLF or CR (or by the end of
// the file).
class LineCursor
{
public:
    explicit LineCursor(QByteArrayView bytes) : m_bytes(bytes) {}

    bool next()
    {
        if (m_next >= m_bytes.size())
            return false;
        const char* data = m_bytes.data();
        const qsizetype size = m_bytes.size();
        qsizetype end = m_next;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        m_start = m_next;
        m_size = end - m_next;
        m_ending = end == size ? 0 : (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? 2 : 1;
        m_next = end + m_ending;
        ++m_number;
        return true;
    }

    QByteArrayView line() const { return m_bytes.sliced(m_start, m_size); }
    QByteArrayView ending() const { return m_bytes.sliced(m_start + m_size, m_ending); }
    qsizetype start() const { return m_start; }
    qsizetype end() const { return m_start + m_size; }
    int number() const { return m_number; }

private:
    QByteArrayView m_bytes;
    qsizetype m_next = 0;
    qsizetype m_start = 0;
    qsizetype m_size = 0;
    qsizetype m_ending = 0;
    int m_number = 0;
};

// The text of the lines from..to of the file as one line: the line ends
// between them become blanks.
QString OneLine(QByteArrayView text)
{
    QByteArray line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        line.append(c == '\r' || c == '\n' ? ' ' : c);
    }
    return QString::fromUtf8(line);
}

// Control characters other than blanks do not occur in text.
bool IsBinary(QByteArrayView line)
{
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\f' && c != '\v')
            return true;
    }
    return false;
}

// ---- Fields ---------------------------------------------------------------

// The fields of one row, each trimmed, kept in one reused buffer.
class Fields
{
public:
    void clear()
    {
        m_text.clear();
        m_spans.clear();
    }

    void add(QByteArrayView field)
    {
        const QByteArrayView trimmed = Trimmed(field);
        m_spans.push_back({qsizetype(m_text.size()), trimmed.size()});
        m_text.insert(m_text.end(), trimmed.begin(), trimmed.end());
    }

    // Splits one line by itself (quotes removed, "" inside quotes is one
    // quote); false when a quoted field is not closed on the line.
    bool split(QByteArrayView line, char separator)
    {
        clear();
        const qsizetype end = line.size();
        qsizetype pos = 0;
        bool closed = true;
        std::vector<char> field;
        for (;;) {
            field.clear();
            while (pos < end && line[pos] != separator && IsBlank(line[pos]))
                ++pos;
            if (pos < end && line[pos] == '"') {
                ++pos;
                closed = false;
                while (pos < end) {
                    if (line[pos] == '"') {
                        if (pos + 1 < end && line[pos + 1] == '"') {
                            field.push_back('"');
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        closed = true;
                        break;
                    }
                    field.push_back(line[pos++]);
                }
            }
            while (pos < end && line[pos] != separator)
                field.push_back(line[pos++]);
            add(QByteArrayView(field.data(), qsizetype(field.size())));
            if (!closed)
                return false;
            if (pos >= end)
                return true;
            ++pos; // the separator
        }
    }

    // The number of fields, without empty ones at the end of the row.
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
    enum class Shape
    {
        Seven,         // date, five main numbers, Lumo Ball
        NumbersColumn, // the main numbers in one column, separated by blanks
        BallColumns,   // one column for each main number
    };
    Shape shape = Shape::Seven;
    bool headed = false; // Seven under a header: a row has exactly seven fields
    qsizetype date = 0;
    qsizetype numbers = -1;
    std::array<qsizetype, MainBallCount> balls{1, 2, 3, 4, 5};
    qsizetype bonus = 6;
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

qsizetype NonEmptyFields(const Fields& fields)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < fields.count(); ++i)
        n += fields.field(i).isEmpty() ? 0 : 1;
    return n;
}

// A header is a line of two or more names, none of them a date, one of which
// reads like a column name of a results file.
bool IsHeader(const Fields& fields)
{
    static const char* const words[] = {"date", "ball", "lumo", "bonus", "number", "draw", "winning"};
    if (NonEmptyFields(fields) < 2)
        return false;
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

// Which main number a column name such as "Ball 1", "Number 3" or "Winning
// Number #5" names (1 to 5); 0 for any other name.
int BallColumn(const QByteArray& lowered)
{
    QByteArray name;
    for (char c : lowered) {
        if ((c >= 'a' && c <= 'z') || IsDigit(c))
            name.append(c);
    }
    if (name.size() < 2 || name.back() < '1' || name.back() > '0' + MainBallCount)
        return 0;
    const QByteArrayView word = QByteArrayView(name).chopped(1);
    static const char* const words[] = {"ball", "number", "mainball", "mainnumber", "winningnumber"};
    for (const char* known : words) {
        if (word == known)
            return name.back() - '0';
    }
    return 0;
}

// The columns a header names; an empty message when they are usable.
QString ColumnsFromHeader(const Fields& fields, Columns& columns)
{
    qsizetype date = -1, winning = -1, numbers = -1, bonus = -1;
    std::array<qsizetype, MainBallCount> balls;
    balls.fill(-1);
    for (qsizetype i = 0; i < fields.count(); ++i) {
        const QByteArray name = Lowered(fields.field(i));
        const bool isBonus = name.contains("lumo") || name.contains("bonus");
        const int ball = isBonus ? 0 : BallColumn(name);
        if (date < 0 && name.contains("date"))
            date = i;
        else if (ball > 0 && balls[std::size_t(ball - 1)] < 0)
            balls[std::size_t(ball - 1)] = i;
        else if (winning < 0 && !isBonus && name.contains("winning"))
            winning = i;
        else if (numbers < 0 && !isBonus && name.contains("numbers"))
            numbers = i;
        else if (bonus < 0 && isBonus)
            bonus = i;
    }
    if (winning >= 0)
        numbers = winning;
    const bool ballColumns = std::all_of(balls.begin(), balls.end(), [](qsizetype i) { return i >= 0; });
    // "date,ball1,...,ball5,lumoball", our own export, is the seven-column shape.
    const bool seven = fields.count() == 7 && date == 0 && bonus == 6 &&
                       balls == std::array<qsizetype, MainBallCount>{1, 2, 3, 4, 5};
    if (numbers >= 0 || (ballColumns && !seven)) {
        if (date < 0)
            return QStringLiteral("names no date column (such as \"Draw Date\")");
        if (bonus < 0)
            return QStringLiteral("names no Lumo Ball column (such as \"Lumo Ball\" or \"Bonus\")");
        columns.shape = numbers >= 0 ? Columns::Shape::NumbersColumn : Columns::Shape::BallColumns;
        columns.date = date;
        columns.numbers = numbers;
        columns.balls = balls;
        columns.bonus = bonus;
        columns.needed = std::max({date, bonus, numbers, *std::max_element(balls.begin(), balls.end())}) + 1;
        return QString();
    }
    if (fields.count() == 7) {
        columns.headed = true; // date, five main numbers, Lumo Ball
        return QString();
    }
    return QStringLiteral(
        "names neither a column of the five main numbers (such as \"Winning Numbers\"), nor a "
        "column for each of them (\"Ball 1\" to \"Ball 5\"), nor seven columns (date, five main "
        "numbers, Lumo Ball)");
}

// What a line above the header or the first drawing is.
enum class Leading
{
    Header,
    Drawing, // or a row meant as one: it is checked and refused when it is not
    Title,   // neither: one name, or text without a date or a ball's number
};

Leading Classify(const Fields& fields)
{
    if (IsHeader(fields))
        return Leading::Header;
    bool number = false;
    for (qsizetype i = 0; i < fields.count(); ++i) {
        if (ParseImportDate(fields.field(i)).isValid())
            return Leading::Drawing;
        const int value = Digits(fields.field(i));
        number = number || (value >= 1 && value <= MainNumberMax);
    }
    return NonEmptyFields(fields) <= 1 || !number ? Leading::Title : Leading::Drawing;
}

// At most this many title lines are skipped; a file that starts with more is
// read from its first line.
constexpr int MaxTitleLines = 10;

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
QString CheckRow(const Fields& fields, const Columns& columns, QDate today, PackedDrawing& row)
{
    using Shape = Columns::Shape;
    const qsizetype count = fields.count();
    if (columns.shape == Shape::Seven && (columns.headed ? count != 7 : count < 7))
        return QStringLiteral("expected 7 fields (date, five main numbers, Lumo Ball), found %1").arg(count);
    if (count < columns.needed)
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
    if (columns.shape == Shape::NumbersColumn) {
        const QByteArrayView list = fields.field(columns.numbers);
        qsizetype found = 0;
        qsizetype pos = 0;
        while (pos < list.size()) {
            while (pos < list.size() && IsSpace(list[pos]))
                ++pos;
            const qsizetype start = pos;
            while (pos < list.size() && !IsSpace(list[pos]))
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
            mains[std::size_t(k)] = fields.field(columns.balls[std::size_t(k)]);
    }

    int values[6] = {};
    for (int k = 0; k < MainBallCount; ++k) {
        if (QString problem = ReadBall(mains[std::size_t(k)], k + 1, MainNumberMax, values[k]);
            !problem.isEmpty())
            return problem;
    }
    if (QString problem = ReadBall(fields.field(columns.bonus), 0, BonusNumberMax, values[5]);
        !problem.isEmpty())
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

// ---- Reading the file -----------------------------------------------------

// Splits rows into fields as they are fed, a line at a time with its line
// end: separators, quotes ("" inside quotes is one quote, blanks before an
// opening quote are dropped), line ends inside quotes, which continue the row
// on the next line. A row ends at a line end outside quotes; a line end with
// nothing before it is no row. Written out rather than taken from a library:
// libcsv, tried here, took about a fifth longer over a 100,000-line file.
class RowSplitter
{
public:
    void setSeparator(char separator) { m_separator = separator; }
    bool inQuotes() const { return m_quoted; }
    void reset()
    {
        m_quoted = m_quote = m_begun = false;
        m_field.clear();
    }

    // Feeds text, calling endRow() after each whole row has gone into fields.
    template <typename EndRow> void feed(QByteArrayView text, Fields& fields, EndRow endRow)
    {
        if (!m_quoted && !m_begun && m_field.empty() && !text.contains('"')) {
            // Most lines: no quotes, so each field goes in as it stands.
            qsizetype start = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const char c = text[i];
                if (c == m_separator) {
                    fields.add(text.sliced(start, i - start));
                    m_begun = true;
                    start = i + 1;
                } else if (c == '\n' || c == '\r') {
                    if (m_begun || i > start) {
                        fields.add(text.sliced(start, i - start));
                        m_begun = false;
                        endRow();
                    }
                    start = i + 1;
                }
            }
            m_field.assign(text.begin() + start, text.end());
            return;
        }
        for (const char c : text) {
            if (m_quoted) {
                if (m_quote) {
                    m_quote = false;
                    if (c == '"') {
                        m_field.push_back('"');
                        continue;
                    }
                    m_quoted = false; // the closing quote: c is read below
                } else {
                    if (c == '"')
                        m_quote = true;
                    else
                        m_field.push_back(c);
                    continue;
                }
            }
            if (c == m_separator) {
                endField(fields);
            } else if (c == '\n' || c == '\r') {
                if (m_begun || !m_field.empty()) {
                    endField(fields);
                    m_begun = false;
                    endRow();
                }
            } else if (c == '"' && std::all_of(m_field.begin(), m_field.end(), IsBlank)) {
                m_field.clear();
                m_quoted = m_begun = true;
            } else {
                m_field.push_back(c);
            }
        }
    }

    // Ends a row the file ends inside quotes.
    template <typename EndRow> void finish(Fields& fields, EndRow endRow)
    {
        endField(fields);
        reset();
        endRow();
    }

private:
    void endField(Fields& fields)
    {
        fields.add(QByteArrayView(m_field.data(), qsizetype(m_field.size())));
        m_field.clear();
        m_begun = true; // the row has a field
    }

    char m_separator = ',';
    bool m_quoted = false; // inside quotes
    bool m_quote = false;  // a quote inside quotes, closing or the first of ""
    bool m_begun = false;  // the row has begun: a field has ended or a quote opened
    std::vector<char> m_field;
};

// Reads the rows of a file's bytes, fed to a RowSplitter line by line, so that
// every row knows the line it starts on and no line or row grows without
// bound.
class RowReader
{
public:
    RowReader(const QString& path, QByteArrayView bytes, QDate today, ImportPlan& plan,
              std::vector<PackedDrawing>& rows)
        : m_path(path), m_bytes(bytes), m_today(today), m_plan(plan), m_rows(rows)
    {
    }

    // Reads the whole file; a failure's message when it cannot be imported.
    QString read()
    {
        QString failure = readFrom(false);
        if (failure.isEmpty() && !m_started && !m_titles.isEmpty())
            failure = rereadFromFirstTitle();
        return failure;
    }

    bool started() const { return m_started; }
    bool header() const { return m_header; }

private:
    // Reads from the cursor's place. force: the first row found starts the
    // file, whatever it is (after too many title lines, or when no header or
    // drawing follows them).
    QString readFrom(bool force)
    {
        m_force = force;
        while (m_lines.next()) {
            const QByteArrayView line = m_lines.line();
            if (line.size() > ImportLineMaxBytes)
                return QStringLiteral(
                           "Line %1 of \"%2\" is longer than %3 characters: this is not a results file.")
                    .arg(m_lines.number())
                    .arg(Native(m_path))
                    .arg(ImportLineMaxBytes);
            if (IsBinary(line))
                return QStringLiteral("The file \"%1\" is not a text file (line %2 holds binary data).")
                    .arg(Native(m_path))
                    .arg(m_lines.number());
            if (!m_open) {
                if (Trimmed(line).isEmpty())
                    continue;
                m_open = true;
                m_recordLine = m_lines.number();
                m_recordStart = m_lines.start();
                m_fields.clear();
                // Until the file has started, each row may be a title with a
                // separator of its own.
                if (!m_started)
                    m_splitter.setSeparator(DetectSeparator(line));
            }
            // The line with its line end in one piece; the last line ends here.
            const qsizetype ending = m_lines.ending().size();
            if (ending > 0) {
                feed(m_bytes.sliced(m_lines.start(), line.size() + ending));
            } else {
                feed(line);
                feed("\n");
            }
            if (!m_failure.isEmpty())
                return m_failure;
            if (m_restart)
                return QString();
            if (m_open && m_lines.end() - m_recordStart > ImportLineMaxBytes)
                return QStringLiteral(
                           "The quoted field that starts on line %1 of \"%2\" is not closed within %3 "
                           "characters: this is not a results file.")
                    .arg(m_recordLine)
                    .arg(Native(m_path))
                    .arg(ImportLineMaxBytes);
        }
        if (m_open) {
            // A quote opened and never closed: the row ends with the file.
            m_unclosed = true;
            m_splitter.finish(m_fields, [this] { row(); });
            m_unclosed = false;
        }
        return m_failure;
    }

    QString rereadFromFirstTitle()
    {
        const int line = m_titles.constFirst().line;
        m_titles.clear();
        m_lines = LineCursor(m_bytes);
        while (m_lines.number() < line - 1)
            m_lines.next();
        m_splitter.reset();
        m_open = false;
        m_restart = false;
        return readFrom(true);
    }

    void feed(QByteArrayView text)
    {
        m_splitter.feed(text, m_fields, [this] { row(); });
    }

    // A whole row has been read: the fields of the lines from m_recordLine to
    // the cursor's.
    void row()
    {
        m_open = false;
        if (!m_failure.isEmpty() || m_restart || m_fields.count() == 0)
            return; // separators only
        if (!m_started && !startsHere())
            return;
        PackedDrawing drawing;
        const QString reason = m_unclosed ? QStringLiteral("a quoted field is not closed")
                                          : CheckRow(m_fields, m_columns, m_today, drawing);
        if (reason.isEmpty()) {
            drawing.line = m_recordLine;
            drawing.moreLines = quint16(std::min(m_lines.number() - m_recordLine, 0xffff));
            m_rows.push_back(drawing);
        } else {
            m_plan.refused.append({m_recordLine, reason, recordText()});
        }
    }

    // Whether the file starts with the row just read (a header or a drawing);
    // false for a title above them, which is put aside. For a header, reads
    // the columns it names.
    bool startsHere()
    {
        const Leading kind = Classify(m_fields);
        if (kind == Leading::Title && !m_force) {
            if (m_titles.size() < MaxTitleLines) {
                m_titles.append(
                    {m_recordLine,
                     QStringLiteral("comes before the header or the first drawing and is neither"),
                     recordText()});
            } else {
                m_restart = true;
            }
            return false;
        }
        m_started = true;
        m_plan.skipped = m_titles;
        m_titles.clear();
        if (kind != Leading::Header)
            return true;
        m_header = true;
        if (const QString problem = ColumnsFromHeader(m_fields, m_columns); !problem.isEmpty())
            m_failure = QStringLiteral("The header on line %1 of \"%2\" %3.")
                            .arg(m_recordLine)
                            .arg(Native(m_path), problem);
        return false;
    }

    QString recordText() const
    {
        return OneLine(m_bytes.sliced(m_recordStart, m_lines.end() - m_recordStart));
    }

    const QString& m_path;
    QByteArrayView m_bytes;
    QDate m_today;
    ImportPlan& m_plan;
    std::vector<PackedDrawing>& m_rows;
    RowSplitter m_splitter;
    LineCursor m_lines{m_bytes};
    Fields m_fields;
    Columns m_columns;
    QList<RefusedLine> m_titles; // title lines while the file has not started
    QString m_failure;
    int m_recordLine = 0;
    qsizetype m_recordStart = 0;
    bool m_open = false;     // a row has begun and not ended
    bool m_unclosed = false; // the row ends with the file inside quotes
    bool m_started = false;  // the header or the first drawing has been read
    bool m_header = false;
    bool m_force = false;
    bool m_restart = false; // too many title lines: read again from the first
};

// The texts of the given rows (by first line, sorted), from the file's bytes.
QList<QString> RowTexts(QByteArrayView bytes, const std::vector<std::pair<int, int>>& rows)
{
    QList<QString> texts;
    texts.reserve(qsizetype(rows.size()));
    LineCursor lines(bytes);
    for (const auto& [first, more] : rows) {
        while (lines.number() < first && lines.next()) {
        }
        const qsizetype start = lines.start();
        for (int i = 0; i < more && lines.next(); ++i) {
        }
        texts.append(OneLine(bytes.sliced(start, lines.end() - start)));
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
void Resolve(std::vector<PackedDrawing>& rows, const QList<StoredDrawing>& stored, ImportPlan& plan,
             std::vector<PackedDrawing>& conflicts, QList<QString>& conflictReasons)
{
    std::sort(rows.begin(), rows.end(), [](const PackedDrawing& a, const PackedDrawing& b) {
        return a.day != b.day ? a.day < b.day : a.line < b.line;
    });
    std::vector<StoredDay> days;
    days.reserve(std::size_t(stored.size()));
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored.at(i).drawing.GameDate.isValid())
            days.push_back({qint32(stored.at(i).drawing.GameDate.toJulianDay()), i});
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
                conflicts.push_back(rows[i]);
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
                present = SameNumbers(stored.at(it->index).drawing, drawing);
            if (present) {
                plan.present += int(last - first);
            } else if (range.first != range.second) {
                const QString reason = QStringLiteral("conflicts with the drawing stored for this date (%1)")
                                           .arg(NumbersText(stored.at(range.first->index)));
                for (std::size_t i = first; i < last; ++i) {
                    conflicts.push_back(rows[i]);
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

QString TooLarge(const QString& path, qint64 size)
{
    const QLocale locale;
    return QStringLiteral(
               "The file \"%1\" is too large to import (%2 bytes; a results file has at most %3 bytes, "
               "64 MiB).")
        .arg(Native(path), locale.toString(size), locale.toString(ImportFileMaxBytes));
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
    Fields splitter;
    const bool closed = splitter.split(line, separator);
    fields.clear();
    for (qsizetype i = 0; i < splitter.count(); ++i)
        fields.append(splitter.field(i).toByteArray());
    return closed;
}

Expected<QByteArray> ReadResultsFile(const QString& path)
{
    using Result = Expected<QByteArray>;
    // Without waiting: opening a pipe for reading would wait for a writer.
    const int handle =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (handle < 0) {
        const int error = errno;
        if (error == ENOENT)
            return Result::failure(QStringLiteral("The file \"%1\" was not found.").arg(Native(path)));
        return Result::failure(QStringLiteral("The file \"%1\" cannot be read: %2")
                                   .arg(Native(path), QString::fromLocal8Bit(std::strerror(error))));
    }
    struct Closer
    {
        int handle;
        ~Closer() { ::close(handle); }
    } closer{handle};
    struct stat info
    {
    };
    if (::fstat(handle, &info) != 0)
        return Result::failure(QStringLiteral("The file \"%1\" cannot be read: %2")
                                   .arg(Native(path), QString::fromLocal8Bit(std::strerror(errno))));
    if (S_ISDIR(info.st_mode))
        return Result::failure(QStringLiteral("\"%1\" is a folder, not a results file.").arg(Native(path)));
    if (!S_ISREG(info.st_mode))
        return Result::failure(
            QStringLiteral("\"%1\" is not a results file: it is a pipe, a device or a socket, "
                           "not a regular file.")
                .arg(Native(path)));
    if (info.st_size > ImportFileMaxBytes)
        return Result::failure(TooLarge(path, info.st_size));

    // Once, to its end: a file that grows while it is read is still held to the limit.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size > ImportFileMaxBytes)
                return Result::failure(TooLarge(path, size));
            bytes.resize(std::min<qsizetype>(size * 2, ImportFileMaxBytes + 1));
        }
        const ssize_t got = ::read(handle, bytes.data() + size, std::size_t(bytes.size() - size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Result::failure(QStringLiteral("The file \"%1\" could not be read to the end: %2")
                                       .arg(Native(path), QString::fromLocal8Bit(std::strerror(errno))));
        if (got == 0)
            break;
        size += got;
    }
    if (size > ImportFileMaxBytes)
        return Result::failure(TooLarge(path, size));
    bytes.truncate(size);
    return bytes;
}

Expected<ImportPlan> PlanImport(const QString& path, const QList<StoredDrawing>& stored, QDate today)
{
    const auto bytes = ReadResultsFile(path);
    if (!bytes)
        return Expected<ImportPlan>::failure(bytes.error());
    return PlanImportBytes(path, *bytes, stored, today);
}

Expected<ImportPlan> PlanImport(const QString& path, const QList<DrawingRecord>& stored, QDate today)
{
    QList<StoredDrawing> rows;
    rows.reserve(stored.size());
    for (const DrawingRecord& drawing : stored)
        rows.append(StoredDrawing{0, drawing, {}});
    return PlanImport(path, rows, today);
}

Expected<ImportPlan> PlanImportBytes(const QString& path, QByteArrayView bytes,
                                     const QList<StoredDrawing>& stored, QDate today)
{
    using Result = Expected<ImportPlan>;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return Result::failure(QStringLiteral("The file \"%1\" is UTF-16 text. Save it as UTF-8 (or plain "
                                              "text) and import it again.")
                                   .arg(Native(path)));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);

    ImportPlan plan;
    plan.path = path;
    std::vector<PackedDrawing> rows;
    // A drawing takes 16 bytes and its line at least 20, so this is less than
    // the file's size and seldom grows.
    rows.reserve(std::size_t(bytes.size() / 20 + 1));
    RowReader reader(path, bytes, today, plan, rows);
    if (const QString failure = reader.read(); !failure.isEmpty())
        return Result::failure(failure);

    if (!reader.started())
        return Result::failure(QStringLiteral("The file \"%1\" is empty.").arg(Native(path)));
    if (reader.header() && rows.empty() && plan.refused.isEmpty())
        return Result::failure(
            QStringLiteral("The file \"%1\" holds only a header line and no drawings.").arg(Native(path)));

    std::vector<PackedDrawing> conflicts;
    QList<QString> conflictReasons;
    Resolve(rows, stored, plan, conflicts, conflictReasons);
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
                           "%3 of the drawings to add %4 now stored.\n%5\nImport the file again for a report "
                           "on the history as it is now.")
                .arg(QDir::toNativeSeparators(store.databasePath()), QDir::toNativeSeparators(plan.path))
                .arg(count)
                .arg(count == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                .arg(changed.join(QLatin1Char('\n'))));
    };
    const Status stored = store.AppendDrawings(
        plan.added(), [&plan](qsizetype i) { return plan.newDrawings[std::size_t(i)].drawing(); },
        unchangedSincePlanned);
    if (stored)
        return stored;
    // The store speaks of one drawing or of drawings in general; the import
    // says what became of the file's.
    QString message = stored.error();
    for (const QString& sentence :
         {QStringLiteral("The drawing was not stored."), QStringLiteral("No drawing was stored.")}) {
        if (message.endsWith(sentence))
            message.chop(sentence.size());
    }
    message = message.trimmed();
    message += QLatin1Char('\n');
    message += plan.added() == 1
                   ? QStringLiteral("Nothing was imported: the new drawing was not stored.")
                   : QStringLiteral("Nothing was imported: none of the %1 new drawings was stored.")
                         .arg(QLocale().toString(plan.added()));
    return Status::failure(message);
}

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
