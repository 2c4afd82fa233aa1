// The Analysis window for games other than Lumoria and for histories whose
// rules changed: the era chooser and the figures it shows, and a ticket check
// with the boxes of the game's tickets, against counts worked out here.
#include "../stats/GameHistories.h"
#include "TestServices.h"
#include "analysis/ChartPanel.h"
#include "analysis/frmAnalysis.h"
#include "domain/Outcomes.h"
#include "store/HistoryStore.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

namespace {

// Looks the child up by object name anywhere below the window. A missing child ends the whole run
// with qFatal, naming the window and the child, so callers use the result without a null check.
template <typename T> T* Child(QWidget* window, const QString& name)
{
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qFatal("%s has no child named %s", qPrintable(window->objectName()), qPrintable(name));
    return widget;
}

QStringList Names(const char* commaSeparated)
{
    return QString::fromLatin1(commaSeparated).split(QLatin1Char(','));
}

// Reads the text a user would see in the cell, so callers compare strings or convert with toInt.
QString Cell(QTableView* table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// The 5/39 game that became 5/41 on 2004-01-06 (a Tuesday).
GameEras GrownRange()
{
    // Numbers 40 and 41 exist in the later era only, which lets a test tell the two eras apart by
    // a single number.
    return GameEras({RuleEra{QDate(2003, 1, 7), test::Game(QStringLiteral("5/39"))},
                     RuleEra{QDate(2004, 1, 6), test::Game(QStringLiteral("5/41"))}});
}

} // namespace

// Drives the real window over a real history file. Each test builds its rules, calls makeHistory
// and then open, brings the tab it needs to the front and reads widgets by object name. init and
// cleanup give every test a new folder, while the services and the dialogs live as long as the
// test object.
class TestGameAnalysisWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void ticketBoxesOfTheGame_data();
    void ticketBoxesOfTheGame();
    void ticketCheckCountsEveryDrawing_data();
    void ticketCheckCountsEveryDrawing();
    void fairnessOfTheGame_data();
    void fairnessOfTheGame();
    void eraChooserCountsTheEraChosen();
    void oneEraHasNoChooser();
    void ticketTabOrder_data();
    void ticketTabOrder();

private:
    // A history file of eras (the later ones added with addEra) holding drawings.
    void makeHistory(const GameEras& eras, const QList<DrawingRecord>& drawings);
    frmAnalysis* open(int era = CurrentEra);
    void showTab(int index);

    // Optional, so that init can make a new folder for each test and cleanup can delete it with
    // its contents.
    std::optional<QTemporaryDir> m_folder;
    std::optional<HistoryStore> m_store;
    // Shared by all tests: the messages recorded by one would still be there for the next if init
    // did not clear them.
    test::TestServices m_services;
    test::ScriptedFileDialogs m_dialogs;
    // Clears itself when the window is destroyed, so cleanup may delete it even after a test that
    // opened none.
    QPointer<frmAnalysis> m_window;
};

void TestGameAnalysisWindow::init()
{
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
    m_services.messages.shown.clear();
}

void TestGameAnalysisWindow::cleanup()
{
    // The window goes before the store, and the folder last, because destroying the folder deletes
    // the file the store was opened for.
    delete m_window;
    m_store.reset();
    m_folder.reset();
}

void TestGameAnalysisWindow::makeHistory(const GameEras& eras, const QList<DrawingRecord>& drawings)
{
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("game.mdb"));
    // The file starts with the first era alone and the loop below adds the rest from index 1, so a
    // game with one era skips it. The drawings go in last, when every era they may belong to is
    // already stored.
    QVERIFY(HistoryStore::createHistory(path, GameEras({eras.era(0)})).ok());
    m_store.emplace(HistoryStore::forFile(path));
    for (int i = 1; i < eras.count(); ++i)
        QVERIFY(m_store->addEra(eras.era(i)).ok());
    QVERIFY(m_store->appendDrawings(drawings).ok());
}

