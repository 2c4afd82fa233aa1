// The File menu's print command: the question, the printer, the PDF fallback.
#include "AppFixture.h"
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "RecordingPacer.h"
#include "shell/LumoriaApp.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace lumo;

// Triggers the print action of a running app and checks what reached the recorded printer, message
// service and file dialogs. init() starts the app on a history of two drawings before each test,
// and cleanup() stops it afterwards. A test sets the printer's name and the scripted answers
// first, then calls print(), then reads the records. A named printer gets the document; tests that
// leave the name unset are offered a PDF and a save dialog instead. The message counts add up over
// all prints within one test.
class TestPrintSummary : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void noPrintsNothing();
    void yesPrintsOnTheDefaultPrinter();
    void printerFailureIsTold();
    void sameDocumentWhateverTheViewShows();
    void withoutPrinterSavesAPdf();
    void withoutPrinterCancelledSavesNothing();
    void withoutPrinterNeverSavesOverTheHistory();

private:
    void click(const char* name)
    {
        // The lookup goes by object name, so renaming a button breaks these tests at run time, not
        // at compile time.
        QTest::mouseClick(m_app->mainWindow().findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }
    // The tests read the records straight after this call, so questions, printing and messages
    // must all be finished when trigger() returns.
    void print() { m_app->mainWindow().findChild<QAction*>(QStringLiteral("mnuFPrint"))->trigger(); }

    test::ScriptedFileDialogs m_fileDialogs;
    test::RecordingPacer m_pacer;
};

void TestPrintSummary::init()
{
    QVERIFY(writeHistory({fixture::Drawing(QDate(2005, 1, 7), 1, 2, 3, 4, 5, 7),
                          fixture::Drawing(QDate(2005, 1, 11), 1, 12, 13, 14, 15, 8)}));
    // Assigning a fresh value drops the paths and answers left by the last test, while the object
    // keeps the address handed over below.
    m_fileDialogs = test::ScriptedFileDialogs();
    // The overrides must be set before startApp(). They point at members of this object, which are
    // still alive when cleanup() stops the app.
    m_overrides.pacer = &m_pacer;
    m_overrides.fileDialogs = &m_fileDialogs;
    QVERIFY(startApp());
    click("History");
}

void TestPrintSummary::cleanup()
{
    stopApp();
}

void TestPrintSummary::noPrintsNothing()
{
    m_services->printer.name = QStringLiteral("Desk");
    m_services->messages.answers = {MessageService::Answer::No};
    print();
    QCOMPARE(m_services->messages.texts(),
             QStringList{QStringLiteral("Do you want to print a Winning Number Summary?")});
    const MessageService::Message& question = m_services->messages.shown.first();
    QCOMPARE(question.buttons, MessageService::Buttons::YesNo);
    QCOMPARE(question.icon, MessageService::Icon::None);
    QCOMPARE(question.title, QStringLiteral("Lumoria"));
    QVERIFY(m_services->printer.printed.isEmpty());
    QVERIFY(m_fileDialogs.asked.isEmpty());
}

void TestPrintSummary::yesPrintsOnTheDefaultPrinter()
{
    m_services->printer.name = QStringLiteral("Desk");
    // No answer is scripted here, and the print is expected to go ahead as if Yes had been chosen.
    print();
    QCOMPARE(m_services->printer.printed.size(), 1);
    const QString text = m_services->printer.printedTexts().first();
    QVERIFY(text.startsWith(QStringLiteral("Numbers Picked Info")));
    QVERIFY(text.contains(QStringLiteral("Glimball Numbers Picked Info")));
    // The question is the only message: a print that succeeds is not reported.
    QCOMPARE(m_services->messages.shown.size(), 1);
}

void TestPrintSummary::printerFailureIsTold()
{
    m_services->printer.name = QStringLiteral("Desk");
    m_services->printer.failure = QStringLiteral("The printer \"Desk\" is out of paper.");
    print();
    // One message is the question, the other carries the printer's own failure text.
    QCOMPARE(m_services->messages.shown.size(), 2);
    QVERIFY(m_services->messages.lastText().contains(QStringLiteral("out of paper")));
    // A failed print must leave the command usable for another try.
    QVERIFY(m_app->mainWindow().findChild<QAction*>(QStringLiteral("mnuFPrint"))->isEnabled());
}

void TestPrintSummary::sameDocumentWhateverTheViewShows()
{
    m_services->printer.name = QStringLiteral("Desk");
    print();
    click("Overdue");
    print();
    click("QuickPick");
    print();
    click("SuperPick");
    print();
    const QStringList printed = m_services->printer.printedTexts();
    QCOMPARE(printed.size(), 4);
    // Comparing with the first text, printed from the History view, shows that no later view
    // changed the document.
    for (const QString& text : printed)
        QCOMPARE(text, printed.first());
}

