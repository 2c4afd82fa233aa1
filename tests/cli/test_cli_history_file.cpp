// lumoria-cli import, export, check and undo, run as a separate process: the
// report lines, the exit statuses, and what each leaves in the folder.
#include "CliRun.h"
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "store/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumo;
using namespace lumo::fixture;
using namespace lumo::testing;

namespace {

// Four drawing days in a row, Tuesday and Friday by turns. History ends at Fri1, so Tue2 and Fri2
// are the next two drawings and can be added without leaving a gap.
const QDate Tue1(2024, 1, 2), Fri1(2024, 1, 5), Tue2(2024, 1, 9), Fri2(2024, 1, 12);
// In date order, as the store gives them back, so a test can compare rows() with History plus
// whatever it added. The arguments after the date are the five main numbers, then the Lumo Ball.
const QList<DrawingRecord> History{Drawing(Tue1, 7, 12, 23, 34, 45, 9), Drawing(Fri1, 1, 2, 3, 4, 5, 6)};

using Run = test::CliOutcome;
using test::RunCli;

// Takes a snapshot of the folder, file name to bytes. Two equal snapshots show that a run made,
// removed and altered no listed file. Subfolders are not entered, and named pipes are left out
// because QDir::System is not asked for; reading one here would block. A test that uses either one
// has to look at it separately.
QMap<QString, QByteArray> FolderFiles(const QString& path)
{
    QMap<QString, QByteArray> files;
    const QFileInfoList infos = QDir(path).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    // A symbolic link to a file is read through, so its entry holds the bytes of the file it
    // points to.
    for (const QFileInfo& info : infos)
        files.insert(info.fileName(), FileBytes(info.filePath()));
    return files;
}

// The expected text is compared with the whole output, so its tabs, its line order and the last
// newline all count.
QString Lines(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Each test prepares files in a temporary folder, runs the CLI on them and compares the output,
// the exit status and the files left. The folder is the only state the tests share, and init()
// replaces it, so no test depends on another. The statuses expected are 0 for success, 1 for
// refused import lines or problems found by check, and 2 when the command is refused or fails.
// Where nothing may change, the snapshot is taken after the last file is prepared and just before
// the run.
class TestCliHistoryFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and, for a test with a _data function, before
    // each of its rows. Every row therefore starts from the same two drawings and no backup.
    void init();
    void imports_data();
    void imports();
    void refusesAHistoryThatCannotBeWritten_data();
    void refusesAHistoryThatCannotBeWritten();
    void exportsAndImportsBack();
    void refusesToExportOverTheHistory_data();
    void refusesToExportOverTheHistory();
    void refusesOutputsOverKeptFiles_data();
    void refusesOutputsOverKeptFiles();
    void refusesTheTicketBooksPlaceBeforeItIsMade_data();
    void refusesTheTicketBooksPlaceBeforeItIsMade();
    void saysTheDiskIsFull_data();
    void saysTheDiskIsFull();
    void checks_data();
    void checks();
    void undoesAndRedoes();
    void dryRunAfterAnUndoKilledBetweenItsRenames();
    void keepsEachHistorysBackup();
    void refusesToShareABackup_data();
    void refusesToShareABackup();
    void sharesNoBackupWithAPlainFile();
    void refusesUsage_data();
    void refusesUsage();

private:
    // An absolute name comes back unchanged, as QDir::filePath does.
    QString path(const QString& name) const { return QDir(m_folder->path()).filePath(name); }
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    // Reads the drawings through the store and not through the CLI, so an error in the CLI's own
    // output cannot hide what was stored.
    QList<DrawingRecord> rows(const QString& name = QStringLiteral("NY-Lumo.mdb")) const;

    // Optional so that init() can build a new folder in place of the old one. QTemporaryDir cannot
    // be assigned, and destroying it removes the folder with all its files.
    std::optional<QTemporaryDir> m_folder;
};

void TestCliHistoryFile::init()
{
    m_folder.emplace();
    QVERIFY(m_folder->isValid());
    // WriteHistoryFile returns an error text, empty on success. Comparing it with an empty string,
    // and not just testing it, prints that text when the setup fails.
    QCOMPARE(WriteHistoryFile(path(QStringLiteral("NY-Lumo.mdb")), History), QString());
}

QString TestCliHistoryFile::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(path(name));
    // The QVERIFY macros return without a value, so they cannot be used in a function that returns
    // a string. qFatal ends the whole test program instead, since no test means anything without
    // its input.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    // The file is closed, and its buffer written out, when this function returns. The CLI process
    // started afterwards finds all the bytes.
    return file.fileName();
}

QList<DrawingRecord> TestCliHistoryFile::rows(const QString& name) const
{
    HistoryStore store = HistoryStore::forFile(path(name));
    const auto drawings = store.ReadDrawings();
    // A file that cannot be read gives an empty list too. Compare the result with a list that has
    // drawings in it, or a failed read would pass for an empty history.
    return drawings ? *drawings : QList<DrawingRecord>{};
}

