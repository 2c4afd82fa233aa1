// The simulation engine and its kernels: whole blocks, exact sums,
// uniform counts, five distinct numbers per game, stop/continue/restart/pause,
// the maximum, determinism and a prompt end. No timing assertions.

#include "domain/RandomSource.h"
#include "simulator/SimulationEngine.h"
#include "simulator/SimulationKernel.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <memory>
#include <set>

using namespace lumo;
using namespace lumo::simulation;

namespace {

// Tests the simulation from the bottom up: one game from one 64-bit word, then blocks of a
// thousand games on each kernel, then the engine with its worker threads. Hand-built words steer
// DrawGame into chosen redraws, and the portable kernel is the reference for the vector ones. The
// engine tests start, stop, pause and restart runs and check after each step that the counts fit
// the number of games. A RandomSource with a fixed seed is passed to each engine and outlives it,
// so runs can be repeated and compared.
__extension__ typedef unsigned __int128 Wide;

// A generator word whose chained multiply-shift gives exactly these eight
// digits (first attempts 1..5, bonus, spare 1, spare 2; digit = number - 1)
// and passes the rejection step.
std::uint64_t WordForDigits(const std::array<int, ChainLength>& digits)
{
    // Packs the digits into one mixed-radix number, the first digit weighing most: with a range of
    // 56, digits 1 then 2 give 1 * 56 + 2 = 58. Each digit must be below its own range, or it
    // carries into the one before it.
    Wide value = 0;
    for (int i = 0; i < ChainLength; ++i)
        value = value * ChainRanges[static_cast<std::size_t>(i)] +
                static_cast<Wide>(digits[static_cast<std::size_t>(i)]);
    // With N for ChainProduct, the word must make word * N have the packed value as its upper 64
    // bits. Rounding the division up gets there, and the extra 1 adds another N to the lower bits,
    // which lifts them clear of the rejection limit, a remainder modulo N.
    const Wide scaled = value << 64;
    const Wide word = (scaled + ChainProduct - 1) / ChainProduct + 1; // rest in [N, 2N): never rejected
    return static_cast<std::uint64_t>(word);
}

// Adds in 64 bits whatever the table's element type; the main counts of a run at the default
// maximum come to more than ten thousand million, far beyond 32 bits.
qint64 Sum(const auto& table)
{
    qint64 total = 0;
    for (qint64 count : table)
        total += count;
    return total;
}

// Main and bonus counts must belong to the same set of games, so a snapshot taken halfway through
// a block would show here. A failed QCOMPARE returns from this helper only: the test is marked
// failed, but its caller goes on.
void VerifySums(const SimulationCounts& counts)
{
    QCOMPARE(Sum(counts.main), 5 * counts.games);
    QCOMPARE(Sum(counts.bonus), counts.games);
}

// Plays the given blocks into one fresh tally. A block depends only on the seed and its own
// number, which lets callers compare single blocks between kernels.
Tally PlayBlocks(Kernel kernel, std::uint64_t seed, const std::vector<std::uint64_t>& blocks)
{
    auto tally = std::make_unique<Tally>();
    const BlockFunction play = BlockKernel(kernel);
    for (std::uint64_t block : blocks)
        play(seed, block, *tally);
    // Comes once, after the last block and before anyone reads the counts.
    tally->settle();
    return *tally;
}

// Waits (processing events) until the engine has played at least `games`.
bool WaitForGames(const SimulationEngine& engine, qint64 games)
{
    // The limit of a minute only keeps a stuck engine from hanging the test. The count is read
    // once more after the loop, so games that arrive at the last moment still pass.
    QDeadlineTimer deadline(60000);
    while (engine.games() < games && !deadline.hasExpired())
        QTest::qWait(1);
    return engine.games() >= games;
}

// A thread count of 0 does not mean no workers: tests pass it and still expect the run to finish.
SimulationOptions Options(int threads, qint64 maximum = SimulationOptions::MaximumGames)
{
    SimulationOptions options;
    options.threads = threads;
    options.maximumGames = maximum;
    return options;
}

} // namespace

class TestSimulationEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Slots run in the order declared here, and a _data slot feeds the test that bears its name
    // without the suffix.
    void drawGameFollowsTheRedrawRule_data();
    void drawGameFollowsTheRedrawRule();
    void drawGameFallsBackToTheOverflowStream();
    void drawGameRejectsBiasedWords();
    void drawGameAlwaysGivesFiveDistinct();
    void blockSumsAreExact();
    void partialBlockOfAThousandIsTheBlock();
    void kernelsAgreeWithThePortableOne_data();
    void kernelsAgreeWithThePortableOne();
    void countsAreUniform();
    void runEndsAtExactlyTheMaximum_data();
    void runEndsAtExactlyTheMaximum();
    void maximumSignalReachesTheOwnerThread();
    void stopLandsOnAMultipleOfAThousand();
    void continueKeepsTheCounts();
    void restartClearsTheCounts();
    void pauseHaltsProgress();
    void sameSeedGivesSameCounts();
    void destroyingDuringARunReturns();
    void defaultsAreTheEnginesOwn();
};

void TestSimulationEngine::drawGameFollowsTheRedrawRule_data()
{
    QTest::addColumn<QList<int>>("digits");       // eight chained draws, numbers - 1
    QTest::addColumn<QList<int>>("expectedMain"); // numbers in position order
    QTest::addColumn<int>("expectedBonus");
    QTest::addColumn<int>("expectedRedraws");

    QTest::newRow("distinct first attempts")
        << QList<int>{0, 1, 2, 3, 4, 7, 10, 11} << QList<int>{1, 2, 3, 4, 5} << 8 << 0;
    QTest::newRow("highest numbers") << QList<int>{55, 54, 53, 52, 51, 51, 0, 1}
                                     << QList<int>{56, 55, 54, 53, 52} << 52 << 0;
    // Numbers 6, 6, 7, 8, 9: position 2 repeats the 6 and takes spare 1, digit 20, which is number
    // 21. The sixth digit is the bonus and is never used as a spare.
    QTest::newRow("one duplicate takes the first spare")
        << QList<int>{5, 5, 6, 7, 8, 0, 20, 21} << QList<int>{6, 21, 7, 8, 9} << 1 << 1;
    QTest::newRow("two duplicates take both spares")
        << QList<int>{5, 5, 5, 7, 8, 51, 20, 21} << QList<int>{6, 21, 22, 8, 9} << 52 << 2;
    // Position 2 repeats the 6, spare 1 is a 6 again, and spare 2 gives 31. The refused spare
    // counts as a redraw too, hence 2.
    QTest::newRow("a spare already drawn is drawn again")
        << QList<int>{5, 5, 6, 7, 8, 1, 5, 30} << QList<int>{6, 31, 7, 8, 9} << 2 << 2;
    // First attempts are 2, 3, 3, 10, 11. Position 3 takes spare 1, a 10, because position 4 has
    // not been settled yet; position 4 then finds its own 10 taken and moves on to spare 2, number
    // 41. Redrawing only after all first attempts were compared would give another result.
    QTest::newRow("a spare taken by a later position's first attempt")
        << QList<int>{1, 2, 2, 9, 10, 3, 9, 40} << QList<int>{2, 3, 10, 41, 11} << 4 << 2;
    // The bonus has its own drum, so a 20 among the main numbers does not cause a redraw.
    QTest::newRow("bonus equal to a main number")
        << QList<int>{9, 19, 29, 39, 49, 19, 0, 0} << QList<int>{10, 20, 30, 40, 50} << 20 << 0;
}

void TestSimulationEngine::drawGameFollowsTheRedrawRule()
{
    QFETCH(QList<int>, digits);
    QFETCH(QList<int>, expectedMain);
    QFETCH(int, expectedBonus);
    QFETCH(int, expectedRedraws);

    std::array<int, ChainLength> chain{};
    std::copy(digits.begin(), digits.end(), chain.begin());
    // DrawGame takes this state by reference and advances it when it needs more draws, so an
    // unchanged value proves that the word alone was enough.
    std::uint64_t overflow = 12345;
    const std::uint64_t overflowBefore = overflow;
    const GameDraw game = DrawGame(WordForDigits(chain), overflow);
    QVERIFY(!game.rejected);
    QCOMPARE(QList<int>(game.main.begin(), game.main.end()), expectedMain);
    QCOMPARE(game.bonus, expectedBonus);
    QCOMPARE(game.redraws, expectedRedraws);
    QCOMPARE(overflow, overflowBefore); // the spares sufficed
}

