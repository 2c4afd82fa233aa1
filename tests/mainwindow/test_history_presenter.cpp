// The history presenter on a recording main window: loading and reloading,
// a store that cannot be read, the look-up behind a double-clicked row and the
// notice that another program changed the history file.
#include "HistoryFixture.h"
#include "RecordingMainWindow.h"
#include "TestServices.h"
#include "mainwindow/HistoryPresenter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace lumo;
using lumo::fixture::Drawing;

// Lets the icon travel in a QVariant, which the test data column and QFETCH of this type need. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(lumo::MessageService::Icon)

namespace {

// Main 1, 2, 3 and 5 drawn three times, 4 and 6..10 twice, 11 once (only in
// 1996, before the cut-off), 12..56 never; bonus 7 four times, 8 once.
QList<DrawingRecord> FixtureDrawings()
{
    // The arguments are the date, five main numbers and the bonus. The last drawing holds its main
    // numbers out of order, and the first and last dates are the ones the captions are checked
    // against.
    return {
        Drawing(QDate(1996, 9, 3), 11, 1, 2, 3, 4, 7),  Drawing(QDate(2005, 1, 7), 1, 2, 3, 4, 5, 7),
        Drawing(QDate(2005, 1, 11), 6, 7, 8, 9, 10, 8), Drawing(QDate(2005, 1, 14), 5, 6, 7, 8, 9, 7),
        Drawing(QDate(2005, 1, 18), 10, 5, 1, 2, 3, 7),
    };
}

// Compared as a whole list, so a command too many fails as well as one missing. History is absent
// because it is off while its own view is on show.
const QList<MainCommand> CommandsAfterALoad{MainCommand::StartSimulation, MainCommand::QuickPick,
                                            MainCommand::SuperPick, MainCommand::Overdue, MainCommand::Print};

} // namespace

// Qt Test runs init() before and cleanup() after every test and every data row, so each starts
// from a fresh history file and a presenter that has loaded nothing. The tests act as the user or
// the main window would, by calling the presenter's handlers, then read what the recording window
// and message service took down. m_loads tells a real read of the store from a mere return to the
// view.
class TestHistoryPresenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loadShowsTheHistoryView();
    void showHistoryDoesNotReadTheStoreAgain();
    void staleHistoryIsReadAgain();
    void choosingAnEraLoadsIt();
    void unreadableStoreChangesNothing();
    void doubleClickedRowFindsItsDrawing_data();
    void doubleClickedRowFindsItsDrawing();
    void changeElsewhereMarksTheHistoryStale();
    void changeElsewhereBeforeAnyLoadOnlySaysSo();
    void changeElsewhereDuringARevealLeavesHistoryOff();

private:
    // The store is given only the folder, so the fixture must be written under the very name that
    // the store looks for.
    QString historyPath() const { return m_dir->filePath(QStringLiteral("NY-Lumo.mdb")); }

    // The order matters: the presenter works on references to the objects declared above it, and
    // members are destroyed from last to first.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::TestServices> m_services;
    std::unique_ptr<SessionState> m_state;
    std::unique_ptr<HistoryStore> m_store;
    std::unique_ptr<test::RecordingMainWindow> m_window;
    std::unique_ptr<HistoryPresenter> m_presenter;
    // Counts the onLoaded calls since init().
    int m_loads = 0;
};

void TestHistoryPresenter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // An empty result means that the file was written; any other text appears in the failure.
    QCOMPARE(fixture::WriteHistoryFile(historyPath(), FixtureDrawings()), QString());
    m_services = std::make_unique<test::TestServices>();
    m_state = std::make_unique<SessionState>();
    m_store = std::make_unique<HistoryStore>(QDir(m_dir->path()));
    m_window = std::make_unique<test::RecordingMainWindow>();
    m_presenter = std::make_unique<HistoryPresenter>(*m_state, *m_store, *m_window, m_services->services());
    // The same test object serves all tests, so the count of the one before has to be cleared.
    m_loads = 0;
    m_presenter->onLoaded = [this](const QList<DrawingRecord>&) { ++m_loads; };
}

void TestHistoryPresenter::cleanup()
{
    // Taken down in the reverse order of init(): the presenter goes before the objects it refers
    // to, and the folder last, because QTemporaryDir deletes its files when destroyed.
    m_presenter.reset();
    m_window.reset();
    m_store.reset();
    m_state.reset();
    m_services.reset();
    m_dir.reset();
}

