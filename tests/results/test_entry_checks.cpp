// The checks of the entry and search windows: the date against the clock,
// the reaction to a date click, the texts the windows show. The checks of the
// ball texts themselves are in tests/domain/test_drawing_checks.cpp.
#include "BallTextsFixture.h"
#include "domain/DisplayText.h"
#include "results/EntryChecks.h"

#include <QTest>

using namespace lumo;
using lumo::test::Texts;
using lumo::test::ValidWith;

namespace {

// Stands in for the system clock, so that "today" is whatever date the test passes and the results
// stay the same on whichever day the tests run.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDate date) : m_date(date) {}
    QDate today() const override { return m_date; }

private:
    QDate m_date;
};

const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);

// 14 June 2005 was a Tuesday.
const QDate Tuesday(2005, 6, 14);
// Derived from Tuesday, so the three weekdays stay right relative to each other: 15 June and 17
// June 2005.
const QDate Wednesday = Tuesday.addDays(1);
const QDate Friday = Tuesday.addDays(3);

// The text keeps its carriage return and line feed, since the checks hand it out in that form.
// DisplayText turns it into what is shown, which the displayText table tests with this same
// constant.
const QString WeekdayMessage = QStringLiteral("You chose a date that wasn't a Tuesday or a Friday\r\n"
                                              "  Please Click on the correct date in the Calendar");
const QString FutureMessage = QStringLiteral("Drawing Date must be today or earlier!");

} // namespace

// Needed for the data tables below, which keep these types in QVariants; each must be declared
// before its first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(lumo::BallTexts)
Q_DECLARE_METATYPE(lumo::BallBox)
Q_DECLARE_METATYPE(lumo::EntryProblem)
Q_DECLARE_METATYPE(lumo::DateVerdict)
Q_DECLARE_METATYPE(lumo::DateWindow)
Q_DECLARE_METATYPE(lumo::ButtonChange)
Q_DECLARE_METATYPE(lumo::DateFocus)

class TestEntryChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a function with its table by name: the one ending in _data runs first and
    // fills the rows, then the test runs once for each row. Renaming one of a pair without the
    // other separates them.
    void drawingDate_data();
    void drawingDate();
    void entryRefusesADateItWouldNotAccept_data();
    void entryRefusesADateItWouldNotAccept();
    void dateClickReaction_data();
    void dateClickReaction();
    void confirmation();
    void displayText_data();
    void displayText();
    void boxesAfterAnotherEntry();
};

// ----- the date -------------------------------------------------------------

void TestEntryChecks::drawingDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<DateVerdict>("verdict");
    QTest::addColumn<QString>("message");

    QTest::newRow("past Tuesday") << Tuesday << Tuesday.addDays(30) << DateVerdict::Accepted << QString();
    QTest::newRow("past Friday") << Friday << Friday.addDays(1) << DateVerdict::Accepted << QString();
    // The day itself is allowed: the date is refused only when it is later than today, not when it
    // is equal.
    QTest::newRow("today, a Tuesday") << Tuesday << Tuesday << DateVerdict::Accepted << QString();
    QTest::newRow("today, a Friday") << Friday << Friday << DateVerdict::Accepted << QString();
    QTest::newRow("today, a Wednesday")
        << Wednesday << Wednesday << DateVerdict::NotDrawingDay << WeekdayMessage;
    // The counterpart of the row for today: a drawing weekday is still refused when it lies one
    // day ahead.
    QTest::newRow("tomorrow, a Tuesday")
        << Tuesday << Tuesday.addDays(-1) << DateVerdict::LaterThanToday << FutureMessage;
    // This date breaks two rules, as it is a Wednesday and also ahead of today. The future verdict
    // has to win, so that comparison must come before the weekday test.
    QTest::newRow("tomorrow, a Wednesday")
        << Wednesday << Tuesday << DateVerdict::LaterThanToday << FutureMessage;
    QTest::newRow("next year's Friday")
        << Friday.addYears(1).addDays(2) << Friday << DateVerdict::LaterThanToday << FutureMessage;
    // From here on the dates lie in the past, so the weekday alone decides. Together with the
    // accepted rows above, the table covers the seven days of the week.
    QTest::newRow("past Wednesday") << Wednesday << Friday << DateVerdict::NotDrawingDay << WeekdayMessage;
    QTest::newRow("past Monday") << Tuesday.addDays(-1) << Friday << DateVerdict::NotDrawingDay
                                 << WeekdayMessage;
    QTest::newRow("past Thursday") << Friday.addDays(-1) << Friday << DateVerdict::NotDrawingDay
                                   << WeekdayMessage;
    QTest::newRow("past Saturday") << Friday.addDays(1) << Friday.addDays(7) << DateVerdict::NotDrawingDay
                                   << WeekdayMessage;
    QTest::newRow("past Sunday") << Friday.addDays(2) << Friday.addDays(7) << DateVerdict::NotDrawingDay
                                 << WeekdayMessage;
    // A null QDate compares as earlier than any valid date, yet it must give the weekday verdict
    // and not the one for dates before 1900. The check therefore has to deal with it before it
    // looks at the year.
    QTest::newRow("no date") << QDate() << Friday << DateVerdict::NotDrawingDay << WeekdayMessage;
    const QString tooEarly =
        QStringLiteral("Drawing Date must be in 1900 or later: there were no drawings before.");
    // This day was a Friday, so the weekday rule would let it pass and only the lower limit of the
    // year refuses it.
    QTest::newRow("a Friday of 1899")
        << QDate(1899, 12, 29) << Friday << DateVerdict::BeforeFirstYear << tooEarly;
    // 2 January of year 1 is a Tuesday in the Gregorian calendar that QDate extends backwards, so
    // this row too rests on the year alone.
    QTest::newRow("a Tuesday of year 1")
        << QDate(1, 1, 2) << Friday << DateVerdict::BeforeFirstYear << tooEarly;
    // The lower edge: 1 January 1900 was a Monday, which makes this the earliest date that passes
    // both the year and the weekday rule.
    QTest::newRow("the first Tuesday of 1900")
        << QDate(1900, 1, 2) << Friday << DateVerdict::Accepted << QString();
}

