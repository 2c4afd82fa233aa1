// The program from the keyboard alone: Enter presses the focused button in
// every window, Tab walks each window from top left to bottom right, and every
// menu entry can be reached by a shortcut or a mnemonic.
#include "AppFixture.h"
#include "HistoryFixture.h"
#include "results/frmCheckHistory.h"
#include "shell/LumoriaApp.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <memory>

using namespace lumo;

namespace {

// The named control the focus is in: a calendar's inner table counts as the calendar.
QString FocusStop()
{
    // Climbs from the focused widget through its parents to the first usable name. Names beginning
    // with "qt_" are those Qt gives to the inner parts of its own widgets, so they are passed
    // over. With no focus at all the loop does not run and the result is a null string.
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        const QString name = widget->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            return name;
    }
    return QString();
}

// The mnemonic letter of a menu text ("E&xit" -> 'x'), or a null character.
QChar Mnemonic(const QString& text)
{
    // The bound keeps at(i + 1) inside the text, so a lone ampersand at the very end gives no
    // mnemonic and an empty text is never read.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // For "A&&B&c" the pair at 1 and 2 is stepped over and the ampersand at 4 gives 'c'.
            // Lower case lets the callers treat "&F" and "&f" as the same key.
            if (text.at(i + 1) != QLatin1Char('&'))
                return text.at(i + 1).toLower();
            ++i; // "&&" is a literal ampersand
        }
    }
    return QChar();
}

// Makes the main window the active one again, as a click on it does. (Qt's
// activateWindow() does nothing while one of its own small windows is active,
// since it then counts the main window as active already.)
void ActivateMainWindow(QWidget& form)
{
    // windowHandle() is null until the native window exists; init() has already waited for the
    // main window to be active, so it can be used here.
    form.windowHandle()->requestActivate();
    // Activation comes back through the event loop, so this polls. On a timeout the macro records
    // the failure and returns from this helper only; the calling test goes on.
    QTRY_COMPARE(QApplication::activeWindow(), &form);
}

} // namespace

// Each test function and each data row gets its own running program from init(), with one stored
// drawing. The data functions name windows and controls by objectName; openWindow() turns a window
// name into an open, active window, and focusedButton() builds on it to put the focus on one
// button. Most checks then send a key and count signals with a spy.
class TestKeyboard : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void otherEnterPressesDoNothing_data();
    void otherEnterPressesDoNothing();
    void tabFollowsTheWindowFromTopLeft_data();
    void tabFollowsTheWindowFromTopLeft();
    void everyMenuEntryHasAKey();
    void escapeClosesOnlyTheSmallWindow_data();
    void escapeClosesOnlyTheSmallWindow();
    void mainWindowShortcutsStayInTheMainWindow();
    void enterOnAListRowActivatesTheViewer();

private:
    QWidget* openWindow(const QString& window);
    QPushButton* focusedButton(const QString& window, const QString& button);
};

void TestKeyboard::init()
{
    // The history, the clock and the ticket book path are set before startApp(), so the program
    // has them from its first moment. The single drawing makes 1 to 5 the only drawn main numbers
    // and 7 the only drawn bonus number.
    QVERIFY(writeHistory({fixture::Drawing(QDate(2005, 1, 7), 1, 2, 3, 4, 5, 7)}));
    m_services->clock.setToday(QDate(2005, 6, 16));
    m_overrides.ticketBookPath = path("tickets.db");
    QVERIFY(startApp());
    // QApplication::focusWidget() is null while no window of the program is active, and many tests
    // send their keys to it, so no test may start before this.
    QVERIFY(QTest::qWaitForWindowActive(&m_app->mainWindow()));
}

void TestKeyboard::cleanup()
{
    // Also runs after a failed test and between data rows, so windows left open by one row do not
    // reach the next.
    stopApp();
}

