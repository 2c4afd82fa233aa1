// lumoria-cli fairness, ticket and backtest, run as a user's script would run them.
#include "AnalysisFixtures.h"
#include "CliRun.h"
#include "HistoryFixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <optional>

using namespace lumo;
using fixture::Drawing;

namespace {

using Outcome = test::CliOutcome;

QStringList Args(const char* line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// 52 drawings running through 1-5, 6-10, ..., 51-55 and round again: 1 to 40
// drawn 5 times, 41 to 55 4 times, 56 never. Lumo Balls 1 to 25 twice, 51 and
// 52 once, 26 to 50 never.
QList<DrawingRecord> CycleDrawings()
{
    QList<DrawingRecord> drawings;
    QDate date(2003, 1, 7);
    for (int i = 0; i < 52; ++i) {
        const int first = (i % 11) * 5 + 1;
        const int bonus = i < 50 ? i / 2 + 1 : 51 + (i - 50);
        drawings.append({date, first, first + 1, first + 2, first + 3, first + 4, bonus});
        date = date.addDays(date.dayOfWeek() == Qt::Tuesday ? 3 : 4);
    }
    return drawings;
}

// Checks a "name<TAB>statistic<TAB>df<TAB>p" line to four significant figures or better.
void VerifyTestLine(const QString& line, const QString& name, double statistic, int degrees, double p)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields[0], name);
    QVERIFY2(std::abs(fields[1].toDouble() - statistic) <= 5e-5 * statistic, qPrintable(line));
    QCOMPARE(fields[2].toInt(), degrees);
    QVERIFY2(std::abs(fields[3].toDouble() - p) <= 5e-5 * p, qPrintable(line));
}

} // namespace

class TestAnalysisCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fairness();
    void ticket();
    void badTicket_data();
    void badTicket();
    void backtest();
    void badBacktestOptions_data();
    void badBacktestOptions();
    void emptyHistory_data();
    void emptyHistory();

private:
    void writeHistory(const QList<DrawingRecord>& rows)
    {
        const QString failure =
            fixture::MakeHistoryFile(m_dir->filePath(QStringLiteral("NY-Lumo.mdb")), rows);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    Outcome run(const QStringList& arguments) { return test::RunCli(arguments, m_dir->path()); }

    std::optional<QTemporaryDir> m_dir;
};

void TestAnalysisCli::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
}

void TestAnalysisCli::cleanup()
{
    m_dir.reset();
}

void TestAnalysisCli::fairness()
{
    writeHistory(CycleDrawings());
    const Outcome outcome = run({QStringLiteral("fairness")});
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.err.isEmpty(), qPrintable(outcome.err));
    const QStringList lines = outcome.lines();
    QCOMPARE(lines.size(), 2);

    const double e = 52 * 5.0 / 56;
    const double plain = 40 * (5 - e) * (5 - e) / e + 15 * (4 - e) * (4 - e) / e + e;
    // p for 1.2897... with 55 degrees: 1 to well beyond four figures.
    VerifyTestLine(lines[0], QStringLiteral("main"), plain * 55 / 51, 55, 1.0);
    // Σ(O−1)² = 25 + 25; Q(25.5, 25) from mpmath.
    VerifyTestLine(lines[1], QStringLiteral("bonus"), 50.0, 51, 0.513358232549117);
}

