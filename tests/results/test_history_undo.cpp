// Undo of the last change by putting the backup back, and the check of a
// history file: the store's side of both (the rowids and reasons of bad rows,
// the swap of history and backup and what it refuses).
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "results/HistoryCheck.h"
#include "results/HistoryUndo.h"
#include "results/ResultsImport.h"
#include "store/HistoryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumo;
using namespace lumo::fixture;
using namespace lumo::testing;

namespace {

const QDate Tue1(2024, 1, 2), Fri1(2024, 1, 5), Tue2(2024, 1, 9), Fri2(2024, 1, 12);
const QList<DrawingRecord> History{Drawing(Tue1, 7, 12, 23, 34, 45, 9), Drawing(Fri1, 1, 2, 3, 4, 5, 6)};

// Every file of a folder with its bytes.
QMap<QString, QByteArray> FolderFiles(const QString& path)
{
    // QMap keeps its keys sorted, so keys() can be compared with a list of names in alphabetical
    // order. A folder is recorded by a marker alone, without its contents. Hidden entries are
    // included, so a leftover whose name starts with a dot is seen too.
    QMap<QString, QByteArray> files;
    const QFileInfoList infos =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : infos)
        files.insert(info.fileName(), info.isDir() ? QByteArray("<folder>") : FileBytes(info.filePath()));
    return files;
}

// The mask drops the file type and keeps the permission bits: a regular file's 0100640 becomes
// 0640. A failed stat gives 0, which differs from the modes the tests expect. Links are followed,
// so the mode is that of the target.
mode_t Mode(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Runs statements on a history file through a connection of its own.
QString Execute(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("undo-test-writer");
    QString problem;
    {
        // SQLite creates a missing file when it is opened, and the refusal test uses this to make
        // a database without a GameData table.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            problem = db.lastError().text();
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            // After the first failure, whether in open or in a statement, the remaining statements
            // are skipped and that first error text is returned. An empty result means that all of
            // them ran.
            if (problem.isEmpty() && !query.exec(statement))
                problem = query.lastError().text();
        }
        db.close();
    }
    // The connection is removed outside the inner block because Qt requires every QSqlDatabase and
    // QSqlQuery that uses it to be gone by then. Moving this call into the block would leave the
    // connection in use, and the fixed name could not be reused cleanly by the next call.
    QSqlDatabase::removeDatabase(name);
    return problem;
}

// Each value is a state that refuses() sets up before it tries the undo. All but HistoryReadOnly
// spoil the backup; that one leaves the backup alone and blocks writing to the history.
enum class BackupFault
{
    Missing,
    Folder,
    Text,
    Empty,
    NoGameData,
    HistoryReadOnly,
    AnotherHistory,
};

} // namespace

// This makes the enum usable as a column type in the data table and with QFETCH. It has to stand
// outside any namespace and before its first use there.
Q_DECLARE_METATYPE(BackupFault)

class TestHistoryUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void undoTwiceGivesBothFilesBack();
    void undoesAnImportAndKeepsPermissions();
    void refuses_data();
    void refuses();
    void killedUndoLosesNothing_data();
    void killedUndoLosesNothing();
    void tidiesLeftovers();
    void undoesThroughALink();
    void checksStoredRows();
    void shippedHistoryChecksClean();

private:
    // An optional allows init to replace the folder for each test: emplace destroys the old
    // QTemporaryDir, which deletes its files, and then creates a new one.
    std::optional<QTemporaryDir> m_folder;
    QString m_database;
    QString m_backup;
};

void TestHistoryUndo::init()
{
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
    m_database = QDir(m_folder->path()).filePath(QStringLiteral("NY-Lumo.mdb"));
    m_backup = QDir(m_folder->path()).filePath(QStringLiteral("NY-Lumo.bak"));
    // WriteHistoryFile returns a problem text, and an empty one means success. No backup exists at
    // this point; it appears with the first change a test makes through a store.
    QCOMPARE(WriteHistoryFile(m_database, History), QString());
}

