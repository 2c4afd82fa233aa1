// The Analysis window, opened from the main window and driven by objectName:
// its charts and tables, saving and copying, the fairness verdicts, the ticket
// check, the backtest on its worker thread, and how it follows the history.
#include "AnalysisFixtures.h"
#include "AppFixture.h"
#include "HistoryFileChecks.h"
#include "analysis/AnalysisTables.h"
#include "analysis/ChartPanel.h"
#include "platform/QtServices.h"
#include "shell/LumoriaApp.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <memory>

using namespace lumo;

namespace {

// A backtest runs on worker threads; under a sanitizer on a busy machine it can
// take far longer than QTRY's five seconds, so waiting for it is bounded
// generously instead: the check is that it ends, not how fast.
constexpr int BacktestEndsWithinMs = 120000;

// The app's clock is set to this day in makeApp, so what the app takes from that clock does not
// change with the day the tests run.
const QDate Today(2026, 12, 15);

// Finds a widget by type and objectName. It ends the whole run when there is none, so callers use
// the result without a null check, and a renamed widget shows up as its missing name, not as a
// crash further on.
template <typename T> T* Child(QWidget* window, const QString& name)
{
    // findChild searches the whole tree below the window, so widgets deep inside a tab are found.
    // A widget with the right name but another type counts as missing.
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qFatal("%s has no child named %s", qPrintable(window->objectName()), qPrintable(name));
    return widget;
}

// Reads the display role, so comparing cells checks the formatting the model gives as well as the
// figures.
QString Cell(QTableView* table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// Takes the number of columns from the model, so a table with a column too many or too few fails
// the comparison instead of being cut to fit.
QStringList Row(QTableView* table, int row)
{
    QStringList cells;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        cells.append(Cell(table, row, column));
    return cells;
}

// The tables' rows, for comparing with what the analysis library computes.
QList<QStringList> Rows(QTableView* table)
{
    QList<QStringList> rows;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        rows.append(Row(table, row));
    return rows;
}

} // namespace

// QtTest runs init before and cleanup after every test function and every data row, so each starts
// with a fresh app over 160 drawings. Tests that need another history call makeApp again with
// their own. The expected figures come from calling the analysis library on the same drawings, not
// from numbers written down here.
class TestAnalysisWindow : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void oneWindowFromMenuAndShortcut();
    // A slot ending in _data is not a test itself. QtTest calls it to fill a table, then runs the
    // slot of the same name once for each row.
    void noHistoryIsSaid_data();
    void noHistoryIsSaid();
    void followsTheMainWindowsHistory();
    void timesDrawnChartAndTable();
    void sinceLastDrawnChartAndTable();
    void saveAndCopy_data();
    void saveAndCopy();
    void chartNeverSavedOverTheHistory();
    void fairnessVerdicts();
    void ticketCheck();
    void refusedTicket_data();
    void refusedTicket();
    void backtestMatchesTheLibrary();
    void backtestRefusesABadSeed();
    void nothingToBacktest();
    void boxesStandOverTheWindowTheyBelongTo();
    void altCGoesToTheFirstTicketBox();
    void chartsFollowTheDarkPalette();
    void countAxisShowsTheBand();
    void fitsASmallScreen();
    void backtestCancels();

private:
    // Opens the window the way a user does, by shortcut. The result can be null, so tests check it
    // before using it.
    frmAnalysis* open();
    void makeApp(const QList<DrawingRecord>& drawings);
    // Prepared anew from the drawings written to disk, so expected figures do not depend on what
    // the window holds.
    UsableHistory fixtureHistory() const { return PrepareHistory(m_drawings); }

    // The app gets a pointer to this member through m_overrides, so it has to stay at this address
    // for as long as the app runs.
    test::ScriptedFileDialogs m_fileDialogs;
    // The drawings given to the latest makeApp. Drawings a test appends to the store afterwards
    // are not in here.
    QList<DrawingRecord> m_drawings;
};

void TestAnalysisWindow::init()
{
    // Assigning a new value clears the scripted answers and the recorded questions of the previous
    // test while the object keeps its address.
    m_fileDialogs = test::ScriptedFileDialogs();
    // 160 drawings are enough for the backtest, which starts at the 100th and so has 160 - 99 = 61
    // to replay.
    makeApp(test::RandomDrawings(160, 31));
}

// Writes the history and starts the app over it. The history, clock, settings and dialogs are all
// in place before startApp, so the app has them from its first step.
void TestAnalysisWindow::makeApp(const QList<DrawingRecord>& drawings)
{
    m_drawings = drawings;
    QVERIFY(writeHistory(drawings));
    m_services->clock.setToday(Today);
    m_settings.helpPage = path("nyqvhelp.htm");
    m_overrides.fileDialogs = &m_fileDialogs;
    QVERIFY(startApp());
}

// QtTest calls this after a failed test too, so a failure does not leave its app running into the
// next one.
void TestAnalysisWindow::cleanup()
{
    stopApp();
}

