// A program killed while it imports a results file: the history file is left
// sound, either as it was or with every new drawing, never with a part of
// them; the backup, once there, is the history as it was before.
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "KillPoint.h"
#include "store/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using namespace lumo::fixture;
using namespace lumo::testing;
using lumo::test::KillPoint;

namespace {

const QString WorkerPath = QStringLiteral(APPEND_WORKER_PATH);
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
                       .arg(d.main.value(0))
                       .arg(d.main.value(1))
                       .arg(d.main.value(2))
                       .arg(d.main.value(3))
                       .arg(d.main.value(4))
                       .arg(d.bonus.value(0))
                       .toLatin1());
    }
}

void TestImportCrash::killedWhileImporting_data()
{
    QTest::addColumn<KillPoint>("point");
    QTest::addColumn<bool>("stored"); // whether the import is in the file after the kill

    QTest::newRow("making the backup") << KillPoint::BackupWritten << false;
    QTest::newRow("inserting") << KillPoint::JournalStarted << false;
    QTest::newRow("committing, the file half changed") << KillPoint::FileWritten << false;
    QTest::newRow("committing, the file changed and the journal still there")
        << KillPoint::FileSynced << false;
    QTest::newRow("just committed") << KillPoint::JournalRemoved << true;
}

// The worker is held at the point (kill_point_shim) and killed there.
void TestImportCrash::killedWhileImporting()
{
    QFETCH(KillPoint, point);
    QFETCH(bool, stored);

    QList<DrawingRecord> expectedAll;
    for (int i = 0; i < NewDrawings; ++i)
        expectedAll.append(NewDrawing(i));

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString database = QDir(temp.path()).filePath(QStringLiteral("NY-Lumo.mdb"));
    const QString backup = QDir(temp.path()).filePath(QStringLiteral("NY-Lumo.bak"));
    const QList<DrawingRecord> before{Drawing(QDate(2000, 12, 29), 3, 14, 15, 9, 26, 5)};
    QCOMPARE(WriteHistoryFile(database, before), QString());
    const QByteArray beforeBytes = FileBytes(database);

    QProcess worker;
    worker.setProcessEnvironment(test::HoldingAt(point, 1, database));
    worker.start(WorkerPath, {QStringLiteral("--import"), database, m_results});
    QVERIFY(worker.waitForStarted());
    QString why;
    const bool held = test::WaitUntilHeld(worker, &why);
    worker.kill();
    worker.waitForFinished();
    QVERIFY2(held, qPrintable(why));
    QCOMPARE(worker.exitStatus(), QProcess::CrashExit);
    const QByteArray printed = worker.readAllStandardOutput();
    QCOMPARE(printed, QByteArray("planned ") + QByteArray::number(NewDrawings) + '\n');

    // Read as the program reads, which rolls back what the kill interrupted.
    QString error;
    const QList<DrawingRecord> rows = ReadHistoryRows(database, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(IntegrityCheck(database), QStringLiteral("ok"));
    QCOMPARE(rows, stored ? before + expectedAll : before); // every one, in date order, or none
    // The backup, once it is there, is the history as it was.
    QCOMPARE(QFile::exists(backup), point != KillPoint::BackupWritten);
    if (QFile::exists(backup))
        QCOMPARE(FileBytes(backup), beforeBytes);
}

QTEST_GUILESS_MAIN(TestImportCrash)
#include "test_import_crash.moc"
