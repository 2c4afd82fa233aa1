// Results read as a source says: every date form, JSON in its common shapes,
// numbers in one field with the bonus last or beside it, columns named by a
// FIELDS (names or places), and the shapes and date forms that are refused.
#include "HistoryFixture.h"
#include "domain/ResultsSource.h"
#include "results/ResultsImport.h"

#include <QTest>
#include <functional>

using namespace lumo;
using namespace lumo::fixture;

namespace {

// Today in every test is Friday 14 June 2024.
const QDate Today(2024, 6, 14);

// Three drawings on Tuesdays and Fridays, days above 12 among them so that a
// day-first date cannot pass for a month-first one.
const QList<DrawingRecord> Drawn{Drawing(QDate(2024, 1, 2), 7, 12, 23, 34, 45, 9),
                                 Drawing(QDate(2024, 1, 19), 1, 2, 3, 4, 5, 6),
                                 Drawing(QDate(2024, 5, 28), 10, 20, 30, 40, 50, 52)};

using RowText = std::function<QByteArray(const DrawingRecord&)>;

QByteArray Number(int n)
{
    return QByteArray::number(n);
}

// Writes the main numbers in their stored order without the bonus. For the January 19 drawing a
// comma gives "1,2,3,4,5", and a blank gives the one-field form "1 2 3 4 5".
QByteArray MainsJoined(const DrawingRecord& d, char separator)
{
    QByteArrayList parts;
    for (int n : d.main)
        parts.append(Number(n));
    return parts.join(separator);
}

// A CSV file of the drawings: the header, then one row for each.
QByteArray Csv(const QByteArray& header, const RowText& row)
{
    // An empty header adds no line at all, so the first line of the text is already a drawing. A
    // blank first line would change what the headerless rows test.
    QByteArray text = header.isEmpty() ? QByteArray() : header + '\n';
    for (const DrawingRecord& d : Drawn)
        text += row(d) + '\n';
    return text;
}

// A JSON array of objects, one for each drawing.
QByteArray JsonArray(const RowText& object)
{
    // Callers write only the members of an object. The braces, commas and brackets are added here,
    // with one object on each line.
    QByteArrayList objects;
    for (const DrawingRecord& d : Drawn)
        objects.append('{' + object(d) + '}');
    return '[' + objects.join(",\n") + ']';
}

QByteArray Iso(const DrawingRecord& d)
{
    return d.GameDate.toString(Qt::ISODate).toLatin1();
}

QByteArray MonthName(int month)
{
    // The English names are spelled out here, so the bytes of the test file don't depend on any
    // locale. The index is month - 1, so the month must be 1 to 12, as it is for a valid QDate.
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return names[month - 1];
}

// Builds a source from just the settings a row varies. An empty column text or date form tells the
// import nothing, so the reading has to be found from the bytes.
ResultsSource Source(ResultsSource::Format format, const QString& columns = {}, const QString& dateForm = {})
{
    ResultsSource source;
    source.address = QStringLiteral("https://results.example/lumoria");
    source.format = format;
    source.columns = columns;
    source.dateForm = dateForm;
    return source;
}

constexpr auto Auto = ResultsSource::Format::Auto;
constexpr auto Json = ResultsSource::Format::Json;
// The plural keeps this constant from clashing with the function Csv in the same namespace.
constexpr auto Csvs = ResultsSource::Format::Csv;

} // namespace

// The test tables carry a ResultsSource in a column. The macro specialises a Qt template, so it
// stands at global scope and uses the qualified name.
Q_DECLARE_METATYPE(lumo::ResultsSource)
Q_DECLARE_METATYPE(lumo::RefusedLine)

class TestResultsSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs slots by name: it calls the slot ending in _data first, then runs the plain
    // one once for each row. Renaming one without the other breaks the pair.
    void readsEveryShape_data();
    void readsEveryShape();
    void dayFirstDatesNeedTheirForm();
    void refusesRowsOfTheWrongShape_data();
    void refusesRowsOfTheWrongShape();
    void refusesSources_data();
    void refusesSources();
    void readsShapes_data();
    void readsShapes();
    void readsDateForms_data();
    void readsDateForms();
    void readsAnotherGamesJson();
    void readsJsonOnOneLongLine();
};

