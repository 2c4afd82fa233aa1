// The Wheels window, opened from the main window and driven by objectName: the
// pool grid and the typed pool, the figures shown before a search, the search
// on its worker thread with Cancel, the proof and odds it shows, and saving,
// printing (on the default printer or to PDF) and checking a ticket file.
#include "AppFixture.h"
#include "HistoryFileChecks.h"
#include "WidgetDriving.h"
#include "domain/TicketFile.h"
#include "shell/LumoriaApp.h"
#include "tickets/TicketBookFile.h"
#include "wheels/WheelProof.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <sys/stat.h>

using namespace lumo;
using test::Child;

namespace {

// Finds a pool button by its objectName. Where a button is expected to be absent,
// wheelsOfAnotherGame() calls findChild directly instead.
QToolButton* Number(QWidget* window, int n)
{
    return Child<QToolButton>(window, QStringLiteral("PoolNumber_%1").arg(n));
}

} // namespace

class TestWheelsWindow : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void openedFromThePlayMenu();
    void poolFromGridKeyboardAndText();
    void searchShowsAProvenWheel();
    void oddsRankedByTheBooksPrizes();
    void cancelKeepsTheBestWheelSoFar();
    void refusedInputStartsNothing();
    void savesNeverOverAHistoryOrAPipe();
    void saysTheDiskIsFullUnderALongCsv();
    void printedOnTheDefaultPrinter();
    void checkTicketsNamesTheBadLine();
    void countsInTheThousandsAreGrouped();
    void aChangedRequestClearsTheWheel_data();
    void aChangedRequestClearsTheWheel();
    void aWheelFoundForAnEarlierRequestIsNotShown();
    void wheelsOfAnotherGame_data();
    void wheelsOfAnotherGame();

private:
    frmWheels* open();
    // The button is given by objectName: "FindWheel" for the search or "FullWheel" for the
    // complete wheel.
    void runToEnd(frmWheels* window, const char* button);
    // Whether the window shows a wheel and offers to save or print it.
    static bool showsAWheel(frmWheels* window);

    // Answers the file choosers from saveAnswers and openAnswers, and records in windows which
    // window each stood over. The application holds a pointer to this member, so it has to outlive
    // the application.
    test::ScriptedFileDialogs m_fileDialogs;
};

void TestWheelsWindow::init()
{
    QVERIFY(writeHistory(QList<DrawingRecord>{{QDate(2026, 12, 8), 1, 2, 3, 4, 5, 6},
                                              {QDate(2026, 12, 11), 7, 8, 9, 10, 11, 12}}));
    m_services->clock.setToday(QDate(2026, 12, 15));
    // Clears the answers and records of the previous test by assignment, which keeps the object's
    // address the same.
    m_fileDialogs = test::ScriptedFileDialogs();
    m_settings.helpPage = path("nyqvhelp.htm");
    m_overrides.fileDialogs = &m_fileDialogs;
    // A known path, so that oddsRankedByTheBooksPrizes() can write prizes into the very book the
    // application uses.
    m_overrides.ticketBookPath = path("tickets.db");
    // Comes last so that the application starts with the history, clock, dialogs and book path set
    // above.
    QVERIFY(startApp());
}

void TestWheelsWindow::cleanup()
{
    stopApp();
}

// Opens the window the way a user does, with Ctrl+W on the main window. It returns a pointer and
// so can't use QVERIFY; a window that fails to appear gives a warning, and the pointer may be
// null. Calling it again returns the window already open.
frmWheels* TestWheelsWindow::open()
{
    pressOnMainWindow(Qt::Key_W, Qt::ControlModifier);
    frmWheels* window = m_app->wheelsWindow();
    if (window && !QTest::qWaitForWindowExposed(window))
        qWarning("the Wheels window was not shown");
    return window;
}

void TestWheelsWindow::runToEnd(frmWheels* window, const char* button)
{
    auto* run = Child<QPushButton>(window, QLatin1String(button));
    // A disabled button would swallow the click, and the failure would then show up later as a job
    // that never started.
    QVERIFY(run->isEnabled());
    QTest::mouseClick(run, Qt::LeftButton);
    // The job must be running as soon as the click returns, with no pass through the event loop in
    // between.
    QVERIFY(window->job().isRunning());
    QVERIFY(Child<QPushButton>(window, QStringLiteral("CancelSearch"))->isEnabled());
    // The macro keeps the event loop turning while it waits, which lets the worker thread's result
    // reach the window. The minute is an upper limit, not a delay.
    QTRY_VERIFY_WITH_TIMEOUT(!window->job().isRunning(), 60000);
    QVERIFY(window->outcome().has_value());
}

