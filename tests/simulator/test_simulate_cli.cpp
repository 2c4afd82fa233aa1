// lumoria-cli simulate, run as a separate process: one line per number of the
// game, counts that add up, the same counts for a seed whether the game is
// Lumoria's by default or read from the history --db names, and a clear refusal
// of a history that is not there.
#include "CliRun.h"
#include "HistoryFixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

// Runs the command-line program through test::RunCli and reads its simulate output as
// tab-separated lines of kind, number and count. One test plays the default game with and without
// a history and wants identical text, one takes its expected ranges and totals from a table of
// game shapes, and one names a history that does not exist. Each test works in its own temporary
// directory, so no history file passes from one to another. The checks rest on sums and on which
// numbers are listed, not on particular counts.
class TestSimulateCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesAddUpForLumoria();
    // Qt Test pairs this with the next slot by the _data suffix and runs that slot once per row,
    // so the two names must change together.
    void linesFollowTheGameOfTheHistory_data();
    void linesFollowTheGameOfTheHistory();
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
    // This run names no history and so gives the default game; the second run differs only by --db
    // and must match it byte for byte.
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
            // The pre-increment makes the expected number run 1, 2, 3 and so on, so a missing,
            // repeated or unordered line fails at once. Main and bonus numbers are counted apart.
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
    // Each game adds five main numbers and one bonus: 12345 games give 61,725 and 12,345. 12345 is
    // no multiple of 1000, so a run cut to whole thousands would fail.
    QCOMPARE(mainSum, qint64{5 * 12345});
    QCOMPARE(bonusSum, qint64{12345});
    QVERIFY(plain.err.contains(QStringLiteral("games\t12345")));
}

void TestSimulateCli::linesFollowTheGameOfTheHistory_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<int>("mains");     // numbers drawn per game
    QTest::addColumn<int>("low");       // the lowest main number
    QTest::addColumn<int>("high");      // the highest main number
    QTest::addColumn<int>("bonuses");   // bonus numbers drawn per game
    QTest::addColumn<int>("bonusHigh"); // the highest bonus number (from 1)
    QTest::newRow("6/49, bonus from the same drum") << "6/49+1same" << 6 << 1 << 49 << 1 << 49;
    QTest::newRow("5/50 and two Stars") << "5/50+2/12" << 5 << 1 << 50 << 2 << 12;
    QTest::newRow("5/0-38, no bonus") << "5/0-38" << 5 << 0 << 38 << 0 << 0;
}

void TestSimulateCli::linesFollowTheGameOfTheHistory()
{
    QFETCH(QString, gameShape);
    QFETCH(int, mains);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, bonuses);
    QFETCH(int, bonusHigh);
    QTemporaryDir dir;
    const QString history = dir.filePath(QStringLiteral("other.mdb"));
    // The history comes from the program's own new command, and no drawing is added to it, so
    // simulate has to manage with the game alone.
    const test::CliOutcome made = test::RunCli(
        {QStringLiteral("new"), QStringLiteral("--db"), history, QStringLiteral("--game"), gameShape},
        dir.path());
    QCOMPARE(made.exitCode, 0);
    const int games = 4321;
    const test::CliOutcome run =
        test::RunCli({QStringLiteral("simulate"), QStringLiteral("--games"), QString::number(games),
                      QStringLiteral("--seed"), QStringLiteral("5"), QStringLiteral("--db"), history},
                     dir.path());
    QCOMPARE(run.exitCode, 0);
    QList<int> mainNumbers, bonusNumbers;
    qint64 mainSum = 0, bonusSum = 0;
    for (const QString& line : run.lines()) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 3);
        const qint64 count = fields.at(2).toLongLong();
        QVERIFY(count <= games); // no number twice in one game
        if (fields.at(0) == QLatin1String("main")) {
            mainNumbers << fields.at(1).toInt();
            mainSum += count;
        } else {
            QCOMPARE(fields.at(0), QStringLiteral("bonus"));
            bonusNumbers << fields.at(1).toInt();
            bonusSum += count;
        }
    }
    QList<int> expectedMains;
    for (int n = low; n <= high; ++n)
        expectedMains << n;
    QCOMPARE(mainNumbers, expectedMains);
    // For 6/49 with 4321 games the sum is 6 * 4321 = 25,926; for 5/50 the two Stars give 2 * 4321
    // = 8,642 bonus draws.
    QCOMPARE(mainSum, qint64{mains} * games);
    QCOMPARE(bonusSum, qint64{bonuses} * games);
    const bool sameDrum = gameShape.endsWith(QLatin1String("same"));
    // A bonus from the same drum can be any main number, so 6/49 needs 49 - 1 + 1 = 49 lines and
    // bonusHigh is not used. A separate drum gives 12 lines for the Stars, and a game without
    // bonus gives none.
    QCOMPARE(bonusNumbers.size(), bonuses == 0 ? 0 : (sameDrum ? high - low + 1 : bonusHigh));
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
    // The refusal goes to the error stream only, so a script that reads the counts gets no lines
    // at all.
    QVERIFY(outcome.out.isEmpty());
    QVERIFY(!QFileInfo::exists(missing)); // nothing made
}

QTEST_GUILESS_MAIN(TestSimulateCli)
#include "test_simulate_cli.moc"
