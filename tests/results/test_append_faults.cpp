// Entering a drawing when the history file or its backup cannot be written:
// the entry is reported as not stored, the message names the file, and the
// folder (database, backup, everything else in it) is exactly as it was.
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "results/ResultsEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

using namespace lumo;
using namespace lumo::fixture;
using namespace lumo::testing;

namespace {

const QDate Tuesday(2005, 6, 14);

enum class Fault
{
    DatabaseImmutable, // the database file cannot be written
    FolderImmutable,   // nothing can be created or renamed in the folder
    BackupIsFolder,    // a folder named NY-Lumo.bak stands where the backup goes
    BackupImmutable,   // an older backup exists and cannot be replaced
    JournalBlocked,    // a folder stands where the database's journal goes
    LockedByWriter,    // another connection holds the write lock
    NotADatabase,      // the file holds something else
    NoGameDataTable,   // an SQLite file without the drawings table
    DatabaseMissing,   // no history file at all
    DatabaseIsFifo,    // a named pipe stands where the history goes
    DatabaseIsFolder,  // a folder stands where the history goes
};

enum class Named
{
    Database,
    Backup
};

// Everything in a folder: file names with their bytes, folders marked as such.
QMap<QString, QByteArray> Snapshot(const QDir& folder)
{
    QMap<QString, QByteArray> entries;
    const QFileInfoList infos = folder.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : infos) {
        if (info.isDir())
            entries.insert(info.fileName() + QLatin1Char('/'),
                           QByteArray::number(QDir(info.filePath()).count()));
        else if (!info.isFile()) // reading a pipe would wait for a writer
            entries.insert(info.fileName() + QLatin1Char('|'), QByteArray());
        else
            entries.insert(info.fileName(), FileBytes(info.filePath()));
    }
    return entries;
}

bool CanWrite(const QString& path)
{
    if (QFileInfo(path).isDir()) {
        QFile probe(QDir(path).filePath(QStringLiteral("probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.remove();
        return true;
    }
    QFile file(path);
    return file.open(QIODevice::ReadWrite);
}

// Makes a file or folder unwritable for this process for its own lifetime:
// the immutable attribute where the process may set it (root ignores
// permissions), else the permission bits.
class Unwritable
{
public:
    explicit Unwritable(QString path) : m_path(std::move(path))
    {
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0) {
            m_immutable = true;
            if (!CanWrite(m_path))
                return;
        }
        m_permissions = QFile::permissions(m_path);
        QFile::setPermissions(m_path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser |
                                                        QFile::WriteGroup | QFile::WriteOther));
        m_chmodded = true;
    }
    ~Unwritable()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        if (m_chmodded)
            QFile::setPermissions(m_path, m_permissions);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    bool holds() const { return !CanWrite(m_path); }

private:
    QString m_path;
    bool m_immutable = false;
    bool m_chmodded = false;
    QFileDevice::Permissions m_permissions;
};

// Holds the write lock of a database through a connection of its own.
class WriteLock
{
public:
    explicit WriteLock(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        m_locked = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~WriteLock()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool locked() const { return m_locked; }

private:
    QString m_name = QStringLiteral("competing-writer");
    bool m_locked = false;
};

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Named)

class TestAppendFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedAppendChangesNothing_data();
    void failedAppendChangesNothing();
    void diskFaultDuringBackupChangesNothing_data();
    void diskFaultDuringBackupChangesNothing();
    void backupKeepsTheHistorysPermissions();
    void backupHoldsDrawingsStillInTheWal();
};

void TestAppendFaults::failedAppendChangesNothing_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Named>("named");

    QTest::newRow("database immutable") << Fault::DatabaseImmutable << Named::Database;
    QTest::newRow("folder immutable") << Fault::FolderImmutable << Named::Backup;
    QTest::newRow("backup is a folder") << Fault::BackupIsFolder << Named::Backup;
    QTest::newRow("older backup immutable") << Fault::BackupImmutable << Named::Backup;
    QTest::newRow("journal blocked by a folder") << Fault::JournalBlocked << Named::Database;
    QTest::newRow("locked by another writer") << Fault::LockedByWriter << Named::Database;
    QTest::newRow("not a database") << Fault::NotADatabase << Named::Database;
    QTest::newRow("no GameData table") << Fault::NoGameDataTable << Named::Database;
    QTest::newRow("database missing") << Fault::DatabaseMissing << Named::Database;
    QTest::newRow("database is a pipe") << Fault::DatabaseIsFifo << Named::Database;
    QTest::newRow("database is a folder") << Fault::DatabaseIsFolder << Named::Database;
}