frmAnalysis* TestGameAnalysisWindow::open(int era)
{
    // Reads back what makeHistory wrote instead of taking the lists in memory, so the window's
    // figures have been through the file.
    const auto stored = m_store->ReadDrawings();
    const auto eras = m_store->readEras();
    // QVERIFY returns without a value and cannot be used in a function that returns a pointer,
    // hence qFatal.
    if (!stored || !eras)
        qFatal("the history cannot be read back");
    m_window = new frmAnalysis(m_services.services(), m_dialogs, 1);
    m_window->setHistory(*stored, *eras, era);
    m_window->show();
    return m_window;
}

// The tests use page 0 for the times drawn, 2 for fairness and 3 for the ticket. A widget on a
// page that is not current does not count as visible, so the page must be chosen before visibility
// is checked.
void TestGameAnalysisWindow::showTab(int index)
{
    Child<QTabWidget>(m_window, QStringLiteral("Tabs"))->setCurrentIndex(index);
}

void TestGameAnalysisWindow::ticketBoxesOfTheGame_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<QString>("bonusName");
    QTest::addColumn<QStringList>("names");

    // A same-drum bonus is not picked: its ticket has the six mains alone.
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same") << QStringLiteral("Bonus")
                                << Names("Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6");
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12") << QStringLiteral("Star")
                               << Names("Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Star 1,Star 2");
    // A single separate bonus takes the bare name, while the two Stars above are numbered.
    QTest::newRow("7/35+1/20") << QStringLiteral("7/35+1/20") << QStringLiteral("Power")
                               << Names("Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Ball 7,Power");
}

// Collects the boxes a user would see with their captions and compares both lists with the
// expected names, order included.
void TestGameAnalysisWindow::ticketBoxesOfTheGame()
{
    QFETCH(QString, gameShape);
    QFETCH(QString, bonusName);
    QFETCH(QStringList, names);
    const GameRules rules = test::Game(gameShape, QStringLiteral("Test Game"), bonusName);
    makeHistory(GameEras({RuleEra{QDate(2003, 1, 7), rules}}), test::FairHistory(rules, 20, 7));
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Analysis - Test Game"));
    showTab(3);
    QStringList shown;
    QStringList captions;
    // Runs up to the largest ticket the program allows, not just this game's size, so a surplus
    // box left visible makes the list too long and fails the comparison.
    for (int k = 1; k <= MaxMainCount + MaxBonusCount; ++k) {
        auto* box = m_window->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(k));
        if (!box || !box->isVisible())
            continue;
        shown << box->accessibleName();
        // The caption of a box is the label whose buddy it is. A box with no label or with two
        // would make captions differ from names.
        for (QLabel* label : m_window->findChildren<QLabel*>()) {
            if (label->buddy() == box)
                captions << label->text();
        }
    }
    QCOMPARE(shown, names);
    QCOMPARE(captions, names);
    // The prompt asks for the numbers of the game's ticket.
    const QString prompt = Child<QLabel>(m_window, QStringLiteral("TicketSummary"))->text();
    QVERIFY2(prompt.contains(QStringLiteral("%1 main numbers").arg(rules.mainCount)), qPrintable(prompt));
    // The bonus must be named exactly when the ticket has boxes for it: 5/50+2/12 mentions Star,
    // while 6/49+1same must not mention Bonus.
    QCOMPARE(prompt.contains(bonusName), rules.ticketBonusCount() > 0);
}

void TestGameAnalysisWindow::ticketCheckCountsEveryDrawing_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<QString>("bonusName");
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same") << QStringLiteral("Bonus");
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12") << QStringLiteral("Star");
}

