// The ticket book: drawing dates, the check against the history, the status
// bar's news and the book's file.
#include "HistoryFixture.h"
#include "tickets/TicketBook.h"
#include "tickets/TicketBookFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace lumo;
using fixture::Drawing;

namespace {

// A text that is not an ISO date gives an invalid QDate and no error, so a typing slip shows up
// only in the comparison that uses it.
QDate Day(const char* iso)
{
    return QDate::fromString(QLatin1String(iso), Qt::ISODate);
}

BookTicket Ticket(std::array<int, 5> mains, int lumoBall, const char* first, int draws,
                  const char* label = "", double stake = 1)
{
    BookTicket ticket;
    ticket.numbers.main = mains;
    ticket.numbers.bonus = {lumoBall};
    ticket.firstDate = Day(first);
    ticket.draws = draws;
    ticket.label = QString::fromUtf8(label);
    ticket.stake = stake;
    return ticket;
}

// Tuesdays and Fridays of December 2026; 12-22 is not stored.
QList<DrawingRecord> History()
{
    // Against the tickets in Book: 12-08 and 12-11 are full matches for tickets 1 and 2. 12-15
    // matches 1, 2 and 3 of ticket 1, the same three plus the Lumo Ball of ticket 3, and 40 and 50
    // of ticket 2. 12-18 wins for none.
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
    // Ids run from 1 in list order, the same ids a new book file hands out, so bookFile can
    // compare whole tickets with what it reads back.
    for (qsizetype i = 0; i < book.tickets.size(); ++i)
        book.tickets[i].id = i + 1;
    // Only this date has a known jackpot. The one on 12-11 is left out, which makes ticket 2 a
    // winner without an amount.
    book.jackpots.insert(Day("2026-12-08"), 5000000);
    return book;
}

// Runs statements on the book's file as another program would.
void RunOnBook(const QString& path, const QStringList& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            QVERIFY2(query.exec(statement), qPrintable(statement));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

// Gives empty bytes for a file that cannot be opened, so a missing file compares as empty.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs statements on a book through a connection of its own; the first error, or empty.
QString Execute(const QString& path, const QStringList& statements)
{
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("execute"));
        db.setDatabaseName(path);
        if (!db.open())
            problem = QStringLiteral("cannot open");
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            if (problem.isEmpty() && !query.exec(statement))
                problem = statement;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("execute"));
    return problem;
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
    void refusedAdds_data();
    void refusedAdds();
    void newerFormatIsNotChanged_data();
    void newerFormatIsNotChanged();
    void tidiesBooksLeftHalfMade();
};

void TestTicketBook::drawingDates_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<QDate>>("dates");
    // The first date is itself the first drawing, so a count of 1 from a Tuesday gives just that
    // day.
    QTest::newRow("one Tuesday") << Day("2026-12-15") << 1 << QList<QDate>{Day("2026-12-15")};
    // From Friday the steps are 4, 3 and 4 days: 25 and 29 December, then 1 and 5 January.
    QTest::newRow("from a Friday over the year's end")
        << Day("2026-12-25") << 4
        << QList<QDate>{Day("2026-12-25"), Day("2026-12-29"), Day("2027-01-01"), Day("2027-01-05")};
    // A Monday has no drawing, so the list starts with the next one, Tuesday the 15th, and that
    // day counts as the first of the two.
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
                        .arg(played.date.toString(Qt::ISODate),
                             GameOutcomes(GameRules::Lumoria()).name(played.outcome),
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
    // Ticket 1 comes first in the book with its 3, but the better 3+LB of ticket 3 leads the text.
    QTest::newRow("several outcomes, best first")
        << QList<QDate>{Day("2026-12-15")} << QStringLiteral("2 tickets won: 3+LB, 3 on 12/15/2026");
    // Tickets 2 and 4 both play this date without a prize. That is told, unlike a date no ticket
    // plays.
    QTest::newRow("none won") << QList<QDate>{Day("2026-12-18")}
                              << QStringLiteral("No ticket won on 12/18/2026");
    // This drawing comes before the first date of every ticket, so there is nothing to tell.
    QTest::newRow("no ticket played") << QList<QDate>{Day("2026-12-04")} << QString();
    // Tickets 2 and 4 reach this date, but without a stored drawing nothing is known about it, so
    // no loss is reported.
    QTest::newRow("not stored") << QList<QDate>{Day("2026-12-22")} << QString();
    // The date nobody played drops out and the other two are joined in date order.
    QTest::newRow("two dates") << QList<QDate>{Day("2026-12-04"), Day("2026-12-11"), Day("2026-12-18")}
                               << QStringLiteral(
                                      "1 ticket won: 5+LB on 12/11/2026; No ticket won on 12/18/2026");
}

