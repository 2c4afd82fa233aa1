// What a screen reader is told, read through Qt's accessibility interfaces
// (the ones the AT-SPI bridge serves): the balls after a load and while a pick
// is revealed, the captions, status bar and list rows, the simulator count,
// the drawing boxes of the other windows and the message boxes. That the
// bridge passes changes on is checked against the running program by
// atspi_main_window.py.
#include "AppFixture.h"
#include "HistoryFixture.h"
#include "RecordingPacer.h"
#include "platform/QtServices.h"
#include "shell/LumoriaApp.h"
#include "shell/frmSplash1.h"
#include "widgets/BallBoxes.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace lumo;
using lumo::fixture::Drawing;

namespace {

// Chosen so the frequency counts have one clear winner: ball 5 is drawn three times and Lumo Ball
// 7 three times, while 1, 2, 3, 6, 7, 8, 9 and 10 tie at two and 4 comes once. The last drawing is
// kept out of numeric order (10 5 1 2 3) on purpose of the viewer check, which expects that order
// back. Changing a row shifts the names, dates and counts expected by several tests.
QList<DrawingRecord> FixtureDrawings()
{
    return {
        Drawing(QDate(2005, 1, 7), 1, 2, 3, 4, 5, 7),
        Drawing(QDate(2005, 1, 11), 6, 7, 8, 9, 10, 8),
        Drawing(QDate(2005, 1, 14), 5, 6, 7, 8, 9, 7),
        Drawing(QDate(2005, 1, 18), 10, 5, 1, 2, 3, 7),
    };
}

// Ends the program through qFatal() when there is no interface, because QVERIFY returns without a
// value and so cannot be used in a function that returns one. The interface belongs to Qt's
// accessibility cache; callers must not delete it.
QAccessibleInterface* Accessible(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("%s has no accessible interface", qPrintable(object->objectName()));
    return iface;
}

// Asks again at each call, so a test can compare what the same widget says before and after a
// change.
QString Name(QObject* object)
{
    return Accessible(object)->text(QAccessible::Name);
}

} // namespace

// QObject has to stay the first base, since moc requires it. The fixture base supplies the running
// program (m_app), its test services and the overrides that init() fills in.
class TestAccessibility : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init() and cleanup() around each row of a data-driven test as well, so every row
    // begins with a freshly started program and no history loaded.
    void init();
    void cleanup();

    void ballsSayTheirNumbersAfterALoad();
    void revealNamesEachBallAsItShows_data();
    void revealNamesEachBallAsItShows();
    void captionsStatusAndListRowsAreRead();
    void simulatorCountIsReadWhole();
    void viewerAndSearchBoxesSayTheirBalls();
    void entryBoxesAreLabelledByTheirCaptions();
    void everyWindowIsAWindowNamedByItsTitle();
    void messageBoxSaysItsMessage_data();
    void messageBoxSaysItsMessage();
    void questionBoxDefaultsAsAsked();
    void everyPartOfTheSmallWindowsIsNamed();
    void commandButtonsAreInTheirGroups();
    void countLabelHasNoLeadingBlanks();

private:
    LumoForm& form() { return m_app->mainWindow(); }
    // Looks through all levels below the window by object name and type. A missing or renamed
    // widget ends the run with its name in the message, so callers use the result without a null
    // check.
    template <typename T> T* child(QWidget* window, const QString& name) const
    {
        T* widget = window->findChild<T*>(name);
        if (!widget)
            qFatal("no child named %s", qPrintable(name));
        return widget;
    }
    // k runs from 0 to 5, and 5 is the Lumo Ball. Spoken names count from one, so k = 0 is read as
    // "Ball 1".
    QLabel* ball(int k) { return child<QLabel>(&form(), QStringLiteral("Label1_%1").arg(k)); }
    void clickHistory()
    {
        QTest::mouseClick(child<QPushButton>(&form(), QStringLiteral("History")), Qt::LeftButton);
    }

    // The program holds a plain pointer to this through m_overrides.pacer, so it has to live as
    // long as the program does; cleanup() stops the program before the next init() assigns to it.
    test::RecordingPacer m_pacer;
};

void TestAccessibility::init()
{
    // Writes the history file only. The program does not show it until clickHistory() presses the
    // button, which is why the balls can be checked empty first.
    QVERIFY(writeHistory(FixtureDrawings()));
    m_services->clock.setToday(QDate(2005, 6, 16));
    // Drops the duringReveal callback of an earlier test, which captured that test's local
    // variables by reference and must not be called once they are gone.
    m_pacer = {};
    m_overrides.pacer = &m_pacer;
    QVERIFY(startApp());
}