void TestCliHistoryFile::imports_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QList<DrawingRecord>>("added"); // to the history, when anything is stored

    // Semicolons, a header, month-first dates, CRLF line ends and the newest drawing first: a
    // layout far from the CLI's own export. The line for 01/05 equals the stored Fri1, so two
    // drawings are new and one is present.
    const QByteArray good = "Draw Date;Winning Numbers;Lumo Ball\r\n"
                            "01/12/2024;11 21 31 41 51;12\r\n"
                            "01/09/2024;10 20 30 40 50;11\r\n"
                            "01/05/2024;1 2 3 4 5;6\r\n";
    const QByteArray mixed = "2024-01-12,11,21,31,41,51,12\n"
                             "2024-01-10,1,2,3,4,5,6\n"
                             "2024-01-05,1,2,3,4,5,7\n"
                             "2024-01-09,10,20,30,40,50,11\n";
    // In date order, though both files list Fri2 before Tue2.
    const QList<DrawingRecord> two{Drawing(Tue2, 10, 20, 30, 40, 50, 11),
                                   Drawing(Fri2, 11, 21, 31, 41, 51, 12)};
    // The four rows using this file expect the same report whatever their options. Only the exit
    // status and what is stored differ, so "added 2" counts the acceptable lines even when nothing
    // is written.
    const QString mixedReport =
        Lines("added\t2\npresent\t0\nrefused\t2\n"
              "line\t2\tthe date is not a Tuesday or a Friday\t2024-01-10,1,2,3,4,5,6\n"
              "line\t3\tconflicts with the drawing stored for this date (1 2 3 4 5 LB 6)"
              "\t2024-01-05,1,2,3,4,5,7\n");

    QTest::newRow("new drawings are stored in date order")
        << good << QStringList{} << 0 << Lines("added\t2\npresent\t1\nrefused\t0\n") << two;
    QTest::newRow("a dry run stores nothing")
        << good << QStringList{QStringLiteral("--dry-run")} << 0
        << Lines("added\t2\npresent\t1\nrefused\t0\n") << QList<DrawingRecord>{};
    // One bad line holds back the good ones too: the import stores all or nothing unless
    // --skip-bad is given.
    QTest::newRow("refused lines stop the import")
        << mixed << QStringList{} << 1 << mixedReport << QList<DrawingRecord>{};
    QTest::newRow("a dry run exits as the import would")
        << mixed << QStringList{QStringLiteral("--dry-run")} << 1 << mixedReport << QList<DrawingRecord>{};
    // With --skip-bad the refused lines are still reported, but they no longer make the exit
    // status 1.
    QTest::newRow("--skip-bad stores the rest")
        << mixed << QStringList{QStringLiteral("--skip-bad")} << 0 << mixedReport << two;
    QTest::newRow("--skip-bad on a dry run stores nothing")
        << mixed << QStringList{QStringLiteral("--skip-bad"), QStringLiteral("--dry-run")} << 0 << mixedReport
        << QList<DrawingRecord>{};
    // The first line has the numbers of Fri1 in reverse order and still counts as present, so the
    // order of the main numbers does not matter. The third line repeats its date and is counted
    // again, which makes 3 present from two stored drawings.
    QTest::newRow("nothing new writes nothing")
        << QByteArray("2024-01-05,5,4,3,2,1,6\n2024-01-02,7,12,23,34,45,9\n2024-01-05,1,2,3,4,5,6\n")
        << QStringList{} << 0 << Lines("added\t0\npresent\t3\nrefused\t0\n") << QList<DrawingRecord>{};
}

// An empty "added" means that the run must leave the folder as it was, whether because of a dry
// run, a refusal or nothing new to store.
void TestCliHistoryFile::imports()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QList<DrawingRecord>, added);

    const QString results = writeFile(QStringLiteral("results.csv"), file);
    // Taken after results.csv is written, so that the input file is in both snapshots.
    const QMap<QString, QByteArray> before = FolderFiles(m_folder->path());
    const Run run = RunCli(QStringList{QStringLiteral("import"), results} + options, m_folder->path());

    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, exitCode);
    // Only a refused import speaks on standard error. In the other rows it must stay empty, even
    // when --skip-bad leaves lines out, because those are told in the report.
    if (exitCode == 1)
        QVERIFY2(run.err.contains(QStringLiteral("Nothing was stored")), qPrintable(run.err));
    else
        QCOMPARE(run.err, QString());
    if (added.isEmpty()) {
        QCOMPARE(FolderFiles(m_folder->path()), before); // no backup either
    } else {
        // The new drawings come after the old ones here because both are later than Fri1.
        QCOMPARE(rows(), History + added);
        // The backup is the history byte for byte as it was before the import, not a file written
        // anew from the same drawings.
        QCOMPARE(FileBytes(path(QStringLiteral("NY-Lumo.bak"))), before.value(QStringLiteral("NY-Lumo.mdb")));
    }
}

void TestCliHistoryFile::refusesAHistoryThatCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("import") << QStringList{QStringLiteral("import"), QStringLiteral("results.csv")};
    QTest::newRow("import, dry run") << QStringList{QStringLiteral("import"), QStringLiteral("results.csv"),
                                                    QStringLiteral("--dry-run")};
    QTest::newRow("undo") << QStringList{QStringLiteral("undo")};
    QTest::newRow("undo, dry run") << QStringList{QStringLiteral("undo"), QStringLiteral("--dry-run")};
}