// Opens the window by the program's own calls and waits until it is active. It never returns null:
// an unknown name or a window that did not open ends the whole test program, so callers use the
// result unchecked.
QWidget* TestKeyboard::openWindow(const QString& window)
{
    QWidget* opened = nullptr;
    if (window == QLatin1String("LumoForm")) {
        // Already open since init(), so there is nothing to show.
        opened = &m_app->mainWindow();
    } else if (window == QLatin1String("frmEnterResults")) {
        m_app->showEnterResults();
        opened = m_app->enterResultsWindow();
    } else if (window == QLatin1String("frmSearchResults")) {
        m_app->showSearch();
        opened = m_app->searchWindow();
    } else if (window == QLatin1String("frmCLQ_About")) {
        m_app->showAbout();
        opened = m_app->aboutWindow();
    } else if (window == QLatin1String("frmCheckHistory")) {
        m_app->historyFileActions().checkHistory();
        opened = m_app->historyFileActions().checkWindow();
    } else if (window == QLatin1String("ViewGame")) {
        // The viewer is opened as a user would do it: load the history, pick a row, press Return.
        // A test that has loaded the history before finds this button disabled, and the second
        // click does nothing.
        QTest::mouseClick(m_app->mainWindow().commandButton(MainCommand::History), Qt::LeftButton);
        auto* list = m_app->mainWindow().findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        list->setFocus();
        // The list starts with the most drawn numbers, so row 0 has a drawing to show. A row that
        // was never drawn would give a message instead of a viewer.
        list->setCurrentItem(list->topLevelItem(0));
        QTest::keyClick(list, Qt::Key_Return);
        opened = m_app->mainWindow().drawingViewer();
    } else if (window == QLatin1String("frmWheels")) {
        m_app->showWheels();
        opened = m_app->wheelsWindow();
    } else if (window == QLatin1String("frmTicketBook")) {
        m_app->showTicketBook();
        opened = m_app->ticketBookWindow();
    }
    if (!opened)
        qFatal("could not open %s", qPrintable(window));
    // Asked for even if the window is newly shown, since the tests need it to be the active one. A
    // timeout only warns here; the tests that depend on it check the focus or the active window
    // themselves.
    opened->activateWindow();
    if (!QTest::qWaitForWindowActive(opened))
        qWarning("%s did not become active", qPrintable(window));
    return opened;
}

QPushButton* TestKeyboard::focusedButton(const QString& window, const QString& button)
{
    auto* found = openWindow(window)->findChild<QPushButton*>(button);
    if (!found)
        qFatal("%s has no button %s", qPrintable(window), qPrintable(button));
    // A disabled widget neither takes the focus nor receives key presses, so the button is enabled
    // whatever state the window has put it in.
    found->setEnabled(true);
    found->setFocus(Qt::TabFocusReason);
    return found;
}

void TestKeyboard::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The value streamed into a row must have exactly the type of its column. Plain Qt::NoModifier
    // is a single enum value, not the flags type, hence this typed constant; the int() casts on
    // the keys serve the same purpose.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("main-load-history-return")
        << QStringLiteral("LumoForm") << QStringLiteral("History") << int(Qt::Key_Return) << none;
    // The Enter of the number pad is a key of its own, Key_Enter, and arrives with the keypad
    // modifier set. The modifiers are therefore not empty, yet the button must still be pressed.
    QTest::newRow("main-enter-results-keypad-enter")
        << QStringLiteral("LumoForm") << QStringLiteral("EnterResults") << int(Qt::Key_Enter)
        << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("main-exit-return")
        << QStringLiteral("LumoForm") << QStringLiteral("Command2") << int(Qt::Key_Return) << none;
    QTest::newRow("entry-cancel-return")
        << QStringLiteral("frmEnterResults") << QStringLiteral("quitform") << int(Qt::Key_Return) << none;
    QTest::newRow("search-get-drawing-return")
        << QStringLiteral("frmSearchResults") << QStringLiteral("SearchDB") << int(Qt::Key_Return) << none;
    QTest::newRow("about-close-return")
        << QStringLiteral("frmCLQ_About") << QStringLiteral("Cancel") << int(Qt::Key_Return) << none;
    QTest::newRow("viewer-close-return")
        << QStringLiteral("ViewGame") << QStringLiteral("Command1") << int(Qt::Key_Return) << none;
}

