// The drawing history file: reading, looking up by date, appending with a backup,
// and every failure coming back as a message that names the file while leaving
// the files exactly as they were.
#include "HistoryFixture.h"
#include "domain/DrawingValidity.h"
#include "store/HistoryStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <optional>
#include <sys/resource.h>

using namespace lumo;

namespace {

using fixture::Drawing;

// Qt replaces an existing connection when addDatabase() gets a name already in use, so each
// connection takes a new name: store-test-1, store-test-2 and so on.
QString UniqueConnectionName()
{
    static int counter = 0;
    return QStringLiteral("store-test-%1").arg(++counter);
}

// GameDate is declared without NOT NULL here, so that a row may hold no date.
void MakeHistory(const QString& path, const QList<DrawingRecord>& rows,
                 const QString& table = QStringLiteral("GameData"))
{
    fixture::HistoryFileOptions options;
    options.table = table;
    options.dateRequired = false;
    const QString failure = fixture::WriteHistoryFile(path, rows, options);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// The marker for an unreadable file differs from the empty array of a zero-byte file, so a
// snapshot can tell the two apart.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// Replaces whatever the file held. The size is compared as well, because a short write would leave
// a fixture other than the one the test means.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every entry below folder (relative name -> bytes; folders map to "<dir>").
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    // A map sorted by name, so two snapshots compare equal however the file system lists its
    // entries.
    QMap<QString, QByteArray> files;
    // Hidden and system entries are included so that a leftover temporary file shows up too, and
    // subfolders are entered because one test puts a folder where the backup belongs.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(base.relativeFilePath(path),
                     it.fileInfo().isDir() ? QByteArray("<dir>") : Contents(path));
    }
    return files;
}

// The rows are neither in date order nor free of repeats, 2005-01-07 occurs twice, and the balls
// are unsorted. Sorting by date, dropping a repeat or sorting the balls would each fail a
// comparison.
const QList<DrawingRecord> ThreeDrawings = {
    Drawing("2005-01-07", 56, 3, 17, 1, 42, 52),
    Drawing("2005-01-04", 9, 8, 7, 6, 5, 1),
    Drawing("2005-01-07", 10, 20, 30, 40, 50, 33),
};

// Its date is later than those of ThreeDrawings and not among them, so a look-up of this date can
// only find the appended row.
const DrawingRecord NewDrawing = Drawing("2005-01-11", 44, 12, 31, 2, 19, 25);