void TestWheelsWindow::openedFromThePlayMenu()
{
    QAction* action = m_app->mainWindow().findChild<QAction*>(QStringLiteral("mnuWheels"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("&Wheels…"));
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    frmWheels* window = open();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // A second Ctrl+W brings the same window forward.
    QCOMPARE(open(), window);
    // The window has to show the licence of the data it credits.
    QVERIFY(
        Child<QLabel>(window, QStringLiteral("Attribution"))->text().contains(QStringLiteral("CC BY 4.0")));
}

void TestWheelsWindow::poolFromGridKeyboardAndText()
{
    frmWheels* window = open();
    auto* text = Child<QLineEdit>(window, QStringLiteral("PoolText"));
    auto* summary = Child<QLabel>(window, QStringLiteral("Summary"));
    for (int n : {2, 4, 6, 8, 10, 12, 14, 16, 18})
        QTest::mouseClick(Number(window, n), Qt::LeftButton);
    // The keyboard: focus a number and press Space.
    Number(window, 20)->setFocus();
    QTest::keyClick(Number(window, 20), Qt::Key_Space);
    QCOMPARE(Number(window, 20)->accessibleName(), QStringLiteral("Number 20"));
    // The text follows the grid, in ascending order and separated by commas, and includes the 20
    // set from the keyboard.
    QCOMPARE(text->text(), QStringLiteral("2, 4, 6, 8, 10, 12, 14, 16, 18, 20"));
    // Before any search: the full wheel (C(10,5) = 252) and the bounds of "3 if 3" on 10.
    QVERIFY2(summary->text().contains(QStringLiteral("Full wheel: 252 tickets")),
             qPrintable(summary->text()));
    // The guarantee hasn't been touched, so these figures also show that the window starts with "3
    // if 3". They match the 14 and 17 that the command line prints for a pool of ten.
    QVERIFY(summary->text().contains(QStringLiteral("Lower bound: 14")));
    QVERIFY(summary->text().contains(QStringLiteral("Smallest known: 17")));
    // Typing the pool sets the grid.
    text->setText(QStringLiteral("1 2 3 4 5 6 7"));
    // setText() doesn't emit editingFinished, the signal a user causes by pressing Enter or
    // leaving the box, so the test emits it by name.
    QMetaObject::invokeMethod(text, "editingFinished");
    QVERIFY(Number(window, 7)->isChecked());
    // The typed pool replaces the clicked one; 20 was on and must now be off.
    QVERIFY(!Number(window, 20)->isChecked());
    // C(7,5) = 21, so the summary was worked out again for the typed pool.
    QVERIFY(summary->text().contains(QStringLiteral("Full wheel: 21 tickets")));
}

void TestWheelsWindow::searchShowsAProvenWheel()
{
    frmWheels* window = open();
    for (int n = 11; n <= 21; ++n)
        QTest::mouseClick(Number(window, n), Qt::LeftButton);
    Child<QComboBox>(window, QStringLiteral("Guarantee"))->setCurrentText(QStringLiteral("3 if 4"));
    Child<QLineEdit>(window, QStringLiteral("LumoBalls"))->setText(QStringLiteral("7, 9"));
    // One second bounds the search, so the test doesn't depend on reaching the smallest known
    // size.
    Child<QDoubleSpinBox>(window, QStringLiteral("Seconds"))->setValue(1);
    runToEnd(window, "FindWheel");
    const WheelOutcome& outcome = *window->outcome();
    QVERIFY(outcome.proof.holds());
    // Running out of search time is a normal end; cancelled is kept for the Cancel button.
    QVERIFY(!outcome.cancelled);
    auto* tickets = Child<QTableWidget>(window, QStringLiteral("Tickets"));
    QCOMPARE(tickets->rowCount(), outcome.tickets.size());
    // Column 0 is the ticket's number and columns 1 to 5 its balls, which puts the Lumo Ball in
    // column 6. The typed 7 and 9 go to the tickets in turn.
    QCOMPARE(tickets->item(0, 6)->text(), QStringLiteral("7"));
    QCOMPARE(tickets->item(1, 6)->text(), QStringLiteral("9"));
    QVERIFY(Child<QLabel>(window, QStringLiteral("Proof"))->text().startsWith(QStringLiteral("Proven")));
    auto* odds = Child<QTableWidget>(window, QStringLiteral("CoverageOdds"));
    // A row for every outcome of the game, best first, whether or not this wheel can reach it.
    QCOMPARE(odds->rowCount(), GameOutcomes(GameRules::Lumoria()).count());
    QCOMPARE(odds->item(0, 0)->text(), QStringLiteral("5+LB"));
    QVERIFY(Child<QLabel>(window, QStringLiteral("OddsNote"))
                ->text()
                .contains(QStringLiteral("never their average")));
    QVERIFY(Child<QProgressBar>(window, QStringLiteral("SearchProgress"))
                ->format()
                .contains(QString::number(outcome.tickets.size())));

    // Save as CSV: what it writes reads back as the same tickets, and proves.
    m_fileDialogs.saveAnswers = {path("wheel.csv")};
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("SaveCsv")), Qt::LeftButton);
    // Reads the file back with the program's own reader; the comparison below covers the order of
    // the tickets and their Lumo Balls as well as the numbers.
    const auto saved = ReadTicketFile(path("wheel.csv"));
    QVERIFY2(saved.ok(), qPrintable(saved.error()));
    QCOMPARE(*saved, outcome.tickets);
    // Proves the wheel again from its request and sets, without relying on the proof the worker
    // stored.
    QVERIFY(ProveWheel(outcome.wheelRequest, outcome.sets).holds());
    // The chooser and the "saved" box stand over the Wheels window, not the main one.
    QCOMPARE(m_fileDialogs.windows, QList<QObject*>{window});
    QCOMPARE(m_services->messages.windows(), QList<QObject*>{window});

    // Print…: with no printer, a PDF after a question.
    m_fileDialogs.saveAnswers = {path("wheel.pdf")};
    // No printer has been named in this test, so the button offers a PDF and then asks the file
    // chooser, which answers wheel.pdf.
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("PrintWheel")), Qt::LeftButton);
    QFile pdf(path("wheel.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The signature at the start of every PDF; it shows that a document was written and not just
    // an empty file created.
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(m_services->messages.lastText().contains(QStringLiteral("wheel.pdf")));
    QCOMPARE(m_fileDialogs.windows.last(), window);
    // Compares with a list holding this window once for each message shown, so a single box over
    // another window fails.
    QCOMPARE(m_services->messages.windows(), QList<QObject*>(m_services->messages.shown.size(), window));
    // For looking at the window by eye: the variable holds a number of milliseconds to keep it
    // open. Unset, there is no wait.
    if (qEnvironmentVariableIsSet("LUMORIA_WHEELS_PAUSE"))
        QTest::qWait(qEnvironmentVariableIntValue("LUMORIA_WHEELS_PAUSE"));
}

void TestWheelsWindow::oddsRankedByTheBooksPrizes()
{
    // The book pays nothing for "0+LB" and 5 for "2": the best ticket and the
    // chance of some prize follow it.
    const TicketBookFile book(path("tickets.db"));
    const GameRules lumoria = GameRules::Lumoria();
    const GameOutcomes outcomes(lumoria);
    // index() takes the matched numbers and then the matched bonus: (0, 1) is "0+LB" and (2, 0) is
    // "2". The prizes are in the book before the window is opened.
    QVERIFY(book.setPrize(outcomes.index(0, 1), 0));
    QVERIFY(book.setPrize(outcomes.index(2, 0), 5));
    // The same two changes made to a table in memory, so the expected odds don't pass through the
    // book.
    PrizeTable prizes = DefaultPrizes(lumoria);
    prizes[static_cast<std::size_t>(outcomes.index(0, 1))] = 0;
    prizes[static_cast<std::size_t>(outcomes.index(2, 0))] = 5;

    frmWheels* window = open();
    Child<QLineEdit>(window, QStringLiteral("PoolText"))->setText(QStringLiteral("1 2 3 4 5 6 7"));
    QMetaObject::invokeMethod(Child<QLineEdit>(window, QStringLiteral("PoolText")), "editingFinished");
    runToEnd(window, "FullWheel");
    const WheelOutcome& outcome = *window->outcome();
    QCOMPARE(outcome.tickets.size(), 21);
    const CoverageOdds expected = ComputeCoverageOdds(lumoria, outcome.tickets, prizes);
    QCOMPARE(outcome.odds->bestTicket, expected.bestTicket);
    QCOMPARE(outcome.odds->anyPrize, expected.anyPrize);
    // Makes sure the test can tell the difference: if the default prizes gave the same chance, a
    // window that ignored the book would pass.
    QVERIFY(outcome.odds->anyPrize !=
            ComputeCoverageOdds(lumoria, outcome.tickets, DefaultPrizes(lumoria)).anyPrize);

    // Odds as players read them, the cost beside the size, the chance of a prize in words.
    const QString proof = Child<QLabel>(window, QStringLiteral("Proof"))->text();
    // 21 tickets at 1.00 each; the cost must follow from the size of the wheel.
    QVERIFY2(proof.contains(QStringLiteral("21 tickets, costing 21.00 a drawing (1.00 a ticket).")),
             qPrintable(proof));
    auto* odds = Child<QTableWidget>(window, QStringLiteral("CoverageOdds"));
    // Accepts "1 in 4.45" and "1 in 3,819,816" but not "1 in 3819816", so large odds must have
    // their thousands grouped.
    const QRegularExpression oneIn(QStringLiteral("^1 in \\d{1,3}(,\\d{3})*(\\.\\d+)?$"));
    for (int row = 0; row < outcomes.count(); ++row) {
        const QString text = odds->item(row, 1)->text();
        // "never" is the text for an outcome with no chance at all, which has no "1 in" form.
        QVERIFY2(oneIn.match(text).hasMatch() || text == QStringLiteral("never"), qPrintable(text));
    }
    const QString note = Child<QLabel>(window, QStringLiteral("OddsNote"))->text();
    // The two forms state one chance: 1 / 4.45 is about 0.225.
    QVERIFY2(note.contains(QStringLiteral("Some ticket wins a prize: 1 in 4.45 (22.5 %).")),
             qPrintable(note));
}

void TestWheelsWindow::cancelKeepsTheBestWheelSoFar()
{
    frmWheels* window = open();
    // "3 if 3" over 20 numbers: no search reaches the smallest known size, so the
    // search runs until cancelled; its wheel of about 140 tickets keeps the
    // coverage odds that follow short, even in a sanitizer build.
    for (int n = 1; n <= 20; ++n)
        QTest::mouseClick(Number(window, n), Qt::LeftButton);
    Child<QComboBox>(window, QStringLiteral("Guarantee"))->setCurrentText(QStringLiteral("3 if 3"));
    // Ten minutes, far longer than the waits below, so it is the Cancel button that ends the
    // search and not the clock.
    Child<QDoubleSpinBox>(window, QStringLiteral("Seconds"))->setValue(600);
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("FindWheel")), Qt::LeftButton);
    // Cancelling has to wait for a first wheel, or there would be nothing to keep.
    QTRY_VERIFY_WITH_TIMEOUT(window->job().bestSize() > 0, 20000);
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("CancelSearch")), Qt::LeftButton);
    // Cancelling ends the search, but the proof and the coverage odds are still to come, so the
    // job may run on for a while.
    QTRY_VERIFY_WITH_TIMEOUT(!window->job().isRunning(), 60000);
    QVERIFY(window->outcome()->cancelled);
    // Being cut short may leave the wheel larger than it could be, but never unproven.
    QVERIFY(window->outcome()->proof.holds());
    QVERIFY(Child<QProgressBar>(window, QStringLiteral("SearchProgress"))
                ->format()
                .startsWith(QStringLiteral("Cancelled")));
}

