/*
 * Checks the ticket book from its parsing and row texts up to its real window and prizes dialog.
 * The window tests fill in widgets found by object name, click or press Return, then compare the
 * tables and messages with what a separate read of the book file gives. The book lies in a
 * temporary directory renewed for every test, so its absence proves that nothing was stored.
 * History comes in as a fixed list of drawings, which lets the expected wins be worked out by
 * hand. Scripted answers for boxes and file dialogs must be set before the click that uses them.
 */
#include "TestServices.h"
#include "WidgetDriving.h"
#include "domain/DateText.h"
#include "domain/Outcomes.h"
#include "platform/QtServices.h"
#include "tickets/PrizesDialog.h"
#include "tickets/TicketBookRows.h"
#include "tickets/frmTicketBook.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <sys/stat.h>

using namespace lumo;

namespace {

// The Lumo Ball goes through unchecked, so a test can build a row outside the game, as
// unusableRowsDecideNoTicket does with 65.
DrawingRecord Drawn(QDate date, std::array<int, 5> mains, int lumoBall)
{
    return DrawingRecord::lumoria(date, mains[0], mains[1], mains[2], mains[3], mains[4], lumoBall);
}

// Tests that store tickets pass 0 as the id and let the book file number them; listsAFullBook
// relies on that numbering starting at 1. The tests that only compute rows pass ids of their own,
// to find them again in the wins.
BookTicket Ticket(qint64 id, std::array<int, 5> mains, int lumoBall, QDate first, int draws,
                  QString label = QString())
{
    BookTicket ticket;
    ticket.id = id;
    ticket.numbers = Pick{mains, {lumoBall}};
    ticket.firstDate = first;
    ticket.draws = draws;
    ticket.label = std::move(label);
    return ticket;
}

// Two drawings: Tuesday 12/8/2026 and Friday 12/11/2026.
QList<DrawingRecord> TwoDrawings()
{
    return {Drawn(QDate(2026, 12, 8), {1, 2, 3, 4, 5}, 9),
            Drawn(QDate(2026, 12, 11), {10, 20, 30, 40, 50}, 7)};
}

// The history lambda holds its own copy of the list, because callers pass temporaries such as
// TwoDrawings() that are gone before the window asks for it.
TicketBookSources Sources(const QList<DrawingRecord>& history)
{
    TicketBookSources sources;
    sources.history = [history] { return Expected<QList<DrawingRecord>>(history); };
    // The falling order makes sorting visible: these mains must show in the table as "1 2 3 4 5".
    sources.quickPick = [] { return Pick{{5, 4, 3, 2, 1}, {52}}; };
    // An empty optional stands for having no Super Pick to offer.
    sources.superPick = [] { return std::optional<Pick>(); };
    return sources;
}

// Answers every real message box shown while it lives, from a queued single
// shot once the box is up, and keeps each box's parent and text.
class BoxAnswerer final : public QObject
{
public:
    // The filter sits on the application because the boxes are created inside the code under test,
    // where a test has no pointer to them. Qt drops the filter when this object is destroyed.
    BoxAnswerer() { qApp->installEventFilter(this); }
    QList<QWidget*> parents;
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An application filter sees the events of every object in the thread, so anything that is
        // not a message box has to fall through here.
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            parents.append(box->parentWidget());
            texts.append(box->text());
            // The timer fires only when the event loop next runs, after this Show event has been
            // delivered. Naming the box as context cancels the call if the box is destroyed first.
            QTimer::singleShot(0, box, &QMessageBox::accept);
        }
        // Returning true would swallow the Show event and keep the box from handling it.
        return false;
    }
};

// A file that cannot be opened gives an empty array, which never equals the 32 bytes of a real
// digest.
QByteArray Digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data supplies the
// rows for the slot of the same name, and init() runs again before each of those rows.
class TestTicketBookWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void rowsSayWhatEachTicketWon();
    void typedTickets_data();
    void typedTickets();
    void addsTypedTicketAndShowsItsWin();
    void unusableRowsDecideNoTicket();
    void refusesABadTicketAndStoresNothing();
    void firstDrawingIsReadAsTyped_data();
    void firstDrawingIsReadAsTyped();
    void enterInNumbersAddsOneTicket();
    void boxesGiveTheFocusBackToTheBook();
    void importsGoodLinesAfterNamingRefusedOnes();
    void refusesAPipeToImport();
    void removesSelectedTickets();
    void unreadableBookIsNamedAndLeftAlone();
    void prizesJackpotDateIsReadAsTyped_data();
    void prizesJackpotDateIsReadAsTyped();
    void followsChangesMadeElsewhere();
    void listsAFullBook();
    void anotherGamesBook_data();
    void anotherGamesBook();

