// lumoria-cli tickets, run as a user's script would run it: the ticket book's
// commands, their refusals, and a kill in the middle of a large import.
#include "CliRun.h"
#include "HistoryFixture.h"
#include "KillPoint.h"
#include "domain/Outcomes.h"
#include "tickets/TicketBookFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using fixture::Drawing;
using test::KillPoint;

namespace {

QStringList Args(std::initializer_list<const char*> words)
{
    QStringList arguments;
    for (const char* word : words)
        arguments << QString::fromUtf8(word);
    return arguments;
}

// Every file of folder by name, with its bytes.
QMap<QString, QByteArray> FolderBytes(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(QDir(folder).filePath(name));
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
    }
    return files;
}

QString IntegrityCheck(const QString& path)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("integrity"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                result = query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("integrity"));
    return result;
}

constexpr int LargeImport = 20000;

} // namespace

class TestTicketBookCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void addCheckListRemove();
    void import();
    void unusableRowsDecideNoTicket();
    void refusals_data();
    void refusals();
    void everySubcommandTakesTheHistory_data();
    void everySubcommandTakesTheHistory();
    void killedDuringImport_data();
    void killedDuringImport();
    void anotherGamesBook();

private:
    test::CliOutcome run(const QStringList& arguments, const test::EnvironmentVariables& variables = {})
    {
        return test::RunCli(arguments, m_dir->path(), {{QStringLiteral("LC_ALL"), QStringLiteral("C")}},
                            variables);
    }
    // Runs, expecting success.
    QStringList ok(const QStringList& arguments)
    {
        const auto outcome = run(arguments);
        if (outcome.exitCode != 0)
            qWarning("%s: %s", qPrintable(arguments.join(u' ')), qPrintable(outcome.err));
        return outcome.exitCode == 0 ? outcome.lines() : QStringList{QStringLiteral("failed")};
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTicketBookCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Tuesdays and Fridays of December 2026; 12-22 is not stored.
    const QString failure = fixture::WriteHistoryFile(
        m_dir->filePath(QStringLiteral("NY-Lumo.mdb")),
        {Drawing("2026-12-04", 5, 6, 7, 8, 9, 1), Drawing("2026-12-08", 1, 2, 3, 4, 5, 9),
         Drawing("2026-12-11", 10, 20, 30, 40, 50, 7), Drawing("2026-12-15", 1, 2, 3, 40, 50, 6),
         Drawing("2026-12-18", 11, 12, 13, 14, 15, 52)});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestTicketBookCli::addCheckListRemove()
{
    // Without --book the book is made in the data folder.
    const QString data = m_dir->filePath(QStringLiteral("data"));
    const auto first = run(Args({"tickets", "add", "5", "3", "1", "4", "2", "9", "--date", "2026-12-08",
                                 "--draws", "3", "--label", "Office"}),
                           {{QStringLiteral("LUMORIA_DATA_DIR"), data}});
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.lines(), QStringList{QStringLiteral("ticket\t1")});
    QVERIFY(QFile::rename(QDir(data).filePath(QStringLiteral("Lumoria-Tickets.db")),
                          m_dir->filePath(QStringLiteral("book.db"))));

    QCOMPARE(ok(Args({"tickets", "add", "10", "20", "30", "40", "50", "7", "--date", "2026-12-11", "--draws",
                      "4", "--book", "book.db"})),
             QStringList{QStringLiteral("ticket\t2")});
    QCOMPARE(ok(Args({"tickets", "add", "1", "2", "3", "33", "44", "6", "--date", "2026-12-15", "--label",
                      "Office", "--stake", "2", "--book", "book.db"})),
             QStringList{QStringLiteral("ticket\t3")});
    QCOMPARE(ok(Args({"tickets", "add", "6", "7", "8", "9", "11", "1", "--date", "2026-12-18", "--draws", "2",
                      "--book", "book.db"})),
             QStringList{QStringLiteral("ticket\t4")});
    QCOMPARE(ok(Args({"tickets", "jackpot", "2026-12-08", "5000000", "--book", "book.db"})),
             QStringList{QStringLiteral("jackpot\t2026-12-08\t5000000.00")});
    QCOMPARE(ok(Args({"tickets", "jackpot", "2026-12-11", "unknown", "--book", "book.db"})),
             QStringList{QStringLiteral("jackpot\t2026-12-11\tunknown")});

    // --book may come before the subcommand.
    QCOMPARE(ok(Args({"tickets", "--book", "book.db", "list"})),
             QStringList({QStringLiteral("ticket\t1\t1 2 3 4 5\t9\t2026-12-08\t2026-12-15\tOffice"),
                          QStringLiteral("ticket\t2\t10 20 30 40 50\t7\t2026-12-11\t2026-12-22\t"),
                          QStringLiteral("ticket\t3\t1 2 3 33 44\t6\t2026-12-15\t2026-12-15\tOffice"),
                          QStringLiteral("ticket\t4\t6 7 8 9 11\t1\t2026-12-18\t2026-12-22\t")}));
    // Ticket 2's jackpot is unknown, and it plays 12-22, which is not stored;
    // ticket 4 plays 12-18 only and wins nothing.
    QCOMPARE(ok(Args({"tickets", "check", "--book", "book.db", "--db", "NY-Lumo.mdb"})),
             QStringList({QStringLiteral("win\t1\t2026-12-08\t5+LB\t5000000.00"),
                          QStringLiteral("win\t1\t2026-12-15\t3\t7.00"),
                          QStringLiteral("win\t2\t2026-12-11\t5+LB\t-"),
                          QStringLiteral("win\t3\t2026-12-15\t3+LB\t150.00"),
                          QStringLiteral("label\tOffice\t4\t3\t5000157.00"),
                          QStringLiteral("total\t8\t4\t5000157.00")}));

    // The book's prizes count in check and in value.
    QCOMPARE(ok(Args({"tickets", "prizes", "set", "3", "12.5", "--book", "book.db"})),
             QStringList{QStringLiteral("prize\t3\t12.50")});
    const QStringList prizes = ok(Args({"tickets", "prizes", "--book", "book.db"}));
    QCOMPARE(prizes.size(), 12);
    QCOMPARE(prizes.first(), QStringLiteral("prize\t5+LB\tjackpot"));
    QCOMPARE(prizes.at(5), QStringLiteral("prize\t3\t12.50"));
    QCOMPARE(
        ok(Args({"value", "--jackpot", "0", "--sales", "1", "--book", "book.db"})).at(4).section(u'\t', 0, 3),
        QStringLiteral("outcome\t3\t0.00327367\t12.50"));

    QCOMPARE(ok(Args({"tickets", "remove", "3", "1", "--book", "book.db"})),
             QStringList({QStringLiteral("removed\t3"), QStringLiteral("removed\t1")}));
    QCOMPARE(
        ok(Args({"tickets", "check", "--book", "book.db", "--db", "NY-Lumo.mdb"})),
        QStringList({QStringLiteral("win\t2\t2026-12-11\t5+LB\t-"), QStringLiteral("total\t4\t1\t0.00")}));
}