void TestWheelsWindow::savesNeverOverAHistoryOrAPipe()
{
    frmWheels* window = open();
    for (int n = 1; n <= 8; ++n)
        QTest::mouseClick(Number(window, n), Qt::LeftButton);
    runToEnd(window, "FullWheel");
    QVERIFY(window->outcome() && window->outcome()->proof.holds());
    // The history's contents before the save, to compare with afterwards.
    const QByteArray history = testing::FileBytes(path("NY-Lumo.mdb"));
    // QFile::link makes a symbolic link here, so the name ends in .csv while the target is the
    // history. A check that went by the name alone would let the save through.
    QVERIFY(QFile::link(path("NY-Lumo.mdb"), path("wheel.csv")));
    m_fileDialogs.saveAnswers = {path("wheel.csv")};
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("SaveCsv")), Qt::LeftButton);
    QVERIFY2(m_services->messages.lastText().contains(QStringLiteral("is a database")),
             qPrintable(m_services->messages.lastText()));
    // The message isn't proof enough: the history must be the same byte for byte.
    QCOMPARE(testing::FileBytes(path("NY-Lumo.mdb")), history);

    // Opening a pipe for writing blocks until something reads from it, so without the refusal the
    // window would hang.
    QCOMPARE(::mkfifo(QFile::encodeName(path("wheel.pdf")).constData(), 0600), 0);
    m_fileDialogs.saveAnswers = {path("wheel.pdf")};
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("PrintWheel")), Qt::LeftButton);
    QVERIFY2(m_services->messages.lastText().contains(QStringLiteral("not a regular file")),
             qPrintable(m_services->messages.lastText()));
    // The word struct is needed because a function called stat exists beside the type.
    struct stat pipe
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path("wheel.pdf")).constData(), &pipe), 0);
    // The pipe is still a pipe, so it was not swapped for a regular file of the same name.
    QVERIFY(S_ISFIFO(pipe.st_mode));
}

