// The simulator for any game's rules: the logical game of the shape kernels
// (redraws, same-drum and two separate-drum bonus numbers), the vector kernels
// against the portable one, the engine's counts and their uniformity across
// seeds. Expected figures are worked out here from the rules.

#include "domain/RandomSource.h"
#include "simulator/SimulationEngine.h"
#include "simulator/SimulationKernel.h"

#include <QTest>
#include <cmath>
#include <memory>
#include <set>

using namespace lumo;
using namespace lumo::simulation;

namespace {

__extension__ typedef unsigned __int128 Wide;

GameRules Rules(const char* shape)
{
    GameRules rules;
    const QString problem = ReadGameShape(QString::fromLatin1(shape), rules);
    if (!problem.isEmpty())
        qFatal("bad test shape %s: %s", shape, qPrintable(problem));
    return rules;
}

// A generator word whose chained multiply-shift under the plan gives exactly
// these digits and passes the rejection step.
std::uint64_t WordForDigits(const ShapePlan& plan, const QList<int>& digits)
{
    Q_ASSERT(digits.size() == plan.chainLength);
    Wide value = 0;
    for (int i = 0; i < plan.chainLength; ++i)
        value = value * plan.ranges[static_cast<std::size_t>(i)] + static_cast<Wide>(digits.at(i));
    const Wide word = ((value << 64) + plan.product - 1) / plan.product + 1; // rest in [N, 2N)
    return static_cast<std::uint64_t>(word);
}

std::unique_ptr<ShapeTally> PlayShapeBlocks(Kernel kernel, const ShapePlan& plan, std::uint64_t seed,
                                            std::uint64_t firstBlock, int blocks)
{
    auto tally = std::make_unique<ShapeTally>();
    const ShapeBlockFunction play = ShapeBlockKernel(kernel, plan);
    for (int i = 0; i < blocks; ++i)
        play(plan, seed, firstBlock + static_cast<std::uint64_t>(i), *tally);
    tally->settle();
    return tally;
}

SimulationCounts Run(const GameRules& rules, quint64 seed, qint64 games, int threads,
                     Kernel kernel = Kernel::Auto)
{
    RandomSource random(seed);
    SimulationOptions options;
    options.threads = threads;
    options.maximumGames = games;
    options.rules = rules;
    options.kernel = kernel;
    SimulationEngine engine(random, options);
    if (!engine.start() || !engine.waitUntilIdle())
        qFatal("the run did not end");
    return engine.counts();
}

qint64 Sum(const NumberCounts& counts)
{
    qint64 total = 0;
    for (qint64 count : counts)
        total += count;
    return total;
}

// Pearson's statistic for counts of `drawn` distinct numbers per game out of
// `range` equally likely ones, scaled so that it is a chi-square with range - 1
// degrees of freedom: drawing without replacement makes the counts vary less,
// by the factor (range - drawn) / (range - 1).
double UniformityStatistic(const NumberCounts& counts, qint64 games, int drawn)
{
    const int range = counts.size();
    const double expected = static_cast<double>(drawn) * static_cast<double>(games) / range;
    double statistic = 0;
    for (qint64 count : counts)
        statistic +=
            (static_cast<double>(count) - expected) * (static_cast<double>(count) - expected) / expected;
    return statistic * (range - 1) / (range - drawn);
}

// The upper 5 % point of a chi-square with k degrees of freedom (Wilson and
// Hilferty's cube-root normal approximation, within 0.5 % for k >= 10).
double ChiSquareUpper5(int k)
{
    const double z = 1.6448536269514722;
    const double v = 2.0 / (9.0 * k);
    return k * std::pow(1.0 - v + z * std::sqrt(v), 3.0);
}

} // namespace

