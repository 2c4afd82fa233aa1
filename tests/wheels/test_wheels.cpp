// The wheel model, its proof, the bounds, the search, the coverage odds and ticket files.
#include "domain/TicketFile.h"
#include "wheels/CoverageOdds.h"
#include "wheels/WheelBounds.h"
#include "wheels/WheelJob.h"
#include "wheels/WheelProof.h"
#include "wheels/WheelSearch.h"

#include <QRegularExpression>
#include <QTest>
#include <bit>
#include <limits>

namespace lumo {
// For sets of tickets in the tests.
size_t qHash(const NumberSet& set, size_t seed = 0)
{
    // Lets QSet hold number sets, which fullWheel() uses to find repeated tickets. It stands in
    // namespace lumo because QSet finds qHash through the namespace of its argument. Sets that are
    // equal have the same two words and so the same hash.
    return qHashMulti(seed, set.lowWord(), set.highWord());
}
} // namespace lumo

using namespace lumo;

// The macro has to stand at global scope with the full type name, outside the namespaces around
// it. It makes the type one that a test table's column can carry.
Q_DECLARE_METATYPE(lumo::GameRules)
Q_DECLARE_METATYPE(lumo::Pick)

namespace {

// Both ends are included, and a last below the first gives an empty list.
QList<int> Range(int first, int last)
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.append(n);
    return numbers;
}

// The guarantee reads "t if m": when m of the pool's numbers are drawn, some ticket holds at least
// t of them. The rules are left at the request's default, under which a ticket has five mains;
// tests of other games set them afterwards.
WheelRequest Request(QList<int> pool, int t, int m, QList<int> keys = {})
{
    WheelRequest wheelRequest;
    wheelRequest.pool = std::move(pool);
    wheelRequest.guarantee = {t, m};
    wheelRequest.keys = std::move(keys);
    return wheelRequest;
}

// The uncovered m-subsets counted the plain way: every m-subset of the pool
// that holds the keys, against every ticket.
qint64 BruteUncovered(const WheelRequest& wheelRequest, const QList<NumberSet>& tickets)
{
    const NumberSet keys = wheelRequest.keySet();
    qint64 uncovered = 0;
    const int v = static_cast<int>(wheelRequest.pool.size());
    // The callback gets positions from 0 and not numbers, so each one is looked up in the pool.
    // This makes a pool with gaps, such as 2 9 11 23, work like any other.
    ForEachCombination(v, wheelRequest.guarantee.m, [&](const int* idx) {
        NumberSet subset;
        for (int i = 0; i < wheelRequest.guarantee.m; ++i)
            subset.add(wheelRequest.pool[idx[i]]);
        // With keys, the guarantee speaks only of drawings that hold all of them, so other subsets
        // are not counted at all, neither as covered nor as uncovered.
        if ((subset & keys) != keys)
            return;
        // One ticket that shares t numbers is enough; the return leaves the callback and goes on
        // with the next subset.
        for (const NumberSet& ticket : tickets)
            if (subset.countShared(ticket) >= wheelRequest.guarantee.t)
                return;
        ++uncovered;
    });
    return uncovered;
}

// The projective plane of order 4 on 1..21: the lines {d + s mod 21} of the
// difference set {0, 1, 4, 14, 16}. Every pair of points lies on exactly one line.
QList<NumberSet> ProjectivePlane()
{
    QList<NumberSet> lines;
    // The 20 differences between two members of the set give each of 1 to 20 once mod 21, which is
    // why no pair of points lies on two lines. It adds up: 21 lines of 10 pairs are the 210 pairs
    // of 21 points.
    for (int s = 0; s < 21; ++s) {
        NumberSet line;
        // The remainders 0 to 20 are moved up to the numbers 1 to 21. For s = 5 the line is 6, 7,
        // 10, 20 and, wrapped around from 16 + 5 = 21, the number 1.
        for (int d : {0, 1, 4, 14, 16})
            line.add((d + s) % 21 + 1);
        lines.append(line);
    }
    return lines;
}

// A fixed scatter of tickets over the pool, each holding the keys.
QList<NumberSet> Scatter(const WheelRequest& wheelRequest, int count, quint64 seed)
{
    QList<NumberSet> tickets;
    for (int i = 0; i < count; ++i) {
        // The keys are in before anything is drawn, so they take places of the ticket and the loop
        // fills up only the rest.
        NumberSet ticket = wheelRequest.keySet();
        // Adding a number the set already holds does not raise the count, so repeats are simply
        // drawn again. The loop ends only if the pool has at least as many different numbers as a
        // ticket.
        while (ticket.count() < wheelRequest.ticketSize()) {
            // The generator is written out, with unsigned arithmetic that wraps by definition, so
            // a seed gives the same tickets on every platform. The seed runs on from ticket to
            // ticket, and two tickets of a scatter may be equal.
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            // In a generator modulo a power of two the low bits repeat after short periods, so the
            // 31 highest bits choose the number.
            ticket.add(wheelRequest.pool[static_cast<qsizetype>((seed >> 33) % wheelRequest.pool.size())]);
        }
        tickets.append(ticket);
    }
    return tickets;
}

// Builds the rules from a short shape: "6/49+1same" is six of 1 to 49 and one bonus from the same
// drum, "5/50+2/12" has two bonus numbers from a drum of its own, and "5/0-38" starts at 0. The
// bonus is called "Bonus", a name the tests of messages and reports rely on.
GameRules Game(const char* shape)
{
    GameRules rules;
    rules.gameName = QStringLiteral("Test");
    rules.bonusName = QStringLiteral("Bonus");
    const QString problem = ReadGameShape(QString::fromLatin1(shape), rules);
    Q_ASSERT_X(problem.isEmpty(), "Game", qPrintable(problem));
    return rules;
}

// A ticket of any game: its main numbers, then the bonus numbers it picks.
Pick GameTicket(std::initializer_list<int> mains, std::initializer_list<int> bonus = {})
{
    // The numbers stay in the order given, since nothing here sorts them.
    Pick pick;
    for (int n : mains)
        pick.main.push_back(n);
    for (int n : bonus)
        pick.bonus.push_back(n);
    return pick;
}

// The coverage of tickets counted the plain way, drawing by drawing: every
// main combination of the game with every bonus draw it can have (for a
// same-drum bonus, from the balls left), each ticket's outcome from
// GameOutcomes::match, the best one the highest prize (the jackpot above all,
// an equal prize the earlier outcome).
struct PlainCoverage
{
    // Indexed by outcome: the number of drawings in which that outcome is the best any ticket
    // reached. It starts at zero because the counting only adds.
    OutcomeCounts best{};
    // Main combinations times bonus draws, the divisor for the best outcomes and for any prize.
    qint64 drawings = 0;
    // Main combinations alone, the divisor for three or more mains, which no bonus can change.
    qint64 combinations = 0;
    qint64 atLeastThree = 0;
    // Drawings in which at least one ticket is paid, counted once however many tickets win.
    qint64 anyPrize = 0;
};

// Serves as the slow reference for ComputeCoverageOdds. The work is the number of drawings times
// the number of tickets, so it suits small games: 6/14 with a same-drum bonus has C(14,6)·8 =
// 24,024 drawings.
PlainCoverage CountCoverage(const GameRules& rules, const QList<Pick>& tickets, const PrizeTable& prizes)
{
    const GameOutcomes outcomes(rules);
    // The jackpot is outcome 0 and is worth infinity here, whatever the table says. It therefore
    // outranks each entered prize and counts as paid even when no prize is entered.
    const auto worth = [&](int outcome) {
        return outcome == 0 ? std::numeric_limits<double>::infinity()
                            : prizes[static_cast<std::size_t>(outcome)];
    };
    PlainCoverage plain;
    QList<NumberSet> mains;
    QList<NumberSet> bonuses;
    for (const Pick& ticket : tickets) {
        mains.append(NumberSet::of(ticket.main));
        bonuses.append(NumberSet::of(ticket.bonus));
    }
    ForEachCombination(rules.mainRange(), rules.mainCount, [&](const int* idx) {
        NumberSet drawn;
        for (int i = 0; i < rules.mainCount; ++i)
            drawn.add(rules.mainLow + idx[i]);
        ++plain.combinations;
        // Taken before the bonus is looked at and once per main combination, to match the divisor
        // it is given later.
        int most = 0;
        for (const NumberSet& ticket : mains)
            most = std::max(most, ticket.countShared(drawn));
        plain.atLeastThree += most >= 3;
        const auto visit = [&](const NumberSet& bonus) {
            ++plain.drawings;
            // Below 0 means that no ticket has been looked at yet. The first ticket then sets the
            // outcome even if it is worth nothing.
            int outcome = -1;
            bool paid = false;
            for (qsizetype i = 0; i < mains.size(); ++i) {
                const int reached = outcomes.match(mains[i], bonuses[i], drawn, bonus);
                paid = paid || worth(reached) > 0;
                // Of two outcomes with the same prize the lower index wins, so the order of the
                // tickets in the list has no influence on the count.
                if (outcome < 0 || worth(reached) > worth(outcome) ||
                    (worth(reached) == worth(outcome) && reached < outcome))
                    outcome = reached;
            }
            if (outcome >= 0) // no tickets reach no outcome
                ++plain.best[static_cast<std::size_t>(outcome)];
            plain.anyPrize += paid;
        };
        // The balls a bonus can come from: the whole bonus range of a separate drum, or what the
        // main drawing left in a shared one. In 6/14 with a same-drum bonus, eight balls are left.
        QList<int> left;
        if (rules.bonusDrum == BonusDrum::Separate)
            left = Range(rules.bonusLow, rules.bonusHigh);
        for (int n = rules.mainLow; rules.bonusDrum == BonusDrum::Same && n <= rules.mainHigh; ++n)
            if (!drawn.contains(n))
                left.append(n);
        // A game without a bonus has exactly one drawing for each main combination, visited with
        // an empty bonus set.
        if (!rules.hasBonus()) {
            visit(NumberSet());
            return;
        }
        // The order in which bonus balls fall does not matter, so each set of them is one drawing:
        // two of twelve make 66, not 132.
        ForEachCombination(static_cast<int>(left.size()), rules.bonusCount, [&](const int* b) {
            NumberSet bonus;
            for (int i = 0; i < rules.bonusCount; ++i)
                bonus.add(left[b[i]]);
            visit(bonus);
        });
    });
    return plain;
}