// A dry run fails as the real run would, and a failed write prints no report
// of what was done.
void TestCliHistoryFile::refusesAHistoryThatCannotBeWritten()
{
    QFETCH(QStringList, arguments);

    // Tue2 is not in the history, so the import has something to store. With nothing new it would
    // have no reason to write and could end without an error.
    writeFile(QStringLiteral("results.csv"), "2024-01-09,10,20,30,40,50,11\n");
    const QString database = path(QStringLiteral("NY-Lumo.mdb"));
    // Gives the undo rows a change to take back. It has to be made through the store before the
    // file becomes read-only.
    QVERIFY(HistoryStore::forFile(database).AppendDrawing(Drawing(Fri2, 11, 21, 31, 41, 51, 12)).ok());
    ReadOnlyFile readOnly(database);
    // Permission bits do not bind every user: root can write a read-only file. The runs below
    // would then succeed and tell nothing about a refusal, so the test is skipped.
    if (!readOnly.holds())
        QSKIP("The history file cannot be made read-only here.");
    const QMap<QString, QByteArray> before = FolderFiles(m_folder->path());

    const Run run = RunCli(arguments, m_folder->path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    // The message shows the path with the platform's separators, so the expected text is converted
    // the same way.
    QVERIFY2(run.err.startsWith(QStringLiteral("The history file \"%1\" cannot be written")
                                    .arg(QDir::toNativeSeparators(database))),
             qPrintable(run.err));
    QCOMPARE(FolderFiles(m_folder->path()), before);
}

void TestCliHistoryFile::exportsAndImportsBack()
{
    // Exports to standard output first. This text is then the measure for the other two ways of
    // exporting.
    const Run toOutput = RunCli({QStringLiteral("export")}, m_folder->path());
    QCOMPARE(toOutput.exitCode, 0);
    QCOMPARE(toOutput.out, Lines("date,ball1,ball2,ball3,ball4,ball5,lumoball\n"
                                 "2024-01-02,7,12,23,34,45,9\n"
                                 "2024-01-05,1,2,3,4,5,6\n"));
    // "-o -" is standard output too, the way to write to a pipe or a device.
    const QMap<QString, QByteArray> folder = FolderFiles(m_folder->path());
    const Run dash =
        RunCli({QStringLiteral("export"), QStringLiteral("-o"), QStringLiteral("-")}, m_folder->path());
    QCOMPARE(dash.exitCode, 0);
    QCOMPARE(dash.out, toOutput.out);
    // A file named "-" in the folder would show here.
    QCOMPARE(FolderFiles(m_folder->path()), folder);

    const QString exported = path(QStringLiteral("export.csv"));
    const Run toFile = RunCli({QStringLiteral("export"), QStringLiteral("-o"), exported}, m_folder->path());
    QCOMPARE(toFile.exitCode, 0);
    // With a file as the output, standard output stays empty, so the drawings are never written to
    // both.
    QCOMPARE(toFile.out, QString());
    QCOMPARE(QString::fromUtf8(FileBytes(exported)), toOutput.out);

    // Taken once export.csv exists. The same snapshot also serves for the failed export at the
    // end, since the import between them must change nothing.
    const QMap<QString, QByteArray> before = FolderFiles(m_folder->path());
    const Run back = RunCli({QStringLiteral("import"), exported}, m_folder->path());
    QCOMPARE(back.exitCode, 0);
    // What export writes, import reads back as the same two drawings. As none is new, the history
    // is not rewritten and no backup appears.
    QCOMPARE(back.out, Lines("added\t0\npresent\t2\nrefused\t0\n"));
    QCOMPARE(FolderFiles(m_folder->path()), before);

    // An export that cannot be written leaves nothing behind.
    const Run nowhere =
        RunCli({QStringLiteral("export"), QStringLiteral("-o"), path(QStringLiteral("no/such.csv"))},
               m_folder->path());
    QCOMPARE(nowhere.exitCode, 2);
    QVERIFY2(nowhere.err.contains(QStringLiteral("no/such.csv")), qPrintable(nowhere.err));
    QCOMPARE(FolderFiles(m_folder->path()), before);
}

// The rows reach the history and its backup by their own names and through links, and the message
// must say which of the two was hit. The last row is about a missing value for -o.
void TestCliHistoryFile::refusesToExportOverTheHistory_data()
{
    QTest::addColumn<QString>("target"); // in the folder, made by the test below
    QTest::addColumn<QString>("said");   // part of the message

    QTest::newRow("the history") << QStringLiteral("NY-Lumo.mdb") << QStringLiteral("is the history file");
    QTest::newRow("a link to the history")
        << QStringLiteral("link.csv") << QStringLiteral("is the history file");
    QTest::newRow("a hard link to the history")
        << QStringLiteral("hard.csv") << QStringLiteral("is the history file");
    QTest::newRow("the backup") << QStringLiteral("NY-Lumo.bak")
                                << QStringLiteral("is the backup of the history");
    QTest::newRow("a link to the backup")
        << QStringLiteral("backup-link.csv") << QStringLiteral("is the backup of the history");
    QTest::newRow("an option's name") << QStringLiteral("--db") << QStringLiteral("-o needs the path");
}

void TestCliHistoryFile::refusesToExportOverTheHistory()
{
    QFETCH(QString, target);
    QFETCH(QString, said);

    // A backup made by a change, then names that reach the two files.
    QCOMPARE(RunCli({QStringLiteral("add"), QStringLiteral("2024-01-09"), QStringLiteral("10"),
                     QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50"),
                     QStringLiteral("11")},
                    m_folder->path())
                 .exitCode,
             0);
    // The link targets are relative, and the system resolves them from the folder that holds the
    // link, so they reach the two files beside them.
    QVERIFY(QFile::link(QStringLiteral("NY-Lumo.mdb"), path(QStringLiteral("link.csv"))));
    QVERIFY(QFile::link(QStringLiteral("NY-Lumo.bak"), path(QStringLiteral("backup-link.csv"))));
    // A hard link is a second name for the same file, with nothing to resolve. Comparing canonical
    // paths would take hard.csv for a different file, so this row needs the files themselves to be
    // compared.
    QCOMPARE(::link(QFile::encodeName(path(QStringLiteral("NY-Lumo.mdb"))).constData(),
                    QFile::encodeName(path(QStringLiteral("hard.csv"))).constData()),
             0);
    const QMap<QString, QByteArray> before = FolderFiles(m_folder->path());

    // For the row "--db" this reads "export -o --db <history>": the value of -o was forgotten, and
    // the next option must not be taken as the name of the output file.
    const QStringList arguments{QStringLiteral("export"), QStringLiteral("-o"), target,
                                QStringLiteral("--db"), path(QStringLiteral("NY-Lumo.mdb"))};
    // The other rows keep only the first three words, "export -o <target>", and so work on the
    // default history in the folder.
    const Run run =
        RunCli(target.startsWith(QLatin1Char('-')) ? arguments : arguments.mid(0, 3), m_folder->path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QCOMPARE(FolderFiles(m_folder->path()), before);
    // Two drawings from History and the one added above: the history can still be read and has
    // kept the change.
    QCOMPARE(rows().size(), History.size() + 1);
}

// Here the target is kept for something other than the history being exported, or it is no regular
// file. The rows for the run's own history and backup are in refusesToExportOverTheHistory_data().
void TestCliHistoryFile::refusesOutputsOverKeptFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said"); // part of the message

    const QString database = QStringLiteral("is a database");
    const QString notRegular = QStringLiteral("not a regular file");
    auto args = [](std::initializer_list<const char*> words) {
        QStringList list;
        for (const char* word : words)
            list << QString::fromUtf8(word);
        return list;
    };
    // Exporting from other.mdb makes NY-Lumo.mdb a stranger to this run. It has to be recognised
    // by its content as a database, not by being the history in use.
    QTest::newRow("export over another history")
        << args({"export", "--db", "other.mdb", "-o", "NY-Lumo.mdb"}) << database;
    QTest::newRow("export over another history's backup")
        << args({"export", "--db", "other.mdb", "-o", "NY-Lumo.bak"}) << database;
    QTest::newRow("export over a ticket book") << args({"export", "-o", "Lumoria-Tickets.db"}) << database;
    // No fresh.bak exists, so there is no content to look at. The name is refused because the
    // history "fresh" beside it would put its backup there.
    QTest::newRow("export over a history's backup not made yet")
        << args({"export", "-o", "fresh.bak"}) << QStringLiteral("belongs to the database");
    QTest::newRow("export over a pipe") << args({"export", "-o", "pipe"}) << notRegular;
    QTest::newRow("slips over a ticket book's backup")
        << args({"slips", "tickets.txt", "-o", "Lumoria-Tickets.db.bak"}) << database;
    QTest::newRow("slips over another history")
        << args({"slips", "tickets.txt", "-o", "other.mdb"}) << database;
    QTest::newRow("slips over a pipe") << args({"slips", "tickets.txt", "-o", "pipe"}) << notRegular;
}

void TestCliHistoryFile::refusesOutputsOverKeptFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);

    // Each kept file with a backup made by a change; a history without one yet.
    const Run add = RunCli({QStringLiteral("add"), QStringLiteral("2024-01-09"), QStringLiteral("10"),
                            QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                            QStringLiteral("50"), QStringLiteral("11")},
                           m_folder->path());
    QCOMPARE(add.exitCode, 0);
    // Two more histories: other.mdb, changed below, and "fresh", which is left unchanged so that
    // it has no backup.
    QCOMPARE(WriteHistoryFile(path(QStringLiteral("other.mdb")), History), QString());
    QCOMPARE(WriteHistoryFile(path(QStringLiteral("fresh")), History), QString());
    const QString results = writeFile(QStringLiteral("results.csv"), "2024-01-09,10,20,30,40,50,11\n");
    QCOMPARE(RunCli({QStringLiteral("import"), results, QStringLiteral("--db"), QStringLiteral("other.mdb")},
                    m_folder->path())
                 .exitCode,
             0);
    // The book does not exist before the first ticket, so the second ticket is the first change
    // with an earlier book to back up. The check after the loop makes sure that the backup the
    // rows name is really there.
    for (const char* date : {"2024-01-12", "2024-01-16"})
        QCOMPARE(RunCli({QStringLiteral("tickets"), QStringLiteral("add"), QStringLiteral("1"),
                         QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                         QStringLiteral("6"), QStringLiteral("--date"), QString::fromLatin1(date),
                         QStringLiteral("--book"), QStringLiteral("Lumoria-Tickets.db")},
                        m_folder->path())
                     .exitCode,
                 0);
    QVERIFY(QFile::exists(path(QStringLiteral("Lumoria-Tickets.db.bak"))));
    writeFile(QStringLiteral("tickets.txt"), "ticket\t1 2 3 4 5\t6\n");
    // Nothing reads from this pipe, so a run that opened it for writing in the usual way would
    // wait and not fail. The refusal has to come before the file is opened.
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600), 0);
    const QMap<QString, QByteArray> before = FolderFiles(m_folder->path());

    const Run run = RunCli(arguments, m_folder->path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QCOMPARE(FolderFiles(m_folder->path()), before);
    // The word "struct" is needed because the function stat() hides the type of the same name.
    struct stat pipe
    {
    };
    // The snapshots leave pipes out, so a pipe that was removed would not show in them. stat()
    // fails if it is gone, and the mode tells whether an ordinary file has taken its place.
    QCOMPARE(::stat(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), &pipe), 0);
    QVERIFY(S_ISFIFO(pipe.st_mode));
}

