// The check of a history: gaps between the first and the last drawing, dates
// stored more than once, rows the statistics leave out, drawings on other
// weekdays and in the future; and the undo's comparison with the backup.
#include "HistoryFixture.h"
#include "domain/DrawingValidity.h"
#include "domain/GameRules.h"
#include "results/HistoryCheck.h"
#include "results/HistoryUndo.h"
#include "store/HistoryStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using namespace lumo::fixture;
using Kind = HistoryProblem::Kind;

namespace {

// Today in every test is Friday 14 June 2024.
const QDate Today(2024, 6, 14);
// Five drawing days in a row, Tuesdays and Fridays with none between them left out. The expected
// gaps below depend on that.
const QDate Tue1(2024, 1, 2), Fri1(2024, 1, 5), Tue2(2024, 1, 9), Fri2(2024, 1, 12), Tue3(2024, 1, 16);
// Lies between Tue2 and Fri2 and is no drawing day.
const QDate Wednesday(2024, 1, 10);

// Builds a stored row whose numbers are 1 2 3 4 5 and LB 6 unless told otherwise. Two default rows
// of one date are therefore identical, and passing 9 as b1 makes them conflict. A text in leftOut
// marks the row as one the statistics leave out.
StoredRow Row(qint64 rowid, QDate date, int b1 = 1, int lumoBall = 6, const QString& leftOut = QString())
{
    return StoredRow{rowid, Drawing(date, b1, 2, 3, 4, 5, lumoBall), leftOut, {}};
}

// The builders here fill a whole HistoryProblem, since the tests compare complete problems. Fields
// that a kind does not use stay false, zero or empty.
HistoryProblem Missing(QDate date)
{
    return HistoryProblem{Kind::Missing, date, false, 0, QString(), {}, {}};
}
// conflicting is false when all rows of the date hold the same numbers, and true as soon as one
// differs.
HistoryProblem Duplicate(QDate date, bool conflicting)
{
    return HistoryProblem{Kind::Duplicate, date, conflicting, 0, QString(), {}, {}};
}
// A row made by Row(rowid, date) that the statistics leave out.
HistoryProblem Bad(qint64 rowid, QDate date, const QString& reason)
{
    // The numbers text matches the defaults of Row(), so a bad row built with other numbers would
    // not compare equal. The text for the date is filled only when the date is invalid.
    return HistoryProblem{Kind::BadRow,
                          date,
                          false,
                          rowid,
                          reason,
                          QStringLiteral("1 2 3 4 5 LB 6"),
                          date.isValid() ? QString() : QStringLiteral("[no date]")};
}
HistoryProblem OtherDay(QDate date)
{
    return HistoryProblem{Kind::NotDrawingDay, date, false, 0, QString(), {}, {}};
}
// A future date can also be a wrong weekday; such a date is expected twice, once from OtherDay()
// and once from here.
HistoryProblem Future(QDate date)
{
    return HistoryProblem{Kind::Future, date, false, 0, QString(), {}, {}};
}

} // namespace

// Qt's meta-type system must know these types for the data tables to carry lists of them.
Q_DECLARE_METATYPE(lumo::StoredRow)
Q_DECLARE_METATYPE(lumo::HistoryProblem)

class TestHistoryCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsProblems_data();
    void findsProblems();
    void writesLines();
    void behind_data();
    void behind();
    void namesLeftOutRowsAsStored();
    void comparesWithBackup();
};