// A ticket of the default game, with five mains and one Lumo Ball. The fixed array makes a ticket
// with too many mains a compile error.
Pick Ticket(std::array<int, 5> mains, int ball)
{
    Pick pick;
    pick.main = mains;
    pick.bonus = {ball};
    return pick;
}

} // namespace

// The tests hold no shared state and need no order. Most set a fast result against one reached
// another way: proofs against BruteUncovered(), coverage odds against drawings counted one by one,
// sizes against binomials. The search is judged by the proof and the bounds, so those tests mean
// little while the proof's own tests fail.
class TestWheels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knownCoveringIsProvenAndEveryTicketIsNeeded();
    void proofMatchesPlainCount_data();
    void proofMatchesPlainCount();
    void fullWheel_data();
    void fullWheel();
    void schoenheimBound_data();
    void schoenheimBound();
    void boundsOfWheels();
    void refusals_data();
    void refusals();
    void parsing_data();
    void parsing();
    void searchResultIsProven_data();
    void searchResultIsProven();
    void searchIsDeterministic();
    void searchReachesSmallestKnown_data();
    void searchReachesSmallestKnown();
    void coverageOddsMatchPlainCount_data();
    void coverageOddsMatchPlainCount();
    void coverageOddsOfAnyGame_data();
    void coverageOddsOfAnyGame();
    void coverageOddsOfOneTicketOfAnyGame_data();
    void coverageOddsOfOneTicketOfAnyGame();
    void wheelOfSixNumberTicketsIsACovering();
    void bonusNumbersOfAnyGameInTurn();
    void refusalsOfAnyGame_data();
    void refusalsOfAnyGame();
    void outcomesByPrize();
    void printoutColumnsAlign();
    void coverageOddsOfOneTicket();
    void randomAtLeastThree();
    void ticketFiles_data();
    void ticketFiles();
    void ticketFilesWithoutLumoBall_data();
    void ticketFilesWithoutLumoBall();
};

// A perfect covering is used because the effect of each missing ticket is known exactly, which
// tests the proof in both directions: it must accept the whole plane and find precisely what a gap
// leaves open.
void TestWheels::knownCoveringIsProvenAndEveryTicketIsNeeded()
{
    const WheelRequest wheelRequest = Request(Range(1, 21), 2, 2);
    const QList<NumberSet> plane = ProjectivePlane();
    const WheelProof proof = ProveWheel(wheelRequest, plane);
    // C(21,2) = 210 pairs have to be covered.
    QCOMPARE(proof.subsets, 210);
    QVERIFY(proof.holds());
    QVERIFY(proof.examples.isEmpty());
    // Each pair lies on one line only: without a line, its ten pairs are uncovered.
    for (qsizetype i = 0; i < plane.size(); ++i) {
        QList<NumberSet> fewer = plane;
        fewer.removeAt(i);
        const WheelProof broken = ProveWheel(wheelRequest, fewer);
        QCOMPARE(broken.uncovered, 10);
        // The proof lists ten examples at most, and ten pairs are open here, so the list is
        // complete.
        QCOMPARE(broken.examples.size(), 10);
        // Each example must lie wholly inside the line taken out; a pair with a point outside it
        // is still covered by another line.
        for (const QList<int>& pair : broken.examples)
            QCOMPARE(NumbersSet(pair) & plane[i], NumbersSet(pair));
    }
}

// The rows vary the pool, the guarantee and the number of tickets so that most leave subsets
// uncovered. Pools that do not start at 1, or have gaps, show up a mix of positions and numbers.
void TestWheels::proofMatchesPlainCount_data()
{
    QTest::addColumn<WheelRequest>("wheelRequest");
    QTest::addColumn<int>("tickets");
    QTest::newRow("3 if 3, 12 numbers") << Request(Range(1, 12), 3, 3) << 20;
    QTest::newRow("3 if 4, 14 numbers") << Request(Range(5, 18), 3, 4) << 8;
    QTest::newRow("4 if 5, 13 numbers") << Request(Range(40, 52), 4, 5) << 30;
    QTest::newRow("2 if 5, 20 numbers") << Request(Range(1, 20), 2, 5) << 4;
    QTest::newRow("1 if 1, 9 numbers") << Request(Range(1, 9), 1, 1) << 1;
    // For "5 if 5" a ticket covers only itself. There are C(9,5) = 126 subsets, so 60 tickets
    // leave at least 66 open and the list of examples is full.
    QTest::newRow("5 if 5, 9 numbers") << Request(Range(1, 9), 5, 5) << 60;
    QTest::newRow("3 if 4, key 7") << Request(Range(1, 15), 3, 4, {7}) << 10;
    QTest::newRow("4 if 4, keys 2 9")
        << Request(QList<int>{2, 9, 11, 23, 30, 31, 44, 50, 56}, 4, 4, {2, 9}) << 6;
    // With m = 2 and two keys the pair 3 4 is the only subset to cover. The one ticket holds both
    // keys, so nothing is left open and no example may be given.
    QTest::newRow("2 if 2, two keys") << Request(Range(1, 8), 2, 2, {3, 4}) << 1;
}

void TestWheels::proofMatchesPlainCount()
{
    QFETCH(WheelRequest, wheelRequest);
    QFETCH(int, tickets);
    // Several seeds give each row different scatters, and being fixed they make a failure come
    // back on the next run.
    for (quint64 seed : {1ull, 2ull, 3ull}) {
        const QList<NumberSet> wheel = Scatter(wheelRequest, tickets, seed);
        const WheelProof proof = ProveWheel(wheelRequest, wheel);
        QCOMPARE(proof.uncovered, BruteUncovered(wheelRequest, wheel));
        // The count is complete, but the examples stop at ten; fewer are given only when fewer
        // subsets are open.
        QCOMPARE(proof.examples.size(), std::min<qint64>(proof.uncovered, 10));
        for (const QList<int>& example : proof.examples) {
            QCOMPARE(example.size(), wheelRequest.guarantee.m);
            QCOMPARE(NumbersSet(example) & wheelRequest.keySet(), wheelRequest.keySet());
            // An example must be a real gap: each ticket shares fewer than t numbers with it.
            for (const NumberSet& ticket : wheel)
                QVERIFY(NumbersSet(example).countShared(ticket) < wheelRequest.guarantee.t);
        }
    }
    // Tickets without the keys count only by what they hold.
    const QList<NumberSet> bare =
        Scatter(Request(wheelRequest.pool, wheelRequest.guarantee.t, wheelRequest.guarantee.m), tickets, 9);
    // The wheel is judged by the request with the keys while its tickets were made without them.
    // For rows that have no keys this is just a scatter from another seed.
    QCOMPARE(ProveWheel(wheelRequest, bare).uncovered, BruteUncovered(wheelRequest, bare));
}

// The size depends on the pool, the ticket and the keys, not on the guarantee: 12 numbers give
// C(12,5) = 792 tickets although only "3 if 4" is asked for.
void TestWheels::fullWheel_data()
{
    QTest::addColumn<WheelRequest>("wheelRequest");
    QTest::addColumn<int>("size");
    QTest::newRow("5 numbers") << Request(Range(1, 5), 5, 5) << 1;
    QTest::newRow("10 numbers, 5 if 5") << Request(Range(1, 10), 5, 5) << 252;
    QTest::newRow("12 numbers, 3 if 4") << Request(Range(20, 31), 3, 4) << 792;
    // Two keys leave three places for the other seven numbers: C(7,3) = 35.
    QTest::newRow("9 numbers, two keys") << Request(Range(1, 9), 4, 5, {1, 9}) << 35;
    // Four keys leave one place and four numbers to fill it.
    QTest::newRow("8 numbers, four keys") << Request(Range(1, 8), 5, 5, {1, 2, 3, 4}) << 4;
}

