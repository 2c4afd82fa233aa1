// lumoria-cli new, rules, rules add and the history commands on games other
// than Lumoria, run as a separate process: what each prints, its exit status
// and what it leaves in the history file.
#include "CliRun.h"
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "store/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <set>

using namespace lumo;
using namespace lumo::fixture;
using namespace lumo::testing;

namespace {

using Run = test::CliOutcome;
using test::RunCli;

// Builds a drawing from an ISO date, keeping the numbers in the order given. Many checks compare
// whole drawings, so that order is part of what they test.
DrawingRecord Numbers(const char* date, std::initializer_list<int> mains,
                      std::initializer_list<int> bonus = {})
{
    DrawingRecord drawing;
    drawing.GameDate = QDate::fromString(QString::fromLatin1(date), Qt::ISODate);
    for (int n : mains)
        drawing.main.push_back(n);
    for (int n : bonus)
        drawing.bonus.push_back(n);
    return drawing;
}

// The date, the mains and then the bonus numbers, as text. This is what "add" takes after its
// options, so one drawing can be both the input of a command and the expected result.
QStringList Texts(const DrawingRecord& drawing)
{
    QStringList texts{drawing.GameDate.toString(Qt::ISODate)};
    for (int n : drawing.main)
        texts << QString::number(n);
    for (int n : drawing.bonus)
        texts << QString::number(n);
    return texts;
}

} // namespace

// The tests build their files through the program's own commands, then look at them from outside:
// through its printed lines, through HistoryStore, through plain SQL, or byte for byte where a
// refusal must leave the file alone. Each test makes its own files in a fresh folder and depends
// on no other test.
class TestCliGames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void makesAHistoryForAGame_data();
    void makesAHistoryForAGame();
    void refusesABadNewHistory_data();
    void refusesABadNewHistory();
    void printsLumoriasSingleEra();
    void addsDrawingsByTheRulesOfTheirEra_data();
    void addsDrawingsByTheRulesOfTheirEra();
    void refusesAnEraThatAStoredDrawingDoesNotFit();
    void addsAnEraWithMoreNumbersAndUndoesIt();
    void importsByTheGamesColumnNames_data();
    void importsByTheGamesColumnNames();
    void exportsAndImportsBack_data();
    void exportsAndImportsBack();
    void checksEachDrawingByItsEra();

private:
    QString path(const QString& name) const { return QDir(m_folder->path()).filePath(name); }
    Run cli(const QStringList& arguments) const { return RunCli(arguments, m_folder->path()); }
    // Runs "new" on a file in the temporary folder and returns the outcome unchecked, since some
    // tests expect it to be refused.
    Run make(const QString& file, const QStringList& options) const
    {
        return cli(QStringList{QStringLiteral("new"), QStringLiteral("--db"), path(file)} + options);
    }
    // Reads through HistoryStore and not the program, so a check of what was stored doesn't rest
    // on a command's output. A failed read comes back as an empty list, the same as a history
    // without drawings.
    QList<DrawingRecord> stored(const QString& file) const
    {
        const auto drawings = HistoryStore::forFile(path(file)).ReadDrawings();
        return drawings ? *drawings : QList<DrawingRecord>();
    }
    QStringList rules(const QString& file) const
    {
        return cli({QStringLiteral("rules"), QStringLiteral("--db"), path(file)}).lines();
    }
    void writeText(const QString& name, const QByteArray& text) const
    {
        // Takes bytes and opens without the Text flag, so the line ends and separators in the
        // import data reach the program exactly as the table wrote them.
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    std::optional<QTemporaryDir> m_folder;
};

void TestCliGames::init()
{
    // Runs before every test and every data row; emplace deletes the former folder first.
    // refusesABadNewHistory depends on this, as it expects the folder to hold no file at all.
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
}

void TestCliGames::makesAHistoryForAGame_data()
{
    // The era line holds the first date, shape, draw days, game name and bonus name. The rows
    // cover what is filled in when an option is missing: "-" for the date, tue,fri for the days,
    // Game and Bonus for the names, and Lumoria's own names when the shape is 5/56+1/52.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("era");
    QTest::addColumn<int>("mainColumns");
    QTest::addColumn<int>("bonusColumns");
    QTest::newRow("Lumoria's shape keeps its names")
        << QStringList{QStringLiteral("--game"), QStringLiteral("5/56+1/52")}
        << QStringLiteral("era\t-\t5/56+1/52\ttue,fri\tLumoria\tLumo Ball") << 5 << 1;
    // The days are given as sat,wed and expected back as wed,sat: they are printed in the order of
    // the week and not as typed.
    QTest::newRow("same drum, named, from a date")
        << QStringList{QStringLiteral("--game"), QStringLiteral("6/49+1same"), QStringLiteral("--name"),
                       QStringLiteral("Six"),    QStringLiteral("--days"),     QStringLiteral("sat,wed"),
                       QStringLiteral("--from"), QStringLiteral("2020-01-01")}
        << QStringLiteral("era\t2020-01-01\t6/49+1same\twed,sat\tSix\tBonus") << 6 << 1;
    QTest::newRow("two stars") << QStringList{QStringLiteral("--game"), QStringLiteral("5/50+2/12"),
                                              QStringLiteral("--bonus-name"), QStringLiteral("Star")}
                               << QStringLiteral("era\t-\t5/50+2/12\ttue,fri\tGame\tStar") << 5 << 2;
    // A range may start at 0 when it is written with its low end. The bonus name is still printed
    // although the game has no bonus, and no bonus column is made.
    QTest::newRow("no bonus, from zero") << QStringList{QStringLiteral("--game"), QStringLiteral("5/0-38")}
                                         << QStringLiteral("era\t-\t5/0-38\ttue,fri\tGame\tBonus") << 5 << 0;
}

