#pragma once

// The text of a results file: its lines, the fields of a row and the splitting
// of rows into fields, shared by the reading of a results file's rows.

#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <vector>

namespace lumo::importing {

// A path as the user's system writes it, for messages.
QString Native(const QString& path);

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Blanks and the line ends a quoted field may hold.
inline bool IsSpace(char c)
{
    return IsBlank(c) || c == '\r' || c == '\n';
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline QByteArrayView Trimmed(QByteArrayView text)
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
inline int Digits(QByteArrayView text)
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

// The text of the lines from..to of the file as one line: the line ends
// between them become blanks.
QString OneLine(QByteArrayView text);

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

} // namespace lumo::importing