// The size is computed without building the wheel, so the computed figure and the built list are
// both compared with the expected one.
void TestWheels::fullWheel()
{
    QFETCH(WheelRequest, wheelRequest);
    QFETCH(int, size);
    QVERIFY(FullWheelProblem(wheelRequest).isEmpty());
    QCOMPARE(FullWheelSize(wheelRequest), size);
    const QList<NumberSet> wheel = FullWheel(wheelRequest);
    QCOMPARE(wheel.size(), size);
    // Together with the right size, no repeats and tickets drawn from the pool with its keys, this
    // shows that each possible ticket is there exactly once.
    QCOMPARE(QSet<NumberSet>(wheel.begin(), wheel.end()).size(), size);
    for (const NumberSet& ticket : wheel) {
        QCOMPARE(ticket.count(), wheelRequest.ticketSize());
        // Cutting the ticket with the pool leaves it unchanged only if it holds no number from
        // outside.
        QCOMPARE(ticket & wheelRequest.poolSet(), ticket);
        QCOMPARE(ticket & wheelRequest.keySet(), wheelRequest.keySet());
    }
    QVERIFY(ProveWheel(wheelRequest, wheel).holds());
    // Its own "5 if 5" guarantee too: every 5-subset with the keys is a ticket.
    WheelRequest all = wheelRequest;
    all.guarantee = {5, 5};
    QVERIFY(ProveWheel(all, wheel).holds());
    // Without its first ticket the wheel leaves that very 5-subset open, so no ticket of a full
    // wheel can be spared. For the pool of five this also proves that an empty wheel does not
    // hold.
    QVERIFY(!ProveWheel(all, wheel.mid(1)).holds());
}

// The bound is worked from the inside out, rounding up at each step. For C(8,5,3): 6/3 = 2, then
// 7·2/4 = 3.5 gives 4, then 8·4/5 = 6.4 gives 7. Rounding only once at the end would give too low
// a figure.
void TestWheels::schoenheimBound_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("t");
    QTest::addColumn<qint64>("bound");
    QTest::newRow("C(21,5,2)") << 21 << 5 << 2 << qint64(21);
    QTest::newRow("C(25,5,2)") << 25 << 5 << 2 << qint64(30);
    QTest::newRow("C(8,5,3)") << 8 << 5 << 3 << qint64(7);
    QTest::newRow("C(10,5,3)") << 10 << 5 << 3 << qint64(14);
    QTest::newRow("C(11,5,4)") << 11 << 5 << 4 << qint64(66);
    // Here each step is rounded: 9/2 gives 5, 10·5/3 gives 17, 11·17/4 gives 47 and 12·47/5 gives
    // 113.
    QTest::newRow("C(12,5,4)") << 12 << 5 << 4 << qint64(113);
    QTest::newRow("C(10,3,2)") << 10 << 3 << 2 << qint64(17);
    // With t = k a ticket covers only itself, and the bound is the full count C(9,5) = 126.
    QTest::newRow("C(9,5,5)") << 9 << 5 << 5 << qint64(126);
    // Where nothing has to be covered the recursion ends, at one ticket.
    QTest::newRow("t = 0") << 9 << 5 << 0 << qint64(1);
}

void TestWheels::schoenheimBound()
{
    QFETCH(int, v);
    QFETCH(int, k);
    QFETCH(int, t);
    QFETCH(qint64, bound);
    QCOMPARE(SchoenheimBound(v, k, t), bound);
}

void TestWheels::boundsOfWheels()
{
    // The shipped table: every row is k = 5, and no size is below its lower bound.
    QVERIFY(SmallestKnownCoverings().size() >= 20);
    for (const KnownCovering& row : SmallestKnownCoverings()) {
        QCOMPARE(row.k, 5);
        QVERIFY(row.size >= row.lower);
        // A row may carry a better lower bound than the formula gives, but never a worse one.
        QVERIFY(row.lower >= SchoenheimBound(row.v, row.k, row.t));
    }
    QCOMPARE(SmallestKnownCovering(15, 5, 3)->size, 55);
    QVERIFY(SmallestKnownCovering(11, 5, 4)->exact);
    // A covering without a row gives an empty optional, so callers have to test it before they
    // read a size, as the lines above may skip because their rows exist.
    QVERIFY(!SmallestKnownCovering(13, 5, 4));

    const WheelBounds plain = BoundsOf(Request(Range(1, 15), 3, 3));
    // From the formula: 13/3 gives 5, 14·5/4 gives 18 and 15·18/5 = 54. The smallest known size is
    // 55, so the two figures need not meet.
    QCOMPARE(plain.lowerBound, 54);
    QCOMPARE(plain.smallestKnown, 55);
    // One key: the rest is a covering of 2-subsets of 14 numbers by 4-subsets.
    const WheelBounds keyed = BoundsOf(Request(Range(1, 15), 3, 3, {1}));
    // The key fills one place of each ticket and one of each subset, which lowers v, k and t by
    // one: 13/3 gives 5 and 14·5/4 gives 18 tickets.
    QCOMPARE(keyed.lowerBound, SchoenheimBound(14, 4, 2));
    // The table's rows are for k = 5, and the rest of a ticket with a key is a 4-subset.
    QVERIFY(!keyed.smallestKnown);
    // With t below m the wheel is no covering of all t-subsets, so neither the formula nor the
    // table says anything about it.
    const WheelBounds partial = BoundsOf(Request(Range(1, 15), 3, 4));
    QVERIFY(!partial.lowerBound && !partial.smallestKnown);
}

// The first text is for a request that is wrong in itself, and then the search and the full wheel
// must refuse with that same text; their columns stay empty in those rows. They are filled only
// where the request is good and one of the two ways to a wheel is too large.
void TestWheels::refusals_data()
{
    QTest::addColumn<WheelRequest>("wheelRequest");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("searchProblem");
    QTest::addColumn<QString>("fullProblem");
    // The 5 is a good Lumo Ball and the 53 lies one above the range, so the message must name the
    // entry at fault and not the first one.
    WheelRequest ball = Request(Range(1, 10), 3, 3);
    ball.bonusNumbers = {5, 53};
    QTest::newRow("pool of 4") << Request(Range(1, 4), 2, 2) << "holds 4 numbers"
                               << ""
                               << "";
    QTest::newRow("pool entry 57") << Request(QList<int>{1, 2, 3, 4, 57}, 2, 2) << "57 is outside"
                                   << ""
                                   << "";
    QTest::newRow("pool entry 0") << Request(QList<int>{0, 2, 3, 4, 5}, 2, 2) << "0 is outside"
                                  << ""
                                  << "";
    QTest::newRow("repeated pool entry") << Request(QList<int>{1, 2, 3, 4, 4, 6}, 2, 2) << "holds 4 twice"
                                         << ""
                                         << "";
    QTest::newRow("t above m") << Request(Range(1, 10), 4, 3) << "T is 4"
                               << ""
                               << "";
    QTest::newRow("m above 5") << Request(Range(1, 10), 3, 6) << "M is 6"
                               << ""
                               << "";
    QTest::newRow("t of 0") << Request(Range(1, 10), 0, 3) << "T is 0"
                            << ""
                            << "";
    QTest::newRow("key outside the pool") << Request(Range(1, 10), 3, 3, {11}) << "key 11 is not in the pool"
                                          << ""
                                          << "";
    // Five keys would fill a five-number ticket and leave nothing to choose.
    QTest::newRow("five keys") << Request(Range(1, 10), 5, 5, {1, 2, 3, 4, 5}) << "at most 4"
                               << ""
                               << "";
    // No 2-subset can contain three keys, so the guarantee would speak of no drawing at all.
    QTest::newRow("more keys than m") << Request(Range(1, 10), 2, 2, {1, 2, 3}) << "cannot hold every key"
                                      << ""
                                      << "";
    QTest::newRow("Lumo Ball 53") << ball << "Lumo Ball 53"
                                  << ""
                                  << "";
    // One number above the pool a search takes. C(37,5) = 435,897 is also too many tickets for the
    // full wheel, so both refuse, each for its own reason.
    QTest::newRow("pool of 37") << Request(Range(1, 37), 3, 3) << ""
                                << "at most 36"
                                << "435,897 tickets: at most 100,000";
    QTest::newRow("full wheel of 142,506") << Request(Range(1, 30), 3, 3) << ""
                                           << ""
                                           << "142,506 tickets: at most 100,000";
    QTest::newRow("full wheel of 118,755") << Request(Range(1, 29), 3, 3) << ""
                                           << ""
                                           << "118,755 tickets: at most 100,000";
    // The largest pool without keys whose full wheel fits: C(28,5) = 98,280, while the row above,
    // with 29 numbers, is already over 100,000.
    QTest::newRow("full wheel of 98,280") << Request(Range(1, 28), 3, 3) << ""
                                          << ""
                                          << "";
    // The largest pool a search accepts, though its full wheel is refused: the two limits are
    // separate.
    QTest::newRow("pool of 36") << Request(Range(1, 36), 3, 3) << ""
                                << ""
                                << "376,992 tickets: at most 100,000";
}

void TestWheels::refusals()
{
    QFETCH(WheelRequest, wheelRequest);
    QFETCH(QString, problem);
    QFETCH(QString, searchProblem);
    QFETCH(QString, fullProblem);
    // An empty expectation is strict and demands an empty answer. Without that case contains()
    // would accept any text, since each string contains the empty one.
    auto matches = [](const QString& said, const QString& expected) {
        return expected.isEmpty() ? said.isEmpty() : said.contains(expected);
    };
    QVERIFY2(matches(WheelRequestProblem(wheelRequest), problem),
             qPrintable(WheelRequestProblem(wheelRequest)));
    // A fault in the request comes before any limit of the search, and the same order holds for
    // the full wheel below.
    const QString search = problem.isEmpty() ? searchProblem : problem;
    QVERIFY2(matches(SearchProblem(wheelRequest), search), qPrintable(SearchProblem(wheelRequest)));
    const QString full = problem.isEmpty() ? fullProblem : problem;
    QVERIFY2(matches(FullWheelProblem(wheelRequest), full), qPrintable(FullWheelProblem(wheelRequest)));
}

