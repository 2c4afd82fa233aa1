// The winning number summary: its lines and columns, and the document painted
// on a PDF writer, read back with pdftotext.
#include "domain/RandomSource.h"
#include "mainwindow/HistoryViews.h"
#include "shell/SummaryDocument.h"
#include "stats/HistoryTables.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace lumo {

// Checks the summary at three levels: the cells of its lines, the plain text made from them, and
// the PDF painted from them. Most tests build the document from Fixture(), whose rankings follow
// simple formulas, so that expected values can be worked out by hand; two others load real
// drawings first. The PDF tests render to a file, have pdftotext read it back and compare rows or
// word positions with the document, and they are skipped where that tool is missing. The overload
// here lets a failing QCOMPARE print a cell.
char* toString(const SummaryCell& cell)
{
    // QTest::toString allocates the text, and the failing comparison frees it.
    return QTest::toString(QStringLiteral("col %1 \"%2\"").arg(cell.column).arg(cell.text));
}

} // namespace lumo

using namespace lumo;

namespace {

// Every position known: main entry i is number 57 - i drawn 3(i - 1) times,
// bonus entry i is number 5i mod 52 + 1 drawn 11(i - 1) times; entry 1 of each
// was never drawn.
HistoryTables Fixture()
{
    HistoryTables tables;
    // Entries count from 1, so i is also the rank. Entry 2 is number 55, drawn 3 times, last on
    // 1/3/2005; entry 56 is number 1, drawn 165 times.
    for (int i = 1; i <= MainNumberMax; ++i) {
        tables.MainRanking[i] = {MainNumberMax + 1 - i, 3 * (i - 1)};
        // i % 28 + 1 stays within 1 to 28, a valid day in any month. Entry 56 gives 56 % 28 + 1 =
        // 1, so 1/1/2005.
        tables.MainLastDrawnText[i] =
            i == 1 ? QStringLiteral("Never") : QStringLiteral("1/%1/2005").arg(i % 28 + 1);
    }
    for (int i = 1; i <= BonusNumberMax; ++i) {
        // 5 and 52 share no factor, so i = 1 to 52 yields each number once: entry 1 is 5 + 1 = 6,
        // and entry 52 is 260 % 52 + 1 = 1.
        tables.BonusRanking[i] = {(5 * i) % BonusNumberMax + 1, 11 * (i - 1)};
        tables.BonusLastDrawnText[i] =
            i == 1 ? QStringLiteral("Never") : QStringLiteral("2/%1/2011").arg(i % 28 + 1);
    }
    return tables;
}

SummaryCell Cell(int column, const char* text)
{
    return {column, QString::fromLatin1(text)};
}

bool HavePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString PdfToText(const QString& pdf, const QString& mode)
{
    QProcess process;
    // The mode picks the output, "-layout" for text that keeps its columns or "-bbox" for XHTML
    // with word positions; the "-" sends it to standard output.
    process.start(QStringLiteral("pdftotext"), {mode, pdf, QStringLiteral("-")});
    // A timeout or an error code gives an empty string, which callers notice as missing text,
    // pages or words.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The number, count and date of a row line of the layout text.
const QRegularExpression& RowPattern()
{
    // Groups 2, 4 and 6 hold the number, the count and the date or "Never"; the others take up the
    // blanks. Titles, headings and underscores do not match, because a row must begin with digits.
    static const QRegularExpression pattern(QStringLiteral("^( *)(\\d+)( +)(\\d+)( +)(\\S+) *$"));
    return pattern;
}

QStringList NonEmptyLines(const QString& page)
{
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        // The line is trimmed only for the test and kept as it is, since callers measure character
        // positions in it.
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

// The trimmed texts of a section's rows, as pdftotext prints them.
QList<QStringList> ExpectedRows(const SummarySection& section)
{
    QList<QStringList> rows;
    // The first five lines of a section are title, blank, headings, underscores and blank, so the
    // rows start at index 5.
    for (qsizetype i = 5; i < section.lines.size(); ++i) {
        QStringList row;
        for (const SummaryCell& cell : section.lines[i].cells)
            row << cell.text.trimmed();
        rows << row;
    }
    return rows;
}

struct PdfWord
{
    // Pages count from 1 in BoundingBoxes(), so 0 with an empty text marks a word that was not
    // found.
    int page = 0;
    qreal x = 0;
    qreal y = 0;
    QString text;
};

QList<PdfWord> BoundingBoxes(const QString& xhtml)
{
    QList<PdfWord> words;
    QXmlStreamReader reader(xhtml);
    int page = 0;
    // atEnd() also turns true on a parse error, so broken or empty input ends the loop with the
    // words read so far.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("page")) {
            ++page;
        } else if (reader.name() == QLatin1String("word")) {
            // The attributes are taken before readElementText(), which moves the reader on to the
            // end of the element.
            const auto attributes = reader.attributes();
            PdfWord word;
            word.page = page;
            word.x = attributes.value(QLatin1String("xMin")).toDouble();
            word.y = attributes.value(QLatin1String("yMin")).toDouble();
            word.text = reader.readElementText();
            words << word;
        }
    }
    return words;
}

} // namespace

class TestSummaryDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
    void sectionsFollowTheRankings();
    void neverDrawnNumbersPrintZeroAndNever();
    void otherGamesPrintTheirOwnRanges_data();
    void otherGamesPrintTheirOwnRanges();
    void numberText_data();
    void numberText();
    void plainTextBreaksBeforeTheBonusSection();
    void pdfLayout();
    void pdfCharacterColumns();
    void pdfLongSectionsContinueOnNextPage();

private:
    // Shared by the PDF tests, each of which writes under its own file name; the folder is removed
    // with the test object.
    QTemporaryDir m_dir;
};

void TestSummaryDocument::lines_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<SummaryCell>>("cells");

    // A blank line has no cells at all, not one empty cell.
    const QList<SummaryCell> none;
    QTest::newRow("main title") << 0 << 0 << QStringLiteral("Numbers Picked Info")
                                << QList<SummaryCell>{Cell(1, "Numbers Picked Info")};
    QTest::newRow("main blank after the title") << 0 << 1 << QString() << none;
    QTest::newRow("main headings")
        << 0 << 2 << QStringLiteral("Number             Times Picked        Last Date Picked")
        << QList<SummaryCell>{Cell(1, "Number"), Cell(20, "Times Picked"), Cell(40, "Last Date Picked")};
    QTest::newRow("main underscores")
        << 0 << 3 << QStringLiteral("______             ____________        ________________")
        << QList<SummaryCell>{Cell(1, "______"), Cell(20, "____________"), Cell(40, "________________")};
    QTest::newRow("main blank after the underscores") << 0 << 4 << QString() << none;
    // The cell " 56 " fills columns 1 to 4 and 20 blanks follow, so " 0 " starts at column 25 and
    // its digit stands in column 26.
    QTest::newRow("main least drawn first")
        << 0 << 5 << QStringLiteral(" 56                      0                  Never")
        << QList<SummaryCell>{Cell(1, " 56 "), Cell(25, " 0 "), Cell(45, "Never")};
    QTest::newRow("main second least drawn")
        << 0 << 6 << QStringLiteral(" 55                      3                  1/3/2005")
        << QList<SummaryCell>{Cell(1, " 55 "), Cell(25, " 3 "), Cell(45, "1/3/2005")};
    QTest::newRow("main most drawn last")
        << 0 << 60 << QStringLiteral(" 1                       165                1/1/2005")
        << QList<SummaryCell>{Cell(1, " 1 "), Cell(25, " 165 "), Cell(45, "1/1/2005")};
    QTest::newRow("bonus title") << 1 << 0 << QStringLiteral("Glimball Numbers Picked Info")
                                 << QList<SummaryCell>{Cell(1, "Glimball Numbers Picked Info")};
    QTest::newRow("bonus blank after the title") << 1 << 1 << QString() << none;
    QTest::newRow("bonus headings")
        << 1 << 2 << QStringLiteral("Glimball           Times Picked        Last Date Picked")
        << QList<SummaryCell>{Cell(1, "Glimball"), Cell(20, "Times Picked"), Cell(40, "Last Date Picked")};
    // Nine underscores stand under the eight letters of "Glimball", while the main section has six
    // under the six of "Number".
    QTest::newRow("bonus underscores")
        << 1 << 3 << QStringLiteral("_________          ____________        ________________")
        << QList<SummaryCell>{Cell(1, "_________"), Cell(20, "____________"), Cell(40, "________________")};
    QTest::newRow("bonus blank after the underscores") << 1 << 4 << QString() << none;
    QTest::newRow("bonus least drawn first")
        << 1 << 5 << QStringLiteral(" 6                       0                  Never")
        << QList<SummaryCell>{Cell(1, " 6 "), Cell(25, " 0 "), Cell(45, "Never")};
    // Rank 52 stands at index 4 + 52 = 56. Its count is 11 * 51 = 561 and its day 52 % 28 + 1 =
    // 25.
    QTest::newRow("bonus most drawn last")
        << 1 << 56 << QStringLiteral(" 1                       561                2/25/2011")
        << QList<SummaryCell>{Cell(1, " 1 "), Cell(25, " 561 "), Cell(45, "2/25/2011")};
}