class TestSimulationShapes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void planFollowsTheRules_data();
    void planFollowsTheRules();
    void redrawRule_data();
    void redrawRule();
    void overflowStreamTakesOverFromTheSpares();
    void everyDrawingKeepsTheRules_data();
    void everyDrawingKeepsTheRules();
    void vectorKernelsAgreeWithThePortableOne_data();
    void vectorKernelsAgreeWithThePortableOne();
    void engineCountsAddUp_data();
    void engineCountsAddUp();
    void lumoriaUnderOtherNamesIsLumoria();
    void countsAreUniformAcrossSeeds_data();
    void countsAreUniformAcrossSeeds();
};

void TestSimulationShapes::planFollowsTheRules_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("firsts");   // first attempts in the chain
    QTest::addColumn<bool>("chained"); // all of them fit
    QTest::addColumn<bool>("wide");
    QTest::newRow("6/49+1same") << "6/49+1same" << 7 << true << false;
    QTest::newRow("5/50+2/12") << "5/50+2/12" << 7 << true << false;
    QTest::newRow("7/35+1/20") << "7/35+1/20" << 8 << true << false;
    QTest::newRow("5/69+1/26") << "5/69+1/26" << 6 << true << true;
    QTest::newRow("5/0-38") << "5/0-38" << 5 << true << false;
    QTest::newRow("8/0-90+2same") << "8/0-90+2same" << 10 << false << true;
}

void TestSimulationShapes::planFollowsTheRules()
{
    QFETCH(QString, shape);
    QFETCH(int, firsts);
    QFETCH(bool, chained);
    QFETCH(bool, wide);
    const ShapePlan plan = ShapePlan::For(Rules(qPrintable(shape)));
    QCOMPARE(plan.firstDigits, firsts);
    QCOMPARE(plan.chained(), chained);
    QCOMPARE(plan.wide, wide);
    // The chain's product is the product of its ranges, within the limit, and
    // the rejection threshold is 2^64 mod it.
    Wide product = 1;
    for (int i = 0; i < plan.chainLength; ++i)
        product *= plan.ranges[static_cast<std::size_t>(i)];
    QCOMPARE(static_cast<std::uint64_t>(product), plan.product);
    QVERIFY(plan.product <= ShapeChainLimit);
    QCOMPARE(plan.rejectBelow, static_cast<std::uint64_t>((Wide{1} << 64) % product));
}

void TestSimulationShapes::redrawRule_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QList<int>>("digits"); // first attempts, a bonus spare, then the main spares
    QTest::addColumn<QList<int>>("main");
    QTest::addColumn<QList<int>>("bonus");
    QTest::addColumn<int>("redraws");

    // 6/49+1same: seven first attempts, then three spares.
    QTest::newRow("same drum, all distinct") << "6/49+1same" << QList<int>{0, 1, 2, 3, 4, 5, 48, 9, 10, 11}
                                             << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{49} << 0;
    QTest::newRow("same-drum bonus equal to a main takes a spare")
        << "6/49+1same" << QList<int>{0, 1, 2, 3, 4, 5, 3, 20, 21, 22} << QList<int>{1, 2, 3, 4, 5, 6}
        << QList<int>{21} << 1;
    QTest::newRow("a spare in the game is replaced by the next")
        << "6/49+1same" << QList<int>{0, 1, 2, 3, 4, 5, 5, 2, 30, 31} << QList<int>{1, 2, 3, 4, 5, 6}
        << QList<int>{31} << 2;
    QTest::newRow("main duplicates use the spares first")
        << "6/49+1same" << QList<int>{7, 7, 7, 8, 9, 10, 11, 40, 41, 42} << QList<int>{8, 41, 42, 9, 10, 11}
        << QList<int>{12} << 2;
    // 5/50+2/12: five mains, two bonus numbers, the bonus spare, two main spares.
    QTest::newRow("two bonus numbers") << "5/50+2/12" << QList<int>{10, 20, 30, 40, 49, 0, 11, 5, 1, 2}
                                       << QList<int>{11, 21, 31, 41, 50} << QList<int>{1, 12} << 0;
    QTest::newRow("second bonus equal to the first takes its spare")
        << "5/50+2/12" << QList<int>{10, 20, 30, 40, 49, 4, 4, 7, 1, 2} << QList<int>{11, 21, 31, 41, 50}
        << QList<int>{5, 8} << 1;
    QTest::newRow("a bonus may equal a main number")
        << "5/50+2/12" << QList<int>{0, 1, 2, 3, 4, 0, 1, 7, 1, 2} << QList<int>{1, 2, 3, 4, 5}
        << QList<int>{1, 2} << 0;
    // Numbers from 0.
    QTest::newRow("range from 0") << "5/0-38" << QList<int>{0, 38, 0, 1, 2, 9, 9}
                                  << QList<int>{0, 38, 9, 1, 2} << QList<int>{} << 1;
}

