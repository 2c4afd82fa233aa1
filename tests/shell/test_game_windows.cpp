// Another game's history opened from the main window: the statistics, the
// drawing viewer, My Tickets, Filters, Ticket Value and Wheels all take the
// game's shape, worked out here from its rules and the drawings written.
#include "AppFixture.h"
#include "HistoryFixture.h"
#include "WidgetDriving.h"

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

using namespace lumo;
using lumo::test::Child;

namespace {

// Stops the whole run with qFatal when the shape text cannot be read: an empty answer from
// ReadGameShape means success, and no expectation below would mean anything with half-filled
// rules.
GameRules Rules(const QString& gameShape, const QString& gameName, const QString& bonusName)
{
    GameRules rules;
    if (const QString problem = ReadGameShape(gameShape, rules); !problem.isEmpty())
        qFatal("%s", qPrintable(problem));
    rules.gameName = gameName;
    rules.bonusName = bonusName;
    return rules;
}

// Tuesdays and Fridays from 2024-01-02: drawing i holds K numbers stepping by
// i + 1 from i, wrapped into the range; the bonus the next numbers along.
QList<DrawingRecord> Drawings(const GameRules& rules, int count)
{
    QList<DrawingRecord> drawings;
    QDate date(2024, 1, 2);
    const int range = rules.mainHigh - rules.mainLow + 1;
    // 2024-01-02 is a Tuesday, day 2 of Qt's week, so three days lead to Friday and four more to
    // the next Tuesday.
    for (int i = 0; i < count; ++i, date = date.addDays(date.dayOfWeek() == 2 ? 3 : 4)) {
        DrawingRecord drawing;
        drawing.GameDate = date;
        QList<int> taken;
        // The step cycles through 1 to 7, and a number met twice is skipped until enough distinct
        // ones are held. At 6/49+1same, drawing 6 steps by 7 and takes 7, 14, 21, 28, 35, 42, 49:
        // just the seven needed before the cycle comes round to 7 again. A shape with a shorter
        // cycle than it needs would loop for ever.
        for (int k = 0; taken.size() < rules.mainCount + (rules.bonusDrum == BonusDrum::Same ? 1 : 0); ++k) {
            const int n = rules.mainLow + (i + k * (i % 7 + 1)) % range;
            if (!taken.contains(n))
                taken.append(n);
        }
        for (int k = 0; k < rules.mainCount; ++k)
            drawing.main.push_back(taken[k]);
        // For a same-drum bonus the loop above took exactly one number more than the mains, so the
        // last one differs from all of them.
        if (rules.bonusDrum == BonusDrum::Same)
            drawing.bonus.push_back(taken.last());
        // A drum of its own may repeat a main number. At 2/12, drawing 7 gives 8 and then, wrapped
        // past 12, 1; the step of 5 keeps the pair distinct.
        for (int b = 0; rules.bonusDrum == BonusDrum::Separate && b < rules.bonusCount; ++b)
            drawing.bonus.push_back(rules.bonusLow + (i + b * 5) % (rules.bonusHigh - rules.bonusLow + 1));
        drawings.append(drawing);
    }
    return drawings;
}

} // namespace

class TestGameWindows : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyWindowTakesTheGame_data();
    void everyWindowTakesTheGame();

private:
    // Reads one column from top to bottom as the tree shows it. Two calls on an unchanged list
    // give texts that belong together row by row, which the checks below rely on.
    QStringList column(const char* list, int column) const
    {
        QStringList values;
        auto* tree = Child<QTreeWidget>(&m_app->mainWindow(), QString::fromLatin1(list));
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            values.append(tree->topLevelItem(i)->text(column));
        return values;
    }

    // The app is handed a pointer to this through m_overrides, so it lives in the test object and
    // outlasts the app of each row.
    test::ScriptedFileDialogs m_fileDialogs;
};

// The history file and the dialog override must be in place before startApp. The scripted dialogs
// are made anew so that no answer left from an earlier row is used.
void TestGameWindows::init()
{
    QVERIFY(writeHistory({fixture::Drawing("2024-01-02", 1, 2, 3, 4, 5, 6)}));
    m_fileDialogs = test::ScriptedFileDialogs();
    m_overrides.fileDialogs = &m_fileDialogs;
    QVERIFY(startApp());
}