void TestWheelsWindow::saysTheDiskIsFullUnderALongCsv()
{
    // The shim that fills the disk is preloaded only into a run of this test
    // alone, in a process of its own, which does the save.
    const QString fullFolder = qEnvironmentVariable("LUMORIA_FULL_FOLDER");
    // The variable tells the two runs apart. Without it this is the outer run, which makes a
    // folder, starts this same program for this one test and judges its output; with it, the code
    // after this block does the save.
    if (fullFolder.isEmpty()) {
        QTemporaryDir full;
        QVERIFY(full.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The loader reads LD_PRELOAD when a process starts, so the shim can't be switched on in a
        // program already running.
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(BACKUP_FAULT_SHIM));
        // AddressSanitizer refuses to start when another library is loaded ahead of its runtime,
        // as a preloaded one is; this turns that check off.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
        environment.insert(QStringLiteral("LUMORIA_BACKUP_FAULT"), QStringLiteral("enospc-partway"));
        environment.insert(QStringLiteral("LUMORIA_FULL_FOLDER"), QFileInfo(full.path()).canonicalFilePath());
        QProcess run;
        run.setProcessEnvironment(environment);
        // Both streams in one, so a failure in the inner run is reported whole by the outer one.
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("saysTheDiskIsFullUnderALongCsv")});
        QVERIFY(run.waitForFinished(300000));
        const QString output = QString::fromLocal8Bit(run.readAll());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(output));
        // Exit code 0 is also what a skipped test gives, so the PASS line is needed to show that
        // the inner run got to the end.
        QVERIFY2(
            output.contains(QStringLiteral("PASS   : TestWheelsWindow::saysTheDiskIsFullUnderALongCsv()")),
            qPrintable(output));
        // The folder is deleted on leaving this block, which is after the inner run has finished
        // with it.
        return;
    }
    frmWheels* window = open();
    for (int n = 1; n <= 13; ++n)
        QTest::mouseClick(Number(window, n), Qt::LeftButton);
    runToEnd(window, "FullWheel");
    // C(13,5) tickets: far more than Qt buffers, so most of it is written past the buffer.
    QCOMPARE(window->outcome()->tickets.size(), 1287);
    m_fileDialogs.saveAnswers = {QDir(fullFolder).filePath(QStringLiteral("wheel.csv"))};
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("SaveCsv")), Qt::LeftButton);
    QVERIFY2(m_services->messages.lastText().contains(QStringLiteral("the disk is full")),
             qPrintable(m_services->messages.lastText()));
    // Nothing may stay behind, neither a cut-off wheel.csv nor a temporary file beside it. Hidden
    // and system entries are listed so that such a file can't be missed.
    QCOMPARE(
        QDir(fullFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList());
}