void TestCliGames::makesAHistoryForAGame()
{
    QFETCH(QStringList, options);
    QFETCH(QString, era);
    QFETCH(int, mainColumns);
    QFETCH(int, bonusColumns);
    const Run made = make(QStringLiteral("game.mdb"), options);
    QCOMPARE(made.exitCode, 0);
    QCOMPARE(rules(QStringLiteral("game.mdb")), QStringList{era});
    QVERIFY(stored(QStringLiteral("game.mdb")).isEmpty());

    // The columns the file's drawings are kept in, as another program sees them.
    QStringList columns;
    {
        // The inner block matters: the connection and the query must both be gone before
        // removeDatabase is called, or Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("columns"));
        db.setDatabaseName(path(QStringLiteral("game.mdb")));
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Gives one row per column of the table, in the table's order; field 1 is the column's
        // name.
        QVERIFY(query.exec(QStringLiteral("PRAGMA table_info(GameData)")));
        while (query.next())
            columns << query.value(1).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("columns"));
    QStringList expected{QStringLiteral("GameDate")};
    for (int k = 1; k <= mainColumns; ++k)
        expected << QStringLiteral("Ball%1").arg(k);
    // Column names don't follow the bonus name: the game with Star still keeps its two bonus
    // numbers in LumoBall and Bonus2. mid() takes none, one or both of them as the row asks.
    const QStringList bonusNames{QStringLiteral("LumoBall"), QStringLiteral("Bonus2")};
    expected += bonusNames.mid(0, bonusColumns);
    QCOMPARE(columns, expected);

    // A second new over it is refused and leaves the file as it was.
    const QByteArray before = FileBytes(path(QStringLiteral("game.mdb")));
    // A different shape is asked for on purpose, so that a file rewritten with the new rules would
    // show up in the byte comparison.
    const Run again = make(QStringLiteral("game.mdb"), {QStringLiteral("--game"), QStringLiteral("5/39")});
    QCOMPARE(again.exitCode, 2);
    QVERIFY2(again.err.contains(QLatin1String("already exists")), qPrintable(again.err));
    QCOMPARE(FileBytes(path(QStringLiteral("game.mdb"))), before);
}

void TestCliGames::refusesABadNewHistory_data()
{
    // Every row must fail before anything is written. Between them they break the shape, its
    // limits, the days and the date, and leave out the shape altogether.
    QTest::addColumn<QStringList>("options");
    QTest::newRow("no game") << QStringList{};
    QTest::newRow("bad gameShape") << QStringList{QStringLiteral("--game"), QStringLiteral("5of39")};
    QTest::newRow("too many mains") << QStringList{QStringLiteral("--game"), QStringLiteral("9/49")};
    QTest::newRow("range above 90") << QStringList{QStringLiteral("--game"), QStringLiteral("5/91")};
    QTest::newRow("bad days") << QStringList{QStringLiteral("--game"), QStringLiteral("5/39"),
                                             QStringLiteral("--days"), QStringLiteral("tue,funday")};
    QTest::newRow("date not ISO") << QStringList{QStringLiteral("--game"), QStringLiteral("5/39"),
                                                 QStringLiteral("--from"), QStringLiteral("5/15/2016")};
}