void TestEntryChecks::drawingDate()
{
    QFETCH(QDate, date);
    QFETCH(QDate, today);
    QFETCH(DateVerdict, verdict);
    QFETCH(QString, message);

    const FixedClock clock(today);
    QCOMPARE(CheckDrawingDate(date, clock), verdict);
    // For an accepted date the message is empty, which callers can take as the sign that nothing
    // is to be shown.
    QCOMPARE(DateRefusalMessage(verdict), message);
}

// A date the calendar click refuses is refused again when the drawing is
// entered, before any box is looked at.
void TestEntryChecks::entryRefusesADateItWouldNotAccept_data()
{
    // Today is Tuesday in this test, so Friday is three days ahead, while the Wednesday is moved
    // back a week to 8 June. That way only its weekday is wrong.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<BallTexts>("texts");
    QTest::addColumn<QString>("message");

    QTest::newRow("future date, valid boxes") << Friday << ValidWith(1, "7") << FutureMessage;
    // The box holds a number that would be refused too. Getting the date message shows that the
    // date is checked first.
    QTest::newRow("future date, bad box") << Friday << ValidWith(1, "99") << FutureMessage;
    QTest::newRow("Wednesday, valid boxes") << Wednesday.addDays(-7) << ValidWith(1, "7") << WeekdayMessage;
}

void TestEntryChecks::entryRefusesADateItWouldNotAccept()
{
    QFETCH(QDate, date);
    QFETCH(BallTexts, texts);
    QFETCH(QString, message);

    const EntryCheck check = CheckEntry(date, texts, FixedClock(Tuesday));
    QVERIFY(!check.accepted());
    QCOMPARE(check.problem, EntryProblem::Date);
    // With the date at fault no box is to blame, so none is named.
    QCOMPARE(check.box, BallBox::None);
    QCOMPARE(check.message, message);
}

// Today is 24 June 2005 in this test: Tuesday and Wednesday are past, and Friday plus 14 days, 1
// July, is a drawing weekday but still ahead. The windows differ in two ways. An accepted date
// clears the first ball and moves there in the entry window, but goes to the action button in the
// search window. A refused date disables the button in the entry window and leaves it as it was in
// the search window.
void TestEntryChecks::dateClickReaction_data()
{
    QTest::addColumn<DateWindow>("window");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("showsDate");
    QTest::addColumn<bool>("clearFirstBall");
    QTest::addColumn<ButtonChange>("button");
    QTest::addColumn<DateFocus>("focus");

    QTest::newRow("entry, accepted") << DateWindow::EnterResults << Tuesday << QString() << true << true
                                     << ButtonChange::Enable << DateFocus::FirstBall;
    QTest::newRow("entry, future") << DateWindow::EnterResults << Friday.addDays(14) << FutureMessage << false
                                   << false << ButtonChange::Disable << DateFocus::Cancel;
    QTest::newRow("entry, Wednesday") << DateWindow::EnterResults << Wednesday << WeekdayMessage << false
                                      << false << ButtonChange::Disable << DateFocus::Cancel;
    QTest::newRow("search, accepted") << DateWindow::SearchResults << Tuesday << QString() << true << false
                                      << ButtonChange::Enable << DateFocus::ActionButton;
    QTest::newRow("search, future") << DateWindow::SearchResults << Friday.addDays(14) << FutureMessage
                                    << false << false << ButtonChange::Keep << DateFocus::Cancel;
    // Keep means that the state of the button after an earlier click stays, so a refused date does
    // not take away a search that was already possible.
    QTest::newRow("search, Wednesday") << DateWindow::SearchResults << Wednesday << WeekdayMessage << false
                                       << false << ButtonChange::Keep << DateFocus::Cancel;
}