private:
    // The order of the members matters: they are destroyed from the last to the first, so the
    // window goes before the services and file dialogs it was built on.
    struct Window
    {
        test::TestServices services;
        test::ScriptedFileDialogs files;
        std::unique_ptr<frmTicketBook> window;
    };
    // The window over history; its clock's today is today when one is given.
    std::unique_ptr<Window> open(const QList<DrawingRecord>& history, QDate today = QDate());
    // Tests build a new TicketBookFile on this path to look at the result, so they see what
    // reached the disk and not what the window holds in memory.
    QString bookPath() const { return m_dir->filePath(QStringLiteral("tickets.db")); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Assigning a new directory deletes the one before it together with its book, so no ticket leaks
// from one test into the next. If the directory is not valid, Qt Test skips the test function.
void TestTicketBookWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

std::unique_ptr<TestTicketBookWindow::Window> TestTicketBookWindow::open(const QList<DrawingRecord>& history,
                                                                         QDate today)
{
    auto opened = std::make_unique<Window>();
    // Without a date the test clock keeps the day it was made with; only tests that depend on the
    // date offered at the start need to set one.
    if (today.isValid())
        opened->services.clock.setToday(today);
    opened->window = std::make_unique<frmTicketBook>(TicketBookFile(bookPath()), opened->services.services(),
                                                     opened->files, Sources(history));
    // The unique_ptr owns the window. If closing it deleted it as well, it would be destroyed
    // twice.
    opened->window->setAttribute(Qt::WA_DeleteOnClose, false);
    return opened;
}

// Runs the check and the row texts without a window. The C locale fixes the number format, so
// "150.00" does not depend on the machine.
void TestTicketBookWindow::rowsSayWhatEachTicketWon()
{
    TicketBook book;
    // 3+LB on 12/8 (prize 150), then nothing on 12/11; two drawings of four played so far.
    book.tickets.append(Ticket(1, {1, 2, 3, 44, 45}, 9, QDate(2026, 12, 8), 4, QStringLiteral("Office")));
    // The jackpot on 12/11, whose amount nobody entered.
    book.tickets.append(Ticket(2, {10, 20, 30, 40, 50}, 7, QDate(2026, 12, 11), 1));
    const BookCheck check = CheckBook(book, TwoDrawings());
    const QLocale c(QLocale::C);

    const QList<TicketBookRow> rows = TicketBookRows(book, check, c);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].numbers, QStringLiteral("1 2 3 44 45"));
    // Four drawings on Tuesdays and Fridays from 12/8 are 12/8, 12/11, 12/15 and 12/18, hence the
    // end date.
    QCOMPARE(rows[0].dates, QStringLiteral("12/8/2026 – 12/18/2026 (4 drawings)"));
    QCOMPARE(rows[0].played, QStringLiteral("2 of 4"));
    QCOMPARE(rows[0].best, QStringLiteral("3+LB"));
    QCOMPARE(rows[0].winnings, QStringLiteral("150.00"));
    QCOMPARE(rows[1].dates, QStringLiteral("12/11/2026"));
    QCOMPARE(rows[1].best, QStringLiteral("5+LB"));
    // A jackpot without an entered amount is named beside the sum, so it is neither lost nor
    // counted as zero.
    QCOMPARE(rows[1].winnings, QStringLiteral("0.00 + jackpot"));

    const QList<TicketWinRow> wins = TicketWinRows(check, c);
    QCOMPARE(wins, (QList<TicketWinRow>{
                       {1, QStringLiteral("12/8/2026"), QStringLiteral("3+LB"), QStringLiteral("150.00")},
                       {2, QStringLiteral("12/11/2026"), QStringLiteral("5+LB"),
                        QStringLiteral("amount not entered")}}));
    // The first ticket has played 2 drawings and the second 1, which makes 3 drawings and 3.00
    // staked at 1.00 each. The 150.00 leaves the unentered jackpot out although its win is
    // counted. The second ticket has no label and so gets no line of its own.
    QCOMPARE(
        TicketBookTotalsLines(check, c),
        (QStringList{QStringLiteral("All tickets: 3 drawings played, 2 wins, 150.00 won for 3.00 staked."),
                     QStringLiteral("Office: 2 drawings played, 1 win, 150.00 won for 2.00 staked.")}));
}

void TestTicketBookWindow::typedTickets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("said"); // part of the refusal
    QTest::newRow("blanks") << "7 12 23 34 45 9" << true << "";
    // Here the dashes only separate, even the one between LB and 9. In the last row a dash after a
    // blank stands directly before the 9, and the ticket is refused.
    QTest::newRow("dashes and LB") << "7-12-23-34-45 LB-9" << true << "";
    // The mains may come in any order, but the last number is the Lumo Ball.
    QTest::newRow("commas") << " 45, 34, 23, 12, 7, 9 " << true << "";
    QTest::newRow("five numbers") << "7 12 23 34 45" << false << "holds 5 numbers";
    // 57 is one past the highest main: listsAFullBook stores tickets holding 56.
    QTest::newRow("main too big") << "7 12 23 34 57 9" << false << "57";
    QTest::newRow("main twice") << "7 7 23 34 45 9" << false << "7";
    // 53 is a usable main, as listsAFullBook shows, so this row proves that the last number has a
    // lower limit of its own.
    QTest::newRow("lumo ball too big") << "7 12 23 34 45 53" << false << "53";
    QTest::newRow("a word") << "7 12 twenty 34 45 9" << false << "is not a ticket";
    QTest::newRow("negative") << "7 12 23 34 45 -9" << false << "";
}

