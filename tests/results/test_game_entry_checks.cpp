// The checks of a typed drawing for any game: every number against the range
// of the era of the drawing's date, repeats, a same-drum bonus, and Lumoria's
// own messages for a Lumoria history.
#include "domain/DrawingChecks.h"
#include "results/HistoryCheck.h"

#include <QTest>

using namespace lumo;

namespace {

// Builds the rules for a shape such as "5/50+2/12". ReadGameShape returns an error text, empty on
// success, and fills the rules. A wrong shape is a mistake in the test itself, and a function that
// returns a value cannot use QVERIFY, so it ends the run with qFatal. The drawing days are left at
// their default, which the tests below rely on being Tuesday and Friday.
GameRules Rules(const QString& gameShape)
{
    GameRules rules;
    if (!ReadGameShape(gameShape, rules).isEmpty())
        qFatal("bad game shape %s", qPrintable(gameShape));
    rules.gameName = QStringLiteral("Test");
    rules.bonusName = QStringLiteral("Star");
    return rules;
}

// Fixed dates instead of the system date. Tuesday lies five days before Today, so it passes the
// date check and the verdict depends on the numbers.
const QDate Today(2024, 6, 30);
const QDate Tuesday(2024, 6, 25);

} // namespace

class TestGameEntryChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyNumberIsCheckedAgainstItsRange_data();
    void everyNumberIsCheckedAgainstItsRange();
    void eachDateTakesTheRangesOfItsEra();
    void repeatsAreRefused_data();
    void repeatsAreRefused();
    void lumoriaKeepsItsMessages_data();
    void lumoriaKeepsItsMessages();
    void theCheckNamesTheErasDays();
};

// The shapes cover the cases that differ: a range that starts at 0, no bonus, a bonus from the
// same drum with the range of the mains, and one or two bonuses from a drum of their own.
void TestGameEntryChecks::everyNumberIsCheckedAgainstItsRange_data()
{
    QTest::addColumn<QString>("gameShape");
    // The ranges written out here, not taken from the rules under test.
    QTest::addColumn<int>("mains");
    QTest::addColumn<int>("mainLow");
    QTest::addColumn<int>("mainHigh");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<int>("bonusLow");
    QTest::addColumn<int>("bonusHigh");
    QTest::newRow("5/39") << QStringLiteral("5/39") << 5 << 1 << 39 << 0 << 0 << 0;
    QTest::newRow("5/0-38") << QStringLiteral("5/0-38") << 5 << 0 << 38 << 0 << 0 << 0;
    QTest::newRow("6/49+1same") << QStringLiteral("6/49+1same") << 6 << 1 << 49 << 1 << 1 << 49;
    QTest::newRow("5/50+2/12") << QStringLiteral("5/50+2/12") << 5 << 1 << 50 << 2 << 1 << 12;
    QTest::newRow("7/35+1/20") << QStringLiteral("7/35+1/20") << 7 << 1 << 35 << 1 << 1 << 20;
    QTest::newRow("8/90") << QStringLiteral("8/90") << 8 << 1 << 90 << 0 << 0 << 0;
}

