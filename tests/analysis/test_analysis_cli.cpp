// lumoria-cli fairness, ticket and backtest, run as a user's script would run them.
#include "../stats/GameHistories.h"
#include "AnalysisFixtures.h"
#include "CliRun.h"
#include "HistoryFixture.h"
#include "domain/Outcomes.h"
#include "store/HistoryStore.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <optional>

using namespace lumo;
using fixture::Drawing;

namespace {

using Outcome = test::CliOutcome;

// Splits a command line at spaces, dropping empty pieces, so no single argument can hold a space.
// Arguments that are only known at run time, such as a path or a printed seed, are put together as
// lists by the tests instead.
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
    // The 52 rounds are four full turns of 11 groups plus 8 more. That is why the first 8 groups,
    // 1 to 40, are drawn once more than the groups 41 to 55.
    for (int i = 0; i < 52; ++i) {
        const int first = (i % 11) * 5 + 1;
        // Integer division gives each bonus ball two drawings in a row: i = 0 and 1 give 1, i = 48
        // and 49 give 25. The last two rounds then give 51 and 52.
        const int bonus = i < 50 ? i / 2 + 1 : 51 + (i - 50);
        drawings.append({date, first, first + 1, first + 2, first + 3, first + 4, bonus});
        // The start date is a Tuesday, so steps of 3 and 4 days alternate between Fridays and
        // Tuesdays, and no date comes twice.
        date = date.addDays(date.dayOfWeek() == Qt::Tuesday ? 3 : 4);
    }
    return drawings;
}

// Checks a "name<TAB>statistic<TAB>df<TAB>p" line to four significant figures
// or better; with simulations, a Monte Carlo p within pWithin of p and the
// number of simulated histories as a fifth field.
void VerifyTestLine(const QString& line, const QString& name, double statistic, int degrees, double p,
                    int simulations = 0, double pWithin = 0)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    // The size is checked first because the lines below index the fields directly. A failed check
    // returns from this helper only, so the calling test goes on to its next statement, though it
    // is already marked as failed.
    QCOMPARE(fields.size(), simulations > 0 ? 5 : 4);
    QCOMPARE(fields[0], name);
    // The tolerance is relative and so needs a positive statistic: for 50 it allows 0.0025 either
    // way.
    QVERIFY2(std::abs(fields[1].toDouble() - statistic) <= 5e-5 * statistic, qPrintable(line));
    QCOMPARE(fields[2].toInt(), degrees);
    // The larger tolerance wins. An exact p leaves pWithin at 0 and gets the relative one, while a
    // simulated p of 1.0 with pWithin 1e-3 may be off by 0.001.
    QVERIFY2(std::abs(fields[3].toDouble() - p) <= std::max(5e-5 * p, pWithin), qPrintable(line));
    if (simulations > 0)
        QCOMPARE(fields[4].toInt(), simulations);
}

} // namespace

// Tests the command line tool from outside: a test writes a history file into a temporary folder,
// runs the tool on it and checks the exit code, the output and the error text. The checks hold to
// one pattern of exit codes: 0 for a result, 1 for a history with nothing to work on, 2 for
// arguments or files that can't be used. Expected figures are worked out here or fixed by hand, so
// they don't lean on the tool's own output.
class TestAnalysisCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test function, and again for each row of a
    // data-driven one. No test therefore sees a history left by another.
    void init();
    void cleanup();

    void fairness();
    void rowsOthersRefuse();
    void ticket();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so renaming one means renaming both.
    void badTicket_data();
    void badTicket();
    void ticketOfTheDefaultHistorysGame();
    void fairnessOfOtherGames_data();
    void fairnessOfOtherGames();
    void backtest();
    void badBacktestOptions_data();
    void badBacktestOptions();
    void nothingToBacktest_data();
    void nothingToBacktest();
    void emptyHistory_data();
    void emptyHistory();
    void eraOption_data();
    void eraOption();