// An accepted row must always give 7 12 23 34 45 and Lumo Ball 9, however it was written. A
// refused one must carry the row's text somewhere in its error.
void TestTicketBookWindow::typedTickets()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, said);
    const auto ticket = ParseTypedTicket(text);
    QCOMPARE(bool(ticket), accepted);
    if (accepted) {
        // Sorted in a copy, so the test does not depend on whether the parser keeps the typed
        // order.
        MainBalls mains = ticket->main;
        std::sort(mains.begin(), mains.end());
        QCOMPARE(mains, (std::array<int, 5>{7, 12, 23, 34, 45}));
        QCOMPARE(ticket->bonus.value(0), 9);
    } else {
        QVERIFY2(ticket.error().contains(said), qPrintable(ticket.error()));
    }
}

// Follows one ticket through the window: from the fields to the file, then back into both tables
// and the totals.
void TestTicketBookWindow::addsTypedTicketAndShowsItsWin()
{
    auto opened = open(TwoDrawings());
    frmTicketBook& window = *opened->window;
    // Against 1 2 3 4 5 with Lumo Ball 9 on 12/8 this shares 1, 2, 3 and the Lumo Ball, so 3+LB.
    // It shares nothing with the drawing of 12/11, which leaves one win over two drawings.
    window.findChild<QLineEdit*>(QStringLiteral("TicketNumbers"))->setText(QStringLiteral("45 44 3 2 1 9"));
    window.findChild<QLineEdit*>(QStringLiteral("FirstDrawing"))->setText(ShortDateText(QDate(2026, 12, 8)));
    window.findChild<QSpinBox*>(QStringLiteral("Drawings"))->setValue(2);
    window.findChild<QLineEdit*>(QStringLiteral("TicketLabel"))->setText(QStringLiteral("Office"));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("AddTicket")), Qt::LeftButton);

    // Checked first, because a refusal would also fail the checks below; this way its text is what
    // gets printed.
    QVERIFY2(opened->services.messages.shown.isEmpty(), qPrintable(opened->services.messages.lastText()));
    const auto stored = TicketBookFile(bookPath()).read();
    QVERIFY(stored);
    QCOMPARE(stored->tickets.size(), 1);
    // The ticket was typed from 45 down, yet it reads back with its mains rising.
    QCOMPARE(stored->tickets[0].numbers, (Pick{{1, 2, 3, 44, 45}, {9}}));
    QCOMPARE(stored->tickets[0].label, QStringLiteral("Office"));
    auto* tickets = window.findChild<QTableView*>(QStringLiteral("TicketTable"));
    QCOMPARE(tickets->model()->rowCount(), 1);
    // Column 7 holds the best result and column 1 the main numbers; tests below use the same
    // positions.
    QCOMPARE(tickets->model()->index(0, 7).data().toString(), QStringLiteral("3+LB"));
    auto* wins = window.findChild<QTableView*>(QStringLiteral("WinTable"));
    QCOMPARE(wins->model()->rowCount(), 1);
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("TotalsLabel"))
                ->text()
                .contains(QStringLiteral("Office: 2 drawings played, 1 win")));
    // Only an added ticket empties the field. After a refusal the text stays, as
    // refusesABadTicketAndStoresNothing checks.
    QVERIFY(window.findChild<QLineEdit*>(QStringLiteral("TicketNumbers"))->text().isEmpty());

    // Quick Picks are played for the same drawings.
    window.findChild<QSpinBox*>(QStringLiteral("PickCount"))->setValue(3);
    // The number fields are empty now, so this also shows that Quick Picks do not need them. Three
    // more tickets beside the typed one make 4.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("AddQuickPicks")), Qt::LeftButton);
    QCOMPARE(TicketBookFile(bookPath()).read()->tickets.size(), 4);
    QCOMPARE(tickets->model()->rowCount(), 4);
    QCOMPARE(tickets->model()->index(3, 1).data().toString(), QStringLiteral("1 2 3 4 5"));
}

// The stake counts only drawings that were played, so with the bad row skipped the ticket has
// neither won nor cost anything yet.
void TestTicketBookWindow::unusableRowsDecideNoTicket()
{
    // The 12/15 row's Lumo Ball of 65 is out of range: the history load skips
    // it, so it is no drawing played, let alone a "5".
    QVERIFY(TicketBookFile(bookPath()).addTickets({Ticket(0, {1, 2, 3, 44, 45}, 9, QDate(2026, 12, 15), 1)}));
    auto opened = open(TwoDrawings() << Drawn(QDate(2026, 12, 15), {1, 2, 3, 44, 45}, 65));
    // Reads the book and the history once more, so the result has to hold after a reload too.
    opened->window->refresh();
    QCOMPARE(opened->window->findChild<QLabel*>(QStringLiteral("TotalsLabel"))->text(),
             QStringLiteral("All tickets: 0 drawings played, 0 wins, 0.00 won for 0.00 staked."));
}