void TestResultsSources::readsEveryShape_data()
{
    // QFETCH finds a column by its name and checks the type, so these names and types must match
    // the variables fetched in readsEveryShape.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ResultsSource>("source");

    // Makes a row writer for the plain seven-field layout: date, five mains, bonus. For January 19
    // the keys give 2024-01-19, 1/19/2024, 19/01/2024 and 19-Jan-2024; a key that matches none of
    // them, such as "isot", falls through to 2024-01-19T00:00:00.000. The key is captured by value
    // because the inner lambda outlives this call.
    const auto seven = [](const QByteArray& date) {
        return [date](const DrawingRecord& d) {
            return (date == "iso"   ? Iso(d)
                    : date == "mdy" ? d.GameDate.toString(QStringLiteral("M/d/yyyy")).toLatin1()
                    : date == "dmy" ? d.GameDate.toString(QStringLiteral("dd/MM/yyyy")).toLatin1()
                    : date == "mon" ? Number(d.GameDate.day()) + '-' + MonthName(d.GameDate.month()) + '-' +
                                          Number(d.GameDate.year())
                                    : /* iso time */ Iso(d) + "T00:00:00.000") +
                   ',' + MainsJoined(d, ',') + ',' + Number(d.bonus.value(0));
        };
    };
    QTest::newRow("YYYY-MM-DD") << Csv({}, seven("iso")) << Source(Auto);
    QTest::newRow("M/D/YYYY") << Csv({}, seven("mdy")) << Source(Auto);
    QTest::newRow("DD-Mon-YYYY found without being told") << Csv({}, seven("mon")) << Source(Auto);
    // The form is told in lower case on purpose: it has to be recognised whatever its case.
    QTest::newRow("DD-Mon-YYYY told")
        << Csv({}, seven("mon")) << Source(Csvs, {}, QStringLiteral("dd-mon-yyyy"));
    QTest::newRow("ISO with a time part") << Csv({}, seven("isot")) << Source(Auto);
    // Telling the plain ISO form must not make the time part an error; the date before the T is
    // what counts.
    QTest::newRow("ISO with a time part, told")
        << Csv({}, seven("isot")) << Source(Auto, {}, QStringLiteral("YYYY-MM-DD"));
    // This form has to be told, because 02/01/2024 is also a valid month-first date.
    // dayFirstDatesNeedTheirForm shows what the same text gives without it.
    QTest::newRow("DD/MM/YYYY told") << Csv({}, seven("dmy"))
                                     << Source(Auto, {}, QStringLiteral("DD/MM/YYYY"));
    // The header alone decides which fields count here. "Ball Set" shares a word with the ball
    // columns and holds 4, a value that could pass for a main number, yet it must be left out
    // along with the draw number and the machine.
    QTest::newRow("extra columns left aside")
        << Csv("DrawNumber,Draw Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Lumo Ball,Ball Set,Machine",
               [](const DrawingRecord& d) {
                   return "77," + Iso(d) + ',' + MainsJoined(d, ',') + ',' + Number(d.bonus.value(0)) +
                          ",4,Arthur";
               })
        << Source(Auto);
    // The fields are parted by semicolons, while the commas in the column text part the names.
    // "date=when" must find the header "When", so names match without regard to case.
    QTest::newRow("columns by names") << Csv("Machine;When;A;B;C;D;E;Extra", [](const DrawingRecord& d) {
        return "Arthur;" + Iso(d) + ';' + MainsJoined(d, ';') + ';' + Number(d.bonus.value(0));
    }) << Source(Csvs, QStringLiteral("date=when,mains=A,B,C,D,E,bonus=Extra"));
    // Places count from 1. January 19 is written 6,9999,1,2,3,4,5,2024-01-19, so field 8 is the
    // date, fields 3 to 7 the mains and field 1 the bonus; field 2 is ignored. The header names
    // nothing useful and must be skipped, not refused as a bad row.
    QTest::newRow("columns by places, under a header") << Csv("x,y,z,w,v,u,t,s", [](const DrawingRecord& d) {
        return Number(d.bonus.value(0)) + ",9999," + MainsJoined(d, ',') + ',' + Iso(d);
    }) << Source(Auto, QStringLiteral("date=8,mains=3,4,5,6,7,bonus=1"));
    // With no header the first line is a drawing. Skipping it as a header would lose January 2 and
    // fail the comparison with Drawn.
    QTest::newRow("columns by places, no header") << Csv({}, [](const DrawingRecord& d) {
        return MainsJoined(d, ',') + ',' + Number(d.bonus.value(0)) + ',' + Iso(d);
    }) << Source(Auto, QStringLiteral("date=7,mains=1,2,3,4,5,bonus=6"));
    // The second field holds "1 2 3 4 5 6" for January 19. With bonus=last the sixth number is
    // split off as the bonus.
    QTest::newRow("one field of numbers, bonus last") << Csv("Date,Drawn", [](const DrawingRecord& d) {
        return Iso(d) + ',' + MainsJoined(d, ' ') + ' ' + Number(d.bonus.value(0));
    }) << Source(Auto, QStringLiteral("date=Date,mains=Drawn,bonus=last"));
    // The row reads 2024-01-19,6,"1 2 3 4 5". The quotes belong to the CSV form and must be gone
    // before the field is split at its blanks.
    QTest::newRow("one field of numbers by place, bonus in its own") << Csv({}, [](const DrawingRecord& d) {
        return Iso(d) + ',' + Number(d.bonus.value(0)) + ",\"" + MainsJoined(d, ' ') + '"';
    }) << Source(Auto, QStringLiteral("date=1,mains=3,bonus=2"));

    // The draw number 12 is small enough to pass for a ball, so members must be picked by name and
    // not by value.
    QTest::newRow("JSON array, numbers as numbers") << JsonArray([](const DrawingRecord& d) {
        return "\"draw_date\":\"" + Iso(d) + "\",\"ball_1\":" + Number(d.main.value(0)) +
               ",\"ball_2\":" + Number(d.main.value(1)) + ",\"ball_3\":" + Number(d.main.value(2)) +
               ",\"ball_4\":" + Number(d.main.value(3)) + ",\"ball_5\":" + Number(d.main.value(4)) +
               ",\"lumo_ball\":" + Number(d.bonus.value(0)) + ",\"draw_number\":12";
    }) << Source(Auto);
    // The array sits under a key, after a member that is not an array. There is no bonus member,
    // so the sixth winning number is the bonus; the multiplier must not be taken for it.
    QTest::newRow("JSON under a key, winning numbers with the bonus last")
        << "{\"count\":3,\"data\":" + JsonArray([](const DrawingRecord& d) {
               return "\"draw_date\":\"" + Iso(d) + "T00:00:00.000\",\"winning_numbers\":\"" +
                      MainsJoined(d, ' ') + ' ' + Number(d.bonus.value(0)) + "\",\"multiplier\":\"3\"";
           }) + '}'
        << Source(Json);
    // Here the winning numbers hold only the five mains because the bonus has its own member. The
    // numbers are strings, and the date is month first with leading zeros, as in 01/19/2024.
    QTest::newRow("JSON, numbers as strings, bonus in its own field")
        << JsonArray([](const DrawingRecord& d) {
               return "\"draw_date\":\"" + d.GameDate.toString(QStringLiteral("MM/dd/yyyy")).toLatin1() +
                      "\",\"winning_numbers\":\"" + MainsJoined(d, ' ') + "\",\"bonus\":\"" +
                      Number(d.bonus.value(0)) + '"';
           })
        << Source(Auto);
    // The member names say nothing about their contents, so the column text has to name them. The
    // mains come as a real JSON list, such as [1,2,3,4,5], instead of a text to be split.
    QTest::newRow("JSON, numbers as a list, columns named") << JsonArray([](const DrawingRecord& d) {
        return "\"d\":\"" + Iso(d) + "\",\"n\":[" + MainsJoined(d, ',') +
               "],\"lb\":" + Number(d.bonus.value(0));
    }) << Source(Auto, QStringLiteral("date=d,mains=n,bonus=lb"));
}

