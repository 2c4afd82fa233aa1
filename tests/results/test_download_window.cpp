// File > Download Results...: the source, the download under way, the
// import's report, and every failure leaving the history as it was. The
// downloads are scripted; the messages recorded.
#include "AppFixture.h"
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "ScriptedDownloads.h"
#include "results/frmDownloadResults.h"
#include "results/frmImportResults.h"
#include "shell/LumoriaApp.h"
#include "store/HistoryStore.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace lumo;
using lumo::fixture::Drawing;
using lumo::testing::FileBytes;
using Icon = MessageService::Icon;

// Lets DownloadResult be a column of the failure table: addColumn and QFETCH need its metatype,
// and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(lumo::DownloadResult)

namespace {

// Today in every test is Friday 14 June 2024; Lumoria draws on Tuesdays and Fridays.
const QDate Today(2024, 6, 14);
// Tue1 and Fri1 are already stored when a test begins; Tue2 and Fri2 come only from the feed. They
// run in date order, so new drawings are expected behind the stored ones.
const QDate Tue1(2024, 1, 2), Fri1(2024, 1, 5), Tue2(2024, 1, 9), Fri2(2024, 1, 12);
// The Fri1 row has the same date and numbers as the first row of Feed, so an import must count
// that one as present and not add it again.
const QList<DrawingRecord> History{Drawing(Tue1, 7, 12, 23, 34, 45, 9), Drawing(Fri1, 1, 2, 3, 4, 5, 6)};
const QString Address = QStringLiteral("https://results.example/lumoria.csv");

// One drawing already stored and two new ones, as a site might give them.
const QByteArray Feed = "Draw Date,Winning Numbers,Lumo Ball\r\n"
                        "01/05/2024,1 2 3 4 5,6\r\n"
                        "01/09/2024,8 16 24 32 40,11\r\n"
                        "01/12/2024,3 13 23 33 43,50\r\n";

// The search covers nested children too, and actions as well as widgets. A null window, a wrong
// name or a wrong type T ends the whole run through qFatal, so callers use the result without a
// check.
template <typename T> T* Child(QWidget* window, const char* name)
{
    T* widget = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!widget)
        qFatal("no child named %s", name);
    return widget;
}

} // namespace

// QObject has to be the first base for moc. Qt Test runs the private slots in the order they are
// declared, with init and cleanup around each one and around each row of a table.
class TestDownloadWindow : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void menuOpensTheWindowAndEscClosesIt();
    void downloadShowsTheReportAndStoresOnlyWhenAsked();
    void testShowsTheRowsAndWritesNothing();
    void failuresAreToldAndWriteNothing_data();
    void failuresAreToldAndWriteNothing();
    void progressAndCancel();
    void sourceIsKeptAndTheLastDownloadSentBack();
    void statusBarSaysWhenTheHistoryIsBehind_data();
    void statusBarSaysWhenTheHistoryIsBehind();

private:
    // A null address leaves the field as the window filled it; any other text replaces it.
    frmDownloadResults* openWindow(const QString& address = Address);
    // Reads the history from disk through a store of its own, so it shows what was written and not
    // what the application holds in memory.
    QList<DrawingRecord> rows() const;
    // Reads the accessible name of the panel, not its visible text.
    QString statusNote() const
    {
        return m_app->mainWindow().findChild<QLabel*>(QStringLiteral("StatusBar1_Panel2"))->accessibleName();
    }
    test::RecordingMessages& messages() { return m_services->messages; }

    // Tests queue answers here after the application has started, and read back the requests it
    // made.
    ScriptedDownloads m_downloads;
};

void TestDownloadWindow::init()
{
    // The history, the clock and the download factory are all in place before startApp, so the
    // application never starts on the real date or the real network.
    QVERIFY(writeHistory(History));
    m_services->clock.setToday(Today);
    // A fresh object drops the requests and unused answers of the test before. Rows whose address
    // is refused leave their answer in the queue, and the request counts below start from zero.
    m_downloads = ScriptedDownloads();
    m_overrides.makeDownloads = m_downloads.factory();
    QVERIFY(startApp());
}

void TestDownloadWindow::cleanup()
{
    // Qt Test calls this after a failed test too, so the next init does not meet an application
    // that is still running.
    stopApp();
}