void TestCliGames::refusesABadNewHistory()
{
    QFETCH(QStringList, options);
    const Run made = make(QStringLiteral("game.mdb"), options);
    QCOMPARE(made.exitCode, 2);
    QVERIFY(!made.err.isEmpty());
    // Hidden files are listed too, so a leftover temporary or journal file would fail the test as
    // much as a half-made history.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestCliGames::printsLumoriasSingleEra()
{
    // WriteHistoryFile returns the text of a problem, so an empty string means that the file was
    // written.
    QCOMPARE(WriteHistoryFile(path(QStringLiteral("NY-Lumo.mdb"))), QString());
    QCOMPARE(rules(QStringLiteral("NY-Lumo.mdb")),
             QStringList{QStringLiteral("era\t-\t5/56+1/52\ttue,fri\tLumoria\tLumo Ball")});
    // The later drawing is stored first. The era is still expected to begin at 2024-01-02, so its
    // date is the earliest drawing's and not that of the first row; the empty file above prints
    // "-" there.
    QCOMPARE(WriteHistoryFile(path(QStringLiteral("two.mdb")), {Drawing("2024-01-05", 1, 2, 3, 4, 5, 6),
                                                                Drawing("2024-01-02", 7, 8, 9, 10, 11, 12)}),
             QString());
    const QByteArray before = FileBytes(path(QStringLiteral("two.mdb")));
    QCOMPARE(rules(QStringLiteral("two.mdb")),
             QStringList{QStringLiteral("era\t2024-01-02\t5/56+1/52\ttue,fri\tLumoria\tLumo Ball")});
    // Reading the rules of a Lumoria file never changes it.
    QCOMPARE(FileBytes(path(QStringLiteral("two.mdb"))), before);
}

void TestCliGames::addsDrawingsByTheRulesOfTheirEra_data()
{
    // Each row runs one "add" on a history with two eras. An empty refusal means that the drawing
    // must be taken; otherwise it is a piece of the expected message, which names the limit and,
    // for a number too high, the date its era starts.
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("refusal");
    // 5 of 39 until 2016-05-15, 5 of 41 from then on.
    QTest::newRow("39 before the change")
        << QStringList{QStringLiteral("2016-05-13"), QStringLiteral("1"), QStringLiteral("2"),
                       QStringLiteral("3"),          QStringLiteral("4"), QStringLiteral("39")}
        << QString();
    QTest::newRow("40 before the change")
        << QStringList{QStringLiteral("2016-05-13"), QStringLiteral("1"), QStringLiteral("2"),
                       QStringLiteral("3"),          QStringLiteral("4"), QStringLiteral("40")}
        << QStringLiteral("40 is above 39, the highest main number for drawings from 2010-01-01 on");
    // The 41 comes first, so this row also shows that numbers are stored and printed in the order
    // given and not sorted.
    QTest::newRow("41 after the change")
        << QStringList{QStringLiteral("2016-05-17"), QStringLiteral("41"), QStringLiteral("2"),
                       QStringLiteral("3"),          QStringLiteral("4"),  QStringLiteral("5")}
        << QString();
    QTest::newRow("42 after the change")
        << QStringList{QStringLiteral("2016-05-17"), QStringLiteral("1"), QStringLiteral("42"),
                       QStringLiteral("3"),          QStringLiteral("4"), QStringLiteral("5")}
        << QStringLiteral("42 is above 41, the highest main number for drawings from 2016-05-15 on");
    QTest::newRow("0 is below 1") << QStringList{QStringLiteral("2016-05-17"), QStringLiteral("0"),
                                                 QStringLiteral("2"),          QStringLiteral("3"),
                                                 QStringLiteral("4"),          QStringLiteral("5")}
                                  << QStringLiteral("0 is below 1, the lowest main number");
    QTest::newRow("six numbers") << QStringList{QStringLiteral("2016-05-17"), QStringLiteral("1"),
                                                QStringLiteral("2"),          QStringLiteral("3"),
                                                QStringLiteral("4"),          QStringLiteral("5"),
                                                QStringLiteral("6")}
                                 << QStringLiteral("has 5 main numbers; 6 numbers were given");
    QTest::newRow("repeated") << QStringList{QStringLiteral("2016-05-17"), QStringLiteral("1"),
                                             QStringLiteral("2"),          QStringLiteral("3"),
                                             QStringLiteral("4"),          QStringLiteral("4")}
                              << QStringLiteral("duplicate");
    QTest::newRow("not a draw day") << QStringList{QStringLiteral("2016-05-18"), QStringLiteral("1"),
                                                   QStringLiteral("2"),          QStringLiteral("3"),
                                                   QStringLiteral("4"),          QStringLiteral("5")}
                                    << QStringLiteral("wasn't a Tuesday or a Friday");
    // 2009-12-29 is a Tuesday and its numbers fit 5 of 39, so the date before the first era is the
    // only reason left to refuse it.
    QTest::newRow("before the first era")
        << QStringList{QStringLiteral("2009-12-29"), QStringLiteral("1"), QStringLiteral("2"),
                       QStringLiteral("3"),          QStringLiteral("4"), QStringLiteral("5")}
        << QStringLiteral("before the first drawing date");
}

void TestCliGames::addsDrawingsByTheRulesOfTheirEra()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, refusal);
    // The first era must have a date, 2010-01-01, for the last row of the table to fall before it.
    // The change on 2016-05-15 is a Sunday, so an era may begin on a day without a drawing.
    QCOMPARE(make(QStringLiteral("fives.mdb"),
                  {QStringLiteral("--game"), QStringLiteral("5/39"), QStringLiteral("--name"),
                   QStringLiteral("Fives"), QStringLiteral("--from"), QStringLiteral("2010-01-01")})
                 .exitCode,
             0);
    const QStringList db{QStringLiteral("--db"), path(QStringLiteral("fives.mdb"))};
    QCOMPARE(cli(QStringList{QStringLiteral("rules"), QStringLiteral("add"), QStringLiteral("--from"),
                             QStringLiteral("2016-05-15"), QStringLiteral("--game"), QStringLiteral("5/41")} +
                 db)
                 .exitCode,
             0);
    // Taken after the second era is added, so that a refused drawing is compared with the file as
    // "add" found it.
    const QByteArray before = FileBytes(path(QStringLiteral("fives.mdb")));
    const Run added = cli(QStringList{QStringLiteral("add")} + db + numbers);
    if (refusal.isEmpty()) {
        QCOMPARE(added.exitCode, 0);
        // "add" prints the stored drawing as the date and numbers parted by tabs, which is the
        // row's own input joined up again.
        QCOMPARE(added.lines(), QStringList{numbers.join(u'\t')});
        QCOMPARE(stored(QStringLiteral("fives.mdb")).size(), 1);
        QCOMPARE(Texts(stored(QStringLiteral("fives.mdb")).constFirst()), numbers);
    } else {
        QCOMPARE(added.exitCode, 2);
        QVERIFY2(added.err.contains(refusal), qPrintable(added.err));
        QCOMPARE(FileBytes(path(QStringLiteral("fives.mdb"))), before);
    }
}