private:
    // Replaces the test's history, so one test can go through several in turn. The tests that need
    // a game with rules of its own don't use this helper but create their file through
    // HistoryStore.
    void writeHistory(const QList<DrawingRecord>& rows)
    {
        // The tool looks for this file name in its data folder when --db is absent, so most tests
        // can leave the path out.
        const QString path = m_dir->filePath(QStringLiteral("NY-Lumo.mdb"));
        QFile::remove(path); // a new history in place of the one before
        const QString failure = fixture::WriteHistoryFile(path, rows);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    Outcome run(const QStringList& arguments) { return test::RunCli(arguments, m_dir->path()); }

    // An optional because the folder must be made anew for each test while the test object lives
    // on through all of them.
    std::optional<QTemporaryDir> m_dir;
};

void TestAnalysisCli::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
}

void TestAnalysisCli::cleanup()
{
    // Destroying the QTemporaryDir deletes the folder with the history in it. Any later use of
    // m_dir needs init to have run again.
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

    // 52 drawings: every number expects fewer than five draws, so both p-values
    // come from 9,999 simulated fair histories of 52 drawings.
    const double e = 52 * 5.0 / 56;
    // The three terms are the 40 numbers drawn 5 times, the 15 drawn 4 times and number 56, never
    // drawn, whose (0 - e)² / e is just e. With e = 4.643 they add up to about 7.077. The factor
    // 55/51 in the check below makes up for five different numbers being drawn at a time, which
    // holds the plain sum to a mean of 51 instead of 55.
    const double plain = 40 * (5 - e) * (5 - e) / e + 15 * (4 - e) * (4 - e) / e + e;
    // Counts this even (1.2897...) are rare: nearly every fair history is less even.
    VerifyTestLine(lines[0], QStringLiteral("main"), plain * 55 / 51, 55, 1.0, 9999, 1e-3);
    // Σ(O−1)² = 25 + 25, in the middle of fair histories' statistics.
    VerifyTestLine(lines[1], QStringLiteral("bonus"), 50.0, 51, 0.513358232549117, 9999, 0.05);

    // From 260 drawings every expected count is five or more: the chi-square p.
    writeHistory(test::RandomDrawings(260, 3));
    const QStringList large = run({QStringLiteral("fairness")}).lines();
    QCOMPARE(large.size(), 2);
    // Three tabs make four fields: the missing fifth, the number of simulated histories, shows
    // that the p-value was not simulated.
    QCOMPARE(large[0].count(QLatin1Char('\t')), 3);
    QCOMPARE(large[1].count(QLatin1Char('\t')), 3);

    // One drawing: nothing to test. A p too small for a double is a bound, not 0.
    writeHistory({Drawing("2005-01-04", 1, 2, 3, 4, 5, 6)});
    QCOMPARE(run({QStringLiteral("fairness")}).lines(),
             QStringList({QStringLiteral("main\ttoo few drawings to test"),
                          QStringLiteral("bonus\ttoo few drawings to test")}));
    // Five numbers are drawn 300 times and the other 51 never, which gives a plain sum of 15,300
    // and a scaled statistic of 16,500 on 55 degrees of freedom. Its p-value is far below the
    // smallest double.
    writeHistory(QList<DrawingRecord>(300, Drawing("2005-01-07", 1, 2, 3, 4, 5, 1)));
    const QStringList same = run({QStringLiteral("fairness")}).lines();
    QVERIFY2(same.value(0).endsWith(QLatin1String("\t55\t<1e-300")), qPrintable(same.value(0)));
}

