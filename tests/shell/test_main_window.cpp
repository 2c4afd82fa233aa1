// The main window driven by objectName: start-up state, the history and
// overdue views, the drawing viewer and the links.
#include "AppFixture.h"
#include "HistoryFixture.h"
#include "shell/LumoriaApp.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>
#include <memory>

using namespace lumo;
using lumo::fixture::Drawing;

namespace {

// Main 1, 2, 3 and 5 drawn three times, 4 and 6..10 twice, 11 once (only in
// 1996, before the cut-off), 12..56 never; bonus 7 four times, 8 once.
QList<DrawingRecord> FixtureDrawings()
{
    // Each row is a date, five main numbers and the bonus. The last dates follow from it: 4 on
    // 1/7/2005, 6 to 9 on 1/14, and 1, 2, 3, 5 and 10 on 1/18. The tests repeat these counts and
    // dates as literals, so a changed row means changed expectations. The last row is not in
    // ascending order, and one test relies on 10 being its first number.
    return {
        Drawing(QDate(1996, 9, 3), 11, 1, 2, 3, 4, 7),  Drawing(QDate(2005, 1, 7), 1, 2, 3, 4, 5, 7),
        Drawing(QDate(2005, 1, 11), 6, 7, 8, 9, 10, 8), Drawing(QDate(2005, 1, 14), 5, 6, 7, 8, 9, 7),
        Drawing(QDate(2005, 1, 18), 10, 5, 1, 2, 3, 7),
    };
}

} // namespace

// Each test gets a freshly started program whose history is not loaded yet; clickHistory() loads
// it where a test needs it. Widgets are reached by objectName through child(), and the fixture's
// services record messages and opened pages instead of showing them, so the tests can read them
// afterwards.
class TestMainWindow : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startUpState();
    void historyLoadFillsTheWindow();
    void overdueViewListsInExchangeSortOrder();
    void viewerShowsTheDrawingOfTheClickedRow();
    void neverRowsGiveTheirMessages();
    void enterOnARowShowsItsDrawing();
    void doubleClickWithoutASelectionSaysSo();
    void escapeRunsSuperPickOnlyWhenEnabled();
    void changeElsewhereShowsInTheStatusBar();
    void logoAndHelpOpenTheirPages();
    void closingClosesTheOtherWindowsLatestFirst();
    void helpPageNamesEveryMenuEntry();

private:
    template <typename T> T* child(const char* name) const
    {
        // The search goes through all descendants of the main window, not just its direct
        // children, so the nesting of the layout does not matter.
        T* widget = m_app->mainWindow().findChild<T*>(QLatin1String(name));
        // Ends the test program, so callers can use the result unchecked. The QVERIFY macros are
        // no choice here, as they return without a value.
        if (!widget)
            qFatal("no child named %s", name);
        return widget;
    }
    QAction* action(const char* name) const { return child<QAction>(name); }
    QString text(const char* name) const { return child<QLabel>(name)->text(); }
    QStringList column(const char* list, int column) const;
    // Has an effect only while the button is enabled: loading disables it, and a change to the
    // file by another program enables it again.
    void clickHistory() { QTest::mouseClick(child<QPushButton>("History"), Qt::LeftButton); }
    void doubleClickRow(const char* list, int row);
};

void TestMainWindow::init()
{
    QVERIFY(writeHistory(FixtureDrawings()));
    // The page addresses are set before startApp(). The help page lies in the test's own folder,
    // where logoAndHelpOpenTheirPages() expects it.
    m_settings.gameHomePage = QUrl(QStringLiteral("https://lumoria.example.org/"));
    m_settings.helpPage = path("nyqvhelp.htm");
    QVERIFY(startApp());
}

void TestMainWindow::cleanup()
{
    // The next test starts unloaded again, with no windows left over from this one.
    stopApp();
}

