// Drawings from a results file: the shapes and separators it may come in, the
// lines it refuses and why, repeats and conflicts, files that cannot be used,
// importing twice and bringing an export back.
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "results/ResultsExport.h"
#include "results/ResultsImport.h"
#include "store/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/stat.h>

using namespace lumo;
using namespace lumo::fixture;
using namespace lumo::testing;

namespace {

// Today in every test is Friday 14 June 2024.
const QDate Today(2024, 6, 14);
// The dates are consecutive draw days, Tuesday or Friday, since other weekdays are refused. The
// first two are the dates of the stored history and the last two are free for new drawings.
const QDate Tue1(2024, 1, 2), Fri1(2024, 1, 5), Tue2(2024, 1, 9), Fri2(2024, 1, 12);

// The history most tests plan against, in date order. A line for either date must therefore come
// out as present or as a conflict, never as an addition.
const QList<DrawingRecord> Stored{Drawing(Tue1, 7, 12, 23, 34, 45, 9), Drawing(Fri1, 1, 2, 3, 4, 5, 6)};

} // namespace

Q_DECLARE_METATYPE(lumo::RefusedLine)

class TestResultsImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readsShapes_data();
    void readsShapes();
    void refusesLines_data();
    void refusesLines();
    void conflictNamesTheGamesBonus_data();
    void conflictNamesTheGamesBonus();
    void refusesFiles_data();
    void refusesFiles();
    void refusesHugeFilesAndFolders();
    void readsRowsOverSeveralLines();
    void writesSummaries();
    void failedStoreSaysNothingWasImported();
    void exportsStoredValuesAsTheyAre();
    void repeatsCountOnce();
    void readsDates_data();
    void readsDates();
    void splitsFields_data();
    void splitsFields();
    void importsTwice();
    void refusesAPlanTheHistoryHasOutgrown();
    void exportComesBackAsPresent();
    void exportsInStoreOrder();

private:
    // Calls with the same name within one test replace the earlier file, so a test that needs a
    // second file beside the first passes another name.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("results.csv"));
    // Held in an optional because a QTemporaryDir cannot be assigned anew; init() replaces it in
    // place.
    std::optional<QTemporaryDir> m_folder;
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// files of the one before. If the check here fails, the test function is not run.
void TestResultsImport::init()
{
    // Emplacing destroys the former QTemporaryDir first, which removes its folder and what is in
    // it, then makes a new one.
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
}

