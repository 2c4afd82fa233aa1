// lumoria-cli source and download, run as a separate process against a server
// of the test's own on 127.0.0.1: what each prints, its exit status, what it
// leaves in the history and beside it, and nothing changed where a download
// fails.
#include "CliRun.h"
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "TestHttpServer.h"
#include "store/HistoryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using namespace lumo::fixture;
using namespace lumo::testing;
using lumo::test::TestHttpServer;

namespace {

using Run = test::CliOutcome;

const QByteArray Feed = "Draw Date,Winning Numbers,Lumo Ball,Multiplier\r\n"
                        "12/15/2026,1 2 3 4 5,6,2\r\n"
                        "12/18/2026,7 8 9 10 11,12,3\r\n"
                        "12/22/2026,13 14 15 16 17,18,2\r\n";

// Maps each file name in the folder to its contents. Comparing two of these maps shows a file that
// appeared, vanished or changed, hidden ones included; subfolders are not looked at.
QMap<QString, QByteArray> FolderFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        files.insert(info.fileName(), FileBytes(info.filePath()));
    return files;
}

} // namespace

class TestCliDownload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void keepsSetsAndClearsTheSource();
    void refusesABadSource_data();
    void refusesABadSource();
    void downloadsChecksAndStores();
    void sendsBackWhatTheLastDownloadLeft();
    void changesNothingWhenTheDownloadFails_data();
    void changesNothingWhenTheDownloadFails();
    void refusesLinesAndStoresNothingWithoutSkipBad();
    void writesNothingOnADryRun();
    void saysWhenTheFeedEndsBeforeTheHistory();

private:
    QString path(const QString& name) const { return QDir(m_folder->path()).filePath(name); }
    QString db() const { return path(QStringLiteral("NY-Lumo.mdb")); }
    // Takes the arguments by value so that it can append --db to its own copy. Every command in
    // this class therefore works on the temporary history.
    Run cli(QStringList arguments) const
    {
        arguments << QStringLiteral("--db") << db();
        return test::RunCli(arguments, m_folder->path());
    }
    // Setting a source writes the history and makes a backup, so tests take their "before"
    // snapshot after this call. A failed check marks the test as failed but returns only from this
    // helper.
    void setSource(const QUrl& url)
    {
        const Run set = cli({QStringLiteral("source"), QStringLiteral("set"), url.toString()});
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
    }
    // Gives an empty list when the history can't be read, so a count expected to be 2 or 3 fails
    // instead of an error being dereferenced.
    QList<DrawingRecord> stored() const
    {
        const auto drawings = HistoryStore::forFile(db()).ReadDrawings();
        return drawings ? *drawings : QList<DrawingRecord>();
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    // Replaced in init along with the folder, so answers set and requests counted in one test
    // don't reach the next.
    std::unique_ptr<TestHttpServer> m_server;
};

void TestCliDownload::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // These are the first two rows of Feed. Changing them changes the added and present counts
    // expected throughout.
    QCOMPARE(WriteHistoryFile(
                 db(), {Drawing("2026-12-15", 1, 2, 3, 4, 5, 6), Drawing("2026-12-18", 7, 8, 9, 10, 11, 12)}),
             QString());
    m_server = std::make_unique<TestHttpServer>();
}