void TestHistoryPresenter::loadShowsTheHistoryView()
{
    m_presenter->onHistoryClicked();
    QVERIFY(m_services->messages.shown.isEmpty());
    QCOMPARE(m_loads, 1);
    // There is a row for every number, not just the drawn ones: 12 to 56 were never drawn and are
    // still listed.
    QCOMPARE(m_window->mainRows.size(), 56);
    QCOMPARE(m_window->bonusRows.size(), 52);
    // Most picked comes first: bonus 7 was drawn four times, the last on 1/18/2005, against once
    // for 8.
    QCOMPARE(m_window->bonusRows.first(),
             (ListRow{QStringLiteral("7"), QStringLiteral("4"), QStringLiteral("1/18/2005")}));
    // Places 0 to 4 hold the main numbers and place 5 the bonus ball.
    QCOMPARE(m_window->balls[5], QStringLiteral("7"));
    QCOMPARE(m_window->captions.value(MainCaption::Heading), QStringLiteral("Top Previous Lumoria Winners"));
    QCOMPARE(m_window->captions.value(MainCaption::ListCaption),
             QStringLiteral("Previous Winners by Most Picked"));
    QCOMPARE(m_window->captions.value(MainCaption::GameCount), QStringLiteral("History Games: 5"));
    // The blank at the end belongs to the expected text, here and in the last-game caption.
    QCOMPARE(m_window->firstGame, QStringLiteral("First Game in History: 9/3/1996 "));
    QCOMPARE(m_window->lastGame, QStringLiteral("Last Game in History: 1/18/2005 "));
    QCOMPARE(m_window->windowCaption, QStringLiteral("Lumoria - Results thru 1/18/2005"));
    QCOMPARE(m_window->commandCaptions.value(MainCommand::History), QStringLiteral("Show History"));
    QCOMPARE(m_window->enabledCommands(), CommandsAfterALoad);
    QVERIFY(m_state->history.HistoryLoaded);
}

void TestHistoryPresenter::showHistoryDoesNotReadTheStoreAgain()
{
    m_presenter->onHistoryClicked();
    // A drawing stored behind the window's back is not seen without a stale flag.
    QVERIFY(m_store->AppendDrawing(Drawing(QDate(2005, 1, 21), 40, 41, 42, 43, 44, 9)));
    // Moves to another view, which turns the History command on again; the next click is then one
    // that a user could make.
    m_presenter->onOverdueClicked();
    QCOMPARE(m_window->captions.value(MainCaption::Heading), QStringLiteral("Numbers and LB Most Overdue"));
    QVERIFY(m_window->enabled.value(MainCommand::History));

    m_presenter->onHistoryClicked();
    // The store now holds six drawings, yet the count of loads and the five games show that the
    // click used the history already in memory.
    QCOMPARE(m_loads, 1);
    // The status texts are written by a load and not by a return to the view.
    QCOMPARE(m_window->statusTextUpdates, 1);
    QCOMPARE(m_window->captions.value(MainCaption::GameCount), QStringLiteral("History Games: 5"));
    QCOMPARE(m_window->captions.value(MainCaption::Heading), QStringLiteral("Top Previous Lumoria Winners"));
    QVERIFY(!m_window->enabled.value(MainCommand::History));
}

// A history without rules of its own has one era; choosing it (or an era past
// the last, which stands for the current one) reads the history again and shows it.
void TestHistoryPresenter::choosingAnEraLoadsIt()
{
    m_presenter->onHistoryClicked();
    QCOMPARE(m_loads, 1);
    QCOMPARE(m_presenter->eraIndex(), 0);
    QCOMPARE(m_presenter->eras(), GameEras());
    // A copy, because the next load fills the window's rows anew.
    const auto shown = m_window->mainRows;
    // Era 0 is already the current one, so this shows that setEra() reads again even without a
    // change: the loads go from 1 to 2.
    m_presenter->setEra(0);
    QCOMPARE(m_loads, 2);
    QCOMPARE(m_presenter->eraIndex(), 0);
    QVERIFY(m_state->history.HistoryLoaded && !m_state->history.HistoryStale);
    QCOMPARE(m_window->mainRows.size(), shown.size());
    // With a single era the only valid index is 0; 7 is past the end and must come back as the
    // current index rather than be kept.
    m_presenter->setEra(7);
    QCOMPARE(m_loads, 3);
    QCOMPARE(m_presenter->eraIndex(), m_presenter->eras().currentIndex());
}