void TestSimulationEngine::drawGameFallsBackToTheOverflowStream()
{
    // Every draw is number 1: position 1 keeps it, each later one needs redraws
    // beyond the two spares, from the overflow stream.
    std::uint64_t overflow = 777;
    const GameDraw game = DrawGame(WordForDigits({0, 0, 0, 0, 0, 0, 0, 0}), overflow);
    QVERIFY(!game.rejected);
    QCOMPARE(game.main[0], 1);
    QCOMPARE(game.bonus, 1);
    // Position 2 uses up both spares and at least one overflow draw, and positions 3, 4 and 5 need
    // at least one each: 3 + 3 = 6. The upper end is open, since an overflow draw may itself be a
    // duplicate.
    QVERIFY(game.redraws >= 6);
    QVERIFY(overflow != 777);
    const std::set<int> distinct(game.main.begin(), game.main.end());
    QCOMPARE(distinct.size(), std::size_t{5});
    for (int number : game.main)
        QVERIFY(number >= 1 && number <= 56);
}

void TestSimulationEngine::drawGameRejectsBiasedWords()
{
    // With a limit of 0 no word could be rejected, and the check on word 0 below would mean
    // nothing.
    QVERIFY(ChainRejectBelow > 0);
    // Word 0 leaves a final rest of 0, below 2^64 mod N: the game comes from the
    // overflow stream.
    std::uint64_t overflow = 99;
    const GameDraw game = DrawGame(0, overflow);
    QVERIFY(game.rejected);
    QVERIFY(overflow != 99);
    const std::set<int> distinct(game.main.begin(), game.main.end());
    QCOMPARE(distinct.size(), std::size_t{5});
    QVERIFY(game.bonus >= 1 && game.bonus <= 52);
}

void TestSimulationEngine::drawGameAlwaysGivesFiveDistinct()
{
    RandomSource random(20240601);
    std::uint64_t overflow = random.nextSeed();
    int redrawn = 0;
    for (int i = 0; i < 200000; ++i) {
        const GameDraw game = DrawGame(random.nextSeed(), overflow);
        // One bit per number drawn; the highest number, 56, fits in the 64-bit mask.
        std::uint64_t seen = 0;
        for (int number : game.main) {
            QVERIFY(number >= 1 && number <= 56);
            QVERIFY(((seen >> number) & 1U) == 0);
            seen |= std::uint64_t{1} << number;
        }
        QVERIFY(game.bonus >= 1 && game.bonus <= 52);
        redrawn += game.redraws > 0 ? 1 : 0;
    }
    // About 17% of games have a duplicate to redraw.
    QVERIFY(redrawn > 30000 && redrawn < 38000);
}

void TestSimulationEngine::blockSumsAreExact()
{
    for (Kernel kernel : {Kernel::Portable, Kernel::Avx2, Kernel::Avx512}) {
        if (!KernelAvailable(kernel))
            continue;
        // Three neighbouring blocks and a distant one share a tally, so the sums also show that a
        // later block adds to the counts and does not replace them: 20,000 main numbers and 4,000
        // bonuses.
        const Tally tally = PlayBlocks(kernel, 5, {0, 1, 2, 1000000});
        std::uint64_t main = 0, bonus = 0;
        for (auto count : tally.main)
            main += count;
        for (auto count : tally.bonus)
            bonus += count;
        QCOMPARE(main, std::uint64_t{4 * 5 * 1000});
        QCOMPARE(bonus, std::uint64_t{4 * 1000});
    }
}

void TestSimulationEngine::partialBlockOfAThousandIsTheBlock()
{
    auto partial = std::make_unique<Tally>();
    // The tally is compared without a call to settle, so PlayPartialBlock has to leave its counts
    // ready to read.
    PlayPartialBlock(31, 17, BlockGames, *partial);
    const Tally whole = PlayBlocks(Kernel::Portable, 31, {17});
    QCOMPARE(partial->main, whole.main);
    QCOMPARE(partial->bonus, whole.bonus);

    auto some = std::make_unique<Tally>();
    // The smallest partial block: one game must add five main numbers and no more.
    PlayPartialBlock(31, 17, 1, *some);
    std::uint64_t total = 0;
    for (auto count : some->main)
        total += count;
    QCOMPARE(total, std::uint64_t{5});
}