void TestSummaryDocument::lines()
{
    QFETCH(int, section);
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(QList<SummaryCell>, cells);

    const SummaryDocument document = BuildSummaryDocument(Fixture());
    // Checked first, because the data rows index section 1 as well.
    QCOMPARE(document.sections.size(), 2);
    const SummaryLine& printed = document.sections[section].lines[line];
    // The cells are compared before the text, so a wrong column is told apart from wrong padding.
    QCOMPARE(printed.cells, cells);
    QCOMPARE(PlainTextLine(printed), text);
}

void TestSummaryDocument::sectionsFollowTheRankings()
{
    const HistoryTables tables = Fixture();
    const SummaryDocument document = BuildSummaryDocument(tables);
    QCOMPARE(document.sections.size(), 2);
    const SummarySection& main = document.sections[0];
    const SummarySection& bonus = document.sections[1];
    // 5 lines above 56 rows make 61; the bonus section has 5 + 52 = 57.
    QCOMPARE(main.lines.size(), 61);
    QCOMPARE(bonus.lines.size(), 57);
    QVERIFY(!main.startsNewPage);
    QVERIFY(bonus.startsNewPage);
    for (int i = 1; i <= MainNumberMax; ++i) {
        const QList<SummaryCell> expected{{1, SummaryNumberText(tables.MainRanking[i].Number)},
                                          {25, SummaryNumberText(tables.MainRanking[i].Count)},
                                          {45, tables.MainLastDrawnText[i]}};
        QCOMPARE(main.lines[4 + i].cells, expected);
    }
    for (int i = 1; i <= BonusNumberMax; ++i) {
        const QList<SummaryCell> expected{{1, SummaryNumberText(tables.BonusRanking[i].Number)},
                                          {25, SummaryNumberText(tables.BonusRanking[i].Count)},
                                          {45, tables.BonusLastDrawnText[i]}};
        QCOMPARE(bonus.lines[4 + i].cells, expected);
    }
}

