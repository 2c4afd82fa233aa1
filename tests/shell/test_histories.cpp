// The main window over histories of several games: the balls as many as the
// game draws and named after it, New History, Open History, the recent
// histories and the choice of an era of rules.
#include "AppFixture.h"
#include "HistoryFixture.h"
#include "WidgetDriving.h"
#include "widgets/FormLayout.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <functional>

using namespace lumo;
using lumo::test::Child;
using lumo::test::TypeOver;

// Lets GameRules travel in a QVariant, which addColumn and QFETCH need for the rules columns
// below. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(lumo::GameRules)

namespace {

// The eras as the file keeps them in its table GameRules, read here with SQL of
// the test's own, so that what New History writes is read back independently.
Expected<GameEras> ErasBySql(HistoryStore& store)
{
    // A connection name of its own keeps this reader apart from the default connection and from
    // others opened in the same process.
    const QString name = QStringLiteral("test eras");
    QList<RuleEra> eras;
    {
        // The inner block ends the life of the database handle and the query before removeDatabase
        // is called; Qt warns of a connection still in use if either were alive then.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(store.databasePath());
        // Opened read-only, SQLite neither creates a missing file nor changes the one under test.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            // Dates written as YYYY-MM-DD sort as text in the order of time, so the eras come out
            // oldest first.
            if (query.exec(QStringLiteral("SELECT FirstDate, Game, Days, GameName, BonusName FROM GameRules "
                                          "ORDER BY FirstDate"))) {
                while (query.next()) {
                    RuleEra era;
                    era.from = QDate::fromString(query.value(0).toString(), Qt::ISODate);
                    ReadGameShape(query.value(1).toString(), era.rules);
                    ReadDrawDays(query.value(2).toString(), era.rules.drawDays);
                    era.rules.gameName = query.value(3).toString();
                    era.rules.bonusName = query.value(4).toString();
                    eras.append(era);
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // A file without the table GameRules, as Lumoria's own is, makes the query fail and leaves the
    // list empty. The store's answer is then taken, so in that case the reading is not independent
    // of it.
    if (eras.isEmpty())
        return store.readEras();
    return GameEras(eras);
}

// A shape that cannot be read ends the run at once, as it would be a mistake in the test's own
// table and not in the window.
GameRules Rules(const char* shape, const char* gameName, const char* bonusName)
{
    GameRules rules;
    if (const QString problem = ReadGameShape(QLatin1String(shape), rules); !problem.isEmpty())
        qFatal("%s", qPrintable(problem));
    rules.gameName = QLatin1String(gameName);
    rules.bonusName = QLatin1String(bonusName);
    return rules;
}

// What a screen reader must hear for ball index of rules showing number, worked out here.
QString ExpectedName(const GameRules& rules, int index, int number)
{
    // Indexes run over the mains first and the bonuses after them, counted from 0, while the
    // spoken numbers count from 1.
    if (index < rules.mainCount)
        return QStringLiteral("Ball %1: %2").arg(index + 1).arg(number);
    // Two bonuses are told apart by a number, a single one carries the bare name. For 5/50+2/12
    // with the name Star, index 6 showing 9 becomes 6 - 5 + 1 = 2, so "Star 2: 9".
    const QString bonus = rules.bonusCount == 2
                              ? QStringLiteral("%1 %2").arg(rules.bonusName).arg(index - rules.mainCount + 1)
                              : rules.bonusName;
    return QStringLiteral("%1: %2").arg(bonus).arg(number);
}

} // namespace

// Each test gets an app of its own, started by init on a Lumoria history of two drawings and
// stopped by cleanup. Most tests make a further history with makeHistory or the New History
// dialog, switch to it and read the row of balls back through balls().
class TestHistories : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void ballsFollowTheGame_data();
    void ballsFollowTheGame();
    void lumoriaComesBackAsItWas();
    void newHistoryMakesTheChosenGame();
    void theNewFileHoldsItsColumnsAndRules_data();
    void theNewFileHoldsItsColumnsAndRules();
    void newHistoryRefusesBadInput_data();
    void newHistoryRefusesBadInput();
    void newHistoryClosesWithEscape();
    void newHistoryFromTheKeyboardAlone();
    void openHistoryAndTheRecentList();
    void aFileThatIsNoHistoryChangesNothing();
    void theWatchFollowsTheOpenedHistory();
    void theEraMenuChoosesTheRules();

private:
    // Creates an empty history with one era in the test's folder and gives back its path; opening
    // it is left to the caller.
    QString makeHistory(const char* name, const RuleEra& era);
    QList<QLabel*> balls() const;
    // Runs the New History dialog: fill is handed the open dialog, then Enter presses Create.
    void runNewHistory(const std::function<void(QWidget*)>& fill, bool pressEnter = true);

    // The running app reaches this through the pointer in m_overrides, so it has to outlive the
    // app.
    test::ScriptedFileDialogs m_fileDialogs;
};

void TestHistories::init()
{
    QVERIFY(writeHistory({fixture::Drawing("2024-01-02", 1, 2, 3, 4, 5, 6),
                          fixture::Drawing("2024-01-05", 7, 8, 9, 10, 11, 12)}));
    // Starting from a fresh object drops the answers and the recorded windows of the test before,
    // which openHistoryAndTheRecentList counts.
    m_fileDialogs = test::ScriptedFileDialogs();
    m_overrides.fileDialogs = &m_fileDialogs;
    QVERIFY(startApp());
}

void TestHistories::cleanup()
{
    stopApp();
}

QString TestHistories::makeHistory(const char* name, const RuleEra& era)
{
    const QString file = path(name);
    const Status made = HistoryStore::createHistory(file, GameEras({era}));
    // A failure is only logged here and the path is returned all the same; the caller's check on
    // opening the file is what then fails the test.
    if (!made)
        qWarning("%s", qPrintable(made.error()));
    return file;
}

QList<QLabel*> TestHistories::balls() const
{
    QList<QLabel*> found;
    // Counts up from 0 until a name is not found, with no upper bound, so a row one ball too long
    // is noticed as well as one too short. A gap in the numbering would end the list early.
    for (int k = 0;; ++k) {
        auto* ball = m_app->mainWindow().findChild<QLabel*>(QStringLiteral("Label1_%1").arg(k));
        if (!ball)
            return found;
        found.append(ball);
    }
}

// The action opens a modal dialog and does not return until it is closed, so the work on the
// dialog is queued beforehand and runs inside the dialog's own event loop. The captures by
// reference hold because this function is still waiting in trigger() meanwhile.
void TestHistories::runNewHistory(const std::function<void(QWidget*)>& fill, bool pressEnter)
{
    bool ran = false;
    QTimer::singleShot(0, &m_app->mainWindow(), [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        // With no dialog up, or a different one, ran stays false and the check after the trigger
        // reports it.
        if (!dialog || dialog->objectName() != QLatin1String("frmNewHistory"))
            return;
        ran = true;
        // QApplication::focusWidget() answers for the active window, and the fill functions ask
        // for it, so the dialog has to be shown and active before fill is called.
        if (QTest::qWaitForWindowExposed(dialog) && dialog->windowHandle())
            dialog->windowHandle()->requestActivate();
        if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
            qWarning("the New History dialog did not become active");
        fill(dialog);
        // Tests that press Enter or Escape themselves pass false. The visibility check keeps a key
        // from going to a dialog that fill has already closed.
        if (pressEnter && dialog->isVisible())
            QTest::keyClick(dialog, Qt::Key_Return);
        // A dialog a refusal kept open is closed by the test.
        if (dialog->isVisible())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    m_app->mainWindow().newHistoryAction()->trigger();
    // A failed check returns from this helper alone: the test is marked as failed, yet its
    // remaining lines still run.
    QVERIFY2(ran, "the New History dialog did not come up");
    QVERIFY(!QApplication::activeModalWidget());
}

// The rows cover a bonus from the same drum, two from a separate one, none at all, the longest row
// with 8 + 2 = 10 balls, and a short row of three whose numbers start at 0.
void TestHistories::ballsFollowTheGame_data()
{
    QTest::addColumn<GameRules>("rules");
    QTest::newRow("6/49 and a bonus from the same drum") << Rules("6/49+1same", "Sixes", "Bonus");
    QTest::newRow("5/50 and two stars") << Rules("5/50+2/12", "Stars Game", "Star");
    QTest::newRow("5/39 without a bonus") << Rules("5/39", "Small Five", "Bonus");
    QTest::newRow("8/90 and two of 0-20, the widest row") << Rules("8/90+2/0-20", "Wide", "Extra");
    QTest::newRow("3/0-9") << Rules("3/0-9", "Pick Three", "Bonus");
}

// Opens an empty history of the given game and holds the main window against its rules: how many
// balls, where they stand, what they are called, and the texts that carry the names of the game
// and the bonus.
void TestHistories::ballsFollowTheGame()
{
    QFETCH(GameRules, rules);
    const QString file = makeHistory("game.mdb", RuleEra{QDate(2020, 1, 1), rules});
    QVERIFY(m_app->openHistory(file));
    LumoForm& window = m_app->mainWindow();
    QCOMPARE(m_app->store().databasePath(), QFileInfo(file).absoluteFilePath());

    const int count = rules.mainCount + rules.bonusCount;
    const QList<QLabel*> row = balls();
    QCOMPARE(row.size(), count);
    QCOMPARE(window.ballCount(), count);
    // Each ball gets a different number, ball 0 a 3 and ball 1 a 4, so a text or a name that
    // landed on the wrong ball is found.
    for (int k = 0; k < count; ++k)
        window.setBallText(k, QString::number(k + 3));
    QWidget* client = window.centralWidget();
    for (int k = 0; k < count; ++k) {
        QLabel* ball = row.at(k);
        QVERIFY(ball->isVisible());
        QCOMPARE(ball->text(), QString::number(k + 3));
        QCOMPARE(ball->accessibleName(), ExpectedName(rules, k, k + 3));
        // The name is asked for a second time through the accessibility interface, the way a
        // screen reader gets it, as the widget's property alone does not prove what is passed on.
        QCOMPARE(QAccessible::queryAccessibleInterface(ball)->text(QAccessible::Name),
                 ExpectedName(rules, k, k + 3));
        // One row, left to right, each ball whole on the window and on its own circle.
        auto* shape = window.findChild<QWidget*>(QStringLiteral("Shape1_%1").arg(k));
        QVERIFY(shape && shape->isVisible());
        // This compares a child's geometry with the client's rectangle, so it relies on both using
        // the central widget's coordinates.
        QVERIFY(client->rect().contains(shape->geometry()));
        QVERIFY(shape->geometry().contains(ball->geometry().center()));
        QCOMPARE(ball->geometry().top(), row.constFirst()->geometry().top());
        if (k > 0) {
            // QRect::right() is the last column inside the rectangle, so circles may stand
            // directly side by side but must not share a column of pixels.
            auto* before = window.findChild<QWidget*>(QStringLiteral("Shape1_%1").arg(k - 1));
            QVERIFY2(before->geometry().right() < shape->geometry().left(), "the circles overlap");
        }
        // The number can be read whole on its ball.
        QVERIFY(ball->fontMetrics().horizontalAdvance(QStringLiteral("88")) <= ball->width());
    }
    // The circle after the last must be gone, or one from the larger game open before would remain
    // on the window without a ball.
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("Shape1_%1").arg(count)));

    QCOMPARE(window.windowTitle(), rules.gameName);
    QCOMPARE(Child<QLabel>(&window, QStringLiteral("Label7"))->text(),
             QStringLiteral("Top %1 Numbers Picked").arg(rules.gameName));
    auto* bonusLabel = Child<QLabel>(&window, QStringLiteral("Label2"));
    auto* bonusList = Child<QTreeWidget>(&window, QStringLiteral("ListView2"));
    // A game without a bonus still has the label and the list as widgets, hidden; their texts are
    // compared only when they are shown.
    QCOMPARE(bonusLabel->isVisible(), rules.hasBonus());
    QCOMPARE(bonusList->isVisible(), rules.hasBonus());
    if (rules.hasBonus()) {
        QCOMPARE(bonusLabel->text(), rules.bonusName);
        QCOMPARE(bonusList->headerItem()->text(0), rules.bonusName);
    }
    QCOMPARE(Child<QWidget>(&window, QStringLiteral("EnterResults"))->toolTip(),
             QStringLiteral("Enter new %1 drawing results into the database").arg(rules.gameName));
}

// Records where Lumoria's balls stand, goes to a game with seven balls and back, and expects the
// same places and wording again. It guards against a layout that keeps something of the game in
// between.
void TestHistories::lumoriaComesBackAsItWas()
{
    LumoForm& window = m_app->mainWindow();
    const QString lumoria = m_app->store().databasePath();
    QList<QRect> places;
    QStringList names;
    for (QLabel* ball : balls()) {
        places.append(ball->geometry());
        // The text is set before the name is read because the spoken name contains the number
        // shown. The property "index" says which ball the label is, so this does not lean on the
        // order of the list.
        window.setBallText(ball->property("index").toInt(), QStringLiteral("9"));
        names.append(ball->accessibleName());
    }
    QCOMPARE(names, (QStringList{QStringLiteral("Ball 1: 9"), QStringLiteral("Ball 2: 9"),
                                 QStringLiteral("Ball 3: 9"), QStringLiteral("Ball 4: 9"),
                                 QStringLiteral("Ball 5: 9"), QStringLiteral("Lumo Ball: 9")}));
    const QRect bonusLabel = Child<QLabel>(&window, QStringLiteral("Label2"))->geometry();
    // Lumoria's balls stand where they always stood (twips of the window's design).
    const int boxLefts[] = {3000, 3780, 4560, 5340, 6120, 7200};
    // Each circle lies 120 twips outside its number on every side: 3000 - 120 = 2880, 1260 - 120 =
    // 1140, 495 + 240 = 735 and 435 + 240 = 675. The mains stand 780 apart, the bonus 1080 after
    // the last of them.
    const int shapeLefts[] = {2880, 3660, 4440, 5220, 6000, 7080};
    for (int k = 0; k < 6; ++k) {
        QCOMPARE(places.at(k), TwipsRect(boxLefts[k], 1260, 495, 435));
        QCOMPARE(Child<QWidget>(&window, QStringLiteral("Shape1_%1").arg(k))->geometry(),
                 TwipsRect(shapeLefts[k], 1140, 735, 675));
    }
    QCOMPARE(bonusLabel, TwipsRect(7260, 1860, 435, 375));

    // The empty braces give the era no first date, so its rules hold from every date. Five mains
    // and two stars make the row seven long, which forces the window to lay it out again.
    QVERIFY(m_app->openHistory(makeHistory("stars.mdb", RuleEra{{}, Rules("5/50+2/12", "Stars", "Star")})));
    QCOMPARE(balls().size(), 7);
    QVERIFY(m_app->openHistory(lumoria));
    QList<QRect> back;
    for (QLabel* ball : balls())
        back.append(ball->geometry());
    // Comparing the whole lists checks the number of balls along with their places.
    QCOMPARE(back, places);
    QCOMPARE(window.windowTitle(), QStringLiteral("Lumoria"));
    // Lumoria keeps wordings of its own here: the label is short, the list's header and its spoken
    // name are each different again, so no single bonus name would do for all three.
    QCOMPARE(Child<QLabel>(&window, QStringLiteral("Label2"))->text(), QStringLiteral("LB"));
    QCOMPARE(Child<QLabel>(&window, QStringLiteral("Label2"))->geometry(), bonusLabel);
    QCOMPARE(Child<QTreeWidget>(&window, QStringLiteral("ListView2"))->headerItem()->text(0),
             QStringLiteral("Lumoball"));
    QCOMPARE(Child<QTreeWidget>(&window, QStringLiteral("ListView2"))->accessibleName(),
             QStringLiteral("Lumo Balls"));
    QCOMPARE(Child<QLabel>(&window, QStringLiteral("Label7"))->text(),
             QStringLiteral("Top Lumoria Numbers Picked"));
    // The Lumoria history loads as it always did.
    QTest::mouseClick(Child<QWidget>(&window, QStringLiteral("History")), Qt::LeftButton);
    QVERIFY(m_app->state().history.HistoryLoaded);
}

// Fills in the dialog, lets Enter create the file, then reads the file with plain SQL and looks at
// the app, so that both what was written and what was opened are checked.
void TestHistories::newHistoryMakesTheChosenGame()
{
    const QString file = path("Sixes.mdb");
    runNewHistory([&](QWidget* dialog) {
        auto* shape = Child<QComboBox>(dialog, QStringLiteral("cboShape"));
        // findText answers -1 for a shape that is not offered, which would leave the box with no
        // choice; the shape read from the file below would then differ.
        shape->setCurrentIndex(shape->findText(QStringLiteral("6/49+1same")));
        TypeOver(Child<QLineEdit>(dialog, QStringLiteral("txtGameName")), QStringLiteral("Sixes"));
        TypeOver(Child<QLineEdit>(dialog, QStringLiteral("txtBonusName")), QStringLiteral("Extra"));
        // Saturday is added to the days ticked from the start, which is why the file is expected
        // to hold "tue,fri,sat". The first date typed next, 2021-03-06, is a Saturday.
        Child<QCheckBox>(dialog, QStringLiteral("chkSat"))->setChecked(true);
        TypeOver(Child<QLineEdit>(dialog, QStringLiteral("txtFirstDate")), QStringLiteral("2021-03-06"));
        // The file is named after the game in the folder of the history open now.
        QCOMPARE(QDir::fromNativeSeparators(Child<QLineEdit>(dialog, QStringLiteral("txtFile"))->text()),
                 file);
    });
    QVERIFY(m_services->messages.shown.isEmpty());
    QVERIFY(QFileInfo(file).isFile());
    {
        // Handle and query live in this block alone, so that they are gone when the connection is
        // removed after it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(
            query.exec(QStringLiteral("SELECT FirstDate, Game, Days, GameName, BonusName FROM GameRules")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("2021-03-06"));
        QCOMPARE(query.value(1).toString(), QStringLiteral("6/49+1same"));
        QCOMPARE(query.value(2).toString(), QStringLiteral("tue,fri,sat"));
        QCOMPARE(query.value(3).toString(), QStringLiteral("Sixes"));
        QCOMPARE(query.value(4).toString(), QStringLiteral("Extra"));
        // One row and no more: a new history begins with a single era.
        QVERIFY(!query.next());
        QSqlRecord columns = db.record(QStringLiteral("GameData"));
        QStringList names;
        for (int i = 0; i < columns.count(); ++i)
            names << columns.fieldName(i);
        // The bonus has its column after the mains even when it comes from the same drum, and the
        // name chosen for it, Extra, is kept in GameRules and not used for the column.
        QCOMPARE(
            names,
            QStringLiteral("GameDate Ball1 Ball2 Ball3 Ball4 Ball5 Ball6 LumoBall").split(QLatin1Char(' ')));
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM GameData")) && query.next());
        QCOMPARE(query.value(0).toInt(), 0);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    // The new history is the one open, its game on the window.
    QCOMPARE(m_app->store().databasePath(), file);
    QCOMPARE(balls().size(), 7);
    QCOMPARE(m_app->mainWindow().windowTitle(), QStringLiteral("Sixes"));
    // value(0) gives an empty string if the list is empty, so a missing entry fails the comparison
    // and does not crash the test.
    QCOMPARE(m_app->recentHistories().paths().value(0), file);
}

// The last column says whether the file needs a table of rules. Lumoria from every date does
// without one; a first date is enough to call for it, even with Lumoria's own rules.
void TestHistories::theNewFileHoldsItsColumnsAndRules_data()
{
    QTest::addColumn<GameRules>("rules");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<bool>("rulesTable");
    QTest::newRow("Lumoria from every date: Lumoria's own file") << GameRules::Lumoria() << QDate() << false;
    QTest::newRow("Lumoria from a date") << GameRules::Lumoria() << QDate(2020, 1, 3) << true;
    QTest::newRow("5/50+2/12") << Rules("5/50+2/12", "Stars", "Star") << QDate() << true;
    QTest::newRow("6/49 without a bonus") << Rules("6/49", "Plain", "Bonus") << QDate(2021, 5, 4) << true;
    QTest::newRow("8/0-90+2same") << Rules("8/0-90+2same", "Big", "Extra") << QDate() << true;
}

// Creates a file straight through the store, without the dialog, and checks that a second creation
// cannot overwrite it, that the columns fit the game, and that the rules come back as they went
// in.
void TestHistories::theNewFileHoldsItsColumnsAndRules()
{
    QFETCH(GameRules, rules);
    QFETCH(QDate, from);
    QFETCH(bool, rulesTable);
    const QString file = path("made.mdb");
    QVERIFY(HistoryStore::createHistory(file, GameEras({RuleEra{from, rules}})));
    // Made once: a second time is refused and leaves the first.
    const QByteArray made = [&] {
        // The bytes are taken before the second attempt. Should the file not open here, the empty
        // array cannot match the contents read later, so the failure does not go unseen.
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }();
    const Status again = HistoryStore::createHistory(file, GameEras({RuleEra{from, rules}}));
    QVERIFY(!again);
    QVERIFY2(again.error().contains(QStringLiteral("already exists")), qPrintable(again.error()));
    {
        QFile read(file);
        QVERIFY(read.open(QIODevice::ReadOnly));
        QCOMPARE(read.readAll(), made);
    }
    // At 5/50+2/12 this builds GameDate, Ball1 to Ball5, LumoBall, Bonus2; at 6/49 without a bonus
    // it stops at Ball6. The order counts, as the lists are compared whole.
    QStringList expected{QStringLiteral("GameDate")};
    for (int k = 1; k <= rules.mainCount; ++k)
        expected << QStringLiteral("Ball%1").arg(k);
    if (rules.bonusCount >= 1)
        expected << QStringLiteral("LumoBall");
    if (rules.bonusCount == 2)
        expected << QStringLiteral("Bonus2");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("columns"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        const QSqlRecord columns = db.record(QStringLiteral("GameData"));
        QStringList names;
        for (int i = 0; i < columns.count(); ++i)
            names << columns.fieldName(i);
        QCOMPARE(names, expected);
        // Asked on the file itself, because ErasBySql falls back to the store when the table is
        // missing and so would not show the difference.
        QCOMPARE(db.tables().contains(QStringLiteral("GameRules")), rulesTable);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("columns"));
    // What the file keeps reads back as the rules it was made with.
    HistoryStore store = HistoryStore::forFile(file);
    const auto eras = ErasBySql(store);
    QVERIFY(eras);
    QCOMPARE(eras->count(), 1);
    QCOMPARE(eras->era(0).rules, rules);
    // An era without a first date has to come back as a null QDate, which equals the QDate() of
    // the table.
    QCOMPARE(eras->era(0).from, from);
    // Nothing is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*made.mdb*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("made.mdb")});
}

// Each row names the control to spoil, what to put in it, and a part of the message expected. The
// text is not used for the draw days, and the file row is given the full path in the test.
void TestHistories::newHistoryRefusesBadInput_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "txtGameName"
                             << ""
                             << "Give the game a name.";
    QTest::newRow("a month 13") << "txtFirstDate"
                                << "2024-13-01"
                                << "\"2024-13-01\" is not a date: write it as YYYY-MM-DD, or leave it empty.";
    QTest::newRow("an existing file") << "txtFile"
                                      << "NY-Lumo.mdb"
                                      << "is there already";
    // Drawing 5 numbers from 1 to 5 would give the same drawing each time, so the highest number
    // must leave more balls than are drawn.
    QTest::newRow("too few balls") << "spnMainHigh"
                                   << "5"
                                   << "need more than 5 balls";
    QTest::newRow("no draw day") << "chkTue"
                                 << ""
                                 << "at least one day";
}

// Fills the dialog with valid values, spoils one field and presses Enter. A refusal must give one
// message, create no file, leave the open history alone and keep the focus in place for the
// correction.
void TestHistories::newHistoryRefusesBadInput()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const QString lumoria = m_app->store().databasePath();
    const QStringList filesBefore = QDir(m_dir->path()).entryList(QDir::Files);
    QWidget* focusAfter = nullptr;
    QWidget* focusBefore = nullptr;
    runNewHistory(
        [&](QWidget* dialog) {
            // Shape and name are made valid first, so that the spoiled field is the one reason for
            // the refusal. In the row without a name the name is typed over again with nothing.
            auto* shape = Child<QComboBox>(dialog, QStringLiteral("cboShape"));
            shape->setCurrentIndex(shape->findText(QStringLiteral("5/50+2/12")));
            TypeOver(Child<QLineEdit>(dialog, QStringLiteral("txtGameName")), QStringLiteral("Stars"));
            QWidget* box = Child<QWidget>(dialog, field);
            if (field == QLatin1String("txtFile"))
                TypeOver(box, path("NY-Lumo.mdb"));
            else if (field == QLatin1String("chkTue") || field == QLatin1String("chkFri")) {
                // Both days are unticked, since Tuesday and Friday start out ticked and either one
                // would be enough to pass.
                Child<QCheckBox>(dialog, QStringLiteral("chkTue"))->setChecked(false);
                Child<QCheckBox>(dialog, QStringLiteral("chkFri"))->setChecked(false);
            } else if (auto* spin = qobject_cast<QSpinBox*>(box))
                spin->setValue(typed.toInt());
            else
                TypeOver(box, typed);
            // The focus is put on the spoiled field by hand, as setValue and setChecked do not
            // move it; without this there would be no known place to compare with after the
            // refusal.
            box->setFocus();
            focusBefore = QApplication::focusWidget();
            QCOMPARE(focusBefore, box);
            // Enter is pressed here and not by runNewHistory, because the dialog has to be looked
            // at between the refusal and the Escape with which the helper closes it.
            QTest::keyClick(dialog, Qt::Key_Return);
            // Refused: the dialog stays, the focus where it was.
            QVERIFY(dialog->isVisible());
            focusAfter = QApplication::focusWidget();
        },
        false);
    QCOMPARE(m_services->messages.shown.size(), 1);
    QVERIFY2(m_services->messages.lastText().contains(message), qPrintable(m_services->messages.lastText()));
    // The message belongs to the dialog and not to the main window behind it, which the modal
    // dialog blocks.
    QCOMPARE(m_services->messages.shown.constFirst().window->objectName(), QStringLiteral("frmNewHistory"));
    QCOMPARE(focusAfter, focusBefore);
    // Same list of names as before, so no half-made file is left in the folder either.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), filesBefore);
    QCOMPARE(m_app->store().databasePath(), lumoria);
}

void TestHistories::newHistoryClosesWithEscape()
{
    const QStringList filesBefore = QDir(m_dir->path()).entryList(QDir::Files);
    // Noted inside the fill function, since runNewHistory sends an Escape of its own to a dialog
    // still open and would hide one that had not closed.
    bool closed = false;
    runNewHistory(
        [&](QWidget* dialog) {
            TypeOver(Child<QLineEdit>(dialog, QStringLiteral("txtGameName")), QStringLiteral("Never Made"));
            // From the keyboard alone: Tab walks every field, Esc closes.
            QWidget* first = QApplication::focusWidget();
            QVERIFY(first && dialog->isAncestorOf(first));
            // The key goes to the focused field, not to the dialog, so the field has to let Escape
            // pass through.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            closed = !dialog->isVisible();
        },
        false);
    QVERIFY(closed);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), filesBefore);
    QVERIFY(m_services->messages.shown.isEmpty());
}

