#include "ResultsFileReader.h"

#include "domain/UserFile.h"

namespace lumo {

namespace importing {

namespace {

// Reads the rows of a file's bytes, fed to a RowSplitter line by line, so that
// every row knows the line it starts on and no line or row grows without
// bound.
class RowReader
{
public:
    RowReader(const QString& path, QByteArrayView bytes, QDate today, const GameEras& eras, ImportPlan& plan,
              std::vector<PackedDrawing>& rows, const ReadOptions& options)
        : m_path(path), m_bytes(bytes), m_today(today), m_eras(eras), m_plan(plan), m_rows(rows),
          m_options(options), m_columns(Columns::forEras(eras))
    {
        m_columns.dateForm = options.dateForm;
    }

    // Reads the whole file; a failure's message when it cannot be imported.
    QString read()
    {
        // Columns given by their places only need no header to be found.
        if (m_options.columns.set && !m_options.columns.named()) {
            if (const QString problem = ColumnsFromSource(m_options.columns, nullptr, m_eras, m_columns);
                !problem.isEmpty())
                return QStringLiteral("The file \"%1\" %2.").arg(Native(m_path), problem);
        }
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
            if (QString problem = LineProblem(m_path, m_lines, ResultsFileKind); !problem.isEmpty())
                return problem;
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
                                          : CheckRow(m_fields, m_columns, m_today, m_eras, drawing);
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
        const SourceColumns& source = m_options.columns;
        Leading kind = Leading::Title;
        if (!source.named())
            kind = Classify(m_fields, m_eras, m_options.dateForm);
        else if (NamesSourceColumns(m_fields, source))
            kind = Leading::Header;
        else if (m_force) {
            QStringList names;
            for (const SourceField& field : QList<SourceField>{source.date} + source.mains + source.bonus) {
                if (field.position == 0)
                    names.append(QLatin1Char('"') + field.name + QLatin1Char('"'));
            }
            m_failure = QStringLiteral("The file \"%1\" has no header naming the fields of the source's "
                                       "columns (%2).")
                            .arg(Native(m_path), names.join(QStringLiteral(", ")));
            return false;
        }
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
        const QString problem =
            source.set ? ColumnsFromSource(source, &m_fields, m_eras, m_columns)
                       : ColumnsFromHeader(m_fields, m_eras, m_columns, m_options.bonusMayBeLast);
        if (!problem.isEmpty())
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
    const GameEras& m_eras;
    ImportPlan& m_plan;
    std::vector<PackedDrawing>& m_rows;
    const ReadOptions& m_options;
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

} // namespace

RowsRead ReadRows(const QString& path, QByteArrayView bytes, QDate today, const GameEras& eras,
                  ImportPlan& plan, std::vector<PackedDrawing>& rows, const ReadOptions& options)
{
    RowReader reader(path, bytes, today, eras, plan, rows, options);
    RowsRead read;
    read.failure = reader.read();
    read.started = reader.started();
    read.header = reader.header();
    return read;
}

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

} // namespace importing

Expected<QByteArray> ReadResultsFile(const QString& path)
{
    return ReadUserFile(path, ResultsFileKind);
}

} // namespace lumo
