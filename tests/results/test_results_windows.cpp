// The results entry and search windows, opened from the main window and
// driven by objectName: date clicks, the ball boxes, storing a drawing with
// its backup, looking drawings up, failures, one instance of each window.
#include "AppFixture.h"
#include "HistoryFixture.h"
#include "shell/LumoriaApp.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <memory>

using namespace lumo;
using lumo::fixture::Drawing;
using Icon = MessageService::Icon;
using Buttons = MessageService::Buttons;
using Answer = MessageService::Answer;

namespace {

// Today in every test is Thursday 16 June 2005.
const QDate Today(2005, 6, 16);
// None of the fixture rows has this date, so a test that enters a drawing starts from zero rows
// here and can expect exactly one afterwards.
const QDate PastTuesday(2005, 6, 14);
const QDate PastWednesday(2005, 6, 15);
const QDate TomorrowFriday(2005, 6, 17);
// The fixture holds two rows for this date, which lets the search test check which of them is
// shown.
const QDate StoredTwiceFriday(2005, 6, 10);

// The tests compare whole strings, so the line break and the two spaces that open the second line
// are part of what is expected.
const QString WeekdayMessage = QStringLiteral("You chose a date that wasn't a Tuesday or a Friday\n"
                                              "  Please Click on the correct date in the Calendar");
const QString FutureMessage = QStringLiteral("Drawing Date must be today or earlier!");

// Four rows on three dates. The order matters: for 10 June the row 10 20 30 40 50 11 stands before
// 9 8 7 6 5 4, and the search test expects the earlier one. The count also matters, because
// another test reads "History Games: 4" and then 5 after one entry.
QList<DrawingRecord> FixtureDrawings()
{
    return {
        Drawing(QDate(2005, 6, 3), 1, 2, 3, 4, 5, 6),
        Drawing(QDate(2005, 6, 7), 1, 2, 3, 4, 5, 7),
        Drawing(StoredTwiceFriday, 10, 20, 30, 40, 50, 11),
        Drawing(StoredTwiceFriday, 9, 8, 7, 6, 5, 4),
    };
}

// Texts for Text1 to Text6 in that order: five different main numbers within 1 - 56, then the last
// ball within 1 - 52. The confirmation and the refusal messages spell these numbers out, so
// changing one here means changing those strings too.
const QStringList GoodNumbers{QStringLiteral("7"),  QStringLiteral("12"), QStringLiteral("23"),
                              QStringLiteral("34"), QStringLiteral("45"), QStringLiteral("9")};

// A file that cannot be opened gives the same empty array as a file with no content. Comparisons
// with the bytes of a real history file still tell the two apart, since that file is not empty.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of a folder: files with their bytes, folders marked as such.
QMap<QString, QByteArray> Snapshot(const QDir& folder)
{
    // Keyed by name, so comparing two snapshots with one QCOMPARE catches an added, a removed and
    // a rewritten file alike. What lies inside a subfolder is not looked at.
    QMap<QString, QByteArray> entries;
    // Hidden entries are asked for as well, so a leftover file cannot escape the comparison by
    // being hidden.
    const QFileInfoList infos =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : infos)
        entries.insert(info.fileName(), info.isDir() ? QByteArray("<folder>") : FileBytes(info.filePath()));
    return entries;
}

// Looks a widget up by type and objectName. A miss ends the whole test program through qFatal, so
// callers use the result without a null check; the QVERIFY macros could not serve here, because
// they return without a value and this function must return one.
template <typename T> T* Child(QWidget* window, const QString& name)
{
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qFatal("%s has no child named %s", qPrintable(window->objectName()), qPrintable(name));
    return widget;
}

// An empty result means that no widget of the application has the focus, or that the one that has
// it carries no name. The first also happens while no window is active, which is why the windows
// are activated before any test reads this.
QString FocusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

// Lets the enum be a column type in a test table, as the "icon" column of
// searchWithoutUsableHistory_data needs. The macro has to stand outside every namespace.
Q_DECLARE_METATYPE(lumo::MessageService::Icon)

class TestResultsWindows : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init and cleanup around each row of a data-driven test, not once per function,
    // so every row gets its own history file and its own run of the application.
    void init();
    void cleanup();

    void captions_data();
    void captions();
    void entryDateClick_data();
    void entryDateClick();
    void refusedEntryStoresNothing_data();
    void refusedEntryStoresNothing();
    void yesKeepsTheDateAndRefusesASecondDrawing();
    void yesMovesToTheNextDrawingDay();
    void boxesAndTheEnterKey();
    void searchRefusedDateKeepsButtonAndLabel_data();
    void searchRefusedDateKeepsButtonAndLabel();
    void searchShowsTheFirstRowAndKeepsItWhenNothingIsFound();
    void searchWithoutUsableHistory_data();
    void searchWithoutUsableHistory();
    void enteredDrawingIsFoundAndCounted();
    void failedEntryChangesNothing_data();
    void failedEntryChangesNothing();
    void oneInstanceOfEachWindow();
    void pictureOpensTheLotteryHomePage();