void TestAccessibility::cleanup()
{
    stopApp();
}

void TestAccessibility::ballsSayTheirNumbersAfterALoad()
{
    // Empty balls say nothing.
    for (int k = 0; k < 6; ++k) {
        QCOMPARE(Name(ball(k)), QString());
        QCOMPARE(Accessible(ball(k))->role(), QAccessible::StaticText);
    }

    clickHistory();
    // 5 and the Lumo Ball 7 were drawn most; the other four were drawn twice.
    QCOMPARE(Name(ball(0)), QStringLiteral("Ball 1: 5"));
    // Eight numbers tie at two drawings for these four places, so the expected number is taken
    // from the ball itself rather than written out. For k = 1 showing 6 the name would have to be
    // "Ball 2: 6".
    for (int k = 1; k < 5; ++k) {
        const QString number = ball(k)->text();
        QVERIFY(!number.isEmpty());
        QCOMPARE(Name(ball(k)), QStringLiteral("Ball %1: %2").arg(k + 1).arg(number));
    }
    QCOMPARE(Name(ball(5)), QStringLiteral("Lumo Ball: 7"));
}

// Both picks go through the same reveal, so a row needs just the button to press and the caption
// that Label7 must carry at the end.
void TestAccessibility::revealNamesEachBallAsItShows_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label7");
    QTest::newRow("quick-pick") << QStringLiteral("QuickPick")
                                << QStringLiteral("Here are your Quick Picks!");
    QTest::newRow("super-pick") << QStringLiteral("SuperPick") << QStringLiteral("Here are your SuperPicks!");
}

void TestAccessibility::revealNamesEachBallAsItShows()
{
    QFETCH(QString, button);
    QFETCH(QString, label7);
    // The load puts numbers on all six balls, so the reveal starts from filled balls and has to
    // hide those it has not reached yet.
    clickHistory();

    // At every hand-back to the event loop during the reveal: which balls a
    // screen reader can see, and what they say.
    QList<QList<QPair<bool, QString>>> steps;
    // Records instead of checking: a QVERIFY in here would only return from the lambda and let the
    // test go on. The list is captured by reference and filled while the click below is being
    // handled.
    m_pacer.duringReveal = [&] {
        QList<QPair<bool, QString>> balls;
        for (int k = 0; k < 6; ++k)
            balls.append({!Accessible(ball(k))->state().invisible, Name(ball(k))});
        steps.append(balls);
    };
    QTest::mouseClick(child<QPushButton>(&form(), button), Qt::LeftButton);

    // Has to come before the loops, which index steps with at() and would assert on a short list.
    // It also shows that the whole reveal has run by the time mouseClick() returns.
    QCOMPARE(steps.size(), 6);
    for (int step = 0; step < 6; ++step) {
        for (int k = 0; k < 6; ++k) {
            const auto& [shown, name] = steps.at(step).at(k);
            // Balls appear from left to right and stay: at step 2, balls 0, 1 and 2 are exposed
            // and 3, 4 and 5 are still invisible.
            QCOMPARE(shown, k <= step);
            // The recorded name is compared with the text the ball has after the reveal, so a ball
            // that appeared with an old or provisional number would fail. Names of balls still
            // hidden are not checked.
            if (shown)
                QCOMPARE(name, BallAccessibleName(k, ball(k)->text()));
        }
    }
    QCOMPARE(Name(child<QLabel>(&form(), QStringLiteral("Label7"))), label7);
}

