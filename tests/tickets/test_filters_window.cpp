// The Filters dialog, opened from the main window: its figures as the
// conditions change, its refusals, and Quick Pick drawing under its filter.
#include "AppFixture.h"
#include "HistoryFixture.h"
#include "RecordingPacer.h"
#include "shell/LumoriaApp.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace lumo;

// Drives the running application through its real widgets: each test starts on a fresh app over
// the same four stored drawings, opens a dialog by triggering its menu action, sets the inputs by
// object name and compares the labels the dialog then shows. init() and cleanup() bracket every
// test function and every data row, so no filter or window carries over. Dialog widgets are looked
// up anew through m_app at each use, so openFilters() has to succeed before child() or text() is
// called. The expected figures are exact, worked out from a game of 5 mains from 56 and one Lumo
// Ball from 52.
class TestFiltersWindow : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void figuresFollowTheConditions();
    void refusedConditionsCannotBeUsed_data();
    void refusedConditionsCannotBeUsed();
    void quickPickDrawsUnderTheFilter();
    void ticketValue();

private:
    // Returns null when the action opened no dialog, so callers check the result with QVERIFY
    // before touching any widget.
    FiltersDialog* openFilters();
    template <typename T> T* child(const char* name) const
    {
        // findChild gives null for an unknown name or a widget of another type, and callers
        // dereference the result unchecked; a renamed widget therefore crashes the test instead of
        // failing it.
        return m_app->filtersWindow()->findChild<T*>(QLatin1String(name));
    }
    QString text(const char* name) const { return child<QLabel>(name)->text(); }

    // A member and not a local of init(), because the app is given its address and uses it until
    // stopApp().
    test::RecordingPacer m_pacer;
};

void TestFiltersWindow::init()
{
    // The latest drawing (by date) is 1 2 3 4 5, stored second.
    QVERIFY(writeHistory({fixture::Drawing(QDate(2024, 1, 5), 10, 20, 30, 40, 50, 7),
                          fixture::Drawing(QDate(2024, 1, 12), 1, 2, 3, 4, 5, 8),
                          fixture::Drawing(QDate(2024, 1, 9), 1, 2, 3, 44, 55, 9),
                          fixture::Drawing(QDate(2024, 1, 2), 6, 7, 8, 9, 11, 30)}));
    // Replaces what an earlier test left in the pacer; its address stays the same.
    m_pacer = test::RecordingPacer();
    // Has to be set before startApp(), as do the stored drawings, so that the app starts with both
    // in place.
    m_overrides.pacer = &m_pacer;
    QVERIFY(startApp());
}

void TestFiltersWindow::cleanup()
{
    stopApp();
}

FiltersDialog* TestFiltersWindow::openFilters()
{
    m_app->mainWindow().filtersAction()->trigger();
    return m_app->filtersWindow();
}

void TestFiltersWindow::figuresFollowTheConditions()
{
    QVERIFY(openFilters());
    QVERIFY(m_app->filtersWindow()->isVisible());
    // With no condition set, all C(56,5) = 3,819,816 sets of mains are kept.
    QCOMPARE(text("KeptLabel"), QStringLiteral("Keeps 3,819,816 of 3,819,816 combinations of main numbers "
                                               "(100.0 %) and 52 of 52 Lumo Balls: 100.0 % of all tickets."));
    QCOMPARE(text("DrawingsLabel"),
             QStringLiteral("4 of the 4 stored drawings (100.0 %) would have passed."));
    QVERIFY(text("ChanceLabel").startsWith(QLatin1String("A filter does not change any ticket's chance")));

    // Three odd mains: C(28,3)·C(28,2); drawings 1 2 3 4 5, 1 2 3 44 55 and
    // 6 7 8 9 11 pass, and of them Lumo Balls 8 and 9 are 1 to 26.
    child<QSpinBox>("OddMin")->setValue(3);
    child<QSpinBox>("OddMax")->setValue(3);
    child<QSpinBox>("LumoBallMax")->setValue(26);
    QCOMPARE(text("KeptLabel"), QStringLiteral("Keeps 1,238,328 of 3,819,816 combinations of main numbers "
                                               "(32.4 %) and 26 of 52 Lumo Balls: 16.2 % of all tickets."));
    QCOMPARE(text("DrawingsLabel"), QStringLiteral("2 of the 4 stored drawings (50.0 %) would have passed."));
    // Only narrowed conditions are written out: the sum, still at its full range, does not appear.
    QCOMPARE(child<QLineEdit>("FilterText")->text(), QStringLiteral("odd=3..3,lumoball=1..26"));
    // last<=N holds each drawing against the one before it: 1 2 3 4 5 shares
    // three with 1 2 3 44 55, which shares none with 10 20 30 40 50.
    child<QSpinBox>("LastMax")->setValue(2);
    QCOMPARE(text("DrawingsLabel"), QStringLiteral("1 of the 4 stored drawings (25.0 %) would have passed."));
    QVERIFY(child<QPushButton>("UseButton")->isEnabled());

    QTest::mouseClick(child<QPushButton>("ClearButton"), Qt::LeftButton);
    // The text also proves that LastMax was reset, which the two spin boxes checked below would
    // not show.
    QCOMPARE(child<QLineEdit>("FilterText")->text(), QStringLiteral("(every ticket)"));
    QCOMPARE(child<QSpinBox>("OddMin")->value(), 0);
    QCOMPARE(child<QSpinBox>("LumoBallMax")->value(), 52);
}

