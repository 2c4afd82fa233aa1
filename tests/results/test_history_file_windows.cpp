// Import, export, check and undo from the main window's menus, driven by
// objectName with scripted file choosers and recorded message boxes.
#include "AppFixture.h"
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "domain/DateText.h"
#include "results/frmCheckHistory.h"
#include "results/frmImportResults.h"
#include "shell/LumoriaApp.h"
#include "store/HistoryStore.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <sys/stat.h>

using namespace lumo;
using lumo::fixture::Drawing;
using lumo::testing::FileBytes;
using Icon = MessageService::Icon;
using Buttons = MessageService::Buttons;
using Answer = MessageService::Answer;

namespace {

// Today in every test is Friday 14 June 2024.
const QDate Today(2024, 6, 14);
// The stored history ends on Fri1, so Tue2 and Fri2 are the next two drawing days. Tests that add
// drawings use these two dates, which keeps the new rows after the stored ones in date order.
const QDate Tue1(2024, 1, 2), Fri1(2024, 1, 5), Tue2(2024, 1, 9), Fri2(2024, 1, 12);
const QList<DrawingRecord> History{Drawing(Tue1, 7, 12, 23, 34, 45, 9), Drawing(Fri1, 1, 2, 3, 4, 5, 6)};

// The search needs both the type T and the object name to match, and a null window counts as not
// found. Failure ends the whole test program through qFatal rather than failing one check, so
// callers may use the result without testing it for null.
template <typename T> T* Child(QWidget* window, const char* name)
{
    T* widget = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!widget)
        qFatal("no child named %s", name);
    return widget;
}

} // namespace

// Qt Test runs init before and cleanup after each test slot, so every test has its own history
// file, application and dialog script. QObject has to stay the first base class, because moc
// requires it.
class TestHistoryFileWindows : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void menuEntries();
    void importShowsTheReportAndStoresOnlyWhenAsked();
    void importOfNothingNewCannotBeConfirmed();
    void importOfAnUnusableFileIsReported();
    void cancelledChooserDoesNothing();
    void exportWritesTheHistory();
    void exportOverTheHistoryIsRefused();
    void checkListsTheProblems();
    void checkSaysWhenAllIsWell();
    void checkSaysWhatIsNotStoredYet();
    void undoAsksFirst();
    void undoWithoutBackupSaysSo();

private:
    QAction* action(const char* name) const { return Child<QAction>(&m_app->mainWindow(), name); }
    QString writeFile(const char* name, const QByteArray& bytes) const;
    QList<DrawingRecord> rows() const;
    frmImportResults* importFrom(const QString& file);
    test::RecordingMessages& messages() { return m_services->messages; }

    // The application reaches this object through the raw pointer in m_overrides, so it has to
    // outlive the running application. A test sets its answers before it triggers an action, and
    // reads the titles of the choosers back from asked.
    std::unique_ptr<test::ScriptedFileDialogs> m_dialogs;
};

// The order matters: the history file, the clock and the overrides are all in place before
// startApp, so the application starts with them. If a QVERIFY fails here, Qt Test does not run the
// test slot itself.
void TestHistoryFileWindows::init()
{
    QVERIFY(writeHistory(History));
    m_services->clock.setToday(Today);
    m_dialogs = std::make_unique<test::ScriptedFileDialogs>();
    m_settings.helpPage = path("nyqvhelp.htm");
    m_overrides.fileDialogs = m_dialogs.get();
    QVERIFY(startApp());
}

// The application stops first because it may still hold the raw pointer to the dialogs. Resetting
// m_dialogs earlier would leave that pointer dangling during shutdown.
void TestHistoryFileWindows::cleanup()
{
    stopApp();
    m_dialogs.reset();
}

// The file is closed, and its buffered bytes flushed, when the local QFile goes out of scope on
// return, so the caller gets the path of a complete file. A failed open or a short write ends the
// program, since the test would otherwise judge the wrong input.
QString TestHistoryFileWindows::writeFile(const char* name, const QByteArray& bytes) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", name);
    return file.fileName();
}