void TestCliHistoryFile::refusesTheTicketBooksPlaceBeforeItIsMade_data()
{
    QTest::addColumn<QStringList>("arguments"); // run with the data folder "data", which holds no book

    // The book does not exist yet, so neither the content nor the identity of a file can give it
    // away. Only the place itself can be compared.
    QTest::newRow("export to the book") << QStringList{QStringLiteral("export"), QStringLiteral("-o"),
                                                       QStringLiteral("data/Lumoria-Tickets.db")};
    QTest::newRow("export through a link to the book")
        << QStringList{QStringLiteral("export"), QStringLiteral("-o"), QStringLiteral("link")};
    QTest::newRow("slips to the book's backup")
        << QStringList{QStringLiteral("slips"), QStringLiteral("tickets.txt"), QStringLiteral("-o"),
                       QStringLiteral("data/Lumoria-Tickets.db.bak")};
}

// An output put where the book is made would leave a file no ticket can be stored in.
void TestCliHistoryFile::refusesTheTicketBooksPlaceBeforeItIsMade()
{
    QFETCH(QStringList, arguments);

    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("data")));
    // The link points to a file that does not exist. Writing through it would create the book's
    // file under another name.
    QVERIFY(QFile::link(path(QStringLiteral("data/Lumoria-Tickets.db")), path(QStringLiteral("link"))));
    writeFile(QStringLiteral("tickets.txt"), "ticket\t1 2 3 4 5\t6\n");
    // Moves the CLI's data folder into the temporary one. The default book is then looked for in
    // "data", and the user's own tickets are not touched.
    const test::EnvironmentVariables data{{QStringLiteral("LUMORIA_DATA_DIR"), path(QStringLiteral("data"))}};
    const test::EnvironmentVariables locale{{QStringLiteral("LC_ALL"), QStringLiteral("C")}};

    const Run run = RunCli(arguments, m_folder->path(), locale, data);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QStringLiteral("where the ticket book")), qPrintable(run.err));
    // QDir::System lists links that lead nowhere as well, so nothing at all may have been put in
    // the folder.
    QCOMPARE(QDir(path(QStringLiteral("data")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());

    // No --book is given, so the ticket goes to the default book in "data". That this works shows
    // the place was left free for it.
    const Run add =
        RunCli({QStringLiteral("tickets"), QStringLiteral("add"), QStringLiteral("1"), QStringLiteral("2"),
                QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                QStringLiteral("--date"), QStringLiteral("2024-01-12")},
               m_folder->path(), locale, data);
    QCOMPARE(add.exitCode, 0);
}

void TestCliHistoryFile::saysTheDiskIsFull_data()
{
    QTest::addColumn<QStringList>("arguments"); // the output is written in the folder "full"
    QTest::addColumn<QString>("fault");

    const QStringList exportArguments{QStringLiteral("export"), QStringLiteral("-o"),
                                      QStringLiteral("full/drawings.csv")};
    const QStringList slipsArguments{QStringLiteral("slips"), QStringLiteral("tickets.txt"),
                                     QStringLiteral("-o"), QStringLiteral("full/slips.pdf")};
    // The fault names are passed to the preloaded library in saysTheDiskIsFull(), which makes the
    // writes fail. No disk is really filled.
    QTest::newRow("export") << exportArguments << QStringLiteral("enospc-output");
    QTest::newRow("slips") << slipsArguments << QStringLiteral("enospc-output");
    // A disk that fills up during the write takes part of it without an error.
    QTest::newRow("export, the disk fills up") << exportArguments << QStringLiteral("enospc-partway");
    QTest::newRow("slips, the disk fills up") << slipsArguments << QStringLiteral("enospc-partway");
    // An export larger than Qt's write buffer is written past it, straight to the file.
    QTest::newRow("long export, the disk fills up")
        << QStringList{QStringLiteral("export"), QStringLiteral("--db"), QStringLiteral("long.mdb"),
                       QStringLiteral("-o"), QStringLiteral("full/drawings.csv")}
        << QStringLiteral("enospc-partway");
}

void TestCliHistoryFile::saysTheDiskIsFull()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, fault);

    writeFile(QStringLiteral("tickets.txt"), "ticket\t1 2 3 4 5\t6\n");
    QList<DrawingRecord> longHistory;
    // One Tuesday a week, 1000 drawings. Each takes 29 bytes as a line such as
    // "2024-01-02,10,20,30,40,50,11", so with the header the export is about 29 KB, more than the
    // 16 KB that Qt buffers. The two drawings of History would fit in the buffer and never take
    // the direct way.
    for (int week = 0; week < 1000; ++week)
        longHistory.append(Drawing(Tue1.addDays(7 * week), 10, 20, 30, 40, 50, 11));
    QCOMPARE(WriteHistoryFile(path(QStringLiteral("long.mdb")), longHistory), QString());
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("full")));
    // canonicalFilePath() gives an empty string for a path that does not exist, so the folder has
    // to be made first. Resolving it matters where the temporary folder is itself reached through
    // a link.
    const QString full = QFileInfo(path(QStringLiteral("full"))).canonicalFilePath();
    // LD_PRELOAD puts the library into the CLI process alone, so this test still writes its own
    // files normally. In a build with AddressSanitizer, a library loaded ahead of its runtime
    // stops the program at the start; verify_asan_link_order=0 turns that check off.
    const Run run = RunCli(arguments, m_folder->path(), {{QStringLiteral("LC_ALL"), QStringLiteral("C")}},
                           {{QStringLiteral("LD_PRELOAD"), QStringLiteral(BACKUP_FAULT_SHIM)},
                            {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0")},
                            {QStringLiteral("LUMORIA_BACKUP_FAULT"), fault},
                            {QStringLiteral("LUMORIA_FULL_FOLDER"), full}});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QStringLiteral("the disk is full")), qPrintable(run.err));
    // Hidden and system entries are listed too, so neither a partly written output nor a temporary
    // file beside it can go unnoticed.
    QCOMPARE(QDir(full).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
}