void TestAnalysisCli::ticket()
{
    writeHistory({
        Drawing("2005-01-07", 1, 2, 3, 40, 41, 6),    // 3+LB
        Drawing("2005-01-04", 1, 2, 3, 4, 5, 6),      // 5+LB
        Drawing("2005-01-11", 1, 2, 30, 40, 41, 9),   // 2
        Drawing("2005-01-14", 10, 20, 30, 40, 50, 6), // 0+LB
        Drawing("2005-01-18", 5, 4, 3, 2, 50, 1),     // 4
    });
    const Outcome outcome = run(Args("ticket 5 4 3 2 1 6"));
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.err.isEmpty(), qPrintable(outcome.err));
    // Expected counts: 5 × C(5,k)·C(51,5−k)/C(56,5) × 1/52 or 51/52, to three decimals.
    QCOMPARE(outcome.lines(), (QStringList{
                                  QStringLiteral("outcome\t5+LB\t1\t0.000"),
                                  QStringLiteral("outcome\t5\t0\t0.000"),
                                  QStringLiteral("outcome\t4+LB\t0\t0.000"),
                                  QStringLiteral("outcome\t4\t1\t0.000"),
                                  QStringLiteral("outcome\t3+LB\t1\t0.000"),
                                  QStringLiteral("outcome\t3\t0\t0.016"),
                                  QStringLiteral("outcome\t2+LB\t0\t0.005"),
                                  QStringLiteral("outcome\t2\t1\t0.267"),
                                  QStringLiteral("outcome\t1+LB\t0\t0.031"),
                                  QStringLiteral("outcome\t1\t0\t1.604"),
                                  QStringLiteral("outcome\t0+LB\t1\t0.059"),
                                  QStringLiteral("outcome\t0\t0\t3.016"),
                                  QStringLiteral("hit\t2005-01-18\t4"),
                                  QStringLiteral("hit\t2005-01-14\t0+LB"),
                                  QStringLiteral("hit\t2005-01-07\t3+LB"),
                                  QStringLiteral("hit\t2005-01-04\t5+LB"),
                              }));
}

void TestAnalysisCli::badTicket_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("ball 1 too high") << Args("ticket 57 2 3 4 5 6")
                                     << QStringLiteral("Ball # 1:  Only Numbers from 1 - 56 are allowed!");
    QTest::newRow("ball 5 zero") << Args("ticket 1 2 3 4 0 6")
                                 << QStringLiteral("Ball # 5: Only Numbers from 1 - 56 are allowed!");
    QTest::newRow("Lumo Ball 53") << Args("ticket 1 2 3 4 5 53")
                                  << QStringLiteral(
                                         "Lumo Ball: Only Lumo Ball Numbers from 1 - 52 are allowed!");
    QTest::newRow("letters") << Args("ticket 1 2 x3 4 5 6")
                             << QStringLiteral("Ball # 3:  Only Numbers from 1 - 56 are allowed!");
    QTest::newRow("duplicate") << Args("ticket 7 7 1 2 3 9")
                               << QStringLiteral("You entered a duplicate number - please correct the error");
    QTest::newRow("five numbers") << Args("ticket 1 2 3 4 5") << QStringLiteral("needs six numbers");
    QTest::newRow("seven numbers") << Args("ticket 1 2 3 4 5 6 7") << QStringLiteral("needs six numbers");
}

void TestAnalysisCli::badTicket()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    writeHistory(CycleDrawings());
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
    QVERIFY(outcome.out.isEmpty());
}