// Tries each value from -2 to 100 in each position while the other positions hold valid numbers,
// so a refusal can only come from the value tried. The span goes past both ends of each range in
// the table, from 0-38 up to 1-90.
void TestGameEntryChecks::everyNumberIsCheckedAgainstItsRange()
{
    QFETCH(QString, gameShape);
    QFETCH(int, mains);
    QFETCH(int, mainLow);
    QFETCH(int, mainHigh);
    QFETCH(int, bonus);
    QFETCH(int, bonusLow);
    QFETCH(int, bonusHigh);
    // One era that starts well before the date entered, so it supplies the ranges, and its start
    // is the date the refusal message must name.
    const GameEras eras({{QDate(2000, 1, 4), Rules(gameShape)}}, true);
    for (int position = 0; position < mains + bonus; ++position) {
        const bool main = position < mains;
        for (int value = -2; value <= 100; ++value) {
            // The other numbers: distinct, in range, and never the value tried.
            QStringList texts;
            // Next free number for the other positions. For 5/39 with 3 tried in position 0 the
            // texts become 3, 1, 2, 4, 5.
            int next = mainLow;
            for (int k = 0; k < mains + bonus; ++k) {
                if (k == position) {
                    texts << QString::number(value);
                    // Leaving early also skips the restart below when the first bonus is the
                    // position tried. The second bonus then goes on after the mains: for 5/50+2/12
                    // with 9 tried in position 5 the texts are 1 to 5, 9 and 6. That 6 is still
                    // within 1 to 12.
                    continue;
                }
                // A separate drum's numbers start again at its low; a same-drum
                // bonus goes on after the mains, so that it equals none of them.
                if (k == mains && !gameShape.endsWith(QLatin1String("same")))
                    next = bonusLow;
                // Steps over the value tried. Without this an accepted value would meet its own
                // double and be refused as a repeat instead of being judged by its range.
                while (next == value)
                    ++next;
                texts << QString::number(next++);
            }
            const bool inRange =
                main ? value >= mainLow && value <= mainHigh : value >= bonusLow && value <= bonusHigh;
            const DrawingEntryCheck checked = CheckDrawingEntry(Tuesday, texts, Today, eras);
            const QString context = QStringLiteral("%1 at %2").arg(value).arg(position);
            if (inRange) {
                QVERIFY2(checked.check.accepted(),
                         qPrintable(context + QLatin1Char(' ') + checked.check.message));
                // The counts show that the texts were split at the right place, mains first and
                // bonuses after them.
                QCOMPARE(checked.check.drawing.main.size(), mains);
                QCOMPARE(checked.check.drawing.bonus.size(), bonus);
                // The numbers stay in the order typed. In the example 3, 1, 2, 4, 5 the first main
                // must be 3; a sorted drawing would have 1 there.
                QCOMPARE((main ? checked.check.drawing.main[position]
                               : checked.check.drawing.bonus[position - mains]),
                         value);
            } else {
                QVERIFY2(checked.check.problem == EntryProblem::Ball, qPrintable(context));
                // The position counts through mains and bonuses together, so the first bonus of a
                // game with five mains is position 5.
                QCOMPARE(checked.position, position);
                QVERIFY2(checked.check.message.contains(QLatin1String("for drawings from 2000-01-04 on")),
                         qPrintable(checked.check.message));
            }
        }
    }
    // Too few or too many numbers are refused before any is read.
    for (const int count : {mains + bonus - 1, mains + bonus + 1}) {
        QStringList texts;
        // The numbers 1, 2, 3 and so on are distinct and within each range of the table, so only
        // their count is wrong.
        for (int k = 0; k < count; ++k)
            texts << QString::number(k + 1);
        QCOMPARE(CheckDrawingEntry(Tuesday, texts, Today, eras).check.problem, EntryProblem::Ball);
    }
}

// Two eras with different ranges and drawing days, and the same numbers on dates in each.
// 2009-12-29, the date before the first start, is a Tuesday, so its refusal does not come from the
// weekday.
void TestGameEntryChecks::eachDateTakesTheRangesOfItsEra()
{
    GameRules later = Rules(QStringLiteral("5/41"));
    // ReadDrawDays also answers with an error text, so an empty one means that the days were set.
    QVERIFY(ReadDrawDays(QStringLiteral("wed,sat"), later.drawDays).isEmpty());
    const GameEras eras({{QDate(2010, 1, 1), Rules(QStringLiteral("5/39"))}, {QDate(2016, 5, 15), later}},
                        true);
    // 41 lies within the range of the second era only, and the other four numbers are valid in
    // both, so the verdict shows which era was used.
    const QStringList with41{QStringLiteral("41"), QStringLiteral("1"), QStringLiteral("2"),
                             QStringLiteral("3"), QStringLiteral("4")};
    // Friday 2016-05-13: 5 of 39 on Tuesday and Friday.
    const DrawingEntryCheck before = CheckDrawingEntry(QDate(2016, 5, 13), with41, Today, eras);
    QCOMPARE(before.check.message,
             QStringLiteral("41 is above 39, the highest main number for drawings from 2010-01-01 on."));
    // The bad number was typed first, and the position points at it.
    QCOMPARE(before.position, 0);
    // Wednesday 2016-05-18: 5 of 41 on Wednesday and Saturday.
    QVERIFY(CheckDrawingEntry(QDate(2016, 5, 18), with41, Today, eras).check.accepted());
    // Friday was a drawing day in the first era but is none in the second. The date is refused
    // although the numbers fit, and the message names the days of the era the date falls in.
    const DrawingEntryCheck friday = CheckDrawingEntry(QDate(2016, 5, 20), with41, Today, eras);
    QCOMPARE(friday.check.problem, EntryProblem::Date);
    QVERIFY2(friday.check.message.contains(QLatin1String("wed,sat")), qPrintable(friday.check.message));
    // A date before the first era is no drawing of this game.
    QCOMPARE(CheckDrawingEntry(QDate(2009, 12, 29), with41, Today, eras).check.problem, EntryProblem::Date);
}

