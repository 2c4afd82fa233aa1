// The checks of a drawing typed as text: each ball text, the six together,
// duplicates, and the drawing they stand for.
#include "BallTextsFixture.h"
#include "domain/DrawingChecks.h"

#include <QTest>

using namespace lumo;
using lumo::test::Texts;
using lumo::test::ValidWith;

namespace {

// 14 June 2005 was a Tuesday.
const QDate Tuesday(2005, 6, 14);
// Three days after Tuesday is 17 June 2005. It must stay below Tuesday, since constants in one
// file are initialised from top to bottom and this one is computed from the other.
const QDate Friday = Tuesday.addDays(3);

} // namespace

// QTest columns and QFETCH identify values by metatype, so these types are registered here. The
// macro belongs outside every namespace, hence the full names.
Q_DECLARE_METATYPE(lumo::BallTexts)
Q_DECLARE_METATYPE(lumo::BallBox)
Q_DECLARE_METATYPE(lumo::EntryProblem)

class TestDrawingChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest pairs a test with its _data slot by name and runs the test once per row, so renaming
    // one without the other leaves the test without its rows.
    void ballText_data();
    void ballText();
    void entryBalls_data();
    void entryBalls();
};

// ----- one box ------------------------------------------------------------

void TestDrawingChecks::ballText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("highest");
    // The number read from the start of the text, even where the whole text is refused: "5a" gives
    // 5, "1," gives 1 and "a5" gives 0.
    QTest::addColumn<double>("leading");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<int>("value"); // what an accepted text stores

    // The typed parameters matter: a plain 56 becomes the double that the leading column expects,
    // and QTest rejects a streamed value whose type differs from its column's. The order of the
    // values must follow the columns above.
    auto row = [](const char* name, const char* text, int highest, double leading, bool isNumber,
                  bool allowed, int value) {
        QTest::newRow(name) << QString::fromUtf8(text) << highest << leading << isNumber << allowed << value;
    };
    row("56 highest main", "56", 56, 56, true, true, 56);
    row("1 lowest", "1", 56, 1, true, true, 1);
    row("57 above main", "57", 56, 57, true, false, 0);
    row("0 below range", "0", 56, 0, true, false, 0);
    row("5a digit then letter", "5a", 56, 5, false, false, 0);
    // This row and the next four write 5 in two characters each: a blank on either side, a
    // trailing point, a plus sign or a leading zero. Each is accepted and stores plain 5.
    row("blank then 5", " 5", 56, 5, true, true, 5);
    row("5 then blank", "5 ", 56, 5, true, true, 5);
    row("5 then point", "5.", 56, 5, true, true, 5);
    row("plus 5", "+5", 56, 5, true, true, 5);
    row("leading zero", "05", 56, 5, true, true, 5);
    row("question mark", "?", 56, 0, false, false, 0);
    row("empty", "", 56, 0, false, false, 0);
    row("two blanks", "  ", 56, 0, false, false, 0);
    // Minus 1 and point 5 are complete numbers in two characters, yet both lie under 1, so
    // isNumber is true while allowed is false.
    row("minus 1", "-1", 56, -1, true, false, 0);
    row("point 5", ".5", 56, 0.5, true, false, 0);
    row("lone point", ".", 56, 0, false, false, 0);
    row("plus alone", "+", 56, 0, false, false, 0);
    row("digit comma", "1,", 56, 1, false, false, 0);
    row("letter first", "a5", 56, 0, false, false, 0);
    // Only the ASCII digits count: this Arabic-Indic five is a digit in Unicode but reads as 0
    // here.
    row("arabic-indic digit", "\u0665", 56, 0, false, false, 0);
    // Three characters are refused even when the value is in range. "05" passes above, while "005"
    // also reads as 5 and does not.
    row("three characters in range", "005", 56, 5, true, false, 0);
    row("three characters with fraction", "5.5", 56, 5.5, true, false, 0);
    // The upper limit comes from the caller: 56 is accepted with a limit of 56 in the first row
    // and refused with 52 in the last.
    row("52 highest bonus", "52", 52, 52, true, true, 52);
    row("53 above bonus", "53", 52, 53, true, false, 0);
    row("56 above bonus", "56", 52, 56, true, false, 0);
}

void TestDrawingChecks::ballText()
{
    QFETCH(QString, text);
    QFETCH(int, highest);
    QFETCH(double, leading);
    QFETCH(bool, isNumber);
    QFETCH(bool, allowed);
    QFETCH(int, value);

    QCOMPARE(LeadingNumber(text), leading);
    QCOMPARE(IsNumberText(text), isNumber);
    QCOMPARE(IsBallTextAllowed(text, highest), allowed);
    // The stored value is compared for accepted texts alone; the 0 in the refused rows is just a
    // filler.
    if (allowed)
        QCOMPARE(BallTextValue(text), value);
}

// ----- the six boxes together ---------------------------------------------

