// lumoria-cli filter, pick quick --filter and value, run as a user's script would run them.
#include "CliRun.h"
#include "HistoryFixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace lumo;
using fixture::Drawing;

namespace {

// The words are copied into QStrings before the function returns, so a caller may pass the pointer
// of a temporary such as qPrintable(m_db): it lives until the end of the full expression that
// calls Args.
QStringList Args(std::initializer_list<const char*> words)
{
    QStringList arguments;
    for (const char* word : words)
        arguments << QString::fromUtf8(word);
    return arguments;
}

} // namespace

// Each test runs one or more commands through run() and checks the exit code, the tab-separated
// lines of the output and, for a refusal, the error text. Qt Test calls init() before each test
// function and each data row, so a command that wrote to the history could not disturb the next
// one.
class TestTicketsCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void filterFigures();
    void filterWithoutDrawings();
    void filteredQuickPick();
    void value();
    void refusals_data();
    void refusals();

private:
    // The command gets the test's own folder. That is why "empty.mdb" can be given without a path,
    // and why a filter without --db is judged against the four drawings written by init().
    test::CliOutcome run(const QStringList& arguments) { return test::RunCli(arguments, m_dir->path()); }

    // Held by pointer so that init() can put a new folder in its place; replacing it deletes the
    // old folder with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;
};

// A failed QVERIFY in init() keeps the test function from running, so no test starts on a
// half-written history.
void TestTicketsCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = m_dir->filePath(QStringLiteral("NY-Lumo.mdb"));
    // The latest date is stored second: last<=N compares with 1 2 3 4 5.
    const QString failure = fixture::WriteHistoryFile(m_db, {
                                                                Drawing("2024-01-05", 10, 20, 30, 40, 50, 7),
                                                                Drawing("2024-01-12", 1, 2, 3, 4, 5, 8),
                                                                Drawing("2024-01-09", 1, 2, 3, 44, 55, 9),
                                                                Drawing("2024-01-02", 6, 7, 8, 9, 11, 30),
                                                            });
    // The fixture answers with the reason of a failure, and an empty text means the file was
    // written.
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestTicketsCli::filterFigures()
{
    // Three odd of five: C(28,3)·C(28,2) = 3276·378; 26 Lumo Balls. Three odd
    // mains: 1 2 3 4 5 (LB 8), 1 2 3 44 55 (LB 9) and 6 7 8 9 11, whose LB 30 fails.
    const auto outcome = run(Args({"filter", "odd=3,lumoball=1..26"}));
    // The share is taken over the main combinations alone: 1,238,328 / 3,819,816 = 0.324185. The
    // Lumo Balls are counted on a line of their own and do not enter it.
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.lines(),
             QStringList({QStringLiteral("kept\t1238328\t0.324185"), QStringLiteral("lumoballs-kept\t26"),
                          QStringLiteral("drawings-passed\t2\t0.500000")}));
    // last<=2: the kept tickets against the latest drawing, 1 2 3 4 5; each
    // drawing against the one before it, where only 1 2 3 4 5 fails (three of
    // 1 2 3 44 55) and the first, 1/2, has none before it.
    const auto last = run(Args({"filter", "last<=2", "--db", qPrintable(m_db)}));
    QCOMPARE(last.exitCode, 0);
    // Out go the tickets that share three or more numbers with 1 2 3 4 5: 10·1275 + 5·51 + 1 =
    // 13,006, and 3,819,816 − 13,006 = 3,806,810. value(0) gives an empty string on a short
    // output, so the test fails by comparison instead of by a bad index.
    QCOMPARE(last.lines().value(0), QStringLiteral("kept\t3806810\t0.996595"));
    QCOMPARE(last.lines().value(2), QStringLiteral("drawings-passed\t3\t0.750000"));
}

// A condition on the ticket alone still works on an empty history: C(55,4) = 341,055 tickets hold
// the 7, which is 5/56 of them. The share of drawings passed has nothing to divide by and is
// printed as "-".
void TestTicketsCli::filterWithoutDrawings()
{
    QVERIFY(fixture::WriteHistoryFile(m_dir->filePath(QStringLiteral("empty.mdb")), {}).isEmpty());
    const auto outcome = run(Args({"filter", "include=7", "--db", "empty.mdb"}));
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.lines(),
             QStringList({QStringLiteral("kept\t341055\t0.089286"), QStringLiteral("lumoballs-kept\t52"),
                          QStringLiteral("drawings-passed\t0\t-")}));
    // Nothing can be compared with a latest drawing that does not exist, so the command must
    // refuse instead of keeping every ticket, and must print no figures before it does.
    const auto last = run(Args({"filter", "last<=1", "--db", "empty.mdb"}));
    QCOMPARE(last.exitCode, 2);
    QVERIFY2(last.err.contains(QLatin1String("needs the latest drawing")), qPrintable(last.err));
    QVERIFY(last.out.isEmpty());
}

