// Which files an output of the program may replace: never a database under any
// name or link, nor a file that belongs to one beside it, nor anything that is
// not a regular file; any other file, and a new one, may be written.
#include "HistoryFileChecks.h"
#include "HistoryFixture.h"
#include "store/OutputTarget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumo;

// A table test over one folder that all rows share. initTestCase fills it once with databases,
// links, a pipe and plain files; checks_data pairs a target with a phrase of the expected refusal,
// and checks passes the target to CheckOutputTarget and compares the answer. A row about an
// existing file needs that file made in initTestCase first.
class TestOutputTarget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void checks_data();
    void checks();

private:
    QString path(const QString& name) const { return QDir(m_folder.path()).filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QTemporaryDir m_folder;
};

void TestOutputTarget::initTestCase()
{
    QVERIFY(m_folder.isValid());
    for (const char* name : {"NY-Lumo.mdb", "other.mdb", "club.db", "club.db.bak", "tickets.csv"})
        QCOMPARE(fixture::WriteHistoryFile(path(QString::fromLatin1(name))), QString());
    QVERIFY(QFile::link(path(QStringLiteral("NY-Lumo.mdb")), path(QStringLiteral("history-link.pdf"))));
    // The link's target is relative, so it is resolved from the link's own folder, where no
    // NY-Lumo.bak exists: a check that only asked whether a file is there would take this link for
    // a new one.
    QVERIFY(QFile::link(QStringLiteral("NY-Lumo.bak"), path(QStringLiteral("backup-link.pdf"))));
    // A hard link has no target to follow: hard.csv is a second name of the very file other.mdb,
    // and nothing in that name hints at a database.
    QCOMPARE(::link(QFile::encodeName(path(QStringLiteral("other.mdb"))).constData(),
                    QFile::encodeName(path(QStringLiteral("hard.csv"))).constData()),
             0);
    // A rollback journal left by an interrupted write, under a name of its own.
    writeFile(QStringLiteral("leftover.tmp"), testing::JournalMagic);
    // The notes.bak row needs this file: without its ending that name gives notes, which exists
    // but is no database, so the ending alone must not lead to a refusal.
    writeFile(QStringLiteral("notes"), "a text, no database\n");
    writeFile(QStringLiteral("old.csv"), "date,ball1\n");
    // Opening a pipe for reading waits for a writer, so a check that read the content before
    // looking at the kind of file would hang here.
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600), 0);
    QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("folder")));
}

void TestOutputTarget::checks_data()
{
    QTest::addColumn<QString>("target"); // in the folder unless absolute
    QTest::addColumn<QString>("said");   // part of the refusal; empty when the target may be written

    const QString database = QStringLiteral("is a database");
    const QString belongs = QStringLiteral("belongs to the database");
    QTest::newRow("the history") << QStringLiteral("NY-Lumo.mdb") << database;
    QTest::newRow("another history") << QStringLiteral("other.mdb") << database;
    QTest::newRow("a book") << QStringLiteral("club.db") << database;
    // initTestCase made this backup as a real database, so the refusal goes by its content and not
    // by the book beside it.
    QTest::newRow("a book's backup") << QStringLiteral("club.db.bak") << database;
    QTest::newRow("a database named as text") << QStringLiteral("tickets.csv") << database;
    QTest::newRow("a link to the history") << QStringLiteral("history-link.pdf") << database;
    QTest::newRow("a hard link to a history") << QStringLiteral("hard.csv") << database;
    QTest::newRow("a journal by its content") << QStringLiteral("leftover.tmp") << QStringLiteral("journal");
    QTest::newRow("the history's backup, not made yet") << QStringLiteral("NY-Lumo.bak") << belongs;
    // The file made is other.mdb in small letters, so the match with its backup's name has to
    // ignore case even where the file system does not.
    QTest::newRow("another history's backup in capitals") << QStringLiteral("OTHER.BAK") << belongs;
    QTest::newRow("a link to the history's backup, not made yet")
        << QStringLiteral("backup-link.pdf") << belongs;
    QTest::newRow("a book's write-ahead log, not made yet") << QStringLiteral("club.db-wal") << belongs;
    QTest::newRow("a pipe") << QStringLiteral("pipe") << QStringLiteral("not a regular file");
    QTest::newRow("a device") << QStringLiteral("/dev/null") << QStringLiteral("not a regular file");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("is a folder");

    QTest::newRow("a new file") << QStringLiteral("new.csv") << QString();
    QTest::newRow("a text file") << QStringLiteral("old.csv") << QString();
    QTest::newRow("a backup's name beside no database") << QStringLiteral("notes.bak") << QString();
    QTest::newRow("a new file in a folder") << QStringLiteral("folder/slips.pdf") << QString();
}

void TestOutputTarget::checks()
{
    QFETCH(QString, target);
    QFETCH(QString, said);

    const QString full = QDir::isAbsolutePath(target) ? target : path(target);
    const Status checked = CheckOutputTarget(full);
    if (said.isEmpty()) {
        QVERIFY2(checked, qPrintable(checked.error()));
        return;
    }
    QVERIFY(!checked);
    QVERIFY2(checked.error().contains(said), qPrintable(checked.error()));
    // The refusal must name the path as it was asked for: for history-link.pdf that is the link,
    // not the database it leads to.
    QVERIFY2(checked.error().contains(QDir::toNativeSeparators(full)), qPrintable(checked.error()));
}

QTEST_GUILESS_MAIN(TestOutputTarget)
#include "test_output_target.moc"