void TestAccessibility::captionsStatusAndListRowsAreRead()
{
    clickHistory();
    for (const char* name : {"Label7", "Label8", "Games", "StatusBar1_Panel1", "StatusBar1_Panel3"}) {
        auto* label = child<QLabel>(&form(), QLatin1String(name));
        // Without this, a label with neither text nor name would pass the next comparison as two
        // equal empty strings.
        QVERIFY(!label->text().isEmpty());
        QCOMPARE(Name(label), label->text());
    }
    QCOMPARE(Name(child<QLabel>(&form(), QStringLiteral("Games"))), QStringLiteral("History Games: 4"));
    // The blank at the end is part of the panel's text and is read out unchanged.
    QCOMPARE(Name(child<QLabel>(&form(), QStringLiteral("StatusBar1_Panel3"))),
             QStringLiteral("Last Game in History: 1/18/2005 "));

    struct ListCase
    {
        const char* objectName;
        const char* name;
        int rows;
    };
    // The lists have a row for every number, drawn or not: the fixture draws just ten different
    // balls and two Lumo Balls, yet 56 and 52 rows are expected.
    for (const ListCase& list :
         {ListCase{"ListView1", "Numbers", 56}, ListCase{"ListView2", "Lumo Balls", 52}}) {
        auto* tree = child<QTreeWidget>(&form(), QLatin1String(list.objectName));
        QAccessibleInterface* iface = Accessible(tree);
        QCOMPARE(iface->text(QAccessible::Name), QLatin1String(list.name));
        QCOMPARE(iface->text(QAccessible::Description),
                 QStringLiteral("DoubleClick a number for more details"));
        QAccessibleTableInterface* table = iface->tableInterface();
        QVERIFY(table);
        // The rows are laid out (and so exposed) once the event loop has run.
        QTRY_COMPARE(table->rowCount(), list.rows);
        QCOMPARE(table->columnCount(), 3);
        // The first and last rows are enough to catch a shift between accessible rows and list
        // items, such as a header counted as row 0. For the first list these are rows 0 and 55.
        for (int row : {0, list.rows - 1}) {
            for (int column = 0; column < 3; ++column) {
                QAccessibleInterface* cell = table->cellAt(row, column);
                QVERIFY(cell);
                QCOMPARE(cell->text(QAccessible::Name), tree->topLevelItem(row)->text(column));
            }
        }
    }
    // The first row of the bonus list: 7, drawn three times, last on 1/18/2005.
    QAccessibleTableInterface* bonus =
        Accessible(child<QTreeWidget>(&form(), QStringLiteral("ListView2")))->tableInterface();
    QCOMPARE(bonus->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("7"));
    QCOMPARE(bonus->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("1/18/2005"));
}

void TestAccessibility::simulatorCountIsReadWhole()
{
    auto* games = child<QLabel>(&form(), QStringLiteral("Games"));
    // Sets the caption directly, so no simulation has to run. The count is close to the top of a
    // signed 32-bit integer (2,147,483,647), which makes a long caption that must be read with all
    // its digits and separators.
    form().setCaption(MainCaption::GameCount, SimulationPresenter::progressCaption(2100000001));
    QCOMPARE(Name(games), QStringLiteral("Simulations: 2,100,000,001"));
}

void TestAccessibility::viewerAndSearchBoxesSayTheirBalls()
{
    clickHistory();
    auto* list = child<QTreeWidget>(&form(), QStringLiteral("ListView2"));
    list->setFocus();
    // Return acts on the current item, so the row has to be made current before the key is sent.
    list->setCurrentItem(list->topLevelItem(0)); // bonus 7, last drawn 1/18/2005: 10 5 1 2 3 / 7
    QTest::keyClick(list, Qt::Key_Return);
    ViewGame* viewer = form().drawingViewer();
    QVERIFY(viewer);
    // The balls are expected in the order the drawing was stored, not sorted: Ball 1 is 10, though
    // 1 is the lowest number.
    const QStringList expected{QStringLiteral("Ball 1: 10"), QStringLiteral("Ball 2: 5"),
                               QStringLiteral("Ball 3: 1"),  QStringLiteral("Ball 4: 2"),
                               QStringLiteral("Ball 5: 3"),  QStringLiteral("Lumo Ball: 7")};
    for (int k = 0; k < 6; ++k) {
        auto* box = child<QLineEdit>(viewer, QStringLiteral("Text%1").arg(k + 1));
        QCOMPARE(Name(box), expected.at(k));
        // The number is in the name and also in the value, so it reaches a reader that announces
        // either one.
        QCOMPARE(Accessible(box)->text(QAccessible::Value), box->text());
    }

    // The search window: plain ball names on "?", the numbers once a drawing is found.
    m_app->showSearch();
    frmSearchResults* search = m_app->searchWindow();
    QVERIFY(search);
    auto* text1 = child<QLineEdit>(search, QStringLiteral("Text1"));
    QCOMPARE(Name(text1), QStringLiteral("Ball 1"));
    // The question mark is exposed as the value only; the name leaves it out until there is a
    // number to say.
    QCOMPARE(Accessible(text1)->text(QAccessible::Value), QStringLiteral("?"));
    auto* calendar = child<QCalendarWidget>(search, QStringLiteral("MonthView1"));
    calendar->setSelectedDate(QDate(2005, 1, 11));
    // setSelectedDate() moves the selection but does not emit clicked(), so the signal a user's
    // click would send is emitted by hand.
    Q_EMIT calendar->clicked(QDate(2005, 1, 11));
    QTest::mouseClick(child<QPushButton>(search, QStringLiteral("SearchDB")), Qt::LeftButton);
    // The drawing of 1/11/2005 is 6 7 8 9 10 with Lumo Ball 8, so the first and last boxes change
    // from plain ball names to these numbers.
    QCOMPARE(Name(text1), QStringLiteral("Ball 1: 6"));
    QCOMPARE(Name(child<QLineEdit>(search, QStringLiteral("Text6"))), QStringLiteral("Lumo Ball: 8"));
    // A failed search would also leave a message behind; an empty list shows that the drawing was
    // found without one.
    QVERIFY(m_services->messages.shown.isEmpty());
}