// Types a ticket that is known to win once, presses the button and compares each outcome's count
// with a count made here directly from the drawings.
void TestGameAnalysisWindow::ticketCheckCountsEveryDrawing()
{
    QFETCH(QString, gameShape);
    QFETCH(QString, bonusName);
    const GameRules rules = test::Game(gameShape, QStringLiteral("Test Game"), bonusName);
    const QList<DrawingRecord> drawings = test::FairHistory(rules, 300, 11);
    makeHistory(GameEras({RuleEra{QDate(2003, 1, 7), rules}}), drawings);
    open();
    showTab(3);

    // The ticket: the first drawing's main numbers, then (for a separate drum)
    // its bonus numbers: it meets that drawing in full.
    const DrawingRecord& first = drawings.constFirst();
    QList<int> ticket(first.main.begin(), first.main.end());
    if (rules.bonusDrum == BonusDrum::Separate)
        ticket += QList<int>(first.bonus.begin(), first.bonus.end());
    // The boxes are numbered from 1 and run on from the mains into the bonus, so for 5/50+2/12 the
    // ticket's indexes 5 and 6 go into Text6 and Text7.
    for (int k = 0; k < ticket.size(); ++k)
        QTest::keyClicks(Child<QLineEdit>(m_window, QStringLiteral("Text%1").arg(k + 1)),
                         QString::number(ticket.at(k)));
    QTest::mouseClick(Child<QPushButton>(m_window, QStringLiteral("CheckTicket")), Qt::LeftButton);
    // A refused ticket would show a message. Checking here puts its text in the failure report
    // instead of leaving only wrong counts further down.
    QVERIFY2(m_services.messages.shown.isEmpty(), qPrintable(m_services.messages.lastText()));

    // Each drawing by hand: the mains met, and the bonus numbers met: for a
    // same drum the drawn bonus among the ticket's numbers, else the picked
    // bonus numbers among the drawn ones.
    const GameOutcomes outcomes(rules);
    // Keyed by outcome name, as the table shows it. An outcome that never occurred has no entry,
    // and value() then gives 0, which is what its row must show.
    QHash<QString, int> expected;
    for (const DrawingRecord& drawing : drawings) {
        int mains = 0;
        for (int k = 0; k < rules.mainCount; ++k)
            mains += drawing.main.contains(ticket.at(k)) ? 1 : 0;
        int bonus = 0;
        // With 6/49+1same and a ticket of 1 2 3 4 5 6, a drawing of 1 2 3 10 11 12 with bonus 4
        // gives three mains and one bonus. With a separate drum only the ticket numbers after the
        // mains are compared, so a main equal to a drawn bonus does not count.
        if (rules.bonusDrum == BonusDrum::Same) {
            for (int b : drawing.bonus)
                bonus += ticket.contains(b) ? 1 : 0;
        } else {
            for (int k = rules.mainCount; k < ticket.size(); ++k)
                bonus += drawing.bonus.contains(ticket.at(k)) ? 1 : 0;
        }
        ++expected[outcomes.name(outcomes.index(mains, bonus))];
    }
    auto* table = Child<QTableView>(m_window, QStringLiteral("TicketOutcomes"));
    // Every outcome has its row, including those with a count of 0.
    QCOMPARE(table->model()->rowCount(), outcomes.count());
    int total = 0;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QString name = Cell(table, row, 0);
        QCOMPARE(Cell(table, row, 1).toInt(), expected.value(name));
        total += Cell(table, row, 1).toInt();
    }
    // Each drawing falls into exactly one outcome, so the rows must add up to all 300.
    QCOMPARE(total, int(drawings.size()));
    QVERIFY(expected.value(outcomes.name(0)) >= 1); // the ticket meets its own drawing in full
    // The hits, newest first, show each drawing's numbers with its bonus by name.
    auto* hits = Child<QTableView>(m_window, QStringLiteral("TicketHits"));
    QVERIFY(hits->model()->rowCount() > 0);
    for (int row = 0; row < hits->model()->rowCount(); ++row) {
        // Finds the drawing behind a hit by its date as displayed, since the row holds only text.
        const DrawingRecord* drawing = nullptr;
        for (const DrawingRecord& d : drawings) {
            if (Cell(hits, row, 0) == d.GameDate.toString(QStringLiteral("M/d/yyyy")))
                drawing = &d;
        }
        QVERIFY2(drawing, qPrintable(Cell(hits, row, 0)));
        QStringList numbers;
        for (int n : drawing->main)
            numbers << QString::number(n);
        numbers << bonusName;
        for (int n : drawing->bonus)
            numbers << QString::number(n);
        // The expected text is the mains, the bonus name and the bonus numbers, all parted by
        // spaces, such as "4 11 23 35 47 Star 2 9".
        QCOMPARE(Cell(hits, row, 2), numbers.join(QLatin1Char(' ')));
    }
    const QString heading = Child<QLabel>(m_window, QStringLiteral("TicketHitsHeading"))->text();
    // The heading must take the bonus name from the rules. "Lumo" in it would mean that wording
    // for Lumoria's own bonus is shown for another game.
    QVERIFY2(heading.contains(bonusName) && !heading.contains(QStringLiteral("Lumo")), qPrintable(heading));
}