// Reads through a new store instead of the application's own, so the result comes from the file
// and not from what the application holds in memory. A failed read gives an empty list, which
// makes a comparison with expected drawings fail.
QList<DrawingRecord> TestHistoryFileWindows::rows() const
{
    HistoryStore store = HistoryStore::forFile(path("NY-Lumo.mdb"));
    const auto drawings = store.ReadDrawings();
    return drawings ? *drawings : QList<DrawingRecord>{};
}

// File > Import Results... with the chooser answering file; the report when one opens.
frmImportResults* TestHistoryFileWindows::importFrom(const QString& file)
{
    // The answers are replaced, not appended to, so one test can import several times without
    // leftovers from an earlier call. The report is fetched straight after trigger returns, with
    // no wait in between, and the pointer is null when the import stopped before opening one.
    m_dialogs->openAnswers = {file};
    action("mnuFImport")->trigger();
    return m_app->historyFileActions().importReport();
}

void TestHistoryFileWindows::menuEntries()
{
    QCOMPARE(action("mnuFImport")->text(), QStringLiteral("&Import Results…"));
    QCOMPARE(action("mnuFImport")->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    QCOMPARE(action("mnuFExport")->text(), QStringLiteral("&Export Results…"));
    QCOMPARE(action("mnuFUndo")->text(), QStringLiteral("&Undo Last Change…"));
    QCOMPARE(action("mnuSCheck")->text(), QStringLiteral("&Check History…"));
    // Ctrl+I asks for the file to import (here the user cancels).
    m_app->mainWindow().activateWindow();
    // Qt delivers a shortcut to the active window, so the key press below would be lost if it were
    // sent before activation has finished.
    QVERIFY(QTest::qWaitForWindowActive(&m_app->mainWindow()));
    QTest::keyClick(&m_app->mainWindow(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(m_dialogs->asked, QStringList{QStringLiteral("Import Results")});
    // Every shortcut of the main window belongs to one command only.
    QMap<QString, QString> owners;
    for (QAction* each : m_app->mainWindow().findChildren<QAction*>()) {
        // Actions without a shortcut all have the same empty key text and would otherwise be
        // reported as sharing it.
        if (each->shortcut().isEmpty())
            continue;
        const QString keys = each->shortcut().toString();
        QVERIFY2(!owners.contains(keys) || owners.value(keys) == each->objectName(),
                 qPrintable(keys + QStringLiteral(": ") + owners.value(keys) + QStringLiteral(", ") +
                            each->objectName()));
        owners.insert(keys, each->objectName());
    }
}

void TestHistoryFileWindows::importShowsTheReportAndStoresOnlyWhenAsked()
{
    // The lines run from newest to oldest, with one line for each outcome: 01/12 and 01/09 are
    // new, 01/05 is already stored with the same numbers, and 01/10 is a Wednesday. That gives the
    // 2 added, 1 present and 1 refused expected below.
    const QString file = writeFile("results.csv", "Draw Date,Winning Numbers,Lumo Ball\n"
                                                  "01/12/2024,11 21 31 41 51,12\n"
                                                  "01/10/2024,1 2 3 4 5,6\n"
                                                  "01/09/2024,10 20 30 40 50,11\n"
                                                  "01/05/2024,1 2 3 4 5,6\n");
    // Taken before the first import, these bytes serve twice: the cancelled import has to leave
    // the history equal to them, and the confirmed import has to leave them in the backup.
    const QByteArray before = FileBytes(path("NY-Lumo.mdb"));

    // Cancel first: nothing is written.
    frmImportResults* report = importFrom(file);
    QVERIFY(report);
    QCOMPARE(m_dialogs->asked, QStringList{QStringLiteral("Import Results")});
    QVERIFY(report->isVisible());
    QCOMPARE(Child<QPushButton>(report, "ImportButton")->text(), QStringLiteral("Import 2 Drawings"));
    QVERIFY(Child<QLabel>(report, "SummaryLabel")
                ->text()
                .startsWith(
                    QStringLiteral("2 drawings will be added, 1 drawing already present, 1 line refused.")));
    const QAbstractItemModel* refused = Child<QTableView>(report, "RefusedLines")->model();
    QCOMPARE(refused->rowCount(), 1);
    // The first column counts lines from 1 and includes the header: the header is 1, 01/12 is 2
    // and the refused 01/10 is 3.
    QCOMPARE(refused->index(0, 0).data().toInt(), 3);
    QCOMPARE(refused->index(0, 1).data().toString(), QStringLiteral("the date is not a Tuesday or a Friday"));
    QCOMPARE(refused->index(0, 2).data().toString(), QStringLiteral("01/10/2024,1 2 3 4 5,6"));
    QTest::mouseClick(Child<QPushButton>(report, "CancelButton"), Qt::LeftButton);
    // QTRY_VERIFY keeps the event loop running while it waits, so the test also passes when the
    // report goes away a moment after the click. The file checks come after it, when the dialog is
    // finished.
    QTRY_VERIFY(!m_app->historyFileActions().importReport());
    // Comparing bytes instead of drawings would also catch a rewrite that left the same rows in a
    // different file.
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), before);
    QVERIFY(!QFile::exists(path("NY-Lumo.bak")));
    QVERIFY(!m_app->state().history.HistoryStale);
    QVERIFY(messages().shown.isEmpty());

    // Then import: the two new drawings are stored after a backup.
    report = importFrom(file);
    QVERIFY(report);
    QTest::mouseClick(Child<QPushButton>(report, "ImportButton"), Qt::LeftButton);
    QTRY_VERIFY(!m_app->historyFileActions().importReport());
    const QList<DrawingRecord> added{Drawing(Tue2, 10, 20, 30, 40, 50, 11),
                                     Drawing(Fri2, 11, 21, 31, 41, 51, 12)};
    // The file listed 01/12 before 01/09, but the stored rows are expected oldest first, so this
    // also checks that the import sorts its additions.
    QCOMPARE(rows(), History + added);
    QCOMPARE(FileBytes(path("NY-Lumo.bak")), before);
    // The statistics were read again at once, and the window shows them.
    QVERIFY(!m_app->state().history.HistoryStale);
    // Two drawings were stored at the start and two were added, which makes four.
    QCOMPARE(m_app->state().history.HistoryGames, 4);
    QCOMPARE(Child<QLabel>(&m_app->mainWindow(), "Games")->text(), QStringLiteral("History Games: 4"));
    QCOMPARE(messages().texts(),
             QStringList{
                 QStringLiteral("2 drawings were added to the history. The statistics now include them.")});
}

void TestHistoryFileWindows::importOfNothingNewCannotBeConfirmed()
{
    // The file has no header and uses the year-first date form, and its one line repeats the
    // stored drawing of Tue1 exactly. Nothing is left to add, so the button shows 0 and is
    // disabled; nothing was refused either, so the table of refused lines stays hidden.
    frmImportResults* report = importFrom(writeFile("same.csv", "2024-01-02,7,12,23,34,45,9\n"));
    QVERIFY(report);
    auto* import = Child<QPushButton>(report, "ImportButton");
    QCOMPARE(import->text(), QStringLiteral("Import 0 Drawings"));
    QVERIFY(!import->isEnabled());
    QVERIFY(!Child<QTableView>(report, "RefusedLines")->isVisible());
    report->close();
}

void TestHistoryFileWindows::importOfAnUnusableFileIsReported()
{
    // Two bare line ends make a file that is not zero bytes long but holds no text, and it is
    // expected to be reported as empty all the same.
    const QString file = writeFile("empty.csv", "\n\n");
    QVERIFY(!importFrom(file));
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown.constFirst().text,
             QStringLiteral("The file \"%1\" is empty.").arg(QDir::toNativeSeparators(file)));
    QCOMPARE(messages().shown.constFirst().icon, Icon::Critical);
    QVERIFY(!QFile::exists(path("NY-Lumo.bak")));

    // A pipe is refused at once; opening it to read would freeze the window.
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.csv")).constData(), 0600), 0);
    QVERIFY(!importFrom(path("pipe.csv")));
    QCOMPARE(messages().shown.size(), 2);
    QVERIFY2(messages().lastText().contains(QStringLiteral("it is a pipe")),
             qPrintable(messages().lastText()));
}