// Adds three times with one fault each. Every step repairs the fault before it, since an earlier
// refusal would hide the one being tested.
void TestTicketBookWindow::refusesABadTicketAndStoresNothing()
{
    auto opened = open(TwoDrawings());
    frmTicketBook& window = *opened->window;
    auto* numbers = window.findChild<QLineEdit*>(QStringLiteral("TicketNumbers"));
    auto* add = window.findChild<QPushButton*>(QStringLiteral("AddTicket"));
    // A number outside the game.
    numbers->setText(QStringLiteral("7 12 23 34 60 9"));
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY(opened->services.messages.lastText().contains(QStringLiteral("60")));
    // A first drawing that is not a Tuesday or a Friday.
    numbers->setText(QStringLiteral("7 12 23 34 45 9"));
    window.findChild<QLineEdit*>(QStringLiteral("FirstDrawing"))->setText(ShortDateText(QDate(2026, 12, 9)));
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY2(opened->services.messages.lastText().contains(QStringLiteral("not a Tuesday or a Friday")),
             qPrintable(opened->services.messages.lastText()));
    // Drawings that run past 2100: from Friday 2100-12-31, the third is on 2101-01-07.
    window.findChild<QLineEdit*>(QStringLiteral("FirstDrawing"))->setText(ShortDateText(QDate(2100, 12, 31)));
    // The drawings would be Friday 12/31/2100, Tuesday 1/4/2101 and Friday 1/7/2101. The first
    // date alone is acceptable; it is the count that carries the ticket past the limit.
    window.findChild<QSpinBox*>(QStringLiteral("Drawings"))->setValue(3);
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY2(opened->services.messages.lastText().contains(QStringLiteral("last drawing, on 2101-01-07")),
             qPrintable(opened->services.messages.lastText()));
    // The typed numbers survive a refusal, so the user can correct them in place.
    QCOMPARE(numbers->text(), QStringLiteral("7 12 23 34 45 9"));
    // The book file is created by the first stored ticket, not by opening the window, so a missing
    // file means that nothing was written.
    QVERIFY(!QFile::exists(bookPath()));
    // The boxes stand over My Tickets, not over the window the service was made for.
    QCOMPARE(opened->services.messages.windows(), (QList<QObject*>{&window, &window, &window}));
}

void TestTicketBookWindow::firstDrawingIsReadAsTyped_data()
{
    // Has to come first: it sets up the columns typed, read and refusal, which the row below fills
    // in that order.
    test::TypedFirstDrawingRows();
    QTest::newRow("before the first drawings") << "12/15/1899" << QDate() << "is not a date";
}

// An invalid date in the column read marks a row that must be refused; any other is the date that
// must end up in the file.
void TestTicketBookWindow::firstDrawingIsReadAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QDate, read);
    QFETCH(QString, refusal);
    // A Saturday: the box starts at Tuesday 1/5/2027, whose one-digit month a date box misread.
    auto opened = open(TwoDrawings(), QDate(2027, 1, 2));
    frmTicketBook& window = *opened->window;
    // The window must be shown and active, because the test sends keys and later asks for the
    // focus widget, which exists only in an active window.
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.findChild<QLineEdit*>(QStringLiteral("TicketNumbers"))->setText(QStringLiteral("7 12 23 34 45 9"));
    auto* date = window.findChild<QWidget*>(QStringLiteral("FirstDrawing"));
    QVERIFY(date);
    // The user selects the date and types another over it (or deletes it), the
    // way that once read 12/22/2026 as 1/22/2026.
    test::TypeOver(date, typed);
    // The click takes the date as the keys left it, with no step in between that would confirm the
    // field.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("AddTicket")), Qt::LeftButton);

    if (read.isValid()) {
        QVERIFY2(opened->services.messages.shown.isEmpty(), qPrintable(opened->services.messages.lastText()));
        const auto stored = TicketBookFile(bookPath()).read();
        QVERIFY(stored);
        QCOMPARE(stored->tickets.size(), 1);
        QCOMPARE(stored->tickets[0].firstDate, read);
    } else {
        // Refused: nothing is stored, the message says why, and the date is selected for retyping.
        QVERIFY2(opened->services.messages.lastText().contains(refusal),
                 qPrintable(opened->services.messages.lastText()));
        QVERIFY(!QFile::exists(bookPath()));
        // Clicking the button could have left the focus there, so the window has to move it back
        // to the date itself.
        QCOMPARE(QApplication::focusWidget(), date);
        auto* field = qobject_cast<QLineEdit*>(date);
        QVERIFY(field);
        QCOMPARE(field->selectedText(), field->text());
        // Quick Picks are refused the same way.
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("AddQuickPicks")), Qt::LeftButton);
        // The count matters here: lastText() alone could still be the refusal from the first
        // click.
        QCOMPARE(opened->services.messages.shown.size(), 2);
        QVERIFY(opened->services.messages.lastText().contains(refusal));
        QVERIFY(!QFile::exists(bookPath()));
    }
}

// One Return must lead to exactly one add. A second press through a default button would find
// Numbers already emptied and raise a warning, which the check for shown messages catches.
void TestTicketBookWindow::enterInNumbersAddsOneTicket()
{
    // Shown, the dialog has a default button, which Enter in Numbers must not press too.
    auto opened = open(TwoDrawings());
    frmTicketBook& window = *opened->window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* numbers = window.findChild<QLineEdit*>(QStringLiteral("TicketNumbers"));
    numbers->setFocus();
    QTest::keyClicks(numbers, QStringLiteral("7 12 23 34 45 9"));
    QTest::keyClick(numbers, Qt::Key_Return);

    QVERIFY2(opened->services.messages.shown.isEmpty(), qPrintable(opened->services.messages.lastText()));
    QCOMPARE(TicketBookFile(bookPath()).read()->tickets.size(), 1);
    QVERIFY(numbers->text().isEmpty());
    // With the focus still in Numbers the next ticket can be typed straight away.
    QCOMPARE(QApplication::focusWidget(), numbers);

    // Enter in another field adds nothing and warns of nothing.
    auto* label = window.findChild<QLineEdit*>(QStringLiteral("TicketLabel"));
    // Numbers is empty at this point, so a Return that reached the add button would show a
    // message.
    label->setFocus();
    QTest::keyClick(label, Qt::Key_Return);
    QVERIFY(opened->services.messages.shown.isEmpty());
    QCOMPARE(TicketBookFile(bookPath()).read()->tickets.size(), 1);
}

