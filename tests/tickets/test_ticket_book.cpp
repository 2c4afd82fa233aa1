// The ticket book: drawing dates, the check against the history, the status
// bar's news and the book's file.
#include "HistoryFixture.h"
#include "TicketBook.h"
#include "TicketBookFile.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using fixture::Drawing;

namespace {

QDate Day(const char* iso)
{
    return QDate::fromString(QLatin1String(iso), Qt::ISODate);
}

BookTicket Ticket(std::array<int, 5> mains, int lumoBall, const char* first, int draws,
                  const char* label = "", double stake = 1)
{
    BookTicket ticket;
    ticket.numbers.main = mains;
    ticket.numbers.bonus = lumoBall;
    ticket.firstDate = Day(first);
    ticket.draws = draws;
    ticket.label = QString::fromUtf8(label);
    ticket.stake = stake;
    return ticket;
}

// Tuesdays and Fridays of December 2026; 12-22 is not stored.
QList<DrawingRecord> History()
{
    return {Drawing("2026-12-04", 5, 6, 7, 8, 9, 1), Drawing("2026-12-08", 1, 2, 3, 4, 5, 9),
            Drawing("2026-12-11", 10, 20, 30, 40, 50, 7), Drawing("2026-12-15", 1, 2, 3, 40, 50, 6),
            Drawing("2026-12-18", 11, 12, 13, 14, 15, 52)};
}

// Office's two tickets win the known jackpot, a 3 and a 3+LB; the other wins a
// jackpot whose amount is unknown and reaches past the last stored drawing.
TicketBook Book()
{
    TicketBook book;
    book.tickets = {Ticket({1, 2, 3, 4, 5}, 9, "2026-12-08", 3, "Office"),
                    Ticket({10, 20, 30, 40, 50}, 7, "2026-12-11", 4),
                    Ticket({1, 2, 3, 33, 44}, 6, "2026-12-15", 1, "Office", 2),
                    Ticket({6, 7, 8, 9, 11}, 1, "2026-12-18", 2)};
    for (qsizetype i = 0; i < book.tickets.size(); ++i)
        book.tickets[i].id = i + 1;
    book.jackpots.insert(Day("2026-12-08"), 5000000);
    return book;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTicketBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawingDates_data();
    void drawingDates();
    void checkAgainstHistory();
    void newsText_data();
    void newsText();
    void unusableRowsDecideNoTicket();
    void bookFile();
    void refusedFiles_data();
    void refusedFiles();
};

void TestTicketBook::drawingDates_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<QDate>>("dates");
    QTest::newRow("one Tuesday") << Day("2026-12-15") << 1 << QList<QDate>{Day("2026-12-15")};
    QTest::newRow("from a Friday over the year's end")
        << Day("2026-12-25") << 4
        << QList<QDate>{Day("2026-12-25"), Day("2026-12-29"), Day("2027-01-01"), Day("2027-01-05")};
    QTest::newRow("from a Monday") << Day("2026-12-14") << 2
                                   << QList<QDate>{Day("2026-12-15"), Day("2026-12-18")};
}

void TestTicketBook::drawingDates()
{
    QFETCH(QDate, first);
    QFETCH(int, count);
    QFETCH(QList<QDate>, dates);
    QCOMPARE(DrawingDatesFrom(first, count), dates);
}

void TestTicketBook::checkAgainstHistory()
{
    const BookCheck check = CheckBook(Book(), History());
    QStringList wins;
    for (const TicketDrawing& played : check.drawings) {
        if (played.won)
            wins << QStringLiteral("%1 %2 %3 %4")
                        .arg(played.ticketId)
                        .arg(played.date.toString(Qt::ISODate), OutcomeName(played.outcome),
                             played.prize ? QString::number(*played.prize, 'f', 0) : QStringLiteral("-"));
    }
    QCOMPARE(wins,
             QStringList({QStringLiteral("1 2026-12-08 5+LB 5000000"), QStringLiteral("1 2026-12-15 3 7"),
                          QStringLiteral("2 2026-12-11 5+LB -"), QStringLiteral("3 2026-12-15 3+LB 150")}));
    // Ticket 2 plays 12-11, 12-15 and 12-18 of its four (12-22 is not stored),
    // ticket 4 only 12-18; 1 2 3 4 5 met "0" on 12-11 and 10 20 30 40 50 "2" on
    // 12-15, which have no prize.
    QCOMPARE(check.drawings.size(), 8);
    QCOMPARE(check.total, (BookTotals{8, 4, 5000157, 9}));
    QCOMPARE(check.byLabel.keys(), QStringList{QStringLiteral("Office")});
    QCOMPARE(check.byLabel.value(QStringLiteral("Office")), (BookTotals{4, 3, 5000157, 5}));
}

void TestTicketBook::newsText_data()
{
    QTest::addColumn<QList<QDate>>("added");
    QTest::addColumn<QString>("text");
    QTest::newRow("jackpot") << QList<QDate>{Day("2026-12-08")}
                             << QStringLiteral("1 ticket won: 5+LB on 12/8/2026");
    QTest::newRow("several outcomes, best first")
        << QList<QDate>{Day("2026-12-15")} << QStringLiteral("2 tickets won: 3+LB, 3 on 12/15/2026");
    QTest::newRow("none won") << QList<QDate>{Day("2026-12-18")}
                              << QStringLiteral("No ticket won on 12/18/2026");
    QTest::newRow("no ticket played") << QList<QDate>{Day("2026-12-04")} << QString();
    QTest::newRow("not stored") << QList<QDate>{Day("2026-12-22")} << QString();
    QTest::newRow("two dates") << QList<QDate>{Day("2026-12-04"), Day("2026-12-11"), Day("2026-12-18")}
                               << QStringLiteral(
                                      "1 ticket won: 5+LB on 12/11/2026; No ticket won on 12/18/2026");
}

