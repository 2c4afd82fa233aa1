// The game's eras in the history file: a file without rules is Lumoria's and
// stays untouched, a new history keeps its rules, bad rules are reported
// naming the file, and drawings of eras with fewer numbers than the table has
// columns read back as they were stored.
#include "HistoryFixture.h"
#include "domain/DrawingValidity.h"
#include "store/GameRulesTable.h"
#include "store/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using namespace lumo::fixture;

namespace {

// A file that cannot be opened gives the same empty array as an empty file. The tests take these
// bytes before and after a call to see whether the call wrote anything.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs statements on the file through a connection of its own; the first error, or empty.
QString Execute(const QString& path, const QStringList& statements)
{
    // Declared outside the block below, so that the text outlives the database handles that have
    // to be gone before the connection is removed.
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        if (!db.open())
            return db.lastError().text();
        QSqlQuery query(db);
        // Without an explicit transaction SQLite commits each statement by itself, so the
        // statements before a failing one stay in the file and those after it are not run.
        for (const QString& statement : statements) {
            if (!query.exec(statement)) {
                error = query.lastError().text() + QStringLiteral(" in ") + statement;
                break;
            }
        }
    }
    // Qt wants no QSqlDatabase or QSqlQuery of a connection alive when it is removed. The block
    // above ends their lives first, and the name "raw" is then free for the next call.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return error;
}

// Both readers return a problem text, empty on success. A bad text ends the program through
// qFatal, because QVERIFY returns without a value and cannot stand in a function that returns
// rules. The two names are fixed, so rules made from the same shape and days compare equal.
GameRules Rules(const char* gameShape, const char* days = "tue,fri")
{
    GameRules rules;
    if (!ReadGameShape(QString::fromLatin1(gameShape), rules).isEmpty())
        qFatal("bad game shape %s", gameShape);
    if (!ReadDrawDays(QString::fromLatin1(days), rules.drawDays).isEmpty())
        qFatal("bad days %s", days);
    rules.gameName = QStringLiteral("Test");
    rules.bonusName = QStringLiteral("Star");
    return rules;
}

// Takes as many main and bonus numbers as the era needs and keeps them in the given order. Nothing
// is padded: a 5/39 drawing has five mains and an empty bonus list.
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

} // namespace

class TestGameRulesTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // a file that another one made.
    void init();
    void aFileWithoutRulesIsLumorias();
    void keepsTheRulesOfANewHistory_data();
    void keepsTheRulesOfANewHistory();
    void reportsRulesThatCannotBeRead_data();
    void reportsRulesThatCannotBeRead();
    void readsDrawingsOfErasWithFewerNumbers();
    void anEraWithMoreNumbersAddsColumnsAfterABackup();
    void aLumoriaHistoryTakesAnEraAndKeepsItsDrawings();

private:
    QString path(const QString& name) const { return QDir(m_folder->path()).filePath(name); }
    // Optional, so that init() can swap in a new folder; the old QTemporaryDir deletes its folder
    // when it is replaced.
    std::optional<QTemporaryDir> m_folder;
};

void TestGameRulesTable::init()
{
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
}

void TestGameRulesTable::aFileWithoutRulesIsLumorias()
{
    const QString file = path(QStringLiteral("NY-Lumo.mdb"));
    QCOMPARE(WriteHistoryFile(file, {Drawing("2024-01-02", 1, 2, 3, 4, 5, 6)}), QString());
    // Taken before the store opens the file, so that a rules table added while reading would show
    // in the comparison at the end.
    const QByteArray before = Bytes(file);
    HistoryStore store = HistoryStore::forFile(file);
    const auto eras = store.readEras();
    QVERIFY2(eras.ok(), qPrintable(eras.error()));
    // Eras equal to the default ones are not enough: stored() must also be false, which tells a
    // file without rules from one that createHistory() wrote, where it is true.
    QCOMPARE(*eras, GameEras());
    QVERIFY(!eras->stored());
    QVERIFY(store.ReadDrawings().ok());
    QCOMPARE(Bytes(file), before);
}

void TestGameRulesTable::keepsTheRulesOfANewHistory_data()
{
    QTest::addColumn<QList<RuleEra>>("eras");
    QTest::newRow("one era without a date") << QList<RuleEra>{{QDate(), Rules("6/49+1same", "wed,sat")}};
    // The eras differ in shape and in days (the first has the default tue,fri), so mixing up the
    // rows or keeping one set of days for both would fail the comparison.
    QTest::newRow("two eras") << QList<RuleEra>{{QDate(2010, 1, 5), Rules("5/39")},
                                                {QDate(2016, 5, 15), Rules("5/41", "mon,thu")}};
    QTest::newRow("a first era without a date, then two stars")
        << QList<RuleEra>{{QDate(), Rules("5/0-38")}, {QDate(2020, 2, 1), Rules("5/50+2/12")}};
}