void TestHistoryUndo::undoTwiceGivesBothFilesBack()
{
    HistoryStore store = HistoryStore::forFile(m_database);
    QVERIFY(store.AppendDrawing(Drawing(Tue2, 10, 20, 30, 40, 50, 11)).ok());
    // Each append backs up the history as it was just before. After this second one the history
    // holds four drawings and the backup three, so one undo takes back Fri2 and leaves Tue2 in
    // place.
    QVERIFY(store.AppendDrawing(Drawing(Fri2, 11, 21, 31, 41, 51, 12)).ok());
    QCOMPARE(store.ReadDrawings()->size(), 4); // the read binding is open on the file
    const QByteArray history = FileBytes(m_database);
    const QByteArray backup = FileBytes(m_backup);
    // If both files were equal, a swap could not be told from doing nothing and the checks below
    // would prove nothing.
    QVERIFY(history != backup);

    const auto preview = PreviewUndo(store);
    QVERIFY2(preview.ok(), qPrintable(preview.error()));
    QCOMPARE(preview->removed, QList<DrawingRecord>{Drawing(Fri2, 11, 21, 31, 41, 51, 12)});
    QVERIFY(preview->restored.isEmpty());
    QCOMPARE(FileBytes(m_database), history); // a preview changes nothing

    const Status undone = UndoLastChange(store);
    QVERIFY2(undone.ok(), qPrintable(undone.error()));
    QCOMPARE(FileBytes(m_database), backup);
    QCOMPARE(FileBytes(m_backup), history);
    // The same store had already read the file before the undo. Getting three rows here shows that
    // it does not go on reading the old contents.
    QCOMPARE(store.ReadDrawings()->size(), 3);
    // Another store (another program) that had the file open reads the new one.
    HistoryStore other = HistoryStore::forFile(m_database);
    QCOMPARE(PreviewUndo(other)->restored, QList<DrawingRecord>{Drawing(Fri2, 11, 21, 31, 41, 51, 12)});

    // The second undo goes through the other store, and the first store then has to see four rows
    // again, so a swap made elsewhere is noticed as well.
    const Status redone = UndoLastChange(other);
    QVERIFY2(redone.ok(), qPrintable(redone.error()));
    QCOMPARE(FileBytes(m_database), history);
    QCOMPARE(FileBytes(m_backup), backup);
    QCOMPARE(store.ReadDrawings()->size(), 4);
    QCOMPARE(IntegrityCheck(m_database), QStringLiteral("ok"));
    // The folder may hold the two files and nothing more, so temporary copies and database
    // journals have to be gone after the swaps.
    QCOMPARE(FolderFiles(m_folder->path()).keys(),
             (QStringList{QStringLiteral("NY-Lumo.bak"), QStringLiteral("NY-Lumo.mdb")}));

    // The history goes on taking drawings after an undo.
    QVERIFY(UndoLastChange(store).ok());
    // After the third undo the history again holds three drawings. This append backs up that
    // state, so the backup becomes the three-row file and the four-row one, with the other numbers
    // for Fri2, can no longer be brought back.
    QVERIFY(store.AppendDrawing(Drawing(Fri2, 1, 2, 3, 4, 5, 6)).ok());
    QCOMPARE(store.ReadDrawings()->constLast(), Drawing(Fri2, 1, 2, 3, 4, 5, 6));
    QCOMPARE(FileBytes(m_backup), backup);
}

void TestHistoryUndo::undoesAnImportAndKeepsPermissions()
{
    const QString results = QDir(m_folder->path()).filePath(QStringLiteral("results.csv"));
    QFile file(results);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first two lines are new and the third repeats a stored drawing, so the plan adds two.
    // The undo has to remove exactly those two together, since one import is one change.
    file.write("2024-01-09,10,20,30,40,50,11\n2024-01-12,11,21,31,41,51,12\n2024-01-02,7,12,23,34,45,9\n");
    file.close();
    HistoryStore store = HistoryStore::forFile(m_database);
    const auto plan = PlanImport(results, *store.ReadDrawings(), QDate(2024, 6, 14));
    QVERIFY(plan.ok());
    QVERIFY(StoreImport(store, *plan).ok());
    // The two modes differ on purpose. The contents change places but the permissions stay with
    // the file names, so a swap that carried the modes along would give 0604 for the history.
    QCOMPARE(::chmod(QFile::encodeName(m_database).constData(), 0640), 0);
    QCOMPARE(::chmod(QFile::encodeName(m_backup).constData(), 0604), 0);

    const auto preview = PreviewUndo(store);
    QVERIFY2(preview.ok(), qPrintable(preview.error()));
    QCOMPARE(preview->removed, plan->additions());
    QVERIFY(UndoLastChange(store).ok());
    QCOMPARE(*store.ReadDrawings(), History);
    QCOMPARE(Mode(m_database), mode_t(0640));
    QCOMPARE(Mode(m_backup), mode_t(0604));
}

