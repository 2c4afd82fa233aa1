// The Filters and Ticket Value dialogs for games other than Lumoria: their
// conditions run within the game's rules, the bonus rows show only for bonus
// numbers a ticket picks, and the figures count the game's combinations and
// outcomes, each worked out here.
#include "domain/DateText.h"
#include "domain/Outcomes.h"
#include "tickets/FiltersDialog.h"
#include "tickets/PrizesDialog.h"
#include "tickets/ValueDialog.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace lumo;

namespace {

// Builds the rules of a test game from its shape text, such as "5/50+2/12". ReadGameShape fills
// the rules and returns an empty text when it can read the shape; otherwise qFatal ends the whole
// run, since no test could go on with half-read rules.
GameRules Rules(const char* gameShape, const char* name, const char* bonusName)
{
    GameRules rules;
    if (const QString problem = ReadGameShape(QString::fromLatin1(gameShape), rules); !problem.isEmpty())
        qFatal("%s: %s", gameShape, qPrintable(problem));
    rules.gameName = QString::fromLatin1(name);
    rules.bonusName = QString::fromLatin1(bonusName);
    return rules;
}

// C(n, k) by the product, as the test's own count.
qint64 Choose(int n, int k)
{
    qint64 ways = 1;
    // Multiplying before dividing keeps each division exact, because after step i the value is C(n
    // - k + i, i). For C(5, 2) it goes 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10. With k = 0 the loop is
    // skipped and the count is 1.
    for (int i = 1; i <= k; ++i)
        ways = ways * (n - k + i) / i;
    return ways;
}

} // namespace

// Qt Test runs each slot once for each row of the _data slot that shares its name;
// prizesOfTheGamesOutcomes has none and runs once.
class TestGameDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filtersRunWithinTheRules_data();
    void filtersRunWithinTheRules();
    void valueCountsTheGame_data();
    void valueCountsTheGame();
    void prizesOfTheGamesOutcomes();
};

void TestGameDialogs::filtersRunWithinTheRules_data()
{
    // The names and types of these columns must match the QFETCH lines of the test, which look
    // them up by name.
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<int>("sumMin");
    QTest::addColumn<int>("sumMax");
    QTest::addColumn<bool>("bonusRows");
    QTest::addColumn<QString>("kept");
    // 1+2+...+6 = 21, 44+...+49 = 279.
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same") << 21 << 279 << false
                                << QStringLiteral(
                                       "Keeps %1 of %1 combinations of main numbers: 100.0 % of all tickets.")
                                       .arg(QLocale().toString(Choose(49, 6)));
    // 1+...+5 = 15, 46+...+50 = 240; Stars 1 to 12.
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12") << 15 << 240 << true
                               << QStringLiteral(
                                      "Keeps %1 of %1 combinations of main numbers (100.0 %) and 12 of "
                                      "12 Star numbers: 100.0 % of all tickets.")
                                      .arg(QLocale().toString(Choose(50, 5)));
}

void TestGameDialogs::filtersRunWithinTheRules()
{
    QFETCH(QString, gameShape);
    QFETCH(int, sumMin);
    QFETCH(int, sumMax);
    QFETCH(bool, bonusRows);
    QFETCH(QString, kept);
    const GameRules rules = Rules(qPrintable(gameShape), "Other", "Star");
    // One era with a null start date holds the same rules as the filter, and the empty history
    // leaves no drawings to compare with.
    FiltersDialog dialog(TicketFilter(rules), UsableHistory{}, GameEras({RuleEra{QDate(), rules}}));
    // Widgets are looked up by object name, so renaming one in the dialog means renaming it here
    // too.
    auto* sumFrom = dialog.findChild<QSpinBox*>(QStringLiteral("SumMin"));
    QCOMPARE(sumFrom->minimum(), sumMin);
    QCOMPARE(sumFrom->maximum(), sumMax);
    QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("OddMax"))->maximum(), rules.mainCount);
    // The limit counts neighbouring pairs, not numbers: 1 2 3 4 5 6 holds five pairs, one fewer
    // than its six numbers.
    QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("ConsecutiveMax"))->maximum(), rules.mainCount - 1);
    auto* bonusFrom = dialog.findChild<QSpinBox*>(QStringLiteral("LumoBallMin"));
    // The dialog is never shown, so isVisible() would be false for every widget; isHidden() tells
    // whether this one was hidden explicitly.
    QCOMPARE(!bonusFrom->isHidden(), bonusRows);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("KeptLabel"))->text(), kept);
    // Ranges left at their full width are no conditions, so an untouched dialog gives an empty
    // text.
    QCOMPARE(dialog.conditionsText(), QString());

    // A condition set in the dialog reads back in the game's words.
    sumFrom->setValue(sumMin + 10);
    // Both ends are written although only the lower one moved: for 5/50 the text is sum=25..240.
    QCOMPARE(dialog.conditionsText(), QStringLiteral("sum=%1..%2").arg(sumMin + 10).arg(sumMax));
    if (bonusRows) {
        // Only the upper end is set; the lower one stays at 1, which gives the 1..6 expected
        // below.
        dialog.findChild<QSpinBox*>(QStringLiteral("LumoBallMax"))->setValue(6);
        QCOMPARE(dialog.conditionsText(),
                 QStringLiteral("sum=%1..%2,bonus=1..6").arg(sumMin + 10).arg(sumMax));
        // Six Stars kept of twelve: 15 of the 66 pairs.
        QVERIFY2(dialog.findChild<QLabel*>(QStringLiteral("KeptLabel"))
                     ->text()
                     .contains(QLatin1String("6 of 12 Star")),
                 qPrintable(dialog.findChild<QLabel*>(QStringLiteral("KeptLabel"))->text()));
        QCOMPARE(dialog.filter().bonusCombinationsKept(), Choose(6, 2));
    }
    QCOMPARE(dialog.filter().rules, rules);
}

