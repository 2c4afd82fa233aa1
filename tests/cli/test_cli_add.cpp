// lumoria-cli add: the entry window's checks, backup and append from the command line.
#include "CliRun.h"
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "store/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace lumo;
using namespace lumo::fixture;
using namespace lumo::testing;

namespace {

// The tests expect the backup in the database's own folder, under the same base name with .bak in
// place of .mdb.
const QString DatabaseName = QStringLiteral("NY-Lumo.mdb");
const QString BackupName = QStringLiteral("NY-Lumo.bak");

// The one drawing in the file when a test starts. Its main numbers are not in ascending order, and
// the messages expected below quote them in exactly this order. The conflict and already-stored
// cases reuse its date and numbers, so a change here has to be carried into them.
const QList<DrawingRecord> History{Drawing(QDate(2023, 12, 29), 3, 14, 15, 9, 26, 5)};

using Run = test::CliOutcome;

// lumoria-cli add with the given arguments.
Run RunAdd(const QStringList& arguments, const QString& workingDirectory)
{
    return test::RunCli(QStringList{QStringLiteral("add")} + arguments, workingDirectory);
}

// Empty pieces are kept and spaces are not trimmed, so each piece reaches the command exactly as
// written between the bars.
QStringList Words(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char('|'));
}

} // namespace

// Lets QtTest carry a DrawingRecord in a data column and hand it back through QFETCH. The macro
// specialises a Qt template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(lumo::DrawingRecord)

class TestCliAdd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function and again before each data row, so no row sees
    // what an earlier one stored.
    void init();
    void stores_data();
    void stores();
    void refuses_data();
    void refuses();
    void saysADrawingIsAlreadyStored();
    void reportsAMissingFile();

private:
    // Held in an optional so that init can replace it: emplace destroys the previous
    // QTemporaryDir, which removes that folder from disk, and then creates a new one.
    std::optional<QTemporaryDir> m_folder;
    QString m_database;
};

void TestCliAdd::init()
{
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
    m_database = QDir(m_folder->path()).filePath(DatabaseName);
    // WriteHistoryFile gives back a text that is empty on success, so a failure shows its reason
    // in the comparison. If init fails, QtTest does not run the test function for that row.
    QCOMPARE(WriteHistoryFile(m_database, History), QString());
}

// QtTest builds this table before init runs for a row, so the database's path is not known yet.
// The rows therefore carry the placeholder DB, which stores() swaps for the real path.
void TestCliAdd::stores_data()
{
    // Arguments separated by "|"; DB stands for the database's path.
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<DrawingRecord>("stored");

    QTest::newRow("plain numbers") << QStringLiteral("2024-01-02|7|12|23|34|45|9|--db|DB")
                                   << Drawing(QDate(2024, 1, 2), 7, 12, 23, 34, 45, 9);
    QTest::newRow("the date as history prints it") << QStringLiteral("1/2/2024|7|12|23|34|45|9|--db|DB")
                                                   << Drawing(QDate(2024, 1, 2), 7, 12, 23, 34, 45, 9);
    // A leading space, a plus sign, a trailing point and a leading zero must all be read as plain
    // numbers: 5, 8, 9 and 6. The last two values, 56 and 52, are the upper limits for a main
    // number and for the Lumo Ball.
    QTest::newRow("texts the window accepts") << QStringLiteral("2024-01-05| 5|+8|9.|06|56|52|--db|DB")
                                              << Drawing(QDate(2024, 1, 5), 5, 8, 9, 6, 56, 52);
    // The duplicate rule covers the five main numbers only, so 5 may appear once among them and
    // again as the Lumo Ball.
    QTest::newRow("Lumo Ball equal to a main number")
        << QStringLiteral("2024-01-05|1|2|3|4|5|5|--db|DB") << Drawing(QDate(2024, 1, 5), 1, 2, 3, 4, 5, 5);
    QTest::newRow("option first") << QStringLiteral("--db|DB|2024-01-02|7|12|23|34|45|9")
                                  << Drawing(QDate(2024, 1, 2), 7, 12, 23, 34, 45, 9);
    QTest::newRow("option with equals sign") << QStringLiteral("2024-01-02|7|12|23|34|45|9|--db=DB")
                                             << Drawing(QDate(2024, 1, 2), 7, 12, 23, 34, 45, 9);
    // Without --db the command has to find NY-Lumo.mdb in its working directory, which stores()
    // sets to the temporary folder.
    QTest::newRow("file in the working directory")
        << QStringLiteral("2024-01-02|7|12|23|34|45|9") << Drawing(QDate(2024, 1, 2), 7, 12, 23, 34, 45, 9);
}