// Uses QtMessageService in place of the scripted messages, since only real boxes take the focus
// away and have to give it back.
void TestTicketBookWindow::boxesGiveTheFocusBackToTheBook()
{
    // The real message boxes, made for another window as the program makes them
    // for its main window.
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QtMessageService boxes(&main);
    test::TestServices services;
    test::ScriptedFileDialogs files;
    // Both windows live on the stack and main is the parent. Declared after main, this window is
    // destroyed first and leaves its parent's list of children, so main does not delete it again.
    frmTicketBook window(TicketBookFile(bookPath()),
                         {services.clock, boxes, services.browser, services.sound, services.printer}, files,
                         Sources(TwoDrawings()), &main);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    // (Qt counts a window as active while its parent is the focus window.)
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Activation is only a request to the window system and is granted later, hence the retrying
    // compare that follows.
    window.windowHandle()->requestActivate();
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    auto* numbers = window.findChild<QLineEdit*>(QStringLiteral("TicketNumbers"));
    numbers->setFocus();
    QCOMPARE(QApplication::focusWidget(), numbers);

    // Must exist before Return is pressed, as nothing else here would close the box.
    BoxAnswerer answerer;
    QTest::keyClicks(numbers, QStringLiteral("1 2 3"));
    QTest::keyClick(numbers, Qt::Key_Return);
    // The service was made with main, yet the box must belong to this window; that is what returns
    // the focus here when it closes.
    QCOMPARE(answerer.parents, QList<QWidget*>{&window});
    QVERIFY2(answerer.texts.constFirst().contains(QStringLiteral("holds 3 numbers")),
             qPrintable(answerer.texts.constFirst()));
    // The next Return goes to My Tickets again, not to the main window's Quick Pick.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), numbers);
}

// Imports the same file twice, so that the only difference between the two runs is the user's
// answer.
void TestTicketBookWindow::importsGoodLinesAfterNamingRefusedOnes()
{
    const QString file = m_dir->filePath(QStringLiteral("syndicate.csv"));
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("b1,b2,b3,b4,b5,lb\n1,2,3,4,5,6\n1,2,3,4,99,6\n10,20,30,40,50,7\n");
    csv.close();

    auto opened = open(TwoDrawings());
    opened->window->findChild<QLineEdit*>(QStringLiteral("FirstDrawing"))
        ->setText(ShortDateText(QDate(2026, 12, 11)));
    // First the user declines, then accepts.
    opened->files.openAnswers = {file, file};
    // The answers are used in order, one per question. After No, even the two good lines must not
    // be stored.
    opened->services.messages.answers = {MessageService::Answer::No, MessageService::Answer::Yes};
    auto* import = opened->window->findChild<QPushButton*>(QStringLiteral("ImportTickets"));
    QTest::mouseClick(import, Qt::LeftButton);
    QVERIFY(opened->services.messages.lastText().contains(QStringLiteral("Line 3")));
    QVERIFY(!QFile::exists(bookPath()));

    QTest::mouseClick(import, Qt::LeftButton);
    const auto stored = TicketBookFile(bookPath()).read();
    QVERIFY(stored);
    QCOMPARE(stored->tickets.size(), 2);
    // The CSV carries no dates, so the tickets take theirs from the First Drawing field.
    QCOMPARE(stored->tickets[1].firstDate, QDate(2026, 12, 11));
    // Only 10 20 30 40 50 with 7 wins, on 12/11. The ticket 1 2 3 4 5 would have met all five
    // mains on 12/8, but that drawing lies before its first date.
    QCOMPARE(opened->window->findChild<QTableView*>(QStringLiteral("WinTable"))->model()->rowCount(), 1);
    QCOMPARE(opened->files.windows, (QList<QObject*>{opened->window.get(), opened->window.get()}));
    QCOMPARE(opened->services.messages.windows(), QList<QObject*>(3, opened->window.get()));
}

// A pipe is refused at once: opening it to read would wait for a writer, and
// the window with it.
void TestTicketBookWindow::refusesAPipeToImport()
{
    // The name looks like any ticket file, so the refusal has to come from the kind of file.
    const QString pipe = m_dir->filePath(QStringLiteral("tickets.csv"));
    // Mode 0600 lets the owner read and write, so the refusal cannot come from missing permission.
    // encodeName gives the path in the bytes the system call expects.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    auto opened = open(TwoDrawings());
    opened->files.openAnswers = {pipe};
    QTest::mouseClick(opened->window->findChild<QPushButton*>(QStringLiteral("ImportTickets")),
                      Qt::LeftButton);
    QVERIFY2(
        opened->services.messages.lastText().contains(QStringLiteral("is not a ticket file: it is a pipe")),
        qPrintable(opened->services.messages.lastText()));
    QVERIFY(!QFile::exists(bookPath()));
}

