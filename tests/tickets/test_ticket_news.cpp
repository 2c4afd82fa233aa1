// What a change of the history did for the ticket book: the main window's
// status bar tells it, and My Tickets shows it, whether the change came from
// an entry (stored, history marked stale) or an import (stored, then read).
#include "AppFixture.h"
#include "HistoryFixture.h"
#include "shell/LumoriaApp.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace lumo;
using fixture::Drawing;

class TestTicketNews : public QObject, public test::AppFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void newDrawingIsToldForTheBook_data();
    void newDrawingIsToldForTheBook();
    void noNewsWithoutTicketsOnTheDate();
    void unusableRowIsNoNews();

private:
    QString statusNote() const
    {
        return m_app->mainWindow().findChild<QLabel*>(QStringLiteral("StatusBar1_Panel2"))->accessibleName();
    }
    void loadHistory()
    {
        QTest::mouseClick(m_app->mainWindow().findChild<QPushButton*>(QStringLiteral("History")),
                          Qt::LeftButton);
    }
    // Stores the drawing as the entry window does (marked stale) or as an import does (read at once).
    void store(const DrawingRecord& drawing, bool likeImport)
    {
        QVERIFY(m_app->store().AppendDrawing(drawing));
        if (likeImport)
            QVERIFY(m_app->mainWindow().reloadHistory());
        else
            m_app->state().history.HistoryStale = true;
    }
};

void TestTicketNews::init()
{
    QVERIFY(writeHistory({Drawing(QDate(2026, 12, 8), 5, 6, 7, 8, 9, 1),
                          Drawing(QDate(2026, 12, 11), 10, 20, 30, 40, 50, 7)}));
    const QString bookPath = m_dir->filePath(QStringLiteral("tickets.db"));
    BookTicket ticket;
    ticket.numbers = Pick{{1, 2, 3, 44, 45}, {9}};
    ticket.firstDate = QDate(2026, 12, 11);
    ticket.draws = 2; // 12/11 and 12/15
    BookTicket loser = ticket;
    loser.numbers = Pick{{21, 22, 23, 24, 25}, {52}};
    QVERIFY(TicketBookFile(bookPath).addTickets({ticket, loser}));

    m_settings.helpPage = path("nyqvhelp.htm");
    m_overrides.ticketBookPath = bookPath;
    QVERIFY(startApp());
}

void TestTicketNews::cleanup()
{
    stopApp();
}

void TestTicketNews::newDrawingIsToldForTheBook_data()
{
    QTest::addColumn<bool>("likeImport");
    QTest::newRow("entry") << false;
    QTest::newRow("import") << true;
}

void TestTicketNews::newDrawingIsToldForTheBook()
{
    QFETCH(bool, likeImport);
    loadHistory();
    // The first load tells nothing: no drawing is new to it.
    QVERIFY(!statusNote().contains(QStringLiteral("won")));
    m_app->mainWindow().findChild<QAction*>(QStringLiteral("mnuTicketBook"))->trigger();
    frmTicketBook* book = m_app->ticketBookWindow();
    QVERIFY(book);
    auto* wins = book->findChild<QTableView*>(QStringLiteral("WinTable"));
    QCOMPARE(wins->model()->rowCount(), 0);

    store(Drawing(QDate(2026, 12, 15), 1, 2, 3, 40, 50, 9), likeImport);
    QTRY_COMPARE_WITH_TIMEOUT(statusNote(), QStringLiteral("1 ticket won: 3+LB on 12/15/2026"), 10000);
    QTRY_COMPARE(wins->model()->rowCount(), 1);
    QCOMPARE(wins->model()->index(0, 2).data().toString(), QStringLiteral("3+LB"));
}

void TestTicketNews::noNewsWithoutTicketsOnTheDate()
{
    loadHistory();
    const QString before = statusNote();
    // No ticket is played on 12/18; the watcher's own-write path runs and says nothing.
    store(Drawing(QDate(2026, 12, 18), 1, 2, 3, 44, 45, 9), false);
    QTest::qWait(1500);
    QCOMPARE(statusNote(), before);
    QVERIFY(m_app->state().history.HistoryStale);
}

void TestTicketNews::unusableRowIsNoNews()
{
    loadHistory();
    const QString before = statusNote();
    // The ticket's numbers with a Lumo Ball of 65: a row the history load skips.
    QCOMPARE(fixture::AppendRawRows(m_dir->filePath(QStringLiteral("NY-Lumo.mdb")),
                                    {QStringLiteral("'2026-12-15', 1, 2, 3, 44, 45, 65")}),
             QString());
    QVERIFY(m_app->mainWindow().reloadHistory());
    QCOMPARE(statusNote(), before);
    QVERIFY(!statusNote().contains(QStringLiteral("won")));
}

QTEST_MAIN(TestTicketNews)
#include "test_ticket_news.moc"