void TestGameEntryChecks::repeatsAreRefused_data()
{
    QTest::addColumn<QString>("gameShape");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("same-drum bonus apart from the mains")
        << QStringLiteral("6/49+1same")
        << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}
        << true;
    // The bonus 3 comes from the drum that already gave the main 3, so it counts as a repeat.
    QTest::newRow("same-drum bonus equal to a main")
        << QStringLiteral("6/49+1same")
        << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("3")}
        << false;
    // Here 3 and 4 occur both as mains and as stars. The stars have a drum of their own, so that
    // is allowed.
    QTest::newRow("separate bonus equal to a main")
        << QStringLiteral("5/50+2/12")
        << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("4")}
        << true;
    // Two bonuses share one drum, so they must differ from each other even though they may equal a
    // main.
    QTest::newRow("two stars alike") << QStringLiteral("5/50+2/12")
                                     << QStringList{QStringLiteral("1"), QStringLiteral("2"),
                                                    QStringLiteral("3"), QStringLiteral("4"),
                                                    QStringLiteral("5"), QStringLiteral("9"),
                                                    QStringLiteral("9")}
                                     << false;
    // The equal numbers stand first and last, so comparing neighbours alone would miss them.
    QTest::newRow("two mains alike") << QStringLiteral("5/39")
                                     << QStringList{QStringLiteral("1"), QStringLiteral("2"),
                                                    QStringLiteral("3"), QStringLiteral("4"),
                                                    QStringLiteral("1")}
                                     << false;
}

void TestGameEntryChecks::repeatsAreRefused()
{
    QFETCH(QString, gameShape);
    QFETCH(QStringList, texts);
    QFETCH(bool, accepted);
    // An era whose start is a null date still applies to Tuesday, as the accepted rows show, so no
    // starting date is needed when a game has one set of rules.
    const GameEras eras({{QDate(), Rules(gameShape)}}, true);
    const EntryCheck check = CheckDrawingEntry(Tuesday, texts, Today, eras).check;
    QCOMPARE(check.accepted(), accepted);
    // The numbers in the table are within range, so a refusal must be for the repeat and not for a
    // ball.
    if (!accepted)
        QCOMPARE(check.problem, EntryProblem::Duplicate);
}

void TestGameEntryChecks::lumoriaKeepsItsMessages_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("texts");
    const QStringList good{QStringLiteral("7"),  QStringLiteral("12"), QStringLiteral("23"),
                           QStringLiteral("34"), QStringLiteral("45"), QStringLiteral("9")};
    QTest::newRow("good") << Tuesday << good;
    // Puts 57 in one box at a time, with the other five left valid. This shows that each box is
    // reported under its own name and with its own message.
    for (int k = 0; k < 6; ++k) {
        QStringList bad = good;
        bad[k] = QStringLiteral("57");
        QTest::addRow("57 in box %d", k + 1) << Tuesday << bad;
    }
    QTest::newRow("duplicate") << Tuesday << QStringList{QStringLiteral("7"),  QStringLiteral("7"),
                                                         QStringLiteral("23"), QStringLiteral("34"),
                                                         QStringLiteral("45"), QStringLiteral("9")};
    QTest::newRow("Wednesday") << Tuesday.addDays(1) << good;
    // Three days after Today is a Wednesday, so this date breaks the weekday rule as well. Both
    // checks must pick the same one of the two reasons.
    QTest::newRow("future") << Today.addDays(3) << good;
}

