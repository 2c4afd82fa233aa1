// The results source kept in the history file: read back as written, changed
// through the write session with a backup, what a download leaves recorded
// without one, and the last download's bytes kept beside the history.
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "store/HistoryStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using namespace lumo::fixture;
using namespace lumo::testing;

// Each test, and each data row, starts from a new folder with a history of one drawing and no
// backup, made by init. The tests act through HistoryStore and then compare the bytes of the
// history and its backup, which shows not only what was stored but also whether a backup was made
// and at what moment. Snapshots must therefore be taken just before the call under test.
class TestResultsSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readsBackWhatWasKept_data();
    void readsBackWhatWasKept();
    void refusesAnAddressThatIsNoWebAddress();
    void recordsADownloadWithoutABackup();
    void keepsTheLastDownloadBesideTheHistory();

private:
    QString db() const { return QDir(m_folder->path()).filePath(QStringLiteral("NY-Lumo.mdb")); }
    QString backup() const { return QDir(m_folder->path()).filePath(QStringLiteral("NY-Lumo.bak")); }
    // Held by pointer so that init can put a new folder in its place; the old one is deleted with
    // its contents at that assignment.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestResultsSource::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QCOMPARE(WriteHistoryFile(db(), {Drawing("2026-12-15", 1, 2, 3, 4, 5, 6)}), QString());
}

void TestResultsSource::readsBackWhatWasKept_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("dateForm");
    QTest::addColumn<int>("format");
    QTest::newRow("found by the reader") << QString() << QString() << int(ResultsSource::Format::Auto);
    QTest::newRow("told") << QStringLiteral("date=Draw Date,mains=Winning Numbers,bonus=last")
                          << QStringLiteral("DD-Mon-YYYY") << int(ResultsSource::Format::Json);
    // Single quotes also delimit text in SQL, so this value comes back whole only if it is bound
    // or escaped when stored.
    QTest::newRow("a quote") << QStringLiteral("date='When',mains=1 2 3,bonus=4")
                             << QStringLiteral("M/D/YYYY") << int(ResultsSource::Format::Csv);
}

void TestResultsSource::readsBackWhatWasKept()
{
    QFETCH(QString, columns);
    QFETCH(QString, dateForm);
    QFETCH(int, format);
    HistoryStore store = HistoryStore::forFile(db());
    // A history without a source reads as an unset source, not as a failure; the result is
    // dereferenced without a check.
    QVERIFY(!store.readSource()->isSet()); // a history from before sources has none
    const QByteArray before = FileBytes(db());

    ResultsSource source;
    source.address = QStringLiteral("https://example.org/results?game=lumo");
    source.format = ResultsSource::Format(format);
    source.columns = columns;
    source.dateForm = dateForm;
    QVERIFY(store.setSource(source));
    QCOMPARE(*store.readSource(), source);
    // Equal bytes show that the copy was taken before the source was written into the history.
    QCOMPARE(FileBytes(backup()), before);
    QCOMPARE(store.ReadDrawings()->size(), 1);

    QVERIFY(store.setSource(ResultsSource()));
    QVERIFY(!store.readSource()->isSet());
    // Clearing the source is a change like any other: its backup replaced the first one and now
    // holds the source just cleared, so the backup can be opened as a history and read.
    QCOMPARE(*HistoryStore::forFile(backup()).readSource(), source);
}

void TestResultsSource::refusesAnAddressThatIsNoWebAddress()
{
    HistoryStore store = HistoryStore::forFile(db());
    const QByteArray before = FileBytes(db());
    ResultsSource source;
    source.address = QStringLiteral("file:///etc/passwd");
    const Status set = store.setSource(source);
    QVERIFY(!set);
    QVERIFY2(set.error().contains(QStringLiteral("not a web address")), qPrintable(set.error()));
    QCOMPARE(FileBytes(db()), before);
    // The refusal has to come before the backup step, or a rejected address would still replace
    // the user's last backup.
    QVERIFY(!QFile::exists(backup()));
}

void TestResultsSource::recordsADownloadWithoutABackup()
{
    HistoryStore store = HistoryStore::forFile(db());
    QVERIFY(!store.recordDownload("\"x\"", {}, QDateTime::currentDateTimeUtc())); // no source to record it in

    ResultsSource source;
    source.address = QStringLiteral("http://example.org/r.csv");
    QVERIFY(store.setSource(source));
    // Taken after setSource, which makes a backup itself; from here on the bytes must stay the
    // same.
    const QByteArray backupBefore = FileBytes(backup());
    const QDateTime when(QDate(2026, 12, 23), QTime(8, 30, 5), Qt::UTC);
    QVERIFY(store.recordDownload("\"v7\"", "Tue, 22 Dec 2026 23:00:00 GMT", when));
    const ResultsSource read = *store.readSource();
    QCOMPARE(read.etag, QByteArray("\"v7\""));
    QCOMPARE(read.lastModified, QByteArray("Tue, 22 Dec 2026 23:00:00 GMT"));
    QCOMPARE(read.lastDownload, when);
    QCOMPARE(read.address, source.address);
    QCOMPARE(FileBytes(backup()), backupBefore);
}

void TestResultsSource::keepsTheLastDownloadBesideTheHistory()
{
    HistoryStore store = HistoryStore::forFile(db());
    QCOMPARE(store.downloadPath(), db() + QStringLiteral(".download"));
    // The longer text goes first on purpose: writing 7 bytes over these 23 without cutting the
    // file would leave 16 old bytes at its end.
    QVERIFY(store.keepDownload("first, longer download\n"));
    QVERIFY(store.keepDownload("second\n"));
    QCOMPARE(FileBytes(store.downloadPath()), QByteArray("second\n"));
    // A count of two also rules out a backup and a visible temporary file left by either call.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files).size(), 2); // the history and its download
}

QTEST_GUILESS_MAIN(TestResultsSource)
#include "test_results_source.moc"