// Writes the eras with createHistory() and reads them through a separate store, so the answer has
// to come from the file. A null date must come back as a null date for the lists to be equal.
void TestGameRulesTable::keepsTheRulesOfANewHistory()
{
    QFETCH(QList<RuleEra>, eras);
    const QString file = path(QStringLiteral("game.mdb"));
    QVERIFY(HistoryStore::createHistory(file, GameEras(eras, true)).ok());
    const auto read = HistoryStore::forFile(file).readEras();
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(read->eras(), eras);
    QVERIFY(read->stored());
    // Nothing is left beside it but the file itself.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("game.mdb")});
    // A second creation on the same path has to fail and leave the bytes alone, or a history that
    // already holds drawings could be replaced by an empty one.
    const QByteArray before = Bytes(file);
    const Status again = HistoryStore::createHistory(file, GameEras(eras, true));
    QVERIFY(!again.ok());
    QCOMPARE(Bytes(file), before);
}

// The rows text is pasted behind VALUES, so one data row can insert several eras. The says text is
// a part the message must contain.
void TestGameRulesTable::reportsRulesThatCannotBeRead_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("says");
    // Messages count eras from 1, so the single row here is era 1, whereas GameEras::era() counts
    // from 0.
    QTest::newRow("bad game shape") << QStringLiteral("('2020-01-01', '5of39', 'tue', 'G', 'B')")
                                    << QStringLiteral("era 1");
    QTest::newRow("bad days") << QStringLiteral("('2020-01-01', '5/39', 'tue;fri', 'G', 'B')")
                              << QStringLiteral("era 1");
    QTest::newRow("bad date") << QStringLiteral("('2020-13-01', '5/39', 'tue', 'G', 'B')")
                              << QStringLiteral("2020-13-01");
    // Two rows lack a date because one such row may rightly be the first era. In whatever order
    // the rows are read, at least one of the two comes later and must be refused.
    QTest::newRow("a later era without a date")
        << QStringLiteral("('2020-01-01', '5/39', 'tue', 'G', 'B'), (NULL, '5/39', 'tue', 'G', 'B'), "
                          "(NULL, '5/39', 'tue', 'G', 'B')")
        << QStringLiteral("no first date");
    QTest::newRow("two eras of one date")
        << QStringLiteral("('2020-01-01', '5/39', 'tue', 'G', 'B'), ('2020-01-01', '5/41', 'tue', 'G', 'B')")
        << QStringLiteral("two eras begin on 2020-01-01");
}

// The table is written as raw SQL because Rules() stops the program on a bad shape or bad days, so
// such texts cannot reach the file through createHistory() here.
void TestGameRulesTable::reportsRulesThatCannotBeRead()
{
    QFETCH(QString, rows);
    QFETCH(QString, says);
    const QString file = path(QStringLiteral("bad.mdb"));
    QCOMPARE(WriteHistoryFile(file), QString());
    QCOMPARE(Execute(file, {QStringLiteral("CREATE TABLE GameRules (FirstDate TEXT, Game TEXT, Days TEXT, "
                                           "GameName TEXT, BonusName TEXT)"),
                            QStringLiteral("INSERT INTO GameRules VALUES ") + rows}),
             QString());
    HistoryStore store = HistoryStore::forFile(file);
    const auto eras = store.readEras();
    QVERIFY(!eras.ok());
    // The message shows the path with the platform's own separators, so the path is converted
    // before it is looked for.
    QVERIFY2(eras.error().contains(QDir::toNativeSeparators(file)) && eras.error().contains(says),
             qPrintable(eras.error()));
    // A history whose rules cannot be read is not read by other rules either.
    const auto drawings = store.ReadDrawings();
    QVERIFY(!drawings.ok());
    QCOMPARE(drawings.error(), eras.error());
}