void TestFiltersWindow::refusedConditionsCannotBeUsed_data()
{
    // The column names must match the QFETCH names in the test itself. Each row breaks one rule
    // and leaves the other inputs at values that restrict nothing, except the last, which needs
    // two conditions together.
    QTest::addColumn<QString>("include");
    QTest::addColumn<int>("sumMin");
    QTest::addColumn<int>("sumMax");
    QTest::addColumn<int>("oddMin");
    QTest::addColumn<QString>("message");
    QTest::newRow("outside the game")
        << QStringLiteral("57") << 15 << 270 << 0 << QStringLiteral("not a main number");
    QTest::newRow("not a number") << QStringLiteral("7 x") << 15 << 270 << 0
                                  << QStringLiteral("not a main number");
    QTest::newRow("six numbers") << QStringLiteral("1 2 3 4 5 6") << 15 << 270 << 0
                                 << QStringLiteral("only five");
    QTest::newRow("backwards") << QString() << 200 << 100 << 0 << QStringLiteral("runs backwards");
    // Each condition is valid alone, but five different odd mains add up to at least 1+3+5+7+9 =
    // 25, above the highest sum of 16.
    QTest::newRow("keeps nothing") << QString() << 15 << 16 << 5 << QStringLiteral("keep none");
}

void TestFiltersWindow::refusedConditionsCannotBeUsed()
{
    QFETCH(QString, include);
    QFETCH(int, sumMin);
    QFETCH(int, sumMax);
    QFETCH(int, oddMin);
    QFETCH(QString, message);
    QVERIFY(openFilters());
    child<QLineEdit>("Include")->setText(include);
    child<QSpinBox>("SumMin")->setValue(sumMin);
    // The boxes must not correct each other: for the backwards row the minimum is already 200 when
    // the maximum becomes 100, and that pair has to reach the dialog's own check.
    child<QSpinBox>("SumMax")->setValue(sumMax);
    child<QSpinBox>("OddMin")->setValue(oddMin);
    QVERIFY2(text("ProblemLabel").contains(message), qPrintable(text("ProblemLabel")));
    QVERIFY(child<QLabel>("ProblemLabel")->isVisible());
    QVERIFY(!child<QPushButton>("UseButton")->isEnabled());
    // Put right, the dialog can be used again.
    child<QLineEdit>("Include")->clear();
    // 15 and 270 are the full range of sums, 1+2+3+4+5 and 52+53+54+55+56.
    child<QSpinBox>("SumMin")->setValue(15);
    child<QSpinBox>("SumMax")->setValue(270);
    child<QSpinBox>("OddMin")->setValue(0);
    // isHidden() tells that the label itself was hidden; !isVisible() would also hold if only the
    // dialog around it were not showing.
    QVERIFY(child<QLabel>("ProblemLabel")->isHidden());
    QVERIFY(child<QPushButton>("UseButton")->isEnabled());
}