// Drives the dialog with keys sent to whichever widget has the focus, so a wrong focus at any
// point sends the next key astray and shows in the checks. It also gathers the Alt letters of the
// dialog to find any used twice.
void TestHistories::newHistoryFromTheKeyboardAlone()
{
    QStringList mnemonics;
    runNewHistory(
        [&](QWidget* dialog) {
            // Every label and button has a letter of its own.
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                // The letter after the first ampersand is the one Alt reaches. It is put in lower
                // case because Alt+M and Alt+m are the same key; texts without an ampersand are
                // passed over.
                if (const qsizetype at = label->text().indexOf(QLatin1Char('&')); at >= 0)
                    mnemonics << label->text().mid(at + 1, 1).toLower();
            }
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                if (const qsizetype at = button->text().indexOf(QLatin1Char('&')); at >= 0)
                    mnemonics << button->text().mid(at + 1, 1).toLower();
            }
            // The shape first: the fifth preset is 6/49 with a bonus from the same drum.
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cboShape"));
            // Four steps down from the first entry reach the fifth.
            for (int k = 0; k < 4; ++k)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            // Numbers of one's own name no preset; the preset's numbers name it again.
            auto* shape = Child<QComboBox>(dialog, QStringLiteral("cboShape"));
            QCOMPARE(shape->currentText(), QStringLiteral("6/49+1same"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("spnMainCount"));
            // One up turns 6 mains into 7, and 7/49 is no preset, so the box falls back to the
            // wording for free rules; one down restores 6 and with it the preset's name.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QCOMPARE(shape->currentText(), QStringLiteral("Rules of your own"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(shape->currentText(), QStringLiteral("6/49+1same"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtGameName"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Keyed"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        },
        false);
    // A set drops repeats, so equal sizes mean that no letter is used twice.
    QCOMPARE(QSet<QString>(mnemonics.begin(), mnemonics.end()).size(), mnemonics.size());
    // Guards the check before it, which an empty list would pass as well.
    QVERIFY(mnemonics.size() >= 10);
    QVERIFY(m_services->messages.shown.isEmpty());
    // No file name was typed: it comes from the game's name, in the folder of the history open
    // before.
    QCOMPARE(m_app->store().databasePath(), path("Keyed.mdb"));
    QCOMPARE(balls().size(), 7);
    QCOMPARE(m_app->eras().current().bonusDrum, BonusDrum::Same);
    QCOMPARE(m_app->mainWindow().windowTitle(), QStringLiteral("Keyed"));
    // The focus is back on the main window, on Load History.
    QCOMPARE(m_app->mainWindow().focusWidget(), m_app->mainWindow().commandButton(MainCommand::History));
}

