// Quick Pick and Super Pick on the real main window: the widgets a reveal
// shows and hides, clicks and keys pressed during a reveal, and the window's
// closing. The reveal's logic is tested on a recording window in
// tests/mainwindow/test_pick_presenter.cpp.
#include "HistoryFixture.h"
#include "RecordingPacer.h"
#include "TestServices.h"
#include "shell/LumoriaApp.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace lumo;

namespace {

// Object names of the buttons that must be off during a reveal. Each must match a button of the
// window, since findChild() gives null for an unknown name and the loops use the result unchecked.
const char* const AllCommands[] = {"Command1",  "Quit",    "Continue", "QuickPick",
                                   "SuperPick", "Overdue", "History"};

} // namespace

// A reveal runs inside the click that starts it, and the pacer calls duringReveal at each of its
// yields. The tests use that hook to look at the window or press keys in the middle of a reveal,
// and check the end state once the click has returned.
class TestPickWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void quickPickRevealsBallByBall();
    void pressingDuringTheRevealDoesNothing();
    void enterDuringTheRevealPressesNothing_data();
    void enterDuringTheRevealPressesNothing();
    void closingTheWindowAbandonsTheReveal();

private:
    QPushButton* button(const char* name) const
    {
        return m_app->mainWindow().findChild<QPushButton*>(QLatin1String(name));
    }
    QLabel* label(const QString& name) const { return m_app->mainWindow().findChild<QLabel*>(name); }
    QWidget* widget(const QString& name) const { return m_app->mainWindow().findChild<QWidget*>(name); }
    QTreeWidget* list(const char* name) const
    {
        return m_app->mainWindow().findChild<QTreeWidget*>(QLatin1String(name));
    }
    // Counts the five main balls and the bonus ball, Label1_5. isVisibleTo() asks whether a ball
    // is hidden within the window, so the answer does not depend on the window itself being on
    // screen.
    int visibleBalls() const
    {
        int visible = 0;
        for (int k = 0; k < 6; ++k)
            visible += label(QStringLiteral("Label1_%1").arg(k))->isVisibleTo(&m_app->mainWindow()) ? 1 : 0;
        return visible;
    }
    // Clicks the given button and checks the whole reveal: each yield, then the lists, the buttons
    // and the focus at the end.
    void checkPickOnWindow(const char* pickButton, const QString& heading, const QString& gameCount);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::TestServices> m_services;
    // The app gets a pointer to this object, so it is a plain member declared before m_app and
    // outlives it.
    test::RecordingPacer m_pacer;
    std::unique_ptr<LumoriaApp> m_app;
};

void TestPickWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Few numbers ever drawn: most picks include never-drawn numbers.
    QCOMPARE(fixture::WriteHistoryFile(m_dir->filePath(QStringLiteral("NY-Lumo.mdb")),
                                       {fixture::Drawing(QDate(2005, 1, 7), 1, 2, 3, 4, 5, 7),
                                        fixture::Drawing(QDate(2005, 1, 11), 1, 6, 7, 8, 9, 8)}),
             QString());
    m_services = std::make_unique<test::TestServices>();
    // Clears the counters and the hook of the test before. The object keeps its address, which the
    // new app is given below.
    m_pacer = test::RecordingPacer();
    LumoForm::Settings settings;
    // The picks then do not depend on the time of the run.
    settings.seedRandomFromClock = false;
    m_app = std::make_unique<LumoriaApp>(m_services->services(), settings, QDir(m_dir->path()),
                                         LumoriaOverrides{.pacer = &m_pacer, .simulation = {}});
    m_app->mainWindow().show();
    // The clicks that follow need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&m_app->mainWindow()));
    QTest::mouseClick(button("History"), Qt::LeftButton);
}

void TestPickWindow::cleanup()
{
    // The app goes first: it works with the services and the directory, and holds the pointer to
    // m_pacer.
    m_app.reset();
    m_services.reset();
    m_dir.reset();
}

void TestPickWindow::checkPickOnWindow(const char* pickButton, const QString& heading,
                                       const QString& gameCount)
{
    QList<int> visibleAtYield;
    // Despite its name this holds, for each yield, the names of the buttons that were still
    // enabled; every entry must be empty.
    QList<QStringList> disabledAtYield;
    // The hook refers to the locals of this method, so it may run only during the click below;
    // init() drops it before the next test.
    m_pacer.duringReveal = [&] {
        visibleAtYield.append(visibleBalls());
        QStringList enabled;
        for (const char* name : AllCommands) {
            if (button(name)->isEnabled())
                enabled.append(QLatin1String(name));
        }
        disabledAtYield.append(enabled);
        QCOMPARE(label(QStringLiteral("Label7"))->text(), heading);
        QCOMPARE(label(QStringLiteral("Games"))->text(), gameCount);
    };
    QTest::mouseClick(button(pickButton), Qt::LeftButton);

    // One more ball on show at each yield, every command button off meanwhile.
    QCOMPARE(visibleAtYield, (QList<int>{1, 2, 3, 4, 5, 6}));
    for (const QStringList& enabled : disabledAtYield)
        QVERIFY2(enabled.isEmpty(), qPrintable(enabled.join(QLatin1Char(','))));
    // Six balls make six yields but only five pauses, one fewer than the balls.
    QCOMPARE(m_pacer.pauses, 5);
    QCOMPARE(m_services->sound.played, QStringList(6, QStringLiteral("ballpop.wav")));

    // The lists hold the pick: five distinct main numbers in ball order, one bonus row.
    QTreeWidget* mains = list("ListView1");
    QCOMPARE(mains->topLevelItemCount(), 5);
    QSet<QString> distinct;
    for (int k = 0; k < 5; ++k) {
        const QTreeWidgetItem* row = mains->topLevelItem(k);
        // The rows follow the order of the balls and are not sorted, so row k must show the text
        // of ball k.
        QCOMPARE(row->text(0), label(QStringLiteral("Label1_%1").arg(k))->text());
        distinct.insert(row->text(0));
        const int number = row->text(0).toInt();
        QVERIFY(number >= 1 && number <= 56);
        QCOMPARE(row->text(1), QString::number(m_app->state().history.MainStats[number].Count));
        // Checked in this direction only: a number that was never drawn has no date, while one
        // with a count may have any text here.
        if (m_app->state().history.MainStats[number].Count == 0)
            QCOMPARE(row->text(2), QStringLiteral("Never"));
    }
    QCOMPARE(distinct.size(), 5);
    QCOMPARE(list("ListView2")->topLevelItemCount(), 1);
    QCOMPARE(list("ListView2")->topLevelItem(0)->text(0), label(QStringLiteral("Label1_5"))->text());
    QVERIFY(widget(QStringLiteral("Label2"))->isVisibleTo(&m_app->mainWindow()));

    for (const char* name : {"History", "QuickPick", "SuperPick", "Overdue"})
        QVERIFY2(button(name)->isEnabled(), name);
    // The button was off during the reveal and so could not keep the focus. The check waits, as
    // the focus may come back only with later events.
    QTRY_COMPARE(QApplication::focusWidget(), button(pickButton));
}

