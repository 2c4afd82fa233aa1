// The splash opens the main window exactly once; the About window is a single
// modeless instance.
#include "AppFixture.h"
#include "shell/LumoriaApp.h"
#include "shell/frmSplash1.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace lumo;

// Checks how the splash gives way to the main window and how the About window opens, closes and
// opens again. The splash tests build the form directly and count its signal, without starting an
// app. The About test starts the app on an empty history and works through the menu action,
// comparing what aboutWindow() returns after each step. cleanup() runs after both kinds of test.
class TestSplashAbout : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { stopApp(); }
    void splashShowsTheMainWindowOnce_data();
    void splashShowsTheMainWindowOnce();
    void splashVersionText();
    void aboutIsASingleInstance();
};

void TestSplashAbout::splashShowsTheMainWindowOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("timer") << QStringLiteral("timer");
    QTest::newRow("key") << QStringLiteral("key");
    QTest::newRow("escape") << QStringLiteral("escape");
    // The row's value is "click", which the test handles in its last branch, the one without a
    // comparison.
    QTest::newRow("frame-click") << QStringLiteral("click");
}

void TestSplashAbout::splashShowsTheMainWindowOnce()
{
    QFETCH(QString, how);
    frmSplash1 splash;
    int shown = 0;
    // The lambda counts the signals, so a second one shows up as 2 where a flag would hide it.
    connect(&splash, &frmSplash1::showMainWindow, this, [&] { ++shown; });
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QVERIFY(splash.isTimerActive());
    // A window manager gives a splash no focus: it holds the keyboard itself.
    QCOMPARE(QWidget::keyboardGrabber(), &splash);

    auto* timer = splash.findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    // The real interval is checked before the timer row shortens it.
    QCOMPARE(timer->interval(), 5000);
    if (how == QLatin1String("timer")) {
        // The same timer, run short so the test need not wait five seconds.
        timer->start(10);
        QTRY_COMPARE(shown, 1);
    } else if (how == QLatin1String("key"))
        QTest::keyClick(&splash, Qt::Key_A);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&splash, Qt::Key_Escape);
    else
        QTest::mouseClick(splash.findChild<QWidget*>(QStringLiteral("Frame1")), Qt::LeftButton, {},
                          QPoint(3, 3));

    // All four ways out must end in the same state: one signal, splash hidden, timer stopped and
    // keyboard released. A grab left behind would keep keys from the main window.
    QCOMPARE(shown, 1);
    QVERIFY(!splash.isVisible());
    QVERIFY(!splash.isTimerActive());
    QCOMPARE(QWidget::keyboardGrabber(), nullptr);
    // Nothing that comes later shows it a second time.
    QTest::keyClick(&splash, Qt::Key_B);
    QTest::mouseClick(splash.findChild<QWidget*>(QStringLiteral("Frame1")), Qt::LeftButton, {}, QPoint(3, 3));
    // In the timer row the interval is now 10 ms, so a timer still running would fire within this
    // wait.
    QTest::qWait(20);
    QCOMPARE(shown, 1);
}

void TestSplashAbout::splashVersionText()
{
    frmSplash1 splash;
    QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 2.1"));
    QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("lblAppName"))->text(), QStringLiteral("Lumoria"));
}

void TestSplashAbout::aboutIsASingleInstance()
{
    QVERIFY(writeHistory({}));
    QVERIFY(startApp());
    LumoriaApp& app = *m_app;

    QAction* about = app.mainWindow().findChild<QAction*>(QStringLiteral("mnuHAbout"));
    QVERIFY(about);
    QCOMPARE(about->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    about->trigger();
    frmCLQ_About* first = app.aboutWindow();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    // This text ends in "2.1g" while the splash shows "2.1", so the two labels need separate
    // expected values.
    QCOMPARE(first->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 2.1g"));
    QCOMPARE(first->findChild<QLabel*>(QStringLiteral("lblAppName"))->text(), QStringLiteral("Lumoria"));
    QCOMPARE(first->windowTitle(), QStringLiteral("About The CT Lottery Quorvex"));

    about->trigger();
    QCOMPARE(app.aboutWindow(), first);
    // Counting the children also catches a second window that aboutWindow() would not report.
    QCOMPARE(app.mainWindow().findChildren<frmCLQ_About*>().size(), 1);
    // Modeless: the main window still takes clicks.
    QVERIFY(!first->isModal());

    QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("Cancel")), Qt::LeftButton);
    // Closing may finish only in the event loop, hence the retry. After this point the pointer in
    // first must not be used again.
    QTRY_VERIFY(!app.aboutWindow());
    about->trigger();
    QVERIFY(app.aboutWindow());
    // Esc closes it as "Close" does.
    QTest::keyClick(app.aboutWindow(), Qt::Key_Escape);
    QTRY_VERIFY(!app.aboutWindow());
    // A third opening shows that closing by key, like closing by button, leaves the command able
    // to make a new window.
    about->trigger();
    QVERIFY(app.aboutWindow());
    QVERIFY(app.aboutWindow() != nullptr && app.aboutWindow()->isVisible());
}

QTEST_MAIN(TestSplashAbout)
#include "test_splash_about.moc"