// Goes through Ctrl+N on the main window. Problems are only warned about because QVERIFY returns
// without a value, which a function returning a pointer cannot do; the caller's own checks then
// fail.
frmAnalysis* TestAnalysisWindow::open()
{
    // Qt matches a window's shortcuts only while that window is active, so the key press has to
    // wait for this.
    m_app->mainWindow().activateWindow();
    if (!QTest::qWaitForWindowActive(&m_app->mainWindow()))
        qWarning("the main window did not become active");
    QTest::keyClick(&m_app->mainWindow(), Qt::Key_N, Qt::ControlModifier);
    frmAnalysis* window = m_app->analysisWindow();
    // A null window is passed on as it is, for the caller to report.
    if (window && !QTest::qWaitForWindowExposed(window))
        qWarning("the Analysis window was not shown");
    return window;
}

void TestAnalysisWindow::oneWindowFromMenuAndShortcut()
{
    frmAnalysis* window = open();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Analysis - Lumoria"));
    QCOMPARE(m_app->mainWindow().analysisAction()->text(), QStringLiteral("&Analysis…"));
    // The menu action is tried while the window is already open, and so is the shortcut just
    // after; both have to lead to the same window and not make a second one.
    m_app->mainWindow().analysisAction()->trigger();
    QCOMPARE(m_app->analysisWindow(), window);
    QCOMPARE(open(), window);

    // Resizable, with every tab the user can reach by keyboard.
    QVERIFY(window->minimumSize() != window->maximumSize());
    auto* tabs = Child<QTabWidget>(window, QStringLiteral("Tabs"));
    QStringList names;
    // tabText still holds the & that marks the keyboard letter, so it is taken out before
    // comparing.
    for (int i = 0; i < tabs->count(); ++i)
        names.append(tabs->tabText(i).remove(QLatin1Char('&')));
    // The order matters to the other tests as well, which choose tabs by index: 1 is Since Last
    // Drawn, 2 Fairness, 3 Ticket Check and 4 Backtest.
    QCOMPARE(names, (QStringList{QStringLiteral("Times Drawn"), QStringLiteral("Since Last Drawn"),
                                 QStringLiteral("Fairness"), QStringLiteral("Ticket Check"),
                                 QStringLiteral("Backtest")}));

    // Esc closes it; the next opening is a new window.
    QPointer<frmAnalysis> closed = window;
    // The key press is sent only once the window is active, as a user's Esc would be.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    // The QPointer turns null when the window is destroyed, not just hidden. That may happen in a
    // later pass of the event loop, hence the waiting.
    QTRY_VERIFY(!closed);
    // The pointer is not compared with the old one, since a new window may be given the same
    // address.
    frmAnalysis* again = open();
    QVERIFY(again);
    QVERIFY(m_services->messages.shown.isEmpty());
}

// Tells an empty history from an unreadable one: both show the same page but with different words.
void TestAnalysisWindow::noHistoryIsSaid_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("said");
    QTest::newRow("no drawings") << true << QStringLiteral("The history holds no drawings");
    QTest::newRow("no file") << false << QStringLiteral("The history could not be read");
}

void TestAnalysisWindow::noHistoryIsSaid()
{
    QFETCH(bool, fileExists);
    QFETCH(QString, said);
    makeApp({});
    // The file is removed after the app has started, so it is the opening of the Analysis window
    // that meets the missing file.
    if (!fileExists)
        QVERIFY(QFile::remove(path("NY-Lumo.mdb")));
    frmAnalysis* window = open();
    QVERIFY(window);
    auto* pages = Child<QStackedWidget>(window, QStringLiteral("Pages"));
    // The page shown is itself the label with the message, which is why the same name is looked up
    // as a QLabel next.
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("NoHistory"));
    const QString text = Child<QLabel>(window, QStringLiteral("NoHistory"))->text();
    QVERIFY2(text.startsWith(said), qPrintable(text));
    // The tabs exist even without a history, or Child would end the run here; they are only on the
    // page that is not shown.
    QVERIFY(!Child<QTabWidget>(window, QStringLiteral("Tabs"))->isVisible());
}

// Walks through the two sources of the window's history: the store while the main window has
// loaded nothing, and the main window's latest load from then on.
void TestAnalysisWindow::followsTheMainWindowsHistory()
{
    // Looks the label up again on each call, so it works for the reopened window too.
    const auto summary = [](frmAnalysis* window) {
        return Child<QLabel>(window, QStringLiteral("Summary"))->text();
    };
    // Before any load the window reads the store itself.
    frmAnalysis* window = open();
    QVERIFY(window);
    QVERIFY2(summary(window).startsWith(QLatin1String("160 drawings from ")), qPrintable(summary(window)));

    // A load of the main window (here after a drawing was stored) refreshes it.
    const DrawingRecord added{m_drawings.constLast().GameDate.addDays(7), 1, 2, 3, 4, 5, 6};
    // The new drawing is a week after the last one, so it is also the last by date in the
    // refreshed history, as checked below.
    QVERIFY(m_app->store().AppendDrawing(added).ok());
    // Clicking History makes the main window load, and the open Analysis window has to follow
    // without being opened again.
    QTest::mouseClick(m_app->mainWindow().commandButton(MainCommand::History), Qt::LeftButton);
    QVERIFY2(summary(window).startsWith(QLatin1String("161 drawings from ")), qPrintable(summary(window)));
    QCOMPARE(window->history().drawings.constLast(), added);

    // Once the main window has loaded, the window shows that load, not the store as it is now.
    window->close();
    // The store now holds 162 drawings but the main window has not loaded again, so the reopened
    // window still has to say 161.
    QVERIFY(m_app->store().AppendDrawing({added.GameDate.addDays(3), 7, 8, 9, 10, 11, 12}).ok());
    frmAnalysis* again = open();
    QVERIFY(again);
    QVERIFY2(summary(again).startsWith(QLatin1String("161 drawings from ")), qPrintable(summary(again)));
}