// The file that another connection of this process keeps locked while it exists.
class ExclusiveLock
{
public:
    explicit ExclusiveLock(const QString& path) : m_name(UniqueConnectionName())
    {
        // Qt keeps the connection open under its name after this local handle is gone. That is
        // what lets the lock last as long as the object.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // In SQLite's rollback journal mode an exclusive transaction keeps other connections from
        // reading as well as writing. If opening or beginning fails, locked() stays false, and a
        // test must check it before relying on the lock.
        m_locked = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~ExclusiveLock()
    {
        {
            // The false asks for the connection as it is, without opening it again. The handle
            // lives in a block of its own because it must be gone before removeDatabase().
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool locked() const { return m_locked; }

private:
    QString m_name;
    bool m_locked = false;
};

// Lowers the largest file this process may write for as long as it exists.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error that the store can report. This comes before the limit
        // is lowered, so the signal cannot strike in between.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starts from the saved limits and changes just the soft one. An ordinary process may not
        // raise a lowered hard limit again, so the destructor could not restore it.
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the handler, so the low limit is not in force while the
        // signal could end the process.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

class TestHistoryStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Runs after each test function and data row, also after a failed or skipped one, so a test
    // may return early without giving permissions back itself.
    void cleanup();

    void emptyTable();
    void readsEveryRowInStoreOrder();
    void appendIsSeenByTheOpenReadBinding();
    void namesMatchWithoutRegardToCase_data();
    void namesMatchWithoutRegardToCase();
    void backupHoldsTheFileAsItWasBeforeEachAppend();
    void eachHistoryHasItsOwnBackup_data();
    void eachHistoryHasItsOwnBackup();
    void unusableFileIsReportedAndLeftAlone_data();
    void unusableFileIsReportedAndLeftAlone();
    void readOnlyFileIsReportedAndLeftAlone();
    void failedBackupStoresNothing_data();
    void failedBackupStoresNothing();
    void lockedFileGivesAnError();
    void interruptedWriteIsRolledBack_data();
    void interruptedWriteIsRolledBack();
    void storedValuesAreReadAsWritten_data();
    void storedValuesAreReadAsWritten();

private:
    QString folderPath() const { return m_dir->path(); }
    // The name a store looks for, in any capitals, when it is built from a folder;
    // HistoryStore::forFile() takes a path instead.
    QString dbPath() const { return m_dir->filePath(QStringLiteral("NY-Lumo.mdb")); }
    QString bakPath() const { return m_dir->filePath(QStringLiteral("NY-Lumo.bak")); }

    std::optional<QTemporaryDir> m_dir;
};

void TestHistoryStore::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
}

void TestHistoryStore::cleanup()
{
    // Give back the write permission a test took away, so that the folder can go.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Resetting the optional deletes the folder with its files, which needs the write permission
    // given back above.
    m_dir.reset();
}

void TestHistoryStore::emptyTable()
{
    MakeHistory(dbPath(), {});
    HistoryStore store{QDir(folderPath())};

    const auto drawings = store.ReadDrawings();
    QVERIFY2(drawings.ok(), qPrintable(drawings.error()));
    QVERIFY(drawings->isEmpty());

    // A date without a drawing is not a failure: the result is ok and holds an empty optional.
    // Failures are kept apart from this by ok() being false.
    for (const QDate date : {QDate(2005, 1, 7), QDate(1996, 9, 6), QDate(2026, 12, 11)}) {
        const auto found = store.FindDrawing(date);
        QVERIFY2(found.ok(), qPrintable(found.error()));
        QVERIFY(!found->has_value());
    }
}

void TestHistoryStore::readsEveryRowInStoreOrder()
{
    MakeHistory(dbPath(), ThreeDrawings);
    HistoryStore store{QDir(folderPath())};

    // Balls come back in entry order, not sorted; both rows of the same date are read.
    const auto drawings = store.ReadDrawings();
    QVERIFY2(drawings.ok(), qPrintable(drawings.error()));
    // Compares the whole list, so the row order, the repeated date and the order of the balls
    // within each row are checked at once.
    QCOMPARE(*drawings, ThreeDrawings);

    // The look-up gives the first of the rows of a date in store order.
    const auto first = store.FindDrawing(QDate(2005, 1, 7));
    QVERIFY2(first.ok(), qPrintable(first.error()));
    QVERIFY(first->has_value());
    QCOMPARE(**first, ThreeDrawings[0]);

    const auto other = store.FindDrawing(QDate(2005, 1, 4));
    QVERIFY(other.ok() && other->has_value());
    QCOMPARE(**other, ThreeDrawings[1]);

    const auto none = store.FindDrawing(QDate(2005, 1, 11));
    QVERIFY2(none.ok(), qPrintable(none.error()));
    QVERIFY(!none->has_value());
}

void TestHistoryStore::appendIsSeenByTheOpenReadBinding()
{
    MakeHistory(dbPath(), ThreeDrawings);
    HistoryStore store{QDir(folderPath())};
    QVERIFY(store.ReadDrawings().ok()); // opens the read binding

    const Status appended = store.AppendDrawing(NewDrawing);
    QVERIFY2(appended.ok(), qPrintable(appended.error()));

    // Read through the store whose reading connection was open before the append, so an answer
    // remembered from the first read would lack the new row.
    const auto drawings = store.ReadDrawings();
    QVERIFY2(drawings.ok(), qPrintable(drawings.error()));
    QCOMPARE(*drawings, ThreeDrawings + QList<DrawingRecord>{NewDrawing});

    const auto found = store.FindDrawing(NewDrawing.GameDate);
    QVERIFY(found.ok() && found->has_value());
    QCOMPARE(**found, NewDrawing);

    // Stored as the file's other rows are: an ISO date text and integer balls.
    const QString name = UniqueConnectionName();
    {
        // A connection apart from the store, so the columns are seen without the store's own
        // conversion.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbPath());
        QVERIFY(db.open());
        QSqlQuery query(db);
        // The highest rowid is the row inserted last. typeof() gives the type SQLite stored, which
        // the store's reading would not reveal, since a ball kept as text can read back as the
        // same number.
        QVERIFY(query.exec(QStringLiteral("SELECT GameDate, typeof(GameDate), typeof(Ball1), typeof(Ball5), "
                                          "typeof(LumoBall) FROM GameData ORDER BY rowid DESC LIMIT 1")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("2005-01-11"));
        QCOMPARE(query.value(1).toString(), QStringLiteral("text"));
        QCOMPARE(query.value(2).toString(), QStringLiteral("integer"));
        QCOMPARE(query.value(3).toString(), QStringLiteral("integer"));
        QCOMPARE(query.value(4).toString(), QStringLiteral("integer"));
    }
    // Stands outside the block so that the handle and the query are gone before the connection is
    // removed.
    QSqlDatabase::removeDatabase(name);
}

void TestHistoryStore::namesMatchWithoutRegardToCase_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("tableName");

    QTest::newRow("file as installed") << QStringLiteral("NY-Lumo.mdb") << QStringLiteral("GameData");
    QTest::newRow("file spelt as the read binding")
        << QStringLiteral("NY-lumo.mdb") << QStringLiteral("GameData");
    QTest::newRow("file in other capitals") << QStringLiteral("ny-LUMO.MDB") << QStringLiteral("GameData");
    // SQLite matches table names without regard to case by itself, but the store's own check for
    // the table has to accept this spelling too.
    QTest::newRow("table spelt Gamedata") << QStringLiteral("NY-Lumo.mdb") << QStringLiteral("Gamedata");
}

void TestHistoryStore::namesMatchWithoutRegardToCase()
{
    QFETCH(QString, fileName);
    QFETCH(QString, tableName);
    const QString onDisk = m_dir->filePath(fileName);
    MakeHistory(onDisk, ThreeDrawings, tableName);
    HistoryStore store{QDir(folderPath())};

    // The path must carry the spelling found on disk. On a file system that minds case, a fixed
    // spelling would name a file that does not exist.
    QCOMPARE(QFileInfo(store.databasePath()).fileName(), fileName);
    const auto drawings = store.ReadDrawings();
    QVERIFY2(drawings.ok(), qPrintable(drawings.error()));
    QCOMPARE(*drawings, ThreeDrawings);
    const auto found = store.FindDrawing(QDate(2005, 1, 4));
    QVERIFY(found.ok() && found->has_value());
    QCOMPARE(**found, ThreeDrawings[1]);

    // The append writes into that same file and creates no second database.
    const QByteArray before = Contents(onDisk);
    const Status appended = store.AppendDrawing(NewDrawing);
    QVERIFY2(appended.ok(), qPrintable(appended.error()));
    // The list is sorted, with the backup first in each data row. The backup is spelt NY-Lumo.bak
    // whatever capitals the history has, and a second database would appear as a third name.
    QCOMPARE(QDir(folderPath()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("NY-Lumo.bak"), fileName}));
    QCOMPARE(Contents(bakPath()), before);
    // A new store on the exact path, so the count of four rows comes from the file the test wrote
    // and not from the store under test.
    const auto after = HistoryStore::forFile(onDisk).ReadDrawings();
    QVERIFY(after.ok());
    QCOMPARE(after->size(), ThreeDrawings.size() + 1);
}

