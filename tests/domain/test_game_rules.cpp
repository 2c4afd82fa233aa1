// A game's rules as a value: its shape and days as text, the counts derived
// from it, the eras of a history and the outcomes of a ticket, the last
// checked against every drawing of small games enumerated here.
#include "domain/DrawingValidity.h"
#include "domain/GameEras.h"
#include "domain/GameRules.h"
#include "domain/NumberSet.h"
#include "domain/Outcomes.h"

#include <QTest>
#include <functional>

using namespace lumo;

namespace {

// Builds rules from a shape text on top of the default GameRules. A bad shape ends the run through
// qFatal, because QVERIFY leaves with a bare return, which does not fit a function that returns a
// value.
GameRules Rules(const char* gameShape)
{
    GameRules rules;
    const QString problem = ReadGameShape(QString::fromLatin1(gameShape), rules);
    if (!problem.isEmpty())
        qFatal("%s", qPrintable(problem));
    return rules;
}

// Calls f with every k-subset of numbers low..high, in lexicographic order.
void ForEachSubset(int low, int high, int k, const std::function<void(const QList<int>&)>& f)
{
    QList<int> chosen;
    // The recursion needs a std::function because a plain lambda cannot name itself. For 1 to 4
    // with k = 2 the calls are 12, 13, 14, 23, 24, 34.
    std::function<void(int)> step = [&](int from) {
        if (chosen.size() == k) {
            // f gets a reference to the working list, which changes as soon as f returns; a
            // callback that wants to keep the subset must copy it.
            f(chosen);
            return;
        }
        // Starting the next level at n + 1 keeps the numbers ascending and free of repeats. When
        // too few numbers remain, the loop simply runs out without calling f.
        for (int n = from; n <= high; ++n) {
            chosen.append(n);
            step(n + 1);
            // Takes n back off so that the next pass puts its own number in the same place.
            chosen.removeLast();
        }
    };
    step(low);
}

} // namespace

// The class has no fields and each test builds its own values, so the tests do not depend on the
// order in which they run.
class TestGameRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gameShapes_data();
    void gameShapes();
    void badShapes_data();
    void badShapes();
    void days();
    void lumoriaIsTheDefault();
    void derivedCounts();
    void numberNames();
    void drawingDays();
    void eras();
    void numberSetHoldsEveryGamesNumbers();
    void outcomesMatchEveryDrawingOfASmallGame_data();
    void outcomesMatchEveryDrawingOfASmallGame();
    void outcomesOfLumoriaAreTheTwelve();
    void rowProblemsFollowTheRules_data();
    void rowProblemsFollowTheRules();
};

void TestGameRules::gameShapes_data()
{
    QTest::addColumn<QString>("gameShape");
    // The normal form in which GameShapeText writes the shape back; it can differ from what was
    // typed.
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("mains");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // The drum travels as an int, which QTest already knows, so BonusDrum needs no metatype
    // declaration.
    QTest::addColumn<int>("drum");
    QTest::addColumn<int>("bonuses");
    QTest::addColumn<int>("bonusHigh");
    QTest::newRow("Lumoria") << "5/56+1/52"
                             << "5/56+1/52" << 5 << 1 << 56 << int(BonusDrum::Separate) << 1 << 52;
    // With the same drum the bonus has no range of its own: its highest number is the main one,
    // 49.
    QTest::newRow("same drum") << "6/49+1same"
                               << "6/49+1same" << 6 << 1 << 49 << int(BonusDrum::Same) << 1 << 49;
    QTest::newRow("two stars") << "5/50+2/12"
                               << "5/50+2/12" << 5 << 1 << 50 << int(BonusDrum::Separate) << 2 << 12;
    QTest::newRow("no bonus") << "5/39"
                              << "5/39" << 5 << 1 << 39 << int(BonusDrum::None) << 0 << 0;
    QTest::newRow("from zero") << "5/0-38"
                               << "5/0-38" << 5 << 0 << 38 << int(BonusDrum::None) << 0 << 0;
    // A range from 1 is written by its top alone, so "1-39" becomes "39", while a range from 0
    // keeps both ends, as in "0-9".
    QTest::newRow("1 to N written out") << "5/1-39+1/0-9"
                                        << "5/39+1/0-9" << 5 << 1 << 39 << int(BonusDrum::Separate) << 1 << 9;
    // Letter case and outer blanks are ignored on reading and do not survive in the written form.
    QTest::newRow("capitals and blanks") << " 6/49+1SAME "
                                         << "6/49+1same" << 6 << 1 << 49 << int(BonusDrum::Same) << 1 << 49;
    QTest::newRow("largest") << "8/90+2/90"
                             << "8/90+2/90" << 8 << 1 << 90 << int(BonusDrum::Separate) << 2 << 90;
}