void TestCliGames::refusesAnEraThatAStoredDrawingDoesNotFit()
{
    QCOMPARE(make(QStringLiteral("fives.mdb"), {QStringLiteral("--game"), QStringLiteral("5/41")}).exitCode,
             0);
    const QStringList db{QStringLiteral("--db"), path(QStringLiteral("fives.mdb"))};
    // The highest numbers are 39, 40 and 41, one more with each date. That lets an era's limit and
    // date decide which drawing is the first not to fit.
    const QList<DrawingRecord> drawings{Numbers("2016-05-13", {1, 2, 3, 4, 39}),
                                        Numbers("2016-05-17", {1, 2, 3, 4, 40}),
                                        Numbers("2016-05-20", {41, 2, 3, 4, 5})};
    for (const DrawingRecord& drawing : drawings)
        QCOMPARE(cli(QStringList{QStringLiteral("add")} + db + Texts(drawing)).exitCode, 0);
    // The bytes and the printed rules are both kept: the bytes show that nothing was written, the
    // rules that the program still reads the same eras.
    const QByteArray before = FileBytes(path(QStringLiteral("fives.mdb")));
    const QStringList rulesBefore = rules(QStringLiteral("fives.mdb"));

    // From 2016-05-15 on, 5 of 39 would leave out the drawings of 05-17 (40)
    // and 05-20 (41): the first of them is named.
    const Run refused =
        cli(QStringList{QStringLiteral("rules"), QStringLiteral("add"), QStringLiteral("--from"),
                        QStringLiteral("2016-05-15"), QStringLiteral("--game"), QStringLiteral("5/39")} +
            db);
    QCOMPARE(refused.exitCode, 2);
    // Looks for 05-17 and for the absence of 05-20: one drawing is enough to refuse the era, and
    // the message must name the earliest, not the last or the whole list.
    QVERIFY2(refused.err.contains(QLatin1String("2016-05-17")) &&
                 !refused.err.contains(QLatin1String("05-20")),
             qPrintable(refused.err));
    QCOMPARE(FileBytes(path(QStringLiteral("fives.mdb"))), before);

    // An era before the stored drawings' that they do not fit: the first drawing it would take is 05-13.
    const Run earlier =
        cli(QStringList{QStringLiteral("rules"), QStringLiteral("add"), QStringLiteral("--from"),
                        QStringLiteral("2016-01-01"), QStringLiteral("--game"), QStringLiteral("5/38")} +
            db);
    QCOMPARE(earlier.exitCode, 2);
    QVERIFY2(earlier.err.contains(QLatin1String("2016-05-13")), qPrintable(earlier.err));

    // Bad input is refused the same way, writing nothing.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("--from"), QStringLiteral("05/15/2016"), QStringLiteral("--game"),
                      QStringLiteral("5/45")},
          QStringList{QStringLiteral("--from"), QStringLiteral("2016-06-01"), QStringLiteral("--game"),
                      QStringLiteral("5/")},
          QStringList{QStringLiteral("--from"), QStringLiteral("2016-06-01"), QStringLiteral("--game"),
                      QStringLiteral("5/45"), QStringLiteral("--days"), QStringLiteral("tue;fri")},
          QStringList{QStringLiteral("--game"), QStringLiteral("5/45")}}) {
        // The four cases are a date that isn't ISO, a shape without a range, days parted by a
        // semicolon and a missing --from. Their output is only required not to be empty, as the
        // wording may differ.
        const Run run = cli(QStringList{QStringLiteral("rules"), QStringLiteral("add")} + bad + db);
        QVERIFY2(run.exitCode == 2 && !run.err.isEmpty(), qPrintable(bad.join(u' ')));
    }
    QCOMPARE(FileBytes(path(QStringLiteral("fives.mdb"))), before);
    QCOMPARE(rules(QStringLiteral("fives.mdb")), rulesBefore);

    // Rules that every drawing from that date on fits are taken.
    QCOMPARE(cli(QStringList{QStringLiteral("rules"), QStringLiteral("add"), QStringLiteral("--from"),
                             QStringLiteral("2016-05-18"), QStringLiteral("--game"), QStringLiteral("5/43")} +
                 db)
                 .exitCode,
             0);
    QCOMPARE(rules(QStringLiteral("fives.mdb")).size(), 2);
    // Adding an era must not touch the drawings, down to the order of their numbers.
    QCOMPARE(stored(QStringLiteral("fives.mdb")), drawings);
}