void TestTicketBookCli::unusableRowsDecideNoTicket()
{
    // 12-22 is stored with a Lumo Ball of 65; the check skips it as a history load does.
    QCOMPARE(fixture::AppendRawRows(m_dir->filePath(QStringLiteral("NY-Lumo.mdb")),
                                    {QStringLiteral("'2026-12-22', 6, 7, 8, 9, 11, 65")}),
             QString());
    QCOMPARE(ok(Args({"tickets", "add", "6", "7", "8", "9", "11", "1", "--date", "2026-12-22", "--book",
                      "book.db"})),
             QStringList{QStringLiteral("ticket\t1")});
    QCOMPARE(ok(Args({"tickets", "check", "--book", "book.db", "--db", "NY-Lumo.mdb"})),
             QStringList{QStringLiteral("total\t0\t0\t0.00")});
}

void TestTicketBookCli::import()
{
    QFile file(m_dir->filePath(QStringLiteral("tickets.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Ball1,Ball2,Ball3,Ball4,Ball5,LumoBall\n"
               "5,4,3,2,1,9\n"
               "1,2,3,4\n"
               "# a comment\n"
               "ticket\t10 20 30 40 50\t7\n"
               "1,2,3,4,57,9\n"
               "\n"
               "6,7,8,9,11,1\n");
    file.close();
    const QStringList report{
        QStringLiteral("refused\t2"),
        QStringLiteral("line\t3\tit holds 4 numbers, not five main numbers and a Lumo Ball\t1,2,3,4"),
        QStringLiteral("line\t6\tthe main number 57 is outside 1 to 56\t1,2,3,4,57,9")};
    const auto refused = run(Args({"tickets", "import", "tickets.csv", "--date", "2026-12-15", "--draws", "2",
                                   "--label", "Club", "--book", "book.db"}));
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.lines(), report + QStringList{QStringLiteral("added\t0")});
    QVERIFY2(refused.err.contains(QLatin1String("Nothing was stored")), qPrintable(refused.err));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("book.db"))));

    QCOMPARE(ok(Args({"tickets", "import", "tickets.csv", "--date", "2026-12-15", "--draws", "2", "--label",
                      "Club", "--skip-bad", "--book", "book.db"})),
             report + QStringList({QStringLiteral("added\t3"), QStringLiteral("ticket\t1"),
                                   QStringLiteral("ticket\t2"), QStringLiteral("ticket\t3")}));
    QCOMPARE(ok(Args({"tickets", "list", "--book", "book.db"})),
             QStringList({QStringLiteral("ticket\t1\t1 2 3 4 5\t9\t2026-12-15\t2026-12-18\tClub"),
                          QStringLiteral("ticket\t2\t10 20 30 40 50\t7\t2026-12-15\t2026-12-18\tClub"),
                          QStringLiteral("ticket\t3\t6 7 8 9 11\t1\t2026-12-15\t2026-12-18\tClub")}));

    // A file without a ticket stores nothing.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# nothing\n");
    file.close();
    const auto empty =
        run(Args({"tickets", "import", "tickets.csv", "--date", "2026-12-15", "--book", "none.db"}));
    QCOMPARE(empty.exitCode, 2);
    QVERIFY2(empty.err.contains(QLatin1String("holds no ticket")), qPrintable(empty.err));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("none.db"))));

    // Numbers as they are typed, the first line a ticket, lines ended by CR.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("3 7 12 19 25 9\r4 8 13 20 26 10\r");
    file.close();
    QCOMPARE(ok(Args({"tickets", "import", "tickets.csv", "--date", "2026-12-15", "--book", "book.db"})),
             QStringList({QStringLiteral("refused\t0"), QStringLiteral("added\t2"),
                          QStringLiteral("ticket\t4"), QStringLiteral("ticket\t5")}));

    // A write that fails adds nothing, and says so.
    QFile damaged(m_dir->filePath(QStringLiteral("damaged.db")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("SQLite format 3").append('\0').append(QByteArray(4000, 'x')));
    damaged.close();
    const auto failed =
        run(Args({"tickets", "import", "tickets.csv", "--date", "2026-12-15", "--book", "damaged.db"}));
    QCOMPARE(failed.exitCode, 2);
    QCOMPARE(failed.lines(), QStringList({QStringLiteral("refused\t0"), QStringLiteral("added\t0")}));
    QVERIFY2(failed.err.contains(QLatin1String("is not a Lumoria ticket book")), qPrintable(failed.err));

    // Drawings that run past 2100 store nothing: from Friday 2100-12-31, the third is on 2101-01-07.
    const auto late = run(Args(
        {"tickets", "import", "tickets.csv", "--date", "2100-12-31", "--draws", "3", "--book", "late.db"}));
    QCOMPARE(late.exitCode, 2);
    QCOMPARE(late.lines(), QStringList({QStringLiteral("refused\t0"), QStringLiteral("added\t0")}));
    QVERIFY2(late.err.contains(QLatin1String("last drawing, on 2101-01-07")), qPrintable(late.err));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("late.db"))));
}

