// A tour of lumoria-cli over histories of three games, each made with "new",
// filled with "add" and "import", then read by every command that works on a
// game: what each prints is checked against counts worked out here from the
// drawings the test wrote.
#include "CliRun.h"
#include "domain/GameRules.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <random>

using namespace lumo;

namespace {

using Run = test::CliOutcome;

// One drawing as the test made it, with the numbers in the order they came out. The expected
// counts are worked out from these values and not read back from the program; bonus stays empty
// for a game that draws none.
struct Drawn
{
    QDate date;
    QList<int> main;
    QList<int> bonus;
};

// Binomial coefficient built up one factor at a time. After step i the product is C(n-k+i, i), a
// whole number, so dividing by i leaves no fraction: Choose(7, 5) goes 3, 6, 10, 15, 21. It
// returns a double because the larger games' products are used in divisions for chances.
double Choose(int n, int k)
{
    if (k < 0 || k > n)
        return 0;
    double c = 1;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

GameRules Shape(const QString& gameShape)
{
    GameRules rules;
    // ReadGameShape hands back the text of a problem, empty when the shape was read. This function
    // returns a value, so QVERIFY can't be used in it; a bad shape in the data table stops the
    // whole run instead.
    if (const QString problem = ReadGameShape(gameShape, rules); !problem.isEmpty())
        qFatal("%s", qPrintable(problem));
    return rules;
}

// Both ends of the range count, so 1 to 41 gives 41 numbers. The fairness check takes one off this
// for its degrees of freedom.
int MainRange(const GameRules& r)
{
    return r.mainHigh - r.mainLow + 1;
}

// How many bonus numbers a ticket picks, and in how many ways.
int PickedBonus(const GameRules& r)
{
    // A bonus from the same drum gives 0 here although bonusCount is 1: it is drawn but the player
    // doesn't pick it. Code that needs the drawn bonus numbers must look at bonusDrum itself.
    return r.bonusDrum == BonusDrum::Separate ? r.bonusCount : 0;
}
double BonusWays(const GameRules& r)
{
    // For 2 of 12 this is C(12, 2) = 66. The 1 for a game without a picked bonus lets the
    // jackpot's chance be divided by it without a special case.
    return PickedBonus(r) ? Choose(r.bonusHigh - r.bonusLow + 1, r.bonusCount) : 1;
}

// count different numbers of low..high, none of them in avoid.
QList<int> DrawDistinct(std::mt19937& random, int count, int low, int high, const QList<int>& avoid = {})
{
    // Draws again whenever a number repeats or is to be avoided, so the loop ends only if at least
    // count numbers are left to choose from. For 6/49+1same the bonus still has 43 to come from.
    QList<int> drawn;
    while (drawn.size() < count) {
        const int n = std::uniform_int_distribution<int>(low, high)(random);
        if (!drawn.contains(n) && !avoid.contains(n))
            drawn.append(n);
    }
    return drawn;
}

Drawn DrawOn(std::mt19937& random, const QDate& date, const GameRules& r)
{
    // The mains are drawn before the bonus, since a bonus from the same drum has to avoid them.
    // Both take from one generator, so changing this order changes every later drawing.
    Drawn d{date, DrawDistinct(random, r.mainCount, r.mainLow, r.mainHigh), {}};
    if (r.bonusDrum == BonusDrum::Separate)
        d.bonus = DrawDistinct(random, r.bonusCount, r.bonusLow, r.bonusHigh);
    else if (r.bonusDrum == BonusDrum::Same)
        d.bonus = DrawDistinct(random, r.bonusCount, r.mainLow, r.mainHigh, d.main);
    return d;
}

QStringList Numbers(const QList<int>& numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts << QString::number(n);
    return texts;
}

} // namespace

// One long test plays a whole game for each data row, because later commands read what earlier
// ones left: the history, the ticket book that "tickets add" fills, and tickets.txt, which
// coverage and slips share. Before moving a step, check which of these it relies on.
class TestCliGameTour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void everyCommandCountsTheGame_data();
    void everyCommandCountsTheGame();

private:
    QString path(const QString& name) const { return QDir(m_folder->path()).filePath(name); }
    // The history file's option goes on the end, so the calls below leave it out. HOME and
    // XDG_DATA_HOME point into the temporary folder to keep the run away from the user's own
    // files, and LC_ALL=C fixes the locale.
    Run cli(QStringList arguments, bool withDb = true) const
    {
        if (withDb)
            arguments << QStringLiteral("--db") << path(QStringLiteral("game.mdb"));
        return test::RunCli(arguments, m_folder->path(), {{QStringLiteral("LC_ALL"), QStringLiteral("C")}},
                            {{QStringLiteral("HOME"), m_folder->path()},
                             {QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data"))}});
    }
    void writeText(const QString& name, const QString& text) const
    {
        // QVERIFY leaves the function it stands in, so helpers that use it must return void. The
        // file is flushed and closed when it goes out of scope, before the next command reads it.
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    void checkHistory(const GameRules& rules, const QList<Drawn>& era, const QStringList& eraOption);

    // Optional so that init can replace the folder for each row; a QTemporaryDir makes its folder
    // as soon as it is constructed.
    std::optional<QTemporaryDir> m_folder;
};

// Qt Test calls this before each data row. Replacing the old QTemporaryDir deletes its folder, so
// no row finds a game.mdb or ticket book from the one before.
void TestCliGameTour::init()
{
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
}

void TestCliGameTour::everyCommandCountsTheGame_data()
{
    // The first era's gameShape, then the current one's (the same when there is one era).
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("current");
    QTest::newRow("5 of 39, then 5 of 41") << QStringLiteral("5/39") << QStringLiteral("5/41");
    QTest::newRow("6 of 49 and a bonus from the same drum")
        << QStringLiteral("6/49+1same") << QStringLiteral("6/49+1same");
    QTest::newRow("5 of 50 and 2 of 12") << QStringLiteral("5/50+2/12") << QStringLiteral("5/50+2/12");
}

// history prints each number of the era's range with the times the test drew it.
void TestCliGameTour::checkHistory(const GameRules& rules, const QList<Drawn>& era,
                                   const QStringList& eraOption)
{
    // The expected counts. Numbers never drawn have no entry here, and value() gives 0 for them
    // below without adding one.
    QMap<int, int> mains, bonus;
    for (const Drawn& d : era) {
        for (int n : d.main)
            ++mains[n];
        for (int n : d.bonus)
            ++bonus[n];
    }
    const Run history = cli(QStringList{QStringLiteral("history")} + eraOption);
    QCOMPARE(history.exitCode, 0);
    QVERIFY(history.lines().contains(QStringLiteral("games\t%1").arg(era.size())));
    QSet<int> mainSeen, bonusSeen;
    for (const QString& line : history.lines()) {
        const QStringList f = line.split(u'\t');
        if (f.value(0) != QLatin1String("main") && f.value(0) != QLatin1String("bonus"))
            continue;
        const bool isMain = f.value(0) == QLatin1String("main");
        const int n = f.value(1).toInt();
        (isMain ? mainSeen : bonusSeen).insert(n);
        // A number the era never drew must be printed with 0, since value() returns 0 for a
        // missing key.
        QVERIFY2(f.value(2).toInt() == (isMain ? mains : bonus).value(n), qPrintable(line));
    }
    // The size and the loop together pin the range: the loop proves that no number is left out,
    // the size that none outside it was printed.
    QCOMPARE(mainSeen.size(), MainRange(rules));
    for (int n = rules.mainLow; n <= rules.mainHigh; ++n)
        QVERIFY(mainSeen.contains(n));
    // A bonus from the same drum can be any main number, so 6/49+1same expects 49 bonus lines,
    // 5/50+2/12 expects 12 and 5/41 none.
    const int bonusNumbers = rules.bonusDrum == BonusDrum::Separate ? rules.bonusHigh - rules.bonusLow + 1
                             : rules.bonusDrum == BonusDrum::Same   ? MainRange(rules)
                                                                    : 0;
    QCOMPARE(bonusSeen.size(), bonusNumbers);
}

void TestCliGameTour::everyCommandCountsTheGame()
{
    QFETCH(QString, first);
    QFETCH(QString, current);
    const GameRules firstRules = Shape(first);
    const GameRules rules = Shape(current);
    const bool twoEras = first != current;
    const QDate firstFrom(2020, 1, 3), currentFrom(2020, 2, 4); // a Friday and a Tuesday
    QCOMPARE(cli({QStringLiteral("new"), QStringLiteral("--game"), first, QStringLiteral("--from"),
                  firstFrom.toString(Qt::ISODate)})
                 .exitCode,
             0);
    if (twoEras)
        QCOMPARE(cli({QStringLiteral("rules"), QStringLiteral("add"), QStringLiteral("--from"),
                      currentFrom.toString(Qt::ISODate), QStringLiteral("--game"), current})
                     .exitCode,
                 0);

    // Tuesdays and Fridays: 9 drawings before the current era's first date, then
    // enough for the fairness tests to run.
    std::mt19937 random(25);
    QList<Drawn> older, latest;
    // From a Tuesday (2) the next drawing is 3 days on, from a Friday 4. Starting on 2020-01-03
    // this gives 9 dates before 2020-02-04, and the loop stops once 80 more are made, 89 in all.
    for (QDate date = firstFrom; latest.size() < 80; date = date.addDays(date.dayOfWeek() == 2 ? 3 : 4)) {
        if (date < currentFrom)
            older.append(DrawOn(random, date, firstRules));
        else
            latest.append(DrawOn(random, date, rules));
    }
    // With a single era the 9 early drawings belong to it too, so latest grows to 89 and older is
    // empty. From here on latest means the drawings of the current era.
    if (!twoEras) {
        latest = older + latest;
        older.clear();
    }
    const QList<Drawn> all = older + latest;
    // The first few by add, the rest by import, under the game's column names.
    for (int i = 0; i < 4; ++i) {
        // With two eras these four all fall in the older one, so add is run on first-era dates
        // while a later era already exists.
        const Run added = cli(QStringList{QStringLiteral("add"), all[i].date.toString(Qt::ISODate)} +
                              Numbers(all[i].main) + Numbers(all[i].bonus));
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    }
    // One header serves both eras, which works because 5/39 and 5/41 have the same number of
    // columns. A new data row whose eras differ in count would need more than the current rules
    // here.
    QStringList header{QStringLiteral("Date")};
    for (int k = 1; k <= rules.mainCount; ++k)
        header << QStringLiteral("Ball %1").arg(k);
    for (int b = 1; b <= rules.bonusCount; ++b)
        header << (rules.bonusCount == 1 ? QStringLiteral("Bonus") : QStringLiteral("Bonus %1").arg(b));
    QString csv = header.join(u',') + u'\n';
    for (int i = 4; i < all.size(); ++i)
        csv += (QStringList{all[i].date.toString(Qt::ISODate)} + Numbers(all[i].main) + Numbers(all[i].bonus))
                   .join(u',') +
               u'\n';
    writeText(QStringLiteral("results.csv"), csv);
    const Run imported = cli({QStringLiteral("import"), path(QStringLiteral("results.csv"))});
    QCOMPARE(imported.exitCode, 0);
    // 89 drawings less the 4 added by hand leaves 85 to import. With two eras, 5 of those rows
    // belong to the older one, so a single import crosses the change of rules.
    QCOMPARE(imported.lines(), (QStringList{QStringLiteral("added\t%1").arg(all.size() - 4),
                                            QStringLiteral("present\t0"), QStringLiteral("refused\t0")}));

    // history: the current era by default, the older one by --era.
    checkHistory(rules, latest, {});
    if (twoEras)
        checkHistory(firstRules, older, {QStringLiteral("--era"), firstFrom.toString(Qt::ISODate)});

    // fairness: degrees of freedom from the era's ranges.
    const Run fairness = cli({QStringLiteral("fairness")});
    QCOMPARE(fairness.exitCode, 0);
    const QStringList mainFair = fairness.lines().value(0).split(u'\t');
    QCOMPARE(mainFair.value(0), QStringLiteral("main"));
    // One less than the numbers in the range: 40 for 5/41, 48 for 6/49 and 49 for 5/50. The
    // p-value after it is only held to 0 to 1, as its exact value isn't worked out here.
    QCOMPARE(mainFair.value(2).toInt(), MainRange(rules) - 1);
    const double p = mainFair.value(3).toDouble();
    QVERIFY(p >= 0 && p <= 1);
    if (rules.bonusDrum == BonusDrum::Separate)
        QCOMPARE(fairness.lines().value(1).split(u'\t').value(2).toInt(), rules.bonusHigh - rules.bonusLow);

    // pick: tickets of the game's shape, the bonus only where the player picks it.
    const auto checkTicket = [&](const QString& line, bool even) {
        // A line holds the mains first and then the picked bonus numbers, parted by tabs. For
        // 5/50+2/12 that is 7 fields; for 6/49+1same it is 6, since that bonus is not picked.
        const QStringList f = line.split(u'\t');
        QCOMPARE(f.size(), rules.mainCount + PickedBonus(rules));
        QSet<int> mains;
        for (int k = 0; k < rules.mainCount; ++k) {
            const int n = f[k].toInt();
            QVERIFY(n >= rules.mainLow && n <= rules.mainHigh);
            QVERIFY(!even || n % 2 == 0);
            mains.insert(n);
        }
        // The set drops repeats, so a full size proves that the mains are all different.
        QCOMPARE(mains.size(), rules.mainCount);
        for (int b = rules.mainCount; b < f.size(); ++b)
            QVERIFY(f[b].toInt() >= rules.bonusLow && f[b].toInt() <= rules.bonusHigh);
    };
    for (const QString& kind : {QStringLiteral("quick"), QStringLiteral("super")}) {
        const Run picks = cli({QStringLiteral("pick"), kind, QStringLiteral("--count"), QStringLiteral("12"),
                               QStringLiteral("--seed"), QStringLiteral("4")});
        QCOMPARE(picks.exitCode, 0);
        QCOMPARE(picks.lines().size(), 12);
        for (const QString& line : picks.lines())
            checkTicket(line, false);
    }
    // No seed is given, so the tickets may differ from run to run; the check must hold for
    // whatever is picked. odd=0 means no odd main, hence the even flag below.
    const Run evenPicks = cli({QStringLiteral("pick"), QStringLiteral("quick"), QStringLiteral("--filter"),
                               QStringLiteral("odd=0"), QStringLiteral("--count"), QStringLiteral("12")});
    QCOMPARE(evenPicks.exitCode, 0);
    for (const QString& line : evenPicks.lines())
        checkTicket(line, true);
    // last<=0: none of the latest drawing's mains.
    const Run freshPicks = cli({QStringLiteral("pick"), QStringLiteral("quick"), QStringLiteral("--filter"),
                                QStringLiteral("last<=0"), QStringLiteral("--count"), QStringLiteral("12")});
    QVERIFY2(freshPicks.exitCode == 0, qPrintable(freshPicks.err));
    QCOMPARE(freshPicks.lines().size(), 12);
    // The latest drawing is the last of latest, since the drawings were made in date order. Only
    // the mains are compared: mid() cuts off a picked bonus, which may well equal one of them.
    for (const QString& line : freshPicks.lines()) {
        checkTicket(line, false);
        for (const QString& n : line.split(u'\t').mid(0, rules.mainCount))
            QVERIFY2(!latest.last().main.contains(n.toInt()), qPrintable(line));
    }

    // filter: every main even keeps C(evens, K); the drawings passing are counted here.
    int evens = 0;
    for (int n = rules.mainLow; n <= rules.mainHigh; ++n)
        evens += n % 2 == 0;
    // Only drawings of the current era are counted, since the filter is expected to judge those.
    // With two eras the 9 older ones would change both the count and the share printed below.
    const int passing = static_cast<int>(std::count_if(latest.begin(), latest.end(), [](const Drawn& d) {
        return std::all_of(d.main.begin(), d.main.end(), [](int n) { return n % 2 == 0; });
    }));
    const Run filter = cli({QStringLiteral("filter"), QStringLiteral("odd=0")});
    QCOMPARE(filter.exitCode, 0);
    // For 5/41 there are 20 even numbers, so C(20, 5) = 15504 combinations are kept. section()
    // takes the first two fields and leaves the rest of the line unchecked.
    QCOMPARE(filter.lines().value(0).section(u'\t', 0, 1),
             QStringLiteral("kept\t%1").arg(qint64(Choose(evens, rules.mainCount))));
    QVERIFY(filter.lines().contains(QStringLiteral("drawings-passed\t%1\t%2")
                                        .arg(passing)
                                        .arg(double(passing) / latest.size(), 0, 'f', 6)));

    // wheel --full: every K-subset of a pool of K + 2 numbers.
    QStringList pool;
    // Two numbers more than a ticket holds: 1 to 7 for five mains, giving C(7, 5) = 21 tickets,
    // and 1 to 8 for six, giving C(8, 6) = 28.
    for (int n = rules.mainLow; n < rules.mainLow + rules.mainCount + 2; ++n)
        pool << QString::number(n);
    const Run wheel = cli({QStringLiteral("wheel"), QStringLiteral("--full"), QStringLiteral("--pool"),
                           pool.join(u','), QStringLiteral("--guarantee"), QStringLiteral("2/2")});
    QCOMPARE(wheel.exitCode, 0);
    const int wheelTickets = int(Choose(rules.mainCount + 2, rules.mainCount));
    QVERIFY(wheel.lines().contains(QStringLiteral("tickets\t%1").arg(wheelTickets)));
    QCOMPARE(wheel.lines().filter(QRegularExpression(QStringLiteral("^ticket\t"))).size(), wheelTickets);
    QVERIFY(wheel.lines().contains(QStringLiteral("guarantee\t2 if 2\tproven")));

    // Three tickets: the first drawing of the current era, and two made here.
    QList<QList<int>> tickets;
    QList<QList<int>> ticketBonus;
    // The first ticket copies the current era's first drawing, so the check of the ticket book has
    // at least one jackpot to find.
    tickets << latest.first().main << DrawDistinct(random, rules.mainCount, rules.mainLow, rules.mainHigh)
            << DrawDistinct(random, rules.mainCount, rules.mainLow, rules.mainHigh);
    // The first ticket takes that drawing's bonus as well, or its mains alone would not win the
    // jackpot where the player picks a bonus. Games without a picked bonus get an empty list.
    for (int t = 0; t < 3; ++t)
        ticketBonus << (PickedBonus(rules) ? (t == 0 ? latest.first().bonus
                                                     : DrawDistinct(random, rules.bonusCount, rules.bonusLow,
                                                                    rules.bonusHigh))
                                           : QList<int>{});
    QString ticketFile;
    for (int t = 0; t < 3; ++t)
        ticketFile += (Numbers(tickets[t]) + Numbers(ticketBonus[t])).join(u' ') + u'\n';
    writeText(QStringLiteral("tickets.txt"), ticketFile);

    // coverage: an outcome line for each of (K+1)(B+1) outcomes (K + 1 + K for
    // a bonus from the same drum); the jackpot's chance is 3 / C(N,K) / bonus ways.
    const Run coverage = cli({QStringLiteral("coverage"), path(QStringLiteral("tickets.txt"))});
    QCOMPARE(coverage.exitCode, 0);
    const QStringList outcomes = coverage.lines().filter(QRegularExpression(QStringLiteral("^outcome\t")));
    // For 5/50+2/12 this is 6 × 3 = 18, for 5/41 it is 6 and for 6/49+1same it is 13. In the last,
    // 0 to 6 mains make seven outcomes, and the bonus can be met as well with 0 to 5 of them,
    // because a ticket with all six has no number left for it.
    const int outcomeCount = rules.bonusDrum == BonusDrum::Same
                                 ? 2 * rules.mainCount + 1
                                 : (rules.mainCount + 1) * (PickedBonus(rules) + 1);
    QCOMPARE(outcomes.size(), outcomeCount);
    const double jackpot = 1 / (Choose(MainRange(rules), rules.mainCount) * BonusWays(rules));
    // Needs the jackpot on the first outcome line, and three different tickets, since equal ones
    // would not triple the chance. The error is taken relative to the expected value, as the
    // chance itself is as small as 3 in 139838160 for 5/50+2/12.
    QVERIFY(qAbs(outcomes.first().section(u'\t', 2, 2).toDouble() / (3 * jackpot) - 1) < 1e-6);

    // value: the fixed outcomes' chances add up to all but the jackpot's.
    const Run value = cli({QStringLiteral("value"), QStringLiteral("--jackpot"), QStringLiteral("1000"),
                           QStringLiteral("--sales"), QStringLiteral("10")});
    QCOMPARE(value.exitCode, 0);
    const QStringList parts = value.lines().filter(QRegularExpression(QStringLiteral("^outcome\t")));
    // One line fewer than coverage prints, as the jackpot is not among the fixed outcomes.
    QCOMPARE(parts.size(), outcomeCount - 1);
    double chance = 0;
    for (const QString& line : parts)
        chance += line.section(u'\t', 2, 2).toDouble();
    QVERIFY2(qAbs(chance - (1 - jackpot)) < 1e-5, qPrintable(QString::number(chance)));

    // tickets: the book beside the history, each ticket played for the current
    // era's first drawings; only the jackpot wins (no other prize is entered
    // for the game), its amount unknown.
    const int played = 20;
    for (int t = 0; t < 3; ++t) {
        const Run added = cli(QStringList{QStringLiteral("tickets"), QStringLiteral("add"),
                                          QStringLiteral("--date"), latest.first().date.toString(Qt::ISODate),
                                          QStringLiteral("--draws"), QString::number(played)} +
                              Numbers(tickets[t]) + Numbers(ticketBonus[t]));
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    }
    const Run listed = cli({QStringLiteral("tickets"), QStringLiteral("list")});
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(listed.lines().size(), 3);
    // Each ticket's mains ascending, then its bonus numbers ascending ("-" for none).
    const auto sorted = [](QList<int> numbers) {
        // The list is taken by value, so sorting leaves the ticket in its drawn order for the
        // commands and counts that still use it.
        std::sort(numbers.begin(), numbers.end());
        return numbers.isEmpty() ? QStringLiteral("-") : Numbers(numbers).join(u' ');
    };
    for (int t = 0; t < 3; ++t)
        QCOMPARE(listed.lines().value(t).section(u'\t', 2, 3),
                 sorted(tickets[t]) + u'\t' + sorted(ticketBonus[t]));
    // Wins: every ticket-drawing whose mains met K (the jackpot) counted here.
    int jackpots = 0;
    for (int t = 0; t < 3; ++t) {
        for (const Drawn& d : latest.mid(0, played)) {
            int met = 0;
            for (int n : tickets[t])
                met += d.main.contains(n);
            // Mains alone decide where no bonus is picked, so a same-drum bonus plays no part.
            // Picked bonus numbers are compared as sets, because a ticket and a drawing may hold
            // them in different orders.
            jackpots += met == rules.mainCount &&
                        (!PickedBonus(rules) || QSet<int>(d.bonus.begin(), d.bonus.end()) ==
                                                    QSet<int>(ticketBonus[t].begin(), ticketBonus[t].end()));
        }
    }
    const Run checked = cli({QStringLiteral("tickets"), QStringLiteral("check")});
    QCOMPARE(checked.exitCode, 0);
    QCOMPARE(checked.lines().filter(QRegularExpression(QStringLiteral("^win\t"))).size(), jackpots);
    // Three tickets of 20 drawings make 60 ticket-drawings. The amount stays 0.00 however many
    // jackpots were won, as their prize is unknown.
    QVERIFY(checked.lines().contains(QStringLiteral("total\t%1\t%2\t0.00").arg(3 * played).arg(jackpots)));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("game-Tickets.db"))));

    // slips: one slip of five rows holds the three tickets.
    const Run slips = cli({QStringLiteral("slips"), path(QStringLiteral("tickets.txt")), QStringLiteral("-o"),
                           path(QStringLiteral("slips.pdf"))});
    QCOMPARE(slips.exitCode, 0);
    QCOMPARE(slips.lines(), (QStringList{QStringLiteral("pages\t1"), QStringLiteral("tickets\t3")}));
}

// Makes a main() with a QCoreApplication, so the test needs no display. The .moc include must
// follow because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestCliGameTour)
#include "test_cli_game_tour.moc"