// Through a real history load and display: numbers that never came up (and
// one drawn only before the cut-off) print 0 or their count and "Never".
void TestSummaryDocument::neverDrawnNumbersPrintZeroAndNever()
{
    HistoryTables tables;
    RandomSource random(3);
    // Number 5 comes up only in the 1996 drawing, 1 to 3 in all three drawings, and bonus 8 in the
    // last two.
    const QList<DrawingRecord> drawings{DrawingRecord::lumoria(QDate(1996, 8, 30), 1, 2, 3, 4, 5, 6),
                                        DrawingRecord::lumoria(QDate(2005, 1, 7), 1, 2, 3, 4, 7, 8),
                                        DrawingRecord::lumoria(QDate(2005, 1, 11), 1, 2, 3, 9, 10, 8)};
    LoadHistory(tables, drawings, QDate(2024, 1, 2), random);
    // The C locale keeps the date texts independent of the settings of the machine running the
    // test.
    DisplayHistory(tables, QLocale(QLocale::C));
    const SummaryDocument document = BuildSummaryDocument(tables);

    // Rows are looked up by number, since many numbers share the count 0 and the count alone does
    // not fix their place.
    const auto rowOf = [](const SummarySection& section, int number) {
        for (const SummaryLine& line : section.lines) {
            // The size test comes first because blank lines have no cell 0. Heading lines have
            // three cells too, but their text never equals a number. The blanks are part of the
            // comparison, so 5 does not match 55.
            if (line.cells.size() == 3 && line.cells[0].text == SummaryNumberText(number))
                return PlainTextLine(line);
        }
        return QString();
    };
    const SummarySection& main = document.sections[0];
    const SummarySection& bonus = document.sections[1];
    QCOMPARE(rowOf(main, 56), QStringLiteral(" 56                      0                  Never"));
    // The count includes the 1996 drawing, but the date does not: one draw, yet "Never".
    QCOMPARE(rowOf(main, 5), QStringLiteral(" 5                       1                  Never"));
    QCOMPARE(rowOf(main, 1), QStringLiteral(" 1                       3                  1/11/2005"));
    QCOMPARE(rowOf(bonus, 52), QStringLiteral(" 52                      0                  Never"));
    QCOMPARE(rowOf(bonus, 8), QStringLiteral(" 8                       2                  1/11/2005"));
    // Least drawn first: the three-times-drawn numbers close the main section.
    QCOMPARE(main.lines.last().cells[1].text, QStringLiteral(" 3 "));
    QCOMPARE(main.lines[5].cells[1].text, QStringLiteral(" 0 "));
}

void TestSummaryDocument::otherGamesPrintTheirOwnRanges_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<int>("sections");
    QTest::addColumn<QString>("bonusTitle");

    // The shapes cover a bonus from its own drum, a bonus from the same drum as the main numbers,
    // and a main range that starts at 0 with no bonus.
    QTest::newRow("two stars") << QStringLiteral("5/50+2/12") << 2
                               << QStringLiteral("Star Numbers Picked Info");
    QTest::newRow("same drum") << QStringLiteral("6/49+1same") << 2
                               << QStringLiteral("Star Numbers Picked Info");
    QTest::newRow("no bonus, from 0") << QStringLiteral("5/0-38") << 1 << QString();
}