void TestAccessibility::entryBoxesAreLabelledByTheirCaptions()
{
    m_app->showEnterResults();
    frmEnterResults* entry = m_app->enterResultsWindow();
    QVERIFY(entry);
    // Listed in the order of boxes Text1 to Text6. The label numbers do not run on, so the pairing
    // has to be spelled out: Text4 belongs to Label10 and Text6 to Label8.
    const QStringList captions{QStringLiteral("Label3"),  QStringLiteral("Label4"),
                               QStringLiteral("Label5"),  QStringLiteral("Label10"),
                               QStringLiteral("Label11"), QStringLiteral("Label8")};
    for (int k = 0; k < 6; ++k) {
        auto* box = child<QLineEdit>(entry, QStringLiteral("Text%1").arg(k + 1));
        QAccessibleInterface* iface = Accessible(box);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QCOMPARE(iface->text(QAccessible::Name), BallName(k));
        // Asks for the objects that act as labels of this box. A matching name alone would not
        // prove the link, so the caption widget itself has to be among them; for k = 3 that is
        // Label10.
        const auto labels = iface->relations(QAccessible::Label);
        QVERIFY2(std::any_of(labels.cbegin(), labels.cend(),
                             [&](const auto& relation) {
                                 return relation.first->object() == child<QLabel>(entry, captions.at(k));
                             }),
                 qPrintable(box->objectName()));
    }
    // What is typed is the box's value; its name stays the ball's.
    auto* text2 = child<QLineEdit>(entry, QStringLiteral("Text2"));
    QTest::mouseClick(text2, Qt::LeftButton); // a click empties the box
    QTest::keyClicks(text2, QStringLiteral("23"));
    QCOMPARE(Accessible(text2)->text(QAccessible::Value), QStringLiteral("23"));
    // Unlike the viewer and search boxes, which show a finished drawing, an entry box does not
    // take its number into its name: typing 23 leaves "Ball 2", not "Ball 2: 23".
    QCOMPARE(Name(text2), QStringLiteral("Ball 2"));
}

void TestAccessibility::everyWindowIsAWindowNamedByItsTitle()
{
    // Built here and never shown; role and name can be read from a window that is not on the
    // screen.
    frmSplash1 splash;
    m_app->showAbout();
    m_app->showEnterResults();
    m_app->showSearch();
    // The main window's expected title ends in the last drawing date, so the history has to be
    // loaded before the titles are compared. The viewer opened below needs its rows too.
    clickHistory();
    auto* list = child<QTreeWidget>(&form(), QStringLiteral("ListView1"));
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(form().drawingViewer());

    // Filled only after all the windows have been opened, since it stores the pointers as they are
    // at this moment.
    const QList<QPair<QWidget*, QString>> windows{
        {&form(), QStringLiteral("Lumoria - Results thru 1/18/2005")},
        {&splash, QStringLiteral("Lumoria")}, // no caption: named after the program
        {m_app->aboutWindow(), QStringLiteral("About The CT Lottery Quorvex")},
        {m_app->enterResultsWindow(), QStringLiteral("Enter Drawing Results - Lumoria")},
        {m_app->searchWindow(), QStringLiteral("Search History for Winners by Date")},
        {form().drawingViewer(), QStringLiteral("Drawing Results")},
    };
    for (const auto& [window, title] : windows) {
        QVERIFY(window);
        QCOMPARE(Accessible(window)->role(), QAccessible::Window);
        QCOMPARE(Name(window), title);
    }
    QCOMPARE(Name(splash.findChild<QLabel*>(QStringLiteral("imgLogo"))), QStringLiteral("Lumoria logo"));
    QCOMPARE(Name(child<QLabel>(&form(), QStringLiteral("Image1"))), QStringLiteral("Lumoria Home Page"));
}