void TestGameDialogs::valueCountsTheGame_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<QString>("jackpotName");
    QTest::addColumn<qint64>("tickets");
    // The same-drum bonus isn't picked on a ticket, so it adds no factor here, while the two Stars
    // of the next row multiply the count by 66.
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same") << QStringLiteral("6") << Choose(49, 6);
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12") << QStringLiteral("5+2S")
                               << Choose(50, 5) * Choose(12, 2);
}

void TestGameDialogs::valueCountsTheGame()
{
    QFETCH(QString, gameShape);
    QFETCH(QString, jackpotName);
    QFETCH(qint64, tickets);
    const GameRules rules = Rules(qPrintable(gameShape), "Other", "Star");
    ValueDialog dialog(rules);
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("ValueTable"));
    // The table has a row for each outcome, in outcome order, with the jackpot in row 0.
    QCOMPARE(table->rowCount(), GameOutcomes(rules).count());
    QCOMPARE(table->item(0, 0)->text(), jackpotName + QStringLiteral(" (jackpot share)"));
    bool noted = false;
    // Any label may carry the count, so rewording or moving the text doesn't break the test. The
    // number is expected with English grouping, such as 13,983,816, whatever the default locale;
    // the prize cells below follow the default one.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        noted = noted || label->text().contains(QLocale(QLocale::English).toString(tickets));
    QVERIFY(noted);
    // No prize is entered for another game: every fixed outcome's prize is 0.
    for (int row = 1; row < table->rowCount(); ++row)
        QCOMPARE(table->item(row, 2)->text(), QLocale().toString(0.0, 'f', 2));
}

void TestGameDialogs::prizesOfTheGamesOutcomes()
{
    // Five of 50 and two Stars: every outcome but the jackpot has a box of its
    // own, named after it, showing the book's prize.
    const GameRules rules = Rules("5/50+2/12", "Other", "Star");
    TicketBook book;
    book.rules = rules;
    // Prizes are indexed by outcome, so this list must come from the same rules as the outcomes
    // used to index it below.
    book.prizes = DefaultPrizes(rules);
    const GameOutcomes outcomes(rules);
    // A prize entered for four numbers and both Stars shows that the boxes take their values from
    // the book.
    book.prizes[static_cast<std::size_t>(outcomes.index(4, 2))] = 500;
    // The game draws on Wednesdays and Saturdays: the date offered is the last of them.
    QVERIFY(ReadDrawDays(QStringLiteral("wed,sat"), book.rules.drawDays).isEmpty());
    // The book needs its prizes and draw days before this point, as the dialog is built from it.
    // Counting back from Friday the 18th, the nearest draw day is Wednesday the 16th.
    PrizesDialog dialog(book, QDate(2026, 12, 18)); // a Friday
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("JackpotDate"))->text(),
             ShortDateText(QDate(2026, 12, 16)));
    QList<QDoubleSpinBox*> boxes;
    // Starts at 1 because outcome 0 is the jackpot, which is checked after the loop to have no
    // box.
    for (int i = 1; i < outcomes.count(); ++i) {
        auto* box = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("Prize_") + outcomes.name(i));
        // A missing box ends the test here, naming its outcome, before the next line would use the
        // null pointer.
        QVERIFY2(box, qPrintable(outcomes.name(i)));
        QCOMPARE(box->value(), book.prizes[static_cast<std::size_t>(i)]);
        boxes << box;
    }
    QVERIFY(!dialog.findChild<QDoubleSpinBox*>(QStringLiteral("Prize_") + outcomes.name(0)));
    // The boxes were gathered in outcome order, so the last one belongs to outcome count() - 1.
    // Only this edit may be reported, as a pair of outcome index and new prize.
    boxes.constLast()->setValue(3);
    const auto changed = dialog.changedPrizes();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.constFirst().first, outcomes.count() - 1);
    QCOMPARE(changed.constFirst().second, 3.0);
}

// The dialogs are widgets and need the QApplication that this macro's main creates.
QTEST_MAIN(TestGameDialogs)
#include "test_game_dialogs.moc"