void TestCliAdd::stores()
{
    QFETCH(QString, arguments);
    QFETCH(DrawingRecord, stored);

    const QByteArray before = FileBytes(m_database);
    // The replacement is case-sensitive, so the option --db keeps its name while the placeholder
    // becomes the path.
    arguments.replace(QStringLiteral("DB"), m_database);
    const Run run = RunAdd(arguments.split(QLatin1Char('|')), m_folder->path());

    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.err, QString());
    // Builds the one line expected on standard output: ISO date, main numbers as entered, then the
    // Lumo Ball, separated by tabs. The first row gives 2024-01-02, 7, 12, 23, 34, 45, 9,
    // whichever way its date was typed.
    QString line = stored.GameDate.toString(Qt::ISODate);
    for (int ball : stored.main)
        line += QLatin1Char('\t') + QString::number(ball);
    QCOMPARE(run.out, line + QLatin1Char('\t') + QString::number(stored.bonus.value(0)) + QLatin1Char('\n'));

    HistoryStore store = HistoryStore::forFile(m_database);
    const auto rows = store.ReadDrawings();
    QVERIFY2(rows.ok(), qPrintable(rows.error()));
    // The new drawing must follow the existing one, which stays unchanged.
    QCOMPARE(*rows, History + QList<DrawingRecord>{stored});
    QCOMPARE(FileBytes(QDir(m_folder->path()).filePath(BackupName)), before);
}

void TestCliAdd::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // empty: any explanation

    // Two days ahead is still in the future if midnight passes between building the table and
    // running the command. That day is often neither a Tuesday nor a Friday, so the check for a
    // future date has to be reported before the weekday check.
    const QString future = QDate::currentDate().addDays(2).toString(Qt::ISODate);
    QTest::newRow("ball 1 is 57") << Words("2024-01-02|57|12|23|34|45|9")
                                  << QStringLiteral("Ball # 1:  Only Numbers from 1 - 56 are allowed!");
    // The leading minus must be taken as part of a ball's value, not as the start of an option, or
    // the message would be a different one.
    QTest::newRow("ball 2 is negative") << Words("2024-01-02|7|-1|23|34|45|9")
                                        << QStringLiteral("Ball # 2:  Only Numbers from 1 - 56 are allowed!");
    QTest::newRow("ball 3 is 5a") << Words("2024-01-02|7|12|5a|34|45|9")
                                  << QStringLiteral("Ball # 3:  Only Numbers from 1 - 56 are allowed!");
    QTest::newRow("ball 4 is a question mark")
        << Words("2024-01-02|7|12|23|?|45|9")
        << QStringLiteral("Ball # 4:  Only Numbers from 1 - 56 are allowed!");
    // Balls 1 to 4 have two spaces after the colon and ball 5 has one. The whole text is compared,
    // so the difference matters.
    QTest::newRow("ball 5 is 0") << Words("2024-01-02|7|12|23|34|0|9")
                                 << QStringLiteral("Ball # 5: Only Numbers from 1 - 56 are allowed!");
    QTest::newRow("Lumo Ball is 53") << Words("2024-01-02|7|12|23|34|45|53")
                                     << QStringLiteral(
                                            "Lumo Ball: Only Lumo Ball Numbers from 1 - 52 are allowed!");
    QTest::newRow("duplicate 7-7-1-2-3")
        << Words("2024-01-02|7|7|1|2|3|9")
        << QStringLiteral("You entered a duplicate number - please correct the error");
    QTest::newRow("date after today") << (QStringList{future} + Words("7|12|23|34|45|9"))
                                      << QStringLiteral("Drawing Date must be today or earlier!");
    QTest::newRow("a Wednesday") << Words("2024-01-03|7|12|23|34|45|9")
                                 << QStringLiteral("You chose a date that wasn't a Tuesday or a Friday\n"
                                                   "  Please Click on the correct date in the Calendar");
    // This date falls on a Tuesday in Qt's calendar, so the weekday check lets it through and the
    // year limit has to refuse it.
    QTest::newRow("a Tuesday of year 1")
        << Words("0001-01-02|7|12|23|34|45|9")
        << QStringLiteral("Drawing Date must be in 1900 or later: there were no drawings before.");
    // Date and main numbers match the stored drawing and only the Lumo Ball differs, 6 against 5.
    // That is enough to count as another drawing.
    QTest::newRow("another drawing stored for the date")
        << Words("2023-12-29|3|14|15|9|26|6")
        << QStringLiteral(
               "The history already holds another drawing for this date (3 14 15 9 26 LB 5). A date "
               "has one drawing, so 3 14 15 9 26 LB 6 was not stored.");
    QTest::newRow("not a date") << Words("2024-02-30|7|12|23|34|45|9") << QString();
    // With a slash the month comes first, so 13 is refused rather than read as a day in February.
    QTest::newRow("month 13 as history would print it")
        << Words("13/2/2024|7|12|23|34|45|9")
        << QStringLiteral("\"13/2/2024\" is not a date of the form YYYY-MM-DD or M/D/YYYY.");
    QTest::newRow("a number missing") << Words("2024-01-02|7|12|23|34|45") << QString();
    QTest::newRow("a number too many") << Words("2024-01-02|7|12|23|34|45|9|10") << QString();
}