frmDownloadResults* TestDownloadWindow::openWindow(const QString& address)
{
    // Goes through the menu action as a user would. When the window is already open, this brings
    // back the same one.
    Child<QAction>(&m_app->mainWindow(), "mnuFDownload")->trigger();
    frmDownloadResults* window = m_app->downloadWindow();
    if (window && !address.isNull())
        Child<QLineEdit>(window, "AddressEdit")->setText(address);
    return window;
}

QList<DrawingRecord> TestDownloadWindow::rows() const
{
    HistoryStore store = HistoryStore::forFile(path("NY-Lumo.mdb"));
    const auto drawings = store.ReadDrawings();
    // A failed read gives an empty list. Compared with History, which has two drawings, that fails
    // the test and does not pass unseen.
    return drawings ? *drawings : QList<DrawingRecord>{};
}

void TestDownloadWindow::menuOpensTheWindowAndEscClosesIt()
{
    QCOMPARE(Child<QAction>(&m_app->mainWindow(), "mnuFDownload")->text(),
             QStringLiteral("&Download Results…"));
    frmDownloadResults* window = openWindow(QString());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A history without a source shows empty fields, found by the reader.
    QVERIFY(Child<QLineEdit>(window, "AddressEdit")->text().isEmpty());
    QCOMPARE(Child<QComboBox>(window, "FormatBox")->currentIndex(), 0);
    // Opening it again brings the same window forward.
    openWindow(QString());
    // Comparing the pointers shows that the second trigger made no second window.
    QCOMPARE(m_app->downloadWindow(), window);
    // Tab goes from the address through the source to the buttons in order.
    window->activateWindow();
    // Without an active window there is no focus widget, and the key clicks below would have
    // nothing to go to.
    QVERIFY(QTest::qWaitForWindowActive(window));
    Child<QLineEdit>(window, "AddressEdit")->setFocus();
    // Each Tab goes to the widget that has the focus at that moment, so one wrong stop fails at
    // its own name.
    const char* const order[] = {"FormatBox", "ColumnsEdit", "DateFormBox", "SaveButton", "TestButton"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(name));
    }
    QTest::keyClick(window, Qt::Key_Escape);
    // Closing may need the event loop before the application lets go of the window, so this waits
    // for it.
    QTRY_VERIFY(!m_app->downloadWindow());
    QVERIFY(m_downloads.requests().isEmpty());
}

void TestDownloadWindow::downloadShowsTheReportAndStoresOnlyWhenAsked()
{
    m_downloads.queue(ScriptedDownloads::fetched(Feed));
    frmDownloadResults* window = openWindow();
    QTest::mouseClick(Child<QPushButton>(window, "DownloadButton"), Qt::LeftButton);
    QTRY_VERIFY(m_app->historyFileActions().importReport());
    QCOMPARE(m_downloads.requests().size(), 1);
    QCOMPARE(m_downloads.requests().first().url, QUrl(Address));
    frmImportResults* report = m_app->historyFileActions().importReport();
    // The report names the address the drawings came from.
    QVERIFY(Child<QLabel>(report, "FileLabel")->text().contains(Address));
    // Of the three rows in Feed, 5 January is already in History and counts as present; 9 and 12
    // January are the two added.
    QCOMPARE(report->plan().added(), 2);
    QCOMPARE(report->plan().present, 1);
    // Nothing is written before the user says so.
    QCOMPARE(rows(), History);
    QTest::mouseClick(Child<QPushButton>(report, "ImportButton"), Qt::LeftButton);
    QList<DrawingRecord> expected = History;
    expected << Drawing(Tue2, 8, 16, 24, 32, 40, 11) << Drawing(Fri2, 3, 13, 23, 33, 43, 50);
    QCOMPARE(rows(), expected);
}

void TestDownloadWindow::testShowsTheRowsAndWritesNothing()
{
    // Comparing bytes is stricter than comparing rows: it also shows a write that leaves the same
    // drawings in the file.
    const QByteArray before = FileBytes(path("NY-Lumo.mdb"));
    m_downloads.queue(ScriptedDownloads::fetched(Feed));
    frmDownloadResults* window = openWindow();
    QTest::mouseClick(Child<QPushButton>(window, "TestButton"), Qt::LeftButton);
    auto* shown = Child<QPlainTextEdit>(window, "RowsView");
    QTRY_VERIFY(!shown->toPlainText().isEmpty());
    // The new rows as they were read, in date order; the window stays open.
    QVERIFY(shown->toPlainText().contains(QStringLiteral("2024-01-09  8 16 24 32 40  + 11")));
    // The feed has 01/12/2024. Read with the day first it would be 1 December, so this line also
    // checks that the month was taken first.
    QVERIFY(shown->toPlainText().contains(QStringLiteral("2024-01-12  3 13 23 33 43  + 50")));
    QVERIFY(m_app->downloadWindow());
    QVERIFY(!m_app->historyFileActions().importReport());
    // Test asks for the rows even when the source has not changed.
    QVERIFY(m_downloads.requests().first().etag.isEmpty());
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), before);
}