void TestCliGames::addsAnEraWithMoreNumbersAndUndoesIt()
{
    QCOMPARE(make(QStringLiteral("g.mdb"), {QStringLiteral("--game"), QStringLiteral("5/39")}).exitCode, 0);
    const QStringList db{QStringLiteral("--db"), path(QStringLiteral("g.mdb"))};
    // Written in falling order, so that a read which sorted the numbers after the columns change
    // would not compare equal.
    const DrawingRecord old = Numbers("2020-01-03", {5, 4, 3, 2, 1});
    QCOMPARE(cli(QStringList{QStringLiteral("add")} + db + Texts(old)).exitCode, 0);

    // The new era needs a sixth main and two bonus numbers, for which the table of a 5/39 game has
    // no columns. Adding it must widen the table while the row already stored stays readable.
    const Run added =
        cli(QStringList{QStringLiteral("rules"), QStringLiteral("add"), QStringLiteral("--from"),
                        QStringLiteral("2021-01-01"), QStringLiteral("--game"), QStringLiteral("6/45+2/10"),
                        QStringLiteral("--days"), QStringLiteral("sat")} +
            db);
    QCOMPARE(added.exitCode, 0);
    QCOMPARE(rules(QStringLiteral("g.mdb")),
             (QStringList{QStringLiteral("era\t2020-01-03\t5/39\ttue,fri\tGame\tBonus"),
                          QStringLiteral("era\t2021-01-01\t6/45+2/10\tsat\tGame\tBonus")}));
    // The new era's drawings take the new columns; the old drawing reads as it was stored.
    const DrawingRecord newer = Numbers("2021-01-02", {1, 2, 3, 4, 5, 45}, {10, 1});
    QCOMPARE(cli(QStringList{QStringLiteral("add")} + db + Texts(newer)).exitCode, 0);
    // The old drawing must come back with five mains and no bonus, not padded out to the new
    // width.
    QCOMPARE(stored(QStringLiteral("g.mdb")), (QList<DrawingRecord>{old, newer}));
    const auto found = HistoryStore::forFile(path(QStringLiteral("g.mdb"))).FindDrawing(newer.GameDate);
    // Two layers are checked: the outer one says that the read worked, the inner one that a
    // drawing was found for the date.
    QVERIFY(found && found->has_value());
    QCOMPARE(**found, newer);

    // Undo takes the drawing back and keeps the era.
    const Run undoDrawing = cli(QStringList{QStringLiteral("undo")} + db);
    QCOMPARE(undoDrawing.exitCode, 0);
    QCOMPARE(stored(QStringLiteral("g.mdb")), QList<DrawingRecord>{old});
    QCOMPARE(rules(QStringLiteral("g.mdb")).size(), 2);

    // An era undone alone: a fresh era, then undo, gives back the bytes before it.
    QCOMPARE(make(QStringLiteral("h.mdb"), {QStringLiteral("--game"), QStringLiteral("5/39")}).exitCode, 0);
    const QStringList hdb{QStringLiteral("--db"), path(QStringLiteral("h.mdb"))};
    QCOMPARE(cli(QStringList{QStringLiteral("add")} + hdb + Texts(old)).exitCode, 0);
    // Taken after the drawing is added and before the era is, which is the state that undo has to
    // restore exactly.
    const QByteArray before = FileBytes(path(QStringLiteral("h.mdb")));
    QCOMPARE(cli(QStringList{QStringLiteral("rules"), QStringLiteral("add"), QStringLiteral("--from"),
                             QStringLiteral("2021-01-01"), QStringLiteral("--game"), QStringLiteral("5/41")} +
                 hdb)
                 .exitCode,
             0);
    const Run undone = cli(QStringList{QStringLiteral("undo")} + hdb);
    QCOMPARE(undone.exitCode, 0);
    // Undo reports what it removed, the era's date and shape, so the user can see which kind of
    // change was taken back.
    QCOMPARE(undone.lines(), QStringList{QStringLiteral("remove-era\t2021-01-01\t5/41")});
    QCOMPARE(FileBytes(path(QStringLiteral("h.mdb"))), before);
    QCOMPARE(rules(QStringLiteral("h.mdb")).size(), 1);
}