// Writes the bytes exactly as given, without text translation, so that CR, NUL and byte-order
// marks reach the reader unchanged. The QFile closes on return, so the content is flushed before
// the caller opens the path.
QString TestResultsImport::write(const QByteArray& bytes, const QString& name)
{
    const QString path = QDir(m_folder->path()).filePath(name);
    QFile file(path);
    // QVERIFY returns without a value and so cannot stand in a function that returns a QString;
    // qFatal ends the run instead. A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The rows put the same two drawings in different layouts, so one expected list serves them; the
// last row alone mixes in drawings that are already stored.
void TestResultsImport::readsShapes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<DrawingRecord>>("added"); // in date order
    QTest::addColumn<int>("present");
    QTest::addColumn<QList<int>>("skipped"); // lines above the header or the first drawing

    // The second drawing holds the highest allowed values, 56 and 52, and the lowest main number,
    // 1, so an error at the edge of a range would refuse it.
    const QList<DrawingRecord> two{Drawing(Tue2, 10, 20, 30, 40, 50, 11), Drawing(Fri2, 56, 1, 2, 3, 4, 52)};
    QTest::newRow("own export") << QByteArray("date,ball1,ball2,ball3,ball4,ball5,lumoball\n"
                                              "2024-01-09,10,20,30,40,50,11\n"
                                              "2024-01-12,56,1,2,3,4,52\n")
                                << two << 0 << QList<int>{};
    // The file has 12 January before 9 January while the expected list has them the other way
    // round: the plan sorts its additions by date.
    QTest::newRow("seven columns, no header, dates out of order")
        << QByteArray("2024-01-12,56,1,2,3,4,52\n2024-01-09,10,20,30,40,50,11\n") << two << 0 << QList<int>{};
    // None of the ball names is one the reader must know: with seven columns the position decides
    // what a field is. The dates also mix 01/09/2024 with 1/12/2024.
    QTest::newRow("seven columns with a header of other names")
        << QByteArray("Drawing,N1,N2,N3,N4,N5,Lumo Ball\n"
                      "01/09/2024,10,20,30,40,50,11\n"
                      "1/12/2024,56,1,2,3,4,52\n")
        << two << 0 << QList<int>{};
    // The mark stands in a literal of its own because a hex escape takes in all hex digits that
    // follow: joined to "Date", the last escape would swallow the D and the a.
    QTest::newRow("semicolons, CRLF, byte-order mark")
        << QByteArray("\xEF\xBB\xBF"
                      "Date;Ball 1;Ball 2;Ball 3;Ball 4;Ball 5;Lumo Ball\r\n"
                      "2024-01-09;10;20;30;40;50;11\r\n"
                      "2024-01-12;56;1;2;3;4;52\r\n")
        << two << 0 << QList<int>{};
    // An empty line and one of blanks alone are passed over without being listed as skipped, even
    // above the first drawing. The last drawing must be read although no line end follows it.
    QTest::newRow("tabs, blank lines and no line end at the end")
        << QByteArray("\n2024-01-09\t10\t20\t30\t40\t50\t11\n\n   \n2024-01-12\t56\t1\t2\t3\t4\t52") << two
        << 0 << QList<int>{};
    // Blanks are trimmed outside the quotes too, so a field that starts with a blank and then a
    // quote is still a quoted field.
    QTest::newRow("quoted fields and blanks around them")
        << QByteArray("\"2024-01-09\", \"10\" ,20,30,40,50,\"11\"\n2024-01-12 , 56,1,2,3,4,52 \n") << two << 0
        << QList<int>{};
    // The trailing separator makes an empty eighth field, which is dropped. A row of separators
    // alone counts as blank: it is neither refused nor listed as skipped.
    QTest::newRow("a trailing separator and a row of separators")
        << QByteArray("2024-01-09,10,20,30,40,50,11,\n,,,,,,\n2024-01-12,56,1,2,3,4,52,\n") << two << 0
        << QList<int>{};
    // Here the date is the second column, so reading by position would fail. The second row also
    // shows that runs of blanks and leading zeros are accepted: "56  01 02   03 04" gives 56 1 2 3
    // 4.
    QTest::newRow("numbers column found by header names, extra columns ignored")
        << QByteArray("Draw Number,Draw Date,Winning Numbers,Lumo Ball,Multiplier\n"
                      "2001,01/09/2024,10 20 30 40 50,11,3\n"
                      "2002,01/12/2024,56  01 02   03 04,52,2\n")
        << two << 0 << QList<int>{};
    // The bonus column stands before the numbers, and the header names are quoted; both must be
    // resolved before any drawing line is read.
    QTest::newRow("numbers column, quoted, semicolons and a Bonus column")
        << QByteArray("\"Draw Date\";\"Bonus\";\"Numbers\"\n"
                      "\"2024-01-09\";\"11\";\"10 20 30 40 50\"\n"
                      "\"2024-01-12\";\"52\";\"56 1 2 3 4\"\n")
        << two << 0 << QList<int>{};
    // With eight columns the layout cannot be taken for the plain seven, so the balls are found by
    // name and the multiplier is left out.
    QTest::newRow("a column for each ball, a bonus and a multiplier")
        << QByteArray("Draw Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Lumo Ball,Multiplier\n"
                      "01/09/2024,10,20,30,40,50,11,3\n"
                      "01/12/2024,56,1,2,3,4,52,2\n")
        << two << 0 << QList<int>{};
    // Each ball goes where its header number says: 50;40;30;20;10 under Number 5 to Number 1
    // becomes 10 20 30 40 50. The commas in "$2,000,000" must not change the separator, and the
    // empty Jackpot field in the second row must not shift the fields after it.
    QTest::newRow("numbered columns in another order")
        << QByteArray("Bonus;Number 5;Number 4;Number 3;Number 2;Number 1;Jackpot;Draw Date\n"
                      "11;50;40;30;20;10;$2,000,000;2024-01-09\n"
                      "52;4;3;2;1;56;;2024-01-12\n")
        << two << 0 << QList<int>{};
    QTest::newRow("a title line above the header") << QByteArray("Lumoria Winning Numbers\n\n"
                                                                 "Draw Date,Winning Numbers,Lumo Ball\n"
                                                                 "01/09/2024,10 20 30 40 50,11\n"
                                                                 "01/12/2024,56 1 2 3 4,52\n")
                                                   << two << 0 << QList<int>{1};
    // The first title is padded with separators to seven fields and must still not pass for a
    // seven-column header, or it would be missing from the skipped lines.
    QTest::newRow("title lines above drawings without a header")
        << QByteArray("Lumoria results,,,,,,\nDownloaded from the lottery's site\n"
                      "2024-01-09,10,20,30,40,50,11\n2024-01-12,56,1,2,3,4,52\n")
        << two << 0 << QList<int>{1, 2};
    // Without a header the first seven fields count and the rest are ignored, even when the rows
    // differ in length: nine fields in the first, eight in the second.
    QTest::newRow("further columns after seven without a header")
        << QByteArray("2024-01-09,10,20,30,40,50,11,3,$1000\n2024-01-12,56,1,2,3,4,52,2\n") << two << 0
        << QList<int>{};
    // A line end inside quotes works as a blank, both in a header name, where "Winning" and
    // "Numbers" still make one known name, and between the main numbers.
    QTest::newRow("quoted fields holding line ends")
        << QByteArray("\"Draw Date\",\"Winning\r\nNumbers\",\"Lumo\nBall\"\r\n"
                      "\"01/09/2024\",\"10 20 30\n40 50\",\"11\"\r\n"
                      "\"01/12/2024\",\"56 1 2 3 4\",\"52\"\r\n")
        << two << 0 << QList<int>{};
    // A lone CR ends a line as well, so the two in a row make one blank line and not a single line
    // end.
    QTest::newRow("CR line ends")
        << QByteArray("date,ball1,ball2,ball3,ball4,ball5,lumoball\r2024-01-09,10,20,30,40,50,11\r\r"
                      "2024-01-12,56,1,2,3,4,52\r")
        << two << 0 << QList<int>{};
    // The first line has the stored numbers 7 12 23 34 45 backwards and still counts as present:
    // the order of the main numbers makes no difference. Two lines are present and one is added.
    QTest::newRow("stored drawings are present, in any order of the main numbers")
        << QByteArray("2024-01-02,45,34,23,12,7,9\n2024-01-05,1,2,3,4,5,6\n2024-01-09,10,20,30,40,50,11\n")
        << QList<DrawingRecord>{two.at(0)} << 2 << QList<int>{};
}

// Plans each file against the stored history and checks the whole result, so a drawing that was
// read but also reported elsewhere would show.
void TestResultsImport::readsShapes()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<DrawingRecord>, added);
    QFETCH(int, present);
    QFETCH(QList<int>, skipped);

    const auto plan = PlanImport(write(file), Stored, Today);
    // The plan is a result that may hold an error instead; ok() has to be checked before it is
    // dereferenced below.
    QVERIFY2(plan.ok(), qPrintable(plan.error()));
    QCOMPARE(plan->refused, QList<RefusedLine>());
    QCOMPARE(plan->additions(), added);
    QCOMPARE(plan->present, present);
    QList<int> skippedLines;
    for (const RefusedLine& line : plan->skipped)
        skippedLines.append(line.line);
    // Line numbers alone are compared, since the reason given for a skipped line is not part of
    // what this test fixes.
    QCOMPARE(skippedLines, skipped);
    // The window's text must be empty exactly when no line was skipped, or the user would see an
    // empty notice or miss a real one.
    QCOMPARE(SkippedLinesText(*plan).isEmpty(), skipped.isEmpty());
}

