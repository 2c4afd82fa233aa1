// The small services every part shares: random numbers, the ranking sort, the
// texts of dates and numbers, and the length and playback of a wave file.
#include "domain/DateText.h"
#include "domain/GameRules.h"
#include "domain/RandomSource.h"
#include "domain/RankSort.h"
#include "platform/SoundPlayer.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <limits>

using namespace lumo;
using namespace std::chrono_literals;

namespace {

// Numbers the entries 1, 2, 3 and so on in the order the counts are given, so Entries({8, 3})
// holds (1, 8) and (2, 3). An entry's number therefore records the position it started from, and
// the tests below rely on that to see how a sort moved it.
QList<RankEntry> Entries(std::initializer_list<int> counts)
{
    QList<RankEntry> table;
    int number = 0;
    for (int count : counts)
        table.append({++number, count});
    return table;
}

// The numbers in their current table order. For a table from Entries this reads as a permutation:
// 2, 1 means that the entry that started second now stands first.
QList<int> Numbers(const QList<RankEntry>& table)
{
    QList<int> numbers;
    for (const RankEntry& entry : table)
        numbers.append(entry.Number);
    return numbers;
}

// The (number, count) pairs of a table, in number order: equal when the same
// entries are present, wherever they stand.
QList<std::pair<int, int>> Pairs(const QList<RankEntry>& table)
{
    QList<std::pair<int, int>> pairs;
    for (const RankEntry& entry : table)
        pairs.append({entry.Number, entry.Count});
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Describes the wave file that Wave() builds. The defaults give 8 kHz, mono, 8-bit, so 8000 data
// bytes last one second. The data size is held twice so that a header can announce more than the
// file holds. The rows fill this with designated initializers, which must follow the order of
// declaration, so moving a field breaks them.
struct WaveLayout
{
    quint32 sampleRate = 8000;
    quint16 channels = 1;
    quint16 bitsPerSample = 8;
    quint32 dataBytes = 0;       // what the data chunk's header says
    quint32 writtenBytes = 0;    // what really follows it
    bool listChunkFirst = false; // an odd-sized chunk between "fmt " and "data"
    bool dataBeforeFormat = false;
};

// Builds each chunk in an array of its own and joins them last, because the chunk order depends on
// the layout and the RIFF size needs the finished length of all of them.
QByteArray Wave(const WaveLayout& layout)
{
    QByteArray format;
    {
        QDataStream out(&format, QIODevice::WriteOnly);
        // QDataStream writes big-endian unless told otherwise, while RIFF numbers are
        // little-endian; each stream in this function needs the setting anew.
        out.setByteOrder(QDataStream::LittleEndian);
        // Bytes for one sample of all channels together: 2 channels of 16 bits give 2 * 16 / 8 =
        // 4.
        const quint16 blockAlign = static_cast<quint16>(layout.channels * layout.bitsPerSample / 8);
        // Chunk names go out raw, since operator<< for a C string would put a length before the
        // text and a null after it.
        out.writeRawData("fmt ", 4);
        // The chunk body is 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, and format 1 is plain PCM. The fifth
        // value is bytes per second, for example 44100 * 4 = 176400.
        out << quint32(16) << quint16(1) << layout.channels << layout.sampleRate
            << quint32(layout.sampleRate * blockAlign) << blockAlign << layout.bitsPerSample;
    }
    QByteArray data;
    {
        QDataStream out(&data, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("data", 4);
        // Only the announced size is written here; the samples are appended below with a length of
        // their own, once this stream is gone.
        out << layout.dataBytes;
    }
    // 0x80 is the middle level of unsigned 8-bit samples, so the default format holds silence. No
    // pad byte is added for an odd length; the layouts used here write even lengths.
    data.append(QByteArray(static_cast<qsizetype>(layout.writtenBytes), '\x80'));
    QByteArray list;
    if (layout.listChunkFirst) {
        QDataStream out(&list, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("LIST", 4);
        // The size leaves out the pad byte, as RIFF requires. A reader that skips 5 bytes instead
        // of 6 lands on the pad and misses the "data" name after it.
        out << quint32(5);
        out.writeRawData("abcde\0", 6); // five bytes and the pad byte
    }
    // The list chunk is an empty array unless asked for, so it can be joined in regardless. When
    // data comes first, the list is left out even if both flags are set.
    const QByteArray chunks = layout.dataBeforeFormat ? data + format : format + list + data;
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // Counts "WAVE" and the chunks but not the 8 bytes before them: with 4000 samples in the
    // default format, 4 + 24 + 4008 = 4036. It follows the bytes really written, not the size the
    // data header announces.
    out << quint32(4 + chunks.size());
    out.writeRawData("WAVE", 4);
    out.writeRawData(chunks.constData(), static_cast<int>(chunks.size()));
    return wave;
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot whose name ends in _data fills a
// table, and the slot of the same name without the ending then runs once per row, so the two names
// must be changed together. Slots without such a partner run once.
class TestHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomBetweenCoversItsRange_data();
    void randomBetweenCoversItsRange();
    void numberUpToCoversItsRange_data();
    void numberUpToCoversItsRange();

    void rankSortLeavesShortRangesAlone_data();
    void rankSortLeavesShortRangesAlone();
    void rankSortOfTwoEntries_data();
    void rankSortOfTwoEntries();
    void rankSortSwapsThePivotIntoPlace();
    void rankSortGivesPinnedOrders_data();
    void rankSortGivesPinnedOrders();
    void rankSortOrdersByCount_data();
    void rankSortOrdersByCount();

    void lastDrawnText_data();
    void lastDrawnText();
    void shortDateRoundTrip_data();
    void shortDateRoundTrip();
    void datesFollowTheDefaultLocale();
    void monthDayYearText_data();
    void monthDayYearText();
    void groupedNumber_data();
    void groupedNumber();
    void oddsText_data();
    void oddsText();
    void expectedCountText_data();
    void expectedCountText();
    void drawingDaysBetween_data();
    void drawingDaysBetween();
    void nextDrawingDay_data();
    void nextDrawingDay();

    void waveDuration_data();
    void waveDuration();
    void playWaveReturnsOnEveryFile();
};

// The row 1..1 is the smallest range there is, where both ends are the same value; the last two
// rows start above 1, so an offset lost in the calculation shows.
void TestHelpers::randomBetweenCoversItsRange_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("1..1") << 1 << 1;
    QTest::newRow("main numbers 1..56") << 1 << 56;
    QTest::newRow("bonus numbers 1..52") << 1 << 52;
    QTest::newRow("two values 30..31") << 30 << 31;
    QTest::newRow("part of a table 17..40") << 17 << 40;
}

void TestHelpers::randomBetweenCoversItsRange()
{
    QFETCH(int, low);
    QFETCH(int, high);
    // A fixed seed makes each run draw the same values, so a failure can be repeated.
    RandomSource random(19960906);
    // One counter per value, indexed by its distance from low: 17..40 needs 24 counters, and 17
    // uses counter 0.
    QList<int> seen(high - low + 1, 0);
    // For the widest range, 56 values, this is about 357 draws per value, so an even source leaves
    // none out by chance.
    for (int draw = 0; draw < 20000; ++draw) {
        const int value = RandomBetween(low, high, random);
        // Must come before the count: on failure QVERIFY2 leaves the function, so a value out of
        // range is never used as an index.
        QVERIFY2(value >= low && value <= high, qPrintable(QString::number(value)));
        ++seen[value - low];
    }
    QVERIFY(!seen.contains(0)); // every value, both ends included, came out
}

void TestHelpers::numberUpToCoversItsRange_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("main numbers") << 56;
    QTest::newRow("bonus numbers") << 52;
    QTest::newRow("one") << 1;
}

void TestHelpers::numberUpToCoversItsRange()
{
    QFETCH(int, n);
    RandomSource random(20050107);
    // Indexed by the value itself, with one spare counter at each end: n = 56 gives counters 0 to
    // 57. The spare ones stay at zero, which is why the final check expects exactly two zeros and
    // not none.
    QList<int> seen(n + 2, 0);
    for (int draw = 0; draw < 20000; ++draw) {
        const int value = random.numberUpTo(n);
        QVERIFY2(value >= 1 && value <= n, qPrintable(QString::number(value)));
        ++seen[value];
    }
    QCOMPARE(seen.count(0), 2); // only 0 and n + 1 never came out
}

// The range is given in positions that start at 1, both ends included. A range of one entry, or
// one whose low is above its high, must change nothing; the larger tables stand in falling order
// so that a stray move would show.
void TestHelpers::rankSortLeavesShortRangesAlone_data()
{
    QTest::addColumn<QList<RankEntry>>("table");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("empty table") << QList<RankEntry>{} << 1 << 0;
    QTest::newRow("one entry") << Entries({5}) << 1 << 1;
    QTest::newRow("one entry of several") << Entries({9, 5, 1, 0}) << 2 << 2;
    QTest::newRow("low above high") << Entries({9, 5, 1, 0}) << 3 << 2;
}

void TestHelpers::rankSortLeavesShortRangesAlone()
{
    QFETCH(QList<RankEntry>, table);
    QFETCH(int, low);
    QFETCH(int, high);
    // The sort works in place, so the starting state is kept aside for the comparison.
    const QList<RankEntry> before = table;
    RandomSource random(7);
    RankSort(low, high, table, random);
    QCOMPARE(table, before);
}

// With two entries only a greater first count causes a swap; equal counts keep their places. In
// the last row positions 2 and 3 hold the counts 9 and 2, so entries 2 and 3 change places, while
// the 0 and the 1 outside the range stay although they are out of order.
void TestHelpers::rankSortOfTwoEntries_data()
{
    QTest::addColumn<QList<RankEntry>>("table");
    QTest::addColumn<int>("low");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("greater first: swapped") << Entries({8, 3}) << 1 << QList<int>{2, 1};
    QTest::newRow("smaller first: kept") << Entries({3, 8}) << 1 << QList<int>{1, 2};
    QTest::newRow("equal: kept") << Entries({4, 4}) << 1 << QList<int>{1, 2};
    QTest::newRow("inside a table: only the two move")
        << Entries({0, 9, 2, 1}) << 2 << QList<int>{1, 3, 2, 4};
}

void TestHelpers::rankSortOfTwoEntries()
{
    QFETCH(QList<RankEntry>, table);
    QFETCH(int, low);
    QFETCH(QList<int>, numbers);
    const auto pairs = Pairs(table);
    // The result for two entries must not depend on the random source, so each seed has to give
    // the same order.
    for (quint64 seed : {1ULL, 2ULL, 3ULL}) {
        QList<RankEntry> sorted = table;
        RandomSource random(seed);
        RankSort(low, low + 1, sorted, random);
        QCOMPARE(Numbers(sorted), numbers);
        QCOMPARE(Pairs(sorted), pairs); // counts travel with their numbers
    }
}

// Three entries take one pivot draw, then the two-entry rule on one side. With
// counts 1 5 3 every pivot leads to the same sorted order; with equal counts the
// drawn entry changes places with the last one and nothing else moves.
void TestHelpers::rankSortSwapsThePivotIntoPlace()
{
    QSet<int> pivots;
    for (quint64 seed = 1; seed <= 40; ++seed) {
        RandomSource random(seed);
        // A copy of the source, taken before the sort draws from it, foretells the pivot without
        // moving the original on. This holds only while RankSort picks its pivot with the same
        // RandomBetween call over the same range.
        RandomSource peek = random;
        const int pivot = RandomBetween(1, 3, peek);
        pivots.insert(pivot);

        QList<RankEntry> distinct = Entries({1, 5, 3});
        RankSort(1, 3, distinct, random);
        // The counts 1, 5, 3 belong to entries 1, 2, 3, so sorted by count the numbers read 1, 3,
        // 2.
        QCOMPARE(Numbers(distinct), (QList<int>{1, 3, 2}));
        // Exactly one value was taken from the source.
        QCOMPARE(random.next(), peek.next());

        // The first source has already moved on; starting again from the seed gives the second
        // sort the pivot that was foretold above.
        RandomSource again(seed);
        QList<RankEntry> equal = Entries({4, 4, 4});
        RankSort(1, 3, equal, again);
        // Pivot 1 swaps entries 1 and 3, giving 3, 2, 1; pivot 2 swaps entries 2 and 3, giving 1,
        // 3, 2; pivot 3 is already last and changes nothing. The two equal entries left over then
        // keep their places.
        const QList<int> expected = pivot == 1   ? QList<int>{3, 2, 1}
                                    : pivot == 2 ? QList<int>{1, 3, 2}
                                                 : QList<int>{1, 2, 3};
        QCOMPARE(Numbers(equal), expected);
    }
    // Without this check one of the three expected orders could go untested unnoticed.
    QCOMPARE(pivots.size(), 3); // the seeds tried reach every pivot
}

// Each row holds a table, the range to sort, the seed, the numbers of the whole table afterwards
// and how many values the sort takes from the source. A deliberate change to how RankSort draws or
// partitions makes the orders and draw counts here out of date together.
void TestHelpers::rankSortGivesPinnedOrders_data()
{
    QTest::addColumn<QList<RankEntry>>("table");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // A row value must have exactly the type of its column, hence the ULL on the seeds below.
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<int>("draws");

    // Twelve equal counts: every range of three or more draws one pivot and
    // shrinks by one, so ten draws, whatever the seed.
    const QList<RankEntry> allEqual = Entries({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
    QTest::newRow("all equal, seed 31")
        << allEqual << 1 << 12 << 31ULL << QList<int>{8, 10, 11, 3, 9, 1, 7, 12, 2, 5, 4, 6} << 10;
    QTest::newRow("all equal, seed 32")
        << allEqual << 1 << 12 << 32ULL << QList<int>{10, 2, 6, 8, 9, 3, 5, 4, 7, 1, 11, 12} << 10;
    // With mixed counts the pivot splits the range, and parts of one or two entries need no draw,
    // so the number of draws now varies with the seed: 6 and 7 here. The groups by count stay
    // fixed: entry 7 with count 0 comes first, then 1, 3, 4 and 6 in some order, and 9 and 12 with
    // count 3 end the table.
    const QList<RankEntry> fourCounts = Entries({1, 2, 1, 1, 2, 1, 0, 2, 3, 2, 2, 3});
    QTest::newRow("counts 0..3, seed 31")
        << fourCounts << 1 << 12 << 31ULL << QList<int>{7, 4, 1, 3, 6, 2, 5, 8, 11, 10, 12, 9} << 6;
    QTest::newRow("counts 0..3, seed 32")
        << fourCounts << 1 << 12 << 32ULL << QList<int>{7, 1, 3, 6, 4, 2, 5, 8, 11, 10, 9, 12} << 7;
    const QList<RankEntry> threeCounts = Entries({2, 1, 0, 1, 2, 2, 1, 1, 2, 0, 0, 0, 2, 0});
    QTest::newRow("counts 0..2, seed 31")
        << threeCounts << 1 << 14 << 31ULL << QList<int>{14, 3, 10, 11, 12, 4, 7, 8, 2, 13, 9, 1, 5, 6} << 9;
    QTest::newRow("counts 0..2, seed 32")
        << threeCounts << 1 << 14 << 32ULL << QList<int>{14, 12, 3, 10, 11, 4, 7, 8, 2, 6, 9, 5, 1, 13} << 8;
    // Only entries 4..13 move.
    const QList<RankEntry> partOfTable = Entries({2, 3, 0, 1, 4, 3, 4, 4, 2, 1, 4, 2, 2, 0, 3, 3});
    // Entries 3 and 14 have count 0 and would lead a full sort; they keep their places because
    // they lie outside 4..13.
    QTest::newRow("part of a table, seed 31")
        << partOfTable << 4 << 13 << 31ULL
        << QList<int>{1, 2, 3, 4, 10, 12, 13, 9, 6, 5, 7, 11, 8, 14, 15, 16} << 6;
    QTest::newRow("part of a table, seed 32")
        << partOfTable << 4 << 13 << 32ULL
        << QList<int>{1, 2, 3, 4, 10, 13, 12, 9, 6, 8, 11, 7, 5, 14, 15, 16} << 4;
}

// Entries of equal count end in an order set by the pivot draws alone: the
// orders and the number of values taken from the source are pinned for given
// seeds, so any change to the pivots, the partition or the recursion shows.
void TestHelpers::rankSortGivesPinnedOrders()
{
    QFETCH(QList<RankEntry>, table);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(quint64, seed);
    QFETCH(QList<int>, order);
    QFETCH(int, draws);

    QList<RankEntry> sorted = table;
    RandomSource random(seed);
    RankSort(low, high, sorted, random);
    QCOMPARE(Numbers(sorted), order);
    // The order above compares numbers only; this shows that each number still carries its own
    // count.
    QCOMPARE(Pairs(sorted), Pairs(table));

    // Moves a second source on by the expected number of draws. If the sort took one value more or
    // fewer, the two sources stand at different places and their next values differ.
    RandomSource fresh(seed);
    for (int k = 0; k < draws; ++k)
        fresh.next();
    QCOMPARE(random.next(), fresh.next());
}

// These rows check the order of the counts only, not the order among equal counts, so they should
// hold for any correct choice of pivots.
void TestHelpers::rankSortOrdersByCount_data()
{
    QTest::addColumn<QList<RankEntry>>("table");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");

    // numberUpTo starts at 1, so drawing up to maxCount + 1 and taking 1 away gives 0 to maxCount;
    // a maxCount of 1 gives only zeros and ones.
    auto generated = [](int size, int maxCount, quint64 seed) {
        RandomSource random(seed);
        QList<RankEntry> table;
        for (int n = 1; n <= size; ++n)
            table.append({n, random.numberUpTo(maxCount + 1) - 1});
        return table;
    };
    // Regular shapes that can be hard on a quicksort: counts rising from 3 to 168, counts falling
    // from 999 to 944, and the remainders 0 to 6, which occur eight times each.
    QList<RankEntry> ascending, descending, sawtooth;
    for (int n = 1; n <= 56; ++n) {
        ascending.append({n, n * 3});
        descending.append({n, 1000 - n});
        sawtooth.append({n, n % 7});
    }
    QTest::newRow("main table, few distinct counts") << generated(56, 9, 1) << 1 << 56;
    QTest::newRow("main table, counts up to 2000") << generated(56, 2000, 2) << 1 << 56;
    QTest::newRow("bonus table") << generated(52, 300, 3) << 1 << 52;
    QTest::newRow("counts of zero and one") << generated(56, 1, 4) << 1 << 56;
    QTest::newRow("already in order") << ascending << 1 << 56;
    QTest::newRow("reverse order") << descending << 1 << 56;
    QTest::newRow("sawtooth") << sawtooth << 1 << 56;
    QTest::newRow("three entries") << Entries({7, 2, 5}) << 1 << 3;
    QTest::newRow("part of a table") << generated(56, 40, 5) << 9 << 47;
}

void TestHelpers::rankSortOrdersByCount()
{
    QFETCH(QList<RankEntry>, table);
    QFETCH(int, low);
    QFETCH(int, high);
    // Several seeds send the same table through different pivots.
    for (quint64 seed : {101ULL, 202ULL, 303ULL}) {
        QList<RankEntry> sorted = table;
        RandomSource random(seed);
        RankSort(low, high, sorted, random);

        // i is a position starting at 1, so sorted[i - 1] is the entry at i and sorted[i] the one
        // after it. Stopping below high keeps the last comparison inside the range: for 9..47 it
        // is position 46 against 47.
        for (int i = low; i < high; ++i)
            QVERIFY2(sorted[i - 1].Count <= sorted[i].Count, qPrintable(QStringLiteral("at %1").arg(i)));
        // Entries outside low..high stay where they were; those inside moved whole.
        QCOMPARE(sorted.mid(0, low - 1), table.mid(0, low - 1));
        // Index high is the first position after the range; when the range ends with the table,
        // both sides are empty.
        QCOMPARE(sorted.mid(high), table.mid(high));
        // For 9..47 this takes 39 entries from index 8 on, so an entry that crossed the edge of
        // the range would show.
        QCOMPARE(Pairs(sorted.mid(low - 1, high - low + 1)), Pairs(table.mid(low - 1, high - low + 1)));
    }
}

// The date counts as never drawn when it is null or no later than 5 September 1996; the 6th is the
// first day shown as a date. The word is the same in each locale tried, while the date itself
// follows the locale but has a four-digit year.
void TestHelpers::lastDrawnText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    const QString never = QStringLiteral("Never");
    for (const char* locale : {"en_US", "de_DE", "C"}) {
        const QString tag = QString::fromLatin1(locale);
        QTest::addRow("%s zero date", locale) << tag << QDate() << never;
        QTest::addRow("%s the cut-off day", locale) << tag << QDate(1996, 9, 5) << never;
        QTest::addRow("%s long before", locale) << tag << QDate(1980, 12, 31) << never;
    }
    QTest::newRow("en_US the day after")
        << QStringLiteral("en_US") << QDate(1996, 9, 6) << QStringLiteral("9/6/1996");
    QTest::newRow("en_US four-digit year")
        << QStringLiteral("en_US") << QDate(2005, 1, 7) << QStringLiteral("1/7/2005");
    QTest::newRow("de_DE the day after")
        << QStringLiteral("de_DE") << QDate(1996, 9, 6) << QStringLiteral("06.09.1996");
    QTest::newRow("de_DE four-digit year")
        << QStringLiteral("de_DE") << QDate(2005, 1, 7) << QStringLiteral("07.01.2005");
    // The C locale is expected to give the same month/day/year form as en_US.
    QTest::newRow("C the day after") << QStringLiteral("C") << QDate(1996, 9, 6)
                                     << QStringLiteral("9/6/1996");
    QTest::newRow("C two-digit month and day")
        << QStringLiteral("C") << QDate(2026, 12, 11) << QStringLiteral("12/11/2026");
    QTest::newRow("POSIX as C") << QStringLiteral("POSIX") << QDate(2005, 1, 7) << QStringLiteral("1/7/2005");
}

void TestHelpers::lastDrawnText()
{
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(LastDrawnText(date, QLocale(locale)), text);
}

// The locales differ in the order of the parts and in their separators. A 31st cannot pass with
// day and month exchanged, and years from both centuries show whether the century survives the
// trip.
void TestHelpers::shortDateRoundTrip_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    for (const char* locale : {"en_US", "de_DE", "C", "ja_JP", "ko_KR", "bg_BG", "en_GB"}) {
        QTest::addRow("%s 1996-09-06", locale) << QString::fromLatin1(locale) << QDate(1996, 9, 6);
        QTest::addRow("%s 1999-12-31", locale) << QString::fromLatin1(locale) << QDate(1999, 12, 31);
        QTest::addRow("%s 2026-12-11", locale) << QString::fromLatin1(locale) << QDate(2026, 12, 11);
    }
}

void TestHelpers::shortDateRoundTrip()
{
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    const QLocale loc(locale);
    const QString text = ShortDateText(date, loc);
    QVERIFY2(text.contains(QString::number(date.year())), qPrintable(text)); // the year has four digits
    QCOMPARE(ParseShortDate(text, loc), date);
    // Spaces around the text must not stop it from being read.
    QCOMPARE(ParseShortDate(QLatin1Char(' ') + text + QLatin1Char(' '), loc), date);
    // Text that is no date must give an invalid QDate in each locale rather than a nearby guess.
    QVERIFY(!ParseShortDate(QStringLiteral("13/45/1999x"), loc).isValid());
}

// Calls the functions without a locale argument, in which case LastDrawnText and ParseShortDate
// have to use the application's default.
void TestHelpers::datesFollowTheDefaultLocale()
{
    // A QLocale made without arguments is a copy of the current default, kept here to be put back.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const QString lastDrawn = LastDrawnText(QDate(2005, 1, 7));
    const QString statusBar = MonthDayYearText(QDate(2005, 1, 7));
    const QDate parsed = ParseShortDate(QStringLiteral("07.01.2005"));
    // Restored before the first check, because a failing QCOMPARE leaves the function at once and
    // the tests after it would then run with German dates.
    QLocale::setDefault(saved);

    QCOMPARE(lastDrawn, QStringLiteral("07.01.2005"));
    QCOMPARE(statusBar, QStringLiteral("1/7/2005")); // the status bar's form ignores the locale
    QCOMPARE(parsed, QDate(2005, 1, 7));
}

// A null date gives empty text. The cut-off of LastDrawnText does not apply here: 5 September 1996
// is written out as a date.
void TestHelpers::monthDayYearText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero date") << QDate() << QString();
    QTest::newRow("one-digit month and day") << QDate(2005, 1, 7) << QStringLiteral("1/7/2005");
    QTest::newRow("two-digit month and day") << QDate(2026, 12, 11) << QStringLiteral("12/11/2026");
    QTest::newRow("the cut-off day") << QDate(1996, 9, 5) << QStringLiteral("9/5/1996");
}

void TestHelpers::monthDayYearText()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(MonthDayYearText(date), text);
}

