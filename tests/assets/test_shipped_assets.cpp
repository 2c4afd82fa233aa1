// Checks the files that ship with Lumoria: the sample history, the ball-pop
// sound, the pictures compiled into the program and the help page, and that
// the generators in tools/ still produce what is shipped.

#include "LumoriaAssets.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cstdlib>
#include <optional>

namespace lumo {

namespace {

// Both dates are Fridays, exactly 1579 weeks apart.
const QDate FirstShippedDrawing(1996, 9, 6);
const QDate LastShippedDrawing(2026, 12, 11);

// The folder is fixed at build time by a macro holding a string literal, so the tests do not
// depend on the directory they are started from.
QString assetPath(const QString& name)
{
    return QDir(QStringLiteral(LUMORIA_ASSETS_DIR)).filePath(name);
}

// One drawing as stored, with the storage type of each value beside it: SQLite keeps a type per
// value and does not hold it to the declared column type. balls[0] to balls[4] are the main
// numbers and balls[5] is the Lumo Ball.
struct Row
{
    QString dateText;
    QString dateType;
    int balls[6] = {};
    QString ballTypes[6];
};

// Reads every row of GameData in store order from a database file, read-only.
QList<Row> readRows(const QString& path, QString* error)
{
    // On failure the reason goes into error and the list stays empty. Success leaves error
    // untouched, so callers pass in an empty string and check that it still is.
    QList<Row> rows;
    // The path is part of the name, so reading two different files never replaces one connection
    // with another.
    const QString connection = QStringLiteral("rows-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral(
                    "SELECT GameDate, typeof(GameDate), Ball1, typeof(Ball1), Ball2, typeof(Ball2), Ball3, "
                    "typeof(Ball3), Ball4, typeof(Ball4), Ball5, typeof(Ball5), LumoBall, typeof(LumoBall) "
                    "FROM GameData ORDER BY rowid"))) {
                *error = query.lastError().text();
            }
            // After a failed query next() returns false at once, so no rows are added.
            while (query.next()) {
                Row row;
                row.dateText = query.value(0).toString();
                row.dateType = query.value(1).toString();
                // Values and types alternate after the two date columns: ball i is in column 2 +
                // 2i and its type in 3 + 2i, so the Lumo Ball (i = 5) is in 12 and 13.
                for (int i = 0; i < 6; ++i) {
                    row.balls[i] = query.value(2 + 2 * i).toInt();
                    row.ballTypes[i] = query.value(3 + 2 * i).toString();
                }
                rows.append(row);
            }
        }
        db.close();
    }
    // Qt requires that no database or query object still uses a connection when it is removed. The
    // inner block exists to destroy both before this line.
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

// The fields of the fmt chunk, and the data chunk read as signed 16-bit values whatever
// bitsPerSample says, so callers must check that field too.
struct Wave
{
    quint16 format = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    QList<qint16> samples;
};

// Parses a RIFF WAVE file; fails (with a reason) on anything malformed.
std::optional<Wave> parseWave(const QByteArray& bytes, QString* error)
{
    // These two readers do no bounds check. Each use below comes after a test that the bytes are
    // there.
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };

    // The length is tested first, so an empty array, which is what fileBytes gives for an
    // unreadable file, is rejected here.
    if (bytes.size() < 12 || bytes.left(4) != "RIFF" || bytes.mid(8, 4) != "WAVE") {
        *error = QStringLiteral("no RIFF/WAVE header");
        return std::nullopt;
    }
    // The RIFF size leaves out the first 8 bytes, the tag and the size itself: a file of 1000
    // bytes must say 992.
    if (u32(4) != static_cast<quint32>(bytes.size() - 8)) {
        *error = QStringLiteral("the RIFF size does not match the file size");
        return std::nullopt;
    }
    Wave wave;
    bool haveFormat = false;
    bool haveData = false;
    qsizetype at = 12;
    // Walks the chunks from byte 12, just after the header, for as long as a full 8-byte chunk
    // header fits. Chunks with other names are stepped over.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = u32(at + 4);
        const qsizetype body = at + 8;
        // Checked before any of the body is read, so a false size cannot lead past the end of the
        // array.
        if (body + static_cast<qsizetype>(size) > bytes.size()) {
            *error =
                QStringLiteral("chunk ") + QString::fromLatin1(id) + QStringLiteral(" runs past the end");
            return std::nullopt;
        }
        if (id == "fmt ") {
            // The six fields read below take up 16 bytes. A longer fmt chunk is accepted and the
            // rest of it ignored.
            if (size < 16) {
                *error = QStringLiteral("short fmt chunk");
                return std::nullopt;
            }
            wave.format = u16(body);
            wave.channels = u16(body + 2);
            wave.sampleRate = u32(body + 4);
            wave.byteRate = u32(body + 8);
            wave.blockAlign = u16(body + 12);
            wave.bitsPerSample = u16(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // The format must be known before the samples, and an odd size would leave half a
            // sample at the end.
            if (!haveFormat || size % 2 != 0) {
                *error = QStringLiteral("data chunk before fmt, or of odd size");
                return std::nullopt;
            }
            for (quint32 i = 0; i < size; i += 2)
                wave.samples.append(static_cast<qint16>(u16(body + i)));
            haveData = true;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a body of 5 bytes
        // moves on by 6.
        at = body + size + (size % 2);
    }
    if (!haveFormat || !haveData) {
        *error = QStringLiteral("missing fmt or data chunk");
        return std::nullopt;
    }
    return wave;
}