void TestAnalysisWindow::timesDrawnChartAndTable()
{
    frmAnalysis* window = open();
    QVERIFY(window);
    const UsableHistory history = fixtureHistory();
    // What the chart should show, computed by the library from the same drawings.
    const NumberFigures main = ComputeNumberFigures(history, BallKind::Main);

    ChartPanel* panel = window->chartPanel(QStringLiteral("TimesDrawnMain"));
    QVERIFY(panel);
    QChart* chart = panel->chartView()->chart();
    QCOMPARE(chart->title(), QStringLiteral("Times drawn: Main numbers"));
    QStackedBarSeries* bars = nullptr;
    QLineSeries* expected = nullptr;
    QAreaSeries* band = nullptr;
    // The series are told apart by type, so their order in the chart does not matter. One that is
    // missing leaves its pointer null, which the check after the loop catches.
    for (QAbstractSeries* series : chart->series()) {
        if (auto* b = qobject_cast<QStackedBarSeries*>(series))
            bars = b;
        else if (auto* l = qobject_cast<QLineSeries*>(series))
            expected = l;
        else if (auto* a = qobject_cast<QAreaSeries*>(series))
            band = a;
    }
    QVERIFY(bars && expected && band);
    QCOMPARE(bars->barSets().size(), 2);
    // Every number's count stands in exactly one of the two sets: within or outside the band.
    for (int n = 1; n <= 56; ++n) {
        // The arrays start at 0 while the balls start at 1, so ball 1 is at index 0 and ball 56 at
        // index 55.
        const NumberFigure& figure = main.numbers[n - 1];
        const qreal within = bars->barSets()[0]->at(n - 1);
        const qreal outside = bars->barSets()[1]->at(n - 1);
        // With a count of 20 inside the band the sets hold 20 and 0; outside it they hold 0 and
        // 20. The sum is the count either way.
        QCOMPARE(within + outside, qreal(figure.count));
        // A number that was never drawn has 0 in both sets even when it lies outside the band, so
        // the count has to be tested as well.
        QCOMPARE(outside != 0, main.outsideBand(figure) && figure.count != 0);
    }
    QCOMPARE(expected->at(0).y(), main.expectedCount);
    QCOMPARE(band->upperSeries()->at(0).y(), main.highBand());
    // The lower edge of the band can come out below 0, but a count cannot, so the chart stops it
    // at 0.
    QCOMPARE(band->lowerSeries()->at(0).y(), std::max(0.0, main.lowBand()));

    // The same figures as a table, named for screen readers.
    QTableView* table = panel->tableView();
    QCOMPARE(Rows(table), TimesDrawnTable(main).rows);
    QVERIFY(!table->accessibleName().isEmpty());
    QVERIFY(
        panel->chartView()->accessibleDescription().startsWith(QLatin1String("Times drawn, main numbers")));

    ChartPanel* bonus = window->chartPanel(QStringLiteral("TimesDrawnBonus"));
    // One row for each Lumo Ball number from 1 to 52.
    QCOMPARE(bonus->tableView()->model()->rowCount(), 52);
    QCOMPARE(bonus->chartView()->chart()->title(), QStringLiteral("Times drawn: Lumo Ball"));
}

void TestAnalysisWindow::sinceLastDrawnChartAndTable()
{
    frmAnalysis* window = open();
    QVERIFY(window);
    // A tab is made when it is first shown.
    QVERIFY(!window->chartPanel(QStringLiteral("GapBonus")));
    auto* tabs = Child<QTabWidget>(window, QStringLiteral("Tabs"));
    // Choosing the tab makes its panels at once, so the panel that was null before can be asked
    // for right after.
    tabs->setCurrentIndex(1);
    ChartPanel* panel = window->chartPanel(QStringLiteral("GapBonus"));
    QVERIFY(panel);
    const NumberFigures bonus = ComputeNumberFigures(fixtureHistory(), BallKind::Bonus);
    QCOMPARE(Rows(panel->tableView()), GapTable(bonus).rows);
    QCOMPARE(panel->chartView()->chart()->title(), QStringLiteral("Drawings since last drawn: Lumo Ball"));
    // The text for the clipboard comes from the same figures as the table, so both are checked
    // against one result.
    QCOMPARE(panel->csv(), GapsCsv(bonus));
    QCOMPARE(Child<QLabel>(window, QStringLiteral("GapNote"))->text(), GapNote());
    // The label is compared with GapNote itself, which would pass with any wording. This checks
    // that the wording still warns against reading a long gap as a sign.
    QVERIFY(GapNote().contains(QLatin1String("does not make a number more likely")));
}