// Removes the first and third of three tickets, so a mix-up between rows and ids would leave the
// wrong one behind.
void TestTicketBookWindow::removesSelectedTickets()
{
    TicketBookFile file(bookPath());
    QVERIFY(file.addTickets({Ticket(0, {1, 2, 3, 4, 5}, 1, QDate(2026, 12, 8), 1),
                             Ticket(0, {6, 7, 8, 9, 10}, 2, QDate(2026, 12, 8), 1),
                             Ticket(0, {11, 12, 13, 14, 15}, 3, QDate(2026, 12, 8), 1)}));
    auto opened = open(TwoDrawings());
    auto* table = opened->window->findChild<QTableView*>(QStringLiteral("TicketTable"));
    auto* remove = opened->window->findChild<QPushButton*>(QStringLiteral("RemoveTickets"));
    // With nothing selected there is nothing to remove, so the button starts disabled.
    QVERIFY(!remove->isEnabled());
    table->selectRow(0);
    // In this mode selectRow(2) adds to the selection; otherwise it could replace row 0.
    table->setSelectionMode(QAbstractItemView::MultiSelection);
    table->selectRow(2);
    QVERIFY(remove->isEnabled());
    opened->services.messages.answers = {MessageService::Answer::No, MessageService::Answer::Yes};
    QTest::mouseClick(remove, Qt::LeftButton);
    // After No the three tickets remain, and so does the selection: the second click removes the
    // same two rows without selecting them again.
    QCOMPARE(file.read()->tickets.size(), 3);
    QTest::mouseClick(remove, Qt::LeftButton);
    const auto left = file.read();
    QCOMPARE(left->tickets.size(), 1);
    // The tickets carry Lumo Balls 1, 2 and 3, so 2 identifies the middle one.
    QCOMPARE(left->tickets[0].numbers.bonus.value(0), 2);
    QCOMPARE(table->model()->rowCount(), 1);
}

// A file that is not a book must never be overwritten, as it may hold something the user wants.
// The digest from before and after proves that its bytes are unchanged.
void TestTicketBookWindow::unreadableBookIsNamedAndLeftAlone()
{
    QFile damaged(bookPath());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("this is no ticket book, just text that happens to be here");
    damaged.close();
    const QByteArray before = Digest(bookPath());

    auto opened = open(TwoDrawings());
    auto* problem = opened->window->findChild<QLabel*>(QStringLiteral("ProblemLabel"));
    // isHidden() is asked because this window is never shown: isVisible() would be false for its
    // children in any case.
    QVERIFY(!problem->isHidden());
    QVERIFY2(problem->text().contains(QStringLiteral("tickets.db")), qPrintable(problem->text()));
    for (const char* name : {"AddTicket", "AddQuickPicks", "AddSuperPicks", "ImportTickets", "EditPrizes"})
        QVERIFY2(!opened->window->findChild<QPushButton*>(QLatin1String(name))->isEnabled(), name);
    opened->window->findChild<QLineEdit*>(QStringLiteral("TicketNumbers"))
        ->setText(QStringLiteral("1 2 3 4 5 6"));
    // Return in Numbers does not go through the disabled button, so this path has to hold back by
    // itself.
    QTest::keyClick(opened->window->findChild<QLineEdit*>(QStringLiteral("TicketNumbers")), Qt::Key_Return);
    QCOMPARE(Digest(bookPath()), before);
    // No backup is made either, since that would already be a step towards replacing the file.
    QVERIFY(!QFile::exists(TicketBookFile(bookPath()).backupPath()));
}

void TestTicketBookWindow::prizesJackpotDateIsReadAsTyped_data()
{
    // When retype is false the date field is left as it opened, and typed is not used.
    QTest::addColumn<bool>("retype");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("read");      // invalid: refused
    QTest::addColumn<QString>("refusal"); // part of the refusal
    // Today is a Saturday: the dialog starts at the latest drawing, Friday's.
    QTest::newRow("as it opens") << false << "" << QDate(2027, 1, 1) << "";
    QTest::newRow("a Tuesday") << true << "12/15/2026" << QDate(2026, 12, 15) << "";
    QTest::newRow("a Friday, with blanks") << true << " 12/18/2026 " << QDate(2026, 12, 18) << "";
    // A real date on a day without a drawing gets a message of its own that names the weekday,
    // apart from text that is no date at all.
    QTest::newRow("a Wednesday") << true << "12/16/2026" << QDate() << "12/16/2026 is a Wednesday";
    QTest::newRow("no such month") << true << "13/15/2026" << QDate() << "\"13/15/2026\" is not a date";
    QTest::newRow("no year") << true << "12/15" << QDate() << "is not a date";
    QTest::newRow("empty") << true << "" << QDate() << "is not a date";
}