void TestGameRules::gameShapes()
{
    QFETCH(QString, gameShape);
    GameRules rules;
    // A name set beforehand shows that reading a shape leaves the game's name alone.
    rules.gameName = QStringLiteral("Kept");
    QCOMPARE(ReadGameShape(gameShape, rules), QString());
    QFETCH(QString, written);
    QCOMPARE(GameShapeText(rules), written);
    QFETCH(int, mains);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, drum);
    QFETCH(int, bonuses);
    QFETCH(int, bonusHigh);
    QCOMPARE(rules.mainCount, mains);
    QCOMPARE(rules.mainLow, low);
    QCOMPARE(rules.mainHigh, high);
    QCOMPARE(int(rules.bonusDrum), drum);
    QCOMPARE(rules.bonusCount, bonuses);
    // The bonus range is asked for only when a bonus is drawn; the rows without one expect 0.
    QCOMPARE(rules.hasBonus() ? rules.bonusNumberHigh() : 0, bonusHigh);
    QCOMPARE(rules.gameName, QStringLiteral("Kept"));
    // Round trip: reading the written form must give the same shape again, so the text can be
    // stored in place of the rules.
    GameRules again;
    QCOMPARE(ReadGameShape(written, again), QString());
    QVERIFY(again.sameShape(rules));
}

void TestGameRules::badShapes_data()
{
    QTest::addColumn<QString>("gameShape");
    // A fragment of the message and not its whole wording, so the text around it may change
    // freely.
    QTest::addColumn<QString>("said");
    QTest::newRow("empty") << ""
                           << "is not a game";
    QTest::newRow("words") << "lotto"
                           << "is not a game";
    QTest::newRow("no range") << "5/"
                              << "is not a game";
    QTest::newRow("two mains") << "2/49"
                               << "3 to 8 main numbers";
    QTest::newRow("nine mains") << "9/90"
                                << "3 to 8 main numbers";
    QTest::newRow("above 90") << "5/91"
                              << "up to 90";
    QTest::newRow("starts at 2") << "5/2-40"
                                 << "start at 0 or 1";
    // Drawing 5 balls from 5 leaves a single possible result, so the range must be larger than the
    // count.
    QTest::newRow("all balls drawn") << "5/5"
                                     << "more than 5 balls";
    // Main and bonus balls share one drum here, so 5 + 1 = 6 balls would empty a drum of 6.
    QTest::newRow("same drum leaves none") << "5/6+1same"
                                           << "more than 6 balls";
    QTest::newRow("three bonus") << "5/50+3/12"
                                 << "at most 2 bonus";
    QTest::newRow("bonus range too small") << "5/50+2/2"
                                           << "more than 2 balls";
    QTest::newRow("bonus above 90") << "5/50+1/99"
                                    << "up to 90";
    // The range is read as starting at 40, so the complaint is about the start and not about the
    // reversed order.
    QTest::newRow("reversed range") << "5/40-1"
                                    << "start at 0 or 1";
    QTest::newRow("trailing") << "5/56+1/52x"
                              << "is not a game";
}

void TestGameRules::badShapes()
{
    QFETCH(QString, gameShape);
    QFETCH(QString, said);
    GameRules rules;
    const QString problem = ReadGameShape(gameShape, rules);
    QVERIFY2(problem.contains(said), qPrintable(problem));
    QCOMPARE(rules, GameRules::Lumoria()); // a refused shape changes nothing
}

