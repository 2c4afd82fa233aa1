// lumoria-cli simulate, run as a separate process: one line per number of the
// game, counts that add up, the same counts for a seed whether the game is
// Lumoria's by default or read from the history --db names, and a clear refusal
// of a history that is not there.
#include "CliRun.h"
#include "HistoryFixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

class TestSimulateCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesAddUpForLumoria();
    void missingHistoryIsRefused();
};

void TestSimulateCli::linesAddUpForLumoria()
{
    QTemporaryDir dir;
    const QString history = dir.filePath(QStringLiteral("game.mdb"));
    QCOMPARE(fixture::WriteHistoryFile(history, {fixture::Drawing(QDate(2005, 1, 7), 1, 2, 3, 4, 5, 7)}),
             QString());
    const QStringList run{QStringLiteral("simulate"), QStringLiteral("--games"), QStringLiteral("12345"),
                          QStringLiteral("--seed"),   QStringLiteral("77"),      QStringLiteral("--threads"),
                          QStringLiteral("2")};
    const test::CliOutcome plain = test::RunCli(run, dir.path());
    QCOMPARE(plain.exitCode, 0);
    const test::CliOutcome named =
        test::RunCli(run + QStringList{QStringLiteral("--db"), history}, dir.path());
    QCOMPARE(named.exitCode, 0);
    QCOMPARE(named.out, plain.out);

    qint64 mainSum = 0, bonusSum = 0;
    int mains = 0, bonuses = 0;
    for (const QString& line : plain.lines()) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 3);
        if (fields.at(0) == QLatin1String("main")) {
            QCOMPARE(fields.at(1).toInt(), ++mains);
            mainSum += fields.at(2).toLongLong();
        } else {
            QCOMPARE(fields.at(0), QStringLiteral("bonus"));
            QCOMPARE(fields.at(1).toInt(), ++bonuses);
            bonusSum += fields.at(2).toLongLong();
        }
    }
    QCOMPARE(mains, 56);
    QCOMPARE(bonuses, 52);
    QCOMPARE(mainSum, qint64{5 * 12345});
    QCOMPARE(bonusSum, qint64{12345});
    QVERIFY(plain.err.contains(QStringLiteral("games\t12345")));
}

void TestSimulateCli::missingHistoryIsRefused()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.mdb"));
    const test::CliOutcome outcome = test::RunCli({QStringLiteral("simulate"), QStringLiteral("--games"),
                                                   QStringLiteral("1000"), QStringLiteral("--db"), missing},
                                                  dir.path());
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(QStringLiteral("no history file")), qPrintable(outcome.err));
    QVERIFY(outcome.out.isEmpty());
    QVERIFY(!QFileInfo::exists(missing)); // nothing made
}

QTEST_GUILESS_MAIN(TestSimulateCli)
#include "test_simulate_cli.moc"