void TestCliHistoryFile::checks_data()
{
    QTest::addColumn<QList<DrawingRecord>>("drawings");
    QTest::addColumn<QString>("today");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");

    // On Tuesday 1/9 its drawing may not be held yet: nothing is behind.
    QTest::newRow("clean") << History << QStringLiteral("2024-01-09") << 0 << Lines("problems\t0\n");
    // Tuesday 1/9, Friday 1/12 and Tuesday 1/16 are held and not stored: no problem, the same exit status.
    QTest::newRow("behind") << History << QStringLiteral("2024-01-19") << 0
                            << Lines("behind\t3\t2024-01-09\t2024-01-16\nproblems\t0\n");
    // Rows 7 and 4 are the only ones for 1/5 and 1/9, and bad rows do not fill a date, so both
    // dates are missing as well. The row for 2099 does not count as the latest drawing: the
    // history is behind from 1/16, the drawing day after 1/12. The 7 problems are 2 missing, 1
    // duplicate, 2 bad rows, 1 wrong day and 1 future date; "behind" is not among them.
    QTest::newRow("every kind of problem, and behind")
        << QList<DrawingRecord>{Drawing(Tue1, 1, 2, 3, 4, 5, 6),
                                Drawing(Fri2, 1, 2, 3, 4, 5, 6),
                                Drawing(Fri2, 1, 2, 3, 4, 5, 7),
                                Drawing(Tue2, 1, 2, 3, 4, 60, 6),
                                Drawing(QDate(2024, 1, 10), 1, 2, 3, 4, 5, 6),
                                Drawing(QDate(2099, 1, 2), 1, 2, 3, 4, 5, 6),
                                Drawing(Fri1, 1, 1, 3, 4, 5, 6)}
        << QStringLiteral("2024-01-20") << 1
        << Lines("missing\t2024-01-05\nmissing\t2024-01-09\nduplicate\t2024-01-12\tconflicting\n"
                 "bad-row\t4\ta main number outside 1 to 56\nbad-row\t7\ta main number drawn twice\n"
                 "not-drawing-day\t2024-01-10\nfuture\t2099-01-02\nbehind\t2\t2024-01-16\t2024-01-19\n"
                 "problems\t7\n");
}

