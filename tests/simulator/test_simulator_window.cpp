// The simulator's buttons on the real main window: their wiring and focus, a
// modal box or menu and a pick during a run, the window's closing. The run's
// logic is tested on a recording window in
// tests/mainwindow/test_simulation_presenter.cpp.
#include "AppFixture.h"
#include "HistoryFixture.h"
#include "RecordingPacer.h"
#include "shell/LumoriaApp.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <numeric>

using namespace lumo;

// Each test starts an app of its own with makeApp and finds buttons, labels and lists by their
// object names, so renaming a widget in the window breaks the lookup here. Qt calls cleanup after
// every test and data row, a failed one too, so no run carries over into the next.
class TestSimulatorWindow : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void buttonsDriveTheSimulator();
    void quickPickDuringARunHaltsItAndRestoresQuit();
    void closingTheWindowStopsTheRun();
    void modalBoxOrMenuHoldsTheRun_data();
    void modalBoxOrMenuHoldsTheRun();

private:
    void makeApp(qint64 maximumGames = SimulationOptions::MaximumGames);
    QPushButton* button(const char* name) const
    {
        return m_app->mainWindow().findChild<QPushButton*>(QLatin1String(name));
    }
    QString text(const char* name) const
    {
        return m_app->mainWindow().findChild<QLabel*>(QLatin1String(name))->text();
    }
    QTreeWidget* list(const char* name) const
    {
        return m_app->mainWindow().findChild<QTreeWidget*>(QLatin1String(name));
    }
    // Adds up the second column of a list's top-level rows; a text that is not a plain number
    // counts as 0.
    qint64 columnSum(const char* name) const
    {
        qint64 sum = 0;
        for (int i = 0; i < list(name)->topLevelItemCount(); ++i)
            sum += list(name)->topLevelItem(i)->text(1).toLongLong();
        return sum;
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Lets the run play until the window shows at least games games.
    void runUntilShown(qint64 games);
    // The number in the Games caption, or -1 while it shows something other than progress, so that
    // a wait on it goes on.
    qint64 shownGames() const;

    test::RecordingPacer m_pacer;
};

void TestSimulatorWindow::makeApp(qint64 maximumGames)
{
    QVERIFY(writeHistory({fixture::Drawing(QDate(2005, 1, 7), 1, 2, 3, 4, 5, 7),
                          fixture::Drawing(QDate(1996, 9, 3), 6, 7, 8, 9, 10, 8)}));
    // The app gets a pointer to the test's own member, which therefore has to outlive it; cleanup
    // stops the app first.
    m_overrides.pacer = &m_pacer;
    m_overrides.simulation.threads = 2;
    m_overrides.simulation.maximumGames = maximumGames;
    QVERIFY(startApp());
    click("History");
}

void TestSimulatorWindow::cleanup()
{
    // The hook can hold references to a finished test's locals, so it goes before stopApp gives
    // anything a chance to call it.
    m_pacer.duringReveal = nullptr;
    stopApp();
}

qint64 TestSimulatorWindow::shownGames() const
{
    QString caption = text("Games");
    if (!caption.startsWith(QLatin1String("Simulations: ")))
        return -1;
    // The prefix is 13 characters long: "Simulations: 1,234" leaves "1,234", and without the comma
    // 1234.
    return caption.mid(13).remove(QLatin1Char(',')).toLongLong();
}

void TestSimulatorWindow::runUntilShown(qint64 games)
{
    // The macro handles events between its checks, which lets the window go on updating; it gives
    // up after 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(shownGames() >= games, 20000);
}

void TestSimulatorWindow::buttonsDriveTheSimulator()
{
    // Start, Stop and Continue reach the simulator, and the focus follows.
    makeApp();
    click("Command1");
    QCOMPARE(button("Command1")->text(), QStringLiteral("Re-Start"));
    QVERIFY(!button("Command1")->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), button("Quit"));
    runUntilShown(1000);
    click("Quit");
    QTRY_COMPARE(QApplication::focusWidget(), button("Continue"));
    // The run is stopped here, so the count stands still and the rows of ListView2 have to add up
    // to exactly this many games.
    const qint64 stoppedAt = m_app->simulator().SimGames();
    QCOMPARE(columnSum("ListView2"), stoppedAt);
    QCOMPARE(text("Label7"), QStringLiteral("Top Numbers from Simulated Games"));

    click("Continue");
    // Checked at once, without waiting: Continue goes on from the games already played, not from
    // zero.
    QCOMPARE(text("Games"), SimulationPresenter::progressCaption(stoppedAt));
    QTRY_COMPARE(QApplication::focusWidget(), button("Quit"));
    runUntilShown(stoppedAt + 1000);
    click("Quit");
    QVERIFY(columnSum("ListView2") > stoppedAt);
}

