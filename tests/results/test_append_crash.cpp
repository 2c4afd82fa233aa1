// A program killed while it enters drawings: the history file stays sound and
// keeps every drawing whose entry was reported as stored.
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "KillPoint.h"
#include "results/ResultsEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace lumo;
using namespace lumo::fixture;
using namespace lumo::testing;
using lumo::test::KillPoint;

namespace {

const QString WorkerPath = QStringLiteral(APPEND_WORKER_PATH);

// Long enough for any append on a loaded machine; it only bounds a hung worker.
constexpr int WorkerSilenceLimitMs = 120000;

// "2001-01-02\t1\t12\t23\t34\t45\t1" as append_worker prints a stored row.
std::optional<DrawingRecord> ParseRow(const QByteArray& line)
{
    const QList<QByteArray> fields = line.trimmed().split('\t');
    if (fields.size() != 7)
        return std::nullopt;
    DrawingRecord row = DrawingRecord::lumoria(
        QDate::fromString(QString::fromLatin1(fields.at(0)), Qt::ISODate), 0, 0, 0, 0, 0, 0);
    int* balls[] = {&row.main[0], &row.main[1], &row.main[2], &row.main[3], &row.main[4], &row.bonus[0]};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        *balls[i] = fields.at(i + 1).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (!row.GameDate.isValid())
        return std::nullopt;
    return row;
}

} // namespace

Q_DECLARE_METATYPE(KillPoint)

class TestAppendCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void killedWhileAppending_data();
    void killedWhileAppending();
    void readsAfterAWriterWasKilled();

private:
    // Runs the worker on database from drawing number first, holds it at point
    // in the append after the first killAfter (kill_point_shim), kills it there
    // and returns every row it reported.
    QList<DrawingRecord> runAndKill(const QString& database, int first, int killAfter, KillPoint point);
};

void TestAppendCrash::initTestCase()
{
    QVERIFY2(QFile::exists(WorkerPath), qPrintable(WorkerPath));
}

QList<DrawingRecord> TestAppendCrash::runAndKill(const QString& database, int first, int killAfter,
                                                 KillPoint point)
{
    QList<DrawingRecord> reported;
    QProcess worker;
    worker.setProcessEnvironment(test::HoldingAt(point, killAfter + 1, database));
    worker.start(WorkerPath, {database, QString::number(first), QString::number(killAfter + 100000)});
    if (!worker.waitForStarted()) {
        QTest::qFail(qPrintable(worker.errorString()), __FILE__, __LINE__);
        return reported;
    }
    QString why;
    const bool held = test::WaitUntilHeld(worker, &why);
    worker.kill(); // SIGKILL: no clean-up of any kind
    worker.waitForFinished();
    while (worker.canReadLine()) {
        // A cut-off line is not a report.
        if (const auto row = ParseRow(worker.readLine()))
            reported.append(*row);
    }
    if (!held)
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
    else if (worker.exitStatus() != QProcess::CrashExit)
        QTest::qFail("the worker ended before it was killed", __FILE__, __LINE__);
    return reported;
}

void TestAppendCrash::killedWhileAppending_data()
{
    QTest::addColumn<KillPoint>("point");
    QTest::addColumn<int>("killAfter");
    QTest::addColumn<int>("rounds");

    QTest::newRow("backing up after the first report") << KillPoint::BackupWritten << 1 << 6;
    QTest::newRow("backing up after a few reports") << KillPoint::BackupWritten << 4 << 6;
    QTest::newRow("backing up after many reports") << KillPoint::BackupWritten << 25 << 3;
    QTest::newRow("writing the first row") << KillPoint::JournalStarted << 0 << 6;
    QTest::newRow("writing after a few rows") << KillPoint::JournalStarted << 4 << 6;
    QTest::newRow("changing the file for the first row") << KillPoint::FileWritten << 0 << 6;
    QTest::newRow("changing the file after a few rows") << KillPoint::FileWritten << 4 << 6;
    QTest::newRow("the file changed, its journal still there") << KillPoint::FileSynced << 4 << 3;
    QTest::newRow("committed, not yet reported") << KillPoint::JournalRemoved << 4 << 3;
}