void TestCliHistoryFile::checks()
{
    QFETCH(QList<DrawingRecord>, drawings);
    QFETCH(QString, today);
    QFETCH(int, exitCode);
    QFETCH(QString, out);

    const QString database = path(QStringLiteral("checked.mdb"));
    QCOMPARE(WriteHistoryFile(database, drawings), QString());
    // --today fixes the date the history is judged by. Without it the "behind" line would change
    // with the day the test is run.
    const Run run =
        RunCli({QStringLiteral("check"), QStringLiteral("--db"), database, QStringLiteral("--today"), today},
               m_folder->path());
    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, exitCode);
    // Problems found are the result of the check and belong to standard output, so standard error
    // stays empty even with exit status 1.
    QCOMPARE(run.err, QString());

    // A date in another form is refused and not guessed at, with status 2 so that it cannot be
    // taken for a history with problems.
    const Run refused = RunCli({QStringLiteral("check"), QStringLiteral("--db"), database,
                                QStringLiteral("--today"), QStringLiteral("1/19/2024")},
                               m_folder->path());
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.err.contains(QStringLiteral("YYYY-MM-DD")), qPrintable(refused.err));
}

void TestCliHistoryFile::undoesAndRedoes()
{
    const Run added = RunCli({QStringLiteral("add"), QStringLiteral("2024-01-09"), QStringLiteral("10"),
                              QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                              QStringLiteral("50"), QStringLiteral("11")},
                             m_folder->path());
    QCOMPARE(added.exitCode, 0);
    // From here NY-Lumo.mdb holds three drawings and NY-Lumo.bak the two from before. The steps
    // below swap the two files and swap them back.
    const QMap<QString, QByteArray> afterAdd = FolderFiles(m_folder->path());

    const Run preview = RunCli({QStringLiteral("undo"), QStringLiteral("--dry-run")}, m_folder->path());
    QCOMPARE(preview.exitCode, 0);
    QCOMPARE(preview.out, Lines("remove\t2024-01-09\t10 20 30 40 50 LB 11\n"));
    QCOMPARE(FolderFiles(m_folder->path()), afterAdd);

    const Run undo = RunCli({QStringLiteral("undo")}, m_folder->path());
    QCOMPARE(undo.exitCode, 0);
    // The dry run must tell exactly what the undo then reports.
    QCOMPARE(undo.out, preview.out);
    QCOMPARE(rows(), History);
    // Undo swaps the two files byte for byte: the backup now holds the undone change. That is why
    // a second undo can bring it back.
    QCOMPARE(FileBytes(path(QStringLiteral("NY-Lumo.bak"))), afterAdd.value(QStringLiteral("NY-Lumo.mdb")));
    QCOMPARE(FileBytes(path(QStringLiteral("NY-Lumo.mdb"))), afterAdd.value(QStringLiteral("NY-Lumo.bak")));

    // There is no separate redo command. The same "undo" swaps the files again and now reports
    // "restore" where it said "remove".
    const Run redo = RunCli({QStringLiteral("undo")}, m_folder->path());
    QCOMPARE(redo.exitCode, 0);
    QCOMPARE(redo.out, Lines("restore\t2024-01-09\t10 20 30 40 50 LB 11\n"));
    // After two swaps both files are back to the bytes they had after the add, and nothing else is
    // left in the folder.
    QCOMPARE(FolderFiles(m_folder->path()), afterAdd);

    QVERIFY(QFile::remove(path(QStringLiteral("NY-Lumo.bak"))));
    const Run noBackup = RunCli({QStringLiteral("undo")}, m_folder->path());
    QCOMPARE(noBackup.exitCode, 2);
    QCOMPARE(noBackup.out, QString());
    QVERIFY2(noBackup.err.startsWith(QStringLiteral("There is no backup file")), qPrintable(noBackup.err));
}