void TestResultsSources::readsEveryShape()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ResultsSource, source);
    const auto plan = PlanImportOf(QStringLiteral("results"), bytes, source, {}, Today);
    // A failed check returns from the test, so the lines below can use the plan's contents knowing
    // that it holds a value.
    QVERIFY2(plan, qPrintable(plan.error()));
    QCOMPARE(plan->refused, QList<RefusedLine>{});
    // Compares whole drawings in order, so a swapped bonus, a shifted column or a misread date in
    // one row fails the test.
    QCOMPARE(plan->additions(), Drawn);
    QCOMPARE(plan->present, 0);
}

// A day-first file read without its form keeps the month-first reading: the
// rows whose day is above 12 are refused, the others read as other dates.
void TestResultsSources::dayFirstDatesNeedTheirForm()
{
    const QByteArray bytes = Csv({}, [](const DrawingRecord& d) {
        return d.GameDate.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + ',' + MainsJoined(d, ',') +
               ',' + Number(d.bonus.value(0));
    });
    // The expected counts are worked out from Drawn rather than written down. January 2 swaps to
    // February 1, a Thursday; January 19 and May 28 would need months 19 and 28. That gives two
    // unreadable rows and one on another day.
    int unreadable = 0, otherDay = 0;
    for (const DrawingRecord& d : Drawn) {
        // QDate takes year, month, day; passing the day as the month mimics a month-first reading
        // of a day-first date.
        const QDate swapped(d.GameDate.year(), d.GameDate.day(), d.GameDate.month());
        if (!swapped.isValid())
            ++unreadable;
        else if (swapped.dayOfWeek() != Qt::Tuesday && swapped.dayOfWeek() != Qt::Friday)
            ++otherDay;
    }
    // Guards the test data: without a day above 12 the checks on unreadable dates would compare
    // zero with zero and prove nothing.
    QVERIFY(unreadable > 0);
    const auto plan = PlanImportOf(QStringLiteral("results"), bytes, Source(Auto), {}, Today);
    QVERIFY2(plan, qPrintable(plan.error()));
    int notADate = 0, notADay = 0;
    for (const RefusedLine& line : plan->refused) {
        // A bool adds 0 or 1, so each counter ends as the number of refusals that carry its
        // phrase.
        notADate += line.reason.contains(QStringLiteral("is not a date"));
        notADay += line.reason.contains(QStringLiteral("not a Tuesday or a Friday"));
    }
    QCOMPARE(notADate, unreadable);
    for (const RefusedLine& line : plan->refused) {
        // The refusal must also offer the day-first reading as a hint. The year can be fixed in
        // the text because all of Drawn lies in 2024.
        if (line.reason.contains(QStringLiteral("is not a date")))
            QVERIFY2(line.reason.contains(QStringLiteral("read day first (DD/MM/YYYY) it is 2024-")),
                     qPrintable(line.reason));
    }
    QCOMPARE(notADay, otherDay);
    // Every row is accounted for once: 3 drawings less 2 unreadable and 1 on another day leaves 0
    // added. A swapped date that fell on a Tuesday or Friday would be counted as added.
    QCOMPARE(plan->added(), Drawn.size() - unreadable - otherDay);
}