void TestWheelsWindow::printedOnTheDefaultPrinter()
{
    frmWheels* window = open();
    for (int n = 1; n <= 8; ++n)
        QTest::mouseClick(Number(window, n), Qt::LeftButton);
    runToEnd(window, "FullWheel");
    const WheelOutcome& outcome = *window->outcome();
    auto* print = Child<QPushButton>(window, QStringLiteral("PrintWheel"));
    // A reference to the printer the application uses: changing its name or failure takes effect
    // at the next click.
    test::RecordingPrinter& printer = m_services->printer;

    // A printer: the wheel's report goes to it, with no question and no file chooser.
    printer.name = QStringLiteral("Desk");
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(printer.printed.size(), 1);
    const PrintJob job = printer.printed.first();
    QCOMPARE(job.title, QStringLiteral("Wheel"));
    // The printed text must be the report's own lines, so the printout can't drift away from
    // WheelReportLines().
    QCOMPARE(job.text, WheelReportLines(outcome).join(QLatin1Char('\n')));
    QVERIFY(m_services->messages.shown.isEmpty());
    QVERIFY(m_fileDialogs.asked.isEmpty());
    // Its pages paint on a paged device: a PDF in memory with a page or more.
    QBuffer pdf;
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    {
        // The inner block destroys the writer before the buffer is read, so the PDF is complete by
        // then.
        QPdfWriter writer(&pdf);
        QVERIFY(job.paint(writer));
    }
    QVERIFY(pdf.data().startsWith("%PDF-"));
    // The last part keeps the count to single pages: "/Type /Page" followed by another character
    // matches, while "/Type /Pages", the node that lists them, does not.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    QVERIFY(QString::fromLatin1(pdf.data()).count(page) >= 1);

    // A printer that fails: what it says, over the Wheels window.
    printer.failure = QStringLiteral("The printer \"Desk\" is out of paper.");
    QTest::mouseClick(print, Qt::LeftButton);
    // The recorder notes the job even when it fails, so the count goes up to two.
    QCOMPARE(printer.printed.size(), 2);
    // One message in all, so the successful print before it showed none.
    QCOMPARE(m_services->messages.texts(), QStringList{printer.failure});
    QCOMPARE(m_services->messages.shown.first().icon, MessageService::Icon::Warning);
    QCOMPARE(m_services->messages.windows(), QList<QObject*>{window});

    // No printer: the question; declined, nothing is printed, chosen or saved.
    printer.name.clear();
    // The answer is set before the click because the question is asked while the click is being
    // handled.
    m_services->messages.answers = {MessageService::Answer::No};
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(printer.printed.size(), 2);
    QCOMPARE(m_services->messages.lastText(),
             QStringLiteral("No printer is installed on this computer.\n"
                            "Do you want to save the wheel as a PDF file instead?"));
    QVERIFY(m_fileDialogs.asked.isEmpty());
    // The folder is searched as well, in case a PDF was written without asking for its name.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.pdf")}), QStringList());
}

void TestWheelsWindow::refusedInputStartsNothing()
{
    frmWheels* window = open();
    auto* summary = Child<QLabel>(window, QStringLiteral("Summary"));
    // Four numbers, one fewer than a ticket needs.
    for (int n = 1; n <= 4; ++n)
        QTest::mouseClick(Number(window, n), Qt::LeftButton);
    QVERIFY(summary->text().contains(QStringLiteral("at least 5")));
    QVERIFY(!Child<QPushButton>(window, QStringLiteral("FindWheel"))->isEnabled());
    // The fifth number makes the pool valid, so what is refused next can be due to the key alone.
    QTest::mouseClick(Number(window, 5), Qt::LeftButton);
    Child<QLineEdit>(window, QStringLiteral("Keys"))->setText(QStringLiteral("9"));
    // The keys are checked as the text changes; unlike the pool box, this one needs no
    // editingFinished.
    QVERIFY(summary->text().contains(QStringLiteral("key 9 is not in the pool")));
    QVERIFY(!Child<QPushButton>(window, QStringLiteral("FullWheel"))->isEnabled());
    // With the key gone, the pool's size is the only thing left to refuse.
    Child<QLineEdit>(window, QStringLiteral("Keys"))->clear();
    for (int n = 6; n <= 37; ++n)
        QTest::mouseClick(Number(window, n), Qt::LeftButton);
    QVERIFY(summary->text().contains(QStringLiteral("grow too fast")));
    QVERIFY(!Child<QPushButton>(window, QStringLiteral("FindWheel"))->isEnabled());
    // The full wheel is refused as well: 37 numbers would need C(37,5) = 435,897 tickets.
    QVERIFY(!Child<QPushButton>(window, QStringLiteral("FullWheel"))->isEnabled());
    QVERIFY(!window->job().isRunning());
}