void TestGameRules::days()
{
    DrawDays days = 0;
    // Day names may come in either case, in any order and with a blank after the comma;
    // DrawDaysText writes them in the order of the week.
    QCOMPARE(ReadDrawDays(QStringLiteral("Fri, tue"), days), QString());
    QCOMPARE(days, TuesdayAndFriday);
    QCOMPARE(DrawDaysText(days), QStringLiteral("tue,fri"));
    // The days read replace the old ones: tuesday and friday, held from the first call, are gone
    // afterwards.
    QCOMPARE(ReadDrawDays(QStringLiteral("mon,wed,sat"), days), QString());
    QCOMPARE(DrawDaysText(days), QStringLiteral("mon,wed,sat"));
    // Only the three-letter names between single commas are accepted: nothing at all, a longer
    // name, an empty item and a semicolon are each refused.
    for (const char* bad : {"", "tues", "tue,,fri", "monday", "tue;fri"}) {
        DrawDays kept = TuesdayAndFriday;
        const QString problem = ReadDrawDays(QString::fromLatin1(bad), kept);
        QVERIFY2(problem.contains(QStringLiteral("is not a day")), bad);
        // A refused text leaves the caller's days as they were, just as a refused shape does.
        QCOMPARE(kept, TuesdayAndFriday);
    }
}

void TestGameRules::lumoriaIsTheDefault()
{
    const GameRules lumoria;
    QVERIFY(lumoria.isLumoria());
    QCOMPARE(GameShapeText(lumoria), QStringLiteral("5/56+1/52"));
    QCOMPARE(lumoria.gameName, QStringLiteral("Lumoria"));
    QCOMPARE(lumoria.bonusName, QStringLiteral("Lumo Ball"));
    QCOMPARE(DrawDaysText(lumoria.drawDays), QStringLiteral("tue,fri"));
    // Lumoria must stay the first preset, and the joined list below fixes the order of the others
    // as well.
    QCOMPARE(PresetShapes().constFirst(), lumoria);
    QStringList gameShapes;
    for (const GameRules& shape : PresetShapes()) {
        QCOMPARE(RulesProblem(shape), QString());
        gameShapes << GameShapeText(shape);
        // The presets other than Lumoria are called Bonus, even those that draw none, such as
        // 6/49.
        if (!shape.isLumoria())
            QCOMPARE(shape.bonusName, QStringLiteral("Bonus"));
    }
    QCOMPARE(gameShapes.join(u' '),
             QStringLiteral("5/56+1/52 5/69+1/26 5/70+1/24 5/50+2/12 6/49+1same 6/59+1same "
                            "7/35+1/20 6/49 5/39"));
}

void TestGameRules::derivedCounts()
{
    const GameRules lumoria;
    // Choosing 5 of 56 gives 3819816 sets of main numbers; times 52 bonus numbers that makes
    // 198630432 tickets.
    QCOMPARE(lumoria.mainCombinations(), qint64(3819816));
    QCOMPARE(lumoria.ticketCombinations(), qint64(198630432));
    // The smallest sum is 1 + 2 + 3 + 4 + 5 = 15, the largest that of the five highest numbers.
    QCOMPARE(lumoria.mainSumMin(), 15);
    QCOMPARE(lumoria.mainSumMax(), 52 + 53 + 54 + 55 + 56);
    const GameRules six = Rules("6/49+1same");
    QCOMPARE(six.mainCombinations(), qint64(13983816));
    QCOMPARE(six.ticketCombinations(), qint64(13983816)); // the player picks no bonus
    QCOMPARE(six.ticketBonusCount(), 0);
    QCOMPARE(six.bonusChance(), 1.0 / 49);
    // A same-drum bonus follows the main range, so 49 is possible and 50 is not.
    QVERIFY(six.isBonus(49) && !six.isBonus(50));
    const GameRules stars = Rules("5/50+2/12");
    // 2118760 is 5 chosen from 50, and 66 is 2 chosen from 12, which is 12 * 11 / 2.
    QCOMPARE(stars.ticketCombinations(), qint64(2118760) * 66);
    QCOMPARE(stars.bonusChance(), 2.0 / 12);
    const GameRules zero = Rules("5/0-38");
    // Both ends count: 0 to 38 is 39 numbers.
    QCOMPARE(zero.mainRange(), 39);
    QCOMPARE(zero.mainSumMin(), 0 + 1 + 2 + 3 + 4);
    // Without a bonus drum no number is a bonus, not even 0.
    QVERIFY(zero.isMain(0) && !zero.isBonus(0));
}