void TestKeyboard::enterPressesTheFocusedButton()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    QPushButton* pressed = focusedButton(window, button);
    // setFocus() takes full effect only once the window is active, so wait for it; a key sent
    // earlier would prove nothing about a focused button.
    QTRY_VERIFY(pressed->hasFocus());
    // Exit would end the test program: count the press and go no further.
    if (button == QLatin1String("Command2"))
        pressed->disconnect();
    // Must come after the disconnect() above, which cuts every connection of the button's signals
    // and would cut the spy's as well.
    QSignalSpy clicks(pressed, &QPushButton::clicked);
    QTest::keyClick(pressed, Qt::Key(key), modifiers);
    // Exactly one: keyClick() sends a press and a release, and a button that reacted to both would
    // count two.
    QCOMPARE(clicks.size(), 1);
}

void TestKeyboard::otherEnterPressesDoNothing_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::newRow("ctrl-return") << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("alt-return") << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    // A key held down repeats its press with the auto-repeat flag set. Without this rule, holding
    // Return could press a button over and over.
    QTest::newRow("held-return") << Qt::KeyboardModifiers(Qt::NoModifier) << true;
}

void TestKeyboard::otherEnterPressesDoNothing()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, autoRepeat);
    QPushButton* button = focusedButton(QStringLiteral("frmCLQ_About"), QStringLiteral("Cancel"));
    QTRY_VERIFY(button->hasFocus());
    QSignalSpy clicks(button, &QPushButton::clicked);
    // Built by hand because keyClick() cannot set the auto-repeat flag. Only the press is sent,
    // and "\r" is the text a real Return carries.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, modifiers, QStringLiteral("\r"), autoRepeat);
    QApplication::sendEvent(button, &press);
    QCOMPARE(clicks.size(), 0);
    // A key press that no widget accepts is passed on to the parents, so the window itself must
    // ignore it too. The button chosen is the one that closes this window, which makes a wrong
    // press visible.
    QVERIFY(m_app->aboutWindow());
}

void TestKeyboard::tabFollowsTheWindowFromTopLeft_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("order");
    // The buttons down the left side first, then the lists and the buttons under them.
    QTest::newRow("main") << QStringLiteral("LumoForm")
                          << QStringList{QStringLiteral("Command1"),  QStringLiteral("Quit"),
                                         QStringLiteral("Continue"),  QStringLiteral("QuickPick"),
                                         QStringLiteral("SuperPick"), QStringLiteral("EnterResults"),
                                         QStringLiteral("ListView1"), QStringLiteral("ListView2"),
                                         QStringLiteral("History"),   QStringLiteral("Overdue"),
                                         QStringLiteral("Command2")};
    // The calendar is one entry. If Tab stopped at two places inside it, FocusStop() would report
    // its name twice and the comparison would fail.
    QTest::newRow("entry") << QStringLiteral("frmEnterResults")
                           << QStringList{QStringLiteral("MonthView1"), QStringLiteral("Text1"),
                                          QStringLiteral("Text2"),      QStringLiteral("Text3"),
                                          QStringLiteral("Text4"),      QStringLiteral("Text5"),
                                          QStringLiteral("Text6"),      QStringLiteral("UpdateDB"),
                                          QStringLiteral("quitform")};
    QTest::newRow("search") << QStringLiteral("frmSearchResults")
                            << QStringList{QStringLiteral("MonthView1"), QStringLiteral("Text1"),
                                           QStringLiteral("Text2"),      QStringLiteral("Text3"),
                                           QStringLiteral("Text4"),      QStringLiteral("Text5"),
                                           QStringLiteral("Text6"),      QStringLiteral("SearchDB"),
                                           QStringLiteral("quitform")};
}