void TestWheelsWindow::checkTicketsNamesTheBadLine()
{
    frmWheels* window = open();
    for (int n = 1; n <= 7; ++n)
        QTest::mouseClick(Number(window, n), Qt::LeftButton);
    QFile bad(path("bad.csv"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The second row has the right number of fields, but 99 lies outside 1 to 56. The message must
    // point to the row and not just reject the file.
    bad.write("1,2,3,4,5,6\n1,2,3,4,99,6\n");
    // Closing flushes the rows to disk before the window reads them.
    bad.close();
    QFile good(path("good.csv"));
    QVERIFY(good.open(QIODevice::WriteOnly));
    good.write("1,2,3,4,5,6\n3,4,5,6,7,8\n");
    good.close();
    // The answers are used in order, one for each click: the bad file first, then the good one.
    m_fileDialogs.openAnswers = {path("bad.csv"), path("good.csv")};
    auto* check = Child<QPushButton>(window, QStringLiteral("CheckTickets"));
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY2(m_services->messages.lastText().contains(QStringLiteral("Line 2")),
             qPrintable(m_services->messages.lastText()));
    QTest::mouseClick(check, Qt::LeftButton);
    // C(7,3) = 35 sets; each ticket covers 10 and both cover 3 4 5, so 19 are covered and 16 are
    // not. The sixth numbers are Lumo Balls and cover nothing.
    QVERIFY2(m_services->messages.lastText().contains(QStringLiteral("16 of 35 sets are uncovered")),
             qPrintable(m_services->messages.lastText()));
}

void TestWheelsWindow::countsInTheThousandsAreGrouped()
{
    // The full wheel of 14 numbers holds 2,002 tickets; two tickets on a pool
    // of 20 meet 20 of its 1,140 sets of three.
    frmWheels* window = open();
    for (int n = 1; n <= 14; ++n)
        QTest::mouseClick(Number(window, n), Qt::LeftButton);
    Child<QComboBox>(window, QStringLiteral("Guarantee"))->setCurrentText(QStringLiteral("3 if 3"));
    runToEnd(window, "FullWheel");
    QCOMPARE(Child<QProgressBar>(window, QStringLiteral("SearchProgress"))->format(),
             QStringLiteral("Full wheel: 2,002 tickets"));

    // Six more numbers bring the pool to 20. The check works from the controls as they stand, not
    // from the wheel found for 14.
    for (int n = 15; n <= 20; ++n)
        QTest::mouseClick(Number(window, n), Qt::LeftButton);
    QFile two(path("two.csv"));
    QVERIFY(two.open(QIODevice::WriteOnly));
    // The main numbers are 1 to 5 and 6 to 10, with none in common, so the tickets cover 10 + 10
    // sets and none twice: 1,140 - 20 = 1,120.
    two.write("1,2,3,4,5,6\n6,7,8,9,10,7\n");
    two.close();
    m_fileDialogs.openAnswers = {path("two.csv")};
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("CheckTickets")), Qt::LeftButton);
    QVERIFY2(m_services->messages.lastText().contains(QStringLiteral("1,120 of 1,140 sets are uncovered")),
             qPrintable(m_services->messages.lastText()));
}

bool TestWheelsWindow::showsAWheel(frmWheels* window)
{
    // All three must agree: a stored outcome, rows in the table and a label that begins with
    // "Proven".
    const bool shown =
        window->outcome().has_value() &&
        Child<QTableWidget>(window, QStringLiteral("Tickets"))->rowCount() > 0 &&
        Child<QLabel>(window, QStringLiteral("Proof"))->text().startsWith(QStringLiteral("Proven"));
    int outputs = 0;
    // The three ways out of the window are counted so that a partly enabled set can be told from
    // all or none.
    for (const char* name : {"SaveCsv", "PrintWheel", "PrintSlips"})
        outputs += Child<QPushButton>(window, QLatin1String(name))->isEnabled() ? 1 : 0;
    // The function returns a bool and so can't use QVERIFY; the warning gives the count when
    // buttons and wheel disagree.
    if (outputs != (shown ? 3 : 0))
        qWarning("%d of the save and print buttons are enabled beside %s", outputs,
                 shown ? "a wheel" : "no wheel");
    return shown && outputs == 3;
}

// "change" names the branch that aChangedRequestClearsTheWheel() takes, and "kept" says whether
// the wheel must still be there afterwards.
void TestWheelsWindow::aChangedRequestClearsTheWheel_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("kept");
    QTest::newRow("number-clicked-off") << QStringLiteral("number-off") << false;
    QTest::newRow("number-clicked-on") << QStringLiteral("number-on") << false;
    QTest::newRow("pool-typed") << QStringLiteral("pool-typed") << false;
    // A refused request clears the wheel just as a valid one does, since the controls no longer
    // describe what is shown.
    QTest::newRow("pool-typed-refused") << QStringLiteral("pool-refused") << false;
    QTest::newRow("guarantee") << QStringLiteral("guarantee") << false;
    QTest::newRow("keys") << QStringLiteral("keys") << false;
    QTest::newRow("keys-refused") << QStringLiteral("keys-refused") << false;
    QTest::newRow("lumo-balls") << QStringLiteral("lumo-balls") << false;
    QTest::newRow("new-search") << QStringLiteral("new-search") << false;
    // Leaving the pool box unchanged, or another search time, asks for the same wheel.
    QTest::newRow("pool-left-as-it-was") << QStringLiteral("pool-same") << true;
    QTest::newRow("search-time") << QStringLiteral("seconds") << true;
}