void TestHistoryStore::backupHoldsTheFileAsItWasBeforeEachAppend()
{
    MakeHistory(dbPath(), ThreeDrawings);
    HistoryStore store{QDir(folderPath())};
    QVERIFY(store.ReadDrawings().ok()); // the binding is open while the file is copied

    const QByteArray original = Contents(dbPath());
    // Makes sure that the backup compared below was made by this append and was not there before.
    QVERIFY(!QFile::exists(bakPath()));
    Status appended = store.AppendDrawing(NewDrawing);
    QVERIFY2(appended.ok(), qPrintable(appended.error()));
    QCOMPARE(Contents(bakPath()), original);

    const QByteArray withOne = Contents(dbPath());
    // Had the first append not changed the file, the next comparison could not tell a fresh backup
    // from the old one.
    QVERIFY(withOne != original);
    const DrawingRecord second = Drawing("2005-01-14", 1, 2, 3, 4, 5, 6);
    appended = store.AppendDrawing(second);
    QVERIFY2(appended.ok(), qPrintable(appended.error()));
    // The second append replaces the backup, which now holds four drawings: the three original
    // ones and the first appended one.
    QCOMPARE(Contents(bakPath()), withOne);

    // The backup never holds the newest drawing.
    const auto backedUp = HistoryStore::forFile(bakPath()).ReadDrawings();
    QVERIFY2(backedUp.ok(), qPrintable(backedUp.error()));
    QCOMPARE(*backedUp, ThreeDrawings + QList<DrawingRecord>{NewDrawing});
    const auto current = store.ReadDrawings();
    QVERIFY(current.ok());
    // The history is one drawing ahead of its backup, so undoing the last append means going back
    // to the backup.
    QCOMPARE(current->constLast(), second);

    // Nothing but the two files is left behind.
    QCOMPARE(QDir(folderPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("NY-Lumo.bak"), QStringLiteral("NY-Lumo.mdb")}));
}