private:
    QWidget* openEntry();
    QWidget* openSearch();
    static QWidget* activated(QWidget* window);
    void clickDate(QWidget* window, QDate date);
    void typeBalls(QWidget* window, const QStringList& texts);
    void click(QWidget* window, const char* name) { QTest::mouseClick(button(window, name), Qt::LeftButton); }
    static QPushButton* button(QWidget* window, const char* name)
    {
        return Child<QPushButton>(window, QLatin1String(name));
    }
    // Box numbers start at 1: 1 to 5 are the main numbers and 6 is the last ball, while the lists
    // of texts start at index 0.
    static QLineEdit* box(QWidget* window, int number)
    {
        return Child<QLineEdit>(window, QStringLiteral("Text%1").arg(number));
    }
    static QString label(QWidget* window, const char* name)
    {
        return Child<QLabel>(window, QLatin1String(name))->text();
    }
    static QStringList boxTexts(QWidget* window);
    int rowsOn(QDate date);
    // The recorder takes the place of real message boxes: it keeps what was shown and gives the
    // replies queued in answers, so a test must queue a reply before the click that leads to the
    // question.
    test::RecordingMessages& messages() { return m_services->messages; }
};

// The history file, the clock and the settings are in place before startApp, so the application
// never starts without them. If a check fails here, Qt Test does not run the test function for
// that row.
void TestResultsWindows::init()
{
    QVERIFY(writeHistory(FixtureDrawings()));
    m_services->clock.setToday(Today);
    m_settings.gameHomePage = QUrl(QStringLiteral("https://lumoria.example.org/"));
    m_settings.lotteryHomePage = QUrl(QStringLiteral("https://lottery.example.org/"));
    m_settings.helpPage = path("nyqvhelp.htm");
    QVERIFY(startApp());
}

// Also runs after a failed check, because a failing QVERIFY or QCOMPARE only returns from the test
// function. Tests can therefore leave windows open.
void TestResultsWindows::cleanup()
{
    stopApp();
}

// Goes through the main window's button as a user would and then asks the application for the
// window. The result is null if the click opened nothing, so callers verify it first. When the
// window is already open, the same one is expected back.
QWidget* TestResultsWindows::openEntry()
{
    QTest::mouseClick(m_app->mainWindow().enterResultsButton(), Qt::LeftButton);
    return activated(m_app->enterResultsWindow());
}

QWidget* TestResultsWindows::openSearch()
{
    // The main window's shortcut works in the main window: the user clicks it
    // first (a window manager also activates it when the last window over it closes).
    if (QApplication::activeWindow() != &m_app->mainWindow()) {
        // Activation is only a request to the window system and takes effect later, hence the wait
        // that follows. Without an active main window the key press below might not reach its
        // shortcut.
        m_app->mainWindow().windowHandle()->requestActivate();
        if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == &m_app->mainWindow(); }))
            qWarning("the main window did not become the active window");
    }
    QTest::keyClick(&m_app->mainWindow(), Qt::Key_S, Qt::ControlModifier);
    return activated(m_app->searchWindow());
}

// The window, made the active one once the events of the click that opened it
// have been handled (the click itself activates the window clicked).
QWidget* TestResultsWindows::activated(QWidget* window)
{
    // Pending events go first, because a late activation of the clicked window would otherwise
    // take the focus away again after activateWindow.
    QCoreApplication::processEvents();
    if (!window)
        return nullptr;
    window->activateWindow();
    // Only a warning, since a function that returns a value cannot use the check macros. The
    // warning explains a later failure of a focus comparison, which is where a window that stayed
    // inactive would show.
    if (!QTest::qWaitForWindowActive(window) || QApplication::activeWindow() != window)
        qWarning("%s did not become the active window", qPrintable(window->objectName()));
    return window;
}

// A click on the date's cell of the window's calendar, as the user makes it.
void TestResultsWindows::clickDate(QWidget* window, QDate date)
{
    // A failed check in this helper marks the test as failed but returns only from the helper; the
    // calling test goes on with its next line.
    auto* calendar = Child<QCalendarWidget>(window, QStringLiteral("MonthView1"));
    // QCalendarWidget shows its days in an inner table view. The click must land there, because
    // setting the date from code does not emit the clicked signal that stands for a user's choice.
    auto* days = calendar->findChild<QTableView*>();
    QVERIFY(days);
    // Turn to the date's month with the date's cell current, then click that cell.
    calendar->setSelectedDate(date);
    // Relies on the inner view making the selected date's cell its current one, which saves
    // working out the row and column of the date in the month grid.
    const QModelIndex cell = days->currentIndex();
    QVERIFY(cell.isValid());
    // Created after setSelectedDate and directly before the mouse click, so the count of 1 belongs
    // to that click alone.
    QSignalSpy clicked(calendar, &QCalendarWidget::clicked);
    // visualRect gives coordinates of the viewport, so the click has to be sent to the viewport
    // and not to the table view itself.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(cell).center());
    QCOMPARE(clicked.size(), 1);
    // Confirms that the cell hit was the intended one, so a wrong date fails here and not later as
    // a puzzling message or label.
    QCOMPARE(clicked.first().first().toDate(), date);
    // This holds for dates the window refuses too: the calendar keeps showing the refused date.
    // The refused search test builds on that.
    QCOMPARE(calendar->selectedDate(), date);
}

// Clicks each box (which empties it) and types its text.
void TestResultsWindows::typeBalls(QWidget* window, const QStringList& texts)
{
    // The list may be shorter than six; an empty list leaves the boxes exactly as the date click
    // left them. Index k goes to box k + 1, so texts.at(0) is typed into Text1.
    for (int k = 0; k < texts.size(); ++k) {
        QLineEdit* text = box(window, k + 1);
        QTest::mouseClick(text, Qt::LeftButton);
        QCOMPARE(text->text(), QString());
        QTest::keyClicks(text, texts.at(k));
    }
}

QStringList TestResultsWindows::boxTexts(QWidget* window)
{
    QStringList texts;
    for (int k = 1; k <= 6; ++k)
        texts.append(box(window, k)->text());
    return texts;
}