// Each row breaks one rule and keeps the others, so the reason expected is the one for the rule
// under test and does not hang on the order of the checks.
void TestResultsImport::refusesLines_data()
{
    // The file is a header, a good line (line 2), then the line under test (line 3).
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");

    // The two headers lead to the two ways of reading a line: seven fields by position, or columns
    // found by name with the main numbers together in one field.
    const QByteArray seven = "date,ball1,ball2,ball3,ball4,ball5,lumoball";
    const QByteArray named = "Draw Date,Winning Numbers,Lumo Ball";
    QTest::newRow("too few fields") << seven << QByteArray("2024-01-12,1,2,3,4,5")
                                    << QStringLiteral(
                                           "expected 7 fields (date, five main numbers, Lumo Ball), "
                                           "found 6");
    // The message says "at least" because a named header allows further columns, unlike the fixed
    // seven of the row above.
    QTest::newRow("too few fields for the named columns")
        << named << QByteArray("2024-01-12,1 2 3 4 5")
        << QStringLiteral("expected at least 3 fields, found 2");
    // The quote takes in the rest of the file, but that is short, so one line is refused. An open
    // quote that runs past the length limit refuses the whole file instead; see
    // refusesFiles_data().
    QTest::newRow("a quoted field not closed")
        << seven << QByteArray("2024-01-12,\"1,2,3,4,5,6") << QStringLiteral("a quoted field is not closed");
    // The text has the right form but names no calendar day, so checking the pattern alone would
    // let it through.
    QTest::newRow("not a date") << seven << QByteArray("2024-02-30,1,2,3,4,5,6")
                                << QStringLiteral(
                                       "\"2024-02-30\" is not a date (YYYY-MM-DD, M/D/YYYY or MM/DD/YYYY)");
    QTest::newRow("a Wednesday") << seven << QByteArray("2024-01-10,1,2,3,4,5,6")
                                 << QStringLiteral("the date is not a Tuesday or a Friday");
    // 18 June 2024 is a Tuesday, four days after Today, so the weekday check passes and the check
    // against today must refuse it.
    QTest::newRow("later than today")
        << seven << QByteArray("2024-06-18,1,2,3,4,5,6") << QStringLiteral("the date is later than today");
    // Qt counts its calendar back to year 1, where 2 January falls on a Tuesday, so neither the
    // weekday nor the comparison with today would stop this date.
    QTest::newRow("year 0001, a Tuesday")
        << seven << QByteArray("0001-01-02,1,2,3,4,5,6")
        << QStringLiteral("the date is before 1900, the game's first possible year");
    QTest::newRow("a main number that is no whole number")
        << seven << QByteArray("2024-01-12,1,2,3.5,4,5,6")
        << QStringLiteral("ball 3: \"3.5\" is not a whole number");
    // 57 is the first value above the range. The ball is named by its place among the main
    // numbers, here the fifth.
    QTest::newRow("a main number out of range")
        << seven << QByteArray("2024-01-12,1,2,3,4,57,6") << QStringLiteral("ball 5: 57 is not from 1 to 56");
    QTest::newRow("a Lumo Ball that is text") << seven << QByteArray("2024-01-12,1,2,3,4,5,six")
                                              << QStringLiteral("Lumo Ball: \"six\" is not a whole number");
    QTest::newRow("a Lumo Ball out of range") << seven << QByteArray("2024-01-12,1,2,3,4,5,53")
                                              << QStringLiteral("Lumo Ball: 53 is not from 1 to 52");
    // The repeat is at the first and fourth ball, not side by side, so comparing neighbours alone
    // would miss it.
    QTest::newRow("a repeated main number")
        << seven << QByteArray("2024-01-12,8,2,3,8,5,6") << QStringLiteral("the main number 8 is repeated");
    // The line has the three fields its header asks for; the count that fails is that of the
    // numbers inside the second field.
    QTest::newRow("four numbers in the numbers column")
        << named << QByteArray("2024-01-12,1 2 3 4,6")
        << QStringLiteral("expected five main numbers separated by blanks, found 4");
    // The main numbers equal the stored ones and the bonus alone differs, 7 against 6, which is
    // enough for a conflict. The reason shows what is stored, not what the file has.
    QTest::newRow("a stored date with other numbers")
        << seven << QByteArray("2024-01-05,1,2,3,4,5,7")
        << QStringLiteral("conflicts with the drawing stored for this date (1 2 3 4 5 LB 6)");
}

// Joins header, good line and tested line with CRLF and checks that the bad line is reported while
// the good one is still added.
void TestResultsImport::refusesLines()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);

    // The good line has to suit the header above it, or it would be refused as well; "Winning"
    // occurs in the named header alone.
    const bool named = header.contains("Winning");
    const QByteArray good = named ? "2024-01-09,10 20 30 40 50,11" : "2024-01-09,10,20,30,40,50,11";
    const auto plan = PlanImport(write(header + "\r\n" + good + "\r\n" + line + "\r\n"), Stored, Today);
    QVERIFY2(plan.ok(), qPrintable(plan.error()));
    // The reported text is the line as it stands in the file without its line end, also when an
    // open quote ran on past that end.
    QCOMPARE(plan->refused, (QList<RefusedLine>{{3, reason, QString::fromUtf8(line)}}));
    // One refused line does not stop the others: the good line remains in the plan.
    QCOMPARE(plan->additions(), (QList<DrawingRecord>{Drawing(Tue2, 10, 20, 30, 40, 50, 11)}));
    QCOMPARE(plan->present, 0);
}

// The reason for a conflict names the bonus by the rules of the game in use, so each row gives a
// game shape, a bonus name and the expected wording.
void TestResultsImport::conflictNamesTheGamesBonus_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<QString>("bonusName");
    QTest::addColumn<QString>("numbers"); // the stored drawing's, then the file's
    QTest::addColumn<QString>("stored");  // as the reason names it

    // Lumoria's shape under another game's name is not Lumoria: no "LB".
    QTest::newRow("5/69+1/26") << QStringLiteral("5/69+1/26") << QStringLiteral("Power")
                               << QStringLiteral("1,2,3,4,5,6;1,2,3,4,5,7")
                               << QStringLiteral("1 2 3 4 5 Power 6");
    // With two bonus numbers the name is written once and both follow it: "Star 6 7".
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12") << QStringLiteral("Star")
                               << QStringLiteral("1,2,3,4,5,6,7;1,2,3,4,5,6,8")
                               << QStringLiteral("1 2 3 4 5 Star 6 7");
    // Six main numbers come before the name here, so a place fixed after the fifth number would
    // give the wrong text.
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same") << QStringLiteral("Bonus")
                                << QStringLiteral("1,2,3,4,5,6,7;1,2,3,4,5,6,8")
                                << QStringLiteral("1 2 3 4 5 6 Bonus 7");
}