// Returns the tool's exit code, or -1 if it did not start or crashed. It waits without a time
// limit and passes the tool's error output through to the test log.
int runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

// An unreadable file gives an empty array, the same as an empty file, so callers that compare two
// files also check that there is something to compare.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tests share no state and can run in any order. They only read the shipped files, and those
// that run a generator let it write into a temporary folder of their own.
class TestShippedAssets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void historyHasTheExpectedSchema();
    void historyUsesARollbackJournalAndTheDefaultPageSize();
    void historyHoldsEveryTuesdayAndFridayInOrder();
    void historyNumbersAreInRange_data();
    void historyNumbersAreInRange();
    void historyMainNumbersAreDistinct();
    void historyMatchesItsGenerator();
    void historyGeneratorIsReproducible();
    void historyGeneratorRefusesToOverwrite();
    void ballPopIsShort16BitPcm();
    void ballPopMatchesItsGenerator();
    void picturesRenderFromResources_data();
    void picturesRenderFromResources();
    void helpPageIsSelfContained();
    void helpPageSaysWhatTheHistoryIs();
    void helpPageLiesBesideTheExecutables();
};

void TestShippedAssets::historyHasTheExpectedSchema()
{
    const QString connection = QStringLiteral("schema");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(assetPath(QStringLiteral("NY-Lumo.mdb")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));

        QSqlQuery objects(db);
        // sqlite_master lists every table, index, view and trigger. A UNIQUE constraint would show
        // up here too, as an automatic index.
        QVERIFY(objects.exec(QStringLiteral("SELECT type, name FROM sqlite_master ORDER BY name")));
        QStringList names;
        while (objects.next())
            names << objects.value(0).toString() + QLatin1Char(':') + objects.value(1).toString();
        // One table and nothing else: in particular no index that would make GameDate unique.
        QCOMPARE(names, QStringList{QStringLiteral("table:GameData")});

        QSqlQuery columns(db);
        QVERIFY(columns.exec(QStringLiteral("PRAGMA table_info(GameData)")));
        QStringList described;
        while (columns.next()) {
            // In table_info column 1 is the name, 2 the declared type, 3 the NOT NULL flag and 5
            // the position in the primary key. Joined, they read like "GameDate DATE NOT NULL", so
            // one list comparison covers order, names, types and constraints.
            described << columns.value(1).toString() + QLatin1Char(' ') + columns.value(2).toString() +
                             (columns.value(3).toInt() ? QStringLiteral(" NOT NULL") : QString()) +
                             (columns.value(5).toInt() ? QStringLiteral(" KEY") : QString());
        }
        const QStringList expected{QStringLiteral("GameDate DATE NOT NULL"), QStringLiteral("Ball1 SMALLINT"),
                                   QStringLiteral("Ball2 SMALLINT"),         QStringLiteral("Ball3 SMALLINT"),
                                   QStringLiteral("Ball4 SMALLINT"),         QStringLiteral("Ball5 SMALLINT"),
                                   QStringLiteral("LumoBall SMALLINT")};
        QCOMPARE(described, expected);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void TestShippedAssets::historyUsesARollbackJournalAndTheDefaultPageSize()
{
    const QByteArray bytes = fileBytes(assetPath(QStringLiteral("NY-Lumo.mdb")));
    // The SQLite file header is 100 bytes long, so this covers every fixed offset read below.
    QVERIFY(bytes.size() >= 100);
    // The literal holds 16 bytes, because the zero that ends the magic text is part of the header.
    QVERIFY(bytes.startsWith(QByteArrayLiteral("SQLite format 3\0")));
    // Bytes 18 and 19 are the write and read format versions: 1 = rollback journal, 2 = WAL.
    QCOMPARE(static_cast<int>(bytes.at(18)), 1);
    QCOMPARE(static_cast<int>(bytes.at(19)), 1);

    // The page size is whatever a brand-new database gets from the same library.
    const QString connection = QStringLiteral("fresh");
    int defaultPageSize = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("PRAGMA page_size")) && query.next());
        defaultPageSize = query.value(0).toInt();
        // Ends the statement before the connection is closed under it.
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // The header stores the page size big-endian at offset 16, so 4096 is the bytes 10 00 in hex.
    const int pageSize = qFromBigEndian<quint16>(bytes.constData() + 16);
    QCOMPARE(pageSize, defaultPageSize);
    // A database file is a whole number of pages, so a remainder would mean that it was cut short.
    QCOMPARE(bytes.size() % pageSize, 0);
}