void TestHistoryUndo::refuses_data()
{
    QTest::addColumn<BackupFault>("fault");
    // The texts are compared as beginnings. Where the rest depends on a detail that may vary, such
    // as the reason a file cannot be read, the expected text stops at the opening bracket or at
    // the colon.
    QTest::addColumn<QString>("message"); // BAK and DB stand for the two paths

    QTest::newRow("no backup") << BackupFault::Missing
                               << QStringLiteral(
                                      "There is no backup file \"BAK\", so there is no change to undo (a "
                                      "backup is made before every change of the history).");
    QTest::newRow("a folder as the backup")
        << BackupFault::Folder
        << QStringLiteral(
               "The backup file \"BAK\" is not a history file (it is a folder, a device or a pipe, not "
               "a regular file), so it cannot be put back.");
    QTest::newRow("text as the backup")
        << BackupFault::Text << QStringLiteral("The backup file \"BAK\" is not a history file (");
    QTest::newRow("an empty backup") << BackupFault::Empty
                                     << QStringLiteral("The backup file \"BAK\" is not a history file (");
    QTest::newRow("a database without drawings as the backup")
        << BackupFault::NoGameData << QStringLiteral("The backup file \"BAK\" is not a history file (");
    // The two histories are told apart by their first row: the history starts with 2024-01-02,
    // while this backup holds a single drawing of 2024-01-05.
    QTest::newRow("the backup of another history")
        << BackupFault::AnotherHistory
        << QStringLiteral(
               "The backup file \"BAK\" is not the history file \"DB\" as it was before its latest "
               "change: their drawing number 1 differs (2024-01-02 in the history, 2024-01-05 in the "
               "backup)");
    QTest::newRow("a history that cannot be written")
        << BackupFault::HistoryReadOnly << QStringLiteral("The history file \"DB\" cannot be written:");
}

void TestHistoryUndo::refuses()
{
    QFETCH(BackupFault, fault);
    QFETCH(QString, message);

    HistoryStore store = HistoryStore::forFile(m_database);
    // The append gives every case a valid backup and a real change to undo, so a refusal can come
    // only from the fault added next.
    QVERIFY(store.AppendDrawing(Drawing(Tue2, 10, 20, 30, 40, 50, 11)).ok());
    QFile backupFile(m_backup);
    switch (fault) {
    case BackupFault::Missing:
        QVERIFY(backupFile.remove());
        break;
    case BackupFault::Folder:
        QVERIFY(backupFile.remove());
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("NY-Lumo.bak")));
        break;
    case BackupFault::Text:
    case BackupFault::Empty:
        // Text and Empty share the truncating open. Without the write that follows for Text, the
        // backup stays a file of zero bytes.
        QVERIFY(backupFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (fault == BackupFault::Text)
            backupFile.write("date,ball1,ball2,ball3,ball4,ball5,lumoball\n2024-01-02,1,2,3,4,5,6\n");
        backupFile.close();
        break;
    case BackupFault::NoGameData:
        QVERIFY(backupFile.remove());
        QCOMPARE(Execute(m_backup, {QStringLiteral("CREATE TABLE Other (x)")}), QString());
        break;
    case BackupFault::AnotherHistory:
        QVERIFY(backupFile.remove());
        QCOMPARE(WriteHistoryFile(m_backup, {Drawing(Fri1, 1, 2, 3, 4, 5, 6)}), QString());
        break;
    case BackupFault::HistoryReadOnly:
        break;
    }
    // The guard is declared outside the if so that it lives until the test returns. Inside the
    // block it would end before the undo is tried.
    std::optional<ReadOnlyFile> readOnly;
    if (fault == BackupFault::HistoryReadOnly) {
        readOnly.emplace(m_database);
        // For some users, root for one, permission bits do not stop writing. The case is skipped
        // then, because the undo would have no reason to refuse.
        if (!readOnly->holds())
            QSKIP("The history file cannot be made read-only here.");
    }
    // Taken after the fault is set up, so the comparison below covers the spoiled backup too: a
    // refused undo may neither repair nor remove anything.
    const QMap<QString, QByteArray> before = FolderFiles(m_folder->path());

    const Status undone = UndoLastChange(store);
    QVERIFY(!undone.ok());
    // One pass over the text as written: a temporary folder's name may itself hold "DB".
    QStringList parts = message.split(QStringLiteral("BAK"));
    for (QString& part : parts)
        part.replace(QStringLiteral("DB"), QDir::toNativeSeparators(m_database));
    message = parts.join(QDir::toNativeSeparators(m_backup));
    QVERIFY2(undone.error().startsWith(message), qPrintable(undone.error()));
    QCOMPARE(FolderFiles(m_folder->path()), before);
    // For a bad backup the preview has to give the same reason as the undo, so the user learns it
    // before confirming. The read-only history is left out because a preview does not write and so
    // has no cause to fail there.
    if (fault != BackupFault::HistoryReadOnly)
        QCOMPARE(PreviewUndo(store).error(), undone.error());
}