void TestMainWindow::helpPageNamesEveryMenuEntry()
{
    // The shipped help page, as a reader sees it: "File → Import Results…".
    QFile file(QStringLiteral(LUMORIA_HELP_SOURCE));
    // On failure the path itself is the message, which shows where the page was looked for.
    QVERIFY2(file.open(QIODevice::ReadOnly), LUMORIA_HELP_SOURCE);
    QTextDocument page;
    page.setHtml(QString::fromUtf8(file.readAll()));
    // Plain text drops the markup, and simplified() turns line breaks and runs of spaces into
    // single spaces, so an entry wrapped over two lines in the source is still found.
    const QString text = page.toPlainText().simplified();
    QStringList entries;
    for (QAction* menuAction : m_app->mainWindow().menuBar()->actions()) {
        QVERIFY(menuAction->menu());
        // Menu and entry are joined as the page writes them and lose their ampersands: "&File" and
        // "&Import Results…" become "File → Import Results…". Separators have no text to look for.
        for (QAction* entry : menuAction->menu()->actions()) {
            if (!entry->isSeparator())
                entries << QString(menuAction->text() + QStringLiteral(" → ") + entry->text()).remove(u'&');
        }
    }
    // Guards against passing with empty or nearly empty menus, for which nothing would be left to
    // look up.
    QVERIFY(entries.size() >= 14);
    // The missing entries are gathered first, so that one failure names all of them.
    QStringList unnamed;
    for (const QString& entry : entries) {
        if (!text.contains(entry))
            unnamed << entry;
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

QStringList TestMainWindow::column(const char* list, int column) const
{
    QStringList values;
    auto* tree = child<QTreeWidget>(list);
    // Top to bottom as the list shows them, so an index in the result is also a row number for
    // doubleClickRow().
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        values.append(tree->topLevelItem(i)->text(column));
    return values;
}

void TestMainWindow::doubleClickRow(const char* list, int row)
{
    auto* tree = child<QTreeWidget>(list);
    QTreeWidgetItem* item = tree->topLevelItem(row);
    // A number that is not listed gives row -1 from indexOf(), for which topLevelItem() returns
    // null; the failure is then recorded here and only this helper is left.
    QVERIFY(item);
    // Needed before the position is taken: the rectangle of a row scrolled out of view lies
    // outside the viewport, and the clicks would miss it.
    tree->scrollToItem(item);
    const QPoint centre = tree->visualItemRect(item).center();
    // The first click selects the row, as it does for a user, before the double-click acts on it.
    // Mouse events go to the viewport, whose coordinates visualItemRect() uses.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre);
}

void TestMainWindow::startUpState()
{
    for (const char* name : {"History", "EnterResults", "Command2"})
        QVERIFY2(child<QPushButton>(name)->isEnabled(), name);
    // Before a load there is nothing to pick from or list, so these buttons must be off; printing
    // is off for the same reason.
    for (const char* name : {"Command1", "Quit", "Continue", "QuickPick", "SuperPick", "Overdue"})
        QVERIFY2(!child<QPushButton>(name)->isEnabled(), name);
    QVERIFY(!action("mnuFPrint")->isEnabled());
    for (const char* name : {"mnuFExit", "mnuByDate", "mnuHPB", "mnuHAbout"})
        QVERIFY2(action(name)->isEnabled(), name);

    QCOMPARE(child<QPushButton>("History")->text(), QStringLiteral("Load History"));
    QCOMPARE(text("Label7"), QStringLiteral("Top Lumoria Numbers Picked"));
    QCOMPARE(text("Label8"), QStringLiteral("Click Load History to get started"));
    QCOMPARE(text("Games"), QStringLiteral("History Games:"));
    QCOMPARE(text("StatusBar1_Panel1"), QStringLiteral("First Game in History:"));
    QCOMPARE(text("StatusBar1_Panel3"), QStringLiteral("Last Game in History:"));
    QCOMPARE(m_app->mainWindow().windowTitle(), QStringLiteral("Lumoria"));
    // The focus shows only once the window is active, and init() does not wait for that here, so
    // this polls.
    QTRY_COMPARE(QApplication::focusWidget(), child<QPushButton>("History"));

    auto* list1 = child<QTreeWidget>("ListView1");
    auto* list2 = child<QTreeWidget>("ListView2");
    QCOMPARE(list1->headerItem()->text(0), QStringLiteral("Number"));
    QCOMPARE(list2->headerItem()->text(0), QStringLiteral("Lumoball"));
    // Both lists' column widths are shares of ListView1's width.
    QCOMPARE(list2->columnWidth(2), static_cast<int>(list1->width() / 2.6));
    // The cast cuts off the fraction: a list 300 wide gives 300 / 3.7 = 81.08, thus 81, and 300 /
    // 2.6 = 115.38, thus 115.
    QCOMPARE(list1->columnWidth(0), static_cast<int>(list1->width() / 3.7));
    QVERIFY(m_services->messages.shown.isEmpty());
}

void TestMainWindow::historyLoadFillsTheWindow()
{
    clickHistory();
    QVERIFY(m_services->messages.shown.isEmpty());

    const QStringList numbers = column("ListView1", 0);
    const QStringList won = column("ListView1", 1);
    // Every possible number has a row, drawn or not: 56 main numbers here and 52 bonus numbers in
    // the other list.
    QCOMPARE(numbers.size(), 56);
    QCOMPARE(column("ListView2", 0).size(), 52);
    // Most drawn first: the four drawn three times, the six drawn twice, then 11.
    QCOMPARE(
        QSet<QString>(numbers.begin(), numbers.begin() + 4),
        (QSet<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5")}));
    QCOMPARE(won.mid(0, 4), QStringList(4, QStringLiteral("3")));
    QCOMPARE(won.mid(4, 6), QStringList(6, QStringLiteral("2")));
    QCOMPARE(won.at(10), QStringLiteral("1"));
    // Four rows with three draws and six with two fill indexes 0 to 9, so the only number drawn
    // once stands at index 10.
    QCOMPARE(numbers.at(10), QStringLiteral("11"));
    // 11 was drawn only before the cut-off; 56 never.
    QCOMPARE(column("ListView1", 2).at(10), QStringLiteral("Never"));
    QCOMPARE(column("ListView1", 2).at(55), QStringLiteral("Never"));
    // Looked up and not assumed, because the order among the numbers drawn equally often is left
    // open; the first four are compared as a set for the same reason.
    const int row5 = numbers.indexOf(QStringLiteral("5"));
    QCOMPARE(column("ListView1", 2).at(row5), QStringLiteral("1/18/2005"));

    QCOMPARE(column("ListView2", 0).at(0), QStringLiteral("7"));
    QCOMPARE(column("ListView2", 1).at(0), QStringLiteral("4"));
    QCOMPARE(column("ListView2", 2).at(0), QStringLiteral("1/18/2005"));

    // The five main labels repeat the top five rows in the list's own order, and the sixth label
    // shows the top bonus number.
    for (int k = 0; k < 5; ++k)
        QCOMPARE(text(qPrintable(QStringLiteral("Label1_%1").arg(k))), numbers.at(k));
    QCOMPARE(text("Label1_5"), QStringLiteral("7"));

    QCOMPARE(text("Label7"), QStringLiteral("Top Previous Lumoria Winners"));
    QCOMPARE(text("Label8"), QStringLiteral("Previous Winners by Most Picked"));
    QCOMPARE(text("Games"), QStringLiteral("History Games: 5"));
    QCOMPARE(text("StatusBar1_Panel1"), QStringLiteral("First Game in History: 9/3/1996 "));
    QCOMPARE(text("StatusBar1_Panel3"), QStringLiteral("Last Game in History: 1/18/2005 "));
    QCOMPARE(m_app->mainWindow().windowTitle(), QStringLiteral("Lumoria - Results thru 1/18/2005"));

    QCOMPARE(child<QPushButton>("History")->text(), QStringLiteral("Show History"));
    // Once loaded, the history is up to date, so there is nothing to load until the file changes.
    QVERIFY(!child<QPushButton>("History")->isEnabled());
    for (const char* name : {"Command1", "QuickPick", "SuperPick", "Overdue"})
        QVERIFY2(child<QPushButton>(name)->isEnabled(), name);
    // These two stay off even with the history loaded.
    QVERIFY(!child<QPushButton>("Quit")->isEnabled());
    QVERIFY(!child<QPushButton>("Continue")->isEnabled());
    QVERIFY(action("mnuFPrint")->isEnabled());
    QVERIFY(m_app->state().history.HistoryLoaded);
}

void TestMainWindow::overdueViewListsInExchangeSortOrder()
{
    clickHistory();
    QTest::mouseClick(child<QPushButton>("Overdue"), Qt::LeftButton);
    const QStringList numbers = column("ListView1", 0);
    QCOMPARE(numbers.size(), 56);
    // Never-drawn numbers first (zero date), then 11 (1996), then by last date.
    // The order among equal dates is the one the exchange sort leaves.
    const HistoryTables& tables = m_app->state().history;
    // The table counts from 1 and the list from 0, so entry i belongs to row i - 1. Comparing with
    // the table fixes the order of equal dates without writing it out.
    for (int i = 1; i <= 56; ++i)
        QCOMPARE(numbers.at(i - 1), QString::number(tables.MainOverdue[i].Number));
    // 12 to 56 are 45 numbers, which fill rows 0 to 44 in an order not checked here.
    const QStringList neverDrawn = numbers.mid(0, 45);
    for (int n = 12; n <= 56; ++n)
        QVERIFY(neverDrawn.contains(QString::number(n)));
    // In this view 11 keeps its place by its 1996 date, behind the numbers never drawn, although
    // the other view shows "Never" for it.
    QCOMPARE(numbers.at(45), QStringLiteral("11"));
    // The five numbers of the latest drawing, 1/18/2005, are the least overdue and come last. They
    // share one date, hence the set.
    QCOMPARE(QSet<QString>(numbers.end() - 5, numbers.end()),
             (QSet<QString>{QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("1"),
                            QStringLiteral("2"), QStringLiteral("3")}));
    QCOMPARE(text("Label1_0"), numbers.at(0));
    QCOMPARE(text("Label1_4"), numbers.at(4));
    // This table also counts from 1, so entry 1 is the most overdue bonus number.
    QCOMPARE(text("Label1_5"), QString::number(tables.BonusOverdue[1].Number));
    QCOMPARE(text("Label8"), QStringLiteral("Overdue Numbers History"));
    QCOMPARE(text("Games"), QStringLiteral("History Games: 5"));
    // 7 was in the latest drawing and 8 last on 1/11/2005, so 7 ends the bonus list.
    QCOMPARE(column("ListView2", 0).constLast(), QStringLiteral("7"));
    QCOMPARE(column("ListView2", 2).constLast(), QStringLiteral("1/18/2005"));
}

void TestMainWindow::viewerShowsTheDrawingOfTheClickedRow()
{
    clickHistory();
    // 6 was last drawn on 1/14/2005, so its row must open that drawing: 5, 6, 7, 8, 9 and bonus 7.
    const int row6 = column("ListView1", 0).indexOf(QStringLiteral("6"));
    doubleClickRow("ListView1", row6);
    ViewGame* viewer = m_app->mainWindow().drawingViewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    // Text1 to Text5 hold the main numbers and Text6 the bonus. The lambda reads through the
    // viewer pointer, so it may be used only until that window is closed below.
    auto ball = [&](int k) { return viewer->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(k))->text(); };
    QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Winning Results for: 1/14/2005"));
    QCOMPARE((QStringList{ball(1), ball(2), ball(3), ball(4), ball(5), ball(6)}),
             (QStringList{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                          QStringLiteral("9"), QStringLiteral("7")}));

    // A second double-click refills the same window in place.
    doubleClickRow("ListView2", column("ListView2", 0).indexOf(QStringLiteral("8")));
    // The same address shows that the window was refilled. Bonus 8 occurs only in the drawing of
    // 1/11/2005.
    QCOMPARE(m_app->mainWindow().drawingViewer(), viewer);
    QCOMPARE(viewer->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Winning Results for: 1/11/2005"));
    QCOMPARE(ball(6), QStringLiteral("8"));

    // "Close" destroys it; the next double-click makes a new one, already filled.
    QTest::mouseClick(viewer->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    // The window goes away through the event loop, so this polls. From here on the old pointer is
    // no longer valid, and each line asks drawingViewer() anew.
    QTRY_VERIFY(!m_app->mainWindow().drawingViewer());
    doubleClickRow("ListView1", row6);
    QVERIFY(m_app->mainWindow().drawingViewer());
    // Esc closes it too.
    QTest::keyClick(m_app->mainWindow().drawingViewer(), Qt::Key_Escape);
    QTRY_VERIFY(!m_app->mainWindow().drawingViewer());
    QTest::mouseClick(child<QPushButton>("Overdue"), Qt::LeftButton);
    // Row 55 is the last of the overdue list, one of the five numbers drawn on 1/18/2005.
    // Whichever it is, the viewer shows that drawing, and its first number as stored is 10.
    doubleClickRow("ListView1", 55);
    QVERIFY(m_app->mainWindow().drawingViewer());
    QCOMPARE(m_app->mainWindow().drawingViewer()->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(),
             QStringLiteral("10"));
    QVERIFY(m_services->messages.shown.isEmpty());
}

void TestMainWindow::neverRowsGiveTheirMessages()
{
    clickHistory();
    // Row 55 is the last of the 56 main numbers, one never drawn, so there is no date to show.
    doubleClickRow("ListView1", 55);
    QCOMPARE(m_services->messages.lastText(), QStringLiteral("Game date not found!"));
    QCOMPARE(m_services->messages.shown.last().icon, MessageService::Icon::None);
    // Row 51 is the last of the 52 bonus numbers. This list has its own text, with two spaces at
    // its end, and a warning icon, where the main list uses none.
    doubleClickRow("ListView2", 51);
    QCOMPARE(m_services->messages.lastText(), QStringLiteral("That LumoBall has never won!  "));
    QCOMPARE(m_services->messages.shown.last().icon, MessageService::Icon::Warning);
    // Neither message may leave an empty viewer behind.
    QVERIFY(!m_app->mainWindow().drawingViewer());
}

void TestMainWindow::enterOnARowShowsItsDrawing()
{
    clickHistory();
    auto* tree = child<QTreeWidget>("ListView2");
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0)); // bonus 7, last drawn 1/18/2005
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(m_app->mainWindow().drawingViewer());
    // The date of the chosen row is kept in the shared state as the text the list shows, and the
    // viewer is filled for it.
    QCOMPARE(m_app->state().SelectedGameDate, QStringLiteral("1/18/2005"));
    QCOMPARE(m_app->mainWindow().drawingViewer()->findChild<QLineEdit*>(QStringLiteral("Text6"))->text(),
             QStringLiteral("7"));

    // A "Never" row from the keyboard gives its message like a double-click.
    tree->setCurrentItem(tree->topLevelItem(51));
    // The number pad's Enter this time, where Return was used above; both must act on the current
    // row.
    QTest::keyClick(tree, Qt::Key_Enter);
    QCOMPARE(m_services->messages.lastText(), QStringLiteral("That LumoBall has never won!  "));
}

void TestMainWindow::doubleClickWithoutASelectionSaysSo()
{
    clickHistory();
    auto* tree = child<QTreeWidget>("ListView1");
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, QPoint(5, tree->viewport()->height() - 2));
    // One message for one double-click. The same point is used again below, where the count must
    // rise to exactly 2.
    QCOMPARE(m_services->messages.shown.size(), 1);
    QVERIFY(!m_app->mainWindow().drawingViewer());

    // A date with no stored drawing is said so too.
    m_app->state().SelectedGameDate = QStringLiteral("2/2/2010");
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, QPoint(5, tree->viewport()->height() - 2));
    QCOMPARE(m_services->messages.shown.size(), 2);
    // The message names the date that was looked for, so the user can see which drawing is
    // missing.
    QVERIFY(m_services->messages.lastText().contains(QStringLiteral("2/2/2010")));
    QVERIFY(!m_app->mainWindow().drawingViewer());
}

void TestMainWindow::escapeRunsSuperPickOnlyWhenEnabled()
{
    int clicks = 0;
    // Counts the clicks of the button itself, so it makes no difference to the count whether Esc
    // or the mouse caused them.
    connect(child<QPushButton>("SuperPick"), &QPushButton::clicked, this, [&] { ++clicks; });
    QTest::keyClick(&m_app->mainWindow(), Qt::Key_Escape);
    // The history is not loaded yet, so the button is disabled and its shortcut must not run it.
    QCOMPARE(clicks, 0);
    clickHistory();
    QTest::keyClick(&m_app->mainWindow(), Qt::Key_Escape);
    // The shortcut shows the button pressed for a moment before it clicks, so the count arrives a
    // little later.
    QTRY_COMPARE(clicks, 1);
}

void TestMainWindow::changeElsewhereShowsInTheStatusBar()
{
    clickHistory();
    // Checked first, as without a watcher the waits below would only run into their timeouts.
    QVERIFY(m_app->historyWatcher());
    // Another program (here a second store on the same file) adds a drawing.
    HistoryStore elsewhere = HistoryStore::forFile(m_dir->filePath(QStringLiteral("NY-Lumo.mdb")));
    // Written through a store of its own, so the running program learns of it only by watching the
    // file.
    QVERIFY(elsewhere.AppendDrawing(Drawing(QDate(2005, 1, 21), 40, 41, 42, 43, 44, 9)));

    const QString notice =
        QStringLiteral("The history file was changed by another program; Load History reads it again");
    auto* note = child<QLabel>("StatusBar1_Panel2");
    // The notice comes through the file watcher after a settling time, so the usual wait is
    // extended to 10 seconds. The full sentence is checked in the accessible name and the tool
    // tip; the visible text only has to be there.
    QTRY_COMPARE_WITH_TIMEOUT(note->accessibleName(), notice, 10000);
    QCOMPARE(note->toolTip(), notice);
    QVERIFY(!note->text().isEmpty());
    // The two date panels keep their texts whole beside it.
    for (const char* name : {"StatusBar1_Panel1", "StatusBar1_Panel3"}) {
        auto* panel = child<QLabel>(name);
        // Compares the width of the text in pixels with the room inside the label, so a date cut
        // off by the notice would fail.
        QVERIFY2(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width(),
                 name);
    }
    // The change is announced but not read in: the panel keeps the old last date, and the button
    // offers to load again.
    QCOMPARE(text("StatusBar1_Panel3"), QStringLiteral("Last Game in History: 1/18/2005 "));
    QCOMPARE(child<QPushButton>("History")->text(), QStringLiteral("Load History"));
    QVERIFY(child<QPushButton>("History")->isEnabled());

    clickHistory();
    QCOMPARE(text("Games"), QStringLiteral("History Games: 6"));
    QCOMPARE(text("StatusBar1_Panel3"), QStringLiteral("Last Game in History: 1/21/2005 "));
    // Reading the file again takes the notice away, which also lets the next wait tell a new
    // notice from the old one.
    QCOMPARE(note->accessibleName(), QString());
    // The next change elsewhere is told again.
    QVERIFY(elsewhere.AppendDrawing(Drawing(QDate(2005, 1, 25), 30, 31, 32, 33, 34, 9)));
    QTRY_COMPARE_WITH_TIMEOUT(note->accessibleName(), notice, 10000);
    clickHistory();
    // 5 drawings at the start and two added from elsewhere make 7.
    QCOMPARE(text("Games"), QStringLiteral("History Games: 7"));

    // The program's own write (an undo of the last drawing) is no change elsewhere.
    m_app->historyFileActions().undoLastChange();
    QCOMPARE(text("Games"), QStringLiteral("History Games: 6"));
    // To show that no notice comes, the test must wait long enough for one to have come; three
    // settling times leave room for that.
    QTest::qWait(3 * HistoryWatcher::SettleMilliseconds);
    QCOMPARE(note->accessibleName(), QString());
    // Still disabled, so the program did not take its own write for a change that needs loading.
    QVERIFY(!child<QPushButton>("History")->isEnabled());

    // Nor is an entry, which marks the history stale as soon as it is stored
    // and then asks, with the event loop running, whether to enter another.
    QVERIFY(m_app->store().AppendDrawing(Drawing(QDate(2005, 1, 28), 20, 21, 22, 23, 24, 9)));
    // Stands for what the entry window does right after storing, so the waiting event loop below
    // meets the same state as during its question.
    m_app->state().history.HistoryStale = true;
    QTest::qWait(3 * HistoryWatcher::SettleMilliseconds);
    QCOMPARE(note->accessibleName(), QString());
}

void TestMainWindow::logoAndHelpOpenTheirPages()
{
    QTest::mouseClick(child<QLabel>("Image1"), Qt::LeftButton);
    // The recording browser opens nothing and keeps the addresses, so the exact one can be
    // compared.
    QCOMPARE(m_services->browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://lumoria.example.org/"))});
    action("mnuHPB")->trigger();
    QCOMPARE(m_services->browser.opened.size(), 2);
    // The help page is a file, so it must be handed over as a local file address and not as a bare
    // path.
    QCOMPARE(m_services->browser.opened.last(),
             QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("nyqvhelp.htm"))));
    QVERIFY(m_services->messages.shown.isEmpty());

    // A browser that cannot be started changes nothing but says so.
    m_services->browser.succeed = false;
    QTest::mouseClick(child<QLabel>("Image1"), Qt::LeftButton);
    // The failed attempt is recorded as well, so this is the third address and shows that the
    // program did try.
    QCOMPARE(m_services->browser.opened.size(), 3);
    QCOMPARE(m_services->messages.shown.size(), 1);
    // The main window is still in its state from the start, with nothing loaded.
    QCOMPARE(child<QPushButton>("History")->text(), QStringLiteral("Load History"));
}