void TestSimulationEngine::kernelsAgreeWithThePortableOne_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<quint64>("seed");
    for (Kernel kernel : {Kernel::Avx2, Kernel::Avx512}) {
        // The third seed has bits set in both 32-bit halves, so a kernel that lost the upper half
        // would differ from the portable one.
        for (quint64 seed : {quint64{0}, quint64{1}, quint64{0xDEADBEEFCAFEF00DULL}}) {
            const QByteArray name = QByteArray(KernelName(kernel)) + " seed " + QByteArray::number(seed);
            QTest::newRow(name.constData()) << static_cast<int>(kernel) << seed;
        }
    }
}

void TestSimulationEngine::kernelsAgreeWithThePortableOne()
{
    QFETCH(int, kernel);
    QFETCH(quint64, seed);
    const auto vector = static_cast<Kernel>(kernel);
    // Skips only this row; the rows of a kernel that the processor does run are still tested.
    if (!KernelAvailable(vector))
        QSKIP("This processor does not run the kernel.");
    std::vector<std::uint64_t> blocks;
    for (std::uint64_t block = 0; block < 300; ++block)
        blocks.push_back(block);
    // Counting blocks of 1000 games from 0, these two lie at the end of the default maximum of
    // 2,100,000,001: the last whole block, and the one that holds the final single game.
    blocks.push_back(2099999);
    blocks.push_back(2100000);
    // Block by block, so that a difference names its block.
    for (std::uint64_t block : blocks) {
        const Tally expected = PlayBlocks(Kernel::Portable, seed, {block});
        const Tally actual = PlayBlocks(vector, seed, {block});
        if (actual.main != expected.main || actual.bonus != expected.bonus)
            QFAIL(qPrintable(QStringLiteral("block %1 differs").arg(block)));
    }
}

void TestSimulationEngine::countsAreUniform()
{
    // 20,000,001 games from a fixed seed. Each game draws 5 of the 56 main
    // numbers without replacement, so sum (O - E)^2 / E over the main numbers
    // is (56 - 5) / 55 times a chi-square with 55 degrees of freedom; the bonus
    // counts are multinomial, 51 degrees of freedom. Critical values at
    // p = 0.001 (upper) and 0.999 (lower, too-good-to-be-true).
    RandomSource random(424242);
    // 20,000,001 games are 20,000 whole blocks and one game more, so the partial block at the end
    // is part of the sample.
    SimulationEngine engine(random, Options(0, 20'000'001));
    QVERIFY(engine.start());
    QVERIFY(engine.waitUntilIdle());
    const SimulationCounts counts = engine.counts();
    QCOMPARE(counts.games, qint64{20'000'001});
    VerifySums(counts);

    // Each main number is expected 100,000,005 / 56 = 1,785,714.375 times. The loop must meet 56
    // counts and no unused slot, since a single zero would add the whole expected value to the
    // statistic.
    const double mainExpected = 5.0 * static_cast<double>(counts.games) / 56.0;
    double mainStatistic = 0;
    for (qint64 count : counts.main)
        mainStatistic += (static_cast<double>(count) - mainExpected) *
                         (static_cast<double>(count) - mainExpected) / mainExpected;
    // The raw sum averages 51 because five numbers without replacement vary less than independent
    // draws; the factor brings the average to 55, so the usual chi-square limits apply.
    mainStatistic *= 55.0 / 51.0;
    const double bonusExpected = static_cast<double>(counts.games) / 52.0;
    double bonusStatistic = 0;
    for (qint64 count : counts.bonus)
        bonusStatistic += (static_cast<double>(count) - bonusExpected) *
                          (static_cast<double>(count) - bonusExpected) / bonusExpected;
    qInfo("main chi-square %.2f (55 df), bonus chi-square %.2f (51 df)", mainStatistic, bonusStatistic);
    QVERIFY2(mainStatistic < 93.17 && mainStatistic > 28.17, qPrintable(QString::number(mainStatistic)));
    QVERIFY2(bonusStatistic < 87.97 && bonusStatistic > 25.37, qPrintable(QString::number(bonusStatistic)));
}