// Another game's printout: a line for every number of its ranges, the bonus
// section named after its bonus, none for a game without one.
void TestSummaryDocument::otherGamesPrintTheirOwnRanges()
{
    QFETCH(QString, gameShape);
    QFETCH(int, sections);
    QFETCH(QString, bonusTitle);

    GameRules rules;
    rules.gameName = QStringLiteral("Other");
    rules.bonusName = QStringLiteral("Star");
    // The shape is read into the rules already named above, and an empty result means it was
    // accepted.
    QVERIFY(ReadGameShape(gameShape, rules).isEmpty());
    QList<DrawingRecord> drawings;
    // The drawing is cut to fit the shape: 5/50 plays 1, 7, 8, 9, 10 with bonus 1 and 12; 6/49
    // adds 11 and takes bonus 20, which is not among its main numbers; 5/0-38 starts with 0 and
    // has no bonus.
    drawings.append(DrawingRecord(
        QDate(2005, 1, 7), MainBalls::from(QList<int>{rules.mainLow, 7, 8, 9, 10, 11}.first(rules.mainCount)),
        rules.bonusDrum == BonusDrum::Separate ? BonusBalls{1, 12}
        : rules.hasBonus()                     ? BonusBalls{20}
                                               : BonusBalls{}));
    HistoryTables tables;
    RandomSource random(3);
    // A skipped drawing would leave all counts at 0, so the load must take it before the last row
    // can be checked.
    QCOMPARE(LoadHistory(tables, drawings, rules, QDate(2024, 1, 2), random).skippedRows, 0);
    DisplayHistory(tables, QLocale(QLocale::C));
    const SummaryDocument document = BuildSummaryDocument(tables);
    QCOMPARE(document.sections.size(), sections);
    // Five lines stand above the rows, so the 39 numbers from 0 to 38 make 44 lines.
    QCOMPARE(document.sections[0].lines.size(), 5 + rules.mainRange());
    QStringList numbers;
    for (qsizetype i = 5; i < document.sections[0].lines.size(); ++i)
        numbers << document.sections[0].lines[i].cells[0].text.trimmed();
    // With the line count right, finding both ends of the range catches a list shifted by one,
    // such as 1 to 39 for a game that starts at 0.
    QVERIFY(numbers.contains(QString::number(rules.mainLow)));
    QVERIFY(numbers.contains(QString::number(rules.mainHigh)));
    // The number drawn, most drawn last, once.
    QCOMPARE(numbers.last(), QString::number(tables.MainRanking[rules.mainRange()].Number));
    // Only one drawing was loaded, so the highest count is 1.
    QCOMPARE(document.sections[0].lines.last().cells[1].text, SummaryNumberText(1));
    if (sections == 2) {
        const SummarySection& bonus = document.sections[1];
        QVERIFY(bonus.startsNewPage);
        QCOMPARE(PlainTextLine(bonus.lines[0]), bonusTitle);
        // Only the first five characters are compared, one more than the four letters of "Star".
        QCOMPARE(PlainTextLine(bonus.lines[3]).left(5), QStringLiteral("_____"));
        // Twelve star numbers give 5 + 12 = 17 lines.
        QCOMPARE(bonus.lines.size(), 5 + rules.bonusRange());
    }
}

void TestSummaryDocument::numberText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << QStringLiteral(" 0 ");
    QTest::newRow("one digit") << 7 << QStringLiteral(" 7 ");
    QTest::newRow("several digits") << 32767 << QStringLiteral(" 32767 ");
    // The leading blank holds the place of the sign, so 7 becomes " 7 " and -5 becomes "-5 ", with
    // a trailing blank either way.
    QTest::newRow("negative takes the sign's place") << -5 << QStringLiteral("-5 ");
}

void TestSummaryDocument::numberText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(SummaryNumberText(value), text);
}

void TestSummaryDocument::plainTextBreaksBeforeTheBonusSection()
{
    const QString text = PlainText(BuildSummaryDocument(Fixture()));
    const QStringList pages = text.split(QLatin1Char('\f'));
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].startsWith(QStringLiteral("Numbers Picked Info\n\nNumber ")));
    QVERIFY(pages[1].startsWith(QStringLiteral("Glimball Numbers Picked Info\n\nGlimball ")));
    // Each line ends in a line feed, the last one included, so the count equals the number of
    // lines: 61 here and 57 for the bonus.
    QCOMPARE(pages[0].count(QLatin1Char('\n')), 61);
    QCOMPARE(pages[1].count(QLatin1Char('\n')), 57);
}