void TestHistoryPresenter::staleHistoryIsReadAgain()
{
    m_presenter->onHistoryClicked();
    QVERIFY(m_store->AppendDrawing(Drawing(QDate(2005, 1, 21), 40, 41, 42, 43, 44, 9)));
    // Set by hand to test the flag alone; in use onHistoryChangedElsewhere() raises it.
    m_state->history.HistoryStale = true;
    m_presenter->onOverdueClicked();
    m_presenter->onHistoryClicked();
    QCOMPARE(m_loads, 2);
    QCOMPARE(m_window->captions.value(MainCaption::GameCount), QStringLiteral("History Games: 6"));
    QCOMPARE(m_window->lastGame, QStringLiteral("Last Game in History: 1/21/2005 "));
    QCOMPARE(m_window->windowCaption, QStringLiteral("Lumoria - Results thru 1/21/2005"));
    QVERIFY(!m_state->history.HistoryStale);
    // The fixture never draws 40, only the appended drawing does. A count of 1 therefore proves
    // that the statistics were built again, not just the captions.
    const auto row40 = std::find_if(m_window->mainRows.cbegin(), m_window->mainRows.cend(),
                                    [](const ListRow& row) { return row.number == QLatin1String("40"); });
    QVERIFY(row40 != m_window->mainRows.cend());
    QCOMPARE(row40->won, QStringLiteral("1"));
}

void TestHistoryPresenter::unreadableStoreChangesNothing()
{
    QFile::remove(historyPath());
    QFile corrupt(historyPath());
    QVERIFY(corrupt.open(QIODevice::WriteOnly));
    corrupt.write(QByteArray(4096, 'x'));
    // Closing writes out the buffered bytes, so the presenter meets the full corrupt file.
    corrupt.close();

    m_presenter->onHistoryClicked();
    QCOMPARE(m_services->messages.shown.size(), 1);
    QCOMPARE(m_services->messages.shown.first().title, QStringLiteral("Lumoria"));
    QCOMPARE(m_services->messages.shown.first().icon, MessageService::Icon::Critical);
    QVERIFY2(m_services->messages.lastText().contains(QStringLiteral("NY-Lumo.mdb")),
             qPrintable(m_services->messages.lastText()));
    QCOMPARE(m_window->commandCaptions.value(MainCommand::History), QStringLiteral("Load History"));
    // History stays on, so that the user can try again after the failure.
    QCOMPARE(m_window->enabledCommands(), QList<MainCommand>{MainCommand::History});
    QVERIFY(m_window->mainRows.isEmpty());
    QCOMPARE(m_window->statusTextUpdates, 0);
    QCOMPARE(m_loads, 0);
    // A failed read must not leave the state claiming a history, or the next click would show an
    // empty one instead of reading.
    QVERIFY(!m_state->history.HistoryLoaded);

    // The second case is a missing file: it gives a second message, and the attempt to read must
    // not create an empty history in its place.
    QFile::remove(historyPath());
    m_presenter->onHistoryClicked();
    QCOMPARE(m_services->messages.shown.size(), 2);
    QVERIFY(m_services->messages.lastText().contains(QStringLiteral("NY-Lumo.mdb")));
    QVERIFY(!QFile::exists(historyPath()));
}

void TestHistoryPresenter::doubleClickedRowFindsItsDrawing_data()
{
    // Each row fills either the heading or the message, never both; the test picks its branch by
    // whether the heading is empty.
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("bonusList");
    QTest::addColumn<QString>("heading"); // empty: nothing is shown
    QTest::addColumn<QString>("message"); // empty: no message
    QTest::addColumn<MessageService::Icon>("icon");
    using Icon = MessageService::Icon;
    QTest::newRow("main-row") << QStringLiteral("1/14/2005") << false
                              << QStringLiteral("Winning Results for: 1/14/2005") << QString() << Icon::None;
    QTest::newRow("bonus-row") << QStringLiteral("1/11/2005") << true
                               << QStringLiteral("Winning Results for: 1/11/2005") << QString() << Icon::None;
    // "Never" is the last date of a number not yet drawn. The two lists answer it with different
    // texts and icons, which is why the list is part of the data.
    QTest::newRow("never-main") << QStringLiteral("Never") << false << QString()
                                << QStringLiteral("Game date not found!") << Icon::None;
    // The two blanks at the end are compared too.
    QTest::newRow("never-bonus") << QStringLiteral("Never") << true << QString()
                                 << QStringLiteral("That LumoBall has never won!  ") << Icon::Warning;
    QTest::newRow("nothing-clicked")
        << QString() << false << QString()
        << QStringLiteral("Click a number in either list first, then double-click it to see the drawing held "
                          "on its last date.")
        << Icon::Information;
    // Text that is no date and a valid date without a drawing, in the next row, have to give
    // different messages.
    QTest::newRow("not-a-date") << QStringLiteral("soon") << false << QString()
                                << QStringLiteral("\"soon\" is not a drawing date.") << Icon::Information;
    QTest::newRow("no-drawing-that-day")
        << QStringLiteral("2/2/2010") << false << QString()
        << QStringLiteral("No drawing is stored for 2/2/2010.") << Icon::Information;
}