void TestHistoryFileWindows::cancelledChooserDoesNothing()
{
    const QByteArray before = FileBytes(path("NY-Lumo.mdb"));
    // Empty answer lists stand for a user who cancels, both for the import chooser and for the
    // export chooser.
    m_dialogs->openAnswers.clear();
    m_dialogs->saveAnswers.clear();
    action("mnuFImport")->trigger();
    action("mnuFExport")->trigger();
    QCOMPARE(m_dialogs->asked,
             (QStringList{QStringLiteral("Import Results"), QStringLiteral("Export Results")}));
    QVERIFY(!m_app->historyFileActions().importReport());
    QVERIFY(messages().shown.isEmpty());
    // The folder listing catches what the byte comparison cannot: a backup, an export or a
    // temporary file left beside an unchanged history.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("NY-Lumo.mdb")});
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), before);
}

void TestHistoryFileWindows::exportWritesTheHistory()
{
    m_dialogs->saveAnswers = {path("out.csv")};
    action("mnuFExport")->trigger();
    // The expected text fixes the whole format: one header line, dates as year-month-day, rows
    // from oldest to newest, no padding of single digits and a line end after the last row.
    QCOMPARE(FileBytes(path("out.csv")), QByteArray("date,ball1,ball2,ball3,ball4,ball5,lumoball\n"
                                                    "2024-01-02,7,12,23,34,45,9\n"
                                                    "2024-01-05,1,2,3,4,5,6\n"));
    QCOMPARE(messages().lastText(),
             QStringLiteral("2 drawings exported to \"%1\".").arg(QDir::toNativeSeparators(path("out.csv"))));
    QCOMPARE(messages().shown.constLast().icon, Icon::Information);
}

