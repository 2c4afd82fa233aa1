// Entering a drawing into the history file and looking drawings up by date, as
// the entry and search windows do.
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "results/ResultsEntry.h"
#include "results/ResultsSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace lumo;
using namespace lumo::fixture;
using namespace lumo::testing;

namespace {

// The locale is fixed so that the dates in the expected texts, such as 6/14/2005, do not depend on
// the machine that runs the tests.
const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);
const QDate Tuesday(2005, 6, 14);
const QDate Friday(2005, 6, 17);
// Two drawings share Friday, so a lookup of that date has to choose between them, and Tuesday has
// none, so that it is free for an entry. The later Friday rows also come before an entry for
// Tuesday in the expected row order.
const QList<DrawingRecord> History{Drawing(QDate(2005, 6, 7), 3, 14, 15, 9, 26, 5),
                                   Drawing(Friday, 40, 41, 42, 43, 44, 45),
                                   Drawing(Friday, 1, 2, 3, 4, 5, 6)};

// Takes the six boxes as typed text rather than numbers, so that forms such as " 7", "+3" and "9."
// reach the checks unchanged.
BallTexts Texts(const char* b1, const char* b2, const char* b3, const char* b4, const char* b5,
                const char* b6)
{
    return {QString::fromUtf8(b1), QString::fromUtf8(b2), QString::fromUtf8(b3),
            QString::fromUtf8(b4), QString::fromUtf8(b5), QString::fromUtf8(b6)};
}

} // namespace

// QTest keeps the cells of a data table in QVariants, so a type used as a column must be declared
// here, outside any namespace and before the first addColumn or QFETCH that names it.
Q_DECLARE_METATYPE(lumo::BallTexts)
Q_DECLARE_METATYPE(lumo::EntryProblem)
Q_DECLARE_METATYPE(lumo::EntryOutcome::Result)

class TestDrawingEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function, and again before each row of a data-driven
    // one, so no row sees what an earlier one wrote.
    void init();
    void storesAnAcceptedDrawing();
    void aDateHoldsOneDrawing_data();
    void aDateHoldsOneDrawing();
    void refusedEntryTouchesNothing_data();
    void refusedEntryTouchesNothing();
    void findsTheFirstDrawingOfADate();
    void reportsADateWithoutDrawing();
    void reportsAMissingFile();

private:
    QList<DrawingRecord> rows();

    // Optional, so that init can replace the folder. Destroying a QTemporaryDir removes its
    // directory with the files in it.
    std::optional<QTemporaryDir> m_folder;
    QString m_database;
    QString m_backup;
};

void TestDrawingEntry::init()
{
    // Destroys the folder of the previous test, if there was one, before the new one is made.
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
    m_database = QDir(m_folder->path()).filePath(QStringLiteral("NY-Lumo.mdb"));
    m_backup = QDir(m_folder->path()).filePath(QStringLiteral("NY-Lumo.bak"));
    // WriteHistoryFile hands back a text that is empty on success. A failure here keeps the test
    // function from running on a file that is not there.
    QCOMPARE(WriteHistoryFile(m_database, History), QString());
}

// Reads back what the file holds. QVERIFY and QCOMPARE end in a plain return, which a function
// with a return value cannot use, so a failed read is recorded with qFail and an empty list is
// returned. The caller goes on from there, and its own comparison with a list that is not empty
// fails as well.
QList<DrawingRecord> TestDrawingEntry::rows()
{
    // A store of its own, so the rows are read through a new object and not through the one that
    // did the entry.
    HistoryStore store = HistoryStore::forFile(m_database);
    const auto read = store.ReadDrawings();
    if (!read) {
        QTest::qFail(qPrintable(read.error()), __FILE__, __LINE__);
        return {};
    }
    return *read;
}