void TestAppendFaults::failedAppendChangesNothing()
{
    QFETCH(Fault, fault);
    QFETCH(Named, named);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir folder(temp.path());
    const QString database = folder.filePath(QStringLiteral("NY-Lumo.mdb"));
    const QString backup = folder.filePath(QStringLiteral("NY-Lumo.bak"));
    const QList<DrawingRecord> older{Drawing(Tuesday.addDays(-7), 1, 2, 3, 4, 5, 6)};
    const QList<DrawingRecord> rows =
        older + QList<DrawingRecord>{Drawing(Tuesday.addDays(-4), 7, 8, 9, 10, 11, 12)};

    switch (fault) {
    case Fault::NotADatabase: {
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Lumoria drawings, one a line\n2005-06-07 1 2 3 4 5 6\n");
        break;
    }
    case Fault::NoGameDataTable: {
        QCOMPARE(WriteHistoryFile(database), QString());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drop-table"));
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("ALTER TABLE GameData RENAME TO Drawings")));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("drop-table"));
        break;
    }
    case Fault::DatabaseMissing:
        break;
    case Fault::DatabaseIsFifo:
        QCOMPARE(::mkfifo(QFile::encodeName(database).constData(), 0600), 0);
        break;
    case Fault::DatabaseIsFolder:
        QVERIFY(folder.mkdir(QStringLiteral("NY-Lumo.mdb")));
        break;
    default:
        QCOMPARE(WriteHistoryFile(database, rows), QString());
        break;
    }
    if (fault == Fault::BackupImmutable)
        QCOMPARE(WriteHistoryFile(backup, older), QString());
    if (fault == Fault::BackupIsFolder)
        QVERIFY(folder.mkdir(QStringLiteral("NY-Lumo.bak")));
    if (fault == Fault::JournalBlocked)
        QVERIFY(folder.mkdir(QStringLiteral("NY-Lumo.mdb-journal")));

    std::optional<Unwritable> unwritable;
    if (fault == Fault::DatabaseImmutable)
        unwritable.emplace(database);
    else if (fault == Fault::BackupImmutable)
        unwritable.emplace(backup);
    else if (fault == Fault::FolderImmutable)
        unwritable.emplace(folder.path());
    if (unwritable && !unwritable->holds())
        QSKIP("This process can neither set the immutable attribute nor be stopped by file permissions.");
    std::optional<WriteLock> lock;
    if (fault == Fault::LockedByWriter) {
        lock.emplace(database);
        QVERIFY(lock->locked());
    }

    const QMap<QString, QByteArray> before = Snapshot(folder);
    const HistoryStore store = HistoryStore::forFile(database);
    const BallTexts texts{QStringLiteral("7"),  QStringLiteral("12"), QStringLiteral("23"),
                          QStringLiteral("34"), QStringLiteral("45"), QStringLiteral("9")};
    const EntryOutcome outcome = EnterDrawing(store, Tuesday, texts, Tuesday);

    QCOMPARE(outcome.result, EntryOutcome::Result::NotStored);
    QVERIFY(!outcome.stored());
    const QString namedPath = QDir::toNativeSeparators(named == Named::Database ? database : backup);
    QVERIFY2(outcome.message.contains(namedPath), qPrintable(outcome.message));
    QCOMPARE(Snapshot(folder), before);
}

void TestAppendFaults::diskFaultDuringBackupChangesNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full while copying")
        << QStringLiteral("enospc") << QStringLiteral("the disk is full");
    QTest::newRow("flush fails") << QStringLiteral("eio-sync") << QString::fromLocal8Bit(std::strerror(EIO));
}