void TestHistoryStore::eachHistoryHasItsOwnBackup_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("backupName");

    QTest::newRow("the installed history") << QStringLiteral("NY-Lumo.mdb") << QStringLiteral("NY-Lumo.bak");
    // For this name the backup has one fixed spelling, whereas Club.MDB below keeps its own
    // capitals in Club.bak.
    QTest::newRow("the installed history in other capitals")
        << QStringLiteral("ny-LUMO.MDB") << QStringLiteral("NY-Lumo.bak");
    QTest::newRow("another history") << QStringLiteral("other.mdb") << QStringLiteral("other.bak");
    QTest::newRow("another history in capitals") << QStringLiteral("Club.MDB") << QStringLiteral("Club.bak");
    // Only an mdb ending is replaced; other names get .bak added at the end. So draws.sqlite and
    // draws in one folder have different backups, draws.sqlite.bak and draws.bak.
    QTest::newRow("another ending") << QStringLiteral("draws.sqlite") << QStringLiteral("draws.sqlite.bak");
    QTest::newRow("no ending") << QStringLiteral("draws") << QStringLiteral("draws.bak");
}

// An append backs a history up beside it under its own name; the backup of
// NY-Lumo.mdb, which lies in the same folder, is left alone.
void TestHistoryStore::eachHistoryHasItsOwnBackup()
{
    QFETCH(QString, fileName);
    QFETCH(QString, backupName);

    const QString history = m_dir->filePath(fileName);
    MakeHistory(history, ThreeDrawings);
    // In the first two rows NY-Lumo.bak is the history's own backup and will be written. In the
    // others a file of that name is planted first, to show that the append does not touch it.
    const bool installed = backupName == QLatin1String("NY-Lumo.bak");
    if (!installed)
        WriteFile(bakPath(), QByteArrayLiteral("the backup of NY-Lumo.mdb"));
    const QByteArray before = Contents(history);

    HistoryStore store = HistoryStore::forFile(history);
    // The path is known before an append has made the file.
    QCOMPARE(store.backupPath(), m_dir->filePath(backupName));
    const Status appended = store.AppendDrawing(NewDrawing);
    QVERIFY2(appended.ok(), qPrintable(appended.error()));
    QCOMPARE(Contents(m_dir->filePath(backupName)), before);
    if (!installed)
        QCOMPARE(Contents(bakPath()), QByteArrayLiteral("the backup of NY-Lumo.mdb"));
}

void TestHistoryStore::unusableFileIsReportedAndLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says"); // what every message says, SQLite's own texts left out
    // Shared by two rows, because a zero-byte file and a database with other tables both fail for
    // want of the table.
    const QString noTable = QStringLiteral(
        "NY-Lumo.mdb\" is not a Lumoria history file (it holds no table GameData of drawings).");
    QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("NY-Lumo.mdb\" was not found.");
    QTest::newRow("random bytes") << QStringLiteral("random")
                                  << QStringLiteral(
                                         "NY-Lumo.mdb\" is not a Lumoria history file (not a SQLite "
                                         "database).");
    // SQLite takes a zero-byte file for an empty database, so the message speaks of the missing
    // table and not of a file that is no database.
    QTest::newRow("zero bytes") << QStringLiteral("empty") << noTable;
    QTest::newRow("database without the table") << QStringLiteral("no table") << noTable;
}