void TestTicketBook::newsText()
{
    QFETCH(QList<QDate>, added);
    QFETCH(QString, text);
    QCOMPARE(BookNewsText(Book(), History(), added, QLocale::c()), text);
}

void TestTicketBook::unusableRowsDecideNoTicket()
{
    // A Lumo Ball of 65 on 12-22 would give ticket 2 a "5"; a repeated number
    // stored before the good 12-08 row would hide its jackpot.
    QList<DrawingRecord> stored = History();
    stored.prepend(Drawing("2026-12-08", 1, 1, 2, 3, 4, 9));
    stored.append(Drawing("2026-12-22", 10, 20, 30, 40, 50, 65));
    const BookCheck check = CheckBook(Book(), stored);
    const BookCheck usable = CheckBook(Book(), History());
    QCOMPARE(check.total, usable.total);
    QCOMPARE(check.drawings.size(), usable.drawings.size());
    QCOMPARE(BookNewsText(Book(), stored, {Day("2026-12-22")}, QLocale::c()), QString());
    QCOMPARE(BookNewsText(Book(), stored, {Day("2026-12-08")}, QLocale::c()),
             QStringLiteral("1 ticket won: 5+LB on 12/8/2026"));
}

void TestTicketBook::bookFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TicketBookFile file(dir.filePath(QString::fromLatin1(TicketBookName)));
    QCOMPARE(file.backupPath(), dir.filePath(QStringLiteral("Lumoria-Tickets.db.bak")));
    // A book not made yet reads as empty, and reading makes no file.
    const auto empty = file.read();
    QVERIFY2(empty, qPrintable(empty.error()));
    QVERIFY(empty->tickets.isEmpty());
    QCOMPARE(empty->prizes, DefaultPrizes());
    QVERIFY(!QFile::exists(file.path()));

    const TicketBook expected = Book();
    const auto ids = file.addTickets(expected.tickets);
    QVERIFY2(ids, qPrintable(ids.error()));
    QCOMPARE(*ids, (QList<qint64>{1, 2, 3, 4}));
    QVERIFY(file.setJackpot(Day("2026-12-08"), 5000000));
    QVERIFY(file.setJackpot(Day("2026-12-11"), 7));
    QVERIFY(file.setPrize(OutcomeIndex(4, false), 200));

    // Each change backs up the book as it was before it.
    const QByteArray before = Bytes(file.path());
    QVERIFY(file.setJackpot(Day("2026-12-11"), std::nullopt));
    QCOMPARE(Bytes(file.backupPath()), before);
    const auto read = file.read();
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(read->tickets, expected.tickets);
    QCOMPARE(read->jackpots, expected.jackpots);
    PrizeTable prizes = DefaultPrizes();
    prizes[OutcomeIndex(4, false)] = 200;
    QCOMPARE(read->prizes, prizes);

    QVERIFY(file.removeTickets({3, 1}));
    const auto removed = file.read();
    QVERIFY(removed);
    QCOMPARE(removed->tickets, (QList<BookTicket>{expected.tickets[1], expected.tickets[3]}));
    // An unknown id removes nothing, and writes nothing.
    const QByteArray kept = Bytes(file.path());
    const QByteArray keptBackup = Bytes(file.backupPath());
    const Status unknown = file.removeTickets({2, 3});
    QVERIFY(!unknown);
    QVERIFY2(unknown.error().contains(QStringLiteral("no ticket 3")), qPrintable(unknown.error()));
    QCOMPARE(Bytes(file.path()), kept);
    QCOMPARE(Bytes(file.backupPath()), keptBackup);
}

void TestTicketBook::refusedFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("text file") << QStringLiteral("text") << QStringLiteral("is not a Lumoria ticket book");
    QTest::newRow("history file") << QStringLiteral("history")
                                  << QStringLiteral("is not a Lumoria ticket book");
    QTest::newRow("a ticket outside the game") << QStringLiteral("damaged") << QStringLiteral("is damaged");
}

void TestTicketBook::refusedFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TicketBookFile file(dir.filePath(QStringLiteral("book.db")));
    if (kind == QLatin1String("text")) {
        QFile text(file.path());
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray("ticket\t1 2 3 4 5\t6\n").repeated(100));
    } else if (kind == QLatin1String("history")) {
        QCOMPARE(fixture::WriteHistoryFile(file.path(), History()), QString());
    } else {
        QVERIFY(file.addTickets({Book().tickets.constFirst()}));
        QFile::remove(file.backupPath());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            db.setDatabaseName(file.path());
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE Tickets SET Ball3 = 99")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damage"));
    }
    const QByteArray before = Bytes(file.path());

    const auto read = file.read();
    QVERIFY(!read);
    QVERIFY2(read.error().contains(file.path()) && read.error().contains(message), qPrintable(read.error()));
    const auto added = file.addTickets({Book().tickets.constFirst()});
    QVERIFY(!added);
    QVERIFY2(added.error().contains(file.path()) && added.error().contains(message),
             qPrintable(added.error()));
    QVERIFY(!file.setPrize(OutcomeIndex(4, false), 1));
    QCOMPARE(Bytes(file.path()), before);
    QVERIFY(!QFile::exists(file.backupPath()));
}

QTEST_GUILESS_MAIN(TestTicketBook)
#include "test_ticket_book.moc"