// Builds the rules from the row, stores one drawing under them and plans a file with another
// drawing for the same date.
void TestResultsImport::conflictNamesTheGamesBonus()
{
    QFETCH(QString, gameShape);
    QFETCH(QString, bonusName);
    QFETCH(QString, numbers);
    QFETCH(QString, stored);
    GameRules rules;
    // ReadGameShape returns a message, empty on success, and fills in the rules, so the names are
    // set after it.
    QVERIFY(ReadGameShape(gameShape, rules).isEmpty());
    rules.gameName = QStringLiteral("Test Game");
    rules.bonusName = bonusName;
    // One era starting on 2 January 2024 covers the tested date, 5 January.
    const GameEras eras({RuleEra{QDate(2024, 1, 2), rules}});
    const QStringList rows = numbers.split(QLatin1Char(';'));
    // The first mainCount values become main numbers and the rest bonus numbers: with five main
    // numbers, "1,2,3,4,5,6,7" gives main 1 to 5 and bonus 6 and 7.
    const auto drawing = [&rules](QDate date, const QString& text) {
        const QStringList values = text.split(QLatin1Char(','));
        DrawingRecord record;
        record.GameDate = date;
        for (int k = 0; k < values.size(); ++k) {
            if (k < rules.mainCount)
                record.main.push_back(values.at(k).toInt());
            else
                record.bonus.push_back(values.at(k).toInt());
        }
        return record;
    };
    // The file is a single line without a header, so the field count comes from the game: eight
    // fields for the last two rows, seven for the first. Leaving out the eras would check the line
    // by the default game.
    const auto plan = PlanImport(write(QByteArrayLiteral("2024-01-05,") + rows.at(1).toLatin1() + "\n"),
                                 QList<DrawingRecord>{drawing(Fri1, rows.at(0))}, Today, eras);
    QVERIFY2(plan.ok(), qPrintable(plan.error()));
    QCOMPARE(plan->refused.size(), 1);
    QCOMPARE(plan->refused.constFirst().reason,
             QStringLiteral("conflicts with the drawing stored for this date (%1)").arg(stored));
    QCOMPARE(plan->added(), 0);
}

// These problems make the whole file unusable, so PlanImport returns an error and no plan, unlike
// the single lines refused above.
void TestResultsImport::refusesFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message"); // FILE stands for the file's path

    QTest::newRow("empty") << QByteArray() << QStringLiteral("The file \"FILE\" is empty.");
    // A file of blank lines gets the same message as one of no bytes, since neither holds anything
    // to read.
    QTest::newRow("blank lines only")
        << QByteArray("\r\n  \n\t\n") << QStringLiteral("The file \"FILE\" is empty.");
    // The mark and the blank line after the header must not count as content, or the message would
    // be a different one.
    QTest::newRow("only a header") << QByteArray("\xEF\xBB\xBF"
                                                 "date,ball1,ball2,ball3,ball4,ball5,lumoball\r\n\r\n")
                                   << QStringLiteral(
                                          "The file \"FILE\" holds only a header line and no drawings.");
    QTest::newRow("a line that is too long")
        << QByteArray("2024-01-09,10,20,30,40,50,11\n" + QByteArray(5000, 'x') + "\n")
        << QStringLiteral("Line 2 of \"FILE\" is longer than 4096 characters: this is not a results file.");
    // The length is given because the data holds a NUL, at which the constructor would otherwise
    // stop. 28 characters and a line end make 29, and the six bytes after them make 35.
    QTest::newRow("binary") << QByteArray("2024-01-09,10,20,30,40,50,11\nPK\x03\x04\x00\x01", 35)
                            << QStringLiteral(
                                   "The file \"FILE\" is not a text file (line 2 holds binary data).");
    // Two bytes of mark and four characters of two bytes each make 10. The mark is a separate
    // literal so that the hex escape does not take in the d.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE"
                                          "d\0a\0t\0e\0",
                                          10)
                            << QStringLiteral("The file \"FILE\" is UTF-16 text. Save it as UTF-8 (or plain "
                                              "text) and import it again.");
    // A multiplier column must not be taken for the bonus. The header decides for all lines, so
    // the file is refused as a whole and not line by line.
    QTest::newRow("a header without a Lumo Ball column")
        << QByteArray("Draw Date,Winning Numbers,Multiplier\n01/09/2024,10 20 30 40 50,2\n")
        << QStringLiteral(
               "The header on line 1 of \"FILE\" names no Lumo Ball column (such as \"Lumo Ball\" or "
               "\"Bonus\").");
    QTest::newRow("a header without a date column")
        << QByteArray("\nWinning Numbers;Lumo Ball\n10 20 30 40 50;11\n")
        << QStringLiteral("The header on line 2 of \"FILE\" names no date column (such as \"Draw Date\").");
    // Ball 5 is missing, so there are six columns and none of the three layouts fits. The file has
    // no drawings either, but the fault in the header is the one reported.
    QTest::newRow("a header of unknown columns")
        << QByteArray("Date,Ball 1,Ball 2,Ball 3,Ball 4,Lumo Ball\n")
        << QStringLiteral(
               "The header on line 1 of \"FILE\" names neither a column of the five main numbers "
               "(such as \"Winning Numbers\"), nor a column for each of them (\"Ball 1\" to \"Ball 5\"), nor "
               "seven columns (date, five main numbers, Lumo Ball).");
    // The header has exactly seven columns, so reading by position would work and would store the
    // multiplier 2 as the Lumo Ball. The known ball names must win over the column count.
    QTest::newRow("ball columns without a Lumo Ball column")
        << QByteArray(
               "Draw Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Multiplier\n01/09/2024,10,20,30,40,50,2\n")
        << QStringLiteral(
               "The header on line 1 of \"FILE\" names no Lumo Ball column (such as \"Lumo Ball\" or "
               "\"Bonus\").");
    // No line here is longer than 4096 characters; the longest has 4000. The open field passes the
    // limit because it adds up over the lines, and the message names the line where the quote
    // starts.
    QTest::newRow("a quote that is never closed")
        << QByteArray("2024-01-09,10,20,30,40,50,11\n2024-01-12,\"56\n" + QByteArray(200, '\n') +
                      QByteArray(4000, 'x') + "\n2024-01-16,1,2,3,4,5,6\n")
        << QStringLiteral("The quoted field that starts on line 2 of \"FILE\" is not closed within 4096 "
                          "characters: this is not a results file.");
    QTest::newRow("a line that is too long after CR line ends")
        << QByteArray("2024-01-09,10,20,30,40,50,11\r\r" + QByteArray(4097, '7') + "\r")
        << QStringLiteral("Line 3 of \"FILE\" is longer than 4096 characters: this is not a results file.");
}