// Each row scripts one answer of the save dialog. The ending of the name decides the format; a
// name without one gets the ending of the chosen type, or .png if no type is known. Another ending
// is refused, even with PNG chosen.
void TestAnalysisWindow::saveAndCopy_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("filter");  // the type chosen in the dialog
    QTest::addColumn<QString>("written"); // empty: nothing
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("warned");

    const QString png = ChartPanel::PngFilter;
    const QString svg = ChartPanel::SvgFilter;
    QTest::newRow("png") << QStringLiteral("times.png") << png << QStringLiteral("times.png")
                         << QByteArray("png") << false;
    QTest::newRow("svg") << QStringLiteral("times.svg") << svg << QStringLiteral("times.svg")
                         << QByteArray("svg") << false;
    QTest::newRow("no ending, PNG chosen")
        << QStringLiteral("times") << png << QStringLiteral("times.png") << QByteArray("png") << false;
    QTest::newRow("no ending, SVG chosen")
        << QStringLiteral("times") << svg << QStringLiteral("times.svg") << QByteArray("svg") << false;
    QTest::newRow("no ending, no type known")
        << QStringLiteral("times") << QString() << QStringLiteral("times.png") << QByteArray("png") << false;
    QTest::newRow("another ending") << QStringLiteral("times.jpg") << png << QString() << QByteArray()
                                    << true;
    // The name is fine here but its folder does not exist, so it is the writing that fails and has
    // to be reported.
    QTest::newRow("folder missing") << QStringLiteral("nowhere/times.png") << png << QString() << QByteArray()
                                    << true;
    // An empty answer stands for a cancelled dialog: nothing is written and, unlike a failure,
    // nothing is said.
    QTest::newRow("cancelled") << QString() << png << QString() << QByteArray() << false;
}

void TestAnalysisWindow::saveAndCopy()
{
    QFETCH(QString, answer);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    QFETCH(bool, warned);
    frmAnalysis* window = open();
    QVERIFY(window);
    // Listed after the window is open, so files made while the app started are not taken for
    // something the save wrote.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::Files);
    // filePath of an empty name would give the folder itself, so a cancelled dialog is passed on
    // as an empty string instead.
    m_fileDialogs.saveAnswers = {answer.isEmpty() ? QString() : m_dir->filePath(answer)};
    m_fileDialogs.saveFilters = {filter};
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("TimesDrawnMainSave")), Qt::LeftButton);
    // The whole list is compared, so a second dialog would fail the test too.
    QCOMPARE(m_fileDialogs.asked, QStringList{QStringLiteral("Save Chart")});
    // The dialog and its errors belong to the Analysis window, not the main window.
    QCOMPARE(m_fileDialogs.windows, QList<QObject*>{window});
    QCOMPARE(m_services->messages.shown.size(), warned ? 1 : 0);
    if (warned)
        QCOMPARE(m_services->messages.shown.first().window, window);

    QStringList after = QDir(m_dir->path()).entryList(QDir::Files);
    if (written.isEmpty()) {
        QCOMPARE(after, before);
    } else {
        // Opened under the expected name, which also proves that a missing ending was added.
        QFile file(m_dir->filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (format == "svg") {
            // The title has to be found as plain text in the SVG, so the chart is not just a
            // picture wrapped in one.
            QVERIFY(bytes.contains("<svg"));
            QVERIFY(bytes.contains("Times drawn: Main numbers"));
        } else {
            // Naming the format makes data of another kind fail to load, whatever the file is
            // called.
            const QImage image = QImage::fromData(bytes, "PNG");
            QVERIFY(!image.isNull());
            QVERIFY(image.width() >= 280 && image.height() >= 200);
        }
        QVERIFY2(Child<QLabel>(window, QStringLiteral("Status"))->text().startsWith(QLatin1String("Saved")),
                 qPrintable(Child<QLabel>(window, QStringLiteral("Status"))->text()));
    }

    // Emptied first, so text left over from an earlier row cannot pass for a copy.
    QGuiApplication::clipboard()->clear();
    // Copies the other chart of the tab, and does so on every row, so copying is also tried after
    // a refused or cancelled save.
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("TimesDrawnBonusCopy")), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             TimesDrawnCsv(ComputeNumberFigures(fixtureHistory(), BallKind::Bonus)));
}

// The history is reached through a link with a name that is fine for a chart. The ending gives no
// reason to refuse, so the save has to notice what the file holds.
void TestAnalysisWindow::chartNeverSavedOverTheHistory()
{
    frmAnalysis* window = open();
    QVERIFY(window);
    const QByteArray history = testing::FileBytes(path("NY-Lumo.mdb"));
    QVERIFY(QFile::link(path("NY-Lumo.mdb"), path("chart.png")));
    m_fileDialogs.saveAnswers = {path("chart.png")};
    m_fileDialogs.saveFilters = {ChartPanel::PngFilter};
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("TimesDrawnMainSave")), Qt::LeftButton);
    QCOMPARE(m_services->messages.shown.size(), 1);
    QVERIFY2(m_services->messages.lastText().contains(QStringLiteral("is a database")),
             qPrintable(m_services->messages.lastText()));
    // A warning alone is not enough: the history has to be the same byte for byte.
    QCOMPARE(testing::FileBytes(path("NY-Lumo.mdb")), history);
}