void TestHistoryStore::unusableFileIsReportedAndLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, says);
    // The kind "missing" matches none of these branches, so no history file is made for it.
    if (kind == QLatin1String("random")) {
        QByteArray bytes(12000, Qt::Uninitialized);
        // A fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator generator(20050107);
        for (char& byte : bytes)
            byte = static_cast<char>(generator.bounded(256));
        WriteFile(dbPath(), bytes);
    } else if (kind == QLatin1String("empty")) {
        WriteFile(dbPath(), QByteArray());
    } else if (kind == QLatin1String("no table")) {
        // A sound database whose drawings are in a table of another name, so just the look for
        // GameData can fail.
        MakeHistory(dbPath(), {}, QStringLiteral("Drawings"));
    }
    // Planted so that an append that replaced the backup before noticing the unusable history
    // would show in the snapshot.
    WriteFile(bakPath(), QByteArrayLiteral("the previous backup"));
    const auto before = Snapshot(folderPath());

    HistoryStore store{QDir(folderPath())};
    const auto drawings = store.ReadDrawings();
    QVERIFY(!drawings.ok());
    // "Unable to" begins the texts of Qt's SQLite driver, so its absence shows that the message is
    // the store's own.
    QVERIFY2(drawings.error().contains(says) && !drawings.error().contains(QLatin1String("Unable to")),
             qPrintable(drawings.error()));

    const auto found = store.FindDrawing(QDate(2005, 1, 7));
    QVERIFY(!found.ok());
    QVERIFY2(found.error().contains(says) && !found.error().contains(QLatin1String("Unable to")),
             qPrintable(found.error()));

    const Status appended = store.AppendDrawing(NewDrawing);
    QVERIFY(!appended.ok());
    QVERIFY2(appended.error().contains(says) && !appended.error().contains(QLatin1String("Unable to")),
             qPrintable(appended.error()));

    // Covers the three failed calls together. By default SQLite creates a missing database when it
    // opens one, so for the kind "missing" this also shows that no file has appeared.
    QCOMPARE(Snapshot(folderPath()), before);
}

void TestHistoryStore::readOnlyFileIsReportedAndLeftAlone()
{
    MakeHistory(dbPath(), ThreeDrawings);
    WriteFile(bakPath(), QByteArrayLiteral("the previous backup"));
    QVERIFY(QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // A user such as root may write in spite of the permissions, and then the append would rightly
    // succeed. ReadWrite does not truncate, so the probe leaves the bytes as they are.
    if (QFile probe(dbPath()); probe.open(QIODevice::ReadWrite))
        QSKIP("This user may write to a file without write permission");
    const auto before = Snapshot(folderPath());

    HistoryStore store{QDir(folderPath())};
    const auto drawings = store.ReadDrawings();
    QVERIFY2(drawings.ok(), qPrintable(drawings.error()));
    QCOMPARE(*drawings, ThreeDrawings);

    const Status appended = store.AppendDrawing(NewDrawing);
    QVERIFY(!appended.ok());
    QVERIFY2(appended.error().contains(QLatin1String("NY-Lumo.mdb")), qPrintable(appended.error()));
    // The backup must still be the previous one: a write that cannot happen may not cost the user
    // the older copy.
    QCOMPARE(Snapshot(folderPath()), before);
}

void TestHistoryStore::failedBackupStoresNothing_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a folder named as the backup") << QStringLiteral("folder");
    QTest::newRow("no room for the copy") << QStringLiteral("size limit");
    QTest::newRow("folder without write permission") << QStringLiteral("read-only folder");
}