void TestTicketBookCli::refusals_data()
{
    QTest::addColumn<QStringList>("arguments"); // --book book.db is added unless --book is given
    QTest::addColumn<QString>("message");
    const auto add = [](std::initializer_list<const char*> more) {
        return Args({"tickets", "add", "1", "2", "3", "4", "5", "6"}) + Args(more);
    };
    QTest::newRow("add not a date") << add({"--date", "12/15/2026"})
                                    << QStringLiteral("not a date of the form");
    QTest::newRow("add Monday") << add({"--date", "2026-12-14"})
                                << QStringLiteral("not a Tuesday or a Friday");
    QTest::newRow("add before the game") << add({"--date", "1899-12-29"}) << QStringLiteral("1900 or later");
    QTest::newRow("add after 2100") << add({"--date", "2101-01-04"}) << QStringLiteral("2100 or earlier");
    QTest::newRow("add at the end of the calendar")
        << add({"--date", "9999-12-31", "--draws", "1040"}) << QStringLiteral("2100 or earlier");
    QTest::newRow("import after 2100") << Args({"tickets", "import", "missing.csv", "--date", "2101-01-07"})
                                       << QStringLiteral("2100 or earlier");
    // From Friday 2100-12-31, the third drawing is on 2101-01-07.
    QTest::newRow("add running past 2100")
        << add({"--date", "2100-12-31", "--draws", "3"}) << QStringLiteral("last drawing, on 2101-01-07");
    QTest::newRow("jackpot after 2100")
        << Args({"tickets", "jackpot", "2101-01-07", "5"}) << QStringLiteral("2100 or earlier");
    QTest::newRow("add without date") << add({}) << QStringLiteral("--date is needed");
    QTest::newRow("add main number") << Args({"tickets", "add", "57", "2", "3", "4", "5", "6", "--date",
                                              "2026-12-15"})
                                     << QStringLiteral("Only Numbers from 1 - 56 are allowed");
    QTest::newRow("add Lumo Ball") << Args({"tickets", "add", "1", "2", "3", "4", "5", "53", "--date",
                                            "2026-12-15"})
                                   << QStringLiteral("Only Lumo Ball Numbers from 1 - 52");
    QTest::newRow("add duplicate") << Args({"tickets", "add", "1", "2", "3", "4", "1", "6", "--date",
                                            "2026-12-15"})
                                   << QStringLiteral("duplicate number");
    // Every box is checked against its range before the main numbers are
    // compared, as the entry window and lumoria-cli ticket check them.
    QTest::newRow("add duplicate and Lumo Ball out of range")
        << Args({"tickets", "add", "1", "1", "3", "4", "5", "53", "--date", "2026-12-15"})
        << QStringLiteral("Only Lumo Ball Numbers from 1 - 52");
    QTest::newRow("add five numbers")
        << Args({"tickets", "add", "1", "2", "3", "4", "5", "--date", "2026-12-15"})
        << QStringLiteral("five main numbers and the Lumo Ball");
    QTest::newRow("add no drawings") << add({"--date", "2026-12-15", "--draws", "0"})
                                     << QStringLiteral("--draws needs a whole number from 1 to 1040");
    QTest::newRow("add negative stake")
        << add({"--date", "2026-12-15", "--stake", "-1"}) << QStringLiteral("--stake needs a number from 0");
    QTest::newRow("add text stake") << add({"--date", "2026-12-15", "--stake", "two"})
                                    << QStringLiteral("not \"two\"");
    QTest::newRow("add label with tab")
        << add({"--date", "2026-12-15", "--label", "a\tb"}) << QStringLiteral("tab or a line break");
    QTest::newRow("import missing file") << Args({"tickets", "import", "missing.csv", "--date", "2026-12-15"})
                                         << QStringLiteral("missing.csv");
    QTest::newRow("remove unknown id")
        << Args({"tickets", "remove", "1", "7"}) << QStringLiteral("holds no ticket 7");
    QTest::newRow("remove text id") << Args({"tickets", "remove", "one"})
                                    << QStringLiteral("not the id of a ticket");
    QTest::newRow("prize negative") << Args({"tickets", "prizes", "set", "4", "-1"})
                                    << QStringLiteral("no date or number of lumoria-cli is negative");
    QTest::newRow("prize text") << Args({"tickets", "prizes", "set", "4", "lots"})
                                << QStringLiteral("AMOUNT needs a number");
    QTest::newRow("prize of the jackpot")
        << Args({"tickets", "prizes", "set", "5+LB", "10"}) << QStringLiteral("is the jackpot");
    QTest::newRow("prize unknown outcome")
        << Args({"tickets", "prizes", "set", "6", "10"}) << QStringLiteral("is not an outcome");
    QTest::newRow("jackpot text") << Args({"tickets", "jackpot", "2026-12-15", "lots"})
                                  << QStringLiteral("The jackpot needs a number");
    QTest::newRow("jackpot infinite")
        << Args({"tickets", "jackpot", "2026-12-15", "inf"}) << QStringLiteral("The jackpot needs a number");
    QTest::newRow("jackpot Friday missed")
        << Args({"tickets", "jackpot", "2026-12-16", "5"}) << QStringLiteral("not a Tuesday or a Friday");
    QTest::newRow("unknown subcommand") << Args({"tickets", "buy"}) << QStringLiteral("Unknown subcommand");
    QTest::newRow("add to a damaged book") << add({"--date", "2026-12-15", "--book", "damaged.db"})
                                           << QStringLiteral("\"damaged.db\" is not a Lumoria ticket book");
    QTest::newRow("list a damaged book") << Args({"tickets", "list", "--book", "damaged.db"})
                                         << QStringLiteral("\"damaged.db\" is not a Lumoria ticket book");
    QTest::newRow("add to the history") << add({"--date", "2026-12-15", "--book", "NY-Lumo.mdb"})
                                        << QStringLiteral("\"NY-Lumo.mdb\" is not a Lumoria ticket book");
    QTest::newRow("value with a damaged book")
        << Args({"value", "--jackpot", "5", "--sales", "9", "--book", "damaged.db"})
        << QStringLiteral("\"damaged.db\" is not a Lumoria ticket book");
}