void TestHistoryPresenter::doubleClickedRowFindsItsDrawing()
{
    QFETCH(QString, selected);
    QFETCH(bool, bonusList);
    QFETCH(QString, heading);
    QFETCH(QString, message);
    QFETCH(MessageService::Icon, icon);
    m_presenter->onHistoryClicked();
    // The click stores the row's date in the state; the double-click passes only which list it
    // came from and looks up the stored date. Without the click there is nothing to find, as in
    // the nothing-clicked row.
    m_presenter->onItemClicked(selected);
    QCOMPARE(m_state->SelectedGameDate, selected);

    const std::optional<ViewedDrawing> viewed =
        m_presenter->onListDoubleClicked(bonusList ? NumberList::Bonus : NumberList::Main);
    if (heading.isEmpty()) {
        QVERIFY(!viewed);
        // Comparing the whole list also rules out a second message.
        QCOMPARE(m_services->messages.texts(), QStringList{message});
        QCOMPARE(m_services->messages.shown.first().icon, icon);
    } else {
        QVERIFY(viewed);
        QCOMPARE(viewed->heading, heading);
        // The format takes months and days without leading zeros, as the lists show them.
        QCOMPARE(viewed->drawing.GameDate, QDate::fromString(selected, QStringLiteral("M/d/yyyy")));
        QVERIFY(m_services->messages.shown.isEmpty());
    }
}

void TestHistoryPresenter::changeElsewhereMarksTheHistoryStale()
{
    m_presenter->onHistoryClicked();
    const QString notice =
        QStringLiteral("The history file was changed by another program; Load History reads it again");
    QVERIFY(m_store->AppendDrawing(Drawing(QDate(2005, 1, 21), 40, 41, 42, 43, 44, 9)));

    m_presenter->onHistoryChangedElsewhere();
    // The notice only raises the flag and changes the status message and the command; the reading
    // waits for the user's click, so the count of loads below is still 1.
    QVERIFY(m_state->history.HistoryStale);
    QCOMPARE(m_window->statusMessage, notice);
    QCOMPARE(m_window->commandCaptions.value(MainCommand::History), QStringLiteral("Load History"));
    QVERIFY(m_window->enabled.value(MainCommand::History));
    // The dates stay as they were until the file is read again.
    QCOMPARE(m_window->lastGame, QStringLiteral("Last Game in History: 1/18/2005 "));
    QCOMPARE(m_loads, 1);

    m_presenter->onHistoryClicked();
    QCOMPARE(m_loads, 2);
    QCOMPARE(m_window->captions.value(MainCaption::GameCount), QStringLiteral("History Games: 6"));
    QCOMPARE(m_window->lastGame, QStringLiteral("Last Game in History: 1/21/2005 "));
    QVERIFY(!m_state->history.HistoryStale);
    // The load takes the notice away, since it no longer holds.
    QCOMPARE(m_window->statusMessage, QString());
    QCOMPARE(m_window->commandCaptions.value(MainCommand::History), QStringLiteral("Show History"));
}

void TestHistoryPresenter::changeElsewhereBeforeAnyLoadOnlySaysSo()
{
    m_presenter->onHistoryChangedElsewhere();
    QCOMPARE(m_window->statusMessage,
             QStringLiteral("The history file was changed by another program; Load History reads it again"));
    // The notice must not turn on commands that need a loaded history; none has been read yet.
    QCOMPARE(m_window->enabledCommands(), QList<MainCommand>{MainCommand::History});
    m_presenter->onHistoryClicked();
    QCOMPARE(m_loads, 1);
    QCOMPARE(m_window->statusMessage, QString());
}

void TestHistoryPresenter::changeElsewhereDuringARevealLeavesHistoryOff()
{
    m_presenter->onHistoryClicked();
    // A pick's reveal turns every command off; its end turns History on again.
    for (MainCommand command : m_window->enabled.keys())
        m_window->enabled[command] = false;
    // The notice arrives in the middle of the reveal. It may raise the flag and change the
    // caption, but turning History on here would let the user start a load before the pick is
    // done.
    m_presenter->onHistoryChangedElsewhere();
    QVERIFY(m_window->enabledCommands().isEmpty());
    QVERIFY(m_state->history.HistoryStale);
    QCOMPARE(m_window->commandCaptions.value(MainCommand::History), QStringLiteral("Load History"));
}

// Runs with a core application and no GUI, which is enough because the window is a recording one.
QTEST_GUILESS_MAIN(TestHistoryPresenter)
#include "test_history_presenter.moc"