void TestHistoryStore::failedBackupStoresNothing()
{
    QFETCH(QString, obstacle);
    // Enough rows that the file is larger than the size limit below.
    QList<DrawingRecord> rows;
    // Weekly drawings from 1996-09-06 on. The first ball runs through 1 to 50 while the others
    // stay at 52 to 55, so no drawing repeats a main ball: i = 50 gives ball 1 again, 350 days
    // later.
    for (int i = 0; i < 400; ++i)
        rows.append(
            DrawingRecord::lumoria(QDate(1996, 9, 6).addDays(7 * i), 1 + i % 50, 52, 53, 54, 55, 1 + i % 52));
    MakeHistory(dbPath(), rows);
    HistoryStore store{QDir(folderPath())};
    QVERIFY(store.ReadDrawings().ok());

    // Optional and declared out here, so that it can be set in one branch below, last through the
    // append and be lifted before the checks.
    std::optional<FileSizeLimit> limit;
    if (obstacle == QLatin1String("folder")) {
        QVERIFY(QDir(folderPath()).mkdir(QStringLiteral("NY-Lumo.bak")));
        // With a file inside, the folder cannot be removed as an empty one to make way for the
        // backup, and the snapshot shows whether its content was kept.
        WriteFile(m_dir->filePath(QStringLiteral("NY-Lumo.bak/keep.txt")), QByteArrayLiteral("kept"));
    } else {
        WriteFile(bakPath(), QByteArrayLiteral("the previous backup"));
    }
    // Above 8192 bytes the history is more than twice the limit of 4096 set below, so a full copy
    // cannot fit.
    QVERIFY(Contents(dbPath()).size() > 8192);
    const auto before = Snapshot(folderPath());

    // Set after the test's own files are written, so that of the writes in this test just those of
    // the append meet the limit.
    if (obstacle == QLatin1String("size limit")) {
        limit.emplace(4096);
    } else if (obstacle == QLatin1String("read-only folder")) {
        // Without write permission on the folder no entry in it can be made, renamed or removed.
        // The execute permission stays, because without it the files inside could not be reached.
        QVERIFY(QFile::setPermissions(folderPath(), QFile::ReadOwner | QFile::ExeOwner));
        if (QFile probe(m_dir->filePath(QStringLiteral("probe"))); probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("This user may write to a folder without write permission");
        }
    }
    const Status appended = store.AppendDrawing(NewDrawing);
    // Both obstacles are cleared before the checks, as a failing check returns at once. Giving the
    // permissions back changes nothing for the other two obstacles.
    limit.reset();
    QFile::setPermissions(folderPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(!appended.ok());
    // The message must name the backup, since that is the file the user has to look at; the
    // history itself is in order.
    QVERIFY2(appended.error().contains(QLatin1String("NY-Lumo.bak")), qPrintable(appended.error()));
    QCOMPARE(Snapshot(folderPath()), before);
    const auto drawings = store.ReadDrawings();
    QVERIFY(drawings.ok());
    // The same store still reads the 400 rows, so the failed append neither stored the drawing nor
    // left the store unusable.
    QCOMPARE(*drawings, rows);
}

void TestHistoryStore::lockedFileGivesAnError()
{
    MakeHistory(dbPath(), ThreeDrawings);
    WriteFile(bakPath(), QByteArrayLiteral("the previous backup"));
    HistoryStore store{QDir(folderPath())};
    QVERIFY(store.ReadDrawings().ok());
    const auto before = Snapshot(folderPath());

    {
        // The block sets how long the lock lasts: it is released at the closing brace, before the
        // files are compared and the store is tried again.
        ExclusiveLock lock(dbPath());
        QVERIFY(lock.locked());

        // The append must come back with an error rather than wait without end, and must name the
        // history as the file in trouble.
        const Status appended = store.AppendDrawing(NewDrawing);
        QVERIFY(!appended.ok());
        QVERIFY2(appended.error().contains(QLatin1String("NY-Lumo.mdb")), qPrintable(appended.error()));

        const auto drawings = store.ReadDrawings();
        QVERIFY(!drawings.ok());
        QVERIFY2(drawings.error().contains(QLatin1String("NY-Lumo.mdb")), qPrintable(drawings.error()));

        const auto found = store.FindDrawing(QDate(2005, 1, 7));
        QVERIFY(!found.ok());
        QVERIFY2(found.error().contains(QLatin1String("NY-Lumo.mdb")), qPrintable(found.error()));
    }
    // Compared after the lock is gone, because on POSIX systems closing a file drops the process's
    // record locks on it, so reading the bytes inside the block could undo the lock under test.
    QCOMPARE(Snapshot(folderPath()), before);

    // Once the other connection lets go, the same store works again.
    const Status appended = store.AppendDrawing(NewDrawing);
    QVERIFY2(appended.ok(), qPrintable(appended.error()));
    const auto drawings = store.ReadDrawings();
    QVERIFY2(drawings.ok(), qPrintable(drawings.error()));
    QCOMPARE(drawings->constLast(), NewDrawing);
}

void TestHistoryStore::interruptedWriteIsRolledBack_data()
{
    QTest::addColumn<QString>("firstCall");
    QTest::newRow("read") << QStringLiteral("read");
    QTest::newRow("look-up") << QStringLiteral("find");
    QTest::newRow("append") << QStringLiteral("append");
}

// What a crash in the middle of an append leaves: the file with some pages of
// the unfinished write in it, and beside it the journal that undoes them. Made
// here by copying both while a write that no longer fits its cache is under way.
// Whichever call comes first puts the file back as it was before that write.
void TestHistoryStore::interruptedWriteIsRolledBack()
{
    QFETCH(QString, firstCall);
    // The writer works in a folder of its own, so its open connection and locks do not touch the
    // copy that the store opens.
    QTemporaryDir writerDir;
    QVERIFY(writerDir.isValid());
    const QString writerPath = writerDir.filePath(QStringLiteral("NY-Lumo.mdb"));
    MakeHistory(writerPath, ThreeDrawings);
    const QString name = UniqueConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(writerPath);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // With a cache of one page SQLite has to write changed pages into the file before the
        // commit, which is what puts unfinished data there.
        QVERIFY(query.exec(QStringLiteral("PRAGMA cache_size = 1")));
        QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
        for (int i = 0; i < 3000; ++i)
            QVERIFY(
                query.exec(QStringLiteral("INSERT INTO GameData VALUES ('2005-01-11', 1, 2, 3, 4, 5, 6)")));
        QVERIFY(Contents(writerPath).size() > 8192); // pages of the write are in the file
        QVERIFY(QFile::copy(writerPath, dbPath()));
        // SQLite finds a journal by its name, the database's path with -journal added, so the copy
        // must be named after the copied file. Both are copied before the ROLLBACK, which would
        // undo the pages and end the journal.
        QVERIFY(QFile::copy(writerPath + QStringLiteral("-journal"), dbPath() + QStringLiteral("-journal")));
        // Ends the writer's own transaction; the two copies keep the state of the moment they were
        // taken.
        QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);

    HistoryStore store{QDir(folderPath())};
    QList<DrawingRecord> expected = ThreeDrawings;
    if (firstCall == QLatin1String("read")) {
        const auto drawings = store.ReadDrawings();
        QVERIFY2(drawings.ok(), qPrintable(drawings.error()));
        QCOMPARE(*drawings, ThreeDrawings);
    } else if (firstCall == QLatin1String("find")) {
        const auto found = store.FindDrawing(QDate(2005, 1, 4));
        QVERIFY2(found.ok(), qPrintable(found.error()));
        QVERIFY(found->has_value());
        QCOMPARE(**found, ThreeDrawings[1]);
    } else {
        // Here the recovery has to come before the backup is made, otherwise the backup would hold
        // pages of the unfinished write.
        const Status appended = store.AppendDrawing(NewDrawing);
        QVERIFY2(appended.ok(), qPrintable(appended.error()));
        expected.append(NewDrawing);
        // The backup is the file as it was before the interrupted write.
        const auto backedUp = HistoryStore::forFile(bakPath()).ReadDrawings();
        QVERIFY2(backedUp.ok(), qPrintable(backedUp.error()));
        QCOMPARE(*backedUp, ThreeDrawings);
    }
    // SQLite removes the journal once it has been played back. One left behind would mean that the
    // file had not been recovered.
    QVERIFY(!QFile::exists(dbPath() + QStringLiteral("-journal")));
    const auto drawings = store.ReadDrawings();
    QVERIFY2(drawings.ok(), qPrintable(drawings.error()));
    QCOMPARE(*drawings, expected);
}