void TestGameAnalysisWindow::fairnessOfTheGame_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<QString>("bonusName");
    // Degrees of freedom are one less than the count of possible bonus numbers: 49 - 1 = 48 and 12
    // - 1 = 11.
    QTest::addColumn<int>("bonusDegrees");
    // A same-drum bonus may be any of the 49 numbers; two Stars are two of 12.
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same") << QStringLiteral("Bonus") << 48;
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12") << QStringLiteral("Star") << 11;
}

// The Fairness tab tests the era's own ranges and explains the test with its
// figures, naming the game's bonus.
void TestGameAnalysisWindow::fairnessOfTheGame()
{
    QFETCH(QString, gameShape);
    QFETCH(QString, bonusName);
    QFETCH(int, bonusDegrees);
    const GameRules rules = test::Game(gameShape, QStringLiteral("Test Game"), bonusName);
    makeHistory(GameEras({RuleEra{QDate(2003, 1, 7), rules}}), test::FairHistory(rules, 400, 4));
    open();
    showTab(2);
    auto* table = Child<QTableView>(m_window, QStringLiteral("FairnessTable"));
    // One row for the main numbers and one for the bonus, in that order.
    QCOMPARE(table->model()->rowCount(), 2);
    const int range = rules.mainHigh - rules.mainLow + 1;
    QCOMPARE(Cell(table, 0, 2).toInt(), range - 1);
    QCOMPARE(Cell(table, 1, 0), bonusName);
    QCOMPARE(Cell(table, 1, 2).toInt(), bonusDegrees);
    const QString method = Child<QLabel>(m_window, QStringLiteral("FairnessMethod"))->text();
    // The mains of one drawing are all different, so their counts vary less than independent picks
    // would, and the statistic is scaled up by (range - 1)/(range - mainCount). That is 48/43 for
    // 6/49 and 49/45 for 5/50.
    QVERIFY2(method.contains(QStringLiteral("scaled by %1/%2").arg(range - 1).arg(range - rules.mainCount)),
             qPrintable(method));
    QVERIFY2(method.contains(bonusName) && !method.contains(QStringLiteral("Lumo")), qPrintable(method));
}