void TestDownloadWindow::failuresAreToldAndWriteNothing_data()
{
    // The answer is queued in every row, also where requested is false and no request may be made.
    // The told text is only a part of the message.
    QTest::addColumn<QString>("address");
    QTest::addColumn<DownloadResult>("answer");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("requested");

    DownloadResult html =
        ScriptedDownloads::fetched("<!DOCTYPE html><html><body>Winning numbers</body></html>");
    // The body is a plausible CSV header, so only the content type can show that this is a web
    // page. The row before has it the other way round: the markup is in the body.
    DownloadResult htmlByType = ScriptedDownloads::fetched("Draw Date,Winning Numbers\n");
    htmlByType.contentType = "text/html; charset=utf-8";
    DownloadResult notModified;
    notModified.outcome = DownloadResult::Outcome::NotModified;
    notModified.status = 304;

    // The scripted failure does not name the address, yet the test wants it in the message, so the
    // window has to add it.
    QTest::newRow("no such host") << Address << ScriptedDownloads::failed(QStringLiteral("no such host"))
                                  << QStringLiteral("no such host") << true;
    QTest::newRow("404") << Address
                         << ScriptedDownloads::failed(Address + QStringLiteral(": nothing at that address"),
                                                      404)
                         << QStringLiteral("nothing at that address") << true;
    QTest::newRow("web page") << Address << html << QStringLiteral("gave a web page, not a results file")
                              << true;
    QTest::newRow("web page by its type")
        << Address << htmlByType << QStringLiteral("gave a web page, not a results file") << true;
    QTest::newRow("empty") << Address << ScriptedDownloads::fetched("  \r\n")
                           << QStringLiteral("empty answer") << true;
    // No wording is asked for here, as any text contains an empty one. The row still needs one
    // message that names the address, and an unchanged file.
    QTest::newRow("only a header") << Address
                                   << ScriptedDownloads::fetched("Draw Date,Winning Numbers,Lumo Ball\n")
                                   << QString() << true;
    QTest::newRow("nothing new") << Address << notModified << QStringLiteral("Nothing new at") << true;
    // The scheme is refused before anything is sent, hence no request.
    QTest::newRow("not a web address") << QStringLiteral("ftp://results.example/x.csv") << DownloadResult()
                                       << QStringLiteral("is not a web address") << false;
    QTest::newRow("no address") << QString(QStringLiteral("")) << DownloadResult()
                                << QStringLiteral("Type the web address") << false;
}

void TestDownloadWindow::failuresAreToldAndWriteNothing()
{
    QFETCH(QString, address);
    QFETCH(DownloadResult, answer);
    QFETCH(QString, told);
    QFETCH(bool, requested);
    const QByteArray before = FileBytes(path("NY-Lumo.mdb"));
    m_downloads.queue(answer);
    frmDownloadResults* window = openWindow(address);
    auto* download = Child<QPushButton>(window, "DownloadButton");
    download->setFocus();
    QTest::mouseClick(download, Qt::LeftButton);
    // Waits for the message, since the answer may arrive through the event loop. The checks after
    // it count on the download being over.
    QTRY_COMPARE(messages().shown.size(), 1);
    QCOMPARE(m_downloads.requests().size(), requested ? 1 : 0);
    const QString text = messages().lastText();
    QVERIFY2(text.contains(told), qPrintable(text));
    // Every message about a download names the address; it stands over the window.
    if (requested)
        QVERIFY2(text.contains(Address), qPrintable(text));
    QCOMPARE(messages().windows().first(), window);
    QVERIFY(!m_app->historyFileActions().importReport());
    QVERIFY(m_app->downloadWindow());
    // The button must work again after a failure, so that the user can correct the source and
    // retry.
    QVERIFY(Child<QPushButton>(window, "DownloadButton")->isEnabled());
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), before);
}