void TestResultsSources::refusesRowsOfTheWrongShape_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ResultsSource>("source");
    QTest::addColumn<QString>("reason");

    // A told form is binding: 19 cannot be a month, and the reader must not fall back to the
    // month-first form that would fit.
    QTest::newRow("month-first date under a day-first form")
        << QByteArray("1/19/2024,1,2,3,4,5,6\n") << Source(Auto, {}, QStringLiteral("DD/MM/YYYY"))
        << QStringLiteral("\"1/19/2024\" is not a date of the form DD/MM/YYYY");
    QTest::newRow("month name under the ISO form")
        << QByteArray("19-Jan-2024,1,2,3,4,5,6\n") << Source(Auto, {}, QStringLiteral("YYYY-MM-DD"))
        << QStringLiteral("\"19-Jan-2024\" is not a date of the form YYYY-MM-DD");
    QTest::newRow("no such month name")
        << QByteArray("19-Jam-2024,1,2,3,4,5,6\n") << Source(Auto)
        << QStringLiteral("\"19-Jam-2024\" is not a date (YYYY-MM-DD, M/D/YYYY or MM/DD/YYYY)");
    // With bonus=last the one field must hold 5 + 1 = 6 numbers. Five is refused rather than read
    // as a drawing without its bonus.
    QTest::newRow("bonus last missing")
        << QByteArray("Date,Drawn\n2024-01-19,1 2 3 4 5\n")
        << Source(Auto, QStringLiteral("date=1,mains=2,bonus=last"))
        << QStringLiteral(
               "expected 6 numbers separated by blanks (5 main numbers, then the Lumo Ball), found 5");
    QTest::newRow("JSON winning numbers, one too many")
        << QByteArray("[{\"draw_date\":\"2024-01-19\",\"winning_numbers\":\"1 2 3 4 5 6 7\"}]")
        << Source(Auto)
        << QStringLiteral(
               "expected 6 numbers separated by blanks (5 main numbers, then the Lumo Ball), found 7");
}