// No expected texts are written out: CheckEntry for the six fixed boxes is the measure, and the
// check for any game must give the same problem, message, box and drawing.
void TestGameEntryChecks::lumoriaKeepsItsMessages()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, texts);
    BallTexts boxes;
    for (int k = 0; k < BallBoxCount; ++k)
        boxes[std::size_t(k)] = texts.at(k);
    const EntryCheck lumoria = CheckEntry(date, boxes, Today);
    // A default-made GameEras and one that names the Lumoria rules outright must behave alike, so
    // a history without eras of its own is treated as a Lumoria history.
    for (const GameEras& eras : {GameEras(), GameEras({{QDate(), GameRules::Lumoria()}}, true)}) {
        const DrawingEntryCheck checked = CheckDrawingEntry(date, texts, Today, eras);
        QCOMPARE(checked.check.problem, lumoria.problem);
        QCOMPARE(checked.check.message, lumoria.message);
        QCOMPARE(checked.check.box, lumoria.box);
        QCOMPARE(checked.check.drawing, lumoria.drawing);
    }
}

// Runs the check of a whole history over rows on both sides of a change of drawing days, and
// expects a complaint only where the weekday is wrong for the era of the row.
void TestGameEntryChecks::theCheckNamesTheErasDays()
{
    GameRules later = Rules(QStringLiteral("5/41"));
    QVERIFY(ReadDrawDays(QStringLiteral("wed,sat"), later.drawDays).isEmpty());
    const GameEras eras({{QDate(2016, 5, 1), Rules(QStringLiteral("5/39"))}, {QDate(2016, 5, 15), later}},
                        true);
    // Makes a stored row with the mains 1 to 5 and no bonus, which is valid in both shapes, so the
    // rows differ only in row id and date.
    const auto row = [](qint64 rowid, QDate date) {
        DrawingRecord drawing;
        drawing.GameDate = date;
        for (int n : {1, 2, 3, 4, 5})
            drawing.main.push_back(n);
        return StoredRow{rowid, drawing, QString(), {}};
    };
    // Friday 05-13 under Tuesday and Friday; Friday 05-20 under Wednesday and Saturday.
    const HistoryCheckReport report =
        CheckHistory({row(1, QDate(2016, 5, 13)), row(2, QDate(2016, 5, 18)), row(3, QDate(2016, 5, 20))},
                     QDate(2016, 5, 19), eras);
    // The second era draws on Wednesday and Saturday, so the report must not claim that the
    // history follows Tuesday and Friday.
    QVERIFY(!report.tuesdayAndFriday);
    QList<HistoryProblem> otherDays;
    // The last row is dated 2016-05-20, one day after the date the check is given as today, so it
    // may draw other complaints too. Only those about the weekday are kept for the count.
    for (const HistoryProblem& problem : report.problems) {
        if (problem.kind == HistoryProblem::Kind::NotDrawingDay)
            otherDays << problem;
    }
    QCOMPARE(otherDays.size(), 1);
    QCOMPARE(otherDays.constFirst().date, QDate(2016, 5, 20));
    // section drops everything up to the first space, so the comparison covers the sentence from
    // its second word on and does not depend on how the first is written. The days in brackets are
    // those of the second era.
    QCOMPARE(ProblemText(otherDays.constFirst(), QLocale::c()).section(u' ', 1),
             QStringLiteral("is a Friday, not a drawing day (wed,sat)."));
}

QTEST_GUILESS_MAIN(TestGameEntryChecks)
#include "test_game_entry_checks.moc"