void TestGameRulesTable::readsDrawingsOfErasWithFewerNumbers()
{
    const QString file = path(QStringLiteral("game.mdb"));
    const GameEras eras({{QDate(2010, 1, 5), Rules("5/39")}, {QDate(2016, 5, 15), Rules("6/45+2/10")}}, true);
    QVERIFY(HistoryStore::createHistory(file, eras).ok());
    // The first two counts are the wider second era's 6 mains and 2 bonus numbers; the last two
    // match the first era's 5 and 0. A row therefore has a date and eight number columns.
    QCOMPARE(DrawingLayout::of(eras), (DrawingLayout{6, 2, 5, 0}));
    // As another program may store them: the first era's rows leave the later
    // columns empty; a value that is no number keeps its place in the drawing.
    QCOMPARE(
        Execute(file, {QStringLiteral("INSERT INTO GameData VALUES ('2016-05-13', 1, 2, 3, 4, 39, NULL, "
                                      "NULL, NULL)"),
                       QStringLiteral("INSERT INTO GameData VALUES ('2016-05-17', 1, 2, 3, 4, 5, 45, 10, 1)"),
                       QStringLiteral("INSERT INTO GameData VALUES ('2016-05-20', 1, 'x', 3, 4, 5, 6, 7, "
                                      "'y')"),
                       QStringLiteral("INSERT INTO GameData VALUES ('2016-05-24', 1, 2, NULL, 4, 5, 6, 7, "
                                      "NULL)"),
                       QStringLiteral("INSERT INTO GameData VALUES ('2016-05-27', 1, 2, 3, 4, 5, NULL, 7, "
                                      "NULL)")}),
        QString());
    HistoryStore store = HistoryStore::forFile(file);
    const auto rows = store.readStoredRows();
    QVERIFY2(rows.ok(), qPrintable(rows.error()));
    QCOMPARE(rows->size(), 5);
    // 2016-05-13 lies before the second era's start on 2016-05-15, so this is a 5/39 drawing. Its
    // three NULLs shorten the record and are not listed among the texts.
    QCOMPARE(rows->at(0).drawing, Numbers("2016-05-13", {1, 2, 3, 4, 39}));
    QVERIFY(rows->at(0).texts.isEmpty());
    QCOMPARE(rows->at(1).drawing, Numbers("2016-05-17", {1, 2, 3, 4, 5, 45}, {10, 1}));
    // The texts are numbered by their place in the drawing: ball 2, and the
    // second bonus number, the drawing's ninth number.
    const StoredDrawing& texts = rows->at(2);
    QCOMPARE(texts.drawing.main.size(), 6);
    QCOMPARE(texts.drawing.bonus.size(), 2);
    // Places count from 1 through the six mains and on into the bonus numbers: 'x' is the second
    // main, and 'y' the second bonus number, 6 + 2 = 8. The flag is true where the column held
    // NULL, as in the next row.
    QCOMPARE(texts.texts,
             (QList<StoredText>{{2, false, QStringLiteral("x")}, {8, false, QStringLiteral("y")}}));
    // A NULL before a number is kept as no number: six mains, the third no
    // whole number, and one bonus number.
    const StoredDrawing& gap = rows->at(3);
    QCOMPARE(gap.drawing.main.size(), 6);
    // Index 2 in the list is place 3 in the texts. The gap keeps its slot, so that 4, 5 and 6 do
    // not move up into wrong places.
    QCOMPARE(gap.drawing.main[2], NotAWholeValue);
    QCOMPARE(gap.drawing.bonus.size(), 1);
    QCOMPARE(gap.texts, (QList<StoredText>{{3, true, QString()}}));
    // Trailing NULLs end the numbers: five mains and one bonus, too few for its era.
    const StoredDrawing& few = rows->at(4);
    // Mains and bonus numbers are trimmed separately: the NULL in the sixth main column is dropped
    // although a 7 follows it in the first bonus column.
    QCOMPARE(few.drawing, Numbers("2016-05-27", {1, 2, 3, 4, 5}, {7}));
    QCOMPARE(DrawingRowProblem(few.drawing, eras.rulesOn(few.drawing.GameDate)), RowProblem::WrongCount);
    // This row has two problems, a gap in the mains and one bonus number where its era wants two,
    // so the test asks for some problem without saying which.
    QVERIFY(DrawingRowProblem(gap.drawing, eras.rulesOn(gap.drawing.GameDate)) != RowProblem::None);

    // Stored by the program, each drawing takes its era's columns and reads back the same.
    QVERIFY(store.AppendDrawing(Numbers("2016-05-31", {9, 8, 7, 6, 5, 4}, {3, 2})).ok());
    const auto found = store.FindDrawing(QDate(2016, 5, 31));
    // Two answers are nested here: ok() says that the file could be read, has_value() that a row
    // has this date. That is why the drawing is reached by two dereferences.
    QVERIFY(found.ok() && found->has_value());
    QCOMPARE(**found, Numbers("2016-05-31", {9, 8, 7, 6, 5, 4}, {3, 2}));
    const auto first = store.FindDrawing(QDate(2016, 5, 13));
    QVERIFY(first.ok() && first->has_value());
    QCOMPARE(**first, rows->at(0).drawing);
}