// Walks the chooser from the current era to the older one and then to all drawings, and checks the
// size of the history, the figures for number 40 and the notes at each stop. The stops build on
// each other: the fairness and ticket checks at the end run with all drawings still chosen.
void TestGameAnalysisWindow::eraChooserCountsTheEraChosen()
{
    const GameEras eras = GrownRange();
    const QList<DrawingRecord> drawings = test::FairHistory(eras, 160, 5);
    makeHistory(eras, drawings);
    open();
    auto* chooser = Child<QComboBox>(m_window, QStringLiteral("EraChooser"));
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->count(), 3);
    QVERIFY(chooser->itemText(0).contains(QStringLiteral("2003-01-07")));
    QVERIFY(chooser->itemText(1).contains(QStringLiteral("2004-01-06")));
    QCOMPARE(chooser->itemText(2), QStringLiteral("All drawings"));
    QCOMPARE(chooser->currentIndex(), 1); // the current era

    // Number 40 is a main number of the later era only: its times drawn and its
    // expectation, worked out drawing by drawing for each choice.
    int older = 0;
    int drawn40[2] = {0, 0};
    for (const DrawingRecord& drawing : drawings) {
        // The second era starts on its own first day, so a drawing dated 2004-01-06 already
        // belongs to it.
        const int era = drawing.GameDate < QDate(2004, 1, 6) ? 0 : 1;
        older += era == 0 ? 1 : 0;
        drawn40[era] += drawing.main.contains(40) ? 1 : 0;
    }
    const int newer = int(drawings.size()) - older;
    // Both eras need drawings, or the comparisons below would not tell one era from the other.
    QVERIFY(older > 0 && newer > 0);
    // Returns the times drawn and the expectation shown for number 40, or an empty list when the
    // table has no such row, and passes the row count back through rows.
    const auto row40 = [this](int& rows) {
        showTab(0);
        auto* table = Child<ChartPanel>(m_window, QStringLiteral("TimesDrawnMain"))->tableView();
        rows = table->model()->rowCount();
        for (int row = 0; row < rows; ++row) {
            if (Cell(table, row, 0) == QStringLiteral("40"))
                return QStringList{Cell(table, row, 1), Cell(table, row, 2)};
        }
        return QStringList();
    };
    // Setting the index in code does not emit activated, which Qt keeps for a choice made by the
    // user, so the signal is sent by hand.
    const auto chooseItem = [chooser](int item) {
        chooser->setCurrentIndex(item);
        Q_EMIT chooser->activated(item);
    };
    int rows = 0;
    QCOMPARE(m_window->history().size(), newer);
    // Five of 41 numbers come up in each drawing, so 82 drawings would expect 82 * 5 / 41 = 10.0
    // for each number.
    QCOMPARE(row40(rows),
             (QStringList{QString::number(drawn40[1]), QString::number(newer * 5.0 / 41, 'f', 1)}));
    QCOMPARE(rows, 41);

    chooseItem(0);
    QCOMPARE(m_window->history().size(), older);
    // 40 was not in the 5/39 drum, so it must have no row at all, not a row of zeros.
    QCOMPARE(row40(rows), QStringList());
    QCOMPARE(rows, 39);
    QVERIFY(Child<QLabel>(m_window, QStringLiteral("EraNote"))->text().isEmpty());

    chooseItem(2);
    QCOMPARE(m_window->history().size(), qsizetype(drawings.size()));
    // Over all drawings 40 keeps the figures of the later era, because the older drawings could
    // not contain it and must not raise its expectation.
    QCOMPARE(row40(rows),
             (QStringList{QString::number(drawn40[1]), QString::number(newer * 5.0 / 41, 'f', 1)}));
    QCOMPARE(rows, 41);
    // A number of both eras expects its share of each.
    showTab(0);
    auto* table = Child<ChartPanel>(m_window, QStringLiteral("TimesDrawnMain"))->tableView();
    // With 78 older and 82 newer drawings this would be 10.0 + 10.0 = 20.0. One rate over all 160
    // would be wrong for either era.
    QCOMPARE(Cell(table, 0, 2), QString::number(older * 5.0 / 39 + newer * 5.0 / 41, 'f', 1));
    QVERIFY(
        Child<QLabel>(m_window, QStringLiteral("EraNote"))->text().contains(QStringLiteral("era by era")));
    // Fairness is never tested over the mixture.
    showTab(2);
    auto* fairness = Child<QTableView>(m_window, QStringLiteral("FairnessTable"));
    // Searches every cell, so the test does not depend on where in the table the notice stands.
    bool said = false;
    for (int row = 0; row < fairness->model()->rowCount(); ++row) {
        for (int column = 0; column < fairness->model()->columnCount(); ++column)
            said = said || Cell(fairness, row, column) == QStringLiteral("Tested era by era only");
    }
    QVERIFY(said);

    // A ticket holding 40 fits only the later era: the older era's drawings are
    // left out, and the summary says how many.
    showTab(3);
    const QList<int> ticket{3, 9, 17, 28, 40};
    for (int k = 0; k < ticket.size(); ++k)
        QTest::keyClicks(Child<QLineEdit>(m_window, QStringLiteral("Text%1").arg(k + 1)),
                         QString::number(ticket.at(k)));
    QTest::mouseClick(Child<QPushButton>(m_window, QStringLiteral("CheckTicket")), Qt::LeftButton);
    QVERIFY2(m_services.messages.shown.isEmpty(), qPrintable(m_services.messages.lastText()));
    auto* outcomes = Child<QTableView>(m_window, QStringLiteral("TicketOutcomes"));
    int total = 0;
    for (int row = 0; row < outcomes->model()->rowCount(); ++row)
        total += Cell(outcomes, row, 1).toInt();
    // All drawings are still chosen, yet only those of the later era may be counted, since this
    // ticket could not have been played in 5/39.
    QCOMPARE(total, newer);
    const QString summary = Child<QLabel>(m_window, QStringLiteral("TicketSummary"))->text();
    QVERIFY2(
        summary.contains(QStringLiteral("era from 2003-01-07, whose %1 drawing(s) are left out").arg(older)),
        qPrintable(summary));
}