void TestGameWindows::cleanup()
{
    stopApp();
}

void TestGameWindows::everyWindowTakesTheGame_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<QString>("bonusName");
    QTest::newRow("6/49 and a bonus from the same drum")
        << QStringLiteral("6/49+1same") << QStringLiteral("Bonus");
    QTest::newRow("5/50 and two Stars") << QStringLiteral("5/50+2/12") << QStringLiteral("Star");
}

void TestGameWindows::everyWindowTakesTheGame()
{
    QFETCH(QString, gameShape);
    QFETCH(QString, bonusName);
    const GameRules rules = Rules(gameShape, QStringLiteral("Other"), bonusName);
    const bool separate = rules.bonusDrum == BonusDrum::Separate;
    const QString file = path("other.mdb");
    // The era begins a day before the first drawing, so one set of rules covers all thirty.
    QVERIFY(HistoryStore::createHistory(file, GameEras({RuleEra{QDate(2024, 1, 1), rules}})));
    const QList<DrawingRecord> drawings = Drawings(rules, 30);
    QVERIFY(HistoryStore::forFile(file).appendDrawings(drawings));

    // Open History… names the file.
    m_fileDialogs.openAnswers << file;
    m_app->mainWindow().openHistoryAction()->trigger();
    QCOMPARE(m_app->store().databasePath(), QFileInfo(file).absoluteFilePath());
    LumoForm& window = m_app->mainWindow();
    QCOMPARE(window.ballCount(), rules.mainCount + rules.bonusCount);
    // The simulator plays the game opened.
    QVERIFY(m_app->simulator().rules().sameShape(rules));

    // Load History: every number of the game with the times the test drew it.
    QMap<int, int> mains, bonus;
    for (const DrawingRecord& d : drawings) {
        for (int n : d.main)
            ++mains[n];
        for (int n : d.bonus)
            ++bonus[n];
    }
    QTest::mouseClick(Child<QPushButton>(&window, QStringLiteral("History")), Qt::LeftButton);
    QTRY_COMPARE(Child<QLabel>(&window, QStringLiteral("Games"))->text(),
                 QStringLiteral("History Games: %1").arg(drawings.size()));
    const QStringList numbers = column("ListView1", 0), times = column("ListView1", 1);
    QCOMPARE(numbers.size(), rules.mainHigh - rules.mainLow + 1);
    // QMap::value gives 0 for a number never drawn, so such a number still needs its row, with a
    // count that reads as zero.
    for (int row = 0; row < numbers.size(); ++row)
        QVERIFY2(times[row].toInt() == mains.value(numbers[row].toInt()), qPrintable(numbers[row]));
    const QStringList bonusNumbers = column("ListView2", 0), bonusTimes = column("ListView2", 1);
    // A separate drum lists its own range, 12 rows at 2/12; a same-drum bonus can be any main
    // number, so its list is as long as the first one, 49 rows.
    QCOMPARE(bonusNumbers.size(), separate ? rules.bonusHigh - rules.bonusLow + 1 : numbers.size());
    for (int row = 0; row < bonusNumbers.size(); ++row)
        QCOMPARE(bonusTimes[row].toInt(), bonus.value(bonusNumbers[row].toInt()));
    QCOMPARE(Child<QTreeWidget>(&window, QStringLiteral("ListView2"))->headerItem()->text(0), bonusName);

    // The viewer shows the drawing of a number drawn once, every number of it.
    const auto once = std::find_if(mains.begin(), mains.end(), [](int drawn) { return drawn == 1; });
    // A number drawn once belongs to a single drawing, so there is no doubt which one the viewer
    // has to show. The search that follows cannot fail, since the counts came from these same
    // drawings.
    QVERIFY(once != mains.end());
    const DrawingRecord& shown = *std::find_if(drawings.begin(), drawings.end(), [&](const DrawingRecord& d) {
        return d.main.contains(once.key());
    });
    auto* list = Child<QTreeWidget>(&window, QStringLiteral("ListView1"));
    // The row is found by its place in the texts read earlier, which holds while the list keeps
    // its order.
    QTreeWidgetItem* item = list->topLevelItem(int(numbers.indexOf(QString::number(once.key()))));
    // The clicks go to a point of the viewport, so the row has to be scrolled into view before its
    // rectangle is taken.
    list->scrollToItem(item);
    const QPoint centre = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(window.drawingViewer());
    QStringList expected, seen;
    for (int n : shown.main)
        expected << QString::number(n);
    for (int n : shown.bonus)
        expected << QString::number(n);
    for (int k = 1; k <= expected.size(); ++k) {
        auto* number = window.drawingViewer()->findChild<QLineEdit*>(QStringLiteral("Number%1").arg(k));
        QVERIFY(number && number->isVisible());
        seen << number->text();
    }
    QCOMPARE(seen, expected);
    QTest::keyClick(window.drawingViewer(), Qt::Key_Escape);

    // My Tickets: the history's own book, its bonus column the game's.
    m_app->showTicketBook();
    frmTicketBook* book = m_app->ticketBookWindow();
    QVERIFY(book);
    QCOMPARE(book->windowTitle(), QStringLiteral("My Tickets — Other"));
    QCOMPARE(m_app->ticketBook().path(), HistoryTicketBookPath(file));
    QCOMPARE(m_app->ticketBook().rules(), rules);
    auto* tickets = book->findChild<QTableView*>(QStringLiteral("TicketTable"));
    QCOMPARE(tickets->model()->headerData(2, Qt::Horizontal).toString(), bonusName);
    book->close();

    // Filters: sums from the K lowest to the K highest numbers; bonus rows for a picked bonus.
    m_app->showFilters();
    QVERIFY(m_app->filtersWindow());
    // At 6/49 the sums run from 1+2+3+4+5+6 = 21 to 49+48+47+46+45+44 = 279; at 5/50 from 15 to
    // 240.
    int lowest = 0, highest = 0;
    for (int k = 0; k < rules.mainCount; ++k) {
        lowest += rules.mainLow + k;
        highest += rules.mainHigh - k;
    }
    auto* sum = m_app->filtersWindow()->findChild<QSpinBox*>(QStringLiteral("SumMin"));
    QCOMPARE(sum->minimum(), lowest);
    QCOMPARE(sum->maximum(), highest);
    // The bonus box exists for both games and is merely hidden for a same-drum bonus, so its
    // hidden flag is asked rather than whether it can be found.
    QCOMPARE(!m_app->filtersWindow()->findChild<QSpinBox*>(QStringLiteral("LumoBallMin"))->isHidden(),
             separate);
    QCOMPARE(m_app->filtersWindow()->filter().rules, rules);
    m_app->filtersWindow()->close();

    // Ticket Value: a row per outcome, mains met by bonus met.
    m_app->showTicketValue();
    QVERIFY(m_app->ticketValueWindow());
    // With a separate drum any count of mains goes with any count of bonuses: 6 * 3 = 18 rows at
    // 5/50+2/12. From the same drum a ticket holding all six mains has no number left to meet the
    // bonus, so 6/49+1same has 0 to 5 mains with or without it, and six alone: 13.
    const int outcomes = separate ? (rules.mainCount + 1) * (rules.bonusCount + 1) : 2 * rules.mainCount + 1;
    QCOMPARE(m_app->ticketValueWindow()->findChild<QTableWidget*>(QStringLiteral("ValueTable"))->rowCount(),
             outcomes);
    m_app->ticketValueWindow()->close();

    // Wheels: a button per number of the game; bonus numbers only where tickets pick them.
    m_app->showWheels();
    frmWheels* wheels = m_app->wheelsWindow();
    QVERIFY(wheels);
    QCOMPARE(wheels->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^PoolNumber_"))).size(),
             rules.mainHigh - rules.mainLow + 1);
    // Unlike in Filters, the bonus field is not there at all when tickets pick no bonus.
    QCOMPARE(wheels->findChild<QLineEdit*>(QStringLiteral("LumoBalls")) != nullptr, separate);
    wheels->close();
    QVERIFY(m_services->messages.shown.isEmpty());
}

QTEST_MAIN(TestGameWindows)
#include "test_game_windows.moc"