void TestTicketBook::newsText()
{
    QFETCH(QList<QDate>, added);
    QFETCH(QString, text);
    // A fixed locale keeps the dates in the text from following the settings of the machine.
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
    QVERIFY(file.setPrize(GameOutcomes(GameRules::Lumoria()).index(4, 0), 200));

    // Each change backs up the book as it was before it.
    const QByteArray before = Bytes(file.path());
    QVERIFY(file.setJackpot(Day("2026-12-11"), std::nullopt));
    QCOMPARE(Bytes(file.backupPath()), before);
    const auto read = file.read();
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(read->tickets, expected.tickets);
    QCOMPARE(read->jackpots, expected.jackpots);
    PrizeTable prizes = DefaultPrizes();
    prizes[GameOutcomes(GameRules::Lumoria()).index(4, 0)] = 200;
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
    // Neither is a jackpot entered for a drawing after 2100.
    const Status late = file.setJackpot(Day("2101-01-07"), 5);
    QVERIFY(!late);
    QVERIFY2(late.error().contains(QStringLiteral("1900 to 2100")), qPrintable(late.error()));
    QCOMPARE(Bytes(file.path()), kept);
    // Nor a ticket whose drawings run past 2100: from Friday 2100-12-31, its third is on 2101-01-07.
    BookTicket pastTheEnd = expected.tickets.constFirst();
    pastTheEnd.firstDate = Day("2100-12-31");
    pastTheEnd.draws = 3;
    const auto tooLate = file.addTickets({pastTheEnd});
    QVERIFY(!tooLate);
    QVERIFY2(tooLate.error().contains(QStringLiteral("last drawing, on 2101-01-07, is after 2100")),
             qPrintable(tooLate.error()));
    QCOMPARE(Bytes(file.path()), kept);
    // Its first drawing alone is the last it may have.
    pastTheEnd.draws = 1;
    const auto lastDay = file.addTickets({pastTheEnd});
    QVERIFY2(lastDay, qPrintable(lastDay.error()));
}

void TestTicketBook::refusedFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("damage"); // for kind "damaged"
    QTest::newRow("text file") << QStringLiteral("text") << QStringLiteral("is not a Lumoria ticket book")
                               << QString();
    QTest::newRow("history file") << QStringLiteral("history")
                                  << QStringLiteral("is not a Lumoria ticket book") << QString();
    QTest::newRow("a ticket outside the game") << QStringLiteral("damaged") << QStringLiteral("is damaged")
                                               << QStringLiteral("UPDATE Tickets SET Ball3 = 99");
    // Its last drawing would lie past any date the book can write.
    QTest::newRow("a ticket from the calendar's last day")
        << QStringLiteral("damaged") << QStringLiteral("must be in 2100 or earlier")
        << QStringLiteral("UPDATE Tickets SET FirstDate = '9999-12-31', Draws = 1040");
}

void TestTicketBook::refusedFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, damage);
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
            QVERIFY(QSqlQuery(db).exec(damage));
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
    QVERIFY(!file.setPrize(GameOutcomes(GameRules::Lumoria()).index(4, 0), 1));
    QCOMPARE(Bytes(file.path()), before);
    QVERIFY(!QFile::exists(file.backupPath()));
}