void TestAnalysisWindow::fairnessVerdicts()
{
    frmAnalysis* window = open();
    QVERIFY(window);
    Child<QTabWidget>(window, QStringLiteral("Tabs"))->setCurrentIndex(2);
    const UsableHistory history = fixtureHistory();
    // Both verdicts rest on the figures of the Times Drawn tab, one test for the main numbers and
    // one for the Lumo Ball.
    const ChiSquareTest main = FairnessTest(ComputeNumberFigures(history, BallKind::Main));
    const ChiSquareTest bonus = FairnessTest(ComputeNumberFigures(history, BallKind::Bonus));
    QCOMPARE(Child<QLabel>(window, QStringLiteral("MainVerdict"))->text(),
             FairnessSentence(BallKind::Main, main));
    QCOMPARE(Child<QLabel>(window, QStringLiteral("BonusVerdict"))->text(),
             FairnessSentence(BallKind::Bonus, bonus));
    QCOMPARE(Rows(Child<QTableView>(window, QStringLiteral("FairnessTable"))),
             FairnessTable(main, bonus).rows);
}

void TestAnalysisWindow::ticketCheck()
{
    frmAnalysis* window = open();
    QVERIFY(window);
    Child<QTabWidget>(window, QStringLiteral("Tabs"))->setCurrentIndex(3);
    // The first stored drawing as a ticket meets it in full at least once.
    const DrawingRecord& first = m_drawings.constFirst();
    // In the order of the boxes: Text1 to Text5 take the main numbers and Text6 the Lumo Ball.
    const QList<int> numbers{first.main.value(0), first.main.value(1), first.main.value(2),
                             first.main.value(3), first.main.value(4), first.bonus.value(0)};
    for (int i = 0; i < 6; ++i) {
        auto* box = Child<QLineEdit>(window, QStringLiteral("Text%1").arg(i + 1));
        QVERIFY(!box->accessibleName().isEmpty());
        // Typed key by key, not set as text, so the boxes handle the input as they would from a
        // user.
        QTest::keyClicks(box, QString::number(numbers[i]));
    }
    // Return in the last box has to start the check; the button is not clicked in this test.
    QTest::keyClick(Child<QLineEdit>(window, QStringLiteral("Text6")), Qt::Key_Return);
    QVERIFY(m_services->messages.shown.isEmpty());

    const TicketReport report =
        CheckTicket(fixtureHistory(), Pick{{first.main.value(0), first.main.value(1), first.main.value(2),
                                            first.main.value(3), first.main.value(4)},
                                           {first.bonus.value(0)}});
    // Index 0 counts the drawings the ticket meets in full. It is at least 1, as the ticket was
    // taken from one of them.
    QVERIFY(report.counts[0] >= 1);
    QCOMPARE(Rows(Child<QTableView>(window, QStringLiteral("TicketOutcomes"))),
             TicketOutcomeTable(report).rows);
    QCOMPARE(Rows(Child<QTableView>(window, QStringLiteral("TicketHits"))), TicketHitsTable(report).rows);
    QCOMPARE(Child<QLabel>(window, QStringLiteral("TicketSummary"))->text(), TicketSummary(report));
}

void TestAnalysisWindow::refusedTicket_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // split keeps empty parts, so "1|2|3|4|5|" gives six texts with the last one empty, one for
    // each box.
    const auto texts = [](const char* line) { return QString::fromLatin1(line).split(QLatin1Char('|')); };
    QTest::newRow("ball 2 too high") << texts("1|57|3|4|5|6")
                                     << QStringLiteral("Ball # 2:  Only Numbers from 1 - 56 are allowed!")
                                     << QStringLiteral("Text2");
    QTest::newRow("Lumo Ball empty") << texts("1|2|3|4|5|")
                                     << QStringLiteral(
                                            "Lumo Ball: Only Lumo Ball Numbers from 1 - 52 are allowed!")
                                     << QStringLiteral("Text6");
    // The first and fifth boxes are both 9. Each is valid by itself, so no box is given the focus
    // and it stays on the button.
    QTest::newRow("duplicate") << texts("9|2|3|4|9|6")
                               << QStringLiteral("You entered a duplicate number - please correct the error")
                               << QStringLiteral("CheckTicket");
}