// A refused row has a fault in one field only, so the one error reported must be about that field.
void TestWheels::parsing_data()
{
    QTest::addColumn<QString>("pool");
    QTest::addColumn<QString>("guarantee");
    QTest::addColumn<QString>("lumoBalls");
    QTest::addColumn<QString>("error");
    // The pool mixes commas, blanks and a semicolon and is out of order; the Lumo Balls repeat a
    // number on purpose.
    QTest::newRow("accepted") << "12, 3,7 30;1"
                              << "3/4"
                              << "5,5,52"
                              << "";
    QTest::newRow("guarantee in words") << "1 2 3 4 5"
                                        << "2 if 3"
                                        << "1"
                                        << "";
    QTest::newRow("non-numeric pool entry") << "1,2,x,4,5"
                                            << "3/3"
                                            << "1"
                                            << "\"x\" is not a whole number";
    QTest::newRow("pool entry 60") << "1,2,60,4,5"
                                   << "3/3"
                                   << "1"
                                   << "60 is outside 1 to 56";
    QTest::newRow("repeated pool entry") << "1,2,3,3,5"
                                         << "3/3"
                                         << "1"
                                         << "holds 3 twice";
    QTest::newRow("empty pool") << " "
                                << "3/3"
                                << "1"
                                << "pool is empty";
    QTest::newRow("bad guarantee") << "1,2,3,4,5"
                                   << "3-4"
                                   << "1"
                                   << "form T/M";
    QTest::newRow("Lumo Ball 0") << "1,2,3,4,5"
                                 << "3/3"
                                 << "4,0"
                                 << "0 is outside 1 to 52";
}

void TestWheels::parsing()
{
    QFETCH(QString, pool);
    QFETCH(QString, guarantee);
    QFETCH(QString, lumoBalls);
    QFETCH(QString, error);
    const auto numbers = ParseMainNumbers(pool, QStringLiteral("pool"), GameRules::Lumoria());
    const auto parsedGuarantee = ParseGuarantee(guarantee);
    const auto balls = ParseBonusNumbers(lumoBalls, GameRules::Lumoria());
    // Takes the first error in the order pool, guarantee, Lumo Balls. When all three were read
    // this ends at the error of a good result, which has to be an empty text.
    const QString said = !numbers           ? numbers.error()
                         : !parsedGuarantee ? parsedGuarantee.error()
                                            : balls.error();
    if (error.isEmpty()) {
        QVERIFY2(said.isEmpty(), qPrintable(said));
        QVERIFY(std::is_sorted(numbers->begin(), numbers->end()));
    } else {
        QVERIFY2(said.contains(error), qPrintable(said));
    }
    if (qstrcmp(QTest::currentDataTag(), "accepted") == 0) {
        // The pool comes back sorted, while the Lumo Balls below keep their order and the repeated
        // 5: they are dealt out to the tickets in turn, so a repeat is allowed there and refused
        // in a pool.
        QCOMPARE(*numbers, (QList<int>{1, 3, 7, 12, 30}));
        QCOMPARE(*parsedGuarantee, (Guarantee{3, 4}));
        QCOMPARE(*balls, (QList<int>{5, 5, 52}));
    }
}

// The requests range from one solved by a single ticket to one at the limit of 36 numbers, with
// and without keys.
void TestWheels::searchResultIsProven_data()
{
    QTest::addColumn<WheelRequest>("wheelRequest");
    QTest::newRow("3 if 3, 10 numbers") << Request(Range(1, 10), 3, 3);
    QTest::newRow("3 if 4, 14 numbers") << Request(Range(31, 44), 3, 4);
    QTest::newRow("4 if 5, 11 numbers") << Request(QList<int>{2, 5, 8, 13, 21, 34, 40, 41, 47, 50, 56}, 4, 5);
    QTest::newRow("2 if 5, 25 numbers") << Request(Range(1, 25), 2, 5);
    QTest::newRow("4 if 4, key 3") << Request(Range(1, 12), 4, 4, {3});
    QTest::newRow("3 if 4, two keys") << Request(Range(1, 13), 3, 4, {1, 13});
    // Each ticket holds both keys and so does each subset that counts, so they always share two
    // numbers and one ticket is enough.
    QTest::newRow("2 if 3, two keys") << Request(Range(1, 9), 2, 3, {4, 5});
    // Nothing can be saved here: "5 if 5" needs each of the C(7,5) = 21 tickets, so the lower
    // bound and the full wheel are the same size.
    QTest::newRow("5 if 5, 7 numbers") << Request(Range(1, 7), 5, 5);
    QTest::newRow("1 if 1, 36 numbers") << Request(Range(1, 36), 1, 1);
}

void TestWheels::searchResultIsProven()
{
    QFETCH(WheelRequest, wheelRequest);
    WheelSearchOptions options;
    options.seed = 7;
    options.threads = 2;
    // The budget is an amount of work and not a time, so the result does not depend on how fast
    // the machine is.
    options.work = 3'000'000;
    const WheelSearchResult result = SearchWheel(wheelRequest, options);
    QVERIFY(!result.tickets.isEmpty());
    QVERIFY(ProveWheel(wheelRequest, result.tickets).holds());
    // The plain count shares no code with ProveWheel beyond the number sets and the combinations,
    // so an error common to the search and the proof would still be seen.
    QCOMPARE(BruteUncovered(wheelRequest, result.tickets), 0);
    for (const NumberSet& ticket : result.tickets) {
        QCOMPARE(ticket.count(), wheelRequest.ticketSize());
        QCOMPARE(ticket & wheelRequest.poolSet(), ticket);
        QCOMPARE(ticket & wheelRequest.keySet(), wheelRequest.keySet());
    }
    const WheelBounds bounds = BoundsOf(wheelRequest);
    // Requests with t below m have no lower bound, and reading the optional there would be
    // undefined.
    if (bounds.lowerBound)
        QVERIFY(result.tickets.size() >= *bounds.lowerBound);
    // A search must never need more tickets than the full wheel, which meets each guarantee
    // anyway.
    QVERIFY(result.tickets.size() <= FullWheelSize(wheelRequest));
}

// The result is fixed by the seed, the number of threads and the amount of work together. Change
// one of them and other tickets may come out.
void TestWheels::searchIsDeterministic()
{
    const WheelRequest wheelRequest = Request(Range(1, 15), 3, 3);
    auto run = [&](quint64 seed, int threads) {
        WheelSearchOptions options;
        options.seed = seed;
        options.threads = threads;
        options.work = 20'000'000;
        return SearchWheel(wheelRequest, options);
    };
    const WheelSearchResult first = run(11, 2);
    const WheelSearchResult again = run(11, 2);
    QCOMPARE(again.tickets, first.tickets);
    QCOMPARE(again.workToBest, first.workToBest);
    // With two threads the best wheel may turn up in either one. The thread named must be the same
    // too, so the choice between them cannot depend on which finishes first.
    QCOMPARE(again.thread, first.thread);
    // Shows that the seed has an effect; otherwise the comparisons above would pass for a search
    // that ignores it.
    QVERIFY(run(12, 2).tickets != first.tickets);
    // One thread is compared only with itself, since its tickets need not be those found by two.
    const WheelSearchResult single = run(11, 1);
    QCOMPARE(run(11, 1).tickets, single.tickets);
}

// C(11,5,4) is a hard target: its 66 tickets equal the lower bound, so there is no smaller
// covering to find.
void TestWheels::searchReachesSmallestKnown_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("t");
    QTest::newRow("C(9,5,3)") << 9 << 3;
    QTest::newRow("C(10,5,3)") << 10 << 3;
    QTest::newRow("C(11,5,4)") << 11 << 4;
    QTest::newRow("C(14,5,2)") << 14 << 2;
}

void TestWheels::searchReachesSmallestKnown()
{
    QFETCH(int, v);
    QFETCH(int, t);
    WheelSearchOptions options;
    options.seed = 1;
    options.threads = 2;
    // Uses the work of the default search time, so this checks what a user gets without changing a
    // setting. A smaller budget or another seed may stop above the smallest known size.
    options.work = SearchWorkForSeconds(DefaultSearchSeconds);
    WheelSearchProgress progress;
    const WheelRequest wheelRequest = Request(Range(1, v), t, t);
    const WheelSearchResult result = SearchWheel(wheelRequest, options, &progress);
    QCOMPARE(result.tickets.size(), SmallestKnownCovering(v, 5, t)->size);
    // The progress object is shared with the searching threads, hence the atomic load. Once the
    // search is over it must show the size of the wheel returned.
    QCOMPARE(progress.bestSize.load(), result.tickets.size());
    QVERIFY(ProveWheel(wheelRequest, result.tickets).holds());
    QVERIFY(!result.cancelled);
}