void TestWheelsWindow::aChangedRequestClearsTheWheel()
{
    QFETCH(QString, change);
    QFETCH(bool, kept);
    frmWheels* window = open();
    for (int n = 1; n <= 8; ++n)
        QTest::mouseClick(Number(window, n), Qt::LeftButton);
    runToEnd(window, "FullWheel");
    // Without this check, a wheel that never appeared would pass every row that expects it gone.
    QVERIFY(showsAWheel(window));

    auto* pool = Child<QLineEdit>(window, QStringLiteral("PoolText"));
    if (change == QLatin1String("number-off")) {
        QTest::mouseClick(Number(window, 8), Qt::LeftButton);
    } else if (change == QLatin1String("number-on")) {
        // 30 lies outside the pool of 1 to 8, so the click adds a number where the branch above
        // removes one.
        QTest::mouseClick(Number(window, 30), Qt::LeftButton);
    } else if (change == QLatin1String("pool-typed") || change == QLatin1String("pool-same")) {
        // Both rows emit editingFinished; for "pool-same" the text is untouched, as when the user
        // just tabs through the box.
        if (change == QLatin1String("pool-typed"))
            pool->setText(QStringLiteral("1 2 3 4 5 6 7 9"));
        QMetaObject::invokeMethod(pool, "editingFinished");
    } else if (change == QLatin1String("pool-refused")) {
        // The right count of numbers, but 99 is outside the game's range.
        pool->setText(QStringLiteral("1 2 3 4 5 6 7 99"));
        QMetaObject::invokeMethod(pool, "editingFinished");
    } else if (change == QLatin1String("guarantee")) {
        Child<QComboBox>(window, QStringLiteral("Guarantee"))->setCurrentText(QStringLiteral("3 if 4"));
    } else if (change == QLatin1String("keys")) {
        Child<QLineEdit>(window, QStringLiteral("Keys"))->setText(QStringLiteral("1"));
    } else if (change == QLatin1String("keys-refused")) {
        // 40 is a valid number of the game but not in the pool, so it can't be a key.
        Child<QLineEdit>(window, QStringLiteral("Keys"))->setText(QStringLiteral("40"));
    } else if (change == QLatin1String("lumo-balls")) {
        Child<QLineEdit>(window, QStringLiteral("LumoBalls"))->setText(QStringLiteral("9"));
    } else if (change == QLatin1String("seconds")) {
        // The search time limits how long to look, not which wheel is asked for.
        Child<QDoubleSpinBox>(window, QStringLiteral("Seconds"))->setValue(2);
    } else if (change == QLatin1String("new-search")) {
        // While the next search runs, the last wheel is gone already.
        QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("FullWheel")), Qt::LeftButton);
        QVERIFY(!showsAWheel(window));
        QTRY_VERIFY_WITH_TIMEOUT(!window->job().isRunning(), 60000);
        QVERIFY(showsAWheel(window)); // the same request's wheel again
        // Leaves early because this row ends with a wheel on show, while the checks below look at
        // the state straight after the change.
        return;
    }
    QCOMPARE(showsAWheel(window), kept);
    if (!kept) {
        QCOMPARE(Child<QTableWidget>(window, QStringLiteral("CoverageOdds"))->rowCount(), 0);
        // The label says what happened, so the user isn't left with a blank table and no reason.
        QVERIFY2(Child<QLabel>(window, QStringLiteral("Proof"))->text().contains(QStringLiteral("cleared")),
                 qPrintable(Child<QLabel>(window, QStringLiteral("Proof"))->text()));
    }
}

void TestWheelsWindow::aWheelFoundForAnEarlierRequestIsNotShown()
{
    frmWheels* window = open();
    for (int n = 1; n <= 20; ++n)
        QTest::mouseClick(Number(window, n), Qt::LeftButton);
    // Long enough that the search is still running when the pool is changed under it.
    Child<QDoubleSpinBox>(window, QStringLiteral("Seconds"))->setValue(600);
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("FindWheel")), Qt::LeftButton);
    QVERIFY(window->job().isRunning());
    // A number clicked off while the search runs: what it finds covers the old pool.
    QTest::mouseClick(Number(window, 20), Qt::LeftButton);
    // A wheel must have been found, or there would be nothing the window could wrongly show.
    QTRY_VERIFY_WITH_TIMEOUT(window->job().bestSize() > 0, 20000);
    QTest::mouseClick(Child<QPushButton>(window, QStringLiteral("CancelSearch")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window->job().isRunning(), 60000);
    // The worker does finish with a wheel, but for 20 numbers while the grid now holds 19, so the
    // tables stay empty.
    QVERIFY(!showsAWheel(window));
    QCOMPARE(Child<QTableWidget>(window, QStringLiteral("Tickets"))->rowCount(), 0);
    QVERIFY2(Child<QLabel>(window, QStringLiteral("Proof"))->text().contains(QStringLiteral("not shown")),
             qPrintable(Child<QLabel>(window, QStringLiteral("Proof"))->text()));
    // The controls' own request can be run at once.
    QVERIFY(Child<QPushButton>(window, QStringLiteral("FindWheel"))->isEnabled());
}

// The two games differ in what the window has to adapt: six numbers a ticket against five, and a
// bonus drawn from the same numbers against two from a range of their own.
void TestWheelsWindow::wheelsOfAnotherGame_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("bonusName");
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same") << QStringLiteral("Bonus");
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12") << QStringLiteral("Star");
}