// An add the book cannot take stores nothing, and says why; the ids of a
// write are those of rows the book holds as they were written.
void TestTicketBook::refusedAdds_data()
{
    QTest::addColumn<QString>("statement"); // run on the book of one ticket before the adds
    QTest::addColumn<bool>("roomForOne");   // the book then takes one more ticket
    QTest::addColumn<int>("count");         // the tickets of the add that is refused
    QTest::addColumn<QString>("message");
    const QLocale locale;
    QTest::newRow("a trigger drops the rows")
        << "CREATE TRIGGER dropping AFTER INSERT ON Tickets BEGIN DELETE FROM Tickets WHERE TicketId = "
           "NEW.TicketId; END"
        << false << 1 << "did not keep the ticket written as ticket 2";
    QTest::newRow("a trigger changes the rows")
        << "CREATE TRIGGER changing AFTER INSERT ON Tickets BEGIN UPDATE Tickets SET Label = 'other' WHERE "
           "TicketId = NEW.TicketId; END"
        << false << 3 << "did not keep the ticket written as ticket 2";
    QTest::newRow("a trigger adds rows")
        << "CREATE TRIGGER adding AFTER INSERT ON Tickets WHEN NEW.Label <> 'copy' BEGIN INSERT INTO Tickets "
           "(Ball1, Ball2, Ball3, Ball4, Ball5, LumoBall, FirstDate, Draws, Label) VALUES (1, 2, 3, 4, 5, 6, "
           "'2026-12-15', 1, 'copy'); END"
        << false << 1 << "did not keep the ticket written as ticket 3";
    // Filled to one short of the most a book holds.
    const QString fill =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO Tickets (Ball1, Ball2, Ball3, Ball4, Ball5, LumoBall, "
                       "FirstDate, Draws) SELECT 1, 2, 3, 4, 5, 6, '2026-12-15', 1 FROM n")
            .arg(TicketBookTicketsMax - 1);
    QTest::newRow("a full book") << fill << true << 1
                                 << QStringLiteral(
                                        "holds %1 tickets: 1 more would take it past %1, the most a "
                                        "ticket book holds.\nNo ticket was stored.")
                                        .arg(locale.toString(TicketBookTicketsMax));
    QTest::newRow("more than a book holds")
        << "SELECT 1" << false << TicketBookTicketsMax + 1
        << QStringLiteral("%1 tickets are more than a ticket book holds (%2 at most).\nNo ticket was stored.")
               .arg(locale.toString(TicketBookTicketsMax + 1), locale.toString(TicketBookTicketsMax));
}

void TestTicketBook::refusedAdds()
{
    QFETCH(QString, statement);
    QFETCH(bool, roomForOne);
    QFETCH(int, count);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TicketBookFile file(dir.filePath(QStringLiteral("book.db")));
    const BookTicket ticket = Book().tickets.constFirst();
    QVERIFY(file.addTickets({ticket}));
    RunOnBook(file.path(), {statement});
    if (roomForOne) {
        const auto last = file.addTickets({ticket});
        QVERIFY2(last, qPrintable(last.error()));
        QCOMPARE(last->constFirst(), qint64(TicketBookTicketsMax));
    }
    const auto held = file.read();
    QVERIFY2(held, qPrintable(held.error()));
    const QByteArray bytes = Bytes(file.path());

    const auto refused = file.addTickets(QList<BookTicket>(count, ticket));
    QVERIFY(!refused);
    QVERIFY2(refused.error().contains(message), qPrintable(refused.error()));
    QCOMPARE(Bytes(file.path()), bytes);
    const auto after = file.read();
    QVERIFY(after);
    QCOMPARE(after->tickets, held->tickets);
}

void TestTicketBook::newerFormatIsNotChanged_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("message");
    QTest::newRow("version 2") << QStringList{QStringLiteral(
                                      "UPDATE BookInfo SET Value = '2' WHERE Key = 'version'")}
                               << QStringLiteral("newer format (version 2)");
    // Tables this program would take for a damaged book.
    QTest::newRow("version 99 with tables of its own")
        << QStringList{QStringLiteral("UPDATE BookInfo SET Value = '99' WHERE Key = 'version'"),
                       QStringLiteral("ALTER TABLE Tickets RENAME COLUMN Stake TO StakeCents"),
                       QStringLiteral("CREATE TABLE Syndicates (Name TEXT, Share REAL)"),
                       QStringLiteral("INSERT INTO Syndicates VALUES ('Office', 0.25)")}
        << QStringLiteral("newer format (version 99)");
    QTest::newRow("no version") << QStringList{QStringLiteral("DELETE FROM BookInfo WHERE Key = 'version'")}
                                << QStringLiteral("version this program does not know (\"\")");
    QTest::newRow("a version that is no number")
        << QStringList{QStringLiteral("UPDATE BookInfo SET Value = '1b' WHERE Key = 'version'")}
        << QStringLiteral("version this program does not know (\"1b\")");
}