void TestTicketBookCli::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QCOMPARE(ok(Args({"tickets", "add", "1", "2", "3", "4", "5", "6", "--date", "2026-12-15", "--book",
                      "book.db"})),
             QStringList{QStringLiteral("ticket\t1")});
    QFile damaged(m_dir->filePath(QStringLiteral("damaged.db")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("SQLite format 3").append('\0').append(QByteArray(4000, 'x')));
    damaged.close();
    if (!arguments.contains(QLatin1String("--book")))
        arguments << QStringLiteral("--book") << QStringLiteral("book.db");
    const auto before = FolderBytes(m_dir->path());

    const auto outcome = run(arguments);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
    QVERIFY2(outcome.out.isEmpty(), qPrintable(outcome.out));
    // Nothing was written: no file changed, and no backup was made.
    QCOMPARE(FolderBytes(m_dir->path()), before);
}

void TestTicketBookCli::everySubcommandTakesTheHistory_data()
{
    // One set of options serves a script's every call: --book and --db, before
    // or after the subcommand.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("add") << Args({"tickets", "add", "1", "2", "3", "4", "5", "6", "--date", "2026-12-15",
                                  "--db", "NY-Lumo.mdb"})
                         << QStringList{QStringLiteral("ticket\t2")};
    QTest::newRow("import") << Args({"tickets", "--db", "NY-Lumo.mdb", "import", "tickets.csv", "--date",
                                     "2026-12-15"})
                            << QStringList{QStringLiteral("refused\t0"), QStringLiteral("added\t1"),
                                           QStringLiteral("ticket\t2")};
    QTest::newRow("list") << Args({"tickets", "list", "--db=NY-Lumo.mdb"})
                          << QStringList{
                                 QStringLiteral("ticket\t1\t1 2 3 40 50\t6\t2026-12-15\t2026-12-15\t")};
    QTest::newRow("check") << Args({"tickets", "--db=NY-Lumo.mdb", "check"})
                           << QStringList{QStringLiteral("win\t1\t2026-12-15\t5+LB\t-"),
                                          QStringLiteral("total\t1\t1\t0.00")};
    QTest::newRow("remove") << Args({"tickets", "remove", "1", "--db", "NY-Lumo.mdb"})
                            << QStringList{QStringLiteral("removed\t1")};
    QTest::newRow("jackpot") << Args({"tickets", "jackpot", "--db", "NY-Lumo.mdb"}) << QStringList{};
    QTest::newRow("prizes") << Args({"tickets", "prizes", "set", "3", "8", "--db", "NY-Lumo.mdb"})
                            << QStringList{QStringLiteral("prize\t3\t8.00")};
}