void TestAnalysisWindow::refusedTicket()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    frmAnalysis* window = open();
    QVERIFY(window);
    Child<QTabWidget>(window, QStringLiteral("Tabs"))->setCurrentIndex(3);
    for (int i = 0; i < 6; ++i)
        QTest::keyClicks(Child<QLineEdit>(window, QStringLiteral("Text%1").arg(i + 1)), texts[i]);
    auto* check = Child<QPushButton>(window, QStringLiteral("CheckTicket"));
    // Set by hand because a click does not give a button the focus on every platform, and the
    // duplicate row expects to find it there.
    check->setFocus();
    QTest::mouseClick(check, Qt::LeftButton);
    // Comparing the full list also checks that just one message was shown.
    QCOMPARE(m_services->messages.texts(), QStringList{message});
    QCOMPARE(m_services->messages.shown.first().title, QStringLiteral("Lumoria"));
    QCOMPARE(m_services->messages.shown.first().window, window);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // A refused ticket leaves no results behind in the table.
    QCOMPARE(Child<QTableView>(window, QStringLiteral("TicketOutcomes"))->model()->rowCount(), 0);
}

// Runs the backtest in the window and again directly through the library with the same tickets and
// seed, then compares the two. This works because equal options give equal tickets.
void TestAnalysisWindow::backtestMatchesTheLibrary()
{
    frmAnalysis* window = open();
    QVERIFY(window);
    Child<QTabWidget>(window, QStringLiteral("Tabs"))->setCurrentIndex(4);
    const UsableHistory history = fixtureHistory();
    // The start offered is the 100th drawing by date, as on the command line,
    // and the window says how many drawings it replays: 61 of 160.
    auto* from = Child<QDateEdit>(window, QStringLiteral("From"));
    // A QDateEdit can show a special text in place of its minimum date, and this one says "100th
    // drawing". The offered date therefore has to be the minimum for that text to appear.
    QCOMPARE(from->date(), from->minimumDate());
    QCOMPARE(from->text(), QStringLiteral("100th drawing"));
    auto* status = Child<QLabel>(window, QStringLiteral("BacktestStatus"));
    QVERIFY2(status->text().startsWith(QLatin1String("Press Run to replay both methods over 61 drawings")),
             qPrintable(status->text()));
    Child<QSpinBox>(window, QStringLiteral("Tickets"))->setValue(7);
    // The box takes hexadecimal: 0x2a is 2 × 16 + 10 = 42, the seed given to the library below.
    Child<QLineEdit>(window, QStringLiteral("Seed"))->setText(QStringLiteral("0x2a"));
    auto* run = Child<QPushButton>(window, QStringLiteral("RunBacktest"));
    QTest::mouseClick(run, Qt::LeftButton);
    // Run is disabled while the job works, so its being enabled again marks the end.
    QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), BacktestEndsWithinMs);
    QVERIFY(!Child<QPushButton>(window, QStringLiteral("CancelBacktest"))->isEnabled());

    BacktestOptions options;
    options.ticketsPerDrawing = 7;
    options.seed = 42;
    options.method = PickMethod::Quick;
    // Both methods share one options object; only the method is changed between the two calls.
    const BacktestResult quick = RunBacktest(history, options);
    options.method = PickMethod::Super;
    const BacktestResult super = RunBacktest(history, options);
    // 160 - 99 = 61 drawings with 7 tickets each make 427.
    QCOMPARE(quick.tickets, 61 * 7);
    // Without redraws the sentence about them, checked further down, would have nothing to report.
    QVERIFY(super.fit.redraws > 0);
    QCOMPARE(Rows(Child<QTableView>(window, QStringLiteral("BacktestTable"))),
             BacktestTable(quick, super).rows);
    QCOMPARE(Child<QLabel>(window, QStringLiteral("QuickFit"))->text(), BacktestFitSentence(quick));
    QCOMPARE(Child<QLabel>(window, QStringLiteral("SuperFit"))->text(), BacktestFitSentence(super));
    QVERIFY2(BacktestFitSentence(super).contains(QStringLiteral(" random redraws of the drawings")),
             qPrintable(BacktestFitSentence(super)));
    auto* progress = Child<QProgressBar>(window, QStringLiteral("BacktestProgress"));
    QCOMPARE(progress->value(), progress->maximum());

    // A later start date tests fewer drawings.
    from->setDate(history.drawings[150].GameDate);
    // Index 150 is the 151st drawing, so 151 to 160 are left, which is 10. The status follows the
    // date at once, before Run is pressed.
    QVERIFY2(status->text().startsWith(QLatin1String("Press Run to replay both methods over 10 drawings")),
             qPrintable(status->text()));
    QTest::mouseClick(run, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), BacktestEndsWithinMs);
    // The second run replaces the first one's table: 10 drawings × 7 tickets are 70.
    QCOMPARE(Cell(Child<QTableView>(window, QStringLiteral("BacktestTable")), 12, 2), QStringLiteral("70"));
}