void TestResultsSources::refusesRowsOfTheWrongShape()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ResultsSource, source);
    QFETCH(QString, reason);
    const auto plan = PlanImportOf(QStringLiteral("results"), bytes, source, {}, Today);
    // A bad row does not fail the import: the plan still holds a value and lists the row among its
    // refusals. Faults in the source or the whole file give an error instead, as refusesSources
    // checks.
    QVERIFY2(plan, qPrintable(plan.error()));
    QCOMPARE(plan->added(), 0);
    QCOMPARE(plan->refused.size(), 1);
    QCOMPARE(plan->refused.constFirst().reason, reason);
}

void TestResultsSources::refusesSources_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ResultsSource>("source");
    QTest::addColumn<QString>("message"); // the failure contains it

    // By place, field 1 is the date, fields 2 to 6 are the mains and field 7 is the bonus. The
    // column rows below depart from this layout.
    const QByteArray csv("Date,A,B,C,D,E,LB\n2024-01-19,1,2,3,4,5,6\n");
    QTest::newRow("unknown date form") << csv << Source(Auto, {}, QStringLiteral("D.M.YYYY"))
                                       << QStringLiteral("\"D.M.YYYY\" is not a date form: write M/D/YYYY, "
                                                         "YYYY-MM-DD, DD/MM/YYYY or DD-Mon-YYYY.");
    QTest::newRow("bad columns") << csv << Source(Auto, QStringLiteral("day=1,mains=2"))
                                 << QStringLiteral("\"day\" is none of date, mains and bonus");
    // The bonus header in the file is "LB", so one missing name is enough to fail the whole file,
    // and the message lists all the names asked for.
    QTest::newRow("named field missing")
        << csv << Source(Auto, QStringLiteral("date=Date,mains=A,B,C,D,E,bonus=Bonus"))
        << QStringLiteral(
               "has no header naming the fields of the source's columns (\"Date\", \"A\", \"B\", \"C\", "
               "\"D\", \"E\", \"Bonus\")");
    QTest::newRow("too few mains by place")
        << csv << Source(Auto, QStringLiteral("date=1,mains=2,3,4,bonus=7"))
        << QStringLiteral("which name 3 main numbers where the game draws 5");
    // Leaving out the bonus is valid column text, as the "no bonus" row of readsShapes shows. It
    // fails only once it is held against a game that draws one.
    QTest::newRow("no bonus for a game with one")
        << csv << Source(Auto, QStringLiteral("date=1,mains=2,3,4,5,6"))
        << QStringLiteral("which name 0 bonus numbers where the game draws 1");
    // Under Auto the text must still be taken for JSON and reported as broken JSON, not tried as
    // CSV rows.
    QTest::newRow("not JSON") << QByteArray("[{\"date\": 1,]") << Source(Auto)
                              << QStringLiteral("is not JSON");
    QTest::newRow("JSON without an array of objects")
        << QByteArray("{\"a\":1,\"b\":\"x\"}") << Source(Json) << QStringLiteral("holds no array of objects");
    QTest::newRow("JSON array of numbers")
        << QByteArray("[[1,2,3]]") << Source(Json) << QStringLiteral("Item 1 of the JSON file");
    QTest::newRow("empty JSON array") << QByteArray("[]") << Source(Auto) << QStringLiteral("is empty");
    // One byte past the limit, the smallest size that must fail. The cast makes the sum a
    // qsizetype, the type QByteArray takes for its length.
    QTest::newRow("over the limit") << QByteArray(qsizetype(ImportFileMaxBytes) + 1, '\n') << Source(Auto)
                                    << QStringLiteral("are too large to import");
    // A told format is not second-guessed: CSV text under Json is an error even though Auto is
    // there to find the format.
    QTest::newRow("JSON told, CSV given") << csv << Source(Json) << QStringLiteral("is not JSON");
}