void TestHistoryFileWindows::exportOverTheHistoryIsRefused()
{
    // The chooser has asked "Replace?" and the user said yes; the history and
    // its backup (here reached through a link) survive anyway.
    QVERIFY(m_app->store().AppendDrawing(Drawing(Tue2, 10, 20, 30, 40, 50, 11)).ok());
    QVERIFY(QFile::link(path("NY-Lumo.bak"), path("backup.csv")));
    const QByteArray history = FileBytes(path("NY-Lumo.mdb"));
    const QByteArray backup = FileBytes(path("NY-Lumo.bak"));
    // The two answers are used in order, one for each trigger: the first export aims at the
    // history itself, the second at the link that leads to the backup.
    m_dialogs->saveAnswers = {path("NY-Lumo.mdb"), path("backup.csv")};
    action("mnuFExport")->trigger();
    action("mnuFExport")->trigger();
    QCOMPARE(messages().shown.size(), 2);
    QVERIFY2(messages().shown.at(0).text.contains(QStringLiteral("is the history file")),
             qPrintable(messages().shown.at(0).text));
    QVERIFY2(messages().shown.at(1).text.contains(QStringLiteral("is the backup of the history")),
             qPrintable(messages().shown.at(1).text));
    QCOMPARE(messages().shown.at(1).icon, Icon::Critical);
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), history);
    QCOMPARE(FileBytes(path("NY-Lumo.bak")), backup);
    // The link has to remain a link. An export that replaced it with a regular file would leave
    // the backup's bytes unchanged and pass the comparison above.
    QVERIFY(QFileInfo(path("backup.csv")).isSymLink());
}