// Commas are expected between groups of three whatever the locale, as no locale is passed in.
void TestHelpers::groupedNumber_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("0");
    QTest::newRow("three digits") << qint64(999) << QStringLiteral("999");
    QTest::newRow("four digits") << qint64(1000) << QStringLiteral("1,000");
    QTest::newRow("six digits") << qint64(999999) << QStringLiteral("999,999");
    QTest::newRow("seven digits") << qint64(1234567) << QStringLiteral("1,234,567");
    QTest::newRow("negative") << qint64(-1234) << QStringLiteral("-1,234");
    // The minus sign must not be counted as a digit, or a comma would follow it directly.
    QTest::newRow("negative three digits") << qint64(-123) << QStringLiteral("-123");
    QTest::newRow("largest") << std::numeric_limits<qint64>::max()
                             << QStringLiteral("9,223,372,036,854,775,807");
    // The magnitude of this value is one more than the largest qint64, so code that simply negates
    // the number before grouping it would overflow.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min()
                              << QStringLiteral("-9,223,372,036,854,775,808");
}

void TestHelpers::groupedNumber()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(GroupedNumber(value), text);
}

// The text shows 1 divided by the probability. From 100 up it is a whole number with commas, as 1
// / 1.46e-07 gives 6,849,315; below that it has three figures, as 1 / 0.0259 gives 38.6 and 1 /
// 0.9 gives 1.11. Zero and one have words of their own, and for zero the division would have no
// usable result.
void TestHelpers::oddsText_data()
{
    QTest::addColumn<double>("probability");
    QTest::addColumn<QString>("text");
    QTest::newRow("jackpot") << 1.0 / 198630432 << QStringLiteral("1 in 198,630,432");
    QTest::newRow("tiny, rounded") << 1.46e-07 << QStringLiteral("1 in 6,849,315");
    QTest::newRow("hundred") << 0.01 << QStringLiteral("1 in 100");
    QTest::newRow("just under a hundred") << 1 / 99.4 << QStringLiteral("1 in 99.4");
    QTest::newRow("tens") << 0.0259 << QStringLiteral("1 in 38.6");
    QTest::newRow("likely") << 0.9 << QStringLiteral("1 in 1.11");
    QTest::newRow("zero") << 0.0 << QStringLiteral("never");
    QTest::newRow("certain") << 1.0 << QStringLiteral("certain");
}