void TestCliGames::importsByTheGamesColumnNames_data()
{
    QTest::addColumn<QStringList>("game");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<DrawingRecord>>("added");
    QTest::addColumn<QStringList>("refused");
    const QStringList sameDrum{QStringLiteral("--game"), QStringLiteral("6/49+1same")};
    const QStringList stars{QStringLiteral("--game"), QStringLiteral("5/50+2/12"),
                            QStringLiteral("--bonus-name"), QStringLiteral("Star")};
    // The second row repeats a main number as the bonus, which can't happen when both come from
    // one drum; the third goes above 49. Both are refused while the first row is still added.
    QTest::newRow("Number 1..6 and Bonus")
        << sameDrum
        << QByteArray("Draw Date,Number 1,Number 2,Number 3,Number 4,Number 5,Number 6,Bonus\n"
                      "2024-01-02,1,2,3,4,5,49,6\n"
                      "2024-01-05,1,2,3,4,5,6,6\n"
                      "2024-01-09,1,2,3,4,5,6,50\n")
        << QList<DrawingRecord>{Numbers("2024-01-02", {1, 2, 3, 4, 5, 49}, {6})}
        << QStringList{QStringLiteral("3\tthe Bonus 6 is one of the main numbers"),
                       QStringLiteral("4\tBonus: 50 is above 49, the highest Bonus of Game")};
    // The file is read by its header: semicolons part the fields, the date stands last with the
    // month first, and the balls run backwards. Bonus 7 and the mains 1 to 6 must still end up in
    // their own places.
    QTest::newRow("Ball 1..6 in another order")
        << sameDrum
        << QByteArray("Bonus;Ball 6;Ball 5;Ball 4;Ball 3;Ball 2;Ball 1;Date\n"
                      "7;6;5;4;3;2;1;1/5/2024\n")
        << QList<DrawingRecord>{Numbers("2024-01-05", {1, 2, 3, 4, 5, 6}, {7})} << QStringList{};
    // Star 2 stands before Star 1, so 3 and 12 are stored as 12, 3: the number in the name decides
    // the place and not the column's position. The refusal of 13 names Star 2 for the same reason.
    QTest::newRow("Star 1 and Star 2")
        << stars
        << QByteArray("Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Star 2,Star 1\n"
                      "2024-01-02,10,20,30,40,50,3,12\n"
                      "2024-01-05,10,20,30,40,50,13,1\n"
                      "2024-01-09,10,20,30,40,50,4,4\n")
        << QList<DrawingRecord>{Numbers("2024-01-02", {10, 20, 30, 40, 50}, {12, 3})}
        << QStringList{QStringLiteral("3\tStar 2: 13 is above 12, the highest Star of Game"),
                       QStringLiteral("4\tthe Star 4 is repeated")};
    // Bonus 1 and Bonus 2 are accepted although this game calls its bonus Star. The mains share
    // one field parted by blanks, so a row with four of them is refused by their count.
    QTest::newRow("Bonus 1 and Bonus 2, winning numbers in one column")
        << stars
        << QByteArray("Draw Date\tWinning Numbers\tBonus 1\tBonus 2\n"
                      "2024-01-05\t5 4 3 2 1\t1\t2\n"
                      "2024-01-09\t5 4 3 2\t1\t2\n")
        << QList<DrawingRecord>{Numbers("2024-01-05", {5, 4, 3, 2, 1}, {1, 2})}
        << QStringList{QStringLiteral("3\texpected 5 main numbers separated by blanks, found 4")};
}

void TestCliGames::importsByTheGamesColumnNames()
{
    QFETCH(QStringList, game);
    QFETCH(QByteArray, file);
    QFETCH(QList<DrawingRecord>, added);
    QFETCH(QStringList, refused);
    QCOMPARE(make(QStringLiteral("g.mdb"), game).exitCode, 0);
    writeText(QStringLiteral("results.csv"), file);
    // With --skip-bad the good rows are added and the exit status stays 0 although some were
    // refused, so the refusals have to be checked through the printed lines.
    const Run run = cli({QStringLiteral("import"), QStringLiteral("--skip-bad"), QStringLiteral("--db"),
                         path(QStringLiteral("g.mdb")), path(QStringLiteral("results.csv"))});
    QCOMPARE(run.exitCode, 0);
    QStringList expected{QStringLiteral("added\t%1").arg(added.size()), QStringLiteral("present\t0"),
                         QStringLiteral("refused\t%1").arg(refused.size())};
    QStringList lines = run.lines();
    // The refused lines' texts follow their reasons; the reasons are compared.
    for (QString& line : lines)
        line = line.section(u'\t', 0, 2);
    // Expected lines read "line", the number and the reason. Cutting the printed lines to three
    // fields above drops the row's text after the reason and leaves the shorter count lines as
    // they are.
    for (const QString& line : refused)
        expected << QStringLiteral("line\t") + line;
    QCOMPARE(lines, expected);
    QCOMPARE(stored(QStringLiteral("g.mdb")), added);
}

void TestCliGames::exportsAndImportsBack_data()
{
    // eras is either empty or holds exactly two texts, the date and the shape of a second era. The
    // header is the one that export must write.
    QTest::addColumn<QStringList>("game");
    QTest::addColumn<QStringList>("eras");
    QTest::addColumn<QList<DrawingRecord>>("drawings");
    QTest::addColumn<QString>("header");
    QTest::newRow("5/39 then 5/41") << QStringList{QStringLiteral("--game"), QStringLiteral("5/39")}
                                    << QStringList{QStringLiteral("2016-05-15"), QStringLiteral("5/41")}
                                    << QList<DrawingRecord>{Numbers("2016-05-13", {39, 1, 2, 3, 4}),
                                                            Numbers("2016-05-17", {41, 40, 1, 2, 3})}
                                    << QStringLiteral("date,ball1,ball2,ball3,ball4,ball5");
    // The eras differ in width, and the header must be as wide as the wider one. The first drawing
    // has no ball6 or bonus, and the import has to read it back as five mains and no bonus.
    QTest::newRow("5/39 then 6/45+1/10")
        << QStringList{QStringLiteral("--game"), QStringLiteral("5/39")}
        << QStringList{QStringLiteral("2016-05-15"), QStringLiteral("6/45+1/10")}
        << QList<DrawingRecord>{Numbers("2016-05-13", {39, 1, 2, 3, 4}),
                                Numbers("2016-05-17", {45, 40, 1, 2, 3, 4}, {10})}
        << QStringLiteral("date,ball1,ball2,ball3,ball4,ball5,ball6,bonus");
    QTest::newRow("6/49+1same") << QStringList{QStringLiteral("--game"), QStringLiteral("6/49+1same")}
                                << QStringList{}
                                << QList<DrawingRecord>{Numbers("2024-01-02", {1, 2, 3, 4, 5, 6}, {49})}
                                << QStringLiteral("date,ball1,ball2,ball3,ball4,ball5,ball6,bonus");
    // The bonus name goes into the header in small letters without its blank, and is numbered
    // because there are two; a single bonus above is written without a number. The stars 12, 1
    // also check that their order survives.
    QTest::newRow("5/50+2/12 stars") << QStringList{QStringLiteral("--game"), QStringLiteral("5/50+2/12"),
                                                    QStringLiteral("--bonus-name"),
                                                    QStringLiteral("Lucky Star")}
                                     << QStringList{}
                                     << QList<DrawingRecord>{Numbers("2024-01-02", {50, 2, 3, 4, 5}, {12, 1})}
                                     << QStringLiteral(
                                            "date,ball1,ball2,ball3,ball4,ball5,luckystar1,luckystar2");
}