void TestEntryChecks::dateClickReaction()
{
    QFETCH(DateWindow, window);
    QFETCH(QDate, date);
    QFETCH(QString, message);
    QFETCH(bool, showsDate);
    QFETCH(bool, clearFirstBall);
    QFETCH(ButtonChange, button);
    QFETCH(DateFocus, focus);

    const DateClickReaction reaction =
        ReactToDateClick(window, date, FixedClock(Friday.addDays(7)), UnitedStates);
    // Acceptance and message go together: a reaction counts as accepted exactly when it has no
    // text to show.
    QCOMPARE(reaction.accepted(), message.isEmpty());
    QCOMPARE(reaction.message, message);
    // A refused date yields no text at all, not an empty one, so the window can tell "leave the
    // date field alone" from "write this into it". The expected value is wrapped in an optional
    // because QCOMPARE wants the same type on both sides.
    if (showsDate)
        QCOMPARE(reaction.dateText, std::optional<QString>(QStringLiteral("6/14/2005")));
    else
        QVERIFY(!reaction.dateText.has_value());
    QCOMPARE(reaction.clearFirstBall, clearFirstBall);
    QCOMPARE(reaction.actionButton, button);
    QCOMPARE(reaction.focus, focus);
}

// ----- texts ----------------------------------------------------------------

void TestEntryChecks::confirmation()
{
    // Typed forms with a blank, a sign and a trailing dot, to show that the message repeats the
    // texts and not the numbers read from them.
    const BallTexts texts = Texts(" 5", "12", "+3", "34", "45.", "9");
    QCOMPARE(ConfirmationMessage(Tuesday, texts, UnitedStates),
             QStringLiteral("The drawing of  5-12-+3-34-45. GB-9  for 6/14/2005 has been added\r\r"
                            "Would you like to enter another drawing result?"));
    // Each of the two lone carriage returns becomes a line feed of its own, so the empty line
    // between the sentences is kept.
    QCOMPARE(DisplayText(ConfirmationMessage(Tuesday, texts, UnitedStates)),
             QStringLiteral("The drawing of  5-12-+3-34-45. GB-9  for 6/14/2005 has been added\n\n"
                            "Would you like to enter another drawing result?"));
}

void TestEntryChecks::displayText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    // A carriage return followed by a line feed is one break and must give one line feed.
    // Replacing lone carriage returns first would turn the pair into two and add an empty line;
    // the next row shows that two carriage returns do stay two breaks.
    QTest::newRow("carriage return and line feed")
        << WeekdayMessage
        << QStringLiteral("You chose a date that wasn't a Tuesday or a Friday\n"
                          "  Please Click on the correct date in the Calendar");
    QTest::newRow("two carriage returns") << QStringLiteral("a\r\rb") << QStringLiteral("a\n\nb");
    QTest::newRow("no line break") << FutureMessage << FutureMessage;
}

void TestEntryChecks::displayText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(DisplayText(message), shown);
}

void TestEntryChecks::boxesAfterAnotherEntry()
{
    const QString unset = QStringLiteral("?");
    QCOMPARE(FreshBallTexts(), (BallTexts{unset, unset, unset, unset, unset, unset}));
    // After an entry only the first box is emptied, ready for typing; the other five go back to
    // the question mark of a fresh window.
    QCOMPARE(NextEntryBallTexts(), (BallTexts{QString(), unset, unset, unset, unset, unset}));
    // Entering right away refuses the emptied first box.
    const EntryCheck check = CheckEntry(Tuesday, NextEntryBallTexts(), Tuesday);
    // The five boxes with a question mark hold no number either, but the first one at fault is the
    // one reported.
    QCOMPARE(check.box, BallBox::Ball1);
}

QTEST_GUILESS_MAIN(TestEntryChecks)
#include "test_entry_checks.moc"