void TestSimulationShapes::redrawRule()
{
    QFETCH(QString, shape);
    QFETCH(QList<int>, digits);
    QFETCH(QList<int>, main);
    QFETCH(QList<int>, bonus);
    QFETCH(int, redraws);
    const ShapePlan plan = ShapePlan::For(Rules(qPrintable(shape)));
    // The chain holds the main spares first.
    const QList<int> chain =
        digits.mid(digits.size() - plan.spares) + digits.first(digits.size() - plan.spares);
    std::uint64_t overflow = 4321;
    const ShapeDraw game = DrawShapeGame(plan, WordForDigits(plan, chain), overflow);
    QVERIFY(!game.rejected);
    QCOMPARE(QList<int>(game.main.begin(), game.main.end()), main);
    QCOMPARE(QList<int>(game.bonus.begin(), game.bonus.end()), bonus);
    QCOMPARE(game.redraws, redraws);
    QCOMPARE(overflow, std::uint64_t{4321}); // the chain sufficed
}

void TestSimulationShapes::overflowStreamTakesOverFromTheSpares()
{
    // Every digit 0: position 1 keeps number 1, every later one (the same-drum
    // bonus too) uses up the spares and goes on from the overflow stream.
    const ShapePlan plan = ShapePlan::For(Rules("6/49+1same"));
    std::uint64_t overflow = 2024;
    const ShapeDraw game =
        DrawShapeGame(plan, WordForDigits(plan, QList<int>(plan.chainLength, 0)), overflow);
    QVERIFY(!game.rejected);
    QCOMPARE(game.main.value(0), 1);
    QVERIFY(game.redraws >= 6 + plan.spares);
    QVERIFY(overflow != 2024);
    const std::set<int> numbers{game.main.begin(), game.main.end()};
    QCOMPARE(numbers.size(), std::size_t{6});
    QVERIFY(!numbers.contains(game.bonus.value(0)));

    // A word that fails the rejection step plays from the overflow stream.
    overflow = 2024;
    QVERIFY(plan.rejectBelow > 0);
    const ShapeDraw rejected = DrawShapeGame(plan, 0, overflow);
    QVERIFY(rejected.rejected);
    QVERIFY(overflow != 2024);
    QCOMPARE(rejected.main.size(), 6);
}

void TestSimulationShapes::everyDrawingKeepsTheRules_data()
{
    QTest::addColumn<QString>("shape");
    for (const char* shape :
         {"6/49+1same", "5/50+2/12", "7/35+1/20", "3/10+2/3", "8/0-90+2same", "6/9+2same", "5/69+1/26"})
        QTest::newRow(shape) << QString::fromLatin1(shape);
}

