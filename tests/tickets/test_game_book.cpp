// The ticket book of games other than Lumoria, and of a Lumoria history with
// two eras: outcomes counted here from the numbers themselves, the book's file
// for another game's shape, the refusal of a ticket of another shape and the
// drawings skipped because their era's rules do not fit the book.
#include "domain/Outcomes.h"
#include "tickets/TicketBook.h"
#include "tickets/TicketBookFile.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

namespace {

QDate Day(const char* iso)
{
    return QDate::fromString(QLatin1String(iso), Qt::ISODate);
}

GameRules Rules(const char* gameShape, const char* name, const char* bonusName = "Bonus")
{
    GameRules rules;
    if (const QString problem = ReadGameShape(QString::fromLatin1(gameShape), rules); !problem.isEmpty())
        qFatal("%s: %s", gameShape, qPrintable(problem));
    rules.gameName = QString::fromLatin1(name);
    rules.bonusName = QString::fromLatin1(bonusName);
    return rules;
}

BookTicket Ticket(const MainBalls& mains, const BonusBalls& bonus, const char* first, int draws)
{
    BookTicket ticket;
    ticket.numbers.main = mains;
    ticket.numbers.bonus = bonus;
    ticket.firstDate = Day(first);
    ticket.draws = draws;
    return ticket;
}

TicketBook Book(const GameRules& rules, QList<BookTicket> tickets)
{
    TicketBook book;
    book.rules = rules;
    book.prizes = DefaultPrizes(rules);
    for (qsizetype i = 0; i < tickets.size(); ++i) {
        tickets[i].id = i + 1;
        tickets[i].drawDays = rules.drawDays;
    }
    book.tickets = tickets;
    return book;
}

// What a ticket meets in a drawing, counted from the numbers: the mains
// shared, then the bonus numbers met: for a same-drum bonus a ticket number
// that is the drawn bonus, for a separate drum the ticket's own bonus numbers
// among the drawn ones.
std::pair<int, int> Met(const GameRules& rules, const Pick& ticket, const DrawingRecord& drawing)
{
    int mains = 0, bonus = 0;
    for (int n : ticket.main)
        mains += drawing.main.contains(n) ? 1 : 0;
    if (rules.bonusDrum == BonusDrum::Same) {
        for (int n : ticket.main)
            bonus += drawing.bonus.contains(n) ? 1 : 0;
    } else {
        for (int n : ticket.bonus)
            bonus += drawing.bonus.contains(n) ? 1 : 0;
    }
    return {mains, bonus};
}

QStringList Columns(const QString& path, const QString& query)
{
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(query);
        while (q.next())
            values << q.value(0).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
    return values;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestGameBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkCountsOutcomes_data();
    void checkCountsOutcomes();
    void bookFileOfAnotherGame();
    void ticketOfAnotherShapeRefused();
    void drawingsOfAnotherEraSkipped();
    void bookOfEachHistory();
};

void TestGameBook::checkCountsOutcomes_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same");
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12");
}