void TestPickWindow::quickPickRevealsBallByBall()
{
    checkPickOnWindow("QuickPick", QStringLiteral("Here are your Quick Picks!"),
                      QStringLiteral("Quick Pick"));
    QCOMPARE(label(QStringLiteral("Label8"))->text(), QStringLiteral("Quick Pick Numbers History"));
}

void TestPickWindow::pressingDuringTheRevealDoesNothing()
{
    int picksStarted = 0;
    m_app->picks().onPickStarted = [&] { ++picksStarted; };
    // Both pick buttons and Escape are pressed at each of the six yields. A pick that started from
    // here would begin a reveal within the reveal.
    m_pacer.duringReveal = [&] {
        QTest::mouseClick(button("QuickPick"), Qt::LeftButton);
        QTest::mouseClick(button("SuperPick"), Qt::LeftButton);
        QTest::keyClick(&m_app->mainWindow(), Qt::Key_Escape);
    };
    QTest::mouseClick(button("QuickPick"), Qt::LeftButton);
    QCOMPARE(picksStarted, 1);
    // Six sounds mean that one reveal ran, and that it ran to its end.
    QCOMPARE(m_services->sound.played.size(), 6);
    QCOMPARE(list("ListView1")->topLevelItemCount(), 5);
}

void TestPickWindow::enterDuringTheRevealPressesNothing_data()
{
    QTest::addColumn<QString>("pick");
    QTest::newRow("quick-pick") << QStringLiteral("QuickPick");
    QTest::newRow("super-pick") << QStringLiteral("SuperPick");
}

void TestPickWindow::enterDuringTheRevealPressesNothing()
{
    QFETCH(QString, pick);
    // Key presses and focusWidget() depend on the active window, so the test waits until this one
    // is active.
    m_app->mainWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_app->mainWindow()));
    // Exit would end the test program: it only counts here.
    button("Command2")->disconnect();
    // Made after disconnect(), which removes every connection of the button's signals and would
    // cut off the spy as well.
    QSignalSpy exits(button("Command2"), &QPushButton::clicked);
    QStringList buttonsFocusedDuringReveal;
    int yields = 0;
    int picksStarted = 0;
    m_app->picks().onPickStarted = [&] { ++picksStarted; };
    m_pacer.duringReveal = [&] {
        // Null when nothing has the focus. The cast below then gives null too, and the key goes to
        // the window instead.
        QWidget* focused = QApplication::focusWidget();
        ++yields;
        if (qobject_cast<QPushButton*>(focused))
            buttonsFocusedDuringReveal.append(focused->objectName());
        // A second Enter, as an impatient user presses it.
        QTest::keyClick(focused ? focused : &m_app->mainWindow(), Qt::Key_Return);
    };
    // The pick is started from the keyboard, so its button needs the focus before Return is sent
    // to it.
    button(qPrintable(pick))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button(qPrintable(pick)), Qt::Key_Return);

    QCOMPARE(picksStarted, 1);
    QCOMPARE(exits.size(), 0);
    // All six yields happened, so the extra Enter presses did not cut the reveal short either.
    QCOMPARE(yields, 6);
    QCOMPARE(buttonsFocusedDuringReveal, QStringList()); // on no button at all
    // The pressed button has the focus back.
    QCOMPARE(QApplication::focusWidget(), button(qPrintable(pick)));
}

void TestPickWindow::closingTheWindowAbandonsTheReveal()
{
    int finished = 0;
    m_app->picks().onPickFinished = [&] { ++finished; };
    m_pacer.duringReveal = [&] {
        // The count already includes the current yield, so the window closes during the second
        // one.
        if (m_pacer.yields == 2)
            m_app->mainWindow().close();
    };
    QTest::mouseClick(button("SuperPick"), Qt::LeftButton);
    QCOMPARE(m_pacer.yields, 2);
    // Only the first ball was heard: a ball's sound comes after its yield, and the second yield
    // closed the window.
    QCOMPARE(m_services->sound.played.size(), 1);
    // An abandoned reveal still reports its end, exactly once, so code waiting for onPickFinished
    // is not left waiting.
    QCOMPARE(finished, 1);
    // Nothing more was written: the lists stay empty, the buttons off.
    QCOMPARE(list("ListView1")->topLevelItemCount(), 0);
    QVERIFY(!button("History")->isEnabled());
}

// Real widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestPickWindow)
#include "test_pick_window.moc"