void TestHelpers::oddsText()
{
    QFETCH(double, probability);
    QFETCH(QString, text);
    QCOMPARE(OddsText(probability), text);
}

// Small counts are shown with three significant figures and without an exponent, so 1.46e-07 is
// written out in full. Larger ones keep their whole part: 1234.4 becomes 1,234 and not 1,230.
void TestHelpers::expectedCountText_data()
{
    QTest::addColumn<double>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("jackpot of one ticket") << 1.46e-07 << QStringLiteral("0.000000146");
    QTest::newRow("hundredths") << 0.0949364 << QStringLiteral("0.0949");
    // Rounding carries into a new leading figure here: four decimals would give 0.1000, one figure
    // too many, so the number of decimals has to suit the rounded value.
    QTest::newRow("rounds up to a new figure") << 0.09996 << QStringLiteral("0.100");
    QTest::newRow("tens") << 12.345 << QStringLiteral("12.3");
    QTest::newRow("thousands, grouped") << 1234.4 << QStringLiteral("1,234");
    QTest::newRow("none") << 0.0 << QStringLiteral("0");
}

void TestHelpers::expectedCountText()
{
    QFETCH(double, count);
    QFETCH(QString, text);
    QCOMPARE(ExpectedCountText(count), text);
}

// The days wanted are the Tuesdays and Fridays strictly between the two dates. In the first row
// both ends are Fridays, 11 December and 1 January, and neither is listed. A reversed range or a
// null first date gives an empty list.
void TestHelpers::drawingDaysBetween_data()
{
    QTest::addColumn<QDate>("after");
    QTest::addColumn<QDate>("before");
    QTest::addColumn<QList<QDate>>("days");
    QTest::newRow("over the year's end, today a Friday")
        << QDate(2026, 12, 11) << QDate(2027, 1, 1)
        << QList<QDate>{QDate(2026, 12, 15), QDate(2026, 12, 18), QDate(2026, 12, 22), QDate(2026, 12, 25),
                        QDate(2026, 12, 29)};
    QTest::newRow("the next day") << QDate(2026, 12, 11) << QDate(2026, 12, 12) << QList<QDate>{};
    QTest::newRow("up to a Tuesday, not on it")
        << QDate(2026, 12, 11) << QDate(2026, 12, 15) << QList<QDate>{};
    QTest::newRow("from a Wednesday") << QDate(2026, 12, 16) << QDate(2026, 12, 23)
                                      << QList<QDate>{QDate(2026, 12, 18), QDate(2026, 12, 22)};
    QTest::newRow("before is earlier") << QDate(2026, 12, 11) << QDate(2026, 12, 1) << QList<QDate>{};
    QTest::newRow("no date") << QDate() << QDate(2027, 1, 1) << QList<QDate>{};
}