void TestHistoryFileWindows::checkListsTheProblems()
{
    // The application is already running, so the check has to read the file as it is when the menu
    // entry is triggered, not as it was at the start.
    QVERIFY(QFile::remove(path("NY-Lumo.mdb")));
    QCOMPARE(
        fixture::WriteHistoryFile(path("NY-Lumo.mdb"), History +
                                                           QList<DrawingRecord>{
                                                               Drawing(Fri2, 1, 2, 3, 4, 5, 6),
                                                               Drawing(Fri2, 1, 2, 3, 4, 5, 6),
                                                               Drawing(Today.addDays(4), 1, 2, 3, 4, 5, 6),
                                                           }),
        QString());
    action("mnuSCheck")->trigger();
    frmCheckHistory* window = m_app->historyFileActions().checkWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* list = Child<QListWidget>(window, "ProblemList");
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    const QLocale locale;
    // The rows are Tue1, Fri1, Fri2 twice and 18 June, four days after today. That makes one gap
    // at Tue2, one duplicate and one future date. 18 June is itself a Tuesday, so the date is
    // wrong for being late and not for its weekday, and the days between Fri2 and 18 June are not
    // expected as gaps.
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts.at(0), QStringLiteral("No drawing is stored for %1, %2.")
                              .arg(locale.dayName(Qt::Tuesday), ShortDateText(Tue2, locale)));
    QVERIFY(texts.at(1).contains(QStringLiteral("stored more than once, with the same numbers")));
    QVERIFY(texts.at(2).endsWith(QStringLiteral("is later than today.")));
    QVERIFY(Child<QLabel>(window, "SummaryLabel")
                ->text()
                .startsWith(QStringLiteral("The check found 3 problems")));
    // Nothing was written.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("NY-Lumo.mdb")});
}

void TestHistoryFileWindows::checkSaysWhatIsNotStoredYet()
{
    // On 6/14/2024 the history ends on 1/5/2024: nothing is wrong with it, but it is behind.
    action("mnuSCheck")->trigger();
    frmCheckHistory* window = m_app->historyFileActions().checkWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!Child<QListWidget>(window, "ProblemList")->isVisible());
    const QString summary = Child<QLabel>(window, "SummaryLabel")->text();
    QVERIFY2(!summary.contains(QStringLiteral("All is well")), qPrintable(summary));
    // The count can be worked out: the Tuesdays from 9 January to 11 June are 23 and the Fridays
    // from 12 January to 7 June are 22, together 45. Today, Friday 14 June, is left out because
    // its drawing may not be held yet.
    QVERIFY2(summary.endsWith(
                 QStringLiteral("45 drawings after %1 are not stored yet: from %2 to %3.")
                     .arg(ShortDateText(Fri1), ShortDateText(Tue2), ShortDateText(QDate(2024, 6, 11)))),
             qPrintable(summary));
}

void TestHistoryFileWindows::checkSaysWhenAllIsWell()
{
    // On Tuesday 1/9 its drawing may not be held yet: the history is up to date.
    m_services->clock.setToday(Tue2);
    // The clock was changed after the application started, so the check has to ask for today's
    // date when it runs.
    action("mnuSCheck")->trigger();
    frmCheckHistory* window = m_app->historyFileActions().checkWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!Child<QListWidget>(window, "ProblemList")->isVisible());
    auto* summary = Child<QLabel>(window, "SummaryLabel");
    QVERIFY(summary->text().startsWith(QStringLiteral("All is well")));
    // The sentence is whole: the label is as tall as its wrapped lines, inside
    // the window and above the Close button.
    QVERIFY2(summary->heightForWidth(summary->width()) <= summary->height(),
             qPrintable(QStringLiteral("%1 px needed, %2 px given")
                            .arg(summary->heightForWidth(summary->width()))
                            .arg(summary->height())));
    auto* close = Child<QPushButton>(window, "CloseButton");
    QVERIFY(summary->geometry().bottom() < close->geometry().top());
    QVERIFY(window->rect().contains(close->geometry()));
    // A second check brings the same window forward.
    action("mnuSCheck")->trigger();
    QCOMPARE(m_app->historyFileActions().checkWindow(), window);
}