void TestAnalysisCli::backtest()
{
    writeHistory(test::RandomDrawings(130, 21));
    const Outcome first = run(Args("backtest --method super --seed 12345 --tickets 3"));
    QCOMPARE(first.exitCode, 0);
    QVERIFY2(first.err.isEmpty(), qPrintable(first.err));
    const QStringList lines = first.lines();
    QCOMPARE(lines.size(), 1 + 12 + 1);
    QCOMPARE(lines[0], QStringLiteral("tickets\t93")); // drawings 100 to 130, 3 tickets each
    qint64 total = 0;
    for (int i = 0; i < 12; ++i) {
        const QStringList fields = lines[1 + i].split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields[0], QStringLiteral("outcome"));
        total += fields[2].toLongLong();
        QVERIFY2(fields[3].contains(QLatin1Char('.')) && fields[3].section(QLatin1Char('.'), 1).size() == 3,
                 qPrintable(lines[1 + i]));
    }
    QCOMPARE(lines[1].section(QLatin1Char('\t'), 1, 1), QStringLiteral("5+LB"));
    QCOMPARE(lines[12].section(QLatin1Char('\t'), 1, 1), QStringLiteral("0"));
    QCOMPARE(total, 93);
    QVERIFY2(lines[13].startsWith(QLatin1String("fit\t")), qPrintable(lines[13]));

    // The same seed gives the same output; another seed other tickets.
    QCOMPARE(run(Args("backtest --method super --seed 12345 --tickets 3")).out, first.out);
    QVERIFY(run(Args("backtest --method super --seed 12346 --tickets 100")).out !=
            run(Args("backtest --method super --seed 12345 --tickets 100")).out);

    // --from picks the first drawing on or after it: the 128th (2003-01-07 + 127 drawings).
    const Outcome from = run({QStringLiteral("backtest"), QStringLiteral("--method"), QStringLiteral("quick"),
                              QStringLiteral("--seed"), QStringLiteral("0x10"), QStringLiteral("--from"),
                              test::RandomDrawings(130, 21)[127].GameDate.toString(Qt::ISODate)});
    QCOMPARE(from.exitCode, 0);
    QCOMPARE(from.lines().value(0), QStringLiteral("tickets\t30"));
}

void TestAnalysisCli::badBacktestOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("no method") << Args("backtest") << QStringLiteral("--method");
    QTest::newRow("unknown method") << Args("backtest --method lucky") << QStringLiteral("--method");
    QTest::newRow("no tickets") << Args("backtest --method quick --tickets 0") << QStringLiteral("--tickets");
    QTest::newRow("too many tickets")
        << Args("backtest --method quick --tickets 1001") << QStringLiteral("--tickets");
    QTest::newRow("tickets not a number")
        << Args("backtest --method quick --tickets ten") << QStringLiteral("--tickets");
    QTest::newRow("seed with a sign")
        << Args("backtest --method quick --seed -1") << QStringLiteral("--seed");
    QTest::newRow("seed beyond 64 bits")
        << Args("backtest --method super --seed 18446744073709551616") << QStringLiteral("--seed");
    QTest::newRow("from not a date") << Args("backtest --method quick --from 2005-13-01")
                                     << QStringLiteral("--from");
    QTest::newRow("from without dashes")
        << Args("backtest --method quick --from 20050101") << QStringLiteral("--from");
    QTest::newRow("from after the last drawing")
        << Args("backtest --method quick --from 2030-01-01") << QStringLiteral("later than the last");
    QTest::newRow("a stray argument") << Args("backtest --method quick 10") << QStringLiteral("no arguments");
}

void TestAnalysisCli::badBacktestOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    writeHistory(test::RandomDrawings(120, 4));
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
    QVERIFY(outcome.out.isEmpty());
}

void TestAnalysisCli::emptyHistory_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("fairness") << Args("fairness");
    QTest::newRow("ticket") << Args("ticket 1 2 3 4 5 6");
    QTest::newRow("backtest") << Args("backtest --method super --seed 1");
}

void TestAnalysisCli::emptyHistory()
{
    QFETCH(QStringList, arguments);
    writeHistory({});
    const Outcome empty = run(arguments);
    QCOMPARE(empty.exitCode, 1);
    QVERIFY2(empty.err.contains(QLatin1String("holds no drawings")), qPrintable(empty.err));
    QVERIFY(empty.out.isEmpty());

    // A missing file is an error of its own (named by --db: without it the
    // data folder's history would be used).
    const QString path = m_dir->filePath(QStringLiteral("NY-Lumo.mdb"));
    QVERIFY(QFile::remove(path));
    const Outcome missing = run(arguments + QStringList{QStringLiteral("--db"), path});
    QCOMPARE(missing.exitCode, 2);
    QVERIFY2(missing.err.contains(QLatin1String("NY-Lumo.mdb")), qPrintable(missing.err));
}

QTEST_GUILESS_MAIN(TestAnalysisCli)
#include "test_analysis_cli.moc"