void TestSimulatorWindow::modalBoxOrMenuHoldsTheRun_data()
{
    QTest::addColumn<bool>("menu");
    QTest::newRow("modal box") << false;
    QTest::newRow("menu") << true;
}

void TestSimulatorWindow::modalBoxOrMenuHoldsTheRun()
{
    // While a modal box or a menu is up the run makes no progress; it goes on
    // when the last of them is gone.
    QFETCH(bool, menu);
    makeApp();
    click("Command1");
    runUntilShown(1000);
    QWidget* blocker = nullptr;
    if (menu) {
        auto* file = m_app->mainWindow().menuBar()->actions().constFirst()->menu();
        // popup returns at once, where exec would keep the test inside the menu.
        file->popup(m_app->mainWindow().mapToGlobal(QPoint(10, 10)));
        blocker = file;
    } else {
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Lumoria"),
                                    QStringLiteral("Held"), QMessageBox::Ok, &m_app->mainWindow());
        // Closing the box also deletes it, so blocker must not be used after the close below.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open(); // window-modal, without a nested event loop
        blocker = box;
    }
    QTRY_VERIFY(blocker->isVisible());
    QVERIFY(m_app->mainWindow().windowWatcher().blocked());
    // Games may still be in work when the box or menu appears; a count taken before the engine is
    // idle could grow and fail the comparison.
    m_app->simulator().engine().waitUntilIdle();
    const qint64 held = m_app->simulator().engine().games();
    QTest::qWait(300);
    QCOMPARE(m_app->simulator().engine().games(), held);

    blocker->close();
    QTRY_VERIFY_WITH_TIMEOUT(m_app->simulator().engine().games() > held, 20000);
    click("Quit");
}

void TestSimulatorWindow::quickPickDuringARunHaltsItAndRestoresQuit()
{
    makeApp();
    click("Command1");
    runUntilShown(1000);
    QList<qint64> gamesDuringPick;
    // Called at each reveal of the pick; it notes the engine's count and checks that Quit is off
    // meanwhile.
    m_pacer.duringReveal = [&] {
        gamesDuringPick.append(m_app->simulator().engine().games());
        QVERIFY(!button("Quit")->isEnabled());
    };
    click("QuickPick");
    QCOMPARE(gamesDuringPick.size(), 6);
    // All six counts equal the first, so no game was played between the reveals.
    QVERIFY(gamesDuringPick.count(gamesDuringPick.first()) == 6);
    QCOMPARE(text("Games"), QStringLiteral("Quick Pick"));
    QVERIFY(button("Quit")->isEnabled());
    QVERIFY(!button("Command1")->isEnabled());
    QVERIFY(!button("Continue")->isEnabled());
    // The run goes on after the pick, and Stop shows the ranking again.
    runUntilShown(gamesDuringPick.first() + 1000);
    click("Quit");
    QCOMPARE(text("Label7"), QStringLiteral("Top Numbers from Simulated Games"));
    QCOMPARE(list("ListView1")->topLevelItemCount(), 56);
}

void TestSimulatorWindow::closingTheWindowStopsTheRun()
{
    makeApp();
    click("Command1");
    runUntilShown(1000);
    m_app->mainWindow().close();
    // Tested without a wait: the run has to be stopped by the time close returns.
    QVERIFY(!m_app->simulator().engine().isRunning());
    const qint64 games = m_app->simulator().engine().games();
    QTest::qWait(100);
    QCOMPARE(m_app->simulator().engine().games(), games);
}

QTEST_MAIN(TestSimulatorWindow)
#include "test_simulator_window.moc"