void TestCliGames::exportsAndImportsBack()
{
    QFETCH(QStringList, game);
    QFETCH(QStringList, eras);
    QFETCH(QList<DrawingRecord>, drawings);
    QFETCH(QString, header);
    // Both files get the same eras, because the import checks each row by the rules of the file it
    // goes into. Only a.mdb is given drawings; b.mdb gets its own from the export.
    for (const QString& name : {QStringLiteral("a.mdb"), QStringLiteral("b.mdb")}) {
        QCOMPARE(make(name, game).exitCode, 0);
        if (!eras.isEmpty())
            QCOMPARE(
                cli({QStringLiteral("rules"), QStringLiteral("add"), QStringLiteral("--from"), eras.at(0),
                     QStringLiteral("--game"), eras.at(1), QStringLiteral("--db"), path(name)})
                    .exitCode,
                0);
    }
    for (const DrawingRecord& drawing : drawings)
        QCOMPARE(
            cli(QStringList{QStringLiteral("add"), QStringLiteral("--db"), path(QStringLiteral("a.mdb"))} +
                Texts(drawing))
                .exitCode,
            0);
    const Run exported = cli({QStringLiteral("export"), QStringLiteral("--db"), path(QStringLiteral("a.mdb")),
                              QStringLiteral("-o"), path(QStringLiteral("out.csv"))});
    QCOMPARE(exported.exitCode, 0);
    // The file ends with a line end, so split() leaves an empty last piece. Two drawings thus make
    // four pieces: the header, two rows and the empty one.
    const QStringList lines = QString::fromUtf8(FileBytes(path(QStringLiteral("out.csv")))).split(u'\n');
    QCOMPARE(lines.constFirst(), header);
    QCOMPARE(lines.size(), drawings.size() + 2); // the header, the rows and the last line end

    const Run imported = cli({QStringLiteral("import"), QStringLiteral("--db"), path(QStringLiteral("b.mdb")),
                              path(QStringLiteral("out.csv"))});
    QCOMPARE(imported.exitCode, 0);
    QCOMPARE(imported.lines().constFirst(), QStringLiteral("added\t%1").arg(drawings.size()));
    QCOMPARE(stored(QStringLiteral("b.mdb")), drawings);
    // Imported again, every row is present.
    const Run again = cli({QStringLiteral("import"), QStringLiteral("--db"), path(QStringLiteral("b.mdb")),
                           path(QStringLiteral("out.csv"))});
    // Rows that are already stored count as present and not as refused, so importing the same file
    // twice adds nothing.
    QCOMPARE(again.lines().mid(0, 2),
             (QStringList{QStringLiteral("added\t0"), QStringLiteral("present\t%1").arg(drawings.size())}));
}