void TestWheels::coverageOddsMatchPlainCount_data()
{
    QTest::addColumn<PrizeTable>("prizes");
    const GameOutcomes outcomes(GameRules::Lumoria());
    QTest::newRow("default prizes") << DefaultPrizes(GameRules::Lumoria());
    // A book that pays "2" and "0" and nothing for "3+LB" or "1+LB".
    PrizeTable book = DefaultPrizes(GameRules::Lumoria());
    // Now "2" pays 20, more than "3" with 7 and "2+LB" with 10, so the best ticket can be one with
    // fewer mains.
    book[static_cast<std::size_t>(outcomes.index(2, 0))] = 20;
    book[static_cast<std::size_t>(outcomes.index(0, 0))] = 1;
    // An outcome that pays nothing ranks below any paid one: a drawing that gives one ticket
    // "3+LB" and another "0" counts as a "0" here.
    book[static_cast<std::size_t>(outcomes.index(3, 1))] = 0;
    book[static_cast<std::size_t>(outcomes.index(1, 1))] = 0;
    QTest::newRow("a book's prizes") << book;
}

// Visits each drawing of the full-size game, 198,630,432 of them, so the loops work on bit masks
// and not on sets and GameOutcomes::match as CountCoverage() does.
void TestWheels::coverageOddsMatchPlainCount()
{
    QFETCH(PrizeTable, prizes);
    // Overlapping tickets, two sharing a Lumo Ball: the best ticket (the highest
    // prize, the jackpot above all, an equal prize to the more mains) counted
    // drawing by drawing over all C(56,5) combinations and 52 Lumo Balls. A
    // drawing can give one ticket "3" (7) and another "2+LB" (10).
    const QList<Pick> tickets{Ticket({1, 2, 3, 4, 5}, 7), Ticket({3, 4, 5, 6, 7}, 7),
                              Ticket({1, 10, 20, 30, 56}, 52)};
    const auto worth = [&](int outcome) {
        return outcome == 0 ? std::numeric_limits<double>::infinity()
                            : prizes[static_cast<std::size_t>(outcome)];
    };
    const GameOutcomes outcomes(GameRules::Lumoria());
    OutcomeCounts best{};
    qint64 atLeastThree = 0;
    qint64 anyPrize = 0;
    QList<quint64> masks;
    for (const Pick& ticket : tickets)
        masks.append(NumberSet::of(ticket.main).lowWord());
    ForEachCombination(56, 5, [&](const int* idx) {
        quint64 drawn = 0;
        // Bit n stands for number n, as in the low word of a NumberSet. The positions start at 0,
        // so position 0 sets bit 1; the highest number, 56, still fits into 64 bits.
        for (int i = 0; i < 5; ++i)
            drawn |= quint64(1) << (idx[i] + 1);
        int met[3];
        int most = 0;
        for (int i = 0; i < 3; ++i) {
            // The bits common to both masks are the numbers met. This is worked out once per
            // combination and used again for all 52 Lumo Balls.
            met[i] = std::popcount(drawn & masks[i]);
            most = std::max(most, met[i]);
        }
        atLeastThree += most >= 3;
        for (int ball = 1; ball <= 52; ++ball) {
            int outcome = -1;
            bool paid = false;
            for (int i = 0; i < 3; ++i) {
                const int reached = outcomes.index(met[i], tickets[i].bonus.value(0) == ball ? 1 : 0);
                paid = paid || worth(reached) > 0;
                if (outcome < 0 || worth(reached) > worth(outcome) ||
                    (worth(reached) == worth(outcome) && reached < outcome))
                    outcome = reached;
            }
            ++best[static_cast<std::size_t>(outcome)];
            anyPrize += paid;
        }
    });
    // The work may be split between threads in any way, but the odds must come out the same.
    for (int threads : {1, 2}) {
        const CoverageOdds odds = ComputeCoverageOdds(GameRules::Lumoria(), tickets, prizes, threads);
        const double drawings = static_cast<double>(Binomial(56, 5) * 52);
        for (int i = 0; i < outcomes.count(); ++i)
            QCOMPARE(odds.bestTicket[static_cast<std::size_t>(i)],
                     static_cast<double>(best[static_cast<std::size_t>(i)]) / drawings);
        // Divided by the main combinations only, since a Lumo Ball does not change how many mains
        // are met.
        QCOMPARE(odds.atLeastThree, static_cast<double>(atLeastThree) / Binomial(56, 5));
        QCOMPARE(odds.anyPrize, static_cast<double>(anyPrize) / drawings);
        // The expected number of tickets at each outcome depends only on how many tickets there
        // are. Overlaps change which ticket is best, not this sum.
        QCOMPARE(odds.expected, outcomes.expected(3));
    }
}

// The games are shaped to reach the different ways a bonus can be drawn, and the tickets overlap
// so that two of them can win in one drawing.
void TestWheels::coverageOddsOfAnyGame_data()
{
    QTest::addColumn<GameRules>("rules");
    QTest::addColumn<QList<Pick>>("tickets");
    // Small games, every drawing of which the test can visit: a same-drum bonus
    // (one and two of it, a range from 0), two bonus numbers of a separate
    // drum, none, and bonus ranges whose draws need one, two and many words.
    QTest::newRow("6/14+1same") << Game("6/14+1same")
                                << QList<Pick>{GameTicket({1, 2, 3, 4, 5, 6}), GameTicket({4, 5, 6, 7, 8, 9}),
                                               GameTicket({1, 9, 10, 12, 13, 14})};
    QTest::newRow("4/0-9+2same") << Game("4/0-9+2same")
                                 << QList<Pick>{GameTicket({0, 1, 2, 3}), GameTicket({2, 3, 8, 9})};
    QTest::newRow("5/12+2/6") << Game("5/12+2/6")
                              << QList<Pick>{GameTicket({1, 2, 3, 4, 5}, {1, 2}),
                                             GameTicket({3, 4, 5, 6, 7}, {2, 3}),
                                             GameTicket({8, 9, 10, 11, 12}, {5, 6})};
    // The third ticket's bonus 9 is not in the drum of 1 to 4. Its bonus can never be met, but its
    // mains still count.
    QTest::newRow("3/10+1/4, a bonus no drawing has")
        << Game("3/10+1/4")
        << QList<Pick>{GameTicket({1, 2, 3}, {2}), GameTicket({2, 3, 4}, {2}), GameTicket({8, 9, 10}, {9})};
    QTest::newRow("3/10+1/4, one bonus for all")
        << Game("3/10+1/4") << QList<Pick>{GameTicket({1, 2, 3}, {4}), GameTicket({5, 6, 7}, {4})};
    QTest::newRow("5/11") << Game("5/11")
                          << QList<Pick>{GameTicket({1, 2, 3, 4, 5}), GameTicket({5, 6, 7, 8, 9})};
    // There are 70 bonus draws here, more than the bits of one 64-bit word, and the bonus numbers
    // 64 and 70 lie at and beyond that edge.
    QTest::newRow("4/10+1/70") << Game("4/10+1/70")
                               << QList<Pick>{GameTicket({1, 2, 3, 4}, {64}), GameTicket({3, 4, 5, 6}, {70})};
    // C(40,2) = 780 different bonus draws.
    QTest::newRow("3/9+2/40") << Game("3/9+2/40")
                              << QList<Pick>{GameTicket({1, 2, 3}, {1, 40}), GameTicket({3, 4, 5}, {39, 40})};
    QTest::newRow("no tickets") << Game("6/14+1same") << QList<Pick>{};
    // Two Stars of twelve, as 5/50+2/12 draws them, over a main range small
    // enough that all 2,805,264 drawings are visited in a sanitizer's build too.
    QTest::newRow("5/24+2/12") << Game("5/24+2/12")
                               << QList<Pick>{GameTicket({1, 2, 3, 4, 5}, {1, 2}),
                                              GameTicket({4, 5, 6, 7, 24}, {2, 12})};
}

void TestWheels::coverageOddsOfAnyGame()
{
    QFETCH(GameRules, rules);
    QFETCH(QList<Pick>, tickets);
    const GameOutcomes outcomes(rules);
    // No prize entered (the outcomes ranked in their order), and prizes that
    // tie and rank outcomes out of their order.
    PrizeTable uneven{};
    // The prizes run 2, 4, 1, 3, 0, 2 and so on: outcome 2 outranks outcome 1, outcome 5 pays
    // nothing, and outcomes 1 and 6 tie. The jackpot's entry stays 0, which must not lower its
    // rank.
    for (int i = 1; i < outcomes.count(); ++i)
        uneven[static_cast<std::size_t>(i)] = (i * 7) % 5;
    // A full-size game is counted once, with the prizes that rank out of order.
    const QList<PrizeTable> tables =
        rules.mainRange() > 20 ? QList<PrizeTable>{uneven} : QList<PrizeTable>{DefaultPrizes(rules), uneven};
    for (const PrizeTable& prizes : tables) {
        const PlainCoverage plain = CountCoverage(rules, tickets, prizes);
        // More threads than the smallest games need still have to give the same odds.
        for (int threads : {1, 3}) {
            const CoverageOdds odds = ComputeCoverageOdds(rules, tickets, prizes, threads);
            // QCOMPARE compares doubles by relative difference, so an expected 0.0 is met only by
            // exactly 0. With no tickets each chance must be a true zero and not a rounding
            // remainder.
            for (int i = 0; i < outcomes.count(); ++i)
                QCOMPARE(odds.bestTicket[static_cast<std::size_t>(i)],
                         tickets.isEmpty()
                             ? 0.0
                             : static_cast<double>(plain.best[static_cast<std::size_t>(i)]) / plain.drawings);
            QCOMPARE(odds.atLeastThree, static_cast<double>(plain.atLeastThree) / plain.combinations);
            QCOMPARE(odds.anyPrize,
                     tickets.isEmpty() ? 0.0 : static_cast<double>(plain.anyPrize) / plain.drawings);
            // Also holds for no tickets, where the expected numbers are those of zero tickets.
            QCOMPARE(odds.expected, outcomes.expected(static_cast<double>(tickets.size())));
        }
    }
}