void TestSimulationShapes::everyDrawingKeepsTheRules()
{
    QFETCH(QString, shape);
    const GameRules rules = Rules(qPrintable(shape));
    const ShapePlan plan = ShapePlan::For(rules);
    RandomSource random(97);
    std::uint64_t overflow = random.nextSeed();
    std::uint64_t words[] = {0, ~std::uint64_t{0}}; // the extremes, then random ones
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t word = i < 2 ? words[i] : random.nextSeed();
        const ShapeDraw game = DrawShapeGame(plan, word, overflow);
        QCOMPARE(game.main.size(), rules.mainCount);
        QCOMPARE(game.bonus.size(), rules.bonusCount);
        std::set<int> mains;
        for (int n : game.main) {
            QVERIFY2(rules.isMain(n), qPrintable(QString::number(n)));
            mains.insert(n);
        }
        QCOMPARE(static_cast<int>(mains.size()), rules.mainCount); // no main drawn twice
        std::set<int> bonuses;
        for (int n : game.bonus) {
            QVERIFY2(rules.isBonus(n), qPrintable(QString::number(n)));
            if (rules.bonusDrum == BonusDrum::Same)
                QVERIFY(!mains.contains(n)); // drawn from the balls left
            bonuses.insert(n);
        }
        QCOMPARE(static_cast<int>(bonuses.size()), rules.bonusCount); // two bonus numbers differ
    }
}

void TestSimulationShapes::vectorKernelsAgreeWithThePortableOne_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("kernel");
    for (const char* shape : {"6/49+1same", "5/50+2/12", "7/35+1/20", "5/69+1/26", "6/49", "5/0-38",
                              "6/59+1same", "5/70+2/12", "6/0-64+1same"}) {
        for (Kernel kernel : {Kernel::Avx2, Kernel::Avx512}) {
            const QByteArray name = QByteArray(shape) + ' ' + KernelName(kernel);
            QTest::newRow(name.constData()) << QString::fromLatin1(shape) << static_cast<int>(kernel);
        }
    }
}

void TestSimulationShapes::vectorKernelsAgreeWithThePortableOne()
{
    QFETCH(QString, shape);
    QFETCH(int, kernel);
    const auto vector = static_cast<Kernel>(kernel);
    if (!KernelAvailable(vector))
        QSKIP("This processor does not run the kernel.");
    const ShapePlan plan = ShapePlan::For(Rules(qPrintable(shape)));
    QVERIFY(ShapeKernelCovers(vector, plan)); // the vector kernel itself is what is compared
    for (quint64 seed : {quint64{3}, quint64{0xFEEDFACE12345678ULL}}) {
        for (std::uint64_t block :
             {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{77}, std::uint64_t{2100000}}) {
            const auto expected = PlayShapeBlocks(Kernel::Portable, plan, seed, block * 40, 40);
            const auto actual = PlayShapeBlocks(vector, plan, seed, block * 40, 40);
            if (actual->main != expected->main || actual->bonus != expected->bonus)
                QFAIL(qPrintable(QStringLiteral("blocks from %1 differ, seed %2").arg(block * 40).arg(seed)));
        }
    }
}