// The typed forms are read as numbers: " 7" is stored as 7, "+3" as 3 and "9." as 9. The last box
// may repeat a main number, here 12.
void TestDrawingEntry::storesAnAcceptedDrawing()
{
    // Must be taken before the entry, as it is what the backup is compared with at the end.
    const QByteArray before = FileBytes(m_database);
    const HistoryStore store = HistoryStore::forFile(m_database);
    const EntryOutcome outcome =
        EnterDrawing(store, Tuesday, Texts(" 7", "12", "+3", "34", "9.", "12"), Tuesday, UnitedStates);

    QCOMPARE(outcome.result, EntryOutcome::Result::Stored);
    const DrawingRecord expected = Drawing(Tuesday, 7, 12, 3, 34, 9, 12);
    QCOMPARE(outcome.drawing, expected);
    // The message repeats the boxes as typed, with "+3" and "9.", while the stored record holds
    // plain numbers.
    QCOMPARE(outcome.message,
             QStringLiteral("The drawing of  7-12-+3-34-9. GB-12  for 6/14/2005 has been added\r\r"
                            "Would you like to enter another drawing result?"));
    // The new drawing comes last although 14 June is earlier than the two Fridays: rows come back
    // in order of entry, not of date.
    QCOMPARE(rows(), History + QList<DrawingRecord>{expected});
    // The backup is the history as it was just before the write, byte for byte, so it lacks the
    // new drawing.
    QCOMPARE(FileBytes(m_backup), before);
}

void TestDrawingEntry::aDateHoldsOneDrawing_data()
{
    QTest::addColumn<BallTexts>("texts");
    QTest::addColumn<EntryOutcome::Result>("result");
    QTest::addColumn<QString>("message");

    QTest::newRow("the same drawing again")
        << Texts("7", "12", "23", "34", "45", "9") << EntryOutcome::Result::AlreadyStored
        << QStringLiteral(
               "This drawing (7 12 23 34 45 LB 9) is already stored for this date; nothing was added.");
    // The order of the main numbers does not make a different drawing: 45 34 23 12 7 matches the
    // stored 7 12 23 34 45, and the message lists them in ascending order.
    QTest::newRow("the same numbers in another order")
        << Texts("45", "34", "23", "12", "7", "9") << EntryOutcome::Result::AlreadyStored
        << QStringLiteral(
               "This drawing (7 12 23 34 45 LB 9) is already stored for this date; nothing was added.");
    // Differs from the stored drawing only in the last box, 10 instead of 9, which is enough to
    // count as another drawing.
    QTest::newRow("another Lumo Ball")
        << Texts("7", "12", "23", "34", "45", "10") << EntryOutcome::Result::NotStored
        << QStringLiteral(
               "The history already holds another drawing for this date (7 12 23 34 45 LB 9). A date has "
               "one drawing, so 7 12 23 34 45 LB 10 was not stored.");
}

// A second entry for a stored date writes nothing, the backup included.
void TestDrawingEntry::aDateHoldsOneDrawing()
{
    QFETCH(BallTexts, texts);
    QFETCH(EntryOutcome::Result, result);
    QFETCH(QString, message);

    const HistoryStore store = HistoryStore::forFile(m_database);
    // The first entry stores the drawing that each row then collides with. It also creates the
    // backup, which at this point holds the history without Tuesday. If the second entry made a
    // backup again, that file would gain the Tuesday drawing and the last comparison would fail.
    QVERIFY(EnterDrawing(store, Tuesday, Texts("7", "12", "23", "34", "45", "9"), Tuesday).stored());
    const QByteArray history = FileBytes(m_database);
    const QByteArray backup = FileBytes(m_backup);

    const EntryOutcome outcome = EnterDrawing(store, Tuesday, texts, Tuesday, UnitedStates);
    QCOMPARE(outcome.result, result);
    QCOMPARE(outcome.message, message);
    QCOMPARE(rows(), History + QList<DrawingRecord>{Drawing(Tuesday, 7, 12, 23, 34, 45, 9)});
    QCOMPARE(FileBytes(m_database), history);
    QCOMPARE(FileBytes(m_backup), backup);
}