void TestCliDownload::keepsSetsAndClearsTheSource()
{
    const QByteArray original = FileBytes(db());
    QCOMPARE(cli({QStringLiteral("source")}).lines(), QStringList{QStringLiteral("source\tnone")});

    // The format is given in capitals and must come back in lower case. The two fields not given
    // on the command line are reported as auto.
    const Run set =
        cli({QStringLiteral("source"), QStringLiteral("set"), QStringLiteral("https://example.org/r.csv"),
             QStringLiteral("--format"), QStringLiteral("CSV")});
    QCOMPARE(set.exitCode, 0);
    const QStringList expected{QStringLiteral("source\thttps://example.org/r.csv\tcsv\tauto\tauto")};
    QCOMPARE(set.lines(), expected);
    QCOMPARE(cli({QStringLiteral("source")}).lines(), expected);
    // The backup is the history before the source was set, so undo takes it back.
    QCOMPARE(FileBytes(path(QStringLiteral("NY-Lumo.bak"))), original);
    // The source is kept in the history file itself, so storing it must leave the drawings alone.
    QCOMPARE(stored().size(), 2);

    const Run cleared = cli({QStringLiteral("source"), QStringLiteral("clear")});
    QCOMPARE(cleared.exitCode, 0);
    QCOMPARE(cleared.lines(), QStringList{QStringLiteral("source\tnone")});
    QCOMPARE(cli({QStringLiteral("source")}).lines(), QStringList{QStringLiteral("source\tnone")});
    // The backup is the history with its source, before the clear.
    QCOMPARE(HistoryStore::forFile(path(QStringLiteral("NY-Lumo.bak"))).readSource()->address,
             QStringLiteral("https://example.org/r.csv"));

    // Undo puts the source back, and undoing again clears it again.
    const Run undone = cli({QStringLiteral("undo")});
    QCOMPARE(undone.exitCode, 0);
    QCOMPARE(undone.lines(), QStringList{QStringLiteral("restore-source\thttps://example.org/r.csv")});
    QCOMPARE(cli({QStringLiteral("source")}).lines(), expected);
    // Undo swaps the history with its backup rather than using the backup up, so a second undo
    // returns to the cleared source.
    const Run redone = cli({QStringLiteral("undo")});
    QCOMPARE(redone.lines(), QStringList{QStringLiteral("restore-source\tnone")});
    QCOMPARE(cli({QStringLiteral("source")}).lines(), QStringList{QStringLiteral("source\tnone")});
    QCOMPARE(stored().size(), 2);
}

// The messages are fragments, looked for anywhere in the error text. The first three rows give a
// bad value to a well-formed command; the last two are not a form the command takes and get its
// usage text.
void TestCliDownload::refusesABadSource_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("a file") << QStringList{QStringLiteral("set"), QStringLiteral("file:///etc/passwd")}
                            << QStringLiteral("is not a web address");
    QTest::newRow("no host") << QStringList{QStringLiteral("set"), QStringLiteral("http://")}
                             << QStringLiteral("is not a web address");
    QTest::newRow("a format") << QStringList{QStringLiteral("set"), QStringLiteral("https://example.org/"),
                                             QStringLiteral("--format"), QStringLiteral("xml")}
                              << QStringLiteral("is not a format");
    QTest::newRow("no address") << QStringList{QStringLiteral("set")} << QStringLiteral("source takes");
    QTest::newRow("a word") << QStringList{QStringLiteral("remove")} << QStringLiteral("source takes");
}

void TestCliDownload::refusesABadSource()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const auto before = FolderFiles(m_folder->path());
    const Run run = cli(QStringList{QStringLiteral("source")} + arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // The whole folder is compared, so a backup left by a refused command would fail the test as
    // well as a changed history.
    QCOMPARE(FolderFiles(m_folder->path()), before);
}

void TestCliDownload::downloadsChecksAndStores()
{
    m_server->setAnswer(QStringLiteral("/feed.csv"), TestHttpServer::reply(200, Feed, "ETag: \"a1\"\r\n"));
    setSource(m_server->url(QStringLiteral("/feed.csv")));
    // Taken after the source is set and before the download, because this is the state the
    // download's backup must hold. A copy from before setSource would lack the source and never
    // match.
    const QByteArray withSource = FileBytes(db());

    const Run run = cli({QStringLiteral("download")});
    QCOMPARE(run.exitCode, 0);
    // The fetched line carries the body's size in bytes and the HTTP status. Of the three rows,
    // 12/22 is added and 12/15 and 12/18 are already present.
    QCOMPARE(run.lines(),
             (QStringList{QStringLiteral("fetched\t%1\t200").arg(Feed.size()), QStringLiteral("added\t1"),
                          QStringLiteral("present\t2"), QStringLiteral("refused\t0")}));
    QCOMPARE(stored().size(), 3);
    QCOMPARE(stored().constLast(), Drawing("2026-12-22", 13, 14, 15, 16, 17, 18));
    // The answer's body is kept unchanged beside the history, under the database's full name with
    // .download added.
    QCOMPARE(FileBytes(db() + QStringLiteral(".download")), Feed);
    // The backup is the history before the download: an undo takes it back.
    QCOMPARE(FileBytes(path(QStringLiteral("NY-Lumo.bak"))), withSource);

    // Within the hour nothing is asked of the server, unless asked again.
    const qsizetype asked = m_server->requests().size();
    const Run again = cli({QStringLiteral("download")});
    QCOMPARE(again.exitCode, 0);
    // There is no fetched line this time, because no request was made; the unchanged request count
    // below confirms it.
    QCOMPARE(again.lines(), QStringList{QStringLiteral("added\t0")});
    QVERIFY2(again.err.contains(QStringLiteral("less than an hour ago")), qPrintable(again.err));
    QCOMPARE(m_server->requests().size(), asked);

    // The second download stored nothing and so must not have replaced the backup. Undo still goes
    // from three drawings back to two.
    QCOMPARE(cli({QStringLiteral("undo")}).exitCode, 0);
    QCOMPARE(stored().size(), 2);
}