void TestTicketsCli::filteredQuickPick()
{
    // Lumo Ball 11 or 13; the mains hold 1, miss 3 to 9, and share at most one
    // number with the latest drawing (1 2 3 4 5), so 2 is out as well.
    const auto picks = run(Args({"pick", "quick", "--filter",
                                 "include=1,exclude=3 4 5 6 7 8 9,last<=1,"
                                 "lumoball=11..13,lumoball-exclude=12",
                                 "--count", "200", "--seed", "7"}));
    QCOMPARE(picks.exitCode, 0);
    const QStringList lines = picks.lines();
    QCOMPARE(lines.size(), 200);
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A QCOMPARE that fails leaves the function, so the indexing of the six fields below is
        // reached with six fields only.
        QCOMPARE(fields.size(), 6);
        QList<int> mains;
        for (int k = 0; k < 5; ++k)
            mains << fields[k].toInt();
        // The order is checked first because the next check reads mains[1] as the second smallest.
        // A field that is no number becomes 0 and fails here or at the test for a leading 1.
        QVERIFY2(std::ranges::is_sorted(mains), qPrintable(line));
        // With 2 ruled out by last<=1 and 3 to 9 excluded, the smallest number that can follow the
        // 1 is 10.
        QVERIFY2(mains.first() == 1 && !mains.contains(2) && mains[1] > 9, qPrintable(line));
        QVERIFY2(fields[5] == QLatin1String("11") || fields[5] == QLatin1String("13"), qPrintable(line));
    }
    // The same seed gives the same tickets.
    const auto again = run(Args({"pick", "quick", "--filter",
                                 "include=1,exclude=3 4 5 6 7 8 9,last<=1,"
                                 "lumoball=11..13,lumoball-exclude=12",
                                 "--count", "200", "--seed", "7"}));
    QCOMPARE(again.out, picks.out);

    // The two conditions do not contradict each other by themselves. They clash only through the
    // history: the latest drawing holds both 1 and 2, so each ticket with both shares at least two
    // numbers with it.
    const auto nothing = run(Args({"pick", "quick", "--filter", "include=1 2,last<=1"}));
    QCOMPARE(nothing.exitCode, 2);
    QVERIFY2(nothing.err.contains(QLatin1String("keep none")), qPrintable(nothing.err));
    QVERIFY(nothing.out.isEmpty());
}

void TestTicketsCli::value()
{
    // λ = 1: the jackpot part is 198,630,432·0.5·(1 − 1/e) / 198,630,432.
    const auto outcome = run(Args(
        {"value", "--jackpot", "198630432", "--sales", "198630432", "--cash-factor", "0.5", "--stake", "2"}));
    QCOMPARE(outcome.exitCode, 0);
    const QStringList lines = outcome.lines();
    // Eleven outcome lines (the twelve outcomes without the jackpot), then jackpot-part, total and
    // below-stake.
    QCOMPARE(lines.size(), 14);
    // Five mains without the Lumo Ball: 51 of 198,630,432 tickets, or 2.56758e-07, and times
    // 250,000 that is 0.064190.
    QCOMPARE(lines[0], QStringLiteral("outcome\t5\t2.56758e-07\t250000.00\t0.064190"));
    QCOMPARE(lines[10], QStringLiteral("outcome\t0\t0.603141\t0.00\t0.000000"));
    QCOMPARE(lines[11], QStringLiteral("jackpot-part\t0.316060"));
    // 0.316060 + 0.172401 (the fixed prizes) = 0.488461, short of 2 by 1.511539.
    QCOMPARE(lines[12], QStringLiteral("total\t0.488461"));
    QCOMPARE(lines[13], QStringLiteral("below-stake\t2.00\t1.511539"));
    // A ticket worth more than its stake says nothing of it.
    const auto worth = run(Args({"value", "--jackpot", "2000000000", "--sales", "1000", "--stake", "1"}));
    QCOMPARE(worth.exitCode, 0);
    QVERIFY(worth.lines().last().startsWith(QLatin1String("total\t10.241")));
}