// The first two columns are pieces of SQL, so a text carries its own quotes and NULL stands
// without them. An expected QDate() means no date.
void TestHistoryStore::storedValuesAreReadAsWritten_data()
{
    QTest::addColumn<QString>("gameDate");
    QTest::addColumn<QString>("ball1");
    QTest::addColumn<QDate>("expectedDate");
    QTest::addColumn<int>("expectedBall1");
    QTest::newRow("iso-date") << QStringLiteral("'2005-01-07'") << QStringLiteral("12") << QDate(2005, 1, 7)
                              << 12;
    // The part after the day is dropped, so such a row still counts for its date.
    QTest::newRow("date-with-time") << QStringLiteral("'2005-01-07 00:00:00'") << QStringLiteral("12")
                                    << QDate(2005, 1, 7) << 12;
    // Has the form of an ISO date, but February has no 30th day, so it reads as no date rather
    // than as a day in March.
    QTest::newRow("no-such-day") << QStringLiteral("'2005-02-30'") << QStringLiteral("12") << QDate() << 12;
    QTest::newRow("not-a-date") << QStringLiteral("'7 Jan 2005'") << QStringLiteral("12") << QDate() << 12;
    QTest::newRow("short-text") << QStringLiteral("'2005-1-7'") << QStringLiteral("12") << QDate() << 12;
    QTest::newRow("null-date") << QStringLiteral("NULL") << QStringLiteral("12") << QDate() << 12;
    QTest::newRow("ball-as-text") << QStringLiteral("'2005-01-07'") << QStringLiteral("'34'")
                                  << QDate(2005, 1, 7) << 34;
    QTest::newRow("ball-not-a-number")
        << QStringLiteral("'2005-01-07'") << QStringLiteral("'x'") << QDate(2005, 1, 7) << NotAWholeValue;
    QTest::newRow("ball-null") << QStringLiteral("'2005-01-07'") << QStringLiteral("NULL")
                               << QDate(2005, 1, 7) << NotAWholeValue;
    QTest::newRow("ball-fraction") << QStringLiteral("'2005-01-07'") << QStringLiteral("1.5")
                                   << QDate(2005, 1, 7) << NotAWholeValue;
    // A text counts by its value: '7.0' is the whole number 7, while the 1.5 above has a fraction
    // and is no ball.
    QTest::newRow("ball-text-fraction")
        << QStringLiteral("'2005-01-07'") << QStringLiteral("'7.0'") << QDate(2005, 1, 7) << 7;
    // Digits at the start are not enough. Taking the leading 7 out of ' 7x' would count a ball
    // that nobody stored.
    QTest::newRow("ball-text-with-blank")
        << QStringLiteral("'2005-01-07'") << QStringLiteral("' 7x'") << QDate(2005, 1, 7) << NotAWholeValue;
    // 4294967353 is 2^32 + 57, so cutting it to 32 bits would give 57, a believable ball. It must
    // read as the largest int, 2147483647, instead.
    QTest::newRow("ball-beyond-int") << QStringLiteral("'2005-01-07'") << QStringLiteral("4294967353")
                                     << QDate(2005, 1, 7) << std::numeric_limits<int>::max();
    // 70000 fits an int and is passed on unchanged: reading does not judge whether a ball is
    // possible in the game.
    QTest::newRow("ball-out-of-range")
        << QStringLiteral("'2005-01-07'") << QStringLiteral("70000") << QDate(2005, 1, 7) << 70000;
}