// Counts through the application's own store, so it sees what the application would read. A failed
// read gives -1, which matches neither of the counts 0 and 1 that the tests expect, so it cannot
// pass for "no drawing stored".
int TestResultsWindows::rowsOn(QDate date)
{
    const auto drawings = m_app->store().ReadDrawings();
    if (!drawings) {
        qWarning("%s", qPrintable(drawings.error()));
        return -1;
    }
    int rows = 0;
    for (const DrawingRecord& drawing : *drawings)
        rows += drawing.GameDate == date ? 1 : 0;
    return rows;
}

// ----- The controls --------------------------------------------------------

void TestResultsWindows::captions_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    // The window is part of the row name because both windows use names such as Label1 and
    // quitform, with different texts in some cases. The row for Label1 of the entry window is
    // called "entry Label1".
    const auto row = [](bool entry, const char* name, const char* text) {
        QTest::addRow("%s %s", entry ? "entry" : "search", name)
            << entry << QString::fromLatin1(name) << QString::fromLatin1(text);
    };
    row(true, "frmEnterResults", "Enter Drawing Results - Lumoria");
    row(true, "Label1", "Click on date of drawing below");
    row(true, "Label2", "Enter Winning Lumoria Numbers below");
    row(true, "Label3", "Ball 1");
    row(true, "Label4", "Ball 2");
    row(true, "Label5", "Ball 3");
    row(true, "Label10", "Ball 4");
    row(true, "Label11", "Ball 5");
    row(true, "Label8", "LB");
    row(true, "Label7", "Drawing Date: ");
    // Empty because no date has been accepted yet; the label is filled by the date click.
    row(true, "Label6", "");
    row(true, "UpdateDB", "Enter Results");
    row(true, "quitform", "Cancel");
    row(false, "frmSearchResults", "Search History for Winners by Date");
    row(false, "Label12", "Search for Winning Numbers by Date");
    row(false, "Label1", "Click on date to search");
    row(false, "Label2", "Here are the Winning Lumoria Numbers");
    row(false, "Label8", "LB");
    row(false, "Label7", "Drawing Date: ");
    row(false, "Label6", "");
    row(false, "Label9", "Drawings held on Tue and Fri");
    row(false, "SearchDB", "Get Drawing");
    row(false, "quitform", "Cancel");
}

void TestResultsWindows::captions()
{
    QFETCH(bool, entry);
    QFETCH(QString, name);
    QFETCH(QString, text);

    QWidget* window = entry ? openEntry() : openSearch();
    QVERIFY(window);
    // The name is tried as the window itself, then as a label, then as a button. The last step
    // uses Child, so a name that fits none of the three ends the run with a message and not with a
    // null pointer.
    QString shown;
    if (window->objectName() == name)
        shown = window->windowTitle();
    else if (auto* asLabel = window->findChild<QLabel*>(name))
        shown = asLabel->text();
    else
        shown = Child<QPushButton>(window, name)->text();
    QCOMPARE(shown, text);
}

// ----- Entering a drawing --------------------------------------------------

void TestResultsWindows::entryDateClick_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("accepted"); // clicked first when valid
    QTest::addColumn<QDate>("clicked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("label6");
    QTest::addColumn<bool>("updateEnabled");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("text1");

    // An invalid QDate in the second column means that there is no earlier click. Here the clock
    // itself stands on the Tuesday, which checks that "today or earlier" includes today.
    QTest::newRow("today, a Tuesday")
        << PastTuesday << QDate() << PastTuesday << QString() << QStringLiteral("6/14/2005") << true
        << QStringLiteral("Text1") << QString();
    QTest::newRow("a past Friday") << Today << QDate() << StoredTwiceFriday << QString()
                                   << QStringLiteral("6/10/2005") << true << QStringLiteral("Text1")
                                   << QString();
    // 17 June is a proper drawing weekday, so only the rule about the future can refuse it. Text1
    // keeps its "?" because the focus goes to Cancel and never enters the box.
    QTest::newRow("tomorrow, a Friday") << Today << QDate() << TomorrowFriday << FutureMessage << QString()
                                        << false << QStringLiteral("quitform") << QStringLiteral("?");
    // The label still shows the Tuesday accepted first, but UpdateDB is switched off again. Text1
    // is empty because the accepted click had moved the focus into it, which cleared the "?".
    QTest::newRow("tomorrow after a Tuesday")
        << Today << PastTuesday << TomorrowFriday << FutureMessage << QStringLiteral("6/14/2005") << false
        << QStringLiteral("quitform") << QString();
    // The counterpart of the row above: 15 June is in the past, so only the weekday rule applies.
    QTest::newRow("a past Wednesday after a Tuesday")
        << Today << PastTuesday << PastWednesday << WeekdayMessage << QStringLiteral("6/14/2005") << false
        << QStringLiteral("quitform") << QString();
}