void TestDownloadWindow::progressAndCancel()
{
    const QByteArray before = FileBytes(path("NY-Lumo.mdb"));
    // The second argument holds the answer back: the download stays running until the test
    // finishes or cancels it.
    m_downloads.queue(ScriptedDownloads::fetched(Feed), true);
    frmDownloadResults* window = openWindow();
    QTest::mouseClick(Child<QPushButton>(window, "DownloadButton"), Qt::LeftButton);
    QVERIFY(m_downloads.running());
    QVERIFY(window->downloading());
    auto* cancel = Child<QPushButton>(window, "CancelButton");
    // While it runs, only Cancel and Close act; the focus waits on Cancel.
    QVERIFY(cancel->isEnabled());
    QVERIFY(!Child<QPushButton>(window, "DownloadButton")->isEnabled());
    QVERIFY(!Child<QLineEdit>(window, "AddressEdit")->isEnabled());
    m_downloads.progress(3 * 1024, 12 * 1024);
    auto* bar = Child<QProgressBar>(window, "DownloadProgress");
    // 3 of 12 KB is a quarter, so four times the value must equal the maximum, whatever scale the
    // bar uses.
    QCOMPARE(bar->value() * 4, bar->maximum());
    QVERIFY(!Child<QLabel>(window, "BytesLabel")->text().isEmpty());
    // A size not told: the bar only says that something is happening.
    m_downloads.progress(5 * 1024, -1);
    // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator in place of a
    // share.
    QCOMPARE(bar->maximum(), 0);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!m_downloads.running());
    QVERIFY(!window->downloading());
    QVERIFY(Child<QPushButton>(window, "DownloadButton")->isEnabled());
    // A late answer of the cancelled download goes nowhere.
    m_downloads.finish();
    // Runs the pending events once, so that an answer still on its way would show up before the
    // checks that nothing came.
    QTest::qWait(0);
    QVERIFY(!m_app->historyFileActions().importReport());
    QVERIFY(messages().shown.isEmpty());
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), before);

    // Esc during a download stops it and leaves the window open; the next closes it.
    m_downloads.queue(ScriptedDownloads::fetched(Feed), true);
    QTest::mouseClick(Child<QPushButton>(window, "DownloadButton"), Qt::LeftButton);
    QVERIFY(m_downloads.running());
    QTest::keyClick(window, Qt::Key_Escape);
    // Checked at once, without waiting: Esc has to stop the download before the key press returns.
    QVERIFY(!m_downloads.running());
    QVERIFY(m_app->downloadWindow());
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!m_app->downloadWindow());
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), before);
}