void TestResultsSources::refusesSources()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ResultsSource, source);
    QFETCH(QString, message);
    const auto plan = PlanImportOf(QStringLiteral("results"), bytes, source, {}, Today);
    QVERIFY(!plan);
    QVERIFY2(plan.error().contains(message), qPrintable(plan.error()));
}

void TestResultsSources::readsShapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem"); // empty: read; else the message contains it
    // This column and the next count the fields named, not the numbers drawn: one field holding
    // all the mains counts as 1.
    QTest::addColumn<int>("mains");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<bool>("named");

    QTest::newRow("names") << QStringLiteral("date=Draw Date,mains=Winning Numbers,bonus=Lumo Ball")
                           << QString() << 1 << 1 << true;
    // Blanks around keys, signs and values are dropped. A comma parts both keys and fields, so 2
    // to 6 belong to mains until "bonus=" begins the next key.
    QTest::newRow("places") << QStringLiteral(" date = 1 , mains=2,3,4,5,6 ,bonus=7") << QString() << 5 << 1
                            << false;
    // "last" is not a field, so the bonus count is 0; it shows in bonusLast instead.
    QTest::newRow("bonus last") << QStringLiteral("date=1,mains=2,bonus=last") << QString() << 1 << 0
                                << false;
    QTest::newRow("no bonus") << QStringLiteral("mains=2,3,4,5,6,date=1") << QString() << 5 << 0 << false;
    // The date is given by place and the rest by name. One name is enough to make the columns
    // count as named.
    QTest::newRow("key in any case") << QStringLiteral("DATE=1,Mains=x,BONUS=y") << QString() << 1 << 1
                                     << true;
    QTest::newRow("no date") << QStringLiteral("mains=2,bonus=3") << QStringLiteral("names no date field")
                             << 0 << 0 << false;
    QTest::newRow("two dates") << QStringLiteral("date=1,2,mains=3")
                               << QStringLiteral("more than one date field") << 0 << 0 << false;
    QTest::newRow("no mains") << QStringLiteral("date=1,bonus=3")
                              << QStringLiteral("names no field of main numbers") << 0 << 0 << false;
    QTest::newRow("repeated key") << QStringLiteral("date=1,mains=2,mains=3")
                                  << QStringLiteral("mains is given twice") << 0 << 0 << false;
    QTest::newRow("before any key") << QStringLiteral("1,date=2,mains=3")
                                    << QStringLiteral("\"1\" comes before date=, mains= or bonus=") << 0 << 0
                                    << false;
    QTest::newRow("empty name") << QStringLiteral("date=1,mains=2,,3")
                                << QStringLiteral("a name or number is empty") << 0 << 0 << false;
    QTest::newRow("place 0") << QStringLiteral("date=0,mains=2")
                             << QStringLiteral("the field numbers start at 1") << 0 << 0 << false;
    // "last" means the end of one field holding all the numbers, which has no meaning when each
    // ball has its own field.
    QTest::newRow("last with ball columns")
        << QStringLiteral("date=1,mains=2,3,4,5,6,bonus=last") << QStringLiteral("bonus=last needs one field")
        << 0 << 0 << false;
    QTest::newRow("last and a field") << QStringLiteral("date=1,mains=2,bonus=last,3")
                                      << QStringLiteral("bonus=last names no other field") << 0 << 0 << false;
    // Places 2 to 10 are nine fields, one more than the limit of 8.
    QTest::newRow("nine mains") << QStringLiteral("date=1,mains=2,3,4,5,6,7,8,9,10")
                                << QStringLiteral("more than 8 main numbers") << 0 << 0 << false;
    QTest::newRow("three bonus") << QStringLiteral("date=1,mains=2,bonus=3,4,5")
                                 << QStringLiteral("more than 2 bonus numbers") << 0 << 0 << false;
}