void TestAnalysisWindow::nothingToBacktest()
{
    // 99 drawings: the backtest starts at the 100th, so nothing is tested
    // unless an earlier start is chosen.
    makeApp(test::RandomDrawings(99, 8));
    frmAnalysis* window = open();
    QVERIFY(window);
    Child<QTabWidget>(window, QStringLiteral("Tabs"))->setCurrentIndex(4);
    auto* status = Child<QLabel>(window, QStringLiteral("BacktestStatus"));
    QVERIFY2(status->text().startsWith(QLatin1String("Nothing to test")), qPrintable(status->text()));
    auto* run = Child<QPushButton>(window, QStringLiteral("RunBacktest"));
    // Run can be clicked with nothing to test, but it must start no job and leave the message
    // standing.
    QTest::mouseClick(run, Qt::LeftButton);
    QVERIFY(!window->backtestJob().isRunning());
    QVERIFY(status->text().startsWith(QLatin1String("Nothing to test")));
    QCOMPARE(Child<QTableView>(window, QStringLiteral("BacktestTable"))->model()->rowCount(), 0);

    // From the first drawing: all 99.
    auto* from = Child<QDateEdit>(window, QStringLiteral("From"));
    // An earlier start than the one offered is allowed, which makes even a short history testable.
    from->setDate(window->history().firstDate());
    QVERIFY2(status->text().startsWith(QLatin1String("Press Run to replay both methods over 99 drawings")),
             qPrintable(status->text()));
    QTest::mouseClick(run, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), BacktestEndsWithinMs);
    // The number of tickets is left as the window offers it: 99 drawings × 10 tickets are 990.
    QCOMPARE(Cell(Child<QTableView>(window, QStringLiteral("BacktestTable")), 12, 2), QStringLiteral("990"));
}

// Starts from the first tab, so the shortcut has to change the tab and then move the focus into
// it.
void TestAnalysisWindow::altCGoesToTheFirstTicketBox()
{
    frmAnalysis* window = open();
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(Child<QTabWidget>(window, QStringLiteral("Tabs"))->currentIndex(), 3);
    // Checked by itself first, as the next line would crash without a focus widget.
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text1"));
    // Typing goes on into the box.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QCOMPARE(Child<QLineEdit>(window, QStringLiteral("Text1"))->text(), QStringLiteral("12"));
}

void TestAnalysisWindow::chartsFollowTheDarkPalette()
{
    frmAnalysis* window = open();
    QVERIFY(window);
    ChartPanel* panel = window->chartPanel(QStringLiteral("TimesDrawnMain"));
    QVERIFY(panel);
    // Makes sure the chart starts out light, or finding it dark later would prove nothing.
    QCOMPARE(panel->chartView()->chart()->theme(), QChart::ChartThemeLight);
    QPalette dark = window->palette();
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    // The palette is changed on the open window, as when the desktop turns dark while the program
    // runs.
    window->setPalette(dark);
    // The panel and its chart are looked up again on each try, so the check holds even if they are
    // made anew for the dark theme.
    QTRY_COMPARE(window->chartPanel(QStringLiteral("TimesDrawnMain"))->chartView()->chart()->theme(),
                 QChart::ChartThemeDark);
    // This tab was not made yet when the palette changed, so its charts have to be dark from the
    // start, without waiting.
    Child<QTabWidget>(window, QStringLiteral("Tabs"))->setCurrentIndex(1);
    QCOMPARE(window->chartPanel(QStringLiteral("GapBonus"))->chartView()->chart()->theme(),
             QChart::ChartThemeDark);
}

void TestAnalysisWindow::countAxisShowsTheBand()
{
    // 3,000 drawings: the ±2 SD band of the main numbers spans about 60 of a
    // count near 270; from 0 it would be a sliver of the chart.
    makeApp(test::RandomDrawings(3000, 5));
    frmAnalysis* window = open();
    QVERIFY(window);
    const NumberFigures main = ComputeNumberFigures(fixtureHistory(), BallKind::Main);
    QChart* chart = window->chartPanel(QStringLiteral("TimesDrawnMain"))->chartView()->chart();
    auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    QVERIFY(y);
    // The axis has to begin above 0, unlike a usual bar chart.
    QVERIFY(y->min() > 0);
    // A band about 62 wide fills a quarter only of an axis no longer than about 250. An axis from
    // 0 up to counts near 270 would be longer than that and fail.
    QVERIFY2((main.highBand() - main.lowBand()) / (y->max() - y->min()) >= 0.25,
             qPrintable(QStringLiteral("axis %1 to %2").arg(y->min()).arg(y->max())));
    // Strictly greater, since a bar that ends at the bottom of the axis would have no height.
    for (const NumberFigure& figure : main.numbers)
        QVERIFY(figure.count > y->min()); // every bar still shows
    QCOMPARE(y->titleText(), QStringLiteral("Drawn"));
    QCOMPARE(chart->axes(Qt::Horizontal).value(0)->titleText(), QStringLiteral("Number"));
}

// The limits of 600 and 360 leave 40 pixels each way for the window's frame on a 640×400 desktop.
void TestAnalysisWindow::fitsASmallScreen()
{
    frmAnalysis* window = open();
    QVERIFY(window);
    // 1280×800 at twice the scale leaves 640×400 for the window and its frame.
    QVERIFY2(window->minimumWidth() <= 600 && window->minimumHeight() <= 360,
             qPrintable(QStringLiteral("%1×%2").arg(window->minimumWidth()).arg(window->minimumHeight())));
    // The smallest size the user can reach is the hardest case, so every tab is tried at it.
    window->resize(window->minimumSize());
    auto* tabs = Child<QTabWidget>(window, QStringLiteral("Tabs"));
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        // Lets the layout settle after the change of tab, which may also have just made the page,
        // before its needs are measured.
        QCoreApplication::processEvents();
        // A window smaller than its layout needs lays its parts over each other;
        // the pages scroll instead.
        const QSize needed = window->layout()->totalMinimumSize();
        QVERIFY2(needed.width() <= window->width() && needed.height() <= window->height(),
                 qPrintable(
                     QStringLiteral("tab %1 needs %2×%3").arg(tab).arg(needed.width()).arg(needed.height())));
    }
}