void TestHistoryUndo::killedUndoLosesNothing_data()
{
    QTest::addColumn<QString>("faults");

    // The fault names are handed to the worker through its environment. The first row leaves the
    // exchange of names available; the second turns it off, so the undo has to go through renamed
    // copies and is killed between two renames.
    QTest::newRow("the names exchanged in one step") << QStringLiteral("kill-second-rename");
    QTest::newRow("copies renamed, killed between the renames")
        << QStringLiteral("no-exchange,kill-second-rename");
}

// An undo killed at its second rename: once the next change has tidied up,
// the history as it is and as it was are the two files, one each, and nothing
// else is left in the folder.
void TestHistoryUndo::killedUndoLosesNothing()
{
    QFETCH(QString, faults);

    // The store is a temporary that is destroyed at the end of this statement, so this process has
    // no store open on the file while the worker changes it.
    QVERIFY(HistoryStore::forFile(m_database).AppendDrawing(Drawing(Tue2, 10, 20, 30, 40, 50, 11)).ok());
    const QByteArray newer = FileBytes(m_database);
    const QByteArray older = FileBytes(m_backup);

    QProcess worker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable is set for the child process alone. The loader then puts the shim ahead of the
    // system libraries in the worker, and the test program itself runs without faults.
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(BACKUP_FAULT_SHIM));
    environment.insert(QStringLiteral("LUMORIA_BACKUP_FAULT"), faults);
    worker.setProcessEnvironment(environment);
    worker.start(QStringLiteral(APPEND_WORKER_PATH), {QStringLiteral("--undo"), m_database});
    // This is also true when the process was killed; it fails only if the worker did not start or
    // was still running after 30 seconds. How it ended is looked at further down.
    QVERIFY(worker.waitForFinished(30000));

    HistoryStore store = HistoryStore::forFile(m_database);
    // A dry run, which tidies nothing, sees what the undo will do after tidying.
    const auto dryRun = PreviewUndo(store, store.interruptedUndoCopy());
    QVERIFY2(dryRun, qPrintable(dryRun.error()));
    const Status tidied = store.tidyInterruptedChanges();
    QVERIFY2(tidied.ok(), qPrintable(tidied.error()));
    const auto tidiedPreview = PreviewUndo(store);
    QVERIFY2(tidiedPreview, qPrintable(tidiedPreview.error()));
    QVERIFY(!tidiedPreview->changesNothing());
    QCOMPARE(dryRun->removed, tidiedPreview->removed);
    QCOMPARE(dryRun->restored, tidiedPreview->restored);
    const QMap<QString, QByteArray> files = FolderFiles(m_folder->path());
    QCOMPARE(files.keys(), (QStringList{QStringLiteral("NY-Lumo.bak"), QStringLiteral("NY-Lumo.mdb")}));
    // A set ignores which file holds which state, since the kill may leave them either way round.
    // It still demands both: two files with the same contents would give a set of one and fail.
    QCOMPARE(QSet<QByteArray>(files.cbegin(), files.cend()), (QSet<QByteArray>{newer, older}));
    // The note is expected only if the worker was really killed. An undo that exchanges the names
    // in one step may finish without reaching a second rename, and then there is nothing to
    // report.
    if (worker.exitStatus() == QProcess::CrashExit)
        QVERIFY2(store.takeNotes().contains(QStringLiteral("was interrupted")), "the user is told");

    // The next undo swaps them, whichever way round they are.
    const QByteArray history = FileBytes(m_database);
    // The expected backup is whatever the history held just before, so the check works for both
    // outcomes of the kill.
    QVERIFY(UndoLastChange(store).ok());
    QCOMPARE(FileBytes(m_backup), history);
    QCOMPARE(IntegrityCheck(m_database), QStringLiteral("ok"));
}