void TestCliGames::checksEachDrawingByItsEra()
{
    // Tuesday and Friday, 5 of 39, until 2016-05-15; Wednesday and Saturday, 5 of 41, from then on.
    QCOMPARE(make(QStringLiteral("g.mdb"), {QStringLiteral("--game"), QStringLiteral("5/39"),
                                            QStringLiteral("--from"), QStringLiteral("2016-05-01")})
                 .exitCode,
             0);
    const QStringList db{QStringLiteral("--db"), path(QStringLiteral("g.mdb"))};
    QCOMPARE(cli(QStringList{QStringLiteral("rules"), QStringLiteral("add"), QStringLiteral("--from"),
                             QStringLiteral("2016-05-15"), QStringLiteral("--game"), QStringLiteral("5/41"),
                             QStringLiteral("--days"), QStringLiteral("wed,sat")} +
                 db)
                 .exitCode,
             0);
    // Qt::DayOfWeek and QDate::dayOfWeek() both count Monday as 1, so the two can be compared
    // directly.
    const std::set<int> oldDays{Qt::Tuesday, Qt::Friday}, newDays{Qt::Wednesday, Qt::Saturday};
    const QDate change(2016, 5, 15);
    const auto isDrawingDay = [&](QDate date) {
        // The change date itself belongs to the new era. Saturday 05-14 is therefore not a drawing
        // day, while Wednesday 05-18 is.
        return (date < change ? oldDays : newDays).count(date.dayOfWeek()) > 0;
    };
    // Stored straight into the file, as another program may: rows the entry would refuse.
    QStringList values;
    const QList<std::pair<QDate, QString>> rows{
        {QDate(2016, 5, 3), QStringLiteral("1, 2, 3, 4, 39")},  // Tuesday, fits
        {QDate(2016, 5, 10), QStringLiteral("1, 2, 3, 4, 40")}, // Tuesday, 40 is above 39
        {QDate(2016, 5, 13), QStringLiteral("1, 2, 3, 4, 5")},  // Friday, fits
        {QDate(2016, 5, 17), QStringLiteral("1, 2, 3, 4, 41")}, // Tuesday: not a draw day from 05-15 on
        {QDate(2016, 5, 21), QStringLiteral("1, 2, 3, 4, 41")}, // Saturday, fits
        {QDate(2016, 5, 28), QStringLiteral("1, 2, 3, 4, 42")}, // Saturday, 42 is above 41
    };
    {
        // As with the other direct connection, the block ends the database and query objects
        // before the connection is removed. That also closes the file before the program opens it.
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        sql.setDatabaseName(path(QStringLiteral("g.mdb")));
        QVERIFY(sql.open());
        QSqlQuery query(sql);
        for (const auto& [date, numbers] : rows)
            QVERIFY(query.exec(QStringLiteral("INSERT INTO GameData VALUES ('%1', %2)")
                                   .arg(date.toString(Qt::ISODate), numbers)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));

    // What the check must find, worked out here: the rows out of range, the
    // dates off their era's days, and every drawing day between the first and
    // the last good drawing on a drawing day without one.
    const std::set<QDate> badRows{QDate(2016, 5, 10), QDate(2016, 5, 28)};
    // Rows out of range count as no drawing at all. That leaves 05-03, 05-13 and 05-21 as good and
    // puts 05-17, a Tuesday after the change, among the other days.
    QList<QDate> good;
    QStringList otherDays;
    for (const auto& [date, numbers] : rows) {
        if (badRows.count(date))
            continue;
        if (isDrawingDay(date))
            good << date;
        else
            otherDays << QStringLiteral("not-drawing-day\t") + date.toString(Qt::ISODate);
    }
    QStringList missing;
    // Runs from 05-03 to 05-21 and finds 05-06, 05-10 and 05-18. The 10th has a row, but one out
    // of range, so its date is reported as a bad row and as missing too.
    for (QDate date = good.constFirst(); date <= good.constLast(); date = date.addDays(1)) {
        if (isDrawingDay(date) && !good.contains(date))
            missing << QStringLiteral("missing\t") + date.toString(Qt::ISODate);
    }
    QStringList behind;
    // Starts the day after the last good drawing and stops before the day given as today, finding
    // 05-25, 05-28 and 06-01. The bad row of 05-28 doesn't move the starting point.
    for (QDate date = good.constLast().addDays(1); date < QDate(2016, 6, 2); date = date.addDays(1)) {
        if (isDrawingDay(date))
            behind << date.toString(Qt::ISODate);
    }

    // Today is fixed by --today, or the number of drawings the history is behind would grow with
    // the calendar. Exit status 1 means here that problems were found, unlike the 2 of refused
    // input.
    const Run checked = cli(
        QStringList{QStringLiteral("check"), QStringLiteral("--today"), QStringLiteral("2016-06-02")} + db);
    QCOMPARE(checked.exitCode, 1);
    QStringList lines = checked.lines();
    QStringList bad;
    for (const QString& line : std::as_const(lines)) {
        if (line.startsWith(QLatin1String("bad-row")))
            bad << line;
    }
    QCOMPARE(bad.size(), int(badRows.size()));
    // Each bad row must be judged by its own era: 40 breaks the rules from 2016-05-01, and 42
    // those from 2016-05-15.
    QVERIFY2(bad.at(0).contains(QLatin1String("from 2016-05-01 on")), qPrintable(bad.at(0)));
    QVERIFY2(bad.at(1).contains(QLatin1String("from 2016-05-15 on")), qPrintable(bad.at(1)));
    // The bad rows were checked by count and era above, so they are taken out to compare the
    // remaining lines whole and in order.
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("bad-row")); });
    QStringList expected = missing + otherDays;
    expected << QStringLiteral("behind\t%1\t%2\t%3")
                    .arg(behind.size())
                    .arg(behind.constFirst(), behind.constLast());
    // Adds up to 3 missing, 2 bad rows and 1 other day, 6 in all. The three drawings behind are
    // reported on their own line and don't count as problems.
    expected << QStringLiteral("problems\t%1").arg(missing.size() + badRows.size() + otherDays.size());
    QCOMPARE(lines, expected);
}

// Runs without a display, as the tests only start processes and read files. The .moc include below
// is needed for the Q_OBJECT class declared in this source file.
QTEST_GUILESS_MAIN(TestCliGames)
#include "test_cli_games.moc"