// Builds the full calendar of drawing days independently of the file and demands that the stored
// dates equal it.
void TestShippedAssets::historyHoldsEveryTuesdayAndFridayInOrder()
{
    QString error;
    const QList<Row> rows = readRows(assetPath(QStringLiteral("NY-Lumo.mdb")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QStringList expected;
    for (QDate date = FirstShippedDrawing; date <= LastShippedDrawing; date = date.addDays(1)) {
        if (date.dayOfWeek() == Qt::Tuesday || date.dayOfWeek() == Qt::Friday)
            expected << date.toString(Qt::ISODate);
    }
    // Checks the calendar itself: 1579 weeks with two drawings each, plus the closing Friday, make
    // 2 * 1579 + 1 = 3159.
    QCOMPARE(expected.size(), 3159);

    QStringList stored;
    for (const Row& row : rows) {
        QCOMPARE(row.dateType, QStringLiteral("text"));
        const QDate date = QDate::fromString(row.dateText, Qt::ISODate);
        // The length check rejects anything after the date, such as a time, which the parser alone
        // might let through.
        QVERIFY2(date.isValid() && row.dateText.size() == 10, qPrintable(row.dateText));
        stored << row.dateText;
    }
    // Equal lists: no date missing, none repeated, none outside the range, store order = date order.
    QCOMPARE(stored, expected);
}

void TestShippedAssets::historyNumbersAreInRange_data()
{
    // The column is an index into Row::balls, so 5 is the Lumo Ball, which has the smaller range.
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("highest");
    QTest::newRow("Ball1") << 0 << 56;
    QTest::newRow("Ball2") << 1 << 56;
    QTest::newRow("Ball3") << 2 << 56;
    QTest::newRow("Ball4") << 3 << 56;
    QTest::newRow("Ball5") << 4 << 56;
    QTest::newRow("LumoBall") << 5 << 52;
}

void TestShippedAssets::historyNumbersAreInRange()
{
    QFETCH(int, column);
    QFETCH(int, highest);
    QString error;
    const QList<Row> rows = readRows(assetPath(QStringLiteral("NY-Lumo.mdb")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!rows.isEmpty());

    // One slot more than the highest number, so that a number is its own index. Slot 0 stays
    // unused.
    QList<int> seen(highest + 1, 0);
    for (const Row& row : rows) {
        // The type check also rejects NULL and text, which toInt could have turned into a
        // plausible number.
        QCOMPARE(row.ballTypes[column], QStringLiteral("integer"));
        const int value = row.balls[column];
        // The range must be checked before the value is used as an index into seen.
        QVERIFY2(value >= 1 && value <= highest, qPrintable(row.dateText));
        ++seen[value];
    }
    // Over three thousand drawings, every allowed value turns up in every column.
    for (int n = 1; n <= highest; ++n)
        QVERIFY2(seen.at(n) > 0, qPrintable(QStringLiteral("never drawn: %1").arg(n)));
}

void TestShippedAssets::historyMainNumbersAreDistinct()
{
    QString error;
    const QList<Row> rows = readRows(assetPath(QStringLiteral("NY-Lumo.mdb")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!rows.isEmpty());
    int bonusMatchesMain = 0;
    for (const Row& row : rows) {
        for (int i = 0; i < 5; ++i) {
            for (int j = i + 1; j < 5; ++j)
                QVERIFY2(row.balls[i] != row.balls[j], qPrintable(row.dateText));
            // The mains of a row have to differ, so at most one can equal the Lumo Ball and this
            // counts drawings, not pairs.
            if (row.balls[i] == row.balls[5])
                ++bonusMatchesMain;
        }
    }
    // The Lumo Ball is drawn on its own, so it sometimes equals a main number (about one drawing in ten).
    QVERIFY(bonusMatchesMain > 0);
}

// Compares rows, not file bytes, because SQLite writes its own version number into the header and
// another library version would give a different file with the same drawings.
void TestShippedAssets::historyMatchesItsGenerator()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString generated = folder.filePath(QStringLiteral("history.mdb"));
    QCOMPARE(runTool(QStringLiteral(LUMORIA_MAKE_HISTORY), {generated}), 0);

    QString error;
    const QList<Row> fresh = readRows(generated, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QList<Row> shipped = readRows(assetPath(QStringLiteral("NY-Lumo.mdb")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Equal sizes are needed before the loop, which uses the index of one list in the other.
    QCOMPARE(fresh.size(), shipped.size());
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        QCOMPARE(fresh.at(i).dateText, shipped.at(i).dateText);
        for (int b = 0; b < 6; ++b)
            QCOMPARE(fresh.at(i).balls[b], shipped.at(i).balls[b]);
    }
}

// Here the bytes themselves must match, since both files come from the same tool and the same
// library.
void TestShippedAssets::historyGeneratorIsReproducible()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString first = folder.filePath(QStringLiteral("first.mdb"));
    const QString second = folder.filePath(QStringLiteral("second.mdb"));
    QCOMPARE(runTool(QStringLiteral(LUMORIA_MAKE_HISTORY), {first}), 0);
    QCOMPARE(runTool(QStringLiteral(LUMORIA_MAKE_HISTORY), {second}), 0);
    const QByteArray bytes = fileBytes(first);
    // Without this, two unreadable files would compare equal as two empty arrays.
    QVERIFY(!bytes.isEmpty());
    QVERIFY(bytes == fileBytes(second));
    // Nothing but the two databases is left behind (no temporary file, no journal).
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("first.mdb"), QStringLiteral("second.mdb")}));
}

void TestShippedAssets::historyGeneratorRefusesToOverwrite()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("taken.mdb"));
    {
        // The block closes the file, and so writes its text to disk, before the generator runs.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // Two things are needed: a failing exit code, and a file that still holds its old content.
    QVERIFY(runTool(QStringLiteral(LUMORIA_MAKE_HISTORY), {target}) != 0);
    QCOMPARE(fileBytes(target), QByteArrayLiteral("keep me"));

    // With --force the same path must succeed, and the text is replaced by a real database.
    QCOMPARE(runTool(QStringLiteral(LUMORIA_MAKE_HISTORY), {QStringLiteral("--force"), target}), 0);
    QVERIFY(fileBytes(target).startsWith(QByteArrayLiteral("SQLite format 3")));
}