void TestGameRules::numberNames()
{
    const GameRules lumoria;
    // Positions count from 0 and names from 1, with the bonus positions following straight after
    // the mains. A single bonus has its bare name; two are numbered, as in "Star 1".
    QCOMPARE(DrawingNumberName(lumoria, 0), QStringLiteral("Ball 1"));
    QCOMPARE(DrawingNumberName(lumoria, 4), QStringLiteral("Ball 5"));
    QCOMPARE(DrawingNumberName(lumoria, 5), QStringLiteral("Lumo Ball"));
    GameRules stars = Rules("5/50+2/12");
    stars.bonusName = QStringLiteral("Star");
    QCOMPARE(DrawingNumberName(stars, 5), QStringLiteral("Star 1"));
    QCOMPARE(TicketNumberName(stars, 6), QStringLiteral("Star 2"));
    GameRules six = Rules("6/49+1same");
    six.bonusName = QStringLiteral("Bonus");
    QCOMPARE(DrawingNumberName(six, 5), QStringLiteral("Ball 6"));
    QCOMPARE(DrawingNumberName(six, 6), QStringLiteral("Bonus")); // a drawing holds it
    QCOMPARE(six.ticketBonusCount(), 0);                          // a ticket does not
}

void TestGameRules::drawingDays()
{
    GameRules rules;
    // 2 January 2027 is a Saturday.
    const QDate saturday(2027, 1, 2);
    // The default days are tuesday and friday, so the next one after the saturday is tuesday 5
    // January.
    QCOMPARE(rules.nextDrawingDay(saturday), QDate(2027, 1, 5));
    QCOMPARE(rules.drawingDaysBetween(saturday, QDate(2027, 1, 16)),
             (QList<QDate>{QDate(2027, 1, 5), QDate(2027, 1, 8), QDate(2027, 1, 12), QDate(2027, 1, 15)}));
    QCOMPARE(ReadDrawDays(QStringLiteral("sat"), rules.drawDays), QString());
    // The start date itself counts: asked on a saturday, a saturday game answers with that same
    // day. From the sunday after, it moves on to 9 January.
    QCOMPARE(rules.nextDrawingDay(saturday), saturday);
    QCOMPARE(rules.nextDrawingDay(saturday.addDays(1)), QDate(2027, 1, 9));
    // An invalid date gives an invalid day, or an empty list, so callers can pass an unset date.
    QVERIFY(!rules.nextDrawingDay(QDate()).isValid());
    QVERIFY(rules.drawingDaysBetween(QDate(), saturday).isEmpty());
}

void TestGameRules::eras()
{
    const GameEras lumoria;
    // Default eras are a single unstored era that holds for every date asked here, an invalid one
    // included.
    QVERIFY(!lumoria.stored());
    QCOMPARE(lumoria.count(), 1);
    QCOMPARE(lumoria.eraIndexOn(QDate(1996, 9, 6)), 0);
    QCOMPARE(lumoria.eraIndexOn(QDate()), 0);
    QVERIFY(lumoria.current().isLumoria());

    // An era runs from its start date to the day before the next start, and the last one has no
    // end.
    const GameEras grown({RuleEra{QDate(2010, 1, 1), Rules("5/39")},
                          RuleEra{QDate(2016, 5, 15), Rules("5/41")},
                          RuleEra{QDate(2018, 11, 4), Rules("5/43")}});
    QVERIFY(grown.stored());
    // A date before the first start belongs to no era, reported as -1.
    QCOMPARE(grown.eraIndexOn(QDate(2009, 12, 31)), -1);
    QCOMPARE(grown.eraIndexOn(QDate(2010, 1, 1)), 0);
    QCOMPARE(grown.eraIndexOn(QDate(2016, 5, 14)), 0);
    QCOMPARE(grown.eraIndexOn(QDate(2016, 5, 15)), 1);
    QCOMPARE(grown.eraIndexOn(QDate(2030, 1, 1)), 2);
    QCOMPARE(grown.rulesOn(QDate(2017, 1, 1)).mainHigh, 41);
    QCOMPARE(grown.current().mainHigh, 43);
    // eraIndexFrom matches only the exact day an era starts, so 16 May finds nothing although
    // eraIndexOn would place that day in era 1.
    QCOMPARE(grown.eraIndexFrom(QDate(2016, 5, 15)), 1);
    QCOMPARE(grown.eraIndexFrom(QDate(2016, 5, 16)), -1);
    // The end is the first day that no longer belongs to the era, the start of the next. The last
    // era answers with an invalid date.
    QCOMPARE(grown.endOf(0), QDate(2016, 5, 15));
    QVERIFY(!grown.endOf(2).isValid());
    QVERIFY(grown.covers(1, QDate(2018, 11, 3)) && !grown.covers(1, QDate(2018, 11, 4)));
}