void TestCliDownload::sendsBackWhatTheLastDownloadLeft()
{
    m_server->setAnswer(
        QStringLiteral("/feed.csv"),
        TestHttpServer::reply(200, Feed, "ETag: \"a1\"\r\nLast-Modified: Tue, 22 Dec 2026 23:00:00 GMT\r\n"));
    setSource(m_server->url(QStringLiteral("/feed.csv")));
    QCOMPARE(cli({QStringLiteral("download")}).exitCode, 0);
    const QByteArray backup = FileBytes(path(QStringLiteral("NY-Lumo.bak")));

    // A 304 answer has no body: the server says its copy is the one described by the headers the
    // client sent.
    m_server->setAnswer(QStringLiteral("/feed.csv"), TestHttpServer::reply(304, {}, {}, {}));
    // --force gets past the one-hour wait, which would otherwise end this run before any request.
    const Run run = cli({QStringLiteral("download"), QStringLiteral("--force")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines(), (QStringList{QStringLiteral("fetched\t0\t304"), QStringLiteral("added\t0")}));
    QVERIFY2(run.err.contains(QStringLiteral("Nothing new")), qPrintable(run.err));
    // The latest request as the server received it. Both validators from the first answer must
    // come back unaltered, the quotes around the ETag included.
    const QByteArray sent = m_server->requests().constLast();
    QVERIFY2(sent.contains("If-None-Match: \"a1\""), sent.constData());
    QVERIFY2(sent.contains("If-Modified-Since: Tue, 22 Dec 2026 23:00:00 GMT"), sent.constData());
    QCOMPARE(stored().size(), 3);
    // Nothing new makes no backup, so undo still takes back the download.
    QCOMPARE(FileBytes(path(QStringLiteral("NY-Lumo.bak"))), backup);
    // The empty 304 answer must not overwrite the kept copy of the last full one.
    QCOMPARE(FileBytes(db() + QStringLiteral(".download")), Feed);
}

// Each row holds a raw answer, so it can also be one that reply() would not build. When never is
// true the server sends nothing, and the bytes are left empty.
void TestCliDownload::changesNothingWhenTheDownloadFails_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("never");
    QTest::addColumn<QString>("message");
    QTest::newRow("404") << TestHttpServer::reply(404, "no", {}, "text/plain").bytes << false
                         << QStringLiteral("There is nothing at");
    // The status is 200, so the page has to be recognised by its type or content and not by an
    // HTTP error.
    QTest::newRow("web page") << TestHttpServer::reply(
                                     200, "<!DOCTYPE html><html><body>Results</body></html>", {}, "text/html")
                                     .bytes
                              << false << QStringLiteral("the address gave a web page, not a results file");
    QTest::newRow("empty") << TestHttpServer::reply(200, {}).bytes << false
                           << QStringLiteral("an empty answer");
    QTest::newRow("redirect to file")
        << TestHttpServer::reply(302, {}, "Location: file:///etc/passwd\r\n").bytes << false
        << QStringLiteral("not an http or https address");
    // The header promises 900 bytes but Feed has only 135 before the connection closes. The rows
    // that did arrive are complete and readable, yet none may be stored.
    QTest::newRow("short body")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 900\r\nConnection: close\r\n\r\n") + Feed << false
        << QStringLiteral("stopped short");
    QTest::newRow("no answer") << QByteArray() << true << QStringLiteral("timed out");
}