void TestShippedAssets::ballPopIsShort16BitPcm()
{
    const QByteArray bytes = fileBytes(assetPath(QStringLiteral("ballpop.wav")));
    QString error;
    const std::optional<Wave> wave = parseWave(bytes, &error);
    QVERIFY2(wave.has_value(), qPrintable(error));
    // Format 1 is plain PCM.
    QCOMPARE(wave->format, quint16(1));
    QCOMPARE(wave->channels, quint16(1));
    QVERIFY(wave->sampleRate == 22050 || wave->sampleRate == 44100);
    QCOMPARE(wave->bitsPerSample, quint16(16));
    // One channel of 16 bits makes a frame of 2 bytes, and the byte rate is the sample rate times
    // that: 44100 at 22050 Hz.
    QCOMPARE(wave->blockAlign, quint16(2));
    QCOMPARE(wave->byteRate, wave->sampleRate * 2);

    const double seconds = double(wave->samples.size()) / wave->sampleRate;
    // The lower bound also proves that there are samples, which constLast below depends on.
    QVERIFY2(seconds >= 0.1 && seconds <= 0.3, qPrintable(QString::number(seconds)));

    int peak = 0;
    // The sample is widened to int first, because -32768 has no positive counterpart in 16 bits.
    for (qint16 s : wave->samples)
        peak = qMax(peak, std::abs(int(s)));
    QVERIFY2(peak > 8000 && peak < 32767, qPrintable(QString::number(peak))); // audible, not clipped
    // It fades out instead of stopping with a click.
    QVERIFY(std::abs(int(wave->samples.constLast())) < 64);
}