void TestHelpers::drawingDaysBetween()
{
    QFETCH(QDate, after);
    QFETCH(QDate, before);
    QFETCH(QList<QDate>, days);
    QCOMPARE(DrawingDaysBetween(after, before), days);
}

// Unlike DrawingDaysBetween, the starting date counts here: a Tuesday or Friday is its own answer,
// and other days move forward to the nearer of the two. A null date stays null.
void TestHelpers::nextDrawingDay_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("next");
    // Every day of a week, Monday 14 December 2026 to Sunday 20 December.
    QTest::newRow("a Monday") << QDate(2026, 12, 14) << QDate(2026, 12, 15);
    QTest::newRow("a Tuesday, the day itself") << QDate(2026, 12, 15) << QDate(2026, 12, 15);
    QTest::newRow("a Wednesday") << QDate(2026, 12, 16) << QDate(2026, 12, 18);
    QTest::newRow("a Thursday") << QDate(2026, 12, 17) << QDate(2026, 12, 18);
    QTest::newRow("a Friday, the day itself") << QDate(2026, 12, 18) << QDate(2026, 12, 18);
    QTest::newRow("a Saturday") << QDate(2026, 12, 19) << QDate(2026, 12, 22);
    QTest::newRow("a Sunday") << QDate(2026, 12, 20) << QDate(2026, 12, 22);
    QTest::newRow("over the year's end") << QDate(2026, 12, 30) << QDate(2027, 1, 1);
    QTest::newRow("a Saturday, into the new year") << QDate(2027, 1, 2) << QDate(2027, 1, 5);
    QTest::newRow("no date") << QDate() << QDate();
}