void TestAppendCrash::killedWhileAppending()
{
    QFETCH(KillPoint, point);
    QFETCH(int, killAfter);
    QFETCH(int, rounds);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString database = QDir(temp.path()).filePath(QStringLiteral("NY-Lumo.mdb"));
    const QString backup = QDir(temp.path()).filePath(QStringLiteral("NY-Lumo.bak"));
    QList<DrawingRecord> stored{Drawing(QDate(2000, 12, 29), 3, 14, 15, 9, 26, 5)};
    QCOMPARE(WriteHistoryFile(database, stored), QString());

    for (int round = 1; round <= rounds; ++round) {
        const QList<DrawingRecord> reported = runAndKill(database, int(stored.size()), killAfter, point);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(reported.size(), killAfter);

        // The next connection that may write (as the next append's) finds a
        // sound file.
        QCOMPARE(IntegrityCheck(database), QStringLiteral("ok"));
        QString error;
        const QList<DrawingRecord> rows = ReadHistoryRows(database, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Everything stored before, then every reported row, then the one row
        // whose commit the kill cut off from its report when it was committed.
        const qsizetype unreported = point == KillPoint::JournalRemoved ? 1 : 0;
        QVERIFY2(rows.size() == stored.size() + reported.size() + unreported,
                 qPrintable(QStringLiteral("round %1: %2 rows, %3 before and %4 reported")
                                .arg(round)
                                .arg(rows.size())
                                .arg(stored.size())
                                .arg(reported.size())));
        QCOMPARE(rows.mid(0, stored.size()), stored);
        QCOMPARE(rows.mid(stored.size(), reported.size()), reported);

        // The backup is a whole earlier state of the file: every row but at
        // most the newest one.
        QVERIFY(QFile::exists(backup));
        QCOMPARE(IntegrityCheck(backup), QStringLiteral("ok"));
        const QList<DrawingRecord> backupRows = ReadHistoryRows(backup, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(backupRows.size() >= rows.size() - 1);
        QCOMPARE(backupRows, rows.mid(0, backupRows.size()));

        stored = rows;
    }

    // The program carries on entering drawings into the same file.
    const HistoryStore store = HistoryStore::forFile(database);
    const QDate friday(1999, 12, 31);
    const BallTexts texts{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
    const EntryOutcome outcome = EnterDrawing(store, friday, texts, friday);
    QVERIFY2(outcome.stored(), qPrintable(outcome.message));
    QString error;
    const QList<DrawingRecord> after = ReadHistoryRows(database, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(after, stored + QList<DrawingRecord>{Drawing(friday, 1, 2, 3, 4, 5, 6)});
}

// A writer killed while committing leaves a journal that must be rolled back
// before the file is read. The program reads through read-only connections
// (the main window's history load, the search window, the drawing viewer).
void TestAppendCrash::readsAfterAWriterWasKilled()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString database = QDir(temp.path()).filePath(QStringLiteral("NY-Lumo.mdb"));
    const QList<DrawingRecord> stored{Drawing(QDate(2000, 12, 29), 3, 14, 15, 9, 26, 5),
                                      Drawing(QDate(2001, 1, 2), 7, 8, 9, 10, 11, 12)};
    QCOMPARE(WriteHistoryFile(database, stored), QString());

    QProcess writer;
    writer.start(WorkerPath, {QStringLiteral("--interrupted"), database});
    QVERIFY(writer.waitForStarted());
    while (!writer.canReadLine())
        QVERIFY2(writer.waitForReadyRead(WorkerSilenceLimitMs), writer.readAllStandardError().constData());
    QCOMPARE(writer.readLine().trimmed(), QByteArray("writing"));
    writer.kill();
    QVERIFY(writer.waitForFinished());
    // A journal that starts with its magic number must be rolled back.
    QFile journal(database + QStringLiteral("-journal"));
    QVERIFY(journal.open(QIODevice::ReadOnly));
    QCOMPARE(journal.read(JournalMagic.size()), JournalMagic);
    journal.close();

    HistoryStore store = HistoryStore::forFile(database);
    {
        // The journal cannot be rolled back while the folder is read-only: the
        // reads fail with a message that says what is needed, and change nothing.
        const QString folder = temp.path();
        const bool immutable =
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) == 0;
        if (!immutable)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        const auto restore = qScopeGuard([&] {
            if (immutable)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
        if (!probe.open(QIODevice::WriteOnly)) {
            const auto refusedRead = store.ReadDrawings();
            const auto refusedFind = store.FindDrawing(QDate(2001, 1, 2));
            QVERIFY(!refusedRead.ok());
            QVERIFY(!refusedFind.ok());
            for (const QString& message : {refusedRead.error(), refusedFind.error()}) {
                QVERIFY2(message.contains(QLatin1String("interrupted")), qPrintable(message));
                QVERIFY2(message.contains(QLatin1String("write access")), qPrintable(message));
            }
            QVERIFY(QFile::exists(database + QStringLiteral("-journal")));
        } else {
            probe.remove();
            qWarning("The folder could not be made read-only; the refused reads were not tried.");
        }
    }
    const auto found = store.FindDrawing(QDate(2001, 1, 2));
    const auto rows = store.ReadDrawings();
    QVERIFY2(rows.ok(), qPrintable(rows.error()));
    QCOMPARE(*rows, stored);
    QVERIFY2(found.ok(), qPrintable(found.error()));
    QCOMPARE(found->value_or(DrawingRecord()), stored.at(1));
}

QTEST_GUILESS_MAIN(TestAppendCrash)
#include "test_append_crash.moc"
