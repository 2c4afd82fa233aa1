// The simulator's buttons on the main window: Start, Stop, Continue, Re-Start,
// the maximum, and a pick made during a run.
#include "HistoryFixture.h"
#include "LumoriaApp.h"
#include "RecordingPacer.h"
#include "TestServices.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <numeric>

using namespace lumo;

class TestSimulatorWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void firstStartResetsNothing();
    void stopShowsTheRankingOfWholeThousands();
    void continueKeepsTheCounts();
    void restartClearsTheCounts();
    void maximumEndsTheRunForGood();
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
    qint64 shownGames() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::TestServices> m_services;
    test::RecordingPacer m_pacer;
    std::unique_ptr<LumoriaApp> m_app;
};

void TestSimulatorWindow::makeApp(qint64 maximumGames)
{
    m_dir = std::make_unique<QTemporaryDir>();
    QCOMPARE(fixture::WriteHistoryFile(m_dir->filePath(QStringLiteral("NY-Lumo.mdb")),
                                       {fixture::Drawing(QDate(2005, 1, 7), 1, 2, 3, 4, 5, 7),
                                        fixture::Drawing(QDate(1996, 9, 3), 6, 7, 8, 9, 10, 8)}),
             QString());
    m_services = std::make_unique<test::TestServices>();
    LumoForm::Settings settings;
    settings.seedRandomFromClock = false;
    LumoriaOverrides overrides;
    overrides.pacer = &m_pacer;
    overrides.simulation.threads = 2;
    overrides.simulation.maximumGames = maximumGames;
    m_app = std::make_unique<LumoriaApp>(m_services->services(), settings, QDir(m_dir->path()), overrides);
    m_app->mainWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_app->mainWindow()));
    click("History");
}

void TestSimulatorWindow::cleanup()
{
    m_pacer.duringReveal = nullptr;
    m_app.reset();
    m_services.reset();
    m_dir.reset();
}

qint64 TestSimulatorWindow::shownGames() const
{
    QString caption = text("Games");
    if (!caption.startsWith(QLatin1String("Simulations: ")))
        return -1;
    return caption.mid(13).remove(QLatin1Char(',')).toLongLong();
}

void TestSimulatorWindow::runUntilShown(qint64 games)
{
    QTRY_VERIFY_WITH_TIMEOUT(shownGames() >= games, 20000);
}

void TestSimulatorWindow::firstStartResetsNothing()
{
    makeApp();
    click("Command1");
    // Nothing is reset and the caption is untouched until the first progress.
    QCOMPARE(text("Games"), QStringLiteral("History Games: 2"));
    QCOMPARE(button("Command1")->text(), QStringLiteral("Re-Start"));
    QVERIFY(!button("Command1")->isEnabled());
    QVERIFY(button("Quit")->isEnabled());
    QVERIFY(!button("Continue")->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), button("Quit"));
    runUntilShown(1000);
    QCOMPARE(shownGames() % 1000, 0);
    click("Quit");
}

void TestSimulatorWindow::stopShowsTheRankingOfWholeThousands()
{
    makeApp();
    click("Command1");
    runUntilShown(3000);
    click("Quit");

    const qint64 games = m_app->simulator().SimGames();
    QCOMPARE(games % 1000, 0);
    QCOMPARE(shownGames(), games);
    QCOMPARE(columnSum("ListView1"), 5 * games);
    QCOMPARE(columnSum("ListView2"), games);
    QCOMPARE(list("ListView1")->topLevelItemCount(), 56);
    QCOMPARE(list("ListView2")->topLevelItemCount(), 52);
    // Most frequent first; the balls are the top five and the top bonus.
    for (int i = 1; i < 56; ++i)
        QVERIFY(list("ListView1")->topLevelItem(i - 1)->text(1).toLongLong() >=
                list("ListView1")->topLevelItem(i)->text(1).toLongLong());
    QCOMPARE(text("Label1_0"), list("ListView1")->topLevelItem(0)->text(0));
    QCOMPARE(text("Label1_4"), list("ListView1")->topLevelItem(4)->text(0));
    QCOMPARE(text("Label1_5"), list("ListView2")->topLevelItem(0)->text(0));
    // The last-drawn column is the real history's: 1..5 on 1/7/2005, 6..10 only in 1996.
    for (int i = 0; i < 56; ++i) {
        const QTreeWidgetItem* row = list("ListView1")->topLevelItem(i);
        if (row->text(0).toInt() <= 5)
            QCOMPARE(row->text(2), QStringLiteral("1/7/2005"));
        else
            QCOMPARE(row->text(2), QStringLiteral("Never"));
    }
    QCOMPARE(text("Label7"), QStringLiteral("Top Numbers from Simulated Games"));
    QCOMPARE(text("Label8"), QStringLiteral("Numbers sorted by most picked"));
    QVERIFY(button("Command1")->isEnabled());
    QVERIFY(button("Continue")->isEnabled());
    QVERIFY(!button("Quit")->isEnabled());
    QVERIFY(button("History")->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), button("Continue"));
    // The printout's texts belong to the history view, not to the simulation.
    QCOMPARE(m_app->state().history.MainLastDrawnText[56].isEmpty(), false);
}

