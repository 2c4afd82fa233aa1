// A program killed while it imports a results file: the history file is left
// sound, either as it was or with every new drawing, never with a part of
// them; the backup, once there, is the history as it was before.
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "HistoryStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace lumo;
using namespace lumo::fixture;
using namespace lumo::testing;

namespace {

const QString WorkerPath = QStringLiteral(APPEND_WORKER_PATH);
constexpr int WorkerSilenceLimitMs = 120000;
constexpr int NewDrawings = 10000;

// The i-th Tuesday or Friday from 5 January 1900, the game's first possible
// year, on (all before the history's one drawing of 2000).
QDate DrawingDate(int i)
{
    const QDate firstFriday(1900, 1, 5);
    return firstFriday.addDays(qint64(i / 2) * 7 + (i % 2) * 4);
}

DrawingRecord NewDrawing(int i)
{
    return Drawing(DrawingDate(i), i % 56 + 1, (i + 11) % 56 + 1, (i + 22) % 56 + 1, (i + 33) % 56 + 1,
                   (i + 44) % 56 + 1, i % 52 + 1);
}

// Where in the worker's import the kill lands.
enum class KillPoint
{
    Planned,      // the file has been read and checked; the backup is being made
    JournalOpen,  // the new drawings are being inserted
    JournalValid, // the transaction is being committed: the file itself changes
    JournalGone,  // the transaction has just been committed
};

} // namespace

Q_DECLARE_METATYPE(KillPoint)

class TestImportCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void killedWhileImporting_data();
    void killedWhileImporting();

private:
    QTemporaryDir m_files;
    QString m_results;
};

void TestImportCrash::initTestCase()
{
    QVERIFY2(QFile::exists(WorkerPath), qPrintable(WorkerPath));
    QCOMPARE(DrawingDate(0).dayOfWeek(), int(Qt::Friday));
    QVERIFY(DrawingDate(NewDrawings - 1) < QDate(2000, 1, 1));
    QVERIFY(m_files.isValid());
    m_results = m_files.filePath(QStringLiteral("results.csv"));
    QFile file(m_results);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("date,ball1,ball2,ball3,ball4,ball5,lumoball\n");
    // Newest first, so that the date order of the import is not the file's.
    for (int i = NewDrawings - 1; i >= 0; --i) {
        const DrawingRecord d = NewDrawing(i);
        file.write(QStringLiteral("%1,%2,%3,%4,%5,%6,%7\n")
                       .arg(d.GameDate.toString(Qt::ISODate))
                       .arg(d.Ball1)
                       .arg(d.Ball2)
                       .arg(d.Ball3)
                       .arg(d.Ball4)
                       .arg(d.Ball5)
                       .arg(d.LumoBall)
                       .toLatin1());
    }
}

void TestImportCrash::killedWhileImporting_data()
{
    QTest::addColumn<KillPoint>("point");
    QTest::addColumn<int>("delayMs"); // after the point is seen

    QTest::newRow("at once after planning") << KillPoint::Planned << 0;
    QTest::newRow("soon after planning") << KillPoint::Planned << 5;
    QTest::newRow("inserting") << KillPoint::JournalOpen << 0;
    QTest::newRow("well into inserting") << KillPoint::JournalOpen << 20;
    QTest::newRow("committing") << KillPoint::JournalValid << 0;
    QTest::newRow("just committed") << KillPoint::JournalGone << 0;
}

void TestImportCrash::killedWhileImporting()
{
    QFETCH(KillPoint, point);
    QFETCH(int, delayMs);

    QList<DrawingRecord> expectedAll;
    for (int i = 0; i < NewDrawings; ++i)
        expectedAll.append(NewDrawing(i));

    int interrupted = 0;
    for (int round = 0; round < 4; ++round) {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString database = QDir(temp.path()).filePath(QStringLiteral("NY-Lumo.mdb"));
        const QString backup = QDir(temp.path()).filePath(QStringLiteral("NY-Lumo.bak"));
        const QString journal = database + QStringLiteral("-journal");
        const QList<DrawingRecord> before{Drawing(QDate(2000, 12, 29), 3, 14, 15, 9, 26, 5)};
        QCOMPARE(WriteHistoryFile(database, before), QString());
        const QByteArray beforeBytes = FileBytes(database);

        QProcess worker;
        worker.start(WorkerPath, {QStringLiteral("--import"), database, m_results});
        QVERIFY(worker.waitForStarted());
        while (!worker.canReadLine())
            QVERIFY2(worker.waitForReadyRead(WorkerSilenceLimitMs),
                     worker.readAllStandardError().constData());
        QCOMPARE(worker.readLine().trimmed(), QByteArray("planned ") + QByteArray::number(NewDrawings));

        if (point != KillPoint::Planned) {
            // Polls for the moment; should it pass unseen, the kill comes late.
            QElapsedTimer waited;
            waited.start();
            bool seen = false;
            for (;;) {
                QFile file(journal);
                const bool open = file.open(QIODevice::ReadOnly);
                if (point == KillPoint::JournalGone
                        ? seen && !open
                        : open && (point == KillPoint::JournalOpen ||
                                   file.read(JournalMagic.size()) == JournalMagic))
                    break;
                seen = seen || open;
                // state() only changes when QProcess gets to look: a finished
                // worker is noticed here, not after the whole time limit.
                if (worker.waitForFinished(0) || worker.state() != QProcess::Running ||
                    waited.elapsed() > WorkerSilenceLimitMs)
                    break;
            }
        }
        // The delay halves from round to round, so that on a fast machine, where
        // the whole insert takes less than the first delay, later kills still
        // land inside it.
        if (const int delay = delayMs >> round; delay > 0)
            QThread::msleep(static_cast<unsigned long>(delay));
        worker.kill();
        worker.waitForFinished();
        const bool finished = worker.readAll().contains("stored");
        if (worker.exitStatus() == QProcess::CrashExit && !finished)
            ++interrupted;

        // Read as the program reads, which rolls back what the kill interrupted.
        QString error;
        const QList<DrawingRecord> rows = ReadHistoryRows(database, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(IntegrityCheck(database), QStringLiteral("ok"));
        if (rows.size() == before.size()) {
            QCOMPARE(rows, before);
            QVERIFY(!finished);
            QVERIFY(point != KillPoint::JournalGone);
        } else {
            QCOMPARE(rows, before + expectedAll); // every one, in date order
        }
        // The backup, once it is there, is the history as it was.
        if (QFile::exists(backup))
            QCOMPARE(FileBytes(backup), beforeBytes);
        else
            QCOMPARE(rows, before);
    }
    // The kills must have landed inside imports, not after them.
    if (point != KillPoint::JournalGone)
        QVERIFY2(interrupted > 0, "every import finished before it was killed");
}

QTEST_GUILESS_MAIN(TestImportCrash)
#include "test_import_crash.moc"