void TestKeyboard::tabFollowsTheWindowFromTopLeft()
{
    QFETCH(QString, window);
    QFETCH(QStringList, order);

    QWidget* opened = openWindow(window);
    // Every control that can take the focus, enabled, so that Tab stops at each.
    for (const QString& name : order)
        opened->findChild<QWidget*>(name)->setEnabled(true);
    // The walk starts at the first control of the expected order, whichever control the window
    // itself gave the focus to.
    opened->findChild<QWidget*>(order.first())->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(FocusStop(), order.first());

    QStringList forward{FocusStop()};
    // One Tab for each control, so the walk must end where it began. The entry window has 9
    // controls: 9 presses give 10 names, with MonthView1 both first and last.
    for (qsizetype i = 0; i < order.size(); ++i) {
        // The key goes to the widget that has the focus now, so it is looked up again on each
        // turn.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.append(FocusStop());
    }
    QCOMPARE(forward, order + QStringList{order.first()}); // and round again

    // The forward walk has come back to the first control, so the way back starts there without
    // setting the focus again.
    QStringList backward{FocusStop()};
    for (qsizetype i = 0; i < order.size(); ++i) {
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.append(FocusStop());
    }
    // For the order A, B, C the backward walk reads A, C, B, A. Reversing gives C, B, A, whose
    // last entry put in front makes the same list.
    std::reverse(order.begin(), order.end());
    QCOMPARE(backward, QStringList{order.last()} + order);
}

void TestKeyboard::everyMenuEntryHasAKey()
{
    QMenuBar* bar = m_app->mainWindow().menuBar();
    // Menu letters and shortcuts are collected across the whole menu bar, as they compete with
    // each other there. The letters of the entries count only while their own menu is open, so
    // entryKeys starts empty for each menu.
    QSet<QChar> menuKeys;
    QSet<QKeySequence> shortcuts;
    int entries = 0;
    for (QAction* menuAction : bar->actions()) {
        QMenu* menu = menuAction->menu();
        // An entry placed directly in the bar, without a menu, has no menu() and would fail here.
        QVERIFY(menu);
        const QChar menuKey = Mnemonic(menuAction->text());
        QVERIFY2(!menuKey.isNull(), qPrintable(menuAction->text()));
        QVERIFY2(!menuKeys.contains(menuKey), qPrintable(menuAction->text()));
        menuKeys.insert(menuKey);

        QSet<QChar> entryKeys;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            ++entries;
            const QChar key = Mnemonic(action->text());
            // Either way of reaching the entry is enough: a letter in its text or a shortcut.
            QVERIFY2(!key.isNull() || !action->shortcut().isEmpty(), qPrintable(action->text()));
            // A letter used twice in one menu would only select, never run.
            if (!key.isNull()) {
                QVERIFY2(!entryKeys.contains(key), qPrintable(action->text()));
                entryKeys.insert(key);
            }
            if (!action->shortcut().isEmpty()) {
                // Qt triggers neither of two enabled actions that share a shortcut in one window,
                // as it cannot tell which is meant; a shortcut may thus occur once in all the
                // menus.
                QVERIFY2(!shortcuts.contains(action->shortcut()), qPrintable(action->text()));
                shortcuts.insert(action->shortcut());
            }
        }
    }
    // Without a lower limit, empty menus would pass every check above.
    QVERIFY(entries >= 5);
}