// These are full-size games, too large to count drawing by drawing in a test, so one ticket is
// compared with the chances known from combinations.
void TestWheels::coverageOddsOfOneTicketOfAnyGame_data()
{
    QTest::addColumn<GameRules>("rules");
    QTest::addColumn<Pick>("ticket");
    QTest::newRow("6/49+1same") << Game("6/49+1same") << GameTicket({3, 11, 19, 27, 35, 43});
    QTest::newRow("5/50+2/12") << Game("5/50+2/12") << GameTicket({2, 13, 24, 35, 46}, {4, 11});
    QTest::newRow("6/49") << Game("6/49") << GameTicket({1, 2, 3, 4, 5, 49});
    QTest::newRow("5/0-38") << Game("5/0-38") << GameTicket({0, 9, 18, 27, 38});
}

void TestWheels::coverageOddsOfOneTicketOfAnyGame()
{
    // One ticket reaches each outcome with its chance, as the combinations count it.
    QFETCH(GameRules, rules);
    QFETCH(Pick, ticket);
    const GameOutcomes outcomes(rules);
    const PrizeTable prizes = DefaultPrizes(rules);
    const CoverageOdds odds = ComputeCoverageOdds(rules, {ticket}, prizes);
    double total = 0;
    for (int i = 0; i < outcomes.count(); ++i) {
        QCOMPARE(odds.bestTicket[static_cast<std::size_t>(i)], outcomes.probability(i));
        total += odds.bestTicket[static_cast<std::size_t>(i)];
    }
    // Each drawing gives the ticket exactly one outcome, so the chances must add up to 1; a
    // drawing missed or counted twice would show here.
    QCOMPARE(total, 1.0);
    // Only the jackpot pays when no prize is entered.
    QCOMPARE(odds.anyPrize, outcomes.probability(0));
    qint64 threeOrMore = 0;
    // Choose j of the ticket's own numbers and the rest from the others. For 6/49 that is 246,820
    // + 13,545 + 258 + 1 = 260,624 combinations.
    for (int j = 3; j <= rules.mainCount; ++j)
        threeOrMore +=
            Binomial(rules.mainCount, j) * Binomial(rules.mainRange() - rules.mainCount, rules.mainCount - j);
    QCOMPARE(TicketsWithThreeOrMore(rules), threeOrMore);
    QCOMPARE(odds.atLeastThree, static_cast<double>(threeOrMore) / rules.mainCombinations());
    // One ticket has the same chance whichever numbers it holds, so the figure for random tickets
    // equals that for this one.
    QCOMPARE(odds.randomAtLeastThree, odds.atLeastThree);
}

// Follows a six-number wheel from the search through the bounds and the description to the printed
// report, to show that nothing on the way still assumes five mains or a Lumo Ball.
void TestWheels::wheelOfSixNumberTicketsIsACovering()
{
    const GameRules rules = Game("6/49+1same");
    WheelRequest wheelRequest = Request(Range(40, 49), 3, 3);
    wheelRequest.rules = rules;
    QVERIFY(SearchProblem(wheelRequest).isEmpty());
    WheelSearchOptions options;
    options.seed = 3;
    options.threads = 2;
    options.work = 3'000'000;
    const WheelSearchResult result = SearchWheel(wheelRequest, options);
    // Every 3-subset of the ten numbers lies on a ticket of six of them.
    QCOMPARE(BruteUncovered(wheelRequest, result.tickets), 0);
    for (const NumberSet& ticket : result.tickets) {
        QCOMPARE(ticket.count(), 6);
        QCOMPARE(ticket & wheelRequest.poolSet(), ticket);
    }
    const WheelBounds bounds = BoundsOf(wheelRequest);
    // Worked with tickets of six: 8/4 = 2, 9·2/5 gives 4 and 10·4/6 gives 7 tickets.
    QCOMPARE(bounds.lowerBound, SchoenheimBound(10, 6, 3));
    QVERIFY(result.tickets.size() >= *bounds.lowerBound);
    // The table of smallest known coverings is for five-number tickets: none
    // is said for six, though C(10,5,3) is in it.
    QVERIFY(SmallestKnownCovering(10, 5, 3));
    QVERIFY(!bounds.tableApplies && !bounds.smallestKnown);
    // Three answers have to be told apart: the table does not apply to this kind of ticket, it has
    // a size (17), or it applies but has no row for the request ("-").
    QCOMPARE(SmallestKnownText(bounds), QStringLiteral("no smallest known size"));
    QCOMPARE(SmallestKnownText(BoundsOf(Request(Range(1, 10), 3, 3))), QStringLiteral("17"));
    QCOMPARE(SmallestKnownText(BoundsOf(Request(Range(1, 13), 4, 4))), QStringLiteral("-"));

    const WheelOutcome outcome = DescribeWheel(wheelRequest, result.tickets, false, DefaultPrizes(rules));
    QVERIFY(outcome.proof.holds());
    // C(10,3) = 120 subsets.
    QCOMPARE(outcome.proof.subsets, Binomial(10, 3));
    for (const Pick& ticket : outcome.tickets) {
        QCOMPARE(ticket.main.size(), 6);
        QVERIFY(ticket.bonus.empty()); // the player picks no same-drum bonus
    }
    const QStringList lines = WheelReportLines(outcome);
    QVERIFY(lines.filter(QStringLiteral("Smallest known: no smallest known size")).size() == 1);
    QVERIFY(lines.contains(NoSmallestKnownSentence(6)));
    // The report must use the game's own name for its bonus, so the default game's name may not
    // appear.
    QVERIFY(lines.filter(QStringLiteral("Lumo Ball")).isEmpty());
    // Each ticket line holds its six numbers and nothing after them.
    const QStringList ticketLines = lines.filter(QRegularExpression(QStringLiteral("^\\s*\\d+\\. ")));
    QCOMPARE(ticketLines.size(), outcome.tickets.size());
    // Seven fields: the ticket's number with its full stop, then the six mains. A bonus printed by
    // mistake would make an eighth.
    for (const QString& line : ticketLines)
        QCOMPARE(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), 1 + 6);
    // The odds table has a row for every outcome of the game, by its names.
    const GameOutcomes outcomes(rules);
    // The name is escaped because outcome names can hold a plus sign, which a regular expression
    // reads as a repeat. The blank after it keeps a name from matching a longer one that starts
    // the same.
    for (int i = 0; i < outcomes.count(); ++i)
        QVERIFY2(!lines
                      .filter(QRegularExpression(
                          QStringLiteral("^%1 ").arg(QRegularExpression::escape(outcomes.name(i)))))
                      .isEmpty(),
                 qPrintable(outcomes.name(i)));
    // A full wheel of six-number tickets: C(8, 6).
    const WheelRequest eight = [&] {
        // A full wheel of eight numbers taken six at a time, 28 tickets, here with a guarantee of
        // all six.
        WheelRequest request = Request(Range(1, 8), 6, 6);
        request.rules = rules;
        return request;
    }();
    QCOMPARE(FullWheelSize(eight), Binomial(8, 6));
    QVERIFY(ProveWheel(eight, FullWheel(eight)).holds());
}

void TestWheels::bonusNumbersOfAnyGameInTurn()
{
    // Two bonus numbers a ticket: the bonus range in turn, two by two, then a
    // list in turn; never one number twice on a ticket.
    WheelRequest wheelRequest = Request(Range(1, 9), 5, 5);
    wheelRequest.rules = Game("5/50+2/12");
    const QList<NumberSet> wheel = FullWheel(wheelRequest);
    QList<Pick> tickets = WheelTickets(wheelRequest, wheel);
    QCOMPARE(tickets.size(), Binomial(9, 5));
    // Ticket 0 gets 1 and 2, ticket 5 gets 11 and 12, and ticket 6 starts again at 1 and 2. The
    // 126 tickets go round the range many times.
    for (int i = 0; i < tickets.size(); ++i)
        QCOMPARE(tickets[i].bonus, (BonusBalls{(2 * i) % 12 + 1, (2 * i + 1) % 12 + 1}));
    wheelRequest.bonusNumbers = {3, 5, 8};
    tickets = WheelTickets(wheelRequest, wheel);
    const QList<int> list = wheelRequest.bonusNumbers;
    // An odd list shifts from ticket to ticket: 3 5, then 8 3, then 5 8, then 3 5 again. The two
    // positions are neighbours in the list, so they differ as long as the list has at least two
    // different numbers.
    for (int i = 0; i < tickets.size(); ++i)
        QCOMPARE(tickets[i].bonus, (BonusBalls{list[(2 * i) % 3], list[(2 * i + 1) % 3]}));
    // A same-drum game's tickets and a game without a bonus hold none.
    for (const char* shape : {"5/39", "5/39+1same"}) {
        wheelRequest.rules = Game(shape);
        // The list has to go, because a request that names bonus numbers for a game whose tickets
        // hold none is refused. The wheel can stay, as these games also take five mains.
        wheelRequest.bonusNumbers.clear();
        for (const Pick& ticket : WheelTickets(wheelRequest, wheel))
            QVERIFY(ticket.bonus.empty());
    }
    // A game whose numbers start at 0.
    wheelRequest = Request(QList<int>{0, 1, 2, 3, 4, 38}, 5, 5);
    wheelRequest.rules = Game("5/0-38");
    QVERIFY2(WheelRequestProblem(wheelRequest).isEmpty(), qPrintable(WheelRequestProblem(wheelRequest)));
    // The 0 must survive as a number like any other and not be taken for an empty place. The first
    // ticket of the full wheel holds the five lowest pool numbers.
    QCOMPARE(WheelTickets(wheelRequest, FullWheel(wheelRequest)).first().main, (MainBalls{0, 1, 2, 3, 4}));
}

