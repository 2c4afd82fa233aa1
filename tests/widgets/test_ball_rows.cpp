// Rows of balls for any game: where they stand in the place of Lumoria's six,
// and how a screen reader names them.
#include "widgets/BallBoxes.h"
#include "widgets/BallShape.h"
#include "widgets/FormLayout.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

using namespace lumo;

namespace {

// The main window's row and the drawing viewer's, as the windows lay them out.
constexpr BallRowLayout MainRow{
    {2880, 3660, 4440, 5220, 6000, 7080}, 1140, {3000, 3780, 4560, 5340, 6120, 7200}, 1260};
// Here every step is 840, the one before the sixth circle included, while the main row steps by
// 780 and then by 1080 (6000 to 7080). In both rows a box starts 120 right of its circle, which
// centres a 495 wide box on a 735 wide circle: (735 - 495) / 2 = 120.
constexpr BallRowLayout ViewerRow{
    {360, 1200, 2040, 2880, 3720, 4560}, 900, {480, 1320, 2160, 3000, 3840, 4680}, 1020};

// Splitting keeps empty parts, so an empty string would give one empty name and not an empty list.
// No name may contain the bar itself.
QStringList Names(const char* names)
{
    return QString::fromLatin1(names).split(QLatin1Char('|'));
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the test
// of the same name, which then runs once per row.
class TestBallRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lumoriaKeepsItsRow();
    void rowsOfOtherGames_data();
    void rowsOfOtherGames();
    void namesForAScreenReader_data();
    void namesForAScreenReader();
    void boxesOfAnyRow();
};

void TestBallRows::lumoriaKeepsItsRow()
{
    // The room of 0 to 100000 is far wider than either row, so it cannot force a change and the
    // layout's own numbers must come back untouched.
    for (const BallRowLayout& layout : {MainRow, ViewerRow}) {
        const BallRowPlaces places = SpreadBallRow(layout, 5, 1, 0, 100000);
        QCOMPARE(places.shapeLefts, QList<int>(layout.shapeLefts.begin(), layout.shapeLefts.end()));
        QCOMPARE(places.boxLefts, QList<int>(layout.boxLefts.begin(), layout.boxLefts.end()));
        QCOMPARE(places.shapeTop, layout.shapeTop);
        QCOMPARE(places.boxTop, layout.boxTop);
        QCOMPARE(places.shapeWidth, 735);
        QCOMPARE(places.shapeHeight, 675);
        QCOMPARE(places.bonusFrom, 5);
    }
}

void TestBallRows::rowsOfOtherGames_data()
{
    QTest::addColumn<int>("mains");
    QTest::addColumn<int>("bonuses");
    // The 18 combinations reach both cases: ten circles of 735 need 7350, more than the 6300 of
    // room, so 8+2 has to shrink, while small rows can keep the full size.
    for (int mains = 3; mains <= 8; ++mains) {
        for (int bonuses = 0; bonuses <= 2; ++bonuses)
            QTest::addRow("%d+%d", mains, bonuses) << mains << bonuses;
    }
}

void TestBallRows::rowsOfOtherGames()
{
    QFETCH(int, mains);
    QFETCH(int, bonuses);
    constexpr int RoomLeft = 2160, RoomRight = 8460;
    const BallRowPlaces places = SpreadBallRow(MainRow, mains, bonuses, RoomLeft, RoomRight);
    QCOMPARE(places.shapeLefts.size(), mains + bonuses);
    QCOMPARE(places.boxLefts.size(), mains + bonuses);
    // This is the index of the first bonus ball; without bonuses it equals the size of the row,
    // one past the last ball.
    QCOMPARE(places.bonusFrom, mains);
    QVERIFY(places.shapeWidth <= 735);
    // Round, as Lumoria's circles are: width and height shrink alike.
    QVERIFY(qAbs(places.shapeHeight * 735 - places.shapeWidth * 675) <= 735);
    // In the room, left to right, apart, the bonus set off by a wider gap, each number on its circle.
    QVERIFY(places.shapeLefts.constFirst() >= RoomLeft);
    QVERIFY(places.shapeLefts.constLast() + places.shapeWidth <= RoomRight);
    // Only the step into the first bonus counts as the widest; a step between two bonuses goes
    // with the narrow ones. Without bonuses k never reaches mains and widest stays 0, hence the
    // condition on the check below.
    int widest = 0, narrowest = 1 << 30;
    for (int k = 1; k < places.shapeLefts.size(); ++k) {
        const int step = places.shapeLefts.at(k) - places.shapeLefts.at(k - 1);
        QVERIFY2(step > places.shapeWidth, "circles touch");
        if (k == mains)
            widest = step;
        else
            narrowest = qMin(narrowest, step);
    }
    if (bonuses > 0)
        QVERIFY(widest > narrowest);
    for (int k = 0; k < places.boxLefts.size(); ++k) {
        // For Lumoria's first ball both middles are 3247: 3000 + 247 and 2880 + 367. The tolerance
        // of 2 absorbs the halves lost in integer division.
        const int middle = places.boxLefts.at(k) + 495 / 2;
        QVERIFY(qAbs(middle - (places.shapeLefts.at(k) + places.shapeWidth / 2)) <= 2);
    }
    // A row that fits is as big as Lumoria's and on its middle.
    const int span = places.shapeLefts.constLast() + places.shapeWidth - places.shapeLefts.constFirst();
    if (places.shapeWidth == 735)
        QVERIFY(qAbs((places.shapeLefts.constFirst() + span / 2) - (2880 + 7815) / 2) <= 1);
}

void TestBallRows::namesForAScreenReader_data()
{
    QTest::addColumn<int>("mains");
    QTest::addColumn<int>("bonuses");
    QTest::addColumn<QString>("bonusName");
    QTest::addColumn<QStringList>("names");
    // A single bonus ball carries its name without a number; two or more are numbered from 1,
    // apart from the main balls.
    QTest::newRow("Lumoria") << 5 << 1 << QStringLiteral("Lumo Ball")
                             << Names("Ball 1|Ball 2|Ball 3|Ball 4|Ball 5|Lumo Ball");
    QTest::newRow("two stars") << 5 << 2 << QStringLiteral("Star")
                               << Names("Ball 1|Ball 2|Ball 3|Ball 4|Ball 5|Star 1|Star 2");
    QTest::newRow("six and a bonus") << 6 << 1 << QStringLiteral("Bonus")
                                     << Names("Ball 1|Ball 2|Ball 3|Ball 4|Ball 5|Ball 6|Bonus");
    QTest::newRow("three, no bonus") << 3 << 0 << QStringLiteral("Bonus") << Names("Ball 1|Ball 2|Ball 3");
}

void TestBallRows::namesForAScreenReader()
{
    QFETCH(int, mains);
    QFETCH(int, bonuses);
    QFETCH(QString, bonusName);
    QFETCH(QStringList, names);
    const BallNaming naming{mains, bonuses, bonusName};
    QCOMPARE(naming.count(), int(names.size()));
    for (int k = 0; k < naming.count(); ++k) {
        QCOMPARE(BallName(naming, k), names.at(k));
        QCOMPARE(BallAccessibleName(naming, k, QStringLiteral("17")), names.at(k) + QStringLiteral(": 17"));
        // Without a number the whole result is empty, not a name with a bare colon after it.
        QCOMPARE(BallAccessibleName(naming, k, QString()), QString());
    }
    // Lumoria's own functions say the same as the default naming.
    for (int k = 0; k < 6; ++k)
        QCOMPARE(BallName(k), BallName(BallNaming{}, k));
}

void TestBallRows::boxesOfAnyRow()
{
    QWidget window;
    const BallNaming naming{5, 2, QStringLiteral("Star")};
    // At the viewer's step of 840 seven circles would span 6 * 840 + 735 = 5775, but the room from
    // 120 to 5655 is only 5535, so this row cannot keep Lumoria's spacing.
    const QList<QLineEdit*> boxes =
        MakeBallRow(&window, SpreadBallRow(ViewerRow, 5, 2, 120, 5655), naming, true);
    QCOMPARE(boxes.size(), 7);
    for (int k = 0; k < boxes.size(); ++k) {
        // Box names count from 1 and shape names from 0, so Text1 belongs with Shape1_0.
        QCOMPARE(boxes.at(k)->objectName(), QStringLiteral("Text%1").arg(k + 1));
        QCOMPARE(boxes.at(k)->text(), QStringLiteral("?"));
        QCOMPARE(boxes.at(k)->accessibleName(), BallName(naming, k));
        auto* shape = window.findChild<BallShape*>(QStringLiteral("Shape1_%1").arg(k));
        QVERIFY(shape);
        // The bonus circles are the yellow ones.
        QCOMPARE(shape->fill() == QColor(Qt::white), k < 5);
    }
    // Setting the text alone must renew the accessible name, and going back to the question mark
    // must drop the old number from it.
    boxes.at(6)->setText(QStringLiteral("9"));
    QCOMPARE(boxes.at(6)->accessibleName(), QStringLiteral("Star 2: 9"));
    boxes.at(6)->setText(QStringLiteral("?"));
    QCOMPARE(boxes.at(6)->accessibleName(), QStringLiteral("Star 2"));
    // The Lumoria row of the same window is its six boxes, named as before.
    QWidget lumoria;
    const std::array<QLineEdit*, 6> six = MakeBallRow(&lumoria, ViewerRow, true);
    six[5]->setText(QStringLiteral("8"));
    QCOMPARE(six[5]->accessibleName(), QStringLiteral("Lumo Ball: 8"));
    // The expected place is the viewer row's first box left and its box top, with the box size of
    // 495 by 405.
    QCOMPARE(six[0]->geometry(), TwipsRect(480, 1020, 495, 405));
}

QTEST_MAIN(TestBallRows)
#include "test_ball_rows.moc"