void TestCliAdd::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const QByteArray before = FileBytes(m_database);
    const Run run = RunAdd(arguments + QStringList{QStringLiteral("--db"), m_database}, m_folder->path());

    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    if (message.isEmpty())
        QVERIFY(!run.err.trimmed().isEmpty());
    else
        QCOMPARE(run.err, message + QLatin1Char('\n'));
    QCOMPARE(FileBytes(m_database), before);
    // init leaves no backup in the folder, so one found here could only come from the refused
    // command.
    QVERIFY(!QFile::exists(QDir(m_folder->path()).filePath(BackupName)));
}

// The same drawing once more stores nothing, not even a backup, and says so.
void TestCliAdd::saysADrawingIsAlreadyStored()
{
    const QByteArray before = FileBytes(m_database);
    // The stored main numbers in reverse order, with the same Lumo Ball. They must count as the
    // same drawing, and the message quotes them in their stored order. --db is left out, so the
    // file is found through the working directory.
    const Run run = RunAdd(Words("2023-12-29|26|9|15|14|3|5"), m_folder->path());

    // Storing nothing is still a success here: the status is 0, standard output stays empty and
    // the note goes to standard error.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    QVERIFY2(
        run.err.contains(QStringLiteral("This drawing (3 14 15 9 26 LB 5) is already stored for this date")),
        qPrintable(run.err));
    QCOMPARE(FileBytes(m_database), before);
    QVERIFY(!QFile::exists(QDir(m_folder->path()).filePath(BackupName)));
}

void TestCliAdd::reportsAMissingFile()
{
    // The folder "elsewhere" is never created. The command must name the path in the platform's
    // own separators and must not create a history there.
    const QString missing = QDir(m_folder->path()).filePath(QStringLiteral("elsewhere/NY-Lumo.mdb"));
    const Run run = RunAdd(Words("2024-01-02|7|12|23|34|45|9") + QStringList{QStringLiteral("--db"), missing},
                           m_folder->path());

    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(missing)), qPrintable(run.err));
    QVERIFY(!QFile::exists(missing));
}

QTEST_GUILESS_MAIN(TestCliAdd)
#include "test_cli_add.moc"