void TestGameRules::numberSetHoldsEveryGamesNumbers()
{
    // 63 and 64 lie on either side of a 64-bit word boundary, where a mistake in a bit set would
    // show; 0 and 90 are the lowest and highest numbers a game may use.
    NumberSet set = NumberSet::of(QList<int>{0, 1, 63, 64, 90});
    QCOMPARE(set.count(), 5);
    QVERIFY(set.contains(0) && set.contains(63) && set.contains(64) && set.contains(90));
    QVERIFY(!set.contains(89) && !set.contains(-1) && !set.contains(200));
    set.add(200); // outside the set's room: never a member
    QCOMPARE(set.count(), 5);
    const NumberSet other = NumberSet::range(60, 70);
    // The range takes in both ends, and from 60 to 70 the set holds just 63 and 64. Taking these
    // two away leaves 0, 1 and 90.
    QCOMPARE(set.countShared(other), 2);
    QCOMPARE((set & other).count(), 2);
    QCOMPARE((set - other).count(), 3);
    QList<int> members;
    set.forEach([&](int n) { members << n; });
    QCOMPARE(members, (QList<int>{0, 1, 63, 64, 90}));
    QCOMPARE(set.first(), 0);
    set.remove(0);
    QCOMPARE(set.first(), 1);
}

void TestGameRules::outcomesMatchEveryDrawingOfASmallGame_data()
{
    // The games are small because every drawing is enumerated: the largest here, 3/10+2same, has
    // 120 * 21 = 2520 of them.
    QTest::addColumn<QString>("gameShape");
    QTest::newRow("separate drum") << "3/8+1/4";
    QTest::newRow("two from a separate drum") << "3/8+2/5";
    QTest::newRow("same drum") << "3/9+1same";
    QTest::newRow("two from the same drum") << "3/10+2same";
    QTest::newRow("no bonus") << "4/9";
    QTest::newRow("from zero") << "3/0-7+1/0-3";
}