void TestPrintSummary::withoutPrinterSavesAPdf()
{
    const QString pdfPath = m_dir->filePath(QStringLiteral("summary.pdf"));
    m_fileDialogs.saveAnswers = {pdfPath};
    print();
    QCOMPARE(m_fileDialogs.startPaths, QStringList{ProposedSummaryPdfPath()});
    QVERIFY(m_fileDialogs.startPaths.first().endsWith(QStringLiteral("/Winning Number Summary.pdf")));
    QVERIFY(QFile::exists(pdfPath));
    // The three messages are the print question, the PDF offer and a closing one that names the
    // file.
    QCOMPARE(m_services->messages.shown.size(), 3);
    QVERIFY(m_services->messages.lastText().contains(QStringLiteral("summary.pdf")));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The checks above need no outside tool, so they have already run when the rest is skipped.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // pdftotext ends a page with a form feed, so skipping empty parts keeps the empty string after
    // the last one from counting as a page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 2, qPrintable(text));
    QVERIFY(pages.first().contains(QStringLiteral("Numbers Picked Info")));
    // The bonus heading must be missing here, which proves that its section begins on a later
    // page.
    QVERIFY(!pages.first().contains(QStringLiteral("Glimball")));
    QVERIFY(text.contains(QStringLiteral("Glimball Numbers Picked Info")));
    // Number 1 was drawn twice, last on 1/11/2005; 56 never.
    static const QRegularExpression numberOne(QStringLiteral("^\\s*1\\s+2\\s+1/11/2005\\s*$"),
                                              QRegularExpression::MultilineOption);
    QVERIFY(numberOne.match(text).hasMatch());
    static const QRegularExpression never(QStringLiteral("^\\s*56\\s+0\\s+Never\\s*$"),
                                          QRegularExpression::MultilineOption);
    QVERIFY(never.match(text).hasMatch());
}

void TestPrintSummary::withoutPrinterCancelledSavesNothing()
{
    // Declining the PDF, or cancelling the dialog, writes no file and says nothing more.
    m_services->messages.answers = {MessageService::Answer::Yes, MessageService::Answer::No};
    // Yes to printing, then No to the PDF: two messages, and the file dialog is never reached.
    print();
    QCOMPARE(m_services->messages.shown.size(), 2);
    QVERIFY(m_fileDialogs.asked.isEmpty());

    // The scripted answers are used up, so both questions now pass as yes; with no save path
    // scripted, the dialog counts as cancelled. Two more messages make 4.
    print();
    QCOMPARE(m_services->messages.shown.size(), 4);
    QCOMPARE(m_fileDialogs.asked.size(), 1);
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.pdf")}).size(), 0);

    // A folder that cannot be written to is told, and nothing is left behind.
    const QString unwritable = m_dir->filePath(QStringLiteral("no-such-folder/summary.pdf"));
    m_fileDialogs.saveAnswers = {unwritable};
    print();
    // Three more messages on top of the 4: both questions and the failure.
    QCOMPARE(m_services->messages.shown.size(), 7);
    QVERIFY(m_services->messages.lastText().contains(QStringLiteral("summary.pdf")));
    QVERIFY(!QFile::exists(unwritable));
}

void TestPrintSummary::withoutPrinterNeverSavesOverTheHistory()
{
    const QString history = m_dir->filePath(QStringLiteral("NY-Lumo.mdb"));
    const QByteArray before = testing::FileBytes(history);
    // If the history read as empty, the comparison at the end would prove nothing.
    QVERIFY(!before.isEmpty());
    const QString pdfPath = m_dir->filePath(QStringLiteral("summary.pdf"));
    m_fileDialogs.saveAnswers = {pdfPath};
    // The chosen path is a link to the history, so the two names differ although they lead to the
    // same file.
    QVERIFY(QFile::link(history, pdfPath));
    print();
    QCOMPARE(m_services->messages.shown.size(), 3);
    QVERIFY2(m_services->messages.lastText().contains(QStringLiteral("is a database")),
             qPrintable(m_services->messages.lastText()));
    QCOMPARE(testing::FileBytes(history), before);
    // The link itself must survive too: the save may neither write through it nor replace it with
    // a new file.
    QVERIFY(QFileInfo(pdfPath).isSymLink());
}

QTEST_MAIN(TestPrintSummary)
#include "test_print_summary.moc"