// The limits follow the game: M may go up to the number of mains, and the ranges in the messages
// are the game's own. An empty text means the request or the search must be accepted.
void TestWheels::refusalsOfAnyGame_data()
{
    QTest::addColumn<GameRules>("rules");
    QTest::addColumn<QList<int>>("pool");
    QTest::addColumn<int>("m");
    QTest::addColumn<QList<int>>("bonus");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("searchProblem");
    QTest::newRow("M of 6 for six numbers") << Game("6/49+1same") << Range(1, 10) << 6 << QList<int>{} << ""
                                            << "";
    // The largest pool that fits for "6 if 6": C(28,6) = 376,740 subsets are within 400,000, while
    // one number more gives 475,020.
    QTest::newRow("28 numbers, 6 if 6") << Game("6/49") << Range(1, 28) << 6 << QList<int>{} << ""
                                        << "";
    QTest::newRow("29 numbers, 6 if 6") << Game("6/49") << Range(1, 29) << 6 << QList<int>{} << ""
                                        << "475,020 m-subsets to cover: a search takes at most 400,000";
    QTest::newRow("M of 7 for six numbers")
        << Game("6/49+1same") << Range(1, 10) << 7 << QList<int>{} << "M is 7: it must be 1 to 6"
        << "";
    QTest::newRow("pool of 5 for six numbers")
        << Game("6/49") << Range(1, 5) << 3 << QList<int>{} << "a wheel needs at least 6"
        << "";
    QTest::newRow("pool entry 50 of 49")
        << Game("6/49") << QList<int>{1, 2, 3, 4, 5, 50} << 3 << QList<int>{} << "50 is outside 1 to 49"
        << "";
    QTest::newRow("a bonus for a same-drum game")
        << Game("6/49+1same") << Range(1, 10) << 3 << QList<int>{4} << "holds no Bonus number"
        << "";
    QTest::newRow("bonus 13 of 12") << Game("5/50+2/12") << Range(1, 10) << 3 << QList<int>{1, 13}
                                    << "Bonus 13 is outside 1 to 12"
                                    << "";
    // A ticket that takes two bonus numbers could get the same one twice from such a list, so
    // repeats are refused here although a list of Lumo Balls may have them.
    QTest::newRow("a bonus twice, two a ticket")
        << Game("5/50+2/12") << Range(1, 10) << 3 << QList<int>{4, 5, 4} << "holds 4 twice"
        << "";
    // One number cannot fill the two bonus places of a ticket.
    QTest::newRow("one bonus, two a ticket")
        << Game("5/50+2/12") << Range(1, 10) << 3 << QList<int>{4} << "a ticket takes 2"
        << "";
    QTest::newRow("too many 8-subsets to search") << Game("8/90") << Range(1, 28) << 8 << QList<int>{} << ""
                                                  << "3,108,105 m-subsets to cover";
    // C(50,8) = 536,878,650 sets are too many even for the proof, so the request itself is refused
    // and not only the search.
    QTest::newRow("too many 8-subsets to prove")
        << Game("8/90") << Range(1, 50) << 8 << QList<int>{} << "536,878,650 sets of 8 pool numbers"
        << "";
}

void TestWheels::refusalsOfAnyGame()
{
    QFETCH(GameRules, rules);
    QFETCH(QList<int>, pool);
    QFETCH(int, m);
    QFETCH(QList<int>, bonus);
    QFETCH(QString, problem);
    QFETCH(QString, searchProblem);
    // T is 3 in each row, as M is 3 or more throughout; a T above M would be refused first and
    // hide the fault the row is about.
    WheelRequest wheelRequest = Request(pool, std::min(m, 3), m);
    wheelRequest.rules = rules;
    wheelRequest.bonusNumbers = bonus;
    auto matches = [](const QString& said, const QString& expected) {
        return expected.isEmpty() ? said.isEmpty() : said.contains(expected);
    };
    QVERIFY2(matches(WheelRequestProblem(wheelRequest), problem),
             qPrintable(WheelRequestProblem(wheelRequest)));
    const QString search = problem.isEmpty() ? searchProblem : problem;
    QVERIFY2(matches(SearchProblem(wheelRequest), search), qPrintable(SearchProblem(wheelRequest)));
    // Typed, the bonus numbers are read against the game's bonus range.
    if (rules.ticketBonusCount() > 0 && !bonus.isEmpty()) {
        // The list is turned back into typed text, to check that the parser names the same range
        // as the request does.
        const auto parsed = ParseBonusNumbers(NumbersText(bonus, QLatin1Char(',')), rules);
        // Only the entry outside the range is an error of parsing that is checked here. Repeats
        // and too few numbers depend on the whole request and were checked above.
        if (bonus.contains(13))
            QVERIFY2(!parsed && parsed.error().contains(
                                    QStringLiteral("The Bonus list entry 13 is outside 1 to 12")),
                     qPrintable(parsed.error()));
    }
}