void TestGameRules::outcomesMatchEveryDrawingOfASmallGame()
{
    // Every drawing of the game against one fixed ticket: how often each
    // outcome comes up must be the ways GameOutcomes gives it, and the ways
    // must add up to the number of drawings.
    QFETCH(QString, gameShape);
    GameRules rules;
    QCOMPARE(ReadGameShape(gameShape, rules), QString());
    const GameOutcomes outcomes(rules);
    Pick ticket;
    // Takes every second number from the lowest up: 3/8 gives 1, 3, 5 and 3/0-7 gives 0, 2, 4. The
    // numbers must differ, and they do in these rows because 2 * i stays below the range.
    for (int i = 0; i < rules.mainCount; ++i)
        ticket.main.push_back(rules.mainLow + 2 * i % rules.mainRange());
    // A same-drum game adds nothing here, as its ticket holds no bonus pick.
    for (int i = 0; i < rules.ticketBonusCount(); ++i)
        ticket.bonus.push_back(rules.bonusLow + i);
    std::array<qint64, MaxOutcomeCount> seen{};
    qint64 drawings = 0;
    ForEachSubset(rules.mainLow, rules.mainHigh, rules.mainCount, [&](const QList<int>& mains) {
        auto count = [&](const QList<int>& bonuses) {
            DrawingRecord drawing(QDate(2027, 1, 5), MainBalls::from(mains), BonusBalls::from(bonuses));
            const NumberSet drawn = NumberSet::of(mains);
            // The hits are counted by hand, without GameOutcomes, so that match below is compared
            // with an independent result.
            int mainsMet = 0;
            for (int n : ticket.main)
                mainsMet += drawn.contains(n);
            int bonusMet = 0;
            for (int b : bonuses) {
                // From the same drum, a bonus counts when it is among the ticket's main numbers;
                // from a separate drum, when it is among the bonus picks.
                const bool met =
                    rules.bonusDrum == BonusDrum::Same ? ticket.main.contains(b) : ticket.bonus.contains(b);
                bonusMet += met;
            }
            const int index = outcomes.index(mainsMet, bonusMet);
            // A failing check returns from this lambda alone and the enumeration goes on, but it
            // does return before seen could be indexed with -1.
            QVERIFY(index >= 0);
            QCOMPARE(outcomes.match(ticket, drawing), index);
            ++seen[index];
            ++drawings;
        };
        if (!rules.hasBonus()) {
            // Without a bonus each set of mains is exactly one drawing.
            count({});
        } else if (rules.bonusDrum == BonusDrum::Separate) {
            ForEachSubset(rules.bonusLow, rules.bonusHigh, rules.bonusCount, count);
        } else {
            // Tries every bonus set over the whole drum and drops those that reuse a drawn main.
            // For 3/9+1same that leaves 6 of 9, so 84 * 6 = 504 drawings.
            ForEachSubset(rules.mainLow, rules.mainHigh, rules.bonusCount, [&](const QList<int>& bonuses) {
                for (int b : bonuses) {
                    // Leaves only the inner lambda, so the next bonus set is still tried.
                    if (mains.contains(b))
                        return;
                }
                count(bonuses);
            });
        }
    });
    QCOMPARE(double(drawings), outcomes.denominator());
    double ways = 0;
    for (int i = 0; i < outcomes.count(); ++i) {
        QCOMPARE(double(seen[i]), outcomes.ways(i));
        // Every listed outcome must really come up, so an impossible one cannot hide behind zero
        // ways.
        QVERIFY2(seen[i] > 0, qPrintable(outcomes.name(i)));
        ways += outcomes.ways(i);
    }
    QCOMPARE(ways, outcomes.denominator());
    QCOMPARE(outcomes.mains(0), rules.mainCount); // the jackpot comes first
}

void TestGameRules::outcomesOfLumoriaAreTheTwelve()
{
    // The general outcomes, applied to Lumoria, must agree index by index with the fixed Outcome
    // functions in name, ways and order.
    const GameOutcomes outcomes{GameRules::Lumoria()};
    QCOMPARE(outcomes.count(), OutcomeCount);
    for (int i = 0; i < OutcomeCount; ++i) {
        QCOMPARE(outcomes.name(i), OutcomeName(i));
        QCOMPARE(outcomes.ways(i), double(OutcomeWays(i)));
        QCOMPARE(outcomes.index(OutcomeMains(i), OutcomeHasLumoBall(i) ? 1 : 0), i);
    }
    QCOMPARE(outcomes.denominator(), double(OutcomeDenominator));
    QCOMPARE(DefaultPrizes(GameRules::Lumoria()), DefaultPrizes());
    // Only Lumoria is expected to bring default prizes here; the other shape starts from an empty
    // table.
    QCOMPARE(DefaultPrizes(Rules("6/49+1same")), PrizeTable{});
    GameRules starRules = Rules("5/50+2/12");
    starRules.bonusName = QStringLiteral("Star");
    const GameOutcomes stars(starRules);
    // 0 to 5 mains met with 0 to 2 stars met make 6 * 3 = 18 outcomes.
    QCOMPARE(stars.count(), 18);
    // The suffix takes the first letter of the bonus name. The count is written when two are
    // drawn, even for one hit, as in "5+1S"; a single bonus gives plain "5+B".
    QCOMPARE(stars.name(0), QStringLiteral("5+2S"));
    QCOMPARE(stars.name(1), QStringLiteral("5+1S"));
    QCOMPARE(stars.name(2), QStringLiteral("5"));
    GameRules sixRules = Rules("6/49+1same");
    sixRules.bonusName = QStringLiteral("Bonus");
    const GameOutcomes six(sixRules);
    // 7 * 2 would be 14, but with all six mains met the bonus comes from the balls left over and
    // cannot be on the ticket, so 6 with a bonus does not exist and its index is -1.
    QCOMPARE(six.count(), 13); // "6", then "5+B", "5" ... "0+B", "0"
    QCOMPARE(six.name(0), QStringLiteral("6"));
    QCOMPARE(six.name(1), QStringLiteral("5+B"));
    QCOMPARE(six.index(6, 1), -1);
}