void TestResultsImport::refusesFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    const QString path = write(file);
    const auto plan = PlanImport(path, Stored, Today);
    QVERIFY(!plan.ok());
    // Messages show paths with the platform's own separators, so the expected text is built with
    // the same conversion.
    QCOMPARE(plan.error(), QString(message).replace(QStringLiteral("FILE"), QDir::toNativeSeparators(path)));

    // A path that was never created gives its own message, different from that for an empty file.
    const QString missing = QDir(m_folder->path()).filePath(QStringLiteral("missing.csv"));
    QCOMPARE(PlanImport(missing, Stored, Today).error(),
             QStringLiteral("The file \"%1\" was not found.").arg(QDir::toNativeSeparators(missing)));
}

// A file too large to be a results file is refused before it is read; a folder
// is no file at all.
void TestResultsImport::refusesHugeFilesAndFolders()
{
    const QString path = write("2024-01-09,10,20,30,40,50,11\n");
    QFile file(path);
    // One byte over the limit is the smallest size that must be refused.
    QVERIFY(file.resize(ImportFileMaxBytes + 1)); // sparse: no time or disk spent
    // The message writes the sizes in the default locale, so the test formats them with the same
    // one and does not depend on the machine's settings.
    const QLocale locale;
    QCOMPARE(PlanImport(path, Stored, Today).error(),
             QStringLiteral("The file \"%1\" is too large to import (%2 bytes; a results file has at most %3 "
                            "bytes, 64 MiB).")
                 .arg(QDir::toNativeSeparators(path), locale.toString(ImportFileMaxBytes + 1),
                      locale.toString(ImportFileMaxBytes)));
    QCOMPARE(PlanImport(m_folder->path(), Stored, Today).error(),
             QStringLiteral("\"%1\" is a folder, not a results file.")
                 .arg(QDir::toNativeSeparators(m_folder->path())));

    // A pipe is refused at once: opening it to read would wait for a writer.
    const QString pipe = QDir(m_folder->path()).filePath(QStringLiteral("pipe.csv"));
    // mkfifo takes the path in the file system's encoding, hence encodeName, and returns 0 on
    // success. Nothing ever opens the pipe for writing.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QCOMPARE(PlanImport(pipe, Stored, Today).error(),
             QStringLiteral("\"%1\" is not a results file: it is a pipe, a device or a socket, not a regular "
                            "file.")
                 .arg(QDir::toNativeSeparators(pipe)));
}

// A row may go on over several lines (a quoted field holding line ends): it is
// named by the line it starts on, and its text, also for a conflict found
// after the whole file was read, comes from the one reading of the file.
void TestResultsImport::readsRowsOverSeveralLines()
{
    // A CRLF inside quotes counts as one line end, not two; otherwise the line numbers of the
    // later rows would be off.
    const QByteArray file = "Draw Date,Winning Numbers,Lumo Ball\n"
                            "01/09/2024,\"10 20\r\n30 40 50\",11\n" // lines 2 and 3
                            "01/12/2024,\"56 1\n2 3\",52\n"         // lines 4 and 5: four numbers
                            "01/05/2024,\"1 2 3\n4 5\",7\n"         // lines 6 and 7: conflicts
                            "01/16/2024,1 2 3 4 5,6\n";             // line 8
    // No file is made at this path. The plan can come from the bytes alone, so going back to the
    // file for the text of a refused row would fail here.
    const QString gone = QDir(m_folder->path()).filePath(QStringLiteral("gone.csv"));
    // PlanImportBytes takes stored rows rather than plain drawings, so each drawing is wrapped in
    // one.
    QList<StoredDrawing> stored;
    for (const DrawingRecord& drawing : Stored)
        stored.append(StoredDrawing{0, drawing, {}});
    const auto plan = PlanImportBytes(gone, file, stored, Today);
    QVERIFY2(plan.ok(), qPrintable(plan.error()));
    QCOMPARE(plan->additions(), (QList<DrawingRecord>{Drawing(Tue2, 10, 20, 30, 40, 50, 11),
                                                      Drawing(QDate(2024, 1, 16), 1, 2, 3, 4, 5, 6)}));
    // Both refusals come in line order although the conflict is found later. In the reported text
    // the line ends inside quotes have become blanks, so each entry stays on one line.
    QCOMPARE(plan->refused,
             (QList<RefusedLine>{
                 {4, QStringLiteral("expected five main numbers separated by blanks, found 4"),
                  QStringLiteral("01/12/2024,\"56 1 2 3\",52")},
                 {6, QStringLiteral("conflicts with the drawing stored for this date (1 2 3 4 5 LB 6)"),
                  QStringLiteral("01/05/2024,\"1 2 3 4 5\",7")},
             }));
}

// Counts in the window's texts follow the locale; a plan without refused
// lines says so once.
void TestResultsImport::writesSummaries()
{
    // A fixed locale gives "1,234" on any machine.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    ImportPlan plan;
    // The entries are default-made and hold no usable drawing; the summary needs their number
    // alone.
    plan.newDrawings.resize(1234);
    plan.present = 1;
    QCOMPARE(
        ImportSummaryText(plan, us),
        QStringLiteral("1,234 drawings will be added, 1 drawing already present, and no line was refused."));
    // With refused lines the summary gives their count as a third item, in place of the closing
    // "and no line was refused".
    plan.refused = {{3, QStringLiteral("a reason"), QStringLiteral("x")},
                    {4, QStringLiteral("a reason"), {}}};
    // Zero takes the plural, "0 drawings", where one took the singular above.
    plan.present = 0;
    QCOMPARE(ImportSummaryText(plan, us),
             QStringLiteral("1,234 drawings will be added, 0 drawings already present, 2 lines refused."));

    // A single skipped line is quoted in the message, so the user can judge whether it mattered.
    plan.skipped = {{1, QStringLiteral("comes before the header"), QStringLiteral("Lumoria")}};
    QCOMPARE(SkippedLinesText(plan, us),
             QStringLiteral("Line 1 comes before the header or the first drawing and is neither, so it was "
                            "skipped: \"Lumoria\"."));
    // From two lines on the message lists the numbers without the texts, which is why this entry
    // can leave its text empty.
    plan.skipped.append({2, QString(), QString()});
    QCOMPARE(SkippedLinesText(plan, us),
             QStringLiteral("Lines 1, 2 come before the header or the first drawing and are neither, so they "
                            "were skipped."));
}