void TestSimulationShapes::engineCountsAddUp_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<qint64>("games");
    QTest::addColumn<int>("threads");
    QTest::newRow("6/49+1same, 250,001 games") << "6/49+1same" << qint64{250'001} << 3;
    QTest::newRow("5/50+2/12, 250,001 games") << "5/50+2/12" << qint64{250'001} << 2;
    QTest::newRow("7/35+1/20, 12,345 games") << "7/35+1/20" << qint64{12'345} << 1;
    QTest::newRow("6/49, 999 games") << "6/49" << qint64{999} << 2;
    QTest::newRow("8/0-90+2same, 10,001 games") << "8/0-90+2same" << qint64{10'001} << 2;
    QTest::newRow("5/90+2/70, 3,001 games") << "5/90+2/70" << qint64{3'001} << 2;
}

void TestSimulationShapes::engineCountsAddUp()
{
    QFETCH(QString, shape);
    QFETCH(qint64, games);
    QFETCH(int, threads);
    const GameRules rules = Rules(qPrintable(shape));
    const SimulationCounts counts = Run(rules, 555, games, threads);
    QCOMPARE(counts.games, games);
    QCOMPARE(counts.main.low(), rules.mainLow);
    QCOMPARE(counts.main.high(), rules.mainHigh);
    QCOMPARE(Sum(counts.main), games * rules.mainCount);
    QCOMPARE(counts.bonus.size(), rules.bonusRange());
    if (rules.hasBonus())
        QCOMPARE(counts.bonus.low(), rules.bonusNumberLow());
    QCOMPARE(Sum(counts.bonus), games * rules.bonusCount);

    // The same seed gives the same counts on one thread and on the portable kernel.
    const SimulationCounts alone = Run(rules, 555, games, 1, Kernel::Portable);
    QVERIFY(alone.main == counts.main);
    QVERIFY(alone.bonus == counts.bonus);
}

void TestSimulationShapes::lumoriaUnderOtherNamesIsLumoria()
{
    // The shape decides the game drawn: other names and days play Lumoria's
    // own kernel, with its counts for the seed.
    GameRules renamed = GameRules::Lumoria();
    renamed.gameName = QStringLiteral("Other");
    renamed.bonusName = QStringLiteral("Star");
    renamed.drawDays = DrawDayBit(Qt::Monday);
    const SimulationCounts lumoria = Run(GameRules::Lumoria(), 31, 50'001, 2);
    const SimulationCounts other = Run(renamed, 31, 50'001, 2);
    QCOMPARE(other.main.size(), 56);
    QCOMPARE(other.bonus.size(), 52);
    QVERIFY(other.main == lumoria.main);
    QVERIFY(other.bonus == lumoria.bonus);
    // A Lumoria-sized game of another shape is another game.
    const SimulationCounts wider = Run(Rules("5/56+1/53"), 31, 50'001, 2);
    QCOMPARE(wider.bonus.size(), 53);
    QCOMPARE(Sum(wider.bonus), qint64{50'001});
}

void TestSimulationShapes::countsAreUniformAcrossSeeds_data()
{
    QTest::addColumn<QString>("shape");
    QTest::newRow("6/49+1same") << "6/49+1same";
    QTest::newRow("5/50+2/12") << "5/50+2/12";
    QTest::newRow("7/35+1/20") << "7/35+1/20";
}

void TestSimulationShapes::countsAreUniformAcrossSeeds()
{
    // Each seed's counts tested for uniformity at the 5 % level: a fair
    // simulator fails about 5 % of the seeds, for the main numbers and for the
    // bonus numbers alike (a same-drum bonus is uniform over the whole drum, one
    // per game; two separate-drum ones are two distinct of their range).
    QFETCH(QString, shape);
    const GameRules rules = Rules(qPrintable(shape));
    constexpr int Seeds = 200;
    constexpr qint64 Games = 20'001;
    const double mainCritical = ChiSquareUpper5(rules.mainRange() - 1);
    const double bonusCritical = ChiSquareUpper5(rules.bonusRange() - 1);
    int mainFailures = 0, bonusFailures = 0;
    for (int seed = 1; seed <= Seeds; ++seed) {
        const SimulationCounts counts = Run(rules, static_cast<quint64>(seed) * 7919, Games, 2);
        mainFailures += UniformityStatistic(counts.main, Games, rules.mainCount) > mainCritical ? 1 : 0;
        bonusFailures += UniformityStatistic(counts.bonus, Games, rules.bonusCount) > bonusCritical ? 1 : 0;
    }
    qInfo("%s: %d and %d of %d seeds below p = 0.05", qPrintable(shape), mainFailures, bonusFailures, Seeds);
    // Binomial(200, 0.05): mean 10; 2 or fewer, or 22 or more, has chance below 0.3 %.
    QVERIFY2(mainFailures > 2 && mainFailures < 22, qPrintable(QString::number(mainFailures)));
    QVERIFY2(bonusFailures > 2 && bonusFailures < 22, qPrintable(QString::number(bonusFailures)));
}

QTEST_GUILESS_MAIN(TestSimulationShapes)
#include "test_simulation_shapes.moc"