void TestHistoryFileWindows::undoAsksFirst()
{
    // The drawing is stored directly through the store, not through a window. It leaves a history
    // of three drawings and a backup of two, which are the two states the undo swaps.
    QVERIFY(m_app->store().AppendDrawing(Drawing(Tue2, 10, 20, 30, 40, 50, 11)).ok());
    const QByteArray history = FileBytes(path("NY-Lumo.mdb"));
    const QByteArray backup = FileBytes(path("NY-Lumo.bak"));

    // The overdue view shows the statistics of the history before the undo.
    QTest::mouseClick(m_app->mainWindow().commandButton(MainCommand::History), Qt::LeftButton);
    QTest::mouseClick(m_app->mainWindow().commandButton(MainCommand::Overdue), Qt::LeftButton);
    QCOMPARE(m_app->state().history.HistoryGames, 3);

    // Each undo takes one scripted answer. The No comes first, to show that the question alone
    // changes neither the file nor the statistics; the same files then serve for the Yes.
    messages().answers = {Answer::No};
    action("mnuFUndo")->trigger();
    QCOMPARE(messages().shown.size(), 1);
    const MessageService::Message question = messages().shown.constFirst();
    QCOMPARE(question.buttons, Buttons::YesNo);
    QCOMPARE(question.icon, Icon::Question);
    // Enter answers No: a Yes replaces the history.
    QCOMPARE(question.defaultAnswer, Answer::No);
    QVERIFY2(question.text.contains(QStringLiteral("1 drawing will disappear:\n    %1   10 20 30 40 50 LB 11")
                                        .arg(ShortDateText(Tue2, QLocale()))),
             qPrintable(question.text));
    // The backup holds no drawing that the history lacks, so the question has to leave out the
    // part about drawings coming back.
    QVERIFY(!question.text.contains(QStringLiteral("come back")));
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), history);
    QVERIFY(!m_app->state().history.HistoryStale);
    QCOMPARE(m_app->state().history.HistoryGames, 3);

    messages().answers = {Answer::Yes};
    action("mnuFUndo")->trigger();
    // The undo is a swap: the history takes the backup's bytes and the backup takes the history's.
    // That is what lets a second undo bring the change back.
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), backup);
    QCOMPARE(FileBytes(path("NY-Lumo.bak")), history);
    // The statistics were read again at once: the history view of two drawings.
    QVERIFY(!m_app->state().history.HistoryStale);
    QCOMPARE(m_app->state().history.HistoryGames, 2);
    QCOMPARE(Child<QLabel>(&m_app->mainWindow(), "Games")->text(), QStringLiteral("History Games: 2"));
    QCOMPARE(messages().shown.constLast().icon, Icon::Information);
    QCOMPARE(messages().lastText(), QStringLiteral("The last change was undone, and the statistics now show "
                                                   "the history as it is. Undoing once more redoes the "
                                                   "change."));

    // Undoing again asks about the drawing coming back.
    messages().answers = {Answer::Yes};
    action("mnuFUndo")->trigger();
    // A confirmed undo shows two messages, the question and then the result, so the question is
    // the last but one.
    QVERIFY(messages()
                .shown.at(messages().shown.size() - 2)
                .text.contains(QStringLiteral("1 drawing will come back")));
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), history);
    QCOMPARE(FileBytes(path("NY-Lumo.bak")), backup);
}

void TestHistoryFileWindows::undoWithoutBackupSaysSo()
{
    action("mnuFUndo")->trigger();
    // A history that was never changed has no backup. The user gets one message with an Ok button,
    // and no question about an undo that cannot happen.
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown.constFirst().buttons, Buttons::Ok);
    QVERIFY(messages().lastText().startsWith(QStringLiteral("There is no backup file")));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("NY-Lumo.mdb")});
}

// The tests need widgets, so this main function creates a full application object. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestHistoryFileWindows)
#include "test_history_file_windows.moc"