// A failed store says that nothing of the file was stored, counting the
// drawings it was to add.
void TestResultsImport::failedStoreSaysNothingWasImported()
{
    const QString database = QDir(m_folder->path()).filePath(QStringLiteral("NY-Lumo.mdb"));
    QCOMPARE(WriteHistoryFile(database, Stored), QString());
    HistoryStore store = HistoryStore::forFile(database);
    // The plan is made while the history file is still there, so the failure below comes from
    // storing and not from planning.
    const auto plan = PlanImport(write("2024-01-12,56,1,2,3,4,52\n2024-01-09,10,20,30,40,50,11\n"),
                                 *store.ReadDrawings(), Today);
    QVERIFY2(plan.ok(), qPrintable(plan.error()));
    // Removing the file makes the store fail for certain, without relying on permissions, which a
    // privileged user could pass.
    QVERIFY(QFile::remove(database));
    const Status stored = StoreImport(store, *plan);
    QVERIFY(!stored.ok());
    QVERIFY2(stored.error().endsWith(
                 QStringLiteral("\nNothing was imported: none of the 2 new drawings was stored.")),
             qPrintable(stored.error()));
    // That wording belongs to storing one drawing and would mislead after an import of two.
    QVERIFY(!stored.error().contains(QStringLiteral("The drawing was not stored")));
}

// Values another program stored that are no drawing's (NULL, 1.5, text, a
// date that is none) are exported as they are stored, and named plainly where
// a message shows them: never as the store's marker for them.
void TestResultsImport::exportsStoredValuesAsTheyAre()
{
    const QString database = QDir(m_folder->path()).filePath(QStringLiteral("NY-Lumo.mdb"));
    QCOMPARE(WriteHistoryFile(database, {Drawing(Tue1, 7, 12, 23, 34, 45, 9)}), QString());
    // Each string is put in as SQL values, which gets past the checks of the store and allows
    // NULL, fractions, text and numbers too large for an int.
    QCOMPARE(AppendRawRows(database, {QStringLiteral("'2024-01-05', 1, 2, NULL, 4, 5, 6"),
                                      QStringLiteral("'2024-01-09', 1, 2, 1.5, 4, 5, 6"),
                                      QStringLiteral("'2024-13-01', 1, 2, 3, 4, 5, 'six, \"or so\"'"),
                                      QStringLiteral("'2024-01-12', 1, 2, 3, 4, 5, 99999999999")}),
             QString());
    HistoryStore store = HistoryStore::forFile(database);
    // Reads the rows with their stored values kept, which a plain list of int-based drawings could
    // not carry.
    const auto rows = store.readStoredRows();
    QVERIFY2(rows.ok(), qPrintable(rows.error()));
    const QByteArray csv = ExportCsv(*rows);
    // NULL becomes an empty field, and the text with a comma and quotes is quoted with its quotes
    // doubled. The rows keep their stored order, so 2024-13-01 stays ahead of 2024-01-12.
    QCOMPARE(csv, QByteArray("date,ball1,ball2,ball3,ball4,ball5,lumoball\n"
                             "2024-01-02,7,12,23,34,45,9\n"
                             "2024-01-05,1,2,,4,5,6\n"
                             "2024-01-09,1,2,1.5,4,5,6\n"
                             "2024-13-01,1,2,3,4,5,\"six, \"\"or so\"\"\"\n"
                             "2024-01-12,1,2,3,4,5,99999999999\n"));
    // Both ends of the 32-bit int range, 2147483647 and -2147483648, contain these digits, so a
    // marker at either end would be found.
    QVERIFY(!csv.contains("2147483"));

    // A drawing for a date stored with an empty ball conflicts with it, and
    // the message says what is stored.
    const auto plan = PlanImport(write("2024-01-05,1,2,3,4,5,6\n2024-01-09,1,2,3,4,5,6\n"), *rows, Today);
    QVERIFY2(plan.ok(), qPrintable(plan.error()));
    // Apart from the third ball, the first line agrees with what is stored, 1 2 _ 4 5 and 6. An
    // unusable stored value matches no number, so the line is a conflict and not present.
    QCOMPARE(
        plan->refused,
        (QList<RefusedLine>{
            {1, QStringLiteral("conflicts with the drawing stored for this date (1 2 [empty] 4 5 LB 6)"),
             QStringLiteral("2024-01-05,1,2,3,4,5,6")},
            {2,
             QStringLiteral(
                 "conflicts with the drawing stored for this date (1 2 [not a whole number: 1.5] 4 5 LB 6)"),
             QStringLiteral("2024-01-09,1,2,3,4,5,6")},
        }));

    // Imported back, the export's unusable rows are refused by what they hold.
    const auto back = PlanImport(write(csv, QStringLiteral("back.csv")), *rows, Today);
    QVERIFY2(back.ok(), qPrintable(back.error()));
    // Of the five exported rows the sound one, 2 January, is present and the other four are
    // refused.
    QCOMPARE(back->refused.size(), 4);
    // The row with 1.5 is the second of the unusable ones. Its value is refused as it is read,
    // before any comparison with the stored row of the same date.
    QCOMPARE(back->refused.at(1).reason, QStringLiteral("ball 3: \"1.5\" is not a whole number"));
    for (const RefusedLine& line : back->refused)
        QVERIFY2(!line.reason.contains(QStringLiteral("2147483")), qPrintable(line.reason));
}

// Covers the ways a date can occur twice: the same drawing again, other numbers within the file,
// and a drawing already stored.
void TestResultsImport::repeatsCountOnce()
{
    const QByteArray file = "date,ball1,ball2,ball3,ball4,ball5,lumoball\n"
                            "2024-01-09,10,20,30,40,50,11\n" // line 2: new
                            "2024-01-12,56,1,2,3,4,52\n"     // line 3: conflicts with line 5
                            "2024-01-09,50,40,30,20,10,11\n" // line 4: line 2 again
                            "2024-01-12,56,1,2,3,4,51\n"     // line 5
                            "2024-01-12,56,1,2,3,4,52\n"     // line 6: as line 3
                            "2024-01-02,7,12,23,34,45,9\n"   // line 7: stored
                            "2024-01-02,7,12,23,34,45,9\n";  // line 8: stored
    const auto plan = PlanImport(write(file), Stored, Today);
    QVERIFY2(plan.ok(), qPrintable(plan.error()));
    QCOMPARE(plan->additions(), (QList<DrawingRecord>{Drawing(Tue2, 10, 20, 30, 40, 50, 11)}));
    QCOMPARE(plan->present, 3);
    const QString conflict = QStringLiteral("conflicts with line %1, which has other numbers for this date");
    QCOMPARE(plan->refused, (QList<RefusedLine>{
                                {3, conflict.arg(5), QStringLiteral("2024-01-12,56,1,2,3,4,52")},
                                {5, conflict.arg(3), QStringLiteral("2024-01-12,56,1,2,3,4,51")},
                                {6, conflict.arg(5), QStringLiteral("2024-01-12,56,1,2,3,4,52")},
                            }));
}