// An empty iconName means that the box must show no picture at all. The trailing blanks and the
// line break in two of the texts must come through unchanged, and the critical icon is read as
// "Error", not by its enum name.
void TestAccessibility::messageBoxSaysItsMessage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageService::Icon>("icon");
    QTest::addColumn<MessageService::Buttons>("buttons");
    QTest::addColumn<QStringList>("buttonNames");
    QTest::addColumn<QString>("iconName");
    using Icon = MessageService::Icon;
    using Buttons = MessageService::Buttons;
    QTest::newRow("ok-no-icon") << QStringLiteral("Game date not found!") << Icon::None << Buttons::Ok
                                << QStringList{QStringLiteral("OK")} << QString();
    QTest::newRow("warning-trailing-blanks")
        << QStringLiteral("That LumoBall has never won!  ") << Icon::Warning << Buttons::Ok
        << QStringList{QStringLiteral("OK")} << QStringLiteral("Warning");
    QTest::newRow("yes-no-two-lines")
        << QStringLiteral("The drawing was stored.\nEnter another drawing?") << Icon::None << Buttons::YesNo
        << QStringList{QStringLiteral("Yes"), QStringLiteral("No")} << QString();
    QTest::newRow("information") << QStringLiteral("1 drawing exported.") << Icon::Information << Buttons::Ok
                                 << QStringList{QStringLiteral("OK")} << QStringLiteral("Information");
    QTest::newRow("critical") << QStringLiteral("The file is locked.") << Icon::Critical << Buttons::Ok
                              << QStringList{QStringLiteral("OK")} << QStringLiteral("Error");
    QTest::newRow("question") << QStringLiteral("Undo the last change?") << Icon::Question << Buttons::YesNo
                              << QStringList{QStringLiteral("Yes"), QStringLiteral("No")}
                              << QStringLiteral("Question");
}

void TestAccessibility::messageBoxSaysItsMessage()
{
    QFETCH(QString, text);
    QFETCH(MessageService::Icon, icon);
    QFETCH(MessageService::Buttons, buttons);
    QFETCH(QStringList, buttonNames);
    QFETCH(QString, iconName);

    // The box is built but never run, so nothing waits for an answer. It has the main window as
    // parent and a unique_ptr as owner; deleting it at the end of the test also takes it off the
    // parent's list of children.
    const std::unique_ptr<QMessageBox> box = MakeMessageBox({text, icon, buttons}, &form());
    QAccessibleInterface* iface = Accessible(box.get());
    QCOMPARE(iface->role(), QAccessible::AlertMessage);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Lumoria"));
    // The title goes into the name and the message into the value, so the message can be read
    // exactly, blanks and line breaks included.
    QCOMPARE(iface->text(QAccessible::Value), text);

    QStringList found;
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
        QAccessibleInterface* buttonIface = Accessible(button);
        // Counts just the children exposed as push buttons, leaving out any other kind of button
        // the box may contain.
        if (buttonIface->role() == QAccessible::Button)
            found.append(buttonIface->text(QAccessible::Name));
    }
    // The order of the buttons depends on the platform's style, so both lists are sorted and only
    // the set of names matters.
    found.sort();
    buttonNames.sort();
    QCOMPARE(found, buttonNames);

    // The icon, a picture, is named by the kind of message it marks.
    QStringList pictures;
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            pictures.append(Name(label));
    }
    // Comparing whole lists also catches a second picture, or a picture in a box that asked for no
    // icon.
    QCOMPARE(pictures, iconName.isEmpty() ? QStringList() : QStringList{iconName});
}

void TestAccessibility::questionBoxDefaultsAsAsked()
{
    MessageService::Message question{QStringLiteral("Undo the last change?"), MessageService::Icon::Question,
                                     MessageService::Buttons::YesNo};
    // No default answer is set in this message, which must make Yes the button that Enter presses.
    // The second box differs only in asking for No.
    const std::unique_ptr<QMessageBox> yes = MakeMessageBox(question, &form());
    QCOMPARE(yes->defaultButton(), yes->button(QMessageBox::Yes));
    question.defaultAnswer = MessageService::Answer::No;
    const std::unique_ptr<QMessageBox> no = MakeMessageBox(question, &form());
    QCOMPARE(no->defaultButton(), no->button(QMessageBox::No));
}