void TestAppendFaults::diskFaultDuringBackupChangesNothing()
{
    // A backup that could not be written whole and flushed is no backup: the
    // drawing is not stored, the reason is the system's, and neither the
    // temporary copy nor any other change is left in the folder.
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir folder(temp.path());
    const QString database = folder.filePath(QStringLiteral("NY-Lumo.mdb"));
    QCOMPARE(WriteHistoryFile(database, {Drawing(Tuesday.addDays(-7), 1, 2, 3, 4, 5, 6)}), QString());
    QCOMPARE(WriteHistoryFile(folder.filePath(QStringLiteral("NY-Lumo.bak"))), QString());
    const QMap<QString, QByteArray> before = Snapshot(folder);

    QProcess worker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(BACKUP_FAULT_SHIM));
    environment.insert(QStringLiteral("LUMORIA_BACKUP_FAULT"), fault);
    // The sanitizers' runtime wants to be loaded first; the shim needs none.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    worker.setProcessEnvironment(environment);
    worker.start(QStringLiteral(APPEND_WORKER_PATH), {database, QStringLiteral("0"), QStringLiteral("1")});
    QVERIFY(worker.waitForFinished(30000));
    const QString message = QString::fromLocal8Bit(worker.readAllStandardError());
    QCOMPARE(worker.exitCode(), 1);
    QVERIFY2(worker.readAllStandardOutput().isEmpty(), "a drawing was reported as stored");
    QVERIFY2(message.contains(QLatin1String("NY-Lumo.bak")), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(Snapshot(folder), before);
}

void TestAppendFaults::backupKeepsTheHistorysPermissions()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString database = QDir(temp.path()).filePath(QStringLiteral("NY-Lumo.mdb"));
    QCOMPARE(WriteHistoryFile(database), QString());
    const HistoryStore store = HistoryStore::forFile(database);
    for (const mode_t mode : {mode_t(0600), mode_t(0644), mode_t(0640)}) {
        QCOMPARE(::chmod(QFile::encodeName(database).constData(), mode), 0);
        QVERIFY2(store.AppendDrawing(Drawing(Tuesday, 1, 2, 3, 4, 5, 6)).ok(), "append failed");
        struct stat backup
        {
        };
        QCOMPARE(::stat(QFile::encodeName(store.backupPath()).constData(), &backup), 0);
        QCOMPARE(backup.st_mode & 07777, mode);
    }
}

void TestAppendFaults::backupHoldsDrawingsStillInTheWal()
{
    // Another SQLite program switched the history to WAL mode and keeps it open:
    // its committed drawings are still in NY-Lumo.mdb-wal. The backup must hold
    // them, and stand on its own as a history.
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString database = QDir(temp.path()).filePath(QStringLiteral("NY-Lumo.mdb"));
    QCOMPARE(WriteHistoryFile(database, {Drawing(Tuesday.addDays(-14), 1, 2, 3, 4, 5, 6)}), QString());
    const QString other = QStringLiteral("wal-writer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        QVERIFY(query.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO GameData VALUES ('%1', 7, 8, 9, 10, 11, 12)")
                               .arg(Tuesday.addDays(-7).toString(Qt::ISODate))));
        QVERIFY(QFileInfo(database + QStringLiteral("-wal")).size() > 0);

        const HistoryStore store = HistoryStore::forFile(database);
        const Status appended = store.AppendDrawing(Drawing(Tuesday, 13, 14, 15, 16, 17, 18));
        QVERIFY2(appended.ok(), qPrintable(appended.error()));

        // The backup alone, copied where no WAL can follow it.
        const QString alone = QDir(temp.path()).filePath(QStringLiteral("alone/NY-Lumo.mdb"));
        QVERIFY(QDir(temp.path()).mkdir(QStringLiteral("alone")));
        QVERIFY(QFile::copy(store.backupPath(), alone));
        HistoryStore backup = HistoryStore::forFile(alone);
        const auto rows = backup.ReadDrawings();
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QCOMPARE(rows->size(), 2);
        QCOMPARE(rows->last().GameDate, Tuesday.addDays(-7));
        db.close();
    }
    QSqlDatabase::removeDatabase(other);
}

QTEST_GUILESS_MAIN(TestAppendFaults)
#include "test_append_faults.moc"