void TestResultsSources::readsShapes()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QFETCH(int, mains);
    QFETCH(int, bonus);
    QFETCH(bool, named);
    SourceColumns columns;
    const QString read = ReadSourceColumns(text, columns);
    // The function that only reports a problem must give the same text as the one that also fills
    // the columns.
    QCOMPARE(SourceColumnsProblem(text), read);
    if (!problem.isEmpty()) {
        QVERIFY2(read.contains(problem), qPrintable(read));
        // Each message must also show how the column text is written, whatever the particular
        // problem was.
        QVERIFY(read.contains(QStringLiteral("date=<name or number>")));
        // After a failure the columns must stay unset. The return below then skips the count
        // columns, which hold only zeros in the problem rows.
        QVERIFY(!columns.set);
        return;
    }
    QCOMPARE(read, QString());
    QVERIFY(columns.set);
    QCOMPARE(columns.mains.size(), mains);
    QCOMPARE(columns.bonus.size(), bonus);
    QCOMPARE(columns.named(), named);
    // This works because no field name in the readable rows contains "last"; a new row with such a
    // name would upset it.
    QCOMPARE(columns.bonusLast, text.contains(QStringLiteral("last")));
}

void TestResultsSources::readsDateForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("canonical");

    // Empty text is valid: it means no form was told, and its canonical text is empty too.
    QTest::newRow("empty is found from the dates") << QString() << true << QString();
    QTest::newRow("M/D/YYYY") << QStringLiteral("M/D/YYYY") << true << QStringLiteral("M/D/YYYY");
    QTest::newRow("lower case") << QStringLiteral(" yyyy-mm-dd ") << true << QStringLiteral("YYYY-MM-DD");
    QTest::newRow("DD/MM/YYYY") << QStringLiteral("DD/MM/YYYY") << true << QStringLiteral("DD/MM/YYYY");
    QTest::newRow("DD-Mon-YYYY") << QStringLiteral("dd-mon-yyyy") << true << QStringLiteral("DD-Mon-YYYY");
    // The canonical column is not compared for refused forms, so it is left empty.
    QTest::newRow("two-digit year") << QStringLiteral("M/D/YY") << false << QString();
    QTest::newRow("dots") << QStringLiteral("DD.MM.YYYY") << false << QString();
}

void TestResultsSources::readsDateForms()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(QString, canonical);
    DateForm form = DateForm::MonthDayYear;
    const QString problem = ReadDateForm(text, form);
    QCOMPARE(SourceDateFormProblem(text), problem);
    QCOMPARE(problem.isEmpty(), read);
    if (read)
        QCOMPARE(DateFormText(form), canonical);
}