void TestAnalysisCli::rowsOthersRefuse()
{
    // A main number drawn twice and a Lumo Ball out of range: left out as a
    // history load leaves them out, and the message names the count and the
    // first reason.
    QList<DrawingRecord> rows = test::RandomDrawings(120, 6);
    // This row goes in among good ones, so the total of 120 checked at the end also shows that the
    // good rows after it are still read.
    rows.insert(5, Drawing("2003-02-25", 7, 7, 8, 9, 10, 3));
    rows.append(Drawing("2004-03-05", 1, 2, 3, 4, 5, 60));
    writeHistory(rows);
    // Each command that reads the history has to give the same warning, so a script sees it
    // whichever one it runs.
    for (const char* line :
         {"fairness", "ticket 1 2 3 4 5 6", "backtest --method quick --seed 1", "history"}) {
        const Outcome outcome = run(Args(line));
        QVERIFY2(outcome.err.contains(QLatin1String("2 drawing(s)")) &&
                     outcome.err.contains(QLatin1String("the first of them dated 2/25/2003 (a main number "
                                                        "drawn twice)")),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(line), outcome.err)));
    }
    const Outcome ticket = run(Args("ticket 1 2 3 4 5 6"));
    qint64 drawings = 0;
    // Each drawing counts under exactly one outcome, so the third fields add up to the number of
    // drawings used: 120 of the 122 rows. The hit lines are skipped, since they would count
    // drawings a second time.
    for (const QString& outcomeLine : ticket.lines()) {
        if (outcomeLine.startsWith(QLatin1String("outcome\t")))
            drawings += outcomeLine.section(QLatin1Char('\t'), 2, 2).toLongLong();
    }
    QCOMPARE(drawings, 120);
}

void TestAnalysisCli::ticket()
{
    // The rows are out of date order and the last has its main numbers unsorted, so neither the
    // order of the hits nor the matching can lean on the order in the file.
    writeHistory({
        Drawing("2005-01-07", 1, 2, 3, 40, 41, 6),    // 3+LB
        Drawing("2005-01-04", 1, 2, 3, 4, 5, 6),      // 5+LB
        Drawing("2005-01-11", 1, 2, 30, 40, 41, 9),   // 2
        Drawing("2005-01-14", 10, 20, 30, 40, 50, 6), // 0+LB
        Drawing("2005-01-18", 5, 4, 3, 2, 50, 1),     // 4
    });
    // The ticket's main numbers are given in reverse and must still match 1 2 3 4 5 in full. For
    // the expected column, take outcome 2: 5 × 10 × 20,825 / 3,819,816 × 51/52 = 0.267. The
    // drawing of 2005-01-11 is counted there but gets no hit line, and the hits run from the
    // newest to the oldest.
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
    // Messages are compared letter by letter, spaces included: this one has a single space after
    // the colon, those for balls 1 and 3 have two.
    QTest::newRow("ball 5 zero") << Args("ticket 1 2 3 4 0 6")
                                 << QStringLiteral("Ball # 5: Only Numbers from 1 - 56 are allowed!");
    QTest::newRow("Lumo Ball 53") << Args("ticket 1 2 3 4 5 53")
                                  << QStringLiteral(
                                         "Lumo Ball: Only Lumo Ball Numbers from 1 - 52 are allowed!");
    // Text that is no number gets the same message as a number out of range, under the position of
    // the ball at fault.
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
    // The history is a good one, so exit code 2 can only come from the ticket.
    writeHistory(CycleDrawings());
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
    // Nothing may reach standard output on an error, or a script reading it would take a part for
    // a result.
    QVERIFY(outcome.out.isEmpty());
}