// Checks when the chooser row appears: not for a game with one era, nor for a history already cut
// down to one era, but again once the same window gets all drawings and both eras.
void TestGameAnalysisWindow::oneEraHasNoChooser()
{
    const GameRules rules = test::Game(QStringLiteral("6/49+1same"));
    makeHistory(GameEras({RuleEra{QDate(2003, 1, 7), rules}}), test::FairHistory(rules, 30, 3));
    open();
    QVERIFY(!Child<QWidget>(m_window, QStringLiteral("EraRow"))->isVisible());
    QCOMPARE(m_window->history().size(), 30);

    // Handed one era's drawings alone, the window cannot count another era.
    const GameEras eras = GrownRange();
    const QList<DrawingRecord> drawings = test::FairHistory(eras, 160, 5);
    // The prepared history carries the drawings of era 0 only, so a chooser would offer an era the
    // window has no drawings for.
    m_window->setHistory(PrepareHistory(drawings, eras, 0));
    QVERIFY(!Child<QWidget>(m_window, QStringLiteral("EraRow"))->isVisible());
    QCOMPARE(m_window->history().era, 0);
    m_window->setHistory(drawings, eras, 0);
    QVERIFY(Child<QWidget>(m_window, QStringLiteral("EraRow"))->isVisible());
    QCOMPARE(Child<QComboBox>(m_window, QStringLiteral("EraChooser"))->currentIndex(), 0);
}

void TestGameAnalysisWindow::ticketTabOrder_data()
{
    QTest::addColumn<GameRules>("rules");
    QTest::newRow("Lumoria") << GameRules::Lumoria();
    QTest::newRow("5/50+2/12") << test::Game(QStringLiteral("5/50+2/12"), QStringLiteral("Test Game"),
                                             QStringLiteral("Star"));
}

// Tab goes through the ticket boxes in order, then to Check Ticket and the two
// tables, whatever the game's boxes.
void TestGameAnalysisWindow::ticketTabOrder()
{
    QFETCH(GameRules, rules);
    makeHistory(GameEras({RuleEra{QDate(2003, 1, 7), rules}}), test::FairHistory(rules, 20, 2));
    open();
    showTab(3);
    // Counts the boxes the ticket really has: 5 + 2 = 7 for 5/50+2/12, which makes ten stops with
    // the button and the two tables.
    const int boxes = rules.mainCount + rules.ticketBonusCount();
    QStringList expected;
    for (int k = 1; k <= boxes; ++k)
        expected << QStringLiteral("Text%1").arg(k);
    expected << QStringLiteral("CheckTicket") << QStringLiteral("TicketOutcomes")
             << QStringLiteral("TicketHits");
    QStringList order;
    QWidget* widget = Child<QLineEdit>(m_window, QStringLiteral("Text1"));
    while (order.size() < expected.size()) {
        // The focus chain also holds labels, containers and hidden boxes. Only visible widgets
        // that accept Tab are stops for the user.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible())
            order << widget->objectName();
        widget = widget->nextInFocusChain();
        // The chain is circular. Coming back to Text1 ends the walk when there are fewer stops
        // than expected, and the comparison then fails on the short list instead of looping
        // forever.
        if (widget == Child<QLineEdit>(m_window, QStringLiteral("Text1")))
            break;
    }
    QCOMPARE(order, expected);
}

// The test class is declared in this source file, so the moc output has to be included below for
// its slots to be built.
QTEST_MAIN(TestGameAnalysisWindow)
#include "test_game_analysis_window.moc"