// An invalid QDate as the expected value means the text must be refused.
void TestResultsImport::readsDates_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QDate>("date");

    QTest::newRow("ISO") << QByteArray("2024-01-09") << QDate(2024, 1, 9);
    QTest::newRow("ISO with blanks") << QByteArray("  2024-01-09 ") << QDate(2024, 1, 9);
    QTest::newRow("M/D/YYYY") << QByteArray("1/9/2024") << QDate(2024, 1, 9);
    QTest::newRow("MM/DD/YYYY") << QByteArray("01/09/2024") << QDate(2024, 1, 9);
    QTest::newRow("MM/D/YYYY") << QByteArray("12/9/2023") << QDate(2023, 12, 9);
    // The month's short name is read in any case, and the day may have one digit.
    QTest::newRow("DD-Mon-YYYY") << QByteArray("9-jan-2024") << QDate(2024, 1, 9);
    QTest::newRow("DD-Mon-YYYY, two digits") << QByteArray("15-Dec-2023") << QDate(2023, 12, 15);
    // A time part after a T is dropped, while the same date with a blank and a time, further down,
    // is refused.
    QTest::newRow("ISO with a time part") << QByteArray("2024-01-09T00:00:00.000") << QDate(2024, 1, 9);
    QTest::newRow("month's whole name") << QByteArray("15-December-2023") << QDate();
    QTest::newRow("no such day") << QByteArray("2/30/2024") << QDate();
    // Two digits leave the century open, so no year is assumed.
    QTest::newRow("two-digit year") << QByteArray("1/9/24") << QDate();
    QTest::newRow("ISO without leading zeros") << QByteArray("2024-1-9") << QDate();
    QTest::newRow("day first with dots") << QByteArray("09.01.2024") << QDate();
    QTest::newRow("a time of day") << QByteArray("2024-01-09 00:00") << QDate();
    // The value would still be month 1, so the number of digits is checked and not just the number
    // they make.
    QTest::newRow("three digits for the month") << QByteArray("001/9/2024") << QDate();
    QTest::newRow("empty") << QByteArray() << QDate();
}

void TestResultsImport::readsDates()
{
    QFETCH(QByteArray, text);
    QFETCH(QDate, date);
    QCOMPARE(ParseImportDate(text), date);
}

void TestResultsImport::splitsFields_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QList<QByteArray>>("fields");
    QTest::addColumn<bool>("closed");

    QTest::newRow("commas") << QByteArray("a,b ,  c") << ',' << QList<QByteArray>{"a", "b", "c"} << true;
    // Inside quotes the separator is plain text, and a doubled quote stands for one: "say ""hi"""
    // becomes say "hi".
    QTest::newRow("quoted separator and quote") << QByteArray("\"a,b\",\"say \"\"hi\"\"\",c") << ','
                                                << QList<QByteArray>{"a,b", "say \"hi\"", "c"} << true;
    // The empty field between a and b stays, since dropping it would shift b; those after the last
    // filled field go.
    QTest::newRow("empty fields at the end are dropped")
        << QByteArray("a;;b;;") << ';' << QList<QByteArray>{"a", "", "b"} << true;
    // The line has more blanks than tabs, yet the tab is the separator, so five numbers in one
    // field stay together.
    QTest::newRow("tabs keep blanks apart")
        << QByteArray("1 2 3\t4") << '\t' << QList<QByteArray>{"1 2 3", "4"} << true;
    // The fields are still returned for an open quote, with the rest of the line in the last one;
    // the return value tells the caller it was not closed.
    QTest::newRow("an open quote") << QByteArray("a,\"b,c") << ',' << QList<QByteArray>{"a", "b,c"} << false;
}

void TestResultsImport::splitsFields()
{
    QFETCH(QByteArray, line);
    QFETCH(char, separator);
    QFETCH(QList<QByteArray>, fields);
    QFETCH(bool, closed);

    // The separator is found from the line first, so each row tests the detection as well as the
    // split.
    QCOMPARE(DetectSeparator(line), separator);
    QList<QByteArray> split;
    QCOMPARE(SplitFields(line, separator, split), closed);
    QCOMPARE(split, fields);
}

// Importing the same file again adds nothing and writes nothing, the backup
// included.
void TestResultsImport::importsTwice()
{
    const QString database = QDir(m_folder->path()).filePath(QStringLiteral("NY-Lumo.mdb"));
    const QString backup = QDir(m_folder->path()).filePath(QStringLiteral("NY-Lumo.bak"));
    QCOMPARE(WriteHistoryFile(database, Stored), QString());
    // The dates run backwards and the last line is already stored, so the first import has to
    // sort, add two and count one as present.
    const QString file =
        write("2024-01-12,56,1,2,3,4,52\n2024-01-09,10,20,30,40,50,11\n2024-01-05,1,2,3,4,5,6\n");
    HistoryStore store = HistoryStore::forFile(database);
    // Taken before the first import: these bytes are what the backup must hold, both after it and
    // after the second one.
    const QByteArray before = FileBytes(database);

    const auto first = PlanImport(file, *store.ReadDrawings(), Today);
    QVERIFY2(first.ok(), qPrintable(first.error()));
    QCOMPARE(first->added(), 2);
    QCOMPARE(first->present, 1);
    const Status stored = StoreImport(store, *first);
    QVERIFY2(stored.ok(), qPrintable(stored.error()));
    QCOMPARE(FileBytes(backup), before);
    // The new drawings follow the stored ones in date order, 9 before 12 January, although the
    // file has them the other way round.
    const QList<DrawingRecord> expected = Stored + QList<DrawingRecord>{Drawing(Tue2, 10, 20, 30, 40, 50, 11),
                                                                        Drawing(Fri2, 56, 1, 2, 3, 4, 52)};
    QCOMPARE(*store.ReadDrawings(), expected);

    const QByteArray afterFirst = FileBytes(database);
    // The plan is made again from the history as it now is; the first plan would still list both
    // drawings as new.
    const auto second = PlanImport(file, *store.ReadDrawings(), Today);
    QVERIFY2(second.ok(), qPrintable(second.error()));
    QCOMPARE(second->added(), 0);
    QCOMPARE(second->present, 3);
    QCOMPARE(second->refused.size(), 0);
    // Storing a plan without additions succeeds, so a caller need not treat it as a special case.
    QVERIFY(StoreImport(store, *second).ok());
    QCOMPARE(FileBytes(database), afterFirst);
    // Had the second import renewed the backup, it would now hold the two drawings of the first
    // and the earlier state would be lost.
    QCOMPARE(FileBytes(backup), before);
    QCOMPARE(IntegrityCheck(database), QStringLiteral("ok"));
}