// Loads the statistics and opens the search window first, so that there is something of the old
// history to clear away, then switches by Open History and returns through the menu of recent
// histories.
void TestHistories::openHistoryAndTheRecentList()
{
    LumoForm& window = m_app->mainWindow();
    const QString lumoria = m_app->store().databasePath();
    const QString stars = makeHistory("stars.mdb", RuleEra{{}, Rules("5/50+2/12", "Stars", "Star")});
    QTest::mouseClick(window.commandButton(MainCommand::History), Qt::LeftButton);
    QVERIFY(m_app->state().history.HistoryLoaded);
    m_app->showSearch();
    QVERIFY(m_app->searchWindow()->isVisible());
    m_fileDialogs.openAnswers << stars;
    window.openHistoryAction()->trigger();
    QCOMPARE(m_fileDialogs.windows.size(), 1);
    QCOMPARE(m_app->store().databasePath(), QFileInfo(stars).absoluteFilePath());
    QCOMPARE(balls().size(), 7);
    // Nothing of the history left is shown: the statistics are to be loaded
    // again, the window that showed a drawing of it is closed.
    QVERIFY(!m_app->state().history.HistoryLoaded);
    QCOMPARE(window.commandButton(MainCommand::History)->text(), QStringLiteral("Load History"));
    QVERIFY(window.isCommandEnabled(MainCommand::History));
    // These commands work on loaded statistics, so they stay disabled until Load History has run
    // for the new file.
    for (MainCommand command : {MainCommand::Overdue, MainCommand::QuickPick, MainCommand::SuperPick,
                                MainCommand::StartSimulation, MainCommand::Print})
        QVERIFY(!window.isCommandEnabled(command));
    // Either outcome will do, a window destroyed or one merely hidden, and the null check has to
    // come first.
    QVERIFY(!m_app->searchWindow() || m_app->searchWindow()->isHidden());
    for (QLabel* ball : balls())
        QVERIFY(ball->text().isEmpty());

    // The latest first, the one left next; kept in the settings file from one run to the next.
    const QStringList expected{QFileInfo(stars).absoluteFilePath(), lumoria};
    QCOMPARE(m_app->recentHistories().paths(), expected);
    // Fixes the settings file and the key under which the list is kept; renaming either would lose
    // the list saved by an earlier run.
    QCOMPARE(QSettings(path("lumoria-settings.ini"), QSettings::IniFormat)
                 .value(QStringLiteral("histories/recent"))
                 .toStringList(),
             expected);
    QStringList entries;
    // The path is carried in the action's data, so the comparison does not depend on how the entry
    // is worded.
    for (QAction* entry : window.recentMenu()->actions())
        entries << entry->data().toString();
    QCOMPARE(entries, expected);

    // Choosing the second entry goes back, and it becomes the first.
    window.recentMenu()->actions().at(1)->trigger();
    QCOMPARE(m_app->store().databasePath(), lumoria);
    QCOMPARE(balls().size(), 6);
    // The chosen path moves to the front and is not added a second time: two entries before, two
    // after.
    QCOMPARE(m_app->recentHistories().paths(), (QStringList{lumoria, expected.at(0)}));
    QVERIFY(m_services->messages.shown.isEmpty());
}