void TestHelpers::nextDrawingDay()
{
    QFETCH(QDate, date);
    QFETCH(QDate, next);
    QCOMPARE(NextDrawingDay(date), next);
}

// Duration is the data bytes present divided by the bytes per second: 4000 / 8000 is half a
// second, and 17640 / 176400 is a tenth. Input that is no complete wave file must give 0, not an
// error.
void TestHelpers::waveDuration_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("milliseconds");

    QTest::newRow("8 kHz mono 8-bit, half a second")
        << Wave({.dataBytes = 4000, .writtenBytes = 4000}) << qint64(500);
    QTest::newRow("44.1 kHz stereo 16-bit, a tenth of a second") << Wave({.sampleRate = 44100,
                                                                          .channels = 2,
                                                                          .bitsPerSample = 16,
                                                                          .dataBytes = 17640,
                                                                          .writtenBytes = 17640})
                                                                 << qint64(100);
    QTest::newRow("another chunk before the data")
        << Wave({.dataBytes = 2400, .writtenBytes = 2400, .listChunkFirst = true}) << qint64(300);
    // The header announces a full second, but only 800 bytes follow, and 800 / 8000 gives 100 ms.
    QTest::newRow("data cut short: what is there")
        << Wave({.dataBytes = 8000, .writtenBytes = 800}) << qint64(100);
    // The bytes per second are not yet known when the data is met, and the expected answer is 0.
    QTest::newRow("data before its format")
        << Wave({.dataBytes = 800, .writtenBytes = 800, .dataBeforeFormat = true}) << qint64(0);
    QTest::newRow("empty file") << QByteArray() << qint64(0);
    QTest::newRow("text") << QByteArrayLiteral("This is not a sound.\n") << qint64(0);
    // QByteArrayLiteral takes its length from the literal, so the null bytes inside it are kept
    // and all 12 bytes reach the file.
    QTest::newRow("RIFF but not WAVE") << QByteArrayLiteral("RIFF\x04\0\0\0AVI ") << qint64(0);
    // 20 bytes are the 12 of the RIFF header and the 8 that name and size the "fmt " chunk, so the
    // file ends just where the 16 announced bytes should begin.
    QTest::newRow("header only") << Wave({}).left(20) << qint64(0);
}