void TestDownloadWindow::sourceIsKeptAndTheLastDownloadSentBack()
{
    frmDownloadResults* window = openWindow();
    Child<QComboBox>(window, "FormatBox")->setCurrentIndex(1);
    Child<QLineEdit>(window, "ColumnsEdit")
        ->setText(QStringLiteral("date=Draw Date,mains=Winning Numbers,bonus=last"));
    Child<QComboBox>(window, "DateFormBox")->setCurrentText(QStringLiteral("M/D/YYYY"));
    QTest::mouseClick(Child<QPushButton>(window, "SaveButton"), Qt::LeftButton);
    QVERIFY(messages().shown.isEmpty());
    window->close();
    QTRY_VERIFY(!m_app->downloadWindow());

    // The null address matters here: the field must show what Save kept, not text typed by the
    // test.
    window = openWindow(QString());
    QCOMPARE(Child<QLineEdit>(window, "AddressEdit")->text(), Address);
    QCOMPARE(window->source().format, ResultsSource::Format::Csv);
    QCOMPARE(window->source().columns, QStringLiteral("date=Draw Date,mains=Winning Numbers,bonus=last"));
    QCOMPARE(window->source().dateForm, QStringLiteral("M/D/YYYY"));

    // The ETag and Last-Modified of a download go back with the next one.
    DownloadResult tagged = ScriptedDownloads::fetched(Feed);
    // The quotes belong to an ETag's value, and it must go back to the site exactly as it came.
    tagged.etag = "\"v1\"";
    tagged.lastModified = "Fri, 12 Jan 2024 23:00:00 GMT";
    m_downloads.queue(tagged);
    // The backup Save made is the one that undoes it: a download that stores
    // nothing leaves it as it is.
    const auto fileBytes = [](const QString& name) {
        // A file that cannot be opened gives an empty array, the same as an empty file.
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray backup = fileBytes(path("NY-Lumo.bak"));
    // Without this check, a backup missing both before and after the download would compare as
    // equal.
    QVERIFY(!backup.isEmpty());
    QTest::mouseClick(Child<QPushButton>(window, "DownloadButton"), Qt::LeftButton);
    QTRY_VERIFY(m_app->historyFileActions().importReport());
    // The report is turned down, so nothing is stored; the tags of this download are still
    // expected with the next request.
    m_app->historyFileActions().importReport()->reject();
    QTRY_VERIFY(!m_app->historyFileActions().importReport());
    QCOMPARE(rows(), History);
    QCOMPARE(fileBytes(path("NY-Lumo.bak")), backup);
    // What the site sent is kept beside the history.
    QCOMPARE(fileBytes(path("NY-Lumo.mdb.download")), Feed);
    // The window is asked for again, as the earlier pointer need not outlive the report.
    window = openWindow(QString());
    DownloadResult unchanged;
    unchanged.outcome = DownloadResult::Outcome::NotModified;
    m_downloads.queue(unchanged);
    QTest::mouseClick(Child<QPushButton>(window, "DownloadButton"), Qt::LeftButton);
    QTRY_COMPARE(messages().shown.size(), 1);
    // Request 0 brought the tagged feed and request 1 is this one, which has to carry its tags.
    QCOMPARE(m_downloads.requests().size(), 2);
    QCOMPARE(m_downloads.requests().at(1).etag, QByteArray("\"v1\""));
    QCOMPARE(m_downloads.requests().at(1).lastModified, QByteArray("Fri, 12 Jan 2024 23:00:00 GMT"));

    // Another address starts afresh: what the old one left is not sent to it.
    Child<QLineEdit>(window, "AddressEdit")->setText(QStringLiteral("https://other.example/r.csv"));
    m_downloads.queue(unchanged);
    QTest::mouseClick(Child<QPushButton>(window, "DownloadButton"), Qt::LeftButton);
    // Messages and requests add up over the test: this is the second message, but the third
    // request, at index 2.
    QTRY_COMPARE(messages().shown.size(), 2);
    QVERIFY(m_downloads.requests().at(2).etag.isEmpty());
    QVERIFY(m_downloads.requests().at(2).lastModified.isEmpty());
}

void TestDownloadWindow::statusBarSaysWhenTheHistoryIsBehind_data()
{
    QTest::addColumn<QList<DrawingRecord>>("history");
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<bool>("told");
    // Tuesday 11 June 2024 is the latest drawing before Friday the 14th.
    const QList<DrawingRecord> upToDate{Drawing(QDate(2024, 6, 11), 1, 2, 3, 4, 5, 6)};
    // Ends on Friday 7 June, so the drawing of Tuesday 11 June is missing.
    const QList<DrawingRecord> behind{Drawing(QDate(2024, 6, 7), 1, 2, 3, 4, 5, 6)};
    QTest::newRow("behind, with a source") << behind << true << true;
    // Without a source there is nowhere to download from, so the status bar stays silent although
    // a drawing is missing.
    QTest::newRow("behind, no source") << behind << false << false;
    QTest::newRow("up to date") << upToDate << true << false;
}

void TestDownloadWindow::statusBarSaysWhenTheHistoryIsBehind()
{
    QFETCH(QList<DrawingRecord>, history);
    QFETCH(bool, withSource);
    QFETCH(bool, told);
    // init has already started the application on History; this row puts its own history in place
    // and starts it again.
    QVERIFY(writeHistory(history));
    m_services->clock.setToday(Today);
    m_overrides.makeDownloads = m_downloads.factory();
    QVERIFY(startApp());
    if (withSource) {
        frmDownloadResults* window = openWindow();
        QTest::mouseClick(Child<QPushButton>(window, "SaveButton"), Qt::LeftButton);
        window->close();
    }
    // The source was saved after the start, so the history is loaded again before the note is
    // read.
    QVERIFY(m_app->mainWindow().reloadHistory());
    // Compared with told, so the note must be there in the first row and absent in the other two.
    QCOMPARE(statusNote().contains(QStringLiteral("New results may be available")), told);
}

// These tests use real widgets, focus and mouse clicks, so they need the full QApplication that
// QTEST_MAIN sets up here.
QTEST_MAIN(TestDownloadWindow)
#include "test_download_window.moc"