void TestSimulationEngine::runEndsAtExactlyTheMaximum_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<qint64>("maximum");
    // 5,001 is five whole blocks and one game, so seven threads have more workers than blocks.
    QTest::newRow("5,001 games on 2 threads") << 2 << qint64{5001};
    QTest::newRow("5,001 games on 1 thread") << 1 << qint64{5001};
    QTest::newRow("5,001 games on 7 threads") << 7 << qint64{5001};
    QTest::newRow("one game") << 2 << qint64{1};
    QTest::newRow("999 games") << 3 << qint64{999};
    // Ends exactly on a block boundary, with no partial block to play.
    QTest::newRow("a whole block") << 2 << qint64{1000};
    QTest::newRow("12,345 games") << 4 << qint64{12345};
    QTest::newRow("1,000,001 games") << 0 << qint64{1'000'001};
}

void TestSimulationEngine::runEndsAtExactlyTheMaximum()
{
    QFETCH(int, threads);
    QFETCH(qint64, maximum);
    RandomSource random(7);
    SimulationEngine engine(random, Options(threads, maximum));
    QSignalSpy reached(&engine, &SimulationEngine::maximumReached);
    QVERIFY(!engine.isMaximumReached());
    QVERIFY(engine.start());
    QVERIFY(engine.waitUntilIdle());
    QVERIFY(engine.isMaximumReached());
    QVERIFY(!engine.isRunning());
    QCOMPARE(engine.games(), maximum);
    // Checked directly after waitUntilIdle, so the signal must have been sent by the time that
    // call returns, and only once however many workers took part.
    QCOMPARE(reached.count(), 1);
    QCOMPARE(reached.at(0).at(0).toLongLong(), maximum);
    const SimulationCounts counts = engine.counts();
    QCOMPARE(counts.games, maximum);
    VerifySums(counts);

    // Only a fresh run goes on from the maximum.
    QVERIFY(!engine.start());
    engine.stop();
    QCOMPARE(engine.games(), maximum);
    QCOMPARE(reached.count(), 1);
}

void TestSimulationEngine::maximumSignalReachesTheOwnerThread()
{
    RandomSource random(8);
    SimulationEngine engine(random, Options(2, 3001));
    int received = 0;
    Qt::HANDLE receivedOn = nullptr;
    // The context object this lives in the test's thread, so Qt queues a signal sent from a worker
    // to that thread. Without it the lambda would run on the sending thread.
    connect(&engine, &SimulationEngine::maximumReached, this, [&](qint64 games) {
        QCOMPARE(games, qint64{3001});
        ++received;
        receivedOn = QThread::currentThreadId();
    });
    QVERIFY(engine.start());
    // Runs the event loop while it waits; a queued signal would not arrive without it.
    QTRY_COMPARE(received, 1);
    QCOMPARE(receivedOn, QThread::currentThreadId());
    QVERIFY(engine.isMaximumReached());
}

void TestSimulationEngine::stopLandsOnAMultipleOfAThousand()
{
    RandomSource random(9);
    SimulationEngine engine(random, Options(2));
    for (int attempt = 0; attempt < 5; ++attempt) {
        QVERIFY(engine.start());
        QVERIFY(engine.isRunning());
        // The count carries over from one attempt to the next, so the wait is for one game more
        // than now. A fixed target would be met at once from the second attempt on.
        QVERIFY(WaitForGames(engine, engine.games() + 1));
        // Read while the workers are still running: progress shows whole blocks only.
        QCOMPARE(engine.games() % 1000, qint64{0});
        engine.stop();
        QVERIFY(!engine.isRunning());
        const qint64 games = engine.games();
        QVERIFY(games > 0);
        QCOMPARE(games % 1000, qint64{0});
        const SimulationCounts counts = engine.counts();
        QCOMPARE(counts.games, games);
        VerifySums(counts);
        QTest::qWait(5);
        QCOMPARE(engine.games(), games); // stopped means stopped
    }
}