void TestAccessibility::everyPartOfTheSmallWindowsIsNamed()
{
    m_app->showAbout();
    m_app->showEnterResults();
    m_app->showSearch();
    m_app->showAnalysis();
    // The order matters: the calendar checks below pick the entry and search windows by index 1
    // and 2.
    const QList<QWidget*> windows{m_app->aboutWindow(), m_app->enterResultsWindow(), m_app->searchWindow()};
    for (QWidget* window : windows) {
        QVERIFY(window);
        // Every label with blanks or a picture says something (an empty one is
        // a box that shows a date once there is one).
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // isVisibleTo() asks whether the label would show if its window did, so labels hidden
            // on purpose are skipped whether or not the window is on the screen. A label whose
            // text is only blanks still counts and needs a real name.
            if (label->isVisibleTo(window) && (!label->text().isEmpty() || !label->pixmap().isNull()))
                QVERIFY2(!Name(label).trimmed().isEmpty(),
                         qPrintable(window->objectName() + QLatin1Char('/') + label->objectName()));
        }
    }
    // The calendars' month buttons and day grid.
    for (QWidget* window : {windows.at(1), windows.at(2)}) {
        auto* calendar = child<QCalendarWidget>(window, QStringLiteral("MonthView1"));
        // These are the object names Qt gives the inner widgets of QCalendarWidget, not names set
        // by the program. child() ends the run if one of them is not found.
        for (const char* part : {"qt_calendar_prevmonth", "qt_calendar_nextmonth", "qt_calendar_monthbutton",
                                 "qt_calendar_yearbutton", "qt_calendar_calendarview"}) {
            auto* widget = child<QWidget>(calendar, QLatin1String(part));
            QVERIFY2(!Name(widget).trimmed().isEmpty(), part);
        }
        // The day grid takes its name from its calendar, so the text the calendar itself reports
        // is used as the base here.
        QCOMPARE(Name(child<QWidget>(calendar, QStringLiteral("qt_calendar_calendarview"))),
                 Name(calendar) + QStringLiteral(": days"));
    }
    // The Analysis pages, which take the focus after their Alt+letter.
    QWidget* analysis = m_app->analysisWindow();
    QVERIFY(analysis);
    for (const char* page : {"TimesDrawn", "SinceLastDrawn", "Fairness", "TicketCheck", "Backtest"})
        QVERIFY2(!Name(child<QWidget>(analysis, QLatin1String(page))).isEmpty(), page);
    // The blank in the name shows that it is the page's readable title and not its object name,
    // TicketCheck, passed on.
    QCOMPARE(Name(child<QWidget>(analysis, QStringLiteral("TicketCheck"))), QStringLiteral("Ticket Check"));
}

void TestAccessibility::commandButtonsAreInTheirGroups()
{
    const QList<QPair<QString, QStringList>> groups{
        {QStringLiteral("LU Simulator"),
         {QStringLiteral("Command1"), QStringLiteral("Quit"), QStringLiteral("Continue")}},
        {QStringLiteral("Generate Pick"), {QStringLiteral("QuickPick"), QStringLiteral("SuperPick")}},
        {QStringLiteral("Add New Data"), {QStringLiteral("EnterResults")}},
    };
    for (const auto& [group, buttons] : groups) {
        for (const QString& name : buttons) {
            // Checks the direct accessible parent, since a reader announces the group from there;
            // a container in between with a role of its own would fail the test.
            QAccessibleInterface* parent = Accessible(child<QPushButton>(&form(), name))->parent();
            QVERIFY(parent);
            QCOMPARE(parent->role(), QAccessible::Grouping);
            QCOMPARE(parent->text(QAccessible::Name), group);
        }
    }
}

void TestAccessibility::countLabelHasNoLeadingBlanks()
{
    clickHistory();
    auto* games = child<QLabel>(&form(), QStringLiteral("Games"));
    // QLabel's indent is -1 unless it is set, so zero and below both mean that no extra indent was
    // asked for.
    QVERIFY(games->indent() <= 0);
    QTest::mouseClick(child<QPushButton>(&form(), QStringLiteral("QuickPick")), Qt::LeftButton);
    // The name has to match exactly, so the space before the caption must come from the label's
    // indent and not from blanks in its text, which would be read out.
    QCOMPARE(Name(games), QStringLiteral("Quick Pick"));
    // It still stands in from the left edge, as the other captions do not.
    QVERIFY(games->indent() > 0);
    // Loading again has to take the indent back; otherwise the games count would stay shifted
    // after a pick.
    clickHistory();
    QVERIFY(games->indent() <= 0);
}

// Supplies a main() that creates the QApplication, which has to exist before init() can build any
// window.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