// The problems are compared as a list, so their order counts: missing days, duplicates, bad rows,
// other weekdays, future dates. Bad rows go by row number, the other kinds by date.
void TestHistoryCheck::findsProblems_data()
{
    QTest::addColumn<QList<StoredRow>>("rows");
    QTest::addColumn<QList<HistoryProblem>>("problems");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    // The reason is simply handed in with a row. The rows that carry it below hold ordinary
    // numbers, so the check must go by the reason and not judge the numbers again.
    const QString badBall = QStringLiteral("a main number is outside 1 to 56");
    // The rows are stored out of date order, yet first and last must be the earliest and the
    // latest date.
    QTest::newRow("clean, in any store order")
        << QList<StoredRow>{Row(1, Fri1), Row(2, Tue1), Row(3, Fri2), Row(4, Tue2)} << QList<HistoryProblem>{}
        << Tue1 << Fri2;
    // Without rows there is no range, so both ends are null dates.
    QTest::newRow("empty") << QList<StoredRow>{} << QList<HistoryProblem>{} << QDate() << QDate();
    // From 2 to 16 January the drawing days 5, 9 and 12 January have no row, and each becomes a
    // problem of its own.
    QTest::newRow("gaps") << QList<StoredRow>{Row(1, Tue1), Row(2, Tue3)}
                          << QList<HistoryProblem>{Missing(Fri1), Missing(Tue2), Missing(Fri2)} << Tue1
                          << Tue3;
    QTest::newRow("the same drawing twice") << QList<StoredRow>{Row(1, Tue1), Row(2, Fri1), Row(3, Tue1)}
                                            << QList<HistoryProblem>{Duplicate(Tue1, false)} << Tue1 << Fri1;
    // Three rows of one date, two alike and one with a 9, give one problem for the date, marked as
    // conflicting.
    QTest::newRow("a date with different numbers")
        << QList<StoredRow>{Row(1, Tue1), Row(2, Fri1), Row(3, Fri1), Row(4, Fri1, 9)}
        << QList<HistoryProblem>{Duplicate(Fri1, true)} << Tue1 << Fri1;
    // Only rows 3 and 5 count, so the range is Fri1 to Tue2. Row 11 shares its date with row 5 but
    // is no duplicate, and the left-out rows on Tue1 and Fri2 do not stretch the range. The
    // problems come by row number, 4, 7, 9, 11, not in the order given.
    QTest::newRow("rows left out do not count and do not widen the range")
        << QList<StoredRow>{Row(7, Tue1, 1, 6, badBall),
                            Row(3, Fri1),
                            Row(5, Tue2),
                            Row(4, QDate(), 1, 6, QStringLiteral("the date is not a valid date")),
                            Row(9, Fri2, 1, 6, badBall),
                            Row(11, Tue2, 1, 6, badBall)}
        << QList<HistoryProblem>{Bad(4, QDate(), QStringLiteral("the date is not a valid date")),
                                 Bad(7, Tue1, badBall), Bad(9, Fri2, badBall), Bad(11, Tue2, badBall)}
        << Fri1 << Tue2;
    // 27 December 2023 is a Wednesday; if it opened the range, 29 December and 2 January would be
    // reported missing. The two rows of 10 January give one duplicate and one wrong weekday. 18
    // June is a Tuesday and thus only in the future, while 19 June is both.
    QTest::newRow("other weekdays and future dates do not widen the range")
        << QList<StoredRow>{Row(1, Fri1),
                            Row(2, Tue2),
                            Row(3, QDate(2023, 12, 27)),
                            Row(4, Wednesday),
                            Row(5, Wednesday, 9),
                            Row(6, QDate(2024, 6, 18)),
                            Row(7, QDate(2024, 6, 19))}
        << QList<HistoryProblem>{Duplicate(Wednesday, true), OtherDay(QDate(2023, 12, 27)),
                                 OtherDay(Wednesday),        OtherDay(QDate(2024, 6, 19)),
                                 Future(QDate(2024, 6, 18)), Future(QDate(2024, 6, 19))}
        << Fri1 << Tue2;
    // Today is a Friday and closes the range. The 15th is a Saturday after today, so it is
    // reported under two kinds and left outside the range.
    QTest::newRow("today counts, tomorrow does not")
        << QList<StoredRow>{Row(1, QDate(2024, 6, 11)), Row(2, Today), Row(3, QDate(2024, 6, 15))}
        << QList<HistoryProblem>{OtherDay(QDate(2024, 6, 15)), Future(QDate(2024, 6, 15))}
        << QDate(2024, 6, 11) << Today;
    // The valid row 6 takes the range to Tue2, which leaves Fri1 as the one gap. The bad row 3 has
    // the same date but makes no duplicate of it.
    QTest::newRow("every kind, in order")
        << QList<StoredRow>{Row(1, QDate(2024, 6, 21)),
                            Row(2, Wednesday),
                            Row(3, Tue2, 1, 6, badBall),
                            Row(4, Tue1),
                            Row(5, Tue1),
                            Row(6, Tue2)}
        << QList<HistoryProblem>{Missing(Fri1), Duplicate(Tue1, false), Bad(3, Tue2, badBall),
                                 OtherDay(Wednesday), Future(QDate(2024, 6, 21))}
        << Tue1 << Tue2;
}