void TestShippedAssets::ballPopMatchesItsGenerator()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString generated = folder.filePath(QStringLiteral("pop.wav"));
    QCOMPARE(runTool(QStringLiteral(LUMORIA_MAKE_BALLPOP), {generated}), 0);

    QString error;
    const std::optional<Wave> fresh = parseWave(fileBytes(generated), &error);
    QVERIFY2(fresh.has_value(), qPrintable(error));
    const std::optional<Wave> shipped =
        parseWave(fileBytes(assetPath(QStringLiteral("ballpop.wav"))), &error);
    QVERIFY2(shipped.has_value(), qPrintable(error));
    // The rate and the length must match exactly. Only the sample values get a tolerance, and the
    // loop needs equal lengths to index both lists.
    QCOMPARE(fresh->sampleRate, shipped->sampleRate);
    QCOMPARE(fresh->samples.size(), shipped->samples.size());
    // Floating-point maths may round a last bit differently elsewhere; allow one step.
    for (qsizetype i = 0; i < fresh->samples.size(); ++i)
        QVERIFY2(std::abs(int(fresh->samples.at(i)) - int(shipped->samples.at(i))) <= 1,
                 qPrintable(QString::number(i)));
}

void TestShippedAssets::picturesRenderFromResources_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // The size is the one the SVG itself declares, and the test draws at that size.
    QTest::newRow("logo") << assets::logoPath() << QSize(80, 48);
    QTest::newRow("splash") << assets::splashLogoPath() << QSize(81, 79);
    QTest::newRow("icon") << assets::iconPath() << QSize(256, 256);
}

void TestShippedAssets::picturesRenderFromResources()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), size);

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents. Without the fill, leftover pixels could count as part
    // of the picture.
    image.fill(Qt::transparent);
    {
        // The painter is destroyed at the end of this block, so drawing has ended before the
        // pixels are read.
        QPainter painter(&image);
        renderer.render(&painter);
    }
    // The picture covers a good part of its area and is not a single flat colour.
    int covered = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Only nearly opaque pixels count as covered. The 80 x 48 logo has 3840 pixels, so
            // more than 1920 must pass.
            if (qAlpha(pixel) > 200)
                ++covered;
            colours.insert(pixel);
        }
    }
    QVERIFY2(covered > image.width() * image.height() / 2, qPrintable(QString::number(covered)));
    QVERIFY(colours.size() > 20);
}

void TestShippedAssets::helpPageIsSelfContained()
{
    // An unreadable page comes back empty and fails the title check next, so the searches for
    // forbidden text further down cannot pass on nothing.
    const QString page = QString::fromUtf8(fileBytes(assetPath(QStringLiteral("nyqvhelp.htm"))));
    QVERIFY(page.contains(QLatin1String("<title>Lumoria Help</title>")));
    // The closing tag shows that the page is not cut off. Trimming allows for a line break after
    // it.
    QVERIFY(page.trimmed().endsWith(QLatin1String("</html>")));
    // Nothing is fetched from elsewhere: no linked style sheets, scripts, pictures or remote addresses.
    for (const auto* outside : {"<link", "<script", "<img", " src=", "url(", "http:", "https:", "@import"})
        QVERIFY2(!page.contains(QLatin1String(outside), Qt::CaseInsensitive), outside);
}

void TestShippedAssets::helpPageSaysWhatTheHistoryIs()
{
    QString page = QString::fromUtf8(fileBytes(assetPath(QStringLiteral("nyqvhelp.htm"))));
    // Tags become spaces and runs of white space shrink to one, so a phrase is found even when a
    // line break or markup splits it: "made <b>up</b>" reads "made up".
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    page.replace(tags, QStringLiteral(" "));
    page = page.simplified();
    // Before the first section, where every reader passes: the shipped
    // drawings are made up.
    const QString opening = page.section(QStringLiteral("1. Getting started"), 0, 0);
    // section() returns the text before the first occurrence of the heading. If the heading were
    // missing it would return the whole page, so that heading's wording must stay in step with the
    // page.
    QVERIFY2(opening.contains(QLatin1String("made up")) &&
                 opening.contains(QLatin1String("not any lottery's results")),
             qPrintable(opening));
    // A stored date takes no second drawing, and the page says so.
    QVERIFY(page.contains(
        QLatin1String("A date holds one drawing. A drawing for a date that is already stored is "
                      "refused")));
    // The page must not claim the opposite anywhere else either.
    QVERIFY(!page.contains(QLatin1String("accepts a second drawing")));
}

void TestShippedAssets::helpPageLiesBesideTheExecutables()
{
    // The folder is that of the running test program, so the build has to place a copy of the page
    // there.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(assets::helpPageName());
    QVERIFY2(QFile::exists(beside), qPrintable(beside));
    // The copy must match byte for byte: a page edited in the assets folder without a new copy
    // fails here.
    QCOMPARE(fileBytes(beside), fileBytes(assetPath(QStringLiteral("nyqvhelp.htm"))));
}

} // namespace lumo

// Also creates the application object, which applicationDirPath needs in order to find the folder.
QTEST_MAIN(lumo::TestShippedAssets)
#include "test_shipped_assets.moc"