void TestKeyboard::escapeClosesOnlyTheSmallWindow_data()
{
    QTest::addColumn<QString>("window");
    // Each row is named after its window, so a failure says which window did not close.
    for (const char* window : {"frmCLQ_About", "ViewGame", "frmSearchResults", "frmEnterResults",
                               "frmCheckHistory", "frmWheels", "frmTicketBook"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

void TestKeyboard::escapeClosesOnlyTheSmallWindow()
{
    QFETCH(QString, window);
    // The history is shown, so the main window's Esc (Super Picks) is live there.
    QTest::mouseClick(m_app->mainWindow().commandButton(MainCommand::History), Qt::LeftButton);
    // Set up before the small window opens, so a press that slips through to the main window at
    // any time after that is counted.
    QSignalSpy superPicks(m_app->mainWindow().commandButton(MainCommand::SuperPick), &QPushButton::clicked);
    // Closing may delete the window. The QPointer then turns null, where a plain pointer would be
    // left dangling for the check below.
    QPointer<QWidget> opened = openWindow(window);
    QTRY_VERIFY(opened->isActiveWindow());

    // A window may be active with none of its controls focused; the key is then sent to the window
    // itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : opened.data(),
                    Qt::Key_Escape);
    // Both kinds of closing count: a window that is destroyed and one that is only hidden for
    // later use.
    QTRY_VERIFY(!opened || opened->isHidden());
    QCOMPARE(superPicks.size(), 0);
    QVERIFY(m_services->sound.played.isEmpty());
}

void TestKeyboard::mainWindowShortcutsStayInTheMainWindow()
{
    LumoForm& form = m_app->mainWindow();
    QTest::mouseClick(form.commandButton(MainCommand::History), Qt::LeftButton);
    // The three spies watch the main window's side. Their counts first show that keys typed in the
    // check window do not arrive there, then that the same shortcuts work once the main window is
    // active.
    QSignalSpy closing(&form, &LumoForm::closing);
    QSignalSpy abouts(form.aboutAction(), &QAction::triggered);
    QSignalSpy superPicks(form.commandButton(MainCommand::SuperPick), &QPushButton::clicked);
    QWidget* check = openWindow(QStringLiteral("frmCheckHistory"));
    QTRY_VERIFY(check->isActiveWindow());
    // Ctrl+X (Exit) and Ctrl+A (About) of the main window do nothing here.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(closing.size(), 0);
    QCOMPARE(abouts.size(), 0);
    QVERIFY(form.isVisible());
    QVERIFY(check->isVisible());

    // In the main window they work, Esc (Super Picks) among them.
    ActivateMainWindow(form);
    QTest::keyClick(&form, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(abouts.size(), 1);
    // Ctrl+A has just triggered About, which may have brought another window to the front, so the
    // main window is made active once more before Esc.
    ActivateMainWindow(form);
    QTest::keyClick(&form, Qt::Key_Escape);
    QTRY_COMPARE(superPicks.size(), 1); // a shortcut clicks after a short press
}

void TestKeyboard::enterOnAListRowActivatesTheViewer()
{
    LumoForm& form = m_app->mainWindow();
    QTest::mouseClick(form.commandButton(MainCommand::History), Qt::LeftButton);
    auto* list = form.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Return);
    // Held in a QPointer so that the comparisons below see null, not a stale address, should the
    // viewer be destroyed in between.
    QPointer<ViewGame> viewer = form.drawingViewer();
    QVERIFY(viewer);
    QTRY_COMPARE(QApplication::activeWindow(), viewer.data());

    // Back in the main window, Enter on a row brings the open viewer forward with the focus.
    ActivateMainWindow(form);
    // The current row is still the one chosen above, so only the focus has to return to the list.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    // The viewer must be reused, not replaced by a second one.
    QCOMPARE(form.drawingViewer(), viewer.data());
    QTRY_COMPARE(QApplication::activeWindow(), viewer.data());
    // An active window alone does not tell where the keys go, so the focus must lie in the viewer
    // or on one of its controls.
    QVERIFY(viewer->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == viewer);
}

// The class with Q_OBJECT is declared in this .cpp, so its generated .moc is included below; the
// test slots could not be found or linked without it.
QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
