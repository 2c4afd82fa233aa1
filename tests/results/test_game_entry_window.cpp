// The Enter Drawing Results window for games other than Lumoria: as many
// boxes as the era of the picked date draws, named for a screen reader, and a
// drawing stored only when it fits that era's rules.
#include "TestServices.h"
#include "results/frmEnterResults.h"
#include "results/frmSearchResults.h"
#include "store/HistoryStore.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

namespace {

// Builds the rules of one era from a shape such as "5/50+2/12". ReadGameShape answers with an
// empty text on success; any other answer aborts the program, because a misspelt shape is a
// mistake in the test data and not a result to report.
GameRules Rules(const char* gameShape, const char* bonusName = "Bonus")
{
    GameRules rules;
    if (!ReadGameShape(QString::fromLatin1(gameShape), rules).isEmpty())
        qFatal("bad game shape %s", gameShape);
    // The window title test expects this name after the dash.
    rules.gameName = QStringLiteral("Test Game");
    rules.bonusName = QString::fromLatin1(bonusName);
    return rules;
}

} // namespace

// Drives the real windows against a history file in a temporary folder. A test calls open() first,
// which creates the file, the store and the window; pick() and shownBoxes() then work on that
// window.
class TestGameEntryWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so no row sees the
    // drawings or messages of the one before.
    void init();
    void asksForTheNumbersOfTheEraOfTheDate_data();
    void asksForTheNumbersOfTheEraOfTheDate();
    void storesOnlyADrawingThatFitsItsEra_data();
    void storesOnlyADrawingThatFitsItsEra();
    void searchShowsTheDrawingsNumbersByName();

private:
    frmEnterResults* open(const GameEras& eras);
    void pick(QDate date);
    QList<QLineEdit*> shownBoxes() const;

    // An optional, so that emplace() can replace the folder for each row; replacing it removes the
    // old folder with its history file.
    std::optional<QTemporaryDir> m_folder;
    std::optional<HistoryStore> m_store;
    test::TestServices m_services;
    // A QPointer turns null when the window is destroyed, so init() may delete it again after a
    // test has already done so.
    QPointer<frmEnterResults> m_window;
};

void TestGameEntryWindow::init()
{
    // The old window goes first, because it was built on the store whose file lies in the folder
    // replaced next. On the first run the pointer is null and the delete does nothing.
    delete m_window;
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
    // The day is fixed, so the dates of June 2024 used below stay in the past whatever the
    // machine's clock says.
    m_services.clock.setToday(QDate(2024, 6, 30));
    m_services.messages.shown.clear();
}

// Creates a history with these eras and shows the entry window on it. Returns null if the file
// cannot be created, so callers wrap the call in QVERIFY.
frmEnterResults* TestGameEntryWindow::open(const GameEras& eras)
{
    const QString path = QDir(m_folder->path()).filePath(QStringLiteral("game.mdb"));
    if (!HistoryStore::createHistory(path, eras).ok())
        return nullptr;
    m_store.emplace(HistoryStore::forFile(path));
    m_window = new frmEnterResults(*m_store, m_services.services(), QUrl());
    m_window->show();
    return m_window;
}

// Chooses a date as a user would. setSelectedDate() does not emit clicked(), which comes from the
// mouse, so the signal is emitted by hand.
void TestGameEntryWindow::pick(QDate date)
{
    auto* calendar = m_window->findChild<QCalendarWidget*>();
    QVERIFY(calendar);
    calendar->setSelectedDate(date);
    Q_EMIT calendar->clicked(date);
}