// Without --db the ticket is read by the rules of the history found: here one
// of five main numbers and two Stars.
void TestAnalysisCli::ticketOfTheDefaultHistorysGame()
{
    const GameRules rules =
        test::Game(QStringLiteral("5/50+2/12"), QStringLiteral("Test Game"), QStringLiteral("Star"));
    const QList<DrawingRecord> drawings = test::FairHistory(rules, 40, 3);
    const QString path = m_dir->filePath(QStringLiteral("NY-Lumo.mdb"));
    // The file is created with its rules before any drawing is appended. The usual helper would
    // not do, because a history without rules of its own is read as Lumoria's.
    QVERIFY(HistoryStore::createHistory(path, GameEras({RuleEra{QDate(2003, 1, 7), rules}})).ok());
    QVERIFY(HistoryStore::forFile(path).appendDrawings(drawings).ok());

    const DrawingRecord& first = drawings.constFirst();
    QStringList arguments{QStringLiteral("ticket")};
    // The order matters: all main numbers first, then the bonus numbers. Here that makes 5 + 2 = 7
    // arguments.
    for (int n : first.main)
        arguments << QString::number(n);
    for (int n : first.bonus)
        arguments << QString::number(n);
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.exitCode, 0);
    // Every drawing falls in one outcome; the first is met in full.
    const GameOutcomes outcomes(rules);
    int total = 0;
    int outcomeLines = 0;
    for (const QString& line : outcome.lines()) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.value(0) != QStringLiteral("outcome"))
            continue;
        ++outcomeLines;
        total += fields.value(2).toInt();
        // Outcome 0 is the full match, and the ticket copies the first drawing, so at least one
        // drawing must fall there.
        if (fields.value(1) == outcomes.name(0))
            QVERIFY(fields.value(2).toInt() >= 1);
    }
    // Outcomes that no drawing met are printed too, with a count of 0, so the number of lines
    // depends on the game alone.
    QCOMPARE(outcomeLines, outcomes.count());
    QCOMPARE(total, int(drawings.size()));

    // Lumoria's six numbers are not a ticket of this game.
    const Outcome six = run(Args("ticket 1 2 3 4 5 6"));
    QCOMPARE(six.exitCode, 2);
    QVERIFY2(six.err.contains(QStringLiteral("needs 7 numbers")), qPrintable(six.err));
    QVERIFY(six.out.isEmpty());
}

void TestAnalysisCli::fairnessOfOtherGames_data()
{
    QTest::addColumn<GameEras>("eras");
    QTest::addColumn<QString>("era");      // --era, empty for the current era
    QTest::addColumn<int>("bonusDegrees"); // -1: no bonus drawn

    // Builds a history's rules from one era that starts on 2003-01-07, the usual case in the rows
    // below.
    const auto one = [](const char* gameShape, const char* bonusName) {
        return GameEras({RuleEra{QDate(2003, 1, 7),
                                 test::Game(QString::fromLatin1(gameShape), QStringLiteral("Test Game"),
                                            QString::fromLatin1(bonusName))}});
    };
    // A same-drum bonus may be any of the 49 numbers: 48 degrees.
    QTest::newRow("6/49+1same") << one("6/49+1same", "Bonus") << QString() << 48;
    // The degrees of freedom follow from the range of 12 Stars, not from how many are drawn: 12 -
    // 1 = 11.
    QTest::newRow("5/50+2/12") << one("5/50+2/12", "Star") << QString() << 11;
    // The two eras differ in range, 39 against 41 numbers, so the main line must show 38 or 40
    // degrees of freedom. A test run on the wrong era or on both together would not fit.
    const GameEras grown({RuleEra{QDate(2003, 1, 7), test::Game(QStringLiteral("5/39"))},
                          RuleEra{QDate(2005, 1, 4), test::Game(QStringLiteral("5/41"))}});
    QTest::newRow("5/39 then 5/41, older era") << grown << QStringLiteral("2003-01-07") << -1;
    QTest::newRow("5/39 then 5/41, current era") << grown << QString() << -1;
}