void TestHistoryCheck::findsProblems()
{
    QFETCH(QList<StoredRow>, rows);
    QFETCH(QList<HistoryProblem>, problems);
    QFETCH(QDate, first);
    QFETCH(QDate, last);

    // Today is passed in, so the result does not change with the machine's clock.
    const HistoryCheckReport report = CheckHistory(rows, Today);
    QCOMPARE(report.problems, problems);
    QCOMPARE(report.first, first);
    QCOMPARE(report.last, last);
    // clean() speaks of problems alone. The first row ends on 12 January with today in June, and
    // must still count as clean although later drawings are not stored.
    QCOMPARE(report.clean(), problems.isEmpty());
}

// The lines are separated by tabs and use ISO dates whatever the locale; the texts for people
// follow the locale they are given.
void TestHistoryCheck::writesLines()
{
    QCOMPARE(ProblemLine(Missing(Fri1)), QStringLiteral("missing\t2024-01-05"));
    QCOMPARE(ProblemLine(Duplicate(Tue1, false)), QStringLiteral("duplicate\t2024-01-02\tidentical"));
    QCOMPARE(ProblemLine(Duplicate(Tue1, true)), QStringLiteral("duplicate\t2024-01-02\tconflicting"));
    // A bad row is named by its row number, 17 here, since its date may be invalid. The other
    // kinds are named by date.
    QCOMPARE(ProblemLine(Bad(17, Tue1, QStringLiteral("a main number is repeated"))),
             QStringLiteral("bad-row\t17\ta main number is repeated"));
    QCOMPARE(ProblemLine(OtherDay(Wednesday)), QStringLiteral("not-drawing-day\t2024-01-10"));
    QCOMPARE(ProblemLine(Future(QDate(2031, 1, 3))), QStringLiteral("future\t2031-01-03"));

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QCOMPARE(ProblemText(Missing(Fri1), us), QStringLiteral("No drawing is stored for Friday, 1/5/2024."));
    // Tue2 is itself a drawing day, but today's drawing is not yet expected, so the history counts
    // as up to date.
    HistoryCheckReport clean = CheckHistory({Row(1, Tue1), Row(2, Fri1)}, Tue2);
    QCOMPARE(CheckSummaryText(clean, us),
             QStringLiteral("All is well: every Tuesday and Friday from 1/2/2024 to 1/5/2024 has exactly one "
                            "drawing, and the statistics use every row."));
}

// Covers the drawing days after the last stored drawing and before today, and how the summary
// tells of them.
void TestHistoryCheck::behind_data()
{
    QTest::addColumn<QList<StoredRow>>("rows");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QList<QDate>>("notStored");
    QTest::addColumn<QString>("summary");
    // Ends with a space because a sentence about the drawings not yet stored is appended to it.
    const QString inOrder =
        QStringLiteral("Every Tuesday and Friday from 1/2/2024 to 1/5/2024 has exactly one "
                       "drawing, and the statistics use every row. ");
    QTest::newRow("up to date on a drawing day")
        << QList<StoredRow>{Row(1, Tue1), Row(2, Fri1)} << Tue2 << QList<QDate>{}
        << QStringLiteral("All is well: every Tuesday and Friday from "
                          "1/2/2024 to 1/5/2024 has exactly one drawing, "
                          "and the statistics use every row.");
    // Today is the day after Tue2, so the drawing of 9 January is now due.
    QTest::newRow("one drawing") << QList<StoredRow>{Row(1, Tue1), Row(2, Fri1)} << QDate(2024, 1, 10)
                                 << QList<QDate>{Tue2}
                                 << inOrder + QStringLiteral("The drawing of 1/9/2024 is not stored yet.");
    // 19 January is a Friday and does not count itself, which leaves the 9th, the 12th and the
    // 16th.
    QTest::newRow("a few, named") << QList<StoredRow>{Row(1, Tue1), Row(2, Fri1)} << QDate(2024, 1, 19)
                                  << QList<QDate>{Tue2, Fri2, Tue3}
                                  << inOrder + QStringLiteral("3 drawings after 1/5/2024 are not stored yet: "
                                                              "1/9/2024, 1/12/2024 and 1/16/2024.");
    // Today, a Friday, is again not counted. From 9 January to 11 June there are 23 Tuesdays, and
    // from 12 January to 7 June 22 Fridays, together 45. The fixed number in the text also checks
    // the list that DrawingDaysBetween supplies.
    QTest::newRow("many, by first and last")
        << QList<StoredRow>{Row(1, Tue1), Row(2, Fri1)} << Today << DrawingDaysBetween(Fri1, Today)
        << inOrder + QStringLiteral("45 drawings after 1/5/2024 are not "
                                    "stored yet: from 1/9/2024 to 6/11/2024.");
    // Problems are told first; a future drawing does not hide how far behind the history is.
    QTest::newRow("with a problem") << QList<StoredRow>{Row(1, Tue1), Row(2, QDate(2031, 1, 3))} << Fri1
                                    << QList<QDate>{}
                                    << QStringLiteral(
                                           "The check found 1 problem in 2 stored rows (drawings from "
                                           "1/2/2024 to 1/2/2024).");
    // The row of 2031 is the one problem and does not become the last drawing. Counting starts
    // after 2 January, so 5 January is still reported as not stored.
    QTest::newRow("with a problem, behind")
        << QList<StoredRow>{Row(1, Tue1), Row(2, QDate(2031, 1, 3))} << Tue2 << QList<QDate>{Fri1}
        << QStringLiteral(
               "The check found 1 problem in 2 stored rows (drawings from 1/2/2024 to 1/2/2024). The "
               "drawing of 1/5/2024 is not stored yet.");
    // Without a stored drawing there is no date to count from, so nothing is behind even though
    // today is in June.
    QTest::newRow("no drawings") << QList<StoredRow>{} << Today << QList<QDate>{}
                                 << QStringLiteral("The history holds no drawings, so nothing is missing.");
}