// Collects the boxes in the order of their numbered names, Text1 first, so that index 0 is the
// first main number. isVisible() is true only while the window itself is shown, so this must
// follow open().
QList<QLineEdit*> TestGameEntryWindow::shownBoxes() const
{
    QList<QLineEdit*> boxes;
    for (int k = 1; k <= MaxMainCount + MaxBonusCount; ++k) {
        auto* box = m_window->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(k));
        if (box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

// The expected names are in box order, main numbers before bonus numbers.
void TestGameEntryWindow::asksForTheNumbersOfTheEraOfTheDate_data()
{
    QTest::addColumn<GameEras>("eras");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("names");
    const QStringList six{QStringLiteral("Ball 1"), QStringLiteral("Ball 2"), QStringLiteral("Ball 3"),
                          QStringLiteral("Ball 4"), QStringLiteral("Ball 5"), QStringLiteral("Ball 6")};
    // A single bonus carries its plain name, while the two stars of the next row are numbered. Six
    // balls and the bonus make seven boxes.
    QTest::newRow("6/49 with a same-drum bonus")
        << GameEras({{QDate(), Rules("6/49+1same")}}, true) << QDate(2024, 6, 25)
        << six + QStringList{QStringLiteral("Bonus")};
    QTest::newRow("5/50 with two stars")
        << GameEras({{QDate(), Rules("5/50+2/12", "Star")}}, true) << QDate(2024, 6, 25)
        << six.mid(0, 5) + QStringList{QStringLiteral("Star 1"), QStringLiteral("Star 2")};
    // One history with two eras: 2016-05-17 falls in the first and must show five boxes,
    // 2024-06-25 falls in the second and must show eight.
    const GameEras twoEras({{QDate(2010, 1, 1), Rules("5/39")}, {QDate(2020, 1, 1), Rules("7/35+1/20")}},
                           true);
    QTest::newRow("an era of five numbers") << twoEras << QDate(2016, 5, 17) << six.mid(0, 5);
    QTest::newRow("an era of seven and a bonus")
        << twoEras << QDate(2024, 6, 25)
        << six + QStringList{QStringLiteral("Ball 7"), QStringLiteral("Bonus")};
}

// Compares the accessible names of the visible boxes with the expected ones, so a box too many,
// one too few or a wrong order fails alike.
void TestGameEntryWindow::asksForTheNumbersOfTheEraOfTheDate()
{
    QFETCH(GameEras, eras);
    QFETCH(QDate, date);
    QFETCH(QStringList, names);
    QVERIFY(open(eras));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Enter Drawing Results - Test Game"));
    pick(date);
    QStringList heard;
    for (QLineEdit* box : shownBoxes())
        heard << box->accessibleName();
    QCOMPARE(heard, names);
    // Each box has its caption beside it, and they stand in one row, left to right.
    const QList<QLineEdit*> boxes = shownBoxes();
    for (int k = 1; k < boxes.size(); ++k)
        QVERIFY(boxes.at(k - 1)->geometry().right() < boxes.at(k)->geometry().left());
    // The last box must also end inside the window, or a game with many numbers would have boxes
    // cut off at the edge.
    QVERIFY(boxes.constLast()->geometry().right() < m_window->width());
}

// The typed texts are in box order, with the bonus last. An empty refusal means that the drawing
// must be stored.
void TestGameEntryWindow::storesOnlyADrawingThatFitsItsEra_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("refusal");
    // 5 of 39 until 2020-01-01, then 7 of 35 and a bonus of 1 to 20.
    QTest::newRow("old era") << QDate(2016, 5, 17)
                             << QStringList{QStringLiteral("39"), QStringLiteral("1"), QStringLiteral("2"),
                                            QStringLiteral("3"), QStringLiteral("4")}
                             << QString();
    // 35 and 20 are the highest numbers of this era, so the row proves that both limits are
    // included. The highest comes first to show that the typed order is kept.
    QTest::newRow("new era") << QDate(2024, 6, 25)
                             << QStringList{QStringLiteral("35"), QStringLiteral("1"), QStringLiteral("2"),
                                            QStringLiteral("3"),  QStringLiteral("4"), QStringLiteral("5"),
                                            QStringLiteral("6"),  QStringLiteral("20")}
                             << QString();
    // 39 was allowed in the old era, so it is refused here only if the limits follow the picked
    // date.
    QTest::newRow("39 in the new era")
        << QDate(2024, 6, 25)
        << QStringList{QStringLiteral("39"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                       QStringLiteral("4"),  QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("20")}
        << QStringLiteral("39 is above 35, the highest main number for drawings from 2020-01-01 on.");
    // The main numbers all fit, so the refusal must come from the bonus, and it uses the game's
    // name for it.
    QTest::newRow("bonus 21") << QDate(2024, 6, 25)
                              << QStringList{QStringLiteral("35"), QStringLiteral("1"), QStringLiteral("2"),
                                             QStringLiteral("3"),  QStringLiteral("4"), QStringLiteral("5"),
                                             QStringLiteral("6"),  QStringLiteral("21")}
                              << QStringLiteral(
                                     "21 is above 20, the highest Bonus for drawings from 2020-01-01 on.");
}

// Types a drawing, presses the button and then reads the store itself, so the outcome does not
// rest on what the window claims.
void TestGameEntryWindow::storesOnlyADrawingThatFitsItsEra()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, typed);
    QFETCH(QString, refusal);
    QVERIFY(
        open(GameEras({{QDate(2010, 1, 1), Rules("5/39")}, {QDate(2020, 1, 1), Rules("7/35+1/20")}}, true)));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_services.messages.answers = {MessageService::Answer::No};
    pick(date);
    const QList<QLineEdit*> boxes = shownBoxes();
    // Checked before the loop, which would otherwise read past the end of the shorter list.
    QCOMPARE(boxes.size(), typed.size());
    for (int k = 0; k < boxes.size(); ++k)
        boxes.at(k)->setText(typed.at(k));
    auto* enter = m_window->findChild<QPushButton*>(QStringLiteral("UpdateDB"));
    QVERIFY(enter && enter->isEnabled());
    QTest::mouseClick(enter, Qt::LeftButton);

    const auto stored = m_store->ReadDrawings();
    QVERIFY(stored.ok());
    if (refusal.isEmpty()) {
        QCOMPARE(stored->size(), 1);
        DrawingRecord expected;
        expected.GameDate = date;
        // The same boundary as in the eras above: 2020-01-01 itself already belongs to the second.
        // Binding the temporary to a const reference keeps it alive to the end of the block.
        const GameRules& rules = date < QDate(2020, 1, 1) ? Rules("5/39") : Rules("7/35+1/20");
        for (int k = 0; k < rules.mainCount; ++k)
            expected.main.push_back(typed.at(k).toInt());
        // Bonus numbers follow the main ones in the typed list: with seven main numbers the bonus
        // is at index 7.
        for (int k = 0; k < rules.bonusCount; ++k)
            expected.bonus.push_back(typed.at(rules.mainCount + k).toInt());
        QCOMPARE(stored->constFirst(), expected);
    } else {
        QVERIFY(stored->isEmpty());
        QCOMPARE(m_services.messages.lastText(), refusal);
        // The refused box has the focus, its text kept for retyping.
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(boxes.at(refusal.startsWith(QLatin1String("21")) ? 7 : 0)));
    }
}