void TestSimulatorWindow::continueKeepsTheCounts()
{
    makeApp();
    click("Command1");
    runUntilShown(5000);
    click("Quit");
    const qint64 stoppedAt = m_app->simulator().SimGames();
    const SimulationCounts before = m_app->simulator().engine().counts();

    click("Continue");
    QCOMPARE(text("Games"), SimulationPresenter::ProgressCaption(stoppedAt));
    QVERIFY(button("Quit")->isEnabled());
    runUntilShown(stoppedAt + 1000);
    click("Quit");
    const SimulationCounts after = m_app->simulator().engine().counts();
    QVERIFY(after.games > before.games);
    for (int n = 1; n <= 56; ++n)
        QVERIFY(after.main[n] >= before.main[n]);
    QCOMPARE(columnSum("ListView2"), after.games);
}

void TestSimulatorWindow::restartClearsTheCounts()
{
    makeApp();
    click("Command1");
    runUntilShown(5000);
    click("Quit");

    click("Command1");
    QCOMPARE(text("Games"), QStringLiteral("Game #:"));
    QVERIFY(!button("Continue")->isEnabled());
    click("Quit");
    const qint64 secondRun = m_app->simulator().SimGames();
    QCOMPARE(secondRun % 1000, 0);
    QCOMPARE(columnSum("ListView2"), secondRun);
    QCOMPARE(columnSum("ListView1"), 5 * secondRun);
    // A fresh run stopped before its first thousand leaves "Game #:".
    if (secondRun == 0)
        QCOMPARE(text("Games"), QStringLiteral("Game #:"));
    else
        QCOMPARE(shownGames(), secondRun);
}

void TestSimulatorWindow::maximumEndsTheRunForGood()
{
    makeApp(7001);
    QString gamesAtMessage;
    QString captionAtMessage;
    m_services->messages.onShow = [&](const MessageService::Message&) {
        gamesAtMessage = text("Games");
        captionAtMessage = text("Label7");
    };
    click("Command1");
    QTRY_COMPARE_WITH_TIMEOUT(
        m_services->messages.texts(),
        QStringList{QStringLiteral("You've reached the maximum number of simulations!")}, 20000);
    // Shown before the lists are refilled, with the exact total.
    QCOMPARE(gamesAtMessage, QStringLiteral("Simulations: 7,001"));
    QCOMPARE(captionAtMessage, QStringLiteral("Top Previous Lumoria Winners"));
    QCOMPARE(text("Label7"), QStringLiteral("Top Numbers from Simulated Games"));
    QCOMPARE(m_app->simulator().SimGames(), 7001);
    QCOMPARE(columnSum("ListView2"), 7001);
    QCOMPARE(columnSum("ListView1"), 5 * 7001);
    QVERIFY(!button("Continue")->isEnabled());
    QVERIFY(!button("Quit")->isEnabled());
    QVERIFY(button("Command1")->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), button("Command1"));
    QVERIFY(!m_app->simulator().SimMaxReached());

    // Re-Start clears everything and runs again.
    click("Command1");
    QCOMPARE(text("Games"), QStringLiteral("Game #:"));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->messages.shown.size(), 2, 20000);
    QCOMPARE(m_app->simulator().SimGames(), 7001);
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
        file->popup(m_app->mainWindow().mapToGlobal(QPoint(10, 10)));
        blocker = file;
    } else {
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Lumoria"),
                                    QStringLiteral("Held"), QMessageBox::Ok, &m_app->mainWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open(); // window-modal, without a nested event loop
        blocker = box;
    }
    QTRY_VERIFY(blocker->isVisible());
    QVERIFY(m_app->mainWindow().windowWatcher().blocked());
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
    m_pacer.duringReveal = [&] {
        gamesDuringPick.append(m_app->simulator().engine().games());
        QVERIFY(!button("Quit")->isEnabled());
    };
    click("QuickPick");
    QCOMPARE(gamesDuringPick.size(), 6);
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
    QVERIFY(!m_app->simulator().engine().isRunning());
    const qint64 games = m_app->simulator().engine().games();
    QTest::qWait(100);
    QCOMPARE(m_app->simulator().engine().games(), games);
}

QTEST_MAIN(TestSimulatorWindow)
#include "test_simulator_window.moc"