// Another game's JSON: six mains and a same-drum bonus, the bonus last in the
// numbers field, checked against that game's rules.
void TestResultsSources::readsAnotherGamesJson()
{
    GameRules rules;
    // An empty answer means the shape was read into the rules. The names are set afterwards;
    // bonusName returns in the refusal text below.
    QCOMPARE(ReadGameShape(QStringLiteral("6/49+1same"), rules), QString());
    rules.gameName = QStringLiteral("Six");
    rules.bonusName = QStringLiteral("Extra");
    // A single era covers both drawings, so they are checked by these rules.
    const GameEras eras({RuleEra{QDate(), rules}});
    // The two objects write their dates in different forms, so the form has to be found for each
    // date. The second one's seventh number, 9, is also among its mains 8 to 13, which a bonus
    // from the same drum cannot be.
    const QByteArray bytes(
        "{\"results\":[{\"date\":\"19-Jan-2024\",\"winning_numbers\":\"1 2 3 4 5 6 7\"},"
        "{\"date\":\"2024-01-23T00:00:00.000\",\"winning_numbers\":\"8 9 10 11 12 13 9\"}]}");
    const auto plan = PlanImportOf(QStringLiteral("results"), bytes, Source(Auto), {}, Today, eras);
    QVERIFY2(plan, qPrintable(plan.error()));
    QCOMPARE(plan->added(), 1);
    QCOMPARE(plan->refused.size(), 1);
    QCOMPARE(plan->refused.constFirst().line, 3); // the second object
    QCOMPARE(plan->refused.constFirst().reason, QStringLiteral("the Extra 9 is one of the main numbers"));
    const DrawingRecord added = plan->additions().constFirst();
    QCOMPARE(added.GameDate, QDate(2024, 1, 19));
    QCOMPARE(added.main.size(), 6);
    // The first object's numbers are 1 to 7: six become mains and the seventh the bonus.
    QCOMPARE(added.bonus.value(0), 7);
}

// A JSON file written without line ends, longer than a line of a results file
// may be, behind a byte-order mark: every object is read.
void TestResultsSources::readsJsonOnOneLongLine()
{
    QList<DrawingRecord> drawings;
    QByteArrayList objects;
    // Starts on a Friday and steps 4 days to Tuesday, then 3 to Friday. The 300 drawings end on 15
    // November 2022, so all are on drawing days and before Today.
    for (QDate date(2020, 1, 3); drawings.size() < 300;
         date = date.addDays(date.dayOfWeek() == Qt::Friday ? 4 : 3)) {
        // Runs from 1 to 50 and starts again, so the highest main number is 54. The bonus cycles
        // through 1 to 52.
        const int first = 1 + int(drawings.size() % 50);
        drawings.append(
            Drawing(date, first, first + 1, first + 2, first + 3, first + 4, 1 + int(drawings.size() % 52)));
        // The reference holds only until the next append, which may move the list's storage, so it
        // is used within this pass alone.
        const DrawingRecord& d = drawings.constLast();
        objects.append("{\"Draw Date\":\"" + Iso(d) + "\",\"Winning Numbers\":\"" + MainsJoined(d, ' ') +
                       "\",\"Lumo Ball\":" + Number(d.bonus.value(0)) + '}');
    }
    // The hex escape ends at the bracket, since that is not a hex digit, so the mark stays three
    // bytes long.
    const QByteArray bytes = "\xEF\xBB\xBF[" + objects.join(',') + ']';
    // These two checks guard the premise of the test. Each object takes at least 70 bytes, so 300
    // of them make more than 21000 on one line.
    QVERIFY(bytes.size() > 4096);
    QVERIFY(!bytes.contains('\n'));
    const auto plan = PlanImportOf(QStringLiteral("results"), bytes, Source(Auto), {}, Today);
    QVERIFY2(plan, qPrintable(plan.error()));
    QCOMPARE(plan->additions(), drawings);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file included below is
// required because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestResultsSources)
#include "test_results_sources.moc"