// Another writer stores a drawing for a date of the plan after it was made:
// the import, checked again under the write lock, stores nothing.
void TestResultsImport::refusesAPlanTheHistoryHasOutgrown()
{
    const QString database = QDir(m_folder->path()).filePath(QStringLiteral("NY-Lumo.mdb"));
    const QString backup = QDir(m_folder->path()).filePath(QStringLiteral("NY-Lumo.bak"));
    QCOMPARE(WriteHistoryFile(database, Stored), QString());
    const QString file = write("2024-01-09,10,20,30,40,50,11\n2024-01-12,56,1,2,3,4,52\n");
    HistoryStore store = HistoryStore::forFile(database);
    const auto plan = PlanImport(file, *store.ReadDrawings(), Today);
    QVERIFY2(plan.ok(), qPrintable(plan.error()));
    QCOMPARE(plan->added(), 2);

    // It takes 12 January, one of the two dates of the plan, with other numbers; 9 January stays
    // free.
    const DrawingRecord other = Drawing(Fri2, 1, 2, 3, 4, 5, 6);
    QVERIFY(HistoryStore::forFile(database).AppendDrawing(other).ok());
    // Both files are read after the other writer has finished, so any later difference comes from
    // the refused import.
    const QByteArray history = FileBytes(database);
    const QByteArray before = FileBytes(backup);

    const Status stored = StoreImport(store, *plan);
    QVERIFY(!stored.ok());
    QVERIFY2(
        stored.error().contains(QStringLiteral("line 2, 2024-01-12: the history now holds 1 2 3 4 5 LB 6, "
                                               "the file has 56 1 2 3 4 LB 52")),
        qPrintable(stored.error()));
    QVERIFY2(stored.error().contains(QStringLiteral("none of the 2 new drawings was stored.")),
             qPrintable(stored.error()));
    // The drawing for 9 January had no conflict and is still absent: the import stores the whole
    // plan or none of it.
    QCOMPARE(*store.ReadDrawings(), Stored + QList<DrawingRecord>{other});
    QCOMPARE(FileBytes(database), history);
    // The backup is unchanged as well, so a refused import does not use up the last good copy.
    QCOMPARE(FileBytes(backup), before);
}

void TestResultsImport::exportComesBackAsPresent()
{
    const QString database = QDir(m_folder->path()).filePath(QStringLiteral("NY-Lumo.mdb"));
    // The last drawing repeats the first, so the history holds 2 January twice, with the same
    // numbers.
    const QList<DrawingRecord> history = Stored + QList<DrawingRecord>{Drawing(Tue2, 10, 20, 30, 40, 50, 11),
                                                                       Drawing(Tue1, 7, 12, 23, 34, 45, 9)};
    QCOMPARE(WriteHistoryFile(database, history), QString());
    HistoryStore store = HistoryStore::forFile(database);
    const QString exported = QDir(m_folder->path()).filePath(QStringLiteral("export.csv"));
    const Status written = WriteExport(exported, *store.ReadDrawings());
    QVERIFY2(written.ok(), qPrintable(written.error()));

    const auto plan = PlanImport(exported, *store.ReadDrawings(), Today);
    QVERIFY2(plan.ok(), qPrintable(plan.error()));
    QCOMPARE(plan->added(), 0);
    // The count is of lines, not dates: the export has four, and the repeated one is present like
    // the others.
    QCOMPARE(plan->present, history.size());
    QCOMPARE(plan->refused, QList<RefusedLine>());

    // Into an empty history the export brings every drawing, each date once.
    const QString empty = QDir(m_folder->path()).filePath(QStringLiteral("empty.mdb"));
    // Written without drawings, this makes a history file that is valid but has no rows.
    QCOMPARE(WriteHistoryFile(empty), QString());
    HistoryStore fresh = HistoryStore::forFile(empty);
    const auto into = PlanImport(exported, *fresh.ReadDrawings(), Today);
    QVERIFY2(into.ok(), qPrintable(into.error()));
    QVERIFY(StoreImport(fresh, *into).ok());
    // The repeated 2 January comes in once, so three of the four exported lines are stored.
    QCOMPARE(*fresh.ReadDrawings(), (QList<DrawingRecord>{history.at(0), history.at(1), history.at(2)}));
}

void TestResultsImport::exportsInStoreOrder()
{
    // Friday stays ahead of Tuesday because the export does not sort. The third drawing shows that
    // it does not check either: an invalid date gives an empty field, and 57, 0, the repeated 3
    // and 60 go out as they are.
    QCOMPARE(ExportCsv({Drawing(Fri1, 1, 2, 3, 4, 5, 6), Drawing(Tue1, 7, 12, 23, 34, 45, 9),
                        Drawing(QDate(), 57, 0, 3, 3, 5, 60)}),
             QByteArray("date,ball1,ball2,ball3,ball4,ball5,lumoball\n"
                        "2024-01-05,1,2,3,4,5,6\n"
                        "2024-01-02,7,12,23,34,45,9\n"
                        ",57,0,3,3,5,60\n"));
    // An empty history still gives the header line, so the export names its columns even without
    // drawings.
    QCOMPARE(ExportCsv(QList<DrawingRecord>{}), QByteArray("date,ball1,ball2,ball3,ball4,ball5,lumoball\n"));
}

// Runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestResultsImport)
#include "test_results_import.moc"