// Each row is a command that must be refused and a piece of the message it must give. The piece
// names the cause, so a refusal for another reason does not pass.
void TestTicketsCli::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("filter without CONDITIONS")
        << Args({"filter"}) << QStringLiteral("exactly one CONDITIONS");
    QTest::newRow("filter unknown") << Args({"filter", "even=2"}) << QStringLiteral("is unknown");
    QTest::newRow("filter backwards") << Args({"filter", "sum=200..100"}) << QStringLiteral("runs backwards");
    QTest::newRow("filter outside") << Args({"filter", "include=57"}) << QStringLiteral("not a main number");
    QTest::newRow("filter contradiction")
        << Args({"filter", "include=5,exclude=5"}) << QStringLiteral("both included and excluded");
    // Each condition can be met alone, but five different odd numbers add up to at least 1+3+5+7+9
    // = 25, above the 16 allowed.
    QTest::newRow("filter keeps nothing")
        << Args({"filter", "sum=15..16,odd=5"}) << QStringLiteral("keep none");
    QTest::newRow("filter no Lumo Ball")
        << Args({"filter", "lumoball=3,lumoball-exclude=3"}) << QStringLiteral("no Lumo Ball");
    QTest::newRow("filter bad db") << Args({"filter", "odd=2", "--db", "missing.mdb"})
                                   << QStringLiteral("missing.mdb");
    QTest::newRow("pick super filter")
        << Args({"pick", "super", "--filter", "odd=2"}) << QStringLiteral("Quick Pick only");
    QTest::newRow("pick bad filter") << Args({"pick", "quick", "--filter", "odd=9"})
                                     << QStringLiteral("outside the game");
    QTest::newRow("value no sales") << Args({"value", "--jackpot", "5"})
                                    << QStringLiteral("needs --jackpot and --sales");
    QTest::newRow("value negative jackpot") << Args({"value", "--jackpot", "-5", "--sales", "10"})
                                            << QStringLiteral("--jackpot needs a number of at least 0");
    QTest::newRow("value text jackpot")
        << Args({"value", "--jackpot", "lots", "--sales", "10"}) << QStringLiteral("not \"lots\"");
    QTest::newRow("value infinite jackpot")
        << Args({"value", "--jackpot", "inf", "--sales", "10"}) << QStringLiteral("--jackpot needs a number");
    QTest::newRow("value no tickets sold")
        << Args({"value", "--jackpot", "5", "--sales", "0"}) << QStringLiteral("at least 1 ticket sold");
    // Figures of hundreds of digits tell nobody anything.
    QTest::newRow("value jackpot beyond reason")
        << Args({"value", "--jackpot", "1e308", "--sales", "10"})
        << QStringLiteral("--jackpot needs a number of at most 1,000,000,000,000, not \"1e308\"");
    QTest::newRow("value part of a ticket sold")
        << Args({"value", "--jackpot", "5", "--sales", "2.5"})
        << QStringLiteral("--sales needs a whole number of tickets sold, not \"2.5\"");
    QTest::newRow("value sales beyond reason")
        << Args({"value", "--jackpot", "5", "--sales", "1e300"})
        << QStringLiteral("--sales needs a number of at most 100,000,000,000");
    QTest::newRow("value stake beyond reason")
        << Args({"value", "--jackpot", "5", "--sales", "9", "--stake", "1e300"})
        << QStringLiteral("--stake needs a number of at most 1,000,000");
    // The range of the cash factor is open at 0 and closed at 1; this row and the next stand on
    // either side of it.
    QTest::newRow("value cash factor zero")
        << Args({"value", "--jackpot", "5", "--sales", "9", "--cash-factor", "0"})
        << QStringLiteral("more than 0 and at most 1");
    QTest::newRow("value cash factor over one")
        << Args({"value", "--jackpot", "5", "--sales", "9", "--cash-factor", "1.5"})
        << QStringLiteral("more than 0 and at most 1");
    QTest::newRow("value negative stake")
        << Args({"value", "--jackpot", "5", "--sales", "9", "--stake", "-1"})
        << QStringLiteral("--stake needs a number of at least 0");
    QTest::newRow("value argument") << Args({"value", "5", "--jackpot", "5", "--sales", "9"})
                                    << QStringLiteral("no arguments");
}

// Besides the exit code and the message, a refusal must leave the output empty and the history
// file byte for byte as it was.
void TestTicketsCli::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The file object ends with the lambda, so the history is closed again before the command
    // runs.
    const QByteArray before = [this] {
        QFile file(m_db);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const auto outcome = run(arguments);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
    QVERIFY2(outcome.out.isEmpty(), qPrintable(outcome.out));
    QFile file(m_db);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// Starts a QCoreApplication only, so the tests need no display.
QTEST_GUILESS_MAIN(TestTicketsCli)
#include "test_tickets_cli.moc"