void TestGameBook::checkCountsOutcomes()
{
    QFETCH(QString, gameShape);
    const GameRules rules = Rules(qPrintable(gameShape), "Other");
    const bool same = rules.bonusDrum == BonusDrum::Same;
    // Tuesdays and Fridays of December 2026.
    const QList<DrawingRecord> history =
        same ? QList<DrawingRecord>{
                   DrawingRecord(Day("2026-12-04"), MainBalls{1, 2, 3, 4, 5, 6}, BonusBalls{7}),
                   DrawingRecord(Day("2026-12-08"), MainBalls{1, 2, 3, 4, 5, 8}, BonusBalls{6}),
                   DrawingRecord(Day("2026-12-11"), MainBalls{10, 20, 30, 40, 41, 49}, BonusBalls{2}),
                   // Not a drawing of the game: 50 is above 49. It decides no ticket.
                   DrawingRecord(Day("2026-12-15"), MainBalls{1, 2, 3, 4, 5, 50}, BonusBalls{6}),
               }
             : QList<DrawingRecord>{
                   DrawingRecord(Day("2026-12-04"), MainBalls{1, 2, 3, 4, 5}, BonusBalls{1, 2}),
                   DrawingRecord(Day("2026-12-08"), MainBalls{1, 2, 3, 4, 50}, BonusBalls{2, 12}),
                   DrawingRecord(Day("2026-12-11"), MainBalls{10, 20, 30, 40, 45}, BonusBalls{3, 4}),
                   // Not a drawing of the game: Star 13 is above 12.
                   DrawingRecord(Day("2026-12-15"), MainBalls{1, 2, 3, 4, 5}, BonusBalls{1, 13}),
               };
    const QList<BookTicket> tickets =
        same ? QList<BookTicket>{Ticket(MainBalls{1, 2, 3, 4, 5, 6}, {}, "2026-12-04", 4),
                                 Ticket(MainBalls{1, 2, 3, 4, 5, 7}, {}, "2026-12-04", 2),
                                 Ticket(MainBalls{2, 10, 20, 30, 33, 44}, {}, "2026-12-08", 3)}
             : QList<BookTicket>{Ticket(MainBalls{1, 2, 3, 4, 5}, BonusBalls{1, 2}, "2026-12-04", 4),
                                 Ticket(MainBalls{1, 2, 3, 4, 50}, BonusBalls{2, 11}, "2026-12-04", 2),
                                 Ticket(MainBalls{10, 20, 30, 33, 44}, BonusBalls{3, 4}, "2026-12-08", 3)};
    TicketBook book = Book(rules, tickets);
    const GameOutcomes outcomes(rules);
    // A prize for every fixed outcome, so that each met outcome wins something known.
    for (int i = 1; i < outcomes.count(); ++i)
        book.prizes[static_cast<std::size_t>(i)] = 100.0 * i;
    book.jackpots.insert(Day("2026-12-04"), 1e6);
    const GameEras eras({RuleEra{QDate(), rules}});

    const BookCheck check = CheckBook(book, history, eras);
    // Every ticket's played dates that are stored drawings of the game.
    QList<TicketDrawing> expected;
    double winnings = 0;
    for (const BookTicket& ticket : book.tickets)
        for (const DrawingRecord& drawing : history) {
            if (!ticket.playedOn(drawing.GameDate) || drawing.GameDate == Day("2026-12-15"))
                continue;
            const auto [mains, bonus] = Met(rules, ticket.numbers, drawing);
            TicketDrawing played;
            played.ticketId = ticket.id;
            played.date = drawing.GameDate;
            played.outcome = outcomes.index(mains, bonus);
            played.won = true;
            played.prize = played.outcome == 0 ? std::optional<double>(1e6)
                                               : std::optional<double>(100.0 * played.outcome);
            winnings += *played.prize;
            expected.append(played);
        }
    QCOMPARE(check.drawings.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(check.drawings[i].ticketId, expected[i].ticketId);
        QCOMPARE(check.drawings[i].date, expected[i].date);
        QCOMPARE(check.drawings[i].outcome, expected[i].outcome);
        QCOMPARE(check.drawings[i].prize, expected[i].prize);
    }
    // The first ticket hits the jackpot on 12-04; for the same drum, the
    // second meets five mains and its sixth number is the bonus on 12-04.
    QCOMPARE(check.drawings[0].outcome, 0);
    if (same)
        QCOMPARE(outcomes.name(check.drawings[3].outcome), outcomes.name(outcomes.index(5, 1)));
    QCOMPARE(check.total.played, qint64(expected.size()));
    QCOMPARE(check.total.winnings, winnings);
    QVERIFY(check.skipped.isEmpty());
}