// Each row breaks one rule and keeps the others. Three days after Tuesday is a Friday, a valid
// weekday, so only its being later than today refuses it; six days before is a past Wednesday; 29
// December 1899 was a Friday, so only the year is wrong.
void TestDrawingEntry::refusedEntryTouchesNothing_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<BallTexts>("texts");
    QTest::addColumn<EntryProblem>("problem");

    QTest::newRow("date after today")
        << Tuesday.addDays(3) << Texts("7", "12", "23", "34", "45", "9") << EntryProblem::Date;
    QTest::newRow("a Wednesday") << Tuesday.addDays(-6) << Texts("7", "12", "23", "34", "45", "9")
                                 << EntryProblem::Date;
    QTest::newRow("a Friday before 1900")
        << QDate(1899, 12, 29) << Texts("7", "12", "23", "34", "45", "9") << EntryProblem::Date;
    QTest::newRow("bad ball") << Tuesday << Texts("7", "12", "23", "34", "45", "53") << EntryProblem::Ball;
    QTest::newRow("duplicate") << Tuesday << Texts("7", "7", "1", "2", "3", "9") << EntryProblem::Duplicate;
}

void TestDrawingEntry::refusedEntryTouchesNothing()
{
    QFETCH(QDate, date);
    QFETCH(BallTexts, texts);
    QFETCH(EntryProblem, problem);

    const QByteArray before = FileBytes(m_database);
    const EntryOutcome outcome = EnterDrawing(HistoryStore::forFile(m_database), date, texts, Tuesday);

    QCOMPARE(outcome.result, EntryOutcome::Result::Refused);
    QCOMPARE(outcome.check.problem, problem);
    QCOMPARE(outcome.message, outcome.check.message);
    QCOMPARE(FileBytes(m_database), before);
    // The folder is new for each row, so a backup found here could only mean that the refused
    // entry had begun to write.
    QVERIFY(!QFile::exists(m_backup));
}

void TestDrawingEntry::findsTheFirstDrawingOfADate()
{
    const SearchOutcome outcome = SearchDrawing(HistoryStore::forFile(m_database), Friday, UnitedStates);

    QCOMPARE(outcome.result, SearchOutcome::Result::Found);
    QCOMPARE(outcome.caption, QStringLiteral("Here are the Winning Numbers for:  6/17/2005"));
    // Both Friday drawings match; the one that comes first in the file is shown, with its numbers
    // as box texts.
    QCOMPARE(outcome.boxes, Texts("40", "41", "42", "43", "44", "45"));
}

void TestDrawingEntry::reportsADateWithoutDrawing()
{
    const SearchOutcome outcome = SearchDrawing(HistoryStore::forFile(m_database), Tuesday, UnitedStates);

    QCOMPARE(outcome.result, SearchOutcome::Result::NotFound);
    QCOMPARE(outcome.message,
             QStringLiteral("There are no drawing results for 6/14/2005\r\nPlease choose another date"));
}

void TestDrawingEntry::reportsAMissingFile()
{
    // Removes the file that init wrote, so the store below is made for a path where nothing
    // exists. Making it reports nothing; the failure shows in the search and in the entry.
    QVERIFY(QFile::remove(m_database));
    const HistoryStore store = HistoryStore::forFile(m_database);

    const SearchOutcome search = SearchDrawing(store, Friday);
    QCOMPARE(search.result, SearchOutcome::Result::Failed);
    // The message names the file in the platform's own notation, with backslashes on Windows, so
    // the path is converted before it is looked for.
    QVERIFY2(search.message.contains(QDir::toNativeSeparators(m_database)), qPrintable(search.message));

    const EntryOutcome entry = EnterDrawing(store, Tuesday, Texts("7", "12", "23", "34", "45", "9"), Tuesday);
    QCOMPARE(entry.result, EntryOutcome::Result::NotStored);
    QVERIFY2(entry.message.contains(QDir::toNativeSeparators(m_database)), qPrintable(entry.message));
    // A failed entry must not leave a new, empty history in place of the missing one, nor a backup
    // of it.
    QVERIFY(!QFile::exists(m_database));
    QVERIFY(!QFile::exists(m_backup));
}

QTEST_GUILESS_MAIN(TestDrawingEntry)
#include "test_drawing_entry.moc"