void TestSimulationEngine::continueKeepsTheCounts()
{
    // Stop part-way, continue to the maximum: the counts are those of one
    // uninterrupted run with the same seed.
    constexpr qint64 maximum = 3'000'001;
    RandomSource random(10);
    SimulationEngine engine(random, Options(2, maximum));
    QVERIFY(engine.start());
    QVERIFY(WaitForGames(engine, 1000));
    engine.stop();
    const SimulationCounts first = engine.counts();
    QVERIFY(first.games > 0);
    VerifySums(first);
    // A fast machine may reach the maximum before stop takes effect. Start would then return
    // false, so the second leg is left out and the remaining checks still hold.
    if (first.games < maximum) {
        QVERIFY(engine.start()); // Continue
        QVERIFY(engine.waitUntilIdle());
    }
    const SimulationCounts second = engine.counts();
    QCOMPARE(second.games, maximum);
    VerifySums(second);
    // No number may lose counts across the stop. Equal totals alone would not show that, as a
    // cleared and replayed run also ends at the maximum.
    for (int n = 1; n <= 56; ++n)
        QVERIFY(second.main[n] >= first.main[n]);
    for (int n = 1; n <= 52; ++n)
        QVERIFY(second.bonus[n] >= first.bonus[n]);

    // A new source with the same seed, because the first has already been drawn from. Three
    // threads against two also shows that the split of the work leaves no trace in the counts.
    RandomSource sameRandom(10);
    SimulationEngine uninterrupted(sameRandom, Options(3, maximum));
    QVERIFY(uninterrupted.start());
    QVERIFY(uninterrupted.waitUntilIdle());
    QVERIFY(uninterrupted.counts().main == second.main);
    QVERIFY(uninterrupted.counts().bonus == second.bonus);
}

void TestSimulationEngine::restartClearsTheCounts()
{
    RandomSource random(11);
    SimulationEngine engine(random, Options(2, 5001));
    QVERIFY(engine.start());
    QVERIFY(engine.waitUntilIdle());
    const SimulationCounts first = engine.counts();
    const quint64 firstSeed = engine.runSeed();
    QCOMPARE(first.games, qint64{5001});

    // Restart needs no start after it: it clears the counts, takes a new seed and sets the run
    // going.
    engine.restart();
    QVERIFY(engine.waitUntilIdle());
    QVERIFY(engine.runSeed() != firstSeed);
    const SimulationCounts second = engine.counts();
    QCOMPARE(second.games, qint64{5001}); // not 10,002: cleared, then a whole new run
    VerifySums(second);
    QVERIFY(second.main != first.main);

    // A restart in the middle of a long run clears it as well.
    RandomSource other(12);
    SimulationEngine longRun(other, Options(2));
    QVERIFY(longRun.start());
    QVERIFY(WaitForGames(longRun, 50000));
    longRun.stop();
    const quint64 longSeed = longRun.runSeed();
    longRun.restart();
    // Stop may come before the new run has finished a block, so 0 games is a valid result here and
    // no minimum is asked for.
    longRun.stop();
    QVERIFY(longRun.runSeed() != longSeed);
    QCOMPARE(longRun.games() % 1000, qint64{0});
    VerifySums(longRun.counts());
    QCOMPARE(longRun.counts().games, longRun.games());
}

void TestSimulationEngine::pauseHaltsProgress()
{
    RandomSource random(13);
    SimulationEngine engine(random, Options(2));
    QVERIFY(engine.start());
    QVERIFY(WaitForGames(engine, 1000));
    engine.pause();
    QVERIFY(engine.isPaused());
    QVERIFY(!engine.isRunning());
    // Read as soon as pause returns and compared again 50 ms later, so blocks still being played
    // must be counted before pause comes back.
    const qint64 paused = engine.games();
    QCOMPARE(paused % 1000, qint64{0});
    QCOMPARE(engine.counts().games, paused);
    VerifySums(engine.counts());
    QTest::qWait(50);
    QCOMPARE(engine.games(), paused);
    QVERIFY(!engine.start()); // Start does not end a pause; resume does

    engine.resume();
    QVERIFY(engine.isRunning());
    // The target lies above the paused count, so it proves that resume brought new games.
    QVERIFY(WaitForGames(engine, paused + 1000));
    engine.stop();
    QVERIFY(!engine.isPaused());
    VerifySums(engine.counts());

    // A stop during a pause ends the run there.
    QVERIFY(engine.start());
    engine.pause();
    engine.stop();
    QVERIFY(!engine.isPaused());
    QVERIFY(!engine.isRunning());
}