// One main and one bonus line for the era chosen, with its degrees of freedom
// from the era's ranges and the main statistic worked out here.
void TestAnalysisCli::fairnessOfOtherGames()
{
    QFETCH(GameEras, eras);
    QFETCH(QString, era);
    QFETCH(int, bonusDegrees);
    const QList<DrawingRecord> drawings = test::FairHistory(eras, 520, 9);
    const QString path = m_dir->filePath(QStringLiteral("game.mdb"));
    QVERIFY(HistoryStore::createHistory(path, eras).ok());
    QVERIFY(HistoryStore::forFile(path).appendDrawings(drawings).ok());

    // The --era text is the date an era starts on, while eraIndexOn below finds the era that a
    // drawing's date falls in.
    const int index =
        era.isEmpty() ? eras.currentIndex() : eras.eraIndexFrom(QDate::fromString(era, Qt::ISODate));
    const GameRules& rules = eras.era(index).rules;
    // Indexed by the ball itself, hence one slot more than the highest number.
    QList<int> counts(rules.mainHigh + 1, 0);
    int n = 0;
    for (const DrawingRecord& drawing : drawings) {
        // Drawings of the other era must stay out of both n and the counts, or the expected count
        // would be wrong for this range.
        if (eras.eraIndexOn(drawing.GameDate) != index)
            continue;
        ++n;
        for (int ball : drawing.main)
            ++counts[ball];
    }
    const int range = rules.mainHigh - rules.mainLow + 1;
    // For 5/50 with 520 drawings this is 520 × 5 / 50 = 52 draws per number.
    const double e = double(n) * rules.mainCount / range;
    double plain = 0;
    for (int number = rules.mainLow; number <= rules.mainHigh; ++number)
        plain += (counts[number] - e) * (counts[number] - e) / e;
    // The same correction as in the fairness test, for any game: 49/45 for 5/50 and 48/43 for
    // 6/49. It would divide by zero if every number of the range were drawn each time.
    const double statistic = plain * (range - 1) / (range - rules.mainCount);

    QStringList arguments{QStringLiteral("fairness"), QStringLiteral("--db"), path};
    if (!era.isEmpty())
        arguments << QStringLiteral("--era") << era;
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.exitCode, 0);
    const QStringList lines = outcome.lines();
    QCOMPARE(lines.size(), 2);
    const QStringList main = lines[0].split(QLatin1Char('\t'));
    QCOMPARE(main.size(), 4);
    QCOMPARE(main[0], QStringLiteral("main"));
    QVERIFY2(std::abs(main[1].toDouble() - statistic) <= 5e-5 * statistic, qPrintable(lines[0]));
    QCOMPARE(main[2].toInt(), range - 1);
    // The drawings are generated, so no exact p-value is worked out here; the check is only that
    // it is a probability.
    QVERIFY(main[3].toDouble() >= 0 && main[3].toDouble() <= 1);
    if (bonusDegrees < 0) {
        QCOMPARE(lines[1], QStringLiteral("bonus\tnone drawn"));
    } else {
        const QStringList bonus = lines[1].split(QLatin1Char('\t'));
        QCOMPARE(bonus.value(0), QStringLiteral("bonus"));
        QCOMPARE(bonus.value(2).toInt(), bonusDegrees);
    }
}