void TestGameBook::bookFileOfAnotherGame()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Euro-Tickets.db"));
    const GameRules rules = Rules("5/50+2/12", "Euro", "Star");
    const TicketBookFile file(path, rules);
    const auto empty = file.read();
    QVERIFY(empty.ok());
    QCOMPARE(empty->rules, rules);
    QCOMPARE(empty->prizes, DefaultPrizes(rules));

    BookTicket ticket = Ticket(MainBalls{50, 3, 17, 9, 28}, BonusBalls{11, 2}, "2026-12-08", 3);
    const auto ids = file.addTickets({ticket});
    QVERIFY2(ids.ok(), qPrintable(ids.error()));
    const auto book = file.read();
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QCOMPARE(book->rules, rules);
    QCOMPARE(book->tickets.size(), 1);
    QCOMPARE(book->tickets[0].numbers.main, (MainBalls{3, 9, 17, 28, 50}));
    QCOMPARE(book->tickets[0].numbers.bonus, (BonusBalls{2, 11}));
    QCOMPARE(book->tickets[0].dates(),
             (QList<QDate>{Day("2026-12-08"), Day("2026-12-11"), Day("2026-12-15")}));
    QCOMPARE(
        Columns(path, QStringLiteral("SELECT name FROM pragma_table_info('Tickets')")),
        QStringLiteral("TicketId Ball1 Ball2 Ball3 Ball4 Ball5 Bonus1 Bonus2 FirstDate Draws Label Stake")
            .split(QLatin1Char(' ')));
    QCOMPARE(Columns(path, QStringLiteral("SELECT Value FROM BookInfo WHERE Key = 'game'")),
             QStringList{QStringLiteral("5/50+2/12")});

    // A prize of one of the game's outcomes is kept under its name.
    const GameOutcomes outcomes(rules);
    QVERIFY(file.setPrize(outcomes.index(5, 1), 1234).ok());
    QCOMPARE(file.readPrizes()->at(static_cast<std::size_t>(outcomes.index(5, 1))), 1234.0);
    QVERIFY(!file.setPrize(outcomes.count(), 5).ok());

    // A Lumoria book keeps its columns.
    const QString lumoria = folder.filePath(QStringLiteral("Lumoria-Tickets.db"));
    QVERIFY(TicketBookFile(lumoria)
                .addTickets({Ticket(MainBalls{1, 2, 3, 4, 5}, BonusBalls{6}, "2026-12-08", 1)})
                .ok());
    QCOMPARE(Columns(lumoria, QStringLiteral("SELECT name FROM pragma_table_info('Tickets')")),
             QStringLiteral("TicketId Ball1 Ball2 Ball3 Ball4 Ball5 LumoBall FirstDate Draws Label Stake")
                 .split(QLatin1Char(' ')));
    QVERIFY(Columns(lumoria, QStringLiteral("SELECT Key FROM BookInfo WHERE Key = 'game'")).isEmpty());
}

void TestGameBook::ticketOfAnotherShapeRefused()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Six-Tickets.db"));
    const GameRules six = Rules("6/49+1same", "Six");
    const TicketBookFile file(path, six);
    struct Case
    {
        Pick numbers;
        const char* message;
    };
    for (const Case& refused : {
             Case{{MainBalls{1, 2, 3, 4, 5}, BonusBalls{6}}, "holds 5 main and 1 bonus numbers"},
             Case{{MainBalls{1, 2, 3, 4, 5, 6}, BonusBalls{7}}, "holds 6 main and 1 bonus numbers"},
             Case{{MainBalls{1, 2, 3, 4, 5, 50}, BonusBalls{}}, "outside 1 to 49"},
             Case{{MainBalls{1, 2, 3, 4, 5, 5}, BonusBalls{}}, "holds 5 twice"},
         }) {
        BookTicket ticket;
        ticket.numbers = refused.numbers;
        ticket.firstDate = Day("2026-12-08");
        const auto added = file.addTickets({ticket});
        QVERIFY(!added.ok());
        QVERIFY2(added.error().contains(QLatin1String(refused.message)), qPrintable(added.error()));
        QVERIFY2(!QFile::exists(path), "a refused ticket makes no book");
    }
    // Two Stars the same is no ticket of 5/50+2/12.
    const TicketBookFile euro(folder.filePath(QStringLiteral("Euro-Tickets.db")),
                              Rules("5/50+2/12", "Euro", "Star"));
    const auto twice = euro.addTickets({Ticket(MainBalls{1, 2, 3, 4, 5}, BonusBalls{7, 7}, "2026-12-08", 1)});
    QVERIFY(!twice.ok());
    QVERIFY2(twice.error().contains(QLatin1String("Star 7 twice")), qPrintable(twice.error()));

    QVERIFY(file.addTickets({Ticket(MainBalls{1, 2, 3, 4, 5, 6}, {}, "2026-12-08", 2)}).ok());
    const QByteArray before = Bytes(path);
    // The book of 6/49 handed to a history of Lumoria's: read as the game it is, never changed.
    const TicketBookFile asLumoria(path);
    const auto read = asLumoria.read();
    QVERIFY(read.ok());
    QCOMPARE(read->rules, six);
    const auto added =
        asLumoria.addTickets({Ticket(MainBalls{1, 2, 3, 4, 5}, BonusBalls{6}, "2026-12-08", 1)});
    QVERIFY(!added.ok());
    QVERIFY2(added.error().contains(QLatin1String("is for tickets of Six (6/49+1same)")),
             qPrintable(added.error()));
    QVERIFY(!asLumoria.setJackpot(Day("2026-12-08"), 5).ok());
    QCOMPARE(Bytes(path), before);
}