void TestTicketBookCli::everySubcommandTakesTheHistory()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, printed);
    QFile file(m_dir->filePath(QStringLiteral("tickets.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("7,8,9,10,11,12\n");
    file.close();
    QCOMPARE(ok(Args({"tickets", "add", "1", "2", "3", "40", "50", "6", "--date", "2026-12-15", "--book",
                      "book.db"})),
             QStringList{QStringLiteral("ticket\t1")});
    const auto outcome = run(arguments + Args({"--book", "book.db"}));
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    QCOMPARE(outcome.lines(), printed);
}

void TestTicketBookCli::killedDuringImport_data()
{
    QTest::addColumn<KillPoint>("point");
    QTest::addColumn<bool>("stored"); // whether the import is in the book after the kill
    QTest::newRow("making the backup") << KillPoint::BackupWritten << false;
    QTest::newRow("inserting") << KillPoint::JournalStarted << false;
    QTest::newRow("committing, the book half changed") << KillPoint::FileWritten << false;
    QTest::newRow("committing, the book changed and the journal still there")
        << KillPoint::FileSynced << false;
    QTest::newRow("just committed") << KillPoint::JournalRemoved << true;
}

// The command is held at the point (kill_point_shim) and killed there.
void TestTicketBookCli::killedDuringImport()
{
    QFETCH(KillPoint, point);
    QFETCH(bool, stored);
    const QString tickets = m_dir->filePath(QStringLiteral("large.csv"));
    {
        QFile file(tickets);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < LargeImport; ++i)
            file.write(QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                           .arg(i % 11 + 1)
                           .arg(i % 11 + 12)
                           .arg(i % 13 + 23)
                           .arg(i % 7 + 36)
                           .arg(i % 13 + 44)
                           .arg(i % 52 + 1)
                           .toLatin1());
    }
    const QString book = m_dir->filePath(QStringLiteral("book.db"));
    QCOMPARE(ok(Args({"tickets", "add", "1", "2", "3", "4", "5", "6", "--date", "2026-12-15", "--book",
                      qPrintable(book)})),
             QStringList{QStringLiteral("ticket\t1")});
    const QString backup = TicketBookFile(book).backupPath();
    const QByteArray before = FolderBytes(m_dir->path()).value(QFileInfo(book).fileName());
    const QByteArray backupBefore = FolderBytes(m_dir->path()).value(QFileInfo(backup).fileName());

    QProcess cli;
    cli.setWorkingDirectory(m_dir->path());
    cli.setProcessEnvironment(test::HoldingAt(point, 1, book));
    cli.start(QStringLiteral(LUMORIA_CLI_PATH),
              {QStringLiteral("tickets"), QStringLiteral("import"), tickets, QStringLiteral("--date"),
               QStringLiteral("2026-12-15"), QStringLiteral("--book"), book});
    QVERIFY(cli.waitForStarted());
    QString why;
    const bool held = test::WaitUntilHeld(cli, &why);
    cli.kill();
    cli.waitForFinished();
    QVERIFY2(held, qPrintable(why));
    QCOMPARE(cli.exitStatus(), QProcess::CrashExit);
    QVERIFY(!cli.readAllStandardOutput().contains("ticket\t"));

    // Read as the program reads, which rolls back what the kill interrupted.
    const auto read = TicketBookFile(book).read();
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(IntegrityCheck(book), QStringLiteral("ok"));
    QCOMPARE(read->tickets.size(), stored ? 1 + LargeImport : 1);
    // The backup is the book as it was before the import, or (when the kill
    // came while the import's backup was written) the one its first ticket's add made.
    const QByteArray backupAfter = FolderBytes(m_dir->path()).value(QFileInfo(backup).fileName());
    QCOMPARE(backupAfter, point == KillPoint::BackupWritten ? backupBefore : before);
}

void TestTicketBookCli::anotherGamesBook()
{
    // A book of six of 49 with a same-drum bonus, beside the Lumoria history:
    // listed and valued as its own game, never changed with a Lumoria ticket,
    // and every drawing of the Lumoria history skipped when it is checked.
    GameRules six;
    QVERIFY(ReadGameShape(QStringLiteral("6/49+1same"), six).isEmpty());
    six.gameName = QStringLiteral("Six");
    const QString path = m_dir->filePath(QStringLiteral("six.db"));
    BookTicket ticket;
    ticket.numbers.main = {49, 1, 2, 3, 4, 5};
    ticket.firstDate = QDate(2026, 12, 8);
    ticket.draws = 3;
    QVERIFY(TicketBookFile(path, six).addTickets({ticket}).ok());

    QCOMPARE(ok(Args({"tickets", "list", "--book", "six.db"})),
             QStringList{QStringLiteral("ticket\t1\t1 2 3 4 5 49\t-\t2026-12-08\t2026-12-15\t")});
    // Played for 12-08, 12-11 and 12-15, each a stored Lumoria drawing, of another shape.
    QCOMPARE(ok(Args({"tickets", "check", "--book", "six.db"})),
             QStringList({QStringLiteral("skipped\t1\t2026-12-08"), QStringLiteral("skipped\t1\t2026-12-11"),
                          QStringLiteral("skipped\t1\t2026-12-15"), QStringLiteral("total\t0\t0\t0.00")}));

    const QMap<QString, QByteArray> before = FolderBytes(m_dir->path());
    const auto refused = run(
        Args({"tickets", "add", "1", "2", "3", "4", "5", "6", "--date", "2026-12-08", "--book", "six.db"}));
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.err.contains(QLatin1String("is for tickets of Six (6/49+1same)")),
             qPrintable(refused.err));
    QCOMPARE(FolderBytes(m_dir->path()), before);

    // λ = 1 with C(49,6) tickets sold; no prize is entered for the game.
    const QStringList value =
        ok(Args({"value", "--jackpot", "13983816", "--sales", "13983816", "--book", "six.db"}));
    const GameOutcomes outcomes(six);
    QCOMPARE(value.size(), outcomes.count() - 1 + 2 + 1); // outcomes, jackpot-part, total, below-stake
    QCOMPARE(value.at(0).section(u'\t', 1, 1), outcomes.name(1));
    QCOMPARE(value.at(outcomes.count() - 1), QStringLiteral("jackpot-part\t0.632121"));
}

QTEST_GUILESS_MAIN(TestTicketBookCli)
#include "test_ticket_book_cli.moc"