void TestHistoryCheck::behind()
{
    QFETCH(QList<StoredRow>, rows);
    QFETCH(QDate, today);
    QFETCH(QList<QDate>, notStored);
    QFETCH(QString, summary);
    const HistoryCheckReport report = CheckHistory(rows, today);
    QCOMPARE(report.notStoredYet, notStored);
    QCOMPARE(CheckSummaryText(report, QLocale(QLocale::English, QLocale::UnitedStates)), summary);
    // Being behind is no problem: a summary that only lists drawings not yet stored goes with a
    // clean report.
    QCOMPARE(report.clean(), !summary.contains(QStringLiteral("problem")));
    // The line is empty when nothing is behind. Otherwise it gives the count, the first and the
    // last date, for example 3, 2024-01-09 and 2024-01-16, separated by tabs.
    if (notStored.isEmpty())
        QCOMPARE(BehindLine(report), QString());
    else
        QCOMPARE(BehindLine(report), QStringLiteral("behind\t%1\t%2\t%3")
                                         .arg(notStored.size())
                                         .arg(notStored.constFirst().toString(Qt::ISODate),
                                              notStored.constLast().toString(Qt::ISODate)));
}

// The window names a left-out row by what the user sees of it, its stored date
// and numbers (values that are no number as they are stored), not by the
// store's row number.
void TestHistoryCheck::namesLeftOutRowsAsStored()
{
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("NY-Lumo.mdb"));
    // Both file helpers return an error text, so an empty string means success.
    QCOMPARE(WriteHistoryFile(database, {Drawing(Tue1, 7, 12, 23, 34, 45, 9)}), QString());
    // These rows are given as raw SQL values, because a drawing record has no place for 1.5, for
    // an empty ball or for a month 13. The third row is well formed apart from 60, which is above
    // 56.
    QCOMPARE(AppendRawRows(database, {QStringLiteral("'2024-01-05', 1, 2, 1.5, 4, 5, NULL"),
                                      QStringLiteral("'2024-13-01', 1, 2, 3, 4, 5, 6"),
                                      QStringLiteral("'2024-01-09', 1, 2, 3, 4, 60, 6")}),
             QString());
    HistoryStore store = HistoryStore::forFile(database);
    const auto report = CheckStoredHistory(store, Today);
    QVERIFY2(report.ok(), qPrintable(report.error()));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QStringList texts;
    for (const HistoryProblem& problem : report->problems) {
        if (problem.kind == Kind::BadRow)
            texts.append(ProblemText(problem, us));
    }
    // The first row has two faults, 1.5 and the empty LB, and both show in its numbers, but it
    // gets a single reason.
    QCOMPARE(texts,
             (QStringList{
                 QStringLiteral("The row 1/5/2024   1 2 [not a whole number: 1.5] 4 5 LB [empty] is left "
                                "out of the statistics: a number that is not a whole number."),
                 QStringLiteral("The row [not a date: 2024-13-01]   1 2 3 4 5 LB 6 is left out of the "
                                "statistics: no valid date."),
                 QStringLiteral("The row 1/9/2024   1 2 3 4 60 LB 6 is left out of the statistics: a main "
                                "number outside 1 to 56."),
             }));
    // Counts follow the locale.
    HistoryCheckReport many;
    // This report is put together by hand: it needs a large row count for the grouping, and at
    // least one problem so that the summary mentions the rows.
    many.rows = 12345;
    many.problems = report->problems;
    QVERIFY2(CheckSummaryText(many, us).contains(QStringLiteral("in 12,345 stored rows")),
             qPrintable(CheckSummaryText(many, us)));
}