void TestHistoryStore::storedValuesAreReadAsWritten()
{
    // Values another program may have stored: a date that is not plain ISO text
    // reads as no date, a ball that is no whole number as NotAWholeValue and one
    // beyond int as INT_MAX, so that the statistics skip the row rather than
    // count a wrong number.
    QFETCH(QString, gameDate);
    QFETCH(QString, ball1);
    QFETCH(QDate, expectedDate);
    QFETCH(int, expectedBall1);
    MakeHistory(dbPath(), {});
    // For the row "ball-null" this inserts '2005-01-07', NULL, 2, 3, 4, 5, 6. The row is written
    // past the store, because AppendDrawing() takes a finished drawing and could not store such
    // values.
    QCOMPARE(fixture::AppendRawRows(dbPath(), {QStringLiteral("%1, %2, 2, 3, 4, 5, 6").arg(gameDate, ball1)}),
             QString());

    HistoryStore store{QDir(folderPath())};
    const auto drawings = store.ReadDrawings();
    QVERIFY2(drawings.ok(), qPrintable(drawings.error()));
    // A row with a bad value is still returned; leaving it out here would hide it from those who
    // check the history.
    QCOMPARE(drawings->size(), 1);
    QCOMPARE(drawings->first().GameDate, expectedDate);
    // value(0) gives 0 for an empty list where an index would stop the program, so missing mains
    // show up as a failed comparison.
    QCOMPARE(drawings->first().main.value(0), expectedBall1);
    // The last column must still arrive as the bonus number, so a bad first ball does not shift
    // the values after it.
    QCOMPARE(drawings->first().bonus.value(0), 6);
}

// Runs under a QCoreApplication, without a display. The moc file follows because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "test_history_store.moc"