// Stores a drawing directly through the store, then looks it up in the search window and reads the
// names of its number boxes.
void TestGameEntryWindow::searchShowsTheDrawingsNumbersByName()
{
    // Two stars, drawn on Wednesdays and Saturdays.
    GameRules rules = Rules("5/50+2/12", "Star");
    QVERIFY(ReadDrawDays(QStringLiteral("wed,sat"), rules.drawDays).isEmpty());
    // The entry window is opened here just for the history and store that open() sets up; it is
    // deleted before the search begins.
    QVERIFY(open(GameEras({{QDate(), rules}}, true)));
    DrawingRecord drawing;
    drawing.GameDate = QDate(2024, 6, 26);
    for (int n : {50, 7, 21, 3, 44})
        drawing.main.push_back(n);
    for (int n : {12, 1})
        drawing.bonus.push_back(n);
    QVERIFY(m_store->AppendDrawing(drawing).ok());
    delete m_window;

    QPointer<frmSearchResults> search = new frmSearchResults(*m_store, m_services.services());
    search->show();
    QVERIFY(QTest::qWaitForWindowExposed(search));
    auto* calendar = search->findChild<QCalendarWidget*>();
    calendar->setSelectedDate(drawing.GameDate);
    Q_EMIT calendar->clicked(drawing.GameDate);
    // A Wednesday is a drawing day of this game.
    QVERIFY(m_services.messages.shown.isEmpty());
    auto* get = search->findChild<QPushButton*>(QStringLiteral("SearchDB"));
    QVERIFY(get && get->isEnabled());
    QTest::mouseClick(get, Qt::LeftButton);
    QStringList heard;
    // Five main numbers and two stars fill Number1 to Number7.
    for (int k = 1; k <= 7; ++k) {
        auto* number = search->findChild<QLineEdit*>(QStringLiteral("Number%1").arg(k));
        QVERIFY(number && number->isVisible());
        heard << number->accessibleName();
    }
    // The numbers appear in stored order, not sorted: 50 stays first and star 12 stands before
    // star 1. The outer parentheses keep the commas in the braces from splitting the macro's
    // arguments.
    QCOMPARE(heard, (QStringList{QStringLiteral("Ball 1: 50"), QStringLiteral("Ball 2: 7"),
                                 QStringLiteral("Ball 3: 21"), QStringLiteral("Ball 4: 3"),
                                 QStringLiteral("Ball 5: 44"), QStringLiteral("Star 1: 12"),
                                 QStringLiteral("Star 2: 1")}));
    // Lumoria's six balls are not shown for this game.
    QVERIFY(!search->findChild<QLineEdit*>(QStringLiteral("Text1"))->isVisible());
    delete search;
}

// Widgets need a QApplication, which this macro creates. The moc file is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestGameEntryWindow)
#include "test_game_entry_window.moc"