void TestHistoryCheck::comparesWithBackup()
{
    // c differs from a in its date and its LB ball. reordered has the date and the numbers of a,
    // with the first two swapped.
    const DrawingRecord a = Drawing(Tue1, 1, 2, 3, 4, 5, 6), b = Drawing(Fri1, 7, 8, 9, 10, 11, 12),
                        c = Drawing(Tue2, 1, 2, 3, 4, 5, 7), reordered = Drawing(Tue1, 2, 1, 3, 4, 5, 6);

    // An entered drawing: it disappears, nothing comes back.
    UndoPreview entered = CompareWithBackup({a, b, c}, {a, b});
    // The first list is the current history and the second the backup: what only the history holds
    // is removed, what only the backup holds is restored.
    QCOMPARE(entered.removed, QList<DrawingRecord>{c});
    QCOMPARE(entered.restored, QList<DrawingRecord>{});
    // After an undo the same comparison runs the other way.
    UndoPreview redo = CompareWithBackup({a, b}, {a, b, c});
    QCOMPARE(redo.removed, QList<DrawingRecord>{});
    QCOMPARE(redo.restored, QList<DrawingRecord>{c});
    // Rows count as often as they are stored, and the order of the numbers matters.
    UndoPreview twice = CompareWithBackup({a, b, a, reordered}, {b, a, a});
    // The two rows of a pair off with the two in the backup, so just the reordered one is left
    // over.
    QCOMPARE(twice.removed, QList<DrawingRecord>{reordered});
    QVERIFY(twice.restored.isEmpty());
    // The order of the rows, unlike that of the numbers, makes no difference.
    QVERIFY(CompareWithBackup({a, b}, {b, a}).changesNothing());

    // Removals are written before restored drawings, although here the restored one has the
    // earlier date.
    QCOMPARE(UndoLines(CompareWithBackup({a, c}, {a, b})),
             (QStringList{QStringLiteral("remove\t2024-01-09\t1 2 3 4 5 LB 7"),
                          QStringLiteral("restore\t2024-01-05\t7 8 9 10 11 LB 12")}));

    // A stored value that is no whole number is named so, never as the marker it is read as.
    DrawingRecord unreadable = Drawing(Fri2, 1, 2, 3, 4, 5, 6);
    unreadable.main[2] = NotAWholeValue;
    unreadable.bonus[0] = NotAWholeValue;
    QCOMPARE(UndoLines(CompareWithBackup({a, unreadable}, {a})),
             QStringList{
                 QStringLiteral("remove\t2024-01-12\t1 2 [not a whole number] 4 5 LB [not a whole number]")});
    // The window's question groups its counts as the locale does.
    QList<DrawingRecord> many;
    // Weekly steps give 1,200 different dates, so no two records are equal.
    for (int k = 0; k < 1200; ++k)
        many.append(Drawing(Tue1.addDays(7 * k), 1, 2, 3, 4, 5, 6));
    // Against an empty backup all 1,200 drawings would disappear.
    const QString question = UndoQuestion(CompareWithBackup(many, {}), QLocale(QLocale::English));
    QVERIFY2(question.contains(QStringLiteral("1,200 drawings will disappear")), qPrintable(question));
    // The question names 12 drawings and sums up the others: 1,200 less 12 is 1,188.
    QVERIFY2(question.contains(QStringLiteral("and 1,188 more")), qPrintable(question));
}

// No widget is created in these tests, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestHistoryCheck)
#include "test_history_check.moc"