void TestGameRules::rowProblemsFollowTheRules_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<QList<int>>("mains");
    QTest::addColumn<QList<int>>("bonuses");
    // The expected RowProblem as an int, again to do without a metatype declaration.
    QTest::addColumn<int>("problem");
    const int none = int(RowProblem::None);
    QTest::newRow("Lumoria") << "5/56+1/52" << QList<int>{1, 2, 3, 4, 56} << QList<int>{52} << none;
    QTest::newRow("Lumoria bonus 53")
        << "5/56+1/52" << QList<int>{1, 2, 3, 4, 56} << QList<int>{53} << int(RowProblem::BonusOutOfRange);
    QTest::newRow("six mains") << "6/49+1same" << QList<int>{1, 2, 3, 4, 5, 49} << QList<int>{7} << none;
    QTest::newRow("five mains for six")
        << "6/49+1same" << QList<int>{1, 2, 3, 4, 5} << QList<int>{7} << int(RowProblem::WrongCount);
    // A same-drum bonus cannot repeat a main ball, since that ball has already left the drum.
    QTest::newRow("same-drum bonus equal to a main")
        << "6/49+1same" << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{6} << int(RowProblem::RepeatedBonus);
    QTest::newRow("two stars alike") << "5/50+2/12" << QList<int>{1, 2, 3, 4, 5} << QList<int>{3, 3}
                                     << int(RowProblem::RepeatedBonus);
    // With separate drums the stars 3 and 4 may equal mains; they must only differ from each
    // other, as the row above shows.
    QTest::newRow("star may equal a main")
        << "5/50+2/12" << QList<int>{1, 2, 3, 4, 5} << QList<int>{3, 4} << none;
    QTest::newRow("no bonus drawn") << "5/39" << QList<int>{1, 2, 3, 4, 39} << QList<int>{} << none;
    // One bonus too many is a wrong count, even though the number 1 would fit the main range.
    QTest::newRow("a bonus where none is drawn")
        << "5/39" << QList<int>{1, 2, 3, 4, 39} << QList<int>{1} << int(RowProblem::WrongCount);
    // The lower limit comes from the game: 0 is refused when the range starts at 1 and accepted in
    // the next row, where it starts at 0.
    QTest::newRow("zero in a game from 1")
        << "5/39" << QList<int>{0, 2, 3, 4, 39} << QList<int>{} << int(RowProblem::MainOutOfRange);
    QTest::newRow("zero in a game from 0") << "5/0-38" << QList<int>{0, 2, 3, 4, 38} << QList<int>{} << none;
}

void TestGameRules::rowProblemsFollowTheRules()
{
    QFETCH(QString, gameShape);
    QFETCH(QList<int>, mains);
    QFETCH(QList<int>, bonuses);
    QFETCH(int, problem);
    GameRules rules;
    QCOMPARE(ReadGameShape(gameShape, rules), QString());
    const DrawingRecord drawing(QDate(2027, 1, 5), MainBalls::from(mains), BonusBalls::from(bonuses));
    QCOMPARE(int(DrawingRowProblem(drawing, rules)), problem);
}

// The appless main creates no application object, so a test added here must not rely on one, for
// example for an event loop.
QTEST_APPLESS_MAIN(TestGameRules)
#include "test_game_rules.moc"