void TestAnalysisCli::backtest()
{
    writeHistory(test::RandomDrawings(130, 21));
    const Outcome first = run(Args("backtest --method super --seed 12345 --tickets 3"));
    QCOMPARE(first.exitCode, 0);
    QVERIFY2(first.err.isEmpty(), qPrintable(first.err));
    const QStringList lines = first.lines();
    // One tickets line, twelve outcome lines and the fit line. The fixed positions used below, 1
    // to 12 and 13, rest on this count.
    QCOMPARE(lines.size(), 1 + 12 + 1);                // no seed line: the seed was given
    // The test starts at the 100th drawing and includes it: 130 - 99 = 31 drawings, times 3
    // tickets, is 93.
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
    // fit: statistic, degrees of freedom, the Monte Carlo p and its redraws.
    const QStringList fit = lines[13].split(QLatin1Char('\t'));
    QCOMPARE(fit.size(), 5);
    QCOMPARE(fit[0], QStringLiteral("fit"));
    const int redraws = fit[4].toInt();
    QVERIFY2(redraws >= 199, qPrintable(lines[13]));
    // A Monte Carlo p is (k + 1) / (redraws + 1), with k the redraws at least as extreme. Solving
    // for k must give a whole number: p = 0.05 with 199 redraws gives 0.05 × 200 - 1 = 9. The
    // small slack allows for the rounding of the printed p, and k >= 0 means that p is never 0.
    const double k = fit[3].toDouble() * (redraws + 1) - 1;
    QVERIFY2(std::abs(k - std::round(k)) < 1e-3 && k >= 0, qPrintable(lines[13]));

    // Without a seed the one used is printed first, and repeats the run.
    const Outcome unseeded = run(Args("backtest --method super --tickets 3"));
    QCOMPARE(unseeded.exitCode, 0);
    const QStringList unseededLines = unseeded.lines();
    QVERIFY2(unseededLines.value(0).startsWith(QLatin1String("seed\t")), qPrintable(unseeded.out));
    // The seed is taken as text and handed back unchanged, so no conversion here can alter it.
    const QString seed = unseededLines.value(0).section(QLatin1Char('\t'), 1);
    QCOMPARE(run({QStringLiteral("backtest"), QStringLiteral("--method"), QStringLiteral("super"),
                  QStringLiteral("--tickets"), QStringLiteral("3"), QStringLiteral("--seed"), seed})
                 .lines(),
             unseededLines.mid(1));

    // The same seed gives the same output; another seed other tickets.
    QCOMPARE(run(Args("backtest --method super --seed 12345 --tickets 3")).out, first.out);
    // With 100 tickets for each of the 31 drawings, 3,100 in all, two seeds are very unlikely to
    // end in the same counts by chance.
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

    // The rows of this table look for the option's name in the message, not for its full wording,
    // except for the stray argument.
    QTest::newRow("no method") << Args("backtest") << QStringLiteral("--method");
    QTest::newRow("unknown method") << Args("backtest --method lucky") << QStringLiteral("--method");
    QTest::newRow("no tickets") << Args("backtest --method quick --tickets 0") << QStringLiteral("--tickets");
    QTest::newRow("too many tickets")
        << Args("backtest --method quick --tickets 1001") << QStringLiteral("--tickets");
    QTest::newRow("tickets not a number")
        << Args("backtest --method quick --tickets ten") << QStringLiteral("--tickets");
    QTest::newRow("seed with a sign")
        << Args("backtest --method quick --seed -1") << QStringLiteral("--seed");
    // This is 2 to the power of 64, one more than the largest unsigned 64-bit number, so it must
    // be refused and not wrapped round to 0.
    QTest::newRow("seed beyond 64 bits")
        << Args("backtest --method super --seed 18446744073709551616") << QStringLiteral("--seed");
    QTest::newRow("from not a date") << Args("backtest --method quick --from 2005-13-01")
                                     << QStringLiteral("--from");
    QTest::newRow("from without dashes")
        << Args("backtest --method quick --from 20050101") << QStringLiteral("--from");
    QTest::newRow("a stray argument") << Args("backtest --method quick 10") << QStringLiteral("no arguments");
}

void TestAnalysisCli::badBacktestOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // 120 drawings are enough for a backtest, so exit code 2 can only come from the options.
    writeHistory(test::RandomDrawings(120, 4));
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
    QVERIFY(outcome.out.isEmpty());
}

void TestAnalysisCli::nothingToBacktest_data()
{
    QTest::addColumn<int>("drawings");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // 120 drawings on Tuesdays and Fridays from 2003-01-07: the last on 2004-02-27.
    QTest::newRow("99 drawings") << 99 << Args("backtest --method quick --seed 1")
                                 << QStringLiteral("starts at the 100th drawing");
    // Without a seed a successful run prints the seed first. This row checks that a run with
    // nothing to test ends before that line is written.
    QTest::newRow("99 drawings, no seed")
        << 99 << Args("backtest --method super") << QStringLiteral("starts at the 100th drawing");
    // One drawing is left, and at the default of 10 tickets that is not enough, although the
    // history itself is long enough.
    QTest::newRow("from the last drawing")
        << 120 << Args("backtest --method quick --seed 1 --from 2004-02-27")
        << QStringLiteral("too few for the test");
    QTest::newRow("from after the last drawing") << 120 << Args("backtest --method quick --from 2030-01-01")
                                                 << QStringLiteral("no drawing is dated on or after");
}