void TestWheelsWindow::wheelsOfAnotherGame()
{
    // The window as it is opened for another game, its rules handed in: a grid
    // of its numbers, tickets of its count of them, its bonus numbers by name.
    QFETCH(QString, shape);
    QFETCH(QString, bonusName);
    GameRules rules;
    rules.gameName = QStringLiteral("Tri-State");
    rules.bonusName = bonusName;
    // An empty string means the shape was read; it fills in the counts and ranges and leaves the
    // names set above.
    QVERIFY(ReadGameShape(shape, rules).isEmpty());
    // Built directly with the rules, not through the main window, so the running application's own
    // game plays no part.
    auto* window = new frmWheels(m_services->services(), m_fileDialogs, rules);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^PoolNumber_"))).size(),
             rules.mainRange());
    QVERIFY(Number(window, rules.mainHigh) != nullptr);
    // Together with the count above, this shows that the grid stops at the game's highest number.
    QVERIFY(window->findChild<QToolButton*>(QStringLiteral("PoolNumber_%1").arg(rules.mainHigh + 1)) ==
            nullptr);
    auto* guarantee = Child<QComboBox>(window, QStringLiteral("Guarantee"));
    // The last choice is the strictest: "6 if 6" or "5 if 5".
    QCOMPARE(guarantee->itemText(guarantee->count() - 1), QStringLiteral("%1 if %1").arg(rules.mainCount));
    auto* bonus = window->findChild<QLineEdit*>(QStringLiteral("LumoBalls"));
    // The field exists just when a ticket carries bonus numbers of its own. The "1 to 12" written
    // out below is the range of 5/50+2/12.
    QCOMPARE(bonus != nullptr, rules.ticketBonusCount() > 0);
    if (bonus) {
        QCOMPARE(bonus->placeholderText(), QStringLiteral("1 to 12 in turn"));
        QCOMPARE(bonus->accessibleName(), bonusName + QStringLiteral(" numbers"));
        // Its shortcut is a letter no other control takes: S is Save as CSV's, T Search time's.
        QStringList labels;
        // Finds the field's label through its buddy link, the same link that makes the label's
        // shortcut lead to the field.
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy() == bonus)
                labels << label->text();
        QCOMPARE(labels, QStringList{QStringLiteral("St&ar numbers:")});
        // 13 is the first number past the range, so this tests its edge.
        bonus->setText(QStringLiteral("13"));
        QVERIFY2(Child<QLabel>(window, QStringLiteral("Summary"))
                     ->text()
                     .contains(QStringLiteral("outside 1 to 12")),
                 qPrintable(Child<QLabel>(window, QStringLiteral("Summary"))->text()));
        // Empties the field again, or the refused 13 would keep the full wheel from running.
        bonus->clear();
    }

    auto* pool = Child<QLineEdit>(window, QStringLiteral("PoolText"));
    // Seven low numbers and the game's highest, eight in all, so the top of the range goes through
    // the typed pool too.
    pool->setText(QStringLiteral("1 2 3 4 5 6 7 %1").arg(rules.mainHigh));
    QMetaObject::invokeMethod(pool, "editingFinished");
    QVERIFY(Number(window, rules.mainHigh)->isChecked());
    runToEnd(window, "FullWheel");
    const WheelOutcome& outcome = *window->outcome();
    // C(8,6) = 28 tickets for the first game and C(8,5) = 56 for the second.
    QCOMPARE(outcome.tickets.size(), Binomial(8, rules.mainCount));
    QVERIFY(outcome.proof.holds());

    auto* tickets = Child<QTableWidget>(window, QStringLiteral("Tickets"));
    QStringList headings;
    for (int column = 0; column < tickets->columnCount(); ++column)
        headings << tickets->horizontalHeaderItem(column)->text();
    // Builds the headings from the rules: "Ticket", "Ball 1" up to the count, then "Star 1" and
    // "Star 2" for a game with two bonus numbers.
    QStringList expected{QStringLiteral("Ticket")};
    for (int i = 1; i <= rules.mainCount; ++i)
        expected << QStringLiteral("Ball %1").arg(i);
    for (int i = 1; i <= rules.ticketBonusCount(); ++i)
        expected << QStringLiteral("%1 %2").arg(bonusName).arg(i);
    QCOMPARE(headings, expected);
    QCOMPARE(tickets->rowCount(), outcome.tickets.size());
    // The bonus numbers go round the range two at a time: row 0 has 1 and 2, row 5 has 11 and 12,
    // and row 6 starts again at 1 and 2.
    for (int row = 0; row < tickets->rowCount(); ++row) {
        const Pick& ticket = outcome.tickets[row];
        // Column 0 is the ticket's number, so the last ball stands in column mainCount while its
        // index in the pick is one less.
        QCOMPARE(tickets->item(row, rules.mainCount)->text(),
                 QString::number(ticket.main[rules.mainCount - 1]));
        // Two bonus numbers a ticket, the range in turn.
        for (int i = 0; i < rules.ticketBonusCount(); ++i)
            QCOMPARE(tickets->item(row, rules.mainCount + 1 + i)->text(),
                     QString::number((2 * row + i) % 12 + 1));
    }

    const GameOutcomes outcomes(rules);
    // Works the odds out again from the tickets with the game's default prizes, as this test sets
    // none.
    const CoverageOdds odds = ComputeCoverageOdds(rules, outcome.tickets, DefaultPrizes(rules));
    QCOMPARE(outcome.odds->bestTicket, odds.bestTicket);
    auto* table = Child<QTableWidget>(window, QStringLiteral("CoverageOdds"));
    QCOMPARE(table->rowCount(), outcomes.count());
    for (int row = 0; row < outcomes.count(); ++row)
        QCOMPARE(table->item(row, 0)->text(), outcomes.name(row));
    const QString proof = Child<QLabel>(window, QStringLiteral("Proof"))->text();
    // The note must appear for the game of six and stay away for the game of five, so it is tested
    // both ways.
    QCOMPARE(proof.contains(QStringLiteral("no smallest known size")), rules.mainCount != 5);
    // Saves a picture of the window when the variable names a folder. The slash in the shape
    // becomes an underscore, as in wheels-6_49+1same.png, because it would otherwise be read as a
    // folder.
    if (qEnvironmentVariableIsSet("LUMORIA_WHEELS_SHOTS")) {
        const QString name = shape;
        window->grab().save(qEnvironmentVariable("LUMORIA_WHEELS_SHOTS") + QStringLiteral("/wheels-") +
                            QString(name).replace(QLatin1Char('/'), QLatin1Char('_')) +
                            QStringLiteral(".png"));
    }
    window->close();
}

// Unlike the command line tests, these need a full QApplication, since they create and click
// widgets.
QTEST_MAIN(TestWheelsWindow)
#include "test_wheels_window.moc"