// Copies left by killed changes: a part of the history's copy is removed, a
// copy that neither file holds is kept and named.
void TestHistoryUndo::tidiesLeftovers()
{
    HistoryStore store = HistoryStore::forFile(m_database);
    QVERIFY(store.AppendDrawing(Drawing(Tue2, 10, 20, 30, 40, 50, 11)).ok());
    // Both names follow the pattern of a copy in progress, a file name with a random ending. The
    // first holds the first 1000 bytes of the present history, so it can be recognised as part of
    // it; the second matches neither file.
    const QString partial = m_backup + QStringLiteral(".a1B2c3");
    const QString foreign = m_database + QStringLiteral(".undo-x9Y8z7");
    for (const auto& [path, bytes] : {std::pair{partial, FileBytes(m_database).left(1000)},
                                      std::pair{foreign, QByteArray("not a copy of either")}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // No separate tidying call is made here: the append itself has to clear the leftovers of
    // earlier changes.
    QVERIFY(store.AppendDrawing(Drawing(Fri2, 11, 21, 31, 41, 51, 12)).ok());
    QVERIFY(!QFile::exists(partial));
    QVERIFY(QFile::exists(foreign));
    const QString notes = store.takeNotes();
    QVERIFY2(notes.contains(QDir::toNativeSeparators(foreign)), qPrintable(notes));
    // takeNotes hands the notes over and empties them, so the same message is not shown to the
    // user twice.
    QCOMPARE(store.takeNotes(), QString());
}

// A linked history is changed where the link points, beside its own backup;
// the link stays a link, and each file keeps its owner.
void TestHistoryUndo::undoesThroughALink()
{
    QDir folder(m_folder->path());
    QVERIFY(folder.mkdir(QStringLiteral("data")));
    const QString target = folder.filePath(QStringLiteral("data/lumo-2024.mdb"));
    QVERIFY(QFile::rename(m_database, target));
    // The link text is relative, so it is resolved from the folder that holds the link and leads
    // to data/lumo-2024.mdb.
    QVERIFY(QFile::link(QStringLiteral("data/lumo-2024.mdb"), m_database));
    const QString backup = folder.filePath(QStringLiteral("data/lumo-2024.bak"));

    HistoryStore store = HistoryStore::forFile(m_database);
    // The backup takes its folder and base name from the link's target, not from the link, so it
    // is lumo-2024.bak in data and not NY-Lumo.bak beside the link.
    QCOMPARE(store.backupPath(), backup);
    QVERIFY(store.AppendDrawing(Drawing(Tue2, 10, 20, 30, 40, 50, 11)).ok());
    QVERIFY(QFile::exists(backup));
    const bool root = ::geteuid() == 0;
    // The number stands for some owner other than the user running the test; chown takes ids that
    // have no account. Changing the owner needs root, so other users go on without this step.
    if (root)
        QCOMPARE(::chown(QFile::encodeName(target).constData(), 4321, 4321), 0);
    const QByteArray history = FileBytes(target);

    const Status undone = UndoLastChange(store);
    QVERIFY2(undone.ok(), qPrintable(undone.error()));
    QVERIFY(QFileInfo(m_database).isSymLink());
    QCOMPARE(*store.ReadDrawings(), History);
    QCOMPARE(FileBytes(backup), history);
    // The top folder may hold the link and no other file: no backup beside it and no leftover
    // copy. Asking for system entries as well makes a link with a missing target show up in the
    // list.
    QCOMPARE(folder.entryList(QDir::Files | QDir::System, QDir::Name),
             QStringList{QStringLiteral("NY-Lumo.mdb")});
    // The skip comes after the checks that need no special rights, so those run for every user.
    if (!root)
        QSKIP("Only root can give a file to another owner, so ownership is checked only as root.");
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
    QCOMPARE(info.st_uid, uid_t(4321));
    QCOMPARE(info.st_gid, gid_t(4321));
    QCOMPARE(::stat(QFile::encodeName(backup).constData(), &info), 0);
    // The backup was created by this process, so it belongs to the effective user. The swap must
    // not give it the history's owner, just as it must not give the history the backup's.
    QCOMPARE(info.st_uid, ::geteuid());
}

// The rows the statistics leave out, named by rowid with the statistics' own
// reasons; a row deleted from the middle keeps the others' rowids.
void TestHistoryUndo::checksStoredRows()
{
    // The two stored rows have rowids 1 and 2, so the inserts get 3 to 11 in the order written.
    // Deleting rowid 2 removes 5 January and leaves the other numbers as they are, which is why
    // the bad rows below are 3, 5, 6, 7 and 8.
    QCOMPARE(Execute(m_database,
                     {QStringLiteral("INSERT INTO GameData VALUES ('2024-01-09', 1, 2, 3, 4, 57, 6)"),
                      QStringLiteral("INSERT INTO GameData VALUES ('2024-01-12', 1, 2, 3, 4, 5, 6)"),
                      QStringLiteral("INSERT INTO GameData VALUES ('2024-01-16', 1, 2, 3, 4, 5.5, 6)"),
                      QStringLiteral("INSERT INTO GameData VALUES ('2024-01-19', 8, 2, 3, 8, 5, 6)"),
                      QStringLiteral("INSERT INTO GameData VALUES ('someday', 1, 2, 3, 4, 5, 6)"),
                      QStringLiteral("INSERT INTO GameData VALUES ('2024-01-23', 1, 2, 3, 4, 5, NULL)"),
                      QStringLiteral("INSERT INTO GameData VALUES ('2024-01-26', 1, 2, 3, 4, 5, 6)"),
                      QStringLiteral("INSERT INTO GameData VALUES ('2024-01-12', 1, 2, 3, 4, 5, 6)"),
                      QStringLiteral("INSERT INTO GameData VALUES ('2024-01-10', 1, 2, 3, 4, 5, 6)"),
                      QStringLiteral("DELETE FROM GameData WHERE rowid = 2")}),
             QString());
    HistoryStore store = HistoryStore::forFile(m_database);
    const auto report = CheckStoredHistory(store, QDate(2024, 6, 14));
    QVERIFY2(report.ok(), qPrintable(report.error()));
    QStringList lines;
    for (const HistoryProblem& problem : report->problems)
        lines.append(ProblemLine(problem));
    // A bad row does not count as a drawing, so its date is listed twice over: 2024-01-09 is
    // missing and its row 3 is bad because of the 57. Rows 4 and 10 are the identical pair for 12
    // January, and a NULL number gets the same reason as 5.5.
    QCOMPARE(lines, (QStringList{
                        QStringLiteral("missing\t2024-01-05"),
                        QStringLiteral("missing\t2024-01-09"),
                        QStringLiteral("missing\t2024-01-16"),
                        QStringLiteral("missing\t2024-01-19"),
                        QStringLiteral("missing\t2024-01-23"),
                        QStringLiteral("duplicate\t2024-01-12\tidentical"),
                        QStringLiteral("bad-row\t3\ta main number outside 1 to 56"),
                        QStringLiteral("bad-row\t5\ta number that is not a whole number"),
                        QStringLiteral("bad-row\t6\ta main number drawn twice"),
                        QStringLiteral("bad-row\t7\tno valid date"),
                        QStringLiteral("bad-row\t8\ta number that is not a whole number"),
                        QStringLiteral("not-drawing-day\t2024-01-10"),
                    }));
    QCOMPARE(report->first, Tue1);
    // Row 9 holds the last good drawing. The drawing days between it and the given date of 14 June
    // are not listed as missing, since gaps are looked for inside the stored range.
    QCOMPARE(report->last, QDate(2024, 1, 26));
}

void TestHistoryUndo::shippedHistoryChecksClean()
{
    const QString shipped = QStringLiteral(LUMORIA_ASSETS_DIR "/NY-Lumo.mdb");
    QVERIFY(QFile::copy(shipped, m_backup)); // a copy: nothing touches the shipped file
    // The copy lies under the backup's name because init has already written a history under the
    // other one, and QFile::copy does not overwrite. The store takes whatever path it is given as
    // its history.
    HistoryStore store = HistoryStore::forFile(m_backup);
    // A fixed date keeps the result the same whenever the test is run; with the real date, a clock
    // set too early would turn late drawings into future ones.
    const auto report = CheckStoredHistory(store, QDate(2026, 12, 15));
    QVERIFY2(report.ok(), qPrintable(report.error()));
    QCOMPARE(report->problems, QList<HistoryProblem>());
    QCOMPARE(report->first, QDate(1996, 9, 6));
    // An empty list of problems alone would also fit a file that is empty or cut short, so the row
    // count has to show that the long history was really read.
    QVERIFY(report->rows > 3000);
}

// These tests use no windows, so this main function creates a core application without a GUI and
// the program can run where there is no display.
QTEST_GUILESS_MAIN(TestHistoryUndo)
#include "test_history_undo.moc"