void TestCliDownload::changesNothingWhenTheDownloadFails()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, never);
    QFETCH(QString, message);
    m_server->setAnswer(QStringLiteral("/feed.csv"), {bytes, never});
    setSource(m_server->url(QStringLiteral("/feed.csv")));
    // setSource has already written the history and its backup, so both are part of the snapshot
    // and must survive the failure unchanged.
    auto before = FolderFiles(m_folder->path());
    before.remove(QStringLiteral("NY-Lumo.mdb.download")); // kept to show what the site sent

    // The one-second limit keeps the row without an answer short.
    const Run run = cli({QStringLiteral("download"), QStringLiteral("--timeout"), QStringLiteral("1")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Whatever the failure, the message must name the host that was asked.
    QVERIFY2(run.err.contains(QStringLiteral("127.0.0.1")), qPrintable(run.err));
    auto after = FolderFiles(m_folder->path());
    after.remove(QStringLiteral("NY-Lumo.mdb.download"));
    QCOMPARE(after, before);
    QVERIFY(!run.out.contains(QStringLiteral("added")));
}

void TestCliDownload::refusesLinesAndStoresNothingWithoutSkipBad()
{
    // The main numbers 1 1 2 3 4 contain a duplicate, so this row is refused while the three
    // before it are good.
    const QByteArray feed = Feed + "12/25/2026,1 1 2 3 4,5,2\r\n";
    m_server->setAnswer(QStringLiteral("/feed.csv"), TestHttpServer::reply(200, feed));
    setSource(m_server->url(QStringLiteral("/feed.csv")));
    const auto before = FolderFiles(m_folder->path());

    const Run refused = cli({QStringLiteral("download")});
    // Refused lines give status 1, unlike the status 2 of a download that failed. The counts still
    // say added 1, although without --skip-bad nothing is written.
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.lines().mid(0, 4),
             (QStringList{QStringLiteral("fetched\t%1\t200").arg(feed.size()), QStringLiteral("added\t1"),
                          QStringLiteral("present\t2"), QStringLiteral("refused\t1")}));
    QVERIFY(refused.lines().value(4).startsWith(QStringLiteral("line\t5\t")));
    auto after = FolderFiles(m_folder->path());
    // take() returns the kept answer and removes it from the map, so the next comparison covers
    // the rest of the folder.
    QCOMPARE(after.take(QStringLiteral("NY-Lumo.mdb.download")), feed);
    QCOMPARE(after, before);

    // This runs without --force and must still store the good row, so the refused download may not
    // start the one-hour wait.
    const Run skipped = cli({QStringLiteral("download"), QStringLiteral("--skip-bad")});
    QCOMPARE(skipped.exitCode, 0);
    QCOMPARE(stored().size(), 3);
}

void TestCliDownload::writesNothingOnADryRun()
{
    m_server->setAnswer(QStringLiteral("/feed.csv"), TestHttpServer::reply(200, Feed));
    setSource(m_server->url(QStringLiteral("/feed.csv")));
    const auto before = FolderFiles(m_folder->path());
    const Run run = cli({QStringLiteral("download"), QStringLiteral("--dry-run")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.lines().contains(QStringLiteral("added\t1")));
    // A dry run leaves even less than a failed download: not even the .download copy may appear.
    QCOMPARE(FolderFiles(m_folder->path()), before);
    // Nor is the hour's rule started by a dry run.
    QCOMPARE(cli({QStringLiteral("download")}).lines().value(1), QStringLiteral("added\t1"));
}

void TestCliDownload::saysWhenTheFeedEndsBeforeTheHistory()
{
    // A feed cut to its first page: the history goes on after its last row.
    m_server->setAnswer(
        QStringLiteral("/feed.csv"),
        TestHttpServer::reply(200, "Draw Date,Winning Numbers,Lumo Ball\r\n12/11/2026,1 2 3 4 5,6\r\n"));
    setSource(m_server->url(QStringLiteral("/feed.csv")));
    // The feed's only row, 12/11, is older than both stored drawings, which run from 12/15 to
    // 12/18. The command succeeds but warns about the gap on standard error.
    const Run cut = cli({QStringLiteral("download")});
    QCOMPARE(cut.exitCode, 0);
    QVERIFY2(cut.err.contains(QStringLiteral("ends before the history does")), qPrintable(cut.err));

    m_server->setAnswer(
        QStringLiteral("/feed.csv"),
        TestHttpServer::reply(200, "Draw Date,Winning Numbers,Lumo Ball\r\n12/15/2026,1 2 3 4 5,6\r\n"));
    // The feed now holds 12/15, which is already stored, while the history runs on to 12/18.
    // Nothing is added and a different note is given. --force is needed because the run just
    // before counts as a recent download.
    const Run old = cli({QStringLiteral("download"), QStringLiteral("--force")});
    QCOMPARE(old.exitCode, 0);
    QVERIFY(old.lines().contains(QStringLiteral("added\t0")));
    QVERIFY2(old.err.contains(QStringLiteral("nothing newer than the history")), qPrintable(old.err));
}

QTEST_GUILESS_MAIN(TestCliDownload)
#include "test_cli_download.moc"