void TestHelpers::waveDuration()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, milliseconds);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sound.wav"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out what QFile still buffers, so that WaveDuration finds the whole file when
    // it opens it by name.
    file.close();
    QCOMPARE(WaveDuration(path).count(), milliseconds);
}

// PlayWave has to return for a missing file, for one that is no sound and for a real one; what the
// player keeps is checked only where there is no audio output.
void TestHelpers::playWaveReturnsOnEveryFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("ballpop.wav"));
    const QString text = dir.filePath(QStringLiteral("notes.wav"));
    const QString sound = dir.filePath(QStringLiteral("short.wav"));
    {
        // The block ends the life of both QFile objects, which closes them and puts their contents
        // on disk before the player reads them.
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a sound");
        QFile wave(sound);
        QVERIFY(wave.open(QIODevice::WriteOnly));
        wave.write(Wave({.dataBytes = 400, .writtenBytes = 400}));
    }

    SoundPlayer player;
    // The missing name comes twice, so a repeated play after a failed one is covered too.
    for (const QString& name : {missing, text, sound, missing})
        player.PlayWave(name);
    // Playing never makes a file of the name it was given.
    QVERIFY(!QFile::exists(missing));
    // Only the two files written above may be there.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    // Where a sound really plays, one that fails to play is dropped from the
    // cache too, so what is cached is only certain without an audio output.
    if (SoundPlayer::hasAudioOutput())
        QSKIP("An audio output is present: the cache depends on how playing went.");
    // Even with no output to play on, the well-formed file is expected to be loaded, while the
    // text file is not.
    QVERIFY(player.isLoaded(sound));
    QVERIFY(!player.isLoaded(text));

    // A sound missing at the first play is heard once it is there.
    QVERIFY(!player.isLoaded(missing));
    // QFile::copy does not overwrite, so this would also fail if a play had created the file. It
    // has to follow the check above, which needs the name still to be without a file.
    QVERIFY(QFile::copy(sound, missing));
    player.PlayWave(missing);
    // The earlier failures must not be remembered: a player that noted the name as bad would stay
    // silent here.
    QVERIFY(player.isLoaded(missing));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHelpers)
#include "test_helpers.moc"