// OK must either close the dialog and give a changed jackpot, or keep it open and give none.
void TestTicketBookWindow::prizesJackpotDateIsReadAsTyped()
{
    QFETCH(bool, retype);
    QFETCH(QString, typed);
    QFETCH(QDate, read);
    QFETCH(QString, refusal);
    PrizesDialog dialog(TicketBook{}, QDate(2027, 1, 2));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* date = dialog.findChild<QWidget*>(QStringLiteral("JackpotDate"));
    QVERIFY(date);
    // The user selects the date and types another over it (or deletes it).
    date->setFocus();
    // Goes through select all, delete and typing as a user would, because setting the text
    // directly would skip what the field does on each key.
    if (retype) {
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(date, Qt::Key_Delete);
        QTest::keyClicks(date, typed);
    }
    // The amount in the result is optional. With this box cleared, the 5000000 entered next must
    // come back as its second half.
    dialog.findChild<QCheckBox*>(QStringLiteral("JackpotUnknown"))->setChecked(false);
    dialog.findChild<QDoubleSpinBox*>(QStringLiteral("JackpotAmount"))->setValue(5000000);
    // The spy has to be connected before OK is clicked, or it would miss the signal.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);

    auto* problem = dialog.findChild<QLabel*>(QStringLiteral("JackpotDateProblem"));
    const auto jackpot = dialog.changedJackpot();
    if (read.isValid()) {
        QCOMPARE(accepted.size(), 1);
        QVERIFY(jackpot);
        QCOMPARE(jackpot->first, read);
        QCOMPARE(jackpot->second, std::optional<double>(5000000));
        QVERIFY(problem && problem->isHidden());
    } else {
        // Refused: the dialog stays, says why, and the date is selected for retyping.
        QCOMPARE(accepted.size(), 0);
        QVERIFY(dialog.isVisible());
        QVERIFY(problem);
        QVERIFY2(!problem->isHidden() && problem->text().contains(refusal), qPrintable(problem->text()));
        QCOMPARE(QApplication::focusWidget(), date);
        auto* field = qobject_cast<QLineEdit*>(date);
        QVERIFY(field);
        QCOMPARE(field->selectedText(), field->text());
        QVERIFY(!jackpot);
    }
}

// The second TicketBookFile plays the other program: it changes the file without the window being
// told.
void TestTicketBookWindow::followsChangesMadeElsewhere()
{
    auto opened = open(TwoDrawings());
    auto* tickets = opened->window->findChild<QTableView*>(QStringLiteral("TicketTable"));
    auto* wins = opened->window->findChild<QTableView*>(QStringLiteral("WinTable"));
    // There is no book yet, so the window must notice a file being created as well as one being
    // changed.
    QCOMPARE(tickets->model()->rowCount(), 0);

    // Another program makes the book and adds a winning ticket, then removes it.
    TicketBookFile elsewhere(bookPath());
    const auto ids = elsewhere.addTickets({Ticket(0, {1, 2, 3, 44, 45}, 9, QDate(2026, 12, 8), 1)});
    QVERIFY(ids);
    // The change arrives through the event loop, so this compare retries. Once the row is there
    // the wins and totals must already match, which is why the checks after it do not wait.
    QTRY_COMPARE(tickets->model()->rowCount(), 1);
    QCOMPARE(wins->model()->rowCount(), 1);
    QVERIFY(opened->window->findChild<QLabel*>(QStringLiteral("TotalsLabel"))
                ->text()
                .contains(QStringLiteral("1 win")));
    QVERIFY(elsewhere.removeTickets(*ids));
    QTRY_COMPARE(tickets->model()->rowCount(), 0);
    QCOMPARE(wins->model()->rowCount(), 0);
    // A book that changes from outside is normal and must not bring up a message.
    QVERIFY(opened->services.messages.shown.isEmpty());
}

// Shows the window as well as filling the model, so laying out and selecting this many rows is
// covered too.
void TestTicketBookWindow::listsAFullBook()
{
    constexpr int Tickets = 100000;
    QList<BookTicket> book;
    book.reserve(Tickets);
    // The first main runs from 1 to 52 and the others are fixed at 53 to 56, so no ticket repeats
    // a number and the mains are already rising. For i = 1 the ticket is 2 53 54 55 56.
    for (int i = 0; i < Tickets; ++i)
        book.append(Ticket(0, {1 + i % 52, 53, 54, 55, 56}, 1 + i % 52, QDate(2026, 12, 8), 1));
    QVERIFY(TicketBookFile(bookPath()).addTickets(book));

    auto opened = open(TwoDrawings());
    auto* tickets = opened->window->findChild<QTableView*>(QStringLiteral("TicketTable"));
    opened->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(opened->window.get()));
    QCOMPARE(tickets->model()->rowCount(), Tickets);
    // Column 0 shows the ticket id. The file numbers the tickets from 1 in the order they were
    // added, so the last row reads 100000.
    QCOMPARE(tickets->model()->index(Tickets - 1, 0).data().toString(), QString::number(Tickets));
    QCOMPARE(tickets->model()->index(Tickets - 1, 0).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(tickets->model()->index(1, 1).data().toString(), QStringLiteral("2 53 54 55 56"));
    // The last row is reached, and selecting every row names every ticket.
    tickets->scrollToBottom();
    tickets->selectAll();
    // The ids come back in row order, so the last one is also the highest.
    const QList<qint64> selected = opened->window->selectedTickets();
    QCOMPARE(selected.size(), Tickets);
    QCOMPARE(selected.constLast(), qint64(Tickets));
    QVERIFY(opened->window->findChild<QPushButton*>(QStringLiteral("RemoveTickets"))->isEnabled());
}