void TestFiltersWindow::quickPickDrawsUnderTheFilter()
{
    QTest::mouseClick(m_app->mainWindow().commandButton(MainCommand::History), Qt::LeftButton);
    QVERIFY(openFilters());
    // 1 2 3 4 and one of 5 to 9 (sum at most 19), Lumo Ball 17.
    child<QLineEdit>("Include")->setText(QStringLiteral("4 3 2 1"));
    child<QSpinBox>("SumMax")->setValue(19);
    child<QSpinBox>("LumoBallMin")->setValue(17);
    child<QSpinBox>("LumoBallMax")->setValue(17);
    QVERIFY(text("KeptLabel").startsWith(QLatin1String("Keeps 5 of 3,819,816")));
    QTest::mouseClick(child<QPushButton>("UseButton"), Qt::LeftButton);
    // Waits with events running until the app has let go of the dialog; the openFilters() further
    // down then opens a new one.
    QTRY_VERIFY(!m_app->filtersWindow());
    QCOMPARE(m_app->quickPickFilter().conditionsText(),
             QStringLiteral("sum=15..19,include=1 2 3 4,lumoball=17"));

    QSet<int> fifths;
    for (int i = 0; i < 40; ++i) {
        QTest::mouseClick(m_app->mainWindow().commandButton(MainCommand::QuickPick), Qt::LeftButton);
        auto ball = [this](int k) {
            return m_app->mainWindow().findChild<QLabel*>(QStringLiteral("Label1_%1").arg(k))->text().toInt();
        };
        // Labels 0 to 4 hold the mains in rising order and label 5 the Lumo Ball. The free main is
        // above 4, so it stands at index 4 and is checked on its own.
        QCOMPARE((QList<int>{ball(0), ball(1), ball(2), ball(3), ball(5)}), (QList<int>{1, 2, 3, 4, 17}));
        QVERIFY(ball(4) >= 5 && ball(4) <= 9);
        fifths.insert(ball(4));
    }
    // All five allowed tickets must turn up. With even picks, 40 draws miss one of them with a
    // chance of about 5·0.8^40, or 0.07 %.
    QCOMPARE(fifths.size(), 5);

    // The dialog opens on the filter in use; keeping every ticket puts plain Quick Pick back.
    QVERIFY(openFilters());
    QCOMPARE(child<QSpinBox>("SumMax")->value(), 19);
    QTest::mouseClick(child<QPushButton>("ClearButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("UseButton"), Qt::LeftButton);
    QCOMPARE(m_app->quickPickFilter(), TicketFilter{});
    QSet<int> firsts;
    for (int i = 0; i < 10; ++i) {
        QTest::mouseClick(m_app->mainWindow().commandButton(MainCommand::QuickPick), Qt::LeftButton);
        firsts.insert(m_app->mainWindow().findChild<QLabel*>(QStringLiteral("Label1_0"))->text().toInt());
    }
    // Under the old filter the first ball was 1 every time, so a second value shows that the
    // filter is gone.
    QVERIFY(firsts.size() > 1);
}

void TestFiltersWindow::ticketValue()
{
    m_app->mainWindow().ticketValueAction()->trigger();
    ValueDialog* dialog = m_app->ticketValueWindow();
    QVERIFY(dialog && dialog->isVisible());
    auto spin = [dialog](const char* name) {
        return dialog->findChild<QDoubleSpinBox*>(QLatin1String(name));
    };
    auto label = [dialog](const char* name) {
        return dialog->findChild<QLabel*>(QLatin1String(name))->text();
    };
    // λ = 1 and half the jackpot kept: 0.5·(1 − 1/e) = 0.3161 from the
    // jackpot, 0.1724 from the fixed prizes.
    spin("Jackpot")->setValue(198630432);
    spin("Sales")->setValue(198630432);
    spin("CashFactor")->setValue(0.5);
    spin("Stake")->setValue(2);
    QCOMPARE(label("TotalLabel"),
             QStringLiteral("Expected return of one ticket: 0.4885 (the jackpot's part 0.3161)."));
    QCOMPARE(label("VerdictLabel"),
             QStringLiteral("A ticket is worth less than its stake: on average 0.49 comes "
                            "back for every 2.00 staked. The jackpot counts at 0.50 of the advertised "
                            "amount, the cash and tax factor entered."));
    // The jackpot's line first, then "5" to "0"; odds as players read them.
    const auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("ValueTable"));
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("5+LB (jackpot share)"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("1 in 198,630,432"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("0.3161"));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("5"));
    // Five mains without the Lumo Ball can happen with 51 of the 52 balls: 198,630,432 / 51 =
    // 3,894,714.
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("1 in 3,894,714"));
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("250,000.00"));
    QCOMPARE(table->item(11, 0)->text(), QStringLiteral("0"));
    // No main and no Lumo Ball: C(51,5)/C(56,5) · 51/52 = 0.603, or 1 in 1.66.
    QCOMPARE(table->item(11, 1)->text(), QStringLiteral("1 in 1.66"));
    // A large jackpot taken at its advertised amount: the verdict says what it assumes.
    spin("Jackpot")->setValue(500000000);
    spin("Sales")->setValue(50000000);
    spin("CashFactor")->setValue(1);
    spin("Stake")->setValue(1);
    QCOMPARE(label("VerdictLabel"),
             QStringLiteral("A ticket is worth at least its stake: on average 2.40 comes back for every "
                            "1.00 staked. This assumes the advertised jackpot is paid in full and before "
                            "tax; enter a cash and tax factor below 1 for what a winner keeps."));
}

// Widgets need the QApplication that QTEST_MAIN creates. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFiltersWindow)
#include "test_filters_window.moc"