void TestAnalysisCli::nothingToBacktest()
{
    QFETCH(int, drawings);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    writeHistory(test::RandomDrawings(drawings, 4));
    const Outcome outcome = run(arguments);
    // The options are valid and the history is the obstacle, which is exit code 1 and not the 2 of
    // a bad option.
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(outcome.err.contains(QLatin1String("Nothing to test")) && outcome.err.contains(message),
             qPrintable(outcome.err));
    QVERIFY2(outcome.out.isEmpty(), qPrintable(outcome.out));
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
    // This writes a history file that exists but has no rows, a case the tool must tell apart from
    // a file that is missing.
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

// The guiless main runs without a display. The moc output has to be included in this file because
// the Q_OBJECT class is declared here and not in a header. The slots defined further down still
// count, as the class declares them above.
QTEST_GUILESS_MAIN(TestAnalysisCli)
#include "test_analysis_cli.moc"

void TestAnalysisCli::eraOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("history") << Args("history");
    QTest::newRow("overdue") << Args("overdue");
    QTest::newRow("fairness") << Args("fairness");
    // A fixed seed here and for pick, so that two runs can be compared word for word.
    QTest::newRow("backtest") << Args("backtest --method super --seed 7");
    QTest::newRow("pick") << Args("pick super --seed 7 --count 3");
}

void TestAnalysisCli::eraOption()
{
    QFETCH(QStringList, arguments);
    // A history without rules of its own has Lumoria's one era, named by its
    // first drawing's date: --era names it or nothing.
    const QList<DrawingRecord> drawings = test::RandomDrawings(150, 12);
    writeHistory(drawings);
    const Outcome plain = run(arguments);
    QCOMPARE(plain.exitCode, 0);
    const Outcome named = run(arguments + QStringList{QStringLiteral("--era"), QStringLiteral("2003-01-07")});
    QCOMPARE(named.exitCode, 0);
    if (arguments.first() == QLatin1String("history") || arguments.first() == QLatin1String("overdue")) {
        // Equal counts rank in the load's random order: compare the counts and dates only.
        const auto counts = [](const QStringList& lines) {
            QStringList kept;
            // Keeps the first field and everything from the third on, leaving out the second: a
            // line of a, b, c, d becomes a, c, d. Sorting then takes away the order of the lines
            // as well.
            for (const QString& line : lines)
                kept << line.section(QLatin1Char('\t'), 0, 0) + line.section(QLatin1Char('\t'), 2);
            kept.sort();
            return kept;
        };
        QCOMPARE(counts(named.lines()), counts(plain.lines()));
    } else {
        QCOMPARE(named.out, plain.out);
    }

    // Three ways to be wrong: a real date on which no era starts, a day that the calendar lacks,
    // and text that is no date. Each must be refused and must not fall back to the current era.
    for (const char* era : {"2003-01-10", "2003-02-30", "first"}) {
        const Outcome refused =
            run(arguments + QStringList{QStringLiteral("--era"), QString::fromLatin1(era)});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY(refused.out.isEmpty());
        QVERIFY2(refused.err.contains(QLatin1String("era")), qPrintable(refused.err));
    }
    const Outcome unknown =
        run(arguments + QStringList{QStringLiteral("--era"), QStringLiteral("2003-01-10")});
    // For a well-formed date that starts no era, the message also has to name the era there is, so
    // the user can see what to type.
    QVERIFY2(unknown.err.contains(QLatin1String("2003-01-07")), qPrintable(unknown.err));
}