void TestTicketBookWindow::anotherGamesBook_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("numbers");
    // A dash is expected where a ticket holds no bonus number of its own.
    QTest::addColumn<QString>("bonus");
    QTest::addColumn<QString>("best");
    // One count is too high and one too low: 7 numbers where a ticket holds 6, and 6 where it
    // holds 5 mains and 2 Stars.
    QTest::addColumn<QString>("wrongCount");
    // Drawn on 12/8: 1 2 3 4 5 6, bonus 7 from the same drum; 5 mains and the
    // sixth number the bonus.
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same") << QStringLiteral("7 5 4 3 2 1")
                                << QStringLiteral("1 2 3 4 5 7") << QStringLiteral("-")
                                << QStringLiteral("5+B") << QStringLiteral("1 2 3 4 5 6 7");
    // Drawn on 12/8: 1 2 3 4 5, Stars 2 and 11; four mains and one Star.
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12") << QStringLiteral("1 2 3 4 50 11 3")
                               << QStringLiteral("1 2 3 4 50") << QStringLiteral("3 11")
                               << QStringLiteral("4+1S") << QStringLiteral("1 2 3 4 5 6");
}

// Takes games of another shape through the same path as addsTypedTicketAndShowsItsWin, so that
// nothing in the window is tied to five mains and one Lumo Ball.
void TestTicketBookWindow::anotherGamesBook()
{
    QFETCH(QString, gameShape);
    QFETCH(QString, typed);
    QFETCH(QString, numbers);
    QFETCH(QString, bonus);
    QFETCH(QString, best);
    QFETCH(QString, wrongCount);
    GameRules rules;
    // ReadGameShape fills in rules and returns a text only when it cannot read the shape.
    QVERIFY(ReadGameShape(gameShape, rules).isEmpty());
    rules.gameName = QStringLiteral("Other");
    rules.bonusName = rules.bonusCount == 2 ? QStringLiteral("Star") : QStringLiteral("Bonus");
    // With one drum for both, a ticket holds only mains, and the drawn bonus is looked for among
    // them: 7 5 4 3 2 1 meets five mains and then the bonus 7.
    const bool same = rules.bonusDrum == BonusDrum::Same;
    const QList<DrawingRecord> history = {
        same ? DrawingRecord(QDate(2026, 12, 8), MainBalls{1, 2, 3, 4, 5, 6}, BonusBalls{7})
             : DrawingRecord(QDate(2026, 12, 8), MainBalls{1, 2, 3, 4, 5}, BonusBalls{2, 11})};
    // The outcome's name is worked out here: mains shared, then bonus numbers met.
    const GameOutcomes outcomes(rules);
    // Ties the row's expected text to the outcome table before the window is involved, so a wrong
    // name is told apart from a wrong match.
    QCOMPARE(outcomes.name(same ? outcomes.index(5, 1) : outcomes.index(4, 1)), best);

    // Built by hand because open() gives neither the book file nor the sources any rules.
    Window opened;
    // The first drawing is not typed in this test, so it comes from the window. From Monday 12/7
    // it has to be 12/8, or the ticket would miss the only drawing.
    opened.services.clock.setToday(QDate(2026, 12, 7));
    TicketBookSources sources = Sources(history);
    // The window's rules and the file's must agree, so both come from the same object.
    sources.eras = [rules] { return GameEras({RuleEra{QDate(), rules}}); };
    opened.window = std::make_unique<frmTicketBook>(TicketBookFile(bookPath(), rules),
                                                    opened.services.services(), opened.files, sources);
    opened.window->setAttribute(Qt::WA_DeleteOnClose, false);
    frmTicketBook& window = *opened.window;
    QCOMPARE(window.windowTitle(), QStringLiteral("My Tickets — Other"));
    auto* table = window.findChild<QTableView*>(QStringLiteral("TicketTable"));
    QVERIFY(table);
    // The heading of column 2 follows the game, "Bonus" in one row and "Star" in the other.
    QCOMPARE(table->model()->headerData(2, Qt::Horizontal).toString(), rules.bonusName);

    auto* typedBox = window.findChild<QLineEdit*>(QStringLiteral("TicketNumbers"));
    auto* add = window.findChild<QPushButton*>(QStringLiteral("AddTicket"));
    // A ticket of another count is refused, naming what the game's tickets hold.
    typedBox->setText(wrongCount);
    add->click();
    QCOMPARE(opened.services.messages.shown.size(), 1);
    QVERIFY2(
        opened.services.messages.lastText().contains(same ? QLatin1String("Type 6 main numbers")
                                                          : QLatin1String("Type 5 main numbers and 2 Stars")),
        qPrintable(opened.services.messages.lastText()));
    QCOMPARE(table->model()->rowCount(), 0);
    QVERIFY(!QFile::exists(bookPath()));

    typedBox->setText(typed);
    add->click();
    // Still the one message from the refusal, so the good ticket was added without another.
    QCOMPARE(opened.services.messages.shown.size(), 1);
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->index(0, 1).data().toString(), numbers);
    QCOMPARE(table->model()->index(0, 2).data().toString(), bonus);
    QCOMPARE(table->model()->index(0, 7).data().toString(), best);
    // Opened with the same rules it was written with; the compare below shows that the book keeps
    // its game's rules along with the tickets.
    const auto stored = TicketBookFile(bookPath(), rules).read();
    QVERIFY(stored.ok());
    QCOMPARE(stored->rules, rules);
    QCOMPARE(stored->tickets.size(), 1);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it, or the program would not link.
QTEST_MAIN(TestTicketBookWindow)
#include "test_ticket_book_window.moc"