// An undo killed between the two renames of its copies leaves the newer
// history in both files and the older one in a copy beside them: the dry run
// tells what the undo then does (tidy, and put the older one back), and
// changes nothing.
void TestCliHistoryFile::dryRunAfterAnUndoKilledBetweenItsRenames()
{
    const Run added = RunCli({QStringLiteral("add"), QStringLiteral("2024-01-09"), QStringLiteral("10"),
                              QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                              QStringLiteral("50"), QStringLiteral("11")},
                             m_folder->path());
    QCOMPARE(added.exitCode, 0);
    // The name has to look like one of undo's own copies, the history's name with ".undo-" and six
    // characters, or the command would not connect it with the history.
    const QString copy = path(QStringLiteral("NY-Lumo.mdb.undo-a1B2c3"));
    // The order matters: QFile::copy() refuses a target that exists, so the older history has to
    // leave NY-Lumo.bak before the newer one is copied there. Then both files hold three drawings
    // and the copy holds two.
    QVERIFY(QFile::rename(path(QStringLiteral("NY-Lumo.bak")), copy));
    QVERIFY(QFile::copy(path(QStringLiteral("NY-Lumo.mdb")), path(QStringLiteral("NY-Lumo.bak"))));
    const QMap<QString, QByteArray> killed = FolderFiles(m_folder->path());

    const Run preview = RunCli({QStringLiteral("undo"), QStringLiteral("--dry-run")}, m_folder->path());
    QCOMPARE(preview.exitCode, 0);
    QCOMPARE(preview.out, Lines("remove\t2024-01-09\t10 20 30 40 50 LB 11\n"));
    // The notice goes to standard error and names the copy, so the report on standard output is
    // the same as for an ordinary undo.
    QVERIFY2(preview.err.contains(QStringLiteral("was interrupted")) && preview.err.contains(copy),
             qPrintable(preview.err));
    QCOMPARE(FolderFiles(m_folder->path()), killed);

    const Run undo = RunCli({QStringLiteral("undo")}, m_folder->path());
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(undo.out, preview.out);
    QCOMPARE(rows(), History);
    // Once the older history is back in place the copy has served its purpose and must be gone.
    // Otherwise the next run would find an interrupted undo again.
    QVERIFY(!QFile::exists(copy));
}

// An import into another history backs that one up beside it, and the undo of
// NY-Lumo.mdb refuses a backup that holds another history.
void TestCliHistoryFile::keepsEachHistorysBackup()
{
    // Its numbers for Tue1 differ from those in History, so the two files cannot be taken for an
    // earlier and a later state of one history.
    QCOMPARE(WriteHistoryFile(path(QStringLiteral("other.mdb")), {Drawing(Tue1, 1, 2, 3, 4, 5, 6)}),
             QString());
    const QByteArray other = FileBytes(path(QStringLiteral("other.mdb")));
    const QString results = writeFile(QStringLiteral("results.csv"), "2024-01-09,10,20,30,40,50,11\n");

    const Run import =
        RunCli({QStringLiteral("import"), results, QStringLiteral("--db"), QStringLiteral("other.mdb")},
               m_folder->path());
    QCOMPARE(import.exitCode, 0);
    QCOMPARE(FileBytes(path(QStringLiteral("other.bak"))), other);
    // The backup is named after the file given with --db. One fixed name would have put this
    // backup beside the default history.
    QVERIFY(!QFile::exists(path(QStringLiteral("NY-Lumo.bak"))));

    // Puts the other history's backup in the place where the undo of NY-Lumo.mdb looks. Accepting
    // it would replace the default history with foreign drawings.
    QVERIFY(QFile::copy(path(QStringLiteral("other.bak")), path(QStringLiteral("NY-Lumo.bak"))));
    const QMap<QString, QByteArray> before = FolderFiles(m_folder->path());
    for (const QStringList& undo : {QStringList{QStringLiteral("undo")},
                                    QStringList{QStringLiteral("undo"), QStringLiteral("--dry-run")}}) {
        const Run run = RunCli(undo, m_folder->path());
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(QStringLiteral("is not the history file")), qPrintable(run.err));
        QCOMPARE(FolderFiles(m_folder->path()), before);
    }
}

// A history's backup replaces .mdb with .bak, or adds .bak to a name without .mdb, while a ticket
// book adds .bak to its whole name. NY-Lumo.mdb and NY-Lumo therefore both lead to NY-Lumo.bak,
// and a change to one would overwrite the backup of the other.
void TestCliHistoryFile::refusesToShareABackup_data()
{
    QTest::addColumn<QString>("other");         // a copy of the history under this name, when any
    QTest::addColumn<QStringList>("arguments"); // the change refused

    const QStringList ticket{QStringLiteral("tickets"),   QStringLiteral("add"), QStringLiteral("1"),
                             QStringLiteral("2"),         QStringLiteral("3"),   QStringLiteral("4"),
                             QStringLiteral("5"),         QStringLiteral("6"),   QStringLiteral("--date"),
                             QStringLiteral("2024-01-16")};
    const QStringList drawing{QStringLiteral("add"), QStringLiteral("2024-01-12"), QStringLiteral("11"),
                              QStringLiteral("21"),  QStringLiteral("31"),         QStringLiteral("41"),
                              QStringLiteral("51"),  QStringLiteral("12")};
    // The book would be backed up to ny-lumo.bak. It differs from NY-Lumo.bak in capitals only,
    // which some file systems treat as the same name. The book need not exist yet to be refused.
    QTest::newRow("a ticket book named as the history without .mdb")
        << QString() << ticket + QStringList{QStringLiteral("--book"), QStringLiteral("ny-lumo")};
    QTest::newRow("a history named without .mdb")
        << QStringLiteral("NY-Lumo")
        << drawing + QStringList{QStringLiteral("--db"), QStringLiteral("NY-Lumo")};
    // The same pair seen from the other side: here the change is to the default history, and the
    // file beside it is the reason to refuse.
    QTest::newRow("the history beside one named without .mdb") << QStringLiteral("NY-Lumo") << drawing;
    QTest::newRow("a history named in other capitals")
        << QStringLiteral("ny-lumo.mdb")
        << drawing + QStringList{QStringLiteral("--db"), QStringLiteral("ny-lumo.mdb")};
    QTest::newRow("a dry run of a history named without .mdb")
        << QStringLiteral("NY-Lumo")
        << QStringList{QStringLiteral("import"), QStringLiteral("results.csv"), QStringLiteral("--dry-run"),
                       QStringLiteral("--db"), QStringLiteral("NY-Lumo")};
}