void TestResultsWindows::entryDateClick()
{
    QFETCH(QDate, today);
    QFETCH(QDate, accepted);
    QFETCH(QDate, clicked);
    QFETCH(QString, message);
    QFETCH(QString, label6);
    QFETCH(bool, updateEnabled);
    QFETCH(QString, focus);
    QFETCH(QString, text1);

    // Replaces the date set in init. It must come before openEntry, as the window is expected to
    // open with the clock's date selected.
    m_services->clock.setToday(today);
    QWidget* window = openEntry();
    QVERIFY(window);
    // Load: today selected, nothing to enter yet, the focus on Cancel.
    QCOMPARE(Child<QCalendarWidget>(window, QStringLiteral("MonthView1"))->selectedDate(), today);
    QVERIFY(!button(window, "UpdateDB")->isEnabled());
    QCOMPARE(boxTexts(window), QStringList(6, QStringLiteral("?")));
    // Retried for a while, because the focus may settle only after further events have been
    // handled.
    QTRY_COMPARE(FocusName(), QStringLiteral("quitform"));

    if (accepted.isValid()) {
        clickDate(window, accepted);
        QVERIFY(button(window, "UpdateDB")->isEnabled());
    }
    clickDate(window, clicked);

    if (message.isEmpty()) {
        QVERIFY(messages().shown.isEmpty());
    } else {
        // Exactly one message is expected, even in rows with an earlier accepted click, so this
        // also shows that the accepted date brought up nothing.
        QCOMPARE(messages().texts(), QStringList{message});
        QCOMPARE(messages().shown.first().icon, Icon::None);
        QCOMPARE(messages().shown.first().buttons, Buttons::Ok);
        QCOMPARE(messages().shown.first().title, QStringLiteral("Lumoria"));
    }
    QCOMPARE(label(window, "Label6"), label6);
    QCOMPARE(button(window, "UpdateDB")->isEnabled(), updateEnabled);
    QCOMPARE(FocusName(), focus);
    QCOMPARE(box(window, 1)->text(), text1);
    // The date click touches at most the first box; the other five still show their "?".
    QCOMPARE(boxTexts(window).mid(1), QStringList(5, QStringLiteral("?")));
}

void TestResultsWindows::refusedEntryStoresNothing_data()
{
    QTest::addColumn<QStringList>("texts"); // empty: the boxes as the date left them
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // Nothing is typed, so Text1 is empty and the others hold "?". None of the six is a number,
    // and the message names ball 1: the first bad box is the one reported.
    QTest::newRow("right after the date")
        << QStringList() << QStringLiteral("Ball # 1:  Only Numbers from 1 - 56 are allowed!")
        << QStringLiteral("Text1");
    // 57 is one above the upper limit of the main numbers, and the boxes before it are valid, so
    // the report has to name ball 3.
    QTest::newRow("ball 3 above 56") << QStringList{QStringLiteral("7"),  QStringLiteral("12"),
                                                    QStringLiteral("57"), QStringLiteral("34"),
                                                    QStringLiteral("45"), QStringLiteral("9")}
                                     << QStringLiteral("Ball # 3:  Only Numbers from 1 - 56 are allowed!")
                                     << QStringLiteral("Text3");
    // This message has one space after the colon where the out-of-range one has two. The
    // comparison is exact, so the difference must be kept.
    QTest::newRow("ball 5 not a number")
        << QStringList{QStringLiteral("7"),  QStringLiteral("12"), QStringLiteral("23"),
                       QStringLiteral("34"), QStringLiteral("5a"), QStringLiteral("9")}
        << QStringLiteral("Ball # 5: Only Numbers from 1 - 56 are allowed!") << QStringLiteral("Text5");
    // 53 would pass as a main number, whose limit is 56; it is refused only because the last ball
    // ends at 52.
    QTest::newRow("lumo ball above 52")
        << QStringList{QStringLiteral("7"),  QStringLiteral("12"), QStringLiteral("23"),
                       QStringLiteral("34"), QStringLiteral("45"), QStringLiteral("53")}
        << QStringLiteral("Lumo Ball: Only Lumo Ball Numbers from 1 - 52 are allowed!")
        << QStringLiteral("Text6");
    // Each number is in range on its own, so only the check for duplicates can refuse this. No
    // single box is to blame, and the focus is expected on the button.
    QTest::newRow("duplicate main numbers")
        << QStringList{QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("1"),
                       QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("9")}
        << QStringLiteral("You entered a duplicate number - please correct the error")
        << QStringLiteral("UpdateDB");
}

void TestResultsWindows::refusedEntryStoresNothing()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    // Taken before the window opens, so the comparison at the end covers opening the window,
    // choosing the date and the refused click together. A backup made too early would appear as a
    // new entry.
    const QMap<QString, QByteArray> before = Snapshot(QDir(m_dir->path()));
    QWidget* window = openEntry();
    QVERIFY(window);
    clickDate(window, PastTuesday);
    typeBalls(window, texts);
    const QStringList typed = boxTexts(window);
    click(window, "UpdateDB");

    QCOMPARE(messages().texts(), QStringList{message});
    QCOMPARE(messages().shown.first().icon, Icon::None);
    QCOMPARE(messages().shown.first().buttons, Buttons::Ok);
    QCOMPARE(messages().windows(), QList<QObject*>{window});
    QCOMPARE(FocusName(), focus);
    // Everything typed stays; a refused box is selected for retyping.
    QCOMPARE(boxTexts(window), typed);
    // In the duplicate row the focus is on a button, so the cast gives null and the check of the
    // selection is skipped.
    if (auto* refused = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        QCOMPARE(refused->selectedText(), refused->text());
    QCOMPARE(label(window, "Label6"), QStringLiteral("6/14/2005"));
    // The accepted date survives the refusal, so the user can correct the number and press the
    // button again without another date click.
    QVERIFY(button(window, "UpdateDB")->isEnabled());
    QVERIFY(!m_app->state().history.HistoryStale);
    QCOMPARE(Snapshot(QDir(m_dir->path())), before);
}