void TestAnalysisWindow::boxesStandOverTheWindowTheyBelongTo()
{
    // The program's own message boxes: one that names its window is shown over
    // it, not over the window the service was made for.
    frmAnalysis* window = open();
    QVERIFY(window);
    // The real service, not the recording one the app uses in these tests, since the parent of an
    // actual box is what matters.
    QtMessageService messages(&m_app->mainWindow());
    QWidget* parent = nullptr;
    // Must be called before the box is shown, because showing it blocks until it is closed. The
    // zero timer then fires inside the box's own event loop, notes the parent and accepts the box.
    const auto answer = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                parent = box->parentWidget();
                box->accept();
            }
        });
    };
    answer();
    messages.show({QStringLiteral("Over Analysis"), MessageService::Icon::None, MessageService::Buttons::Ok,
                   QStringLiteral("Lumoria"), window});
    // The service was made for the main window, so this can only come from the window named in the
    // request.
    QCOMPARE(parent, window);
    answer();
    // Names no window, so the box falls back to the one the service was made for.
    messages.inform(QStringLiteral("Over the main window"));
    QCOMPARE(parent, &m_app->mainWindow());
}

void TestAnalysisWindow::backtestRefusesABadSeed()
{
    frmAnalysis* window = open();
    QVERIFY(window);
    Child<QTabWidget>(window, QStringLiteral("Tabs"))->setCurrentIndex(4);
    // setText puts the text in without going through key input, so it is Run that has to refuse
    // it.
    Child<QLineEdit>(window, QStringLiteral("Seed"))->setText(QStringLiteral("-3"));
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("RunBacktest")), Qt::LeftButton);
    QCOMPARE(m_services->messages.texts(), QStringList{SeedRefusalMessage()});
    QCOMPARE(m_services->messages.shown.first().window, window);
    QVERIFY(!window->backtestJob().isRunning());
    // The focus goes to the box to be corrected, so the user can type a new seed straight away.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Seed"));
}

// Covers the two ways a run is cut short, by the Cancel button and by a new history. In both the
// table has to stay empty instead of showing part of a tally.
void TestAnalysisWindow::backtestCancels()
{
    // Enough tickets to take a while: 4,900 drawings × 1,000 tickets for each method.
    makeApp(test::RandomDrawings(5000, 8));
    frmAnalysis* window = open();
    QVERIFY(window);
    Child<QTabWidget>(window, QStringLiteral("Tabs"))->setCurrentIndex(4);
    Child<QSpinBox>(window, QStringLiteral("Tickets"))->setValue(1000);
    auto* run = Child<QPushButton>(window, QStringLiteral("RunBacktest"));
    auto* cancel = Child<QPushButton>(window, QStringLiteral("CancelBacktest"));
    auto* progress = Child<QProgressBar>(window, QStringLiteral("BacktestProgress"));
    QTest::mouseClick(run, Qt::LeftButton);
    // Checked straight after the click without waiting, so the buttons have to change before the
    // click returns; a second run cannot be started meanwhile.
    QVERIFY(!run->isEnabled());
    QVERIFY(cancel->isEnabled());
    // The window keeps handling events while the worker reports its progress.
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, BacktestEndsWithinMs);
    // Shows that the run was still going when Cancel is pressed, so what follows is a real
    // interruption and not an ordinary end.
    QVERIFY(window->backtestJob().isRunning());
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Cancelling only asks the worker to stop, so its end is waited for before the result is
    // checked.
    QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), BacktestEndsWithinMs);
    QCOMPARE(Child<QLabel>(window, QStringLiteral("BacktestStatus"))->text(), QStringLiteral("Cancelled."));
    QCOMPARE(Child<QTableView>(window, QStringLiteral("BacktestTable"))->model()->rowCount(), 0);

    // A new history while it runs cancels the run, whose tally is never shown.
    QTest::mouseClick(run, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, BacktestEndsWithinMs);
    // Given directly to the window, without a load of the main window, while the worker is still
    // busy with the old drawings.
    window->setHistory(PrepareHistory(test::RandomDrawings(120, 2)));
    QTRY_VERIFY_WITH_TIMEOUT(run->isEnabled(), BacktestEndsWithinMs);
    // The 120 new drawings could be tested themselves, but only after another Run, so there are no
    // rows yet.
    QCOMPARE(Child<QTableView>(window, QStringLiteral("BacktestTable"))->model()->rowCount(), 0);
}

// Provides main with a QApplication, which the widgets need. The class is declared in a .cpp file,
// so the code moc makes for it is included below.
QTEST_MAIN(TestAnalysisWindow)
#include "test_analysis_window.moc"