void TestMainWindow::closingClosesTheOtherWindowsLatestFirst()
{
    // Opened: About, then the search window, then the entry window; About is
    // brought forward again, which is no new opening. Closing the main window
    // closes them in the reverse order of opening.
    m_app->showAbout();
    m_app->showSearch();
    m_app->showEnterResults();
    // Without this second call the test could not tell the order of opening from the order in
    // which the windows were last in front.
    m_app->showAbout();
    QStringList closed;
    struct CloseRecorder : QObject
    {
        QStringList* closed;
        // Returning false lets each event go on to its receiver, so the windows close as they
        // would without the recorder.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // A filter on the application sees the events of every object. The type check makes
            // the cast valid, and isWindow() leaves out child widgets.
            if (event->type() == QEvent::Close && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->isWindow())
                closed->append(watched->objectName());
            return false;
        }
    } recorder;
    recorder.closed = &closed;
    qApp->installEventFilter(&recorder);
    m_app->mainWindow().close();
    // Removed before the comparison, so the list holds only what this one close() caused.
    qApp->removeEventFilter(&recorder);
    // The main window comes first, since its own close event is what sets off the closing of the
    // others.
    QCOMPARE(closed, (QStringList{QStringLiteral("LumoForm"), QStringLiteral("frmEnterResults"),
                                  QStringLiteral("frmSearchResults"), QStringLiteral("frmCLQ_About")}));
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