void TestSimulationEngine::sameSeedGivesSameCounts()
{
    constexpr qint64 maximum = 250'001;
    SimulationCounts reference;
    // One thread comes first because it fills the reference for the others. Each pass makes its
    // own source from the same seed; a shared one would give each engine a different run seed.
    for (int threads : {1, 2, 5}) {
        RandomSource random(2026);
        SimulationEngine engine(random, Options(threads, maximum));
        QVERIFY(engine.start());
        QVERIFY(engine.waitUntilIdle());
        const SimulationCounts counts = engine.counts();
        QCOMPARE(counts.games, maximum);
        if (threads == 1) {
            reference = counts;
            continue;
        }
        QVERIFY(counts.main == reference.main);
        QVERIFY(counts.bonus == reference.bonus);
    }
    // Another seed, other counts.
    RandomSource random(2027);
    SimulationEngine engine(random, Options(2, maximum));
    QVERIFY(engine.start());
    QVERIFY(engine.waitUntilIdle());
    QVERIFY(engine.counts().main != reference.main);

    // And the portable kernel gives the same counts as the fastest one.
    RandomSource again(2026);
    // The engines above keep the default choice of kernel; only this one is set to the portable
    // code.
    SimulationOptions portable = Options(2, maximum);
    portable.kernel = Kernel::Portable;
    SimulationEngine plain(again, portable);
    QCOMPARE(plain.kernel(), Kernel::Portable);
    QVERIFY(plain.start());
    QVERIFY(plain.waitUntilIdle());
    QVERIFY(plain.counts().main == reference.main);
    QVERIFY(plain.counts().bonus == reference.bonus);
}

void TestSimulationEngine::destroyingDuringARunReturns()
{
    // Declared outside the inner blocks so that it outlives each engine. A worker that never left
    // would show as a hang here, not as a failed check.
    RandomSource random(14);
    {
        auto engine = std::make_unique<SimulationEngine>(random, Options(0));
        QVERIFY(engine->start());
        QVERIFY(WaitForGames(*engine, 1000));
        engine.reset(); // must return: the workers finish their block and leave
    }
    {
        auto engine = std::make_unique<SimulationEngine>(random, Options(2));
        QVERIFY(engine->start());
        // Destroyed while paused: the engine has to end without a resume or a stop first.
        engine->pause();
        engine.reset();
    }
    {
        auto engine = std::make_unique<SimulationEngine>(random, Options(2));
        engine.reset(); // never started: no threads
    }
    {
        auto engine = std::make_unique<SimulationEngine>(random, Options(3));
        QVERIFY(engine->start());
        engine.reset(); // at once, perhaps before a worker has woken
    }
}

void TestSimulationEngine::defaultsAreTheEnginesOwn()
{
    RandomSource random(15);
    SimulationEngine engine(random);
    QCOMPARE(engine.maximumGames(), qint64{2'100'000'001});
    QVERIFY(engine.threadCount() >= 1);
    QCOMPARE(engine.games(), qint64{0});
    QCOMPARE(engine.counts().games, qint64{0});
    QVERIFY(!engine.isRunning());
    QVERIFY(!engine.isPaused());
    QVERIFY(!engine.isMaximumReached());
    // Before the first start the run seed reads 0; the seed is chosen when a run begins.
    QCOMPARE(engine.runSeed(), quint64{0});
    engine.stop(); // harmless before any start
    // Pause and resume without a run must not start one or leave the engine paused.
    engine.pause();
    engine.resume();
    QVERIFY(!engine.isRunning());
    QVERIFY(KernelAvailable(engine.kernel()));
}

// Gives the tests a QCoreApplication, which the queued signal and qWait need, without a display.
// The moc include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSimulationEngine)
#include "test_simulation_engine.moc"