void TestDrawingChecks::entryBalls_data()
{
    QTest::addColumn<BallTexts>("texts");
    QTest::addColumn<EntryProblem>("problem");
    QTest::addColumn<BallBox>("box");
    QTest::addColumn<QString>("message");

    const QString ball1 = QStringLiteral("Ball # 1:  Only Numbers from 1 - 56 are allowed!");
    const QString ball2 = QStringLiteral("Ball # 2:  Only Numbers from 1 - 56 are allowed!");
    const QString ball3 = QStringLiteral("Ball # 3:  Only Numbers from 1 - 56 are allowed!");
    const QString ball4 = QStringLiteral("Ball # 4:  Only Numbers from 1 - 56 are allowed!");
    // One space follows the colon here, against two in the messages for balls 1 to 4. The texts
    // are compared exactly, so the spacing counts.
    const QString ball5 = QStringLiteral("Ball # 5: Only Numbers from 1 - 56 are allowed!");
    const QString lumo = QStringLiteral("Lumo Ball: Only Lumo Ball Numbers from 1 - 52 are allowed!");
    const QString duplicate = QStringLiteral("You entered a duplicate number - please correct the error");

    QTest::newRow("all valid") << ValidWith(1, "7") << EntryProblem::None << BallBox::None << QString();
    QTest::newRow("Text1 57") << ValidWith(1, "57") << EntryProblem::Ball << BallBox::Ball1 << ball1;
    QTest::newRow("Text2 0") << ValidWith(2, "0") << EntryProblem::Ball << BallBox::Ball2 << ball2;
    QTest::newRow("Text3 5a") << ValidWith(3, "5a") << EntryProblem::Ball << BallBox::Ball3 << ball3;
    QTest::newRow("Text4 question mark")
        << ValidWith(4, "?") << EntryProblem::Ball << BallBox::Ball4 << ball4;
    QTest::newRow("Text5 empty") << ValidWith(5, "") << EntryProblem::Ball << BallBox::Ball5 << ball5;
    QTest::newRow("Text6 53") << ValidWith(6, "53") << EntryProblem::Ball << BallBox::LumoBall << lumo;
    QTest::newRow("Text6 -1") << ValidWith(6, "-1") << EntryProblem::Ball << BallBox::LumoBall << lumo;
    QTest::newRow("Text6 52") << ValidWith(6, "52") << EntryProblem::None << BallBox::None << QString();
    // All six boxes are bad, but a single problem is reported, that of the first box.
    QTest::newRow("untouched boxes refuse Text1")
        << Texts("?", "?", "?", "?", "?", "?") << EntryProblem::Ball << BallBox::Ball1 << ball1;
    QTest::newRow("first bad box wins")
        << Texts("7", "99", "23", "x", "45", "9") << EntryProblem::Ball << BallBox::Ball2 << ball2;
    // The range of all six boxes is settled before duplicates are looked for: 7 appears twice, yet
    // the bonus of 60 is what gets reported.
    QTest::newRow("bonus refused before duplicates")
        << Texts("7", "7", "1", "2", "3", "60") << EntryProblem::Ball << BallBox::LumoBall << lumo;
    QTest::newRow("duplicate 7-7-1-2-3")
        << Texts("7", "7", "1", "2", "3", "9") << EntryProblem::Duplicate << BallBox::None << duplicate;
    QTest::newRow("duplicate first and last")
        << Texts("40", "1", "2", "3", "40", "9") << EntryProblem::Duplicate << BallBox::None << duplicate;
    // Duplicates are found by value and not by spelling: "5" and " 5" are both 5. The next two
    // rows do the same with "+8" and "8.", then "09" and "9".
    QTest::newRow("duplicate written differently")
        << Texts("5", "1", "2", " 5", "3", "9") << EntryProblem::Duplicate << BallBox::None << duplicate;
    QTest::newRow("duplicate with plus and point")
        << Texts("1", "+8", "2", "3", "8.", "9") << EntryProblem::Duplicate << BallBox::None << duplicate;
    QTest::newRow("duplicate with leading zero")
        << Texts("09", "1", "9", "2", "3", "4") << EntryProblem::Duplicate << BallBox::None << duplicate;
    // The bonus is left out of the duplicate search, so 12 may be both the second ball and the
    // bonus.
    QTest::newRow("bonus equal to a main number")
        << Texts("7", "12", "23", "34", "45", "12") << EntryProblem::None << BallBox::None << QString();
}

void TestDrawingChecks::entryBalls()
{
    QFETCH(BallTexts, texts);
    QFETCH(EntryProblem, problem);
    QFETCH(BallBox, box);
    QFETCH(QString, message);

    // The two dates are the same for every row, so a difference in the result can come only from
    // the texts.
    const EntryCheck check = CheckEntry(Tuesday, texts, Friday);
    QCOMPARE(check.problem, problem);
    QCOMPARE(check.box, box);
    QCOMPARE(check.message, message);
    QCOMPARE(check.accepted(), problem == EntryProblem::None);
    if (check.accepted()) {
        QCOMPARE(check.drawing, DrawingFromTexts(Tuesday, texts));
        QCOMPARE(check.drawing.GameDate, Tuesday);
    } else {
        // A refused entry carries a default record, so a caller never sees a half-filled drawing.
        QCOMPARE(check.drawing, DrawingRecord());
    }
}

// The guiless main creates a QCoreApplication and needs no display. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDrawingChecks)
#include "test_drawing_checks.moc"