// One page per section on A4: titles, headings, 56 rows, a form feed, 52 rows,
// every value in its row and every column at the same place on every row.
void TestSummaryDocument::pdfLayout()
{
    if (!HavePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const SummaryDocument document = BuildSummaryDocument(Fixture());
    const QString pdf = m_dir.filePath(QStringLiteral("layout.pdf"));
    {
        // The inner block destroys the writer, which finishes the file, before pdftotext opens it.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QVERIFY(RenderSummary(document, &writer));
    }
    const QString text = PdfToText(pdf, QStringLiteral("-layout"));
    QVERIFY(!text.isEmpty());
    QStringList pages = text.split(QLatin1Char('\f'));
    // The form feed after the last page leaves an empty string at the end of the split, which is
    // not a page.
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    QCOMPARE(pages.size(), 2);

    const QStringList titles{QStringLiteral("Numbers Picked Info"),
                             QStringLiteral("Glimball Numbers Picked Info")};
    const QStringList numberHeadings{QStringLiteral("Number"), QStringLiteral("Glimball")};
    for (int s = 0; s < 2; ++s) {
        const QStringList lines = NonEmptyLines(pages[s]);
        const QList<QStringList> expectedRows = ExpectedRows(document.sections[s]);
        // Without the blank lines three are left above the rows: title, headings and underscores.
        QCOMPARE(lines.size(), 3 + expectedRows.size());
        QCOMPARE(lines[0].trimmed(), titles[s]);
        // simplified() reduces the gaps to single blanks, so only the words are compared here;
        // their places are checked below.
        QCOMPARE(lines[1].simplified(), numberHeadings[s] + QStringLiteral(" Times Picked Last Date Picked"));
        const qsizetype timesAt = lines[1].indexOf(QStringLiteral("Times Picked"));
        const qsizetype lastAt = lines[1].indexOf(QStringLiteral("Last Date Picked"));
        QCOMPARE(lines[2].indexOf(QLatin1Char('_')), lines[1].indexOf(numberHeadings[s]));
        // The first " _" is taken for the gap before the second run, which holds as long as the
        // line itself starts with an underscore.
        QCOMPARE(lines[2].indexOf(QStringLiteral(" _")) + 1, timesAt);
        QCOMPARE(lines[2].lastIndexOf(QStringLiteral(" _")) + 1, lastAt);

        qsizetype countAt = -1;
        qsizetype dateAt = -1;
        for (qsizetype r = 0; r < expectedRows.size(); ++r) {
            const QString& line = lines[3 + r];
            const auto match = RowPattern().match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            // The parentheses keep the commas of the braced list from splitting the macro's
            // arguments.
            QCOMPARE((QStringList{match.captured(2), match.captured(4), match.captured(6)}), expectedRows[r]);
            // The first row sets the places that all later rows are measured against.
            if (r == 0) {
                countAt = match.capturedStart(4);
                dateAt = match.capturedStart(6);
            }
            // Values stand to the right of their headings, each column straight.
            QCOMPARE(match.capturedStart(4), countAt);
            QCOMPARE(match.capturedStart(6), dateAt);
        }
        // Counts begin at column 25, between the headings at 20 and 40, and dates at 45, to the
        // right of theirs.
        QVERIFY(countAt > timesAt && countAt < lastAt);
        QVERIFY(dateAt > lastAt);
    }
}

// The exact places: column n starts n - 1 average character widths from the
// left edge of the printable area; a number's digits follow its leading blank.
void TestSummaryDocument::pdfCharacterColumns()
{
    if (!HavePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString pdf = m_dir.filePath(QStringLiteral("columns.pdf"));
    qreal column = 0;
    qreal blank = 0;
    qreal left = 0;
    {
        QPdfWriter writer(pdf);
        QVERIFY(RenderSummary(BuildSummaryDocument(Fixture()), &writer));
        // The metrics are taken for the writer, in its own units, so they must be read while it
        // exists. The expected places hold only if the summary is painted in the default font.
        const QFontMetricsF metrics(QFont(), &writer);
        // A point is 1/72 inch, so at 1200 dots per inch one dot is 0.06 points, the unit
        // pdftotext reports.
        const qreal pointsPerPixel = 72.0 / writer.resolution();
        column = metrics.averageCharWidth() * pointsPerPixel;
        blank = metrics.horizontalAdvance(QLatin1Char(' ')) * pointsPerPixel;
        // Word positions count from the edge of the paper, so the left margin has to be added to
        // each column.
        left = writer.pageLayout().paintRect(QPageLayout::Point).left();
    }
    // A width near zero would make all columns coincide and the tolerance vanish.
    QVERIFY(column > 1);
    const QList<PdfWord> words = BoundingBoxes(PdfToText(pdf, QStringLiteral("-bbox")));
    QVERIFY(!words.isEmpty());

    const auto at = [&](int page, const QString& text, int occurrence) {
        for (const PdfWord& word : words) {
            // The && chain lowers occurrence only on a match. On page 2, "Glimball" with
            // occurrence 1 passes over the title and returns the heading.
            if (word.page == page && word.text == text && occurrence-- == 0)
                return word;
        }
        return PdfWord{};
    };
    // Column 1 lies on the margin itself, and column 20 lies 19 widths to the right of it.
    const auto columnX = [&](int n) { return left + (n - 1) * column; };
    // A quarter of a column allows for rounding, but a word that is one column off still fails.
    const qreal tolerance = column / 4;

    struct Expected
    {
        int page;
        const char* word;
        int occurrence;
        qreal x;
    };
    // Words are compared whole, so "______" does not match the run of twelve. Numbers are expected
    // one blank further right because their cells begin with a blank; dates and "Never" are not.
    const QList<Expected> expected{
        {1, "Numbers", 0, columnX(1)},      {1, "Number", 0, columnX(1)},
        {1, "Times", 0, columnX(20)},       {1, "Last", 0, columnX(40)},
        {1, "______", 0, columnX(1)},       {1, "____________", 0, columnX(20)},
        {1, "56", 0, columnX(1) + blank},   {1, "0", 0, columnX(25) + blank},
        {1, "Never", 0, columnX(45)},       {1, "165", 0, columnX(25) + blank},
        {2, "Glimball", 0, columnX(1)},     {2, "Glimball", 1, columnX(1)},
        {2, "Times", 0, columnX(20)},       {2, "Last", 0, columnX(40)},
        {2, "561", 0, columnX(25) + blank}, {2, "2/25/2011", 0, columnX(45)},
    };
    for (const Expected& e : expected) {
        const PdfWord word = at(e.page, QString::fromLatin1(e.word), e.occurrence);
        // A missing word is reported by name here, before its default position of 0 could pass for
        // a wrong place.
        QVERIFY2(!word.text.isEmpty(), e.word);
        QVERIFY2(
            qAbs(word.x - e.x) < tolerance,
            qPrintable(QStringLiteral("%1 at %2 pt, expected %3 pt").arg(word.text).arg(word.x).arg(e.x)));
    }
}

// On a page too short for a section the rows go on at the top of the next
// page, none lost; the bonus section still starts a page of its own.
void TestSummaryDocument::pdfLongSectionsContinueOnNextPage()
{
    if (!HavePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const SummaryDocument document = BuildSummaryDocument(Fixture());
    const QString pdf = m_dir.filePath(QStringLiteral("short-pages.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A6));
        QVERIFY(RenderSummary(document, &writer));
    }
    QStringList pages = PdfToText(pdf, QStringLiteral("-layout")).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // More than two pages means that at least one section did not fit on a page.
    QVERIFY(pages.size() > 2);

    QList<QStringList> rows[2];
    int section = 0;
    int bonusPages = 0;
    for (const QString& page : pages) {
        const QStringList lines = NonEmptyLines(page);
        QVERIFY(!lines.isEmpty());
        // Only the page that opens with the bonus title switches the section; pages that carry on
        // have no title and keep the current one.
        if (lines[0].trimmed() == QLatin1String("Glimball Numbers Picked Info"))
            section = 1;
        // section is 0 or 1, so this counts the pages from the bonus title onwards.
        bonusPages += section;
        for (const QString& line : lines) {
            const auto match = RowPattern().match(line);
            if (match.hasMatch())
                rows[section] << QStringList{match.captured(2), match.captured(4), match.captured(6)};
        }
    }
    // Zero would mean that the title never opened a page, and the full page count that the main
    // section had none.
    QVERIFY(bonusPages >= 1 && bonusPages < pages.size());
    // Comparing the collected lists whole, in order, catches a row lost, repeated or moved at a
    // page break.
    QCOMPARE(rows[0], ExpectedRows(document.sections[0]));
    QCOMPARE(rows[1], ExpectedRows(document.sections[1]));
}

QTEST_MAIN(TestSummaryDocument)
#include "test_summary_document.moc"