// A book another version of the program made is never written as this one
// writes its books: every change is refused, naming the version, and nothing
// is written, the backup included.
void TestTicketBook::newerFormatIsNotChanged()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TicketBookFile file(dir.filePath(QStringLiteral("book.db")));
    QVERIFY(file.addTickets(Book().tickets));
    QVERIFY(QFile::remove(file.backupPath()));
    QCOMPARE(Execute(file.path(), statements), QString());
    const QByteArray before = Bytes(file.path());

    const auto added = file.addTickets({Book().tickets.constFirst()});
    const QString refusals[] = {added ? QString() : added.error(), file.removeTickets({1}).error(),
                                file.setPrize(GameOutcomes(GameRules::Lumoria()).index(4, 0), 1).error(),
                                file.setJackpot(Day("2026-12-08"), 7).error()};
    for (const QString& refused : refusals)
        QVERIFY2(refused.contains(file.path()) && refused.contains(message), qPrintable(refused));
    QCOMPARE(Bytes(file.path()), before);
    QVERIFY(!QFile::exists(file.backupPath()));
}

// A program killed while it made a book leaves the book being made beside it
// ("<book>.new-XXXXXX", and its journal): the next change removes every one
// that holds nothing a player entered, and keeps and names one that does.
void TestTicketBook::tidiesBooksLeftHalfMade()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TicketBookFile file(dir.filePath(QStringLiteral("book.db")));
    QVERIFY(file.addTickets(Book().tickets));
    const TicketBookFile other(dir.filePath(QStringLiteral("other/empty.db")));
    QVERIFY(other.setJackpot(Day("2026-12-08"), 7));
    QVERIFY(other.setJackpot(Day("2026-12-08"), std::nullopt));
    QVERIFY(QDir(dir.filePath(QStringLiteral("other"))).removeRecursively());

    const QString prefix = file.path() + QStringLiteral(".new-");
    QVERIFY(WriteBytes(prefix + QStringLiteral("a1B2c3"), QByteArray())); // killed as it was named
    QVERIFY(WriteBytes(prefix + QStringLiteral("d4E5f6"), Bytes(other.path())));
    QVERIFY(WriteBytes(prefix + QStringLiteral("d4E5f6-journal"), QByteArray()));
    QVERIFY(WriteBytes(prefix + QStringLiteral("g7H8i9-journal"), QByteArray(512, '\0')));
    // Killed once the book was linked in place, before its other name went.
    QCOMPARE(::link(QFile::encodeName(file.path()).constData(),
                    QFile::encodeName(prefix + QStringLiteral("j1K2l3")).constData()),
             0);
    const QString kept = prefix + QStringLiteral("m4N5o6");
    QVERIFY(QFile::copy(file.path(), kept));

    QVERIFY(file.setPrize(GameOutcomes(GameRules::Lumoria()).index(4, 0), 200));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("book.db"), QStringLiteral("book.db.bak"),
                          QStringLiteral("book.db.new-m4N5o6")}));
    const QString notes = file.takeNotes();
    QVERIFY2(notes.contains(kept), qPrintable(notes));
    const auto read = file.read();
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(read->tickets, Book().tickets);
    QCOMPARE(read->prizes[GameOutcomes(GameRules::Lumoria()).index(4, 0)], 200.0);
}

// No GUI is needed, but the SQL driver is a plugin and needs the core application that this macro
// creates.
QTEST_GUILESS_MAIN(TestTicketBook)
#include "test_ticket_book.moc"