void TestGameBook::drawingsOfAnotherEraSkipped()
{
    // A Lumoria history whose main range grew from 1-52 to 1-56 on 2026-12-10:
    // a Lumoria ticket is checked only against the drawings from then on.
    GameRules older = GameRules::Lumoria();
    older.mainHigh = 52;
    const GameEras eras(
        {RuleEra{Day("2020-01-03"), older}, RuleEra{Day("2026-12-10"), GameRules::Lumoria()}});
    const QList<DrawingRecord> history = {DrawingRecord(Day("2026-12-04"), 1, 2, 3, 4, 5, 9),
                                          DrawingRecord(Day("2026-12-08"), 1, 2, 3, 4, 52, 9),
                                          DrawingRecord(Day("2026-12-11"), 1, 2, 3, 4, 56, 9),
                                          DrawingRecord(Day("2026-12-15"), 10, 20, 30, 40, 50, 7)};
    const TicketBook book =
        Book(GameRules::Lumoria(), {Ticket(MainBalls{1, 2, 3, 4, 56}, BonusBalls{9}, "2026-12-04", 4),
                                    Ticket(MainBalls{10, 20, 30, 40, 50}, BonusBalls{7}, "2026-12-08", 3)});
    const BookCheck check = CheckBook(book, history, eras);
    // Ticket 1 skips 12-04 and 12-08, ticket 2 skips 12-08.
    QCOMPARE(check.skipped.size(), 3);
    QCOMPARE(check.skippedDates(), (QList<QDate>{Day("2026-12-04"), Day("2026-12-08")}));
    QCOMPARE(check.total.played, qint64(4));
    QCOMPARE(check.drawings[0].date, Day("2026-12-11"));
    QCOMPARE(check.drawings[0].outcome, 0); // the jackpot
    // Without the eras every drawing counts, as for a history of one era.
    QCOMPARE(CheckBook(book, history).total.played, qint64(7));
    // The news of a skipped drawing tells nothing of the ticket.
    QCOMPARE(BookNewsText(book, history, {Day("2026-12-08")}, QLocale::c(), eras), QString());
    QVERIFY(!BookNewsText(book, history, {Day("2026-12-11")}, QLocale::c(), eras).isEmpty());
}

void TestGameBook::bookOfEachHistory()
{
    qputenv("LUMORIA_DATA_DIR", "/data/lumoria");
    const QString data = QStringLiteral("/data/lumoria/Lumoria-Tickets.db");
    // Lumoria's game, with or without older eras, keeps the player's one book.
    QCOMPARE(TicketBookForHistory(QStringLiteral("/h/NY-Lumo.mdb"), GameEras()).path(), data);
    GameRules older = GameRules::Lumoria();
    older.mainHigh = 52;
    const GameEras twoEras(
        {RuleEra{Day("2020-01-03"), older}, RuleEra{Day("2026-12-10"), GameRules::Lumoria()}});
    QCOMPARE(TicketBookForHistory(QStringLiteral("/h/Old.mdb"), twoEras).path(), data);
    // Another game's history has a book of its own beside it, for its rules.
    const GameRules six = Rules("6/49+1same", "Six");
    const TicketBookFile sixes =
        TicketBookForHistory(QStringLiteral("/h/Sixes.mdb"), GameEras({RuleEra{Day("2020-01-03"), six}}));
    QCOMPARE(sixes.path(), QStringLiteral("/h/Sixes-Tickets.db"));
    QCOMPARE(sixes.rules(), six);
    qunsetenv("LUMORIA_DATA_DIR");
}

QTEST_GUILESS_MAIN(TestGameBook)
#include "test_game_book.moc"
