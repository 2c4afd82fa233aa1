// Entering a drawing when the history file or its backup cannot be written:
// the entry is reported as not stored, the message names the file, and the
// folder (database, backup, everything else in it) is exactly as it was.
#include "HistoryFiles.h"
#include "ResultsEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace lumo;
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
        QCOMPARE(CreateHistoryFile(database), QString());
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
    default:
        QCOMPARE(CreateHistoryFile(database, rows), QString());
        break;
    }
    if (fault == Fault::BackupImmutable)
        QCOMPARE(CreateHistoryFile(backup, older), QString());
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

QTEST_GUILESS_MAIN(TestAppendFaults)
#include "test_append_faults.moc"