void TestGameRulesTable::anEraWithMoreNumbersAddsColumnsAfterABackup()
{
    const QString file = path(QStringLiteral("game.mdb"));
    QVERIFY(HistoryStore::createHistory(file, GameEras({{QDate(), Rules("5/39")}}, true)).ok());
    HistoryStore store = HistoryStore::forFile(file);
    const DrawingRecord old = Numbers("2016-05-13", {1, 2, 3, 4, 39});
    QVERIFY(store.AppendDrawing(old).ok());
    // Taken after the append, so the backup that addEra() makes must already hold the old drawing.
    const QByteArray before = Bytes(file);

    // 6/45+1/10 needs seven numbers where the table made for 5/39 has room for five, so adding
    // this era has to widen the table.
    const RuleEra era{QDate(2016, 5, 15), Rules("6/45+1/10")};
    const Status added = store.addEra(era);
    QVERIFY2(added.ok(), qPrintable(added.error()));
    QCOMPARE(Bytes(store.backupPath()), before);
    const auto eras = store.readEras();
    QVERIFY(eras.ok());
    QCOMPARE(eras->count(), 2);
    QCOMPARE(eras->era(1), era);
    const DrawingRecord newer = Numbers("2016-05-17", {1, 2, 3, 4, 5, 45}, {10});
    QVERIFY(store.AppendDrawing(newer).ok());
    // The old drawing must still read as five numbers from the widened table, and the newer one
    // must fill its sixth main and its bonus number.
    QCOMPARE(*store.ReadDrawings(), (QList<DrawingRecord>{old, newer}));

    // The same date again, or no date, is refused and writes nothing.
    const QByteArray now = Bytes(file);
    QVERIFY(!store.addEra(era).ok());
    QVERIFY(!store.addEra({QDate(), Rules("5/45")}).ok());
    QCOMPARE(Bytes(file), now);
}

void TestGameRulesTable::aLumoriaHistoryTakesAnEraAndKeepsItsDrawings()
{
    const QString file = path(QStringLiteral("NY-Lumo.mdb"));
    // The mains are not sorted, so the comparisons below also notice a change of their order.
    const QList<DrawingRecord> drawings{Drawing("2024-01-02", 56, 2, 3, 4, 5, 52),
                                        Drawing("2024-01-05", 1, 2, 3, 4, 5, 6)};
    QCOMPARE(WriteHistoryFile(file, drawings), QString());
    HistoryStore store = HistoryStore::forFile(file);
    const QByteArray before = Bytes(file);

    // From 2025 on, six of 1 to 58 and the Lumo Ball as before.
    GameRules wider = GameRules::Lumoria();
    QVERIFY(ReadGameShape(QStringLiteral("6/58+1/52"), wider).isEmpty());
    QVERIFY(store.addEra({QDate(2025, 1, 3), wider}).ok());
    QCOMPARE(Bytes(store.backupPath()), before);
    const auto eras = store.readEras();
    QVERIFY(eras.ok());
    // Adding an era to a file without rules also puts Lumoria's rules in front as an era without a
    // date. Without that, the drawings before 2025 would have no rules to be judged by.
    QCOMPARE(eras->eras(), (QList<RuleEra>{{QDate(), GameRules::Lumoria()}, {QDate(2025, 1, 3), wider}}));
    QCOMPARE(*store.ReadDrawings(), drawings);

    // Built by hand because it has six mains, where Drawing() is given five and a Lumo Ball. It
    // uses the highest numbers of the new shape, 58 and 52, and falls on the era's first day.
    const DrawingRecord later = [] {
        DrawingRecord drawing;
        drawing.GameDate = QDate(2025, 1, 3);
        for (int n : {58, 57, 1, 2, 3, 4})
            drawing.main.push_back(n);
        drawing.bonus.push_back(52);
        return drawing;
    }();
    QVERIFY(store.AppendDrawing(later).ok());
    QCOMPARE(*store.ReadDrawings(), drawings + QList<DrawingRecord>{later});
    // Every stored drawing fits the rules of its own era.
    const auto all = store.ReadDrawings();
    QVERIFY(all.ok());
    // The drawing of 2025-01-03 has six mains and passes only if an era's first day already counts
    // as part of it; the two of 2024 are judged by Lumoria's rules.
    for (const DrawingRecord& drawing : *all)
        QCOMPARE(DrawingRowProblem(drawing, eras->rulesOn(drawing.GameDate)), RowProblem::None);
}

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestGameRulesTable)
#include "test_game_rules_table.moc"