// The answer is a list of outcome indexes, the best prize first. By default 2+LB (6) pays 10 and
// passes 3 (5), which pays 7, and 1+LB and 0+LB (8 and 10) pass 2 (7).
void TestWheels::outcomesByPrize()
{
    const GameOutcomes outcomes(GameRules::Lumoria());
    // 4 and 3+LB pay 150 each: the one with more mains first.
    QCOMPARE(outcomes.byPrize(DefaultPrizes(GameRules::Lumoria())),
             (QList<int>{0, 1, 2, 3, 4, 6, 5, 8, 10, 7, 9, 11}));
    // With no prize at all, the outcomes keep their order behind the jackpot.
    PrizeTable nothing{};
    QCOMPARE(outcomes.byPrize(nothing), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

// Alignment is checked by position in the line, so a change of width in the report has to be made
// here as well.
void TestWheels::printoutColumnsAlign()
{
    // The full wheel on 6 to 12 and 50: ticket numbers of one and two digits,
    // ten and more tickets, odds from "1 in 1.66" to "1 in 198,630,432".
    WheelRequest wheelRequest;
    wheelRequest.pool = {6, 7, 8, 9, 10, 11, 12, 50};
    wheelRequest.guarantee = Guarantee{5, 5};
    const PrizeTable prizes = DefaultPrizes(GameRules::Lumoria());
    const GameOutcomes outcomes(GameRules::Lumoria());
    const WheelOutcome outcome = DescribeWheel(wheelRequest, FullWheel(wheelRequest), true, prizes);
    QCOMPARE(outcome.tickets.size(), 56);
    const QStringList lines = WheelReportLines(outcome);
    QList<qsizetype> ballColumns;
    for (const QString& line : lines) {
        // Only ticket lines are wanted: the full stop after the ticket number tells them from
        // headings that name the Lumo Ball.
        if (line.contains(QStringLiteral("Lumo Ball")) && line.contains(QLatin1Char('.')))
            ballColumns.append(line.indexOf(QStringLiteral("Lumo Ball")));
    }
    QCOMPARE(ballColumns.size(), 56);
    // All 56 tickets have their Lumo Ball in the same column, whether the ticket number or the
    // mains have one digit or two.
    QCOMPARE(ballColumns.count(ballColumns.first()), 56);
    QVERIFY(lines.contains(QStringLiteral(" 1.   6  7  8  9 10   Lumo Ball  1")));
    // The Lumo Balls run through 1 to 52 in turn, so ticket 53 starts again at 1 and ticket 56 has
    // the 4.
    QVERIFY(lines.contains(QStringLiteral("56.   9 10 11 12 50   Lumo Ball  4")));
    const qsizetype heading = lines.indexOf(QStringLiteral("Outcome  Best ticket         Tickets expected"));
    QVERIFY(heading > 0);
    // The rows under the heading follow the outcomes' order, so row i belongs to outcome i −
    // heading − 1.
    for (qsizetype i = heading + 1; i <= heading + outcomes.count(); ++i) {
        // The columns start at 9 and 29, as in the heading. The longest odds, "1 in 198,630,432",
        // take 16 characters and end before the blank at 27.
        QVERIFY2(lines[i].at(9) != QLatin1Char(' ') && lines[i].at(27) == QLatin1Char(' ') &&
                     lines[i].at(29) != QLatin1Char(' '),
                 qPrintable(lines[i]));
        // Every Lumo Ball is on some ticket: a "0+LB" (2.00) at least, so no unpaid outcome is ever the best.
        QVERIFY2(lines[i].mid(9).startsWith(QStringLiteral("1 in ")) ||
                     (lines[i].mid(9).startsWith(QStringLiteral("never")) &&
                      !outcomes.pays(prizes, int(i - heading - 1))),
                 qPrintable(lines[i]));
    }
    QCOMPARE(lines.filter(QStringLiteral("Tickets: 56   Cost: 56.00 a drawing (1.00 a ticket)   ")).size(),
             1);
}

// For one ticket the best outcome is its only outcome, so the coverage odds must equal the plain
// chances of the game, and any prize must equal the sum of the chances that pay.
void TestWheels::coverageOddsOfOneTicket()
{
    const GameOutcomes outcomes(GameRules::Lumoria());
    const PrizeTable prizes = DefaultPrizes(GameRules::Lumoria());
    const CoverageOdds odds =
        ComputeCoverageOdds(GameRules::Lumoria(), {Ticket({9, 18, 27, 36, 45}, 11)}, prizes);
    double pays = 0;
    for (int i = 0; i < outcomes.count(); ++i) {
        QCOMPARE(odds.bestTicket[static_cast<std::size_t>(i)], outcomes.probability(i));
        if (outcomes.pays(prizes, i))
            pays += outcomes.probability(i);
    }
    QCOMPARE(odds.anyPrize, pays);
    QCOMPARE(odds.atLeastThree, odds.randomAtLeastThree);
    // 13,006 of 3,819,816 main combinations share three or more numbers with a given ticket, about
    // 1 in 294.
    QCOMPARE(odds.randomAtLeastThree, 13006.0 / Binomial(56, 5));
}

void TestWheels::randomAtLeastThree()
{
    const GameRules lumoria = GameRules::Lumoria();
    // 10·1275 + 5·51 + 1: three, four and five numbers met.
    QCOMPARE(TicketsWithThreeOrMore(lumoria), 13006);
    QCOMPARE(RandomAtLeastThree(lumoria, 0), 0.0);
    // 1 − C(N − c, 2) / C(N, 2), written out.
    const double n = Binomial(56, 5);
    const double c = 13006;
    // The two tickets are drawn without repeats, so the second factor has one ticket less above
    // and below. Treating them as independent would give a slightly different figure.
    QCOMPARE(RandomAtLeastThree(lumoria, 2), 1.0 - (n - c) * (n - c - 1) / (n * (n - 1)));
    // With as many tickets as combinations each one is bought, so some ticket is certain to have
    // three or more.
    QCOMPARE(RandomAtLeastThree(lumoria, Binomial(56, 5)), 1.0);
}

// A count belongs to a file that must be read, and an error to one that must be refused as a
// whole: one bad line leaves no tickets, even if the others are good.
void TestWheels::ticketFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    // Output of the wheel command can be read back: the "ticket" lines count and the summary lines
    // after them are passed over.
    QTest::newRow("wheel output")
        << "ticket\t1 2 3 4 5\t7\nticket\t2 3 4 5 6\t8\ntickets\t2\nguarantee\t3 if 3\t"
           "proven\nsmallest-known\t-\nlower-bound\t-\n"
        << 2 << "";
    // Blank lines and lines starting with # are skipped, and the mains may stand in any order.
    QTest::newRow("CSV with heading")
        << "Ball1,Ball2,Ball3,Ball4,Ball5,LumoBall\n5, 4,3,2,1,52\n\n# note\n9,8,7,6,10,1\n"
        << 2 << "";
    QTest::newRow("blanks, first line a ticket") << "3 7 12 19 25 9\n  4 8  13 20 26 10 \n" << 2 << "";
    // A dash directly between two numbers separates them, while the row "negative Lumo Ball" has a
    // dash after a blank, which is a sign and is refused.
    QTest::newRow("tabs, semicolons and dashes")
        << "3\t7\t12\t19\t25\t9\n3; 7; 12; 19; 25; 9\n3-7-12-19-25-9\n"
        << 3 << "";
    // Carriage returns alone end lines too, and two of them in a row make a blank line.
    QTest::newRow("CR line ends") << "Ball1,Ball2,Ball3,Ball4,Ball5,LumoBall\r1,2,3,4,5,6\r\r2,3,4,5,6,7\r"
                                  << 2 << "";
    // The heading contains the numbers 1 to 5, so the words have to decide that it is a heading.
    QTest::newRow("heading of words and numbers")
        << "Ball 1 Ball 2 Ball 3 Ball 4 Ball 5 Lumo Ball\n3 7 12 19 25 9\n"
        << 1 << "";
    // A first line made of numbers only is no heading. It must be reported as a bad ticket and not
    // skipped in silence.
    QTest::newRow("first line a bad ticket") << "1 2 3 4 99 6\n1 2 3 4 5 6\n"
                                             << 0 << "Line 1 is not a ticket: the main number 99";
    QTest::newRow("one number") << "1,2,3,4,5,6\n7\n"
                                << 0 << "Line 2 is not a ticket: it holds 1 number, not five main numbers";
    QTest::newRow("negative Lumo Ball") << "1 2 3 4 5 -9\n"
                                        << 0 << "Line 1 is not a ticket: \"-9\" is not a whole";
    QTest::newRow("six numbers on a line") << "1,2,3,4,5,6,7\n" << 0 << "Line 1 is not a ticket: it holds 7";
    QTest::newRow("repeated main") << "1,2,3,4,5,6\n1,2,2,4,5,6\n"
                                   << 0 << "Line 2 is not a ticket: it holds 2 twice";
    // Blank lines count in the line number, so the message points to the line an editor shows.
    QTest::newRow("main 57") << "\n1,2,3,4,57,6\n" << 0 << "Line 2 is not a ticket: the main number 57";
    QTest::newRow("Lumo Ball 53") << "ticket\t1 2 3 4 5\t53\n" << 0 << "the Lumo Ball 53";
    QTest::newRow("word") << "1,2,3,4,5,6\n1,2,x,4,5,6\n" << 0 << "Line 2 is not a ticket: \"x\"";
    QTest::newRow("other tab line") << "1,2,3,4,5,6\nhit\t1\n" << 0 << "Line 2 is neither";
    // A file with nothing but a summary is an error, not an empty list.
    QTest::newRow("no tickets") << "tickets\t0\n" << 0 << "no tickets";
}

void TestWheels::ticketFiles()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, error);
    const auto tickets = ParseTickets(text);
    if (!error.isEmpty()) {
        QVERIFY(!tickets);
        QVERIFY2(tickets.error().contains(error), qPrintable(tickets.error()));
        return;
    }
    QVERIFY2(tickets.ok(), qPrintable(tickets.error()));
    QCOMPARE(tickets->size(), count);
    // The rows give mains in any order, but the tickets read have them ascending, which the
    // comparison after saving also relies on.
    for (const Pick& ticket : *tickets)
        QVERIFY(std::is_sorted(ticket.main.begin(), ticket.main.end()));
    // What "Save as CSV…" writes reads back the same.
    const auto again = ParseTickets(TicketsCsv(*tickets));
    QVERIFY2(again.ok(), qPrintable(again.error()));
    QCOMPARE(*again, *tickets);
}

// The expected Lumo Balls are listed ticket by ticket, with 0 for a ticket that has none.
void TestWheels::ticketFilesWithoutLumoBall_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("lumoBalls");
    QTest::addColumn<QString>("error");
    QTest::newRow("CSV of five") << "Ball1,Ball2,Ball3,Ball4,Ball5\n5,4,3,2,1\n" << QList<int>{0} << "";
    QTest::newRow("mixed rows") << "1,2,3,4,5\n6,7,8,9,10,11\n" << QList<int>{0, 11} << "";
    QTest::newRow("ticket line without a Lumo Ball") << "ticket\t1 2 3 4 5\nticket\t2 3 4 5 6\t9\n"
                                                     << QList<int>{0, 9} << "";
    // Leaving out the Lumo Ball is the only freedom given: fewer than five mains are still
    // refused.
    QTest::newRow("four numbers") << "1,2,3,4\n" << QList<int>() << "it holds 4 numbers";
    // A 0 written in the file is a wrong Lumo Ball and not a way to say "none", so the 0 in the
    // expected lists cannot be confused with one that was read.
    QTest::newRow("Lumo Ball 0") << "1,2,3,4,5,0\n" << QList<int>() << "the Lumo Ball 0";
}

void TestWheels::ticketFilesWithoutLumoBall()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, lumoBalls);
    QFETCH(QString, error);
    const auto tickets = ParseTickets(text, LumoBallInFile::Optional);
    if (!error.isEmpty()) {
        QVERIFY(!tickets);
        QVERIFY2(tickets.error().contains(error), qPrintable(tickets.error()));
        return;
    }
    QVERIFY2(tickets.ok(), qPrintable(tickets.error()));
    // value(0) answers 0 for an empty bonus list, so tickets with and without a Lumo Ball can be
    // compared in one list.
    QList<int> read;
    for (const Pick& ticket : *tickets)
        read << ticket.bonus.value(0);
    QCOMPARE(read, lumoBalls);
    // Where the Lumo Ball is required, the same file is refused.
    const auto required = ParseTickets(text);
    QVERIFY(!required);
    QVERIFY2(required.error().contains(QStringLiteral("is not a ticket")) ||
                 required.error().contains(QStringLiteral("is neither")),
             qPrintable(required.error()));
}

QTEST_GUILESS_MAIN(TestWheels)
#include "test_wheels.moc"