void TestCliHistoryFile::refusesToShareABackup()
{
    QFETCH(QString, other);
    QFETCH(QStringList, arguments);

    const Run add = RunCli({QStringLiteral("add"), QStringLiteral("2024-01-09"), QStringLiteral("10"),
                            QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                            QStringLiteral("50"), QStringLiteral("11")},
                           m_folder->path());
    QCOMPARE(add.exitCode, 0);
    // A copy of the real history, because the file must be a database to have a claim on the
    // backup. sharesNoBackupWithAPlainFile() covers a file that is none.
    if (!other.isEmpty())
        QVERIFY(QFile::copy(path(QStringLiteral("NY-Lumo.mdb")), path(other)));
    writeFile(QStringLiteral("results.csv"), "2024-01-12,11,21,31,41,51,12\n");
    const QMap<QString, QByteArray> before = FolderFiles(m_folder->path());

    const Run run = RunCli(arguments, m_folder->path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QStringLiteral("would share the backup file")), qPrintable(run.err));
    QCOMPARE(FolderFiles(m_folder->path()), before);
    // The history's backup is still its own, so its change can be undone.
    const Run undo = RunCli({QStringLiteral("undo")}, m_folder->path());
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(rows(), History);
}

void TestCliHistoryFile::sharesNoBackupWithAPlainFile()
{
    // A note named as the history without .mdb is no file with a backup.
    const QString note = writeFile(QStringLiteral("NY-Lumo"), "my numbers\n");
    // The same name beside the history as in refusesToShareABackup_data(), but with plain text in
    // it. The change has to go through, which shows that the content decides and not the name
    // alone.
    const Run add = RunCli({QStringLiteral("add"), QStringLiteral("2024-01-09"), QStringLiteral("10"),
                            QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                            QStringLiteral("50"), QStringLiteral("11")},
                           m_folder->path());
    QCOMPARE(add.exitCode, 0);
    // The backup is read as a history: it holds the two drawings from before the add, so it was
    // made in spite of the note.
    QCOMPARE(rows(QStringLiteral("NY-Lumo.bak")), History);
    QCOMPARE(rows().size(), History.size() + 1);
    QCOMPARE(FileBytes(note), QByteArray("my numbers\n"));
}

void TestCliHistoryFile::refusesUsage_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("import without a file") << QStringList{QStringLiteral("import")};
    QTest::newRow("import of two files")
        << QStringList{QStringLiteral("import"), QStringLiteral("a.csv"), QStringLiteral("b.csv")};
    QTest::newRow("import of a missing file")
        << QStringList{QStringLiteral("import"), QStringLiteral("none.csv")};
    QTest::newRow("import of an empty file")
        << QStringList{QStringLiteral("import"), QStringLiteral("empty.csv")};
    QTest::newRow("import of a folder") << QStringList{QStringLiteral("import"), QStringLiteral(".")};
    QTest::newRow("import of a pipe") << QStringList{QStringLiteral("import"), QStringLiteral("pipe.csv")};
    QTest::newRow("export with an argument")
        << QStringList{QStringLiteral("export"), QStringLiteral("out.csv")};
    QTest::newRow("check with an argument") << QStringList{QStringLiteral("check"), QStringLiteral("now")};
    QTest::newRow("undo with an argument") << QStringList{QStringLiteral("undo"), QStringLiteral("2")};
    QTest::newRow("check of a missing history")
        << QStringList{QStringLiteral("check"), QStringLiteral("--db"), QStringLiteral("none.mdb")};
    // The unknown option has to be refused and not skipped. empty.csv exists, so the file is not
    // missing in this row.
    QTest::newRow("an unknown option")
        << QStringList{QStringLiteral("import"), QStringLiteral("--force"), QStringLiteral("empty.csv")};
}

void TestCliHistoryFile::refusesUsage()
{
    QFETCH(QStringList, arguments);

    // FolderFiles() keeps this file with no bytes, so even an empty file that disappeared would
    // show.
    writeFile(QStringLiteral("empty.csv"), QByteArray());
    // Opening a pipe to read would wait for a writer that never comes.
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.csv"))).constData(), 0600), 0);
    const QMap<QString, QByteArray> before = FolderFiles(m_folder->path());
    const Run run = RunCli(arguments, m_folder->path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY(!run.err.trimmed().isEmpty());
    // A file that cannot be imported is named.
    if (arguments.size() == 2 && arguments.constFirst() == QLatin1String("import"))
        QVERIFY2(run.err.contains(QLatin1Char('"') + arguments.at(1) + QLatin1Char('"')),
                 qPrintable(run.err));
    QCOMPARE(FolderFiles(m_folder->path()), before);
}

// The guiless main uses QCoreApplication, so the test needs no display. The .moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCliHistoryFile)
#include "test_cli_history_file.moc"