// A failed opening must leave everything as it was: the history, the row of six balls and the
// recent list. It is tried with a file of plain text and with one that does not exist.
void TestHistories::aFileThatIsNoHistoryChangesNothing()
{
    const QString lumoria = m_app->store().databasePath();
    QFile text(path("notes.mdb"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a history\n");
    text.close();
    for (const QString& file : {path("notes.mdb"), path("missing.mdb")}) {
        // Cleared on each pass, so that the count of one applies to this file alone.
        m_services->messages.shown.clear();
        QVERIFY(!m_app->openHistory(file));
        QCOMPARE(m_services->messages.shown.size(), 1);
        QVERIFY2(m_services->messages.lastText().contains(QFileInfo(file).fileName()),
                 qPrintable(m_services->messages.lastText()));
        QCOMPARE(m_app->store().databasePath(), lumoria);
        QCOMPARE(balls().size(), 6);
        // Still empty although a history is open: the one the app started with enters the list
        // when another is opened successfully, as openHistoryAndTheRecentList shows.
        QVERIFY(m_app->recentHistories().paths().isEmpty());
    }
}

// After a switch the watch must have let go of the first file and taken up the second. Both files
// are changed through stores separate from the app's own, which stands in for another program
// writing to them.
void TestHistories::theWatchFollowsTheOpenedHistory()
{
    LumoForm& window = m_app->mainWindow();
    const QString first = m_app->store().databasePath();
    const QString second = path("Second.mdb");
    // WriteHistoryFile answers with the text of a problem, so an empty string means the file was
    // written.
    QCOMPARE(fixture::WriteHistoryFile(second, {fixture::Drawing("2024-02-02", 11, 12, 13, 14, 15, 16)}),
             QString());
    QVERIFY(m_app->openHistory(second));
    QTest::mouseClick(window.commandButton(MainCommand::History), Qt::LeftButton);
    QCOMPARE(Child<QLabel>(&window, QStringLiteral("Games"))->text(), QStringLiteral("History Games: 1"));
    auto* note = Child<QLabel>(&window, QStringLiteral("StatusBar1_Panel2"));
    const QString notice =
        QStringLiteral("The history file was changed by another program; Load History reads it again");

    // A change to the history left is none of this one's.
    QVERIFY(HistoryStore::forFile(first).AppendDrawing(fixture::Drawing("2024-01-09", 1, 2, 3, 4, 5, 7)));
    // That nothing happens can only be seen by waiting. Three times the watcher's settling time
    // leaves room for a wrong notice to appear before the check.
    QTest::qWait(3 * HistoryWatcher::SettleMilliseconds);
    QVERIFY(note->accessibleName() != notice);
    // A change to the one open is told.
    QVERIFY(
        HistoryStore::forFile(second).AppendDrawing(fixture::Drawing("2024-02-06", 21, 22, 23, 24, 25, 26)));
    // Here the notice must come, so the label is polled and the wait ends as soon as it does; ten
    // seconds is the limit, not the usual length.
    QTRY_COMPARE_WITH_TIMEOUT(note->accessibleName(), notice, 10000);
    QTest::mouseClick(window.commandButton(MainCommand::History), Qt::LeftButton);
    // One drawing written at the start and one appended make two, which shows that the button read
    // the file again and not a kept copy.
    QCOMPARE(Child<QLabel>(&window, QStringLiteral("Games"))->text(), QStringLiteral("History Games: 2"));
}

// Gives the app two eras with different shapes, which must show as two menu entries with the
// latest chosen, and then picks the older one to see the window take its rules.
void TestHistories::theEraMenuChoosesTheRules()
{
    const GameRules older = Rules("5/39", "Changing", "Bonus");
    const GameRules newer = Rules("6/45+1/10", "Changing", "Bonus");
    const GameEras eras({RuleEra{QDate(2016, 1, 1), older}, RuleEra{QDate(2018, 11, 4), newer}});
    // init has already started an app, and the override for the eras has to be set before the
    // start, so that app is stopped and another one started. cleanup stops the second.
    stopApp();
    QVERIFY(writeHistory({}));
    m_overrides.fileDialogs = &m_fileDialogs;
    // The eras are captured by value because the app may call this again later. It answers the
    // same for any store, so the empty history file needs no rules of its own.
    m_overrides.readEras = [eras](HistoryStore&) -> Expected<GameEras> { return eras; };
    QVERIFY(startApp());

    LumoForm& window = m_app->mainWindow();
    QMenu* menu = window.eraMenu();
    QVERIFY(menu->isEnabled());
    const QList<QAction*> entries = menu->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0)->text(), QStringLiteral("From 2016-01-01: 5/39"));
    QCOMPARE(entries.at(1)->text(), QStringLiteral("From 2018-11-04: 6/45+1/10"));
    // The current era is the one shown at first.
    QVERIFY(!entries.at(0)->isChecked());
    QVERIFY(entries.at(1)->isChecked());
    // 6/45+1/10 draws six and one, so seven balls; the older 5/39 has five and no bonus, so
    // choosing it changes the length of the row and hides the bonus label.
    QCOMPARE(balls().size(), 7);

    entries.at(0)->trigger();
    QCOMPARE(m_app->eraIndex(), 0);
    QCOMPARE(balls().size(), 5);
    QVERIFY(!Child<QLabel>(&window, QStringLiteral("Label2"))->isVisible());
    // The actions are fetched from the menu again, as the pointers kept in entries would not be
    // valid if the menu was filled anew on the change.
    QVERIFY(menu->actions().at(0)->isChecked());
    QVERIFY(!menu->actions().at(1)->isChecked());
}

QTEST_MAIN(TestHistories)
#include "test_histories.moc"