void TestResultsWindows::yesKeepsTheDateAndRefusesASecondDrawing()
{
    // The file as init wrote it, read before anything is entered; the backup is later compared
    // with these bytes.
    const QByteArray original = FileBytes(path("NY-Lumo.mdb"));
    QWidget* window = openEntry();
    QVERIFY(window);
    clickDate(window, PastTuesday);

    // While the question is up, the row is stored, the backup holds the file as
    // it was before it, and the history is marked out of date.
    QList<QByteArray> backups;
    QList<bool> staleWhileAsked;
    // Runs each time a message is shown, while the window's code is still inside that call. This
    // is the way to look at the state between storing the row and handling the reply. One entry is
    // added to both lists per message.
    messages().onShow = [&](const MessageService::Message&) {
        backups.append(FileBytes(path("NY-Lumo.bak")));
        staleWhileAsked.append(m_app->state().history.HistoryStale);
    };
    // Queued before the first click on UpdateDB; the Yes is the reply to the confirmation of the
    // first drawing.
    messages().answers = {Answer::Yes, Answer::No};

    typeBalls(window, GoodNumbers);
    click(window, "UpdateDB");
    const QString confirmation =
        QStringLiteral("The drawing of 7-12-23-34-45 GB-9  for 6/14/2005 has been added\n\n"
                       "Would you like to enter another drawing result?");
    QCOMPARE(messages().texts(), QStringList{confirmation});
    QCOMPARE(messages().shown.first().buttons, Buttons::YesNo);
    QCOMPARE(messages().shown.first().icon, Icon::None);
    QCOMPARE(rowsOn(PastTuesday), 1);
    // Taken once the row is stored. The two refused entries further down must leave the file byte
    // for byte like this.
    const QByteArray afterFirst = FileBytes(path("NY-Lumo.mdb"));

    // Yes: ready for another drawing on the same date.
    QCOMPARE(boxTexts(window), (QStringList{QString(), QStringLiteral("?"), QStringLiteral("?"),
                                            QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")}));
    QCOMPARE(FocusName(), QStringLiteral("Text1"));
    QCOMPARE(label(window, "Label6"), QStringLiteral("6/14/2005"));
    QVERIFY(button(window, "UpdateDB")->isEnabled());

    // A date has one drawing: the same numbers again store nothing and say so,
    // other numbers are refused naming the stored ones; the file stays as it is.
    typeBalls(window, GoodNumbers);
    click(window, "UpdateDB");
    typeBalls(window, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5"), QStringLiteral("6")});
    click(window, "UpdateDB");
    QCOMPARE(
        messages().texts(),
        (QStringList{confirmation,
                     QStringLiteral("This drawing (7 12 23 34 45 LB 9) is already stored for this date; "
                                    "nothing was added."),
                     QStringLiteral("The history already holds another drawing for this date (7 12 23 34 45 "
                                    "LB 9). A date has one drawing, so 1 2 3 4 5 LB 6 was not stored.")}));
    // Entering the same numbers again is reported as information and not as an error, since the
    // history already holds what the user wanted.
    QCOMPARE(messages().shown.at(1).icon, Icon::Information);
    // Each box stands over the entry window, which keeps the focus.
    QCOMPARE(messages().windows(), QList<QObject*>(3, window));
    QCOMPARE(rowsOn(PastTuesday), 1);
    QCOMPARE(FileBytes(path("NY-Lumo.mdb")), afterFirst);
    // One copy per message, each equal to the file before the first entry. Had a refused entry
    // renewed the backup, the second or third copy would contain the new row and differ from the
    // original.
    QCOMPARE(backups, (QList<QByteArray>{original, original, original}));
    QCOMPARE(staleWhileAsked, (QList<bool>{true, true, true}));
    QVERIFY(m_app->enterResultsWindow());
}

void TestResultsWindows::yesMovesToTheNextDrawingDay()
{
    // Saturday 6/25: the drawings of Tuesday 6/14 to Friday 6/24 are held and not stored yet.
    m_services->clock.setToday(QDate(2005, 6, 25));
    QWidget* window = openEntry();
    QVERIFY(window);
    clickDate(window, PastTuesday);
    // Two confirmations are coming, one for 14 June and one for 17 June, and both are answered
    // with Yes.
    messages().answers = {Answer::Yes, Answer::Yes};
    typeBalls(window, GoodNumbers);
    click(window, "UpdateDB");
    QCOMPARE(rowsOn(PastTuesday), 1);
    // Yes: the next drawing day, Friday 6/17, is chosen and ready for its numbers.
    QCOMPARE(label(window, "Label6"), QStringLiteral("6/17/2005"));
    // The constant is named for the usual clock of 16 June. With today at 25 June the same Friday
    // lies in the past and can be entered. In the test before this one it is still ahead, and
    // there Yes is expected to leave the date at 14 June.
    QCOMPARE(window->findChild<QCalendarWidget*>()->selectedDate(), TomorrowFriday);
    QCOMPARE(FocusName(), QStringLiteral("Text1"));
    // Enabled without any click on the calendar, so the move to the next date counts as an
    // accepted date.
    QVERIFY(button(window, "UpdateDB")->isEnabled());
    QCOMPARE(messages().shown.size(), 1); // only the confirmation
    typeBalls(window, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5"), QStringLiteral("6")});
    click(window, "UpdateDB");
    QCOMPARE(rowsOn(TomorrowFriday), 1);
    // From Friday the step is four days to Tuesday 21 June, where the one before went three days
    // from Tuesday to Friday. It too lies before the clock's 25 June.
    QCOMPARE(label(window, "Label6"), QStringLiteral("6/21/2005"));
}

void TestResultsWindows::boxesAndTheEnterKey()
{
    QWidget* window = openEntry();
    QVERIFY(window);

    // A click empties Text1; the focus arriving by Tab empties Text2, going back
    // to Text1 does not empty it.
    QTest::mouseClick(box(window, 1), Qt::LeftButton);
    QCOMPARE(box(window, 1)->text(), QString());
    QTest::keyClicks(box(window, 1), QStringLiteral("7"));
    QTest::keyClick(box(window, 1), Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("Text2"));
    QCOMPARE(box(window, 2)->text(), QString());
    QTest::keyClick(box(window, 2), Qt::Key_Backtab);
    QCOMPARE(FocusName(), QStringLiteral("Text1"));
    QCOMPARE(box(window, 1)->text(), QStringLiteral("7"));

    // Enter walks from box to box, emptying each box it reaches; in Text6 it does
    // nothing while no date has been accepted.
    for (int k = 1; k <= 5; ++k) {
        // Return is used here and the keypad's Enter in the loop further down, so both keys are
        // covered.
        QTest::keyClick(box(window, k), Qt::Key_Return);
        QCOMPARE(FocusName(), QStringLiteral("Text%1").arg(k + 1));
        QCOMPARE(box(window, k + 1)->text(), QString());
    }
    // Text1 was left by Enter and not entered again, so its number is still there after the whole
    // walk.
    QCOMPARE(box(window, 1)->text(), QStringLiteral("7"));
    QTest::keyClick(box(window, 6), Qt::Key_Return);
    QCOMPARE(FocusName(), QStringLiteral("Text6"));
    QCOMPARE(box(window, 6)->text(), QString());
    QVERIFY(messages().shown.isEmpty());

    // After a date: the whole entry from the keyboard, Enter after each number.
    clickDate(window, PastTuesday);
    QCOMPARE(FocusName(), QStringLiteral("Text1"));
    // The keys go to whichever widget has the focus, not to a named box. If Enter failed to move
    // on, two numbers would end up in one box and the comparison with GoodNumbers would fail.
    for (int k = 1; k <= 6; ++k) {
        QTest::keyClicks(QApplication::focusWidget(), GoodNumbers.at(k - 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    }
    QCOMPARE(FocusName(), QStringLiteral("UpdateDB"));
    QCOMPARE(boxTexts(window), GoodNumbers);
    // Must be set before the key press, because the question is asked and answered while keyClick
    // is still running.
    messages().answers = {Answer::No};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown.first().buttons, Buttons::YesNo);
    QCOMPARE(rowsOn(PastTuesday), 1);
}

// ----- Searching -----------------------------------------------------------

void TestResultsWindows::searchRefusedDateKeepsButtonAndLabel_data()
{
    QTest::addColumn<QDate>("refused");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("notFound");

    QTest::newRow("a past Wednesday") << PastWednesday << WeekdayMessage
                                      << QStringLiteral("There are no drawing results for 6/15/2005\n"
                                                        "Please choose another date");
    QTest::newRow("tomorrow, a Friday") << TomorrowFriday << FutureMessage
                                        << QStringLiteral("There are no drawing results for 6/17/2005\n"
                                                          "Please choose another date");
}

void TestResultsWindows::searchRefusedDateKeepsButtonAndLabel()
{
    QFETCH(QDate, refused);
    QFETCH(QString, message);
    QFETCH(QString, notFound);

    QWidget* window = openSearch();
    QVERIFY(window);
    QCOMPARE(Child<QCalendarWidget>(window, QStringLiteral("MonthView1"))->selectedDate(), Today);
    QVERIFY(!button(window, "SearchDB")->isEnabled());
    QTRY_COMPARE(FocusName(), QStringLiteral("quitform"));

    clickDate(window, PastTuesday);
    QVERIFY(messages().shown.isEmpty());
    QCOMPARE(label(window, "Label6"), QStringLiteral("6/14/2005"));
    QVERIFY(button(window, "SearchDB")->isEnabled());
    // After an accepted date the search window moves the focus to its button, as there are no
    // numbers to type; the entry window moves to Text1 instead.
    QCOMPARE(FocusName(), QStringLiteral("SearchDB"));

    // Refused: only the message and the focus; the button and the label stay.
    clickDate(window, refused);
    QCOMPARE(messages().texts(), QStringList{message});
    QCOMPARE(messages().shown.first().icon, Icon::None);
    QCOMPARE(label(window, "Label6"), QStringLiteral("6/14/2005"));
    // Unlike in the entry window, a refused date leaves the button enabled. Label6 and the
    // calendar therefore disagree from here on: 6/14/2005 on the label, the refused date in the
    // calendar.
    QVERIFY(button(window, "SearchDB")->isEnabled());
    QCOMPARE(FocusName(), QStringLiteral("quitform"));

    // The search is for the calendar's date, the refused one.
    click(window, "SearchDB");
    QCOMPARE(messages().texts(), (QStringList{message, notFound}));
    QCOMPARE(messages().windows(), QList<QObject*>(2, window));
    QCOMPARE(messages().shown.last().icon, Icon::Information);
    QCOMPARE(messages().shown.last().buttons, Buttons::Ok);
    // A search uses up the chosen date: the button goes off whether or not a drawing was found,
    // and an accepted date click turns it on again.
    QVERIFY(!button(window, "SearchDB")->isEnabled());
    QCOMPARE(boxTexts(window), QStringList(6, QStringLiteral("?")));
    QCOMPARE(label(window, "Label2"), QStringLiteral("Here are the Winning Lumoria Numbers"));
}

void TestResultsWindows::searchShowsTheFirstRowAndKeepsItWhenNothingIsFound()
{
    QWidget* window = openSearch();
    QVERIFY(window);
    clickDate(window, StoredTwiceFriday);
    click(window, "SearchDB");
    QVERIFY(messages().shown.isEmpty());
    // The earlier of the two rows stored for 10 June. Showing 9 8 7 6 5 4 would mean that a later
    // row had replaced it.
    const QStringList first{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                            QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("11")};
    const QString caption = QStringLiteral("Here are the Winning Numbers for:  6/10/2005");
    QCOMPARE(boxTexts(window), first);
    QCOMPARE(label(window, "Label2"), caption);
    QVERIFY(!button(window, "SearchDB")->isEnabled());

    clickDate(window, PastTuesday);
    click(window, "SearchDB");
    // Only one message in the whole test: the successful search before it showed none.
    QCOMPARE(messages().texts(), QStringList{QStringLiteral("There are no drawing results for 6/14/2005\n"
                                                            "Please choose another date")});
    QCOMPARE(messages().shown.first().icon, Icon::Information);
    // A search without a result leaves the previous numbers in place, and the caption still names
    // 6/10/2005, so numbers and caption continue to belong together.
    QCOMPARE(boxTexts(window), first);
    QCOMPARE(label(window, "Label2"), caption);
    QVERIFY(!button(window, "SearchDB")->isEnabled());
}

void TestResultsWindows::searchWithoutUsableHistory_data()
{
    QTest::addColumn<QString>("history"); // "missing", "empty" or "garbage"
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<QString>("mentions");

    QTest::newRow("missing file") << QStringLiteral("missing") << Icon::Critical
                                  << QStringLiteral("NY-Lumo.mdb");
    QTest::newRow("not a database") << QStringLiteral("garbage") << Icon::Critical
                                    << QStringLiteral("NY-Lumo.mdb");
    // A readable file without rows is not an error: the reply is the ordinary "no drawing results"
    // text with the information icon, while the two rows above expect a critical message naming
    // the file.
    QTest::newRow("empty table") << QStringLiteral("empty") << Icon::Information
                                 << QStringLiteral("There are no drawing results for 6/10/2005");
}

void TestResultsWindows::searchWithoutUsableHistory()
{
    QFETCH(QString, history);
    QFETCH(Icon, icon);
    QFETCH(QString, mentions);

    // The file is taken away after init has already started the application, so the expected
    // messages can only come from reading the history when the search runs.
    QVERIFY(QFile::remove(path("NY-Lumo.mdb")));
    if (history == QLatin1String("empty")) {
        // WriteHistoryFile returns an error text, and an empty string means success.
        QCOMPARE(fixture::WriteHistoryFile(path("NY-Lumo.mdb"), {}), QString());
    } else if (history == QLatin1String("garbage")) {
        // Local to this branch, so the file is closed and its bytes are written out before the
        // search window opens.
        QFile file(path("NY-Lumo.mdb"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }

    QWidget* window = openSearch();
    QVERIFY(window);
    clickDate(window, StoredTwiceFriday);
    click(window, "SearchDB");
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown.first().icon, icon);
    // Only a part of the text is required, since the rest of an error message may vary. The full
    // text is printed when the part is missing.
    QVERIFY2(messages().lastText().contains(mentions), qPrintable(messages().lastText()));
    QVERIFY(!button(window, "SearchDB")->isEnabled());
    QCOMPARE(boxTexts(window), QStringList(6, QStringLiteral("?")));
    QVERIFY(window->isVisible());
}

// ----- Both windows and the main window ------------------------------------

void TestResultsWindows::enteredDrawingIsFoundAndCounted()
{
    auto* history = m_app->mainWindow().findChild<QPushButton*>(QStringLiteral("History"));
    auto* games = m_app->mainWindow().findChild<QLabel*>(QStringLiteral("Games"));
    QVERIFY(history && games);
    QTest::mouseClick(history, Qt::LeftButton);
    // Counts rows and not dates: the two drawings of 10 June both count, which makes 4.
    QCOMPARE(games->text(), QStringLiteral("History Games: 4"));
    QVERIFY(!m_app->state().history.HistoryStale);

    QWidget* entry = openEntry();
    QVERIFY(entry);
    clickDate(entry, PastTuesday);
    typeBalls(entry, GoodNumbers);
    messages().answers = {Answer::No};
    click(entry, "UpdateDB");
    // Storing the row marks the history as out of date but does not read it again; the count
    // loaded above stays as it was until the main window asks for it.
    QVERIFY(m_app->state().history.HistoryStale);
    // The application may let go of the closed window only after further events have run, so the
    // check is repeated for a while.
    QTRY_VERIFY(!m_app->enterResultsWindow());

    QWidget* search = openSearch();
    QVERIFY(search);
    clickDate(search, PastTuesday);
    click(search, "SearchDB");
    // The one message is the confirmation of the entry; the search that found the drawing adds
    // none.
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(boxTexts(search), GoodNumbers);
    QCOMPARE(label(search, "Label2"), QStringLiteral("Here are the Winning Numbers for:  6/14/2005"));

    // The main window reads the history again at the next History click.
    QTest::mouseClick(m_app->mainWindow().findChild<QPushButton*>(QStringLiteral("Overdue")), Qt::LeftButton);
    QTest::mouseClick(history, Qt::LeftButton);
    // The four fixture rows plus the one just entered. The new reading also clears the stale mark,
    // as the next check shows.
    QCOMPARE(games->text(), QStringLiteral("History Games: 5"));
    QVERIFY(!m_app->state().history.HistoryStale);
}

void TestResultsWindows::failedEntryChangesNothing_data()
{
    QTest::addColumn<QString>("blocked"); // the folder standing in the way
    QTest::addColumn<bool>("olderBackup");
    QTest::addColumn<QString>("named");

    // A folder that already bears the backup's name keeps a file of that name from being written,
    // so the entry fails at the backup and the message must name the backup file.
    QTest::newRow("backup blocked by a folder")
        << QStringLiteral("NY-Lumo.bak") << false << QStringLiteral("NY-Lumo.bak");
    // Here the folder takes the journal's name, so storing the row fails and the message names the
    // history file. The older backup must come through with its bytes unchanged.
    QTest::newRow("journal blocked, older backup kept")
        << QStringLiteral("NY-Lumo.mdb-journal") << true << QStringLiteral("NY-Lumo.mdb");
}

void TestResultsWindows::failedEntryChangesNothing()
{
    QFETCH(QString, blocked);
    QFETCH(bool, olderBackup);
    QFETCH(QString, named);

    // Holds only the first fixture drawing, so its bytes differ from the history file with four.
    // If the failed entry replaced this backup, the snapshots would not match.
    if (olderBackup)
        QCOMPARE(fixture::WriteHistoryFile(path("NY-Lumo.bak"), FixtureDrawings().mid(0, 1)), QString());
    QVERIFY(QDir(m_dir->path()).mkdir(blocked));
    // Taken after the blocking folder and the older backup are in place, so both belong to the
    // state that has to remain.
    const QMap<QString, QByteArray> before = Snapshot(QDir(m_dir->path()));

    QWidget* window = openEntry();
    QVERIFY(window);
    clickDate(window, PastTuesday);
    typeBalls(window, GoodNumbers);
    click(window, "UpdateDB");

    // One message naming the file, no confirmation, nothing changed.
    QCOMPARE(messages().shown.size(), 1);
    QCOMPARE(messages().shown.first().buttons, Buttons::Ok);
    QCOMPARE(messages().shown.first().icon, Icon::Critical);
    // The message shows the path as the platform writes it, so the expected path is converted to
    // native separators before the search.
    QVERIFY2(messages().lastText().contains(QDir::toNativeSeparators(path(qPrintable(named)))),
             qPrintable(messages().lastText()));
    // The flag follows a stored row, not the attempt, so after a failure the main window has no
    // reason to read the history again.
    QVERIFY(!m_app->state().history.HistoryStale);
    QCOMPARE(Snapshot(QDir(m_dir->path())), before);
    QCOMPARE(boxTexts(window), GoodNumbers);
    QVERIFY(button(window, "UpdateDB")->isEnabled());
    QVERIFY(window->isVisible());
}

void TestResultsWindows::oneInstanceOfEachWindow()
{
    // Counts only visible windows, because topLevelWidgets also lists hidden ones, such as a
    // closed window that has not been deleted yet.
    const auto count = [](const char* name) {
        int n = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            n += widget->objectName() == QLatin1String(name) && widget->isVisible() ? 1 : 0;
        return n;
    };

    QWidget* entry = openEntry();
    QVERIFY(entry);
    // Leaves a mark on the window: Label6 now shows 6/14/2005. A window that was rebuilt on the
    // second opening would show an empty label.
    clickDate(entry, PastTuesday);
    QWidget* search = openSearch();
    QVERIFY(search);
    // Equal pointers show that the second opening returned the existing window.
    QCOMPARE(openEntry(), entry);
    QCOMPARE(openSearch(), search);
    QCOMPARE(count("frmEnterResults"), 1);
    QCOMPARE(count("frmSearchResults"), 1);
    // Brought forward as it was.
    QCOMPARE(label(entry, "Label6"), QStringLiteral("6/14/2005"));
    // The search menu entry opens the same window as its shortcut.
    m_app->mainWindow().searchAction()->trigger();
    QCOMPARE(m_app->searchWindow(), search);

    // Once closed, the next opening starts afresh.
    click(entry, "quitform");
    QWidget* again = openEntry();
    QVERIFY(again);
    QVERIFY(again != entry);
    // The date chosen in the closed window is not carried over, and with no accepted date the
    // button is off as well.
    QCOMPARE(label(again, "Label6"), QString());
    QVERIFY(!button(again, "UpdateDB")->isEnabled());
    // Waits until the closed window is out of the way and only the new one is visible.
    QTRY_COMPARE(count("frmEnterResults"), 1);
    QVERIFY(messages().shown.isEmpty());
    // Dates were chosen and windows opened and closed, but UpdateDB was never pressed, so nothing
    // may have been stored.
    QCOMPARE(rowsOn(PastTuesday), 0);
}

void TestResultsWindows::pictureOpensTheLotteryHomePage()
{
    QWidget* window = openEntry();
    QVERIFY(window);
    auto* picture = Child<QLabel>(window, QStringLiteral("Image1"));
    QCOMPARE(picture->toolTip(), QStringLiteral("Click here to go to the NY Lottery Home Page"));
    QTest::mouseClick(picture, Qt::LeftButton);
    // The address comes from the lottery setting made in init; the game's own home page has a
    // different one, so mixing up the two would fail here.
    QCOMPARE(m_services->browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://lottery.example.org/"))});
    QVERIFY(messages().shown.isEmpty());

    // A browser that cannot be started is reported, and the window goes on.
    m_services->browser.succeed = false;
    QTest::mouseClick(picture, Qt::LeftButton);
    QCOMPARE(messages().shown.size(), 1);
    QVERIFY(messages().lastText().contains(QStringLiteral("https://lottery.example.org/")));
    QVERIFY(window->isVisible());
}

// Supplies main with the QApplication that widgets need and runs the private slots as tests. The
// generated moc file is included below because the class with Q_OBJECT is declared in this source
// file and not in a header.
QTEST_MAIN(TestResultsWindows)
#include "test_results_windows.moc"
