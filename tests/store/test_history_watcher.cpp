// The notice that the history was changed by another program: appends,
// imports, undos, removal, a file renamed over it and writes into its WAL are
// told once; the program's own acknowledged writes and activity beside the
// file are not.
#include "store/HistoryStore.h"
#include "store/HistoryWatcher.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <optional>

using namespace lumo;

namespace {

// Long enough for the watcher's quiet time and the file system's events.
constexpr int NoticeWaitMs = 5000;
// How long nothing must be told where nothing is to be told.
constexpr int QuietWaitMs = 1000;

DrawingRecord Drawing(int day, int lumo)
{
    return DrawingRecord::lumoria(QDate(2024, 1, 2).addDays(day), 1, 2, 3, 4, 5, lumo);
}

// A history of one drawing, created the way the shipped one is (rollback journal).
void MakeHistory(const QString& path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        QVERIFY(
            query.exec(QStringLiteral("CREATE TABLE GameData (GameDate DATE, Ball1 SMALLINT, Ball2 SMALLINT, "
                                      "Ball3 SMALLINT, Ball4 SMALLINT, Ball5 SMALLINT, LumoBall SMALLINT)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO GameData VALUES ('2024-01-02', 1, 2, 3, 4, 5, 6)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
}

enum class Change
{
    Append,
    Import,
    Undo,
    Remove,
    RenameOver,
    WalWrite
};

} // namespace

class TestHistoryWatcher : public QObject
{
    Q_OBJECT

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_path;

    // Another program's store: its own object, its own connections.
    static Status appendElsewhere(const QString& path, int day)
    {
        return HistoryStore::forFile(path).AppendDrawing(Drawing(day, 7));
    }

private Q_SLOTS:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("NY-Lumo.mdb"));
        MakeHistory(m_path);
        if (QTest::currentTestFailed())
            return;
        // A change, so that there is a backup an undo can put back.
        QVERIFY2(appendElsewhere(m_path, 3), "the first append failed");
    }

    void noticesChangeElsewhere_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("append") << Change::Append;
        QTest::newRow("import") << Change::Import;
        QTest::newRow("undo") << Change::Undo;
        QTest::newRow("file removed") << Change::Remove;
        QTest::newRow("another file renamed over it") << Change::RenameOver;
        QTest::newRow("write into its WAL") << Change::WalWrite;
    }

    void noticesChangeElsewhere()
    {
        QFETCH(Change, change);
        // A history in WAL mode whose writer keeps its connection open: the
        // drawings it commits stay in "-wal", the file itself is not written.
        std::optional<QSqlDatabase> wal;
        if (change == Change::WalWrite) {
            wal = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wal"));
            wal->setDatabaseName(m_path);
            QVERIFY(wal->open());
            QSqlQuery query(*wal);
            QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
            // The WAL exists and holds a change before the watcher starts.
            QVERIFY(
                query.exec(QStringLiteral("INSERT INTO GameData VALUES ('2024-01-05', 1, 2, 3, 4, 5, 6)")));
        }
        const auto closeWal = qScopeGuard([&] {
            if (wal) {
                wal->close();
                wal.reset();
                QSqlDatabase::removeDatabase(QStringLiteral("wal"));
            }
        });

        HistoryWatcher watcher(m_path);
        QSignalSpy told(&watcher, &HistoryWatcher::changedElsewhere);
        const QString other = m_dir->filePath(QStringLiteral("other.mdb"));
        switch (change) {
        case Change::Append:
            QVERIFY(appendElsewhere(m_path, 7));
            break;
        case Change::Import:
            QVERIFY(HistoryStore::forFile(m_path).appendDrawings({Drawing(7, 8), Drawing(10, 9)}));
            break;
        case Change::Undo: {
            HistoryStore store = HistoryStore::forFile(m_path);
            QVERIFY2(store.restoreBackup(), "the undo failed");
            break;
        }
        case Change::Remove:
            QVERIFY(QFile::remove(m_path));
            break;
        case Change::RenameOver:
            QVERIFY(QFile::copy(m_path, other));
            QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(m_path).constData()) ==
                    0);
            break;
        case Change::WalWrite: {
            QSqlQuery query(*wal);
            QVERIFY(
                query.exec(QStringLiteral("INSERT INTO GameData VALUES ('2024-01-09', 1, 2, 3, 4, 5, 6)")));
            break;
        }
        }
        QVERIFY(told.wait(NoticeWaitMs));
        QCOMPARE(told.count(), 1);
    }

    void quietWhenNothingChanged()
    {
        HistoryWatcher watcher(m_path);
        QSignalSpy told(&watcher, &HistoryWatcher::changedElsewhere);
        // Reading the history and a file written beside it change nothing.
        HistoryStore reader = HistoryStore::forFile(m_path);
        QVERIFY(reader.ReadDrawings());
        QFile beside(m_dir->filePath(QStringLiteral("notes.txt")));
        QVERIFY(beside.open(QIODevice::WriteOnly));
        beside.write("beside the history");
        beside.close();
        QVERIFY(!told.wait(QuietWaitMs));
        QCOMPARE(told.count(), 0);
    }

    void quietAfterOwnWriteAcknowledged()
    {
        HistoryWatcher watcher(m_path);
        QSignalSpy told(&watcher, &HistoryWatcher::changedElsewhere);
        HistoryStore store = HistoryStore::forFile(m_path);
        QVERIFY(store.AppendDrawing(Drawing(7, 8)));
        watcher.acknowledge();
        QVERIFY(store.restoreBackup());
        watcher.acknowledge();
        QVERIFY(!told.wait(QuietWaitMs));
        QCOMPARE(told.count(), 0);
    }

    void toldOnceUntilAcknowledged()
    {
        HistoryWatcher watcher(m_path);
        QSignalSpy told(&watcher, &HistoryWatcher::changedElsewhere);
        QVERIFY(appendElsewhere(m_path, 7));
        QVERIFY(told.wait(NoticeWaitMs));
        // Further changes before the program has looked are the same news.
        QVERIFY(appendElsewhere(m_path, 10));
        QVERIFY(!told.wait(QuietWaitMs));
        QCOMPARE(told.count(), 1);
        watcher.acknowledge();
        QVERIFY(appendElsewhere(m_path, 14));
        QVERIFY(told.wait(NoticeWaitMs));
        QCOMPARE(told.count(), 2);
    }

    void followsTheFileAnUndoPutsInPlace()
    {
        HistoryWatcher watcher(m_path);
        QSignalSpy told(&watcher, &HistoryWatcher::changedElsewhere);
        {
            HistoryStore store = HistoryStore::forFile(m_path);
            QVERIFY(store.restoreBackup());
        }
        QVERIFY(told.wait(NoticeWaitMs));
        watcher.acknowledge();
        // The file that now bears the name is the one watched: a write into it
        // is told even when nothing else in the folder changes.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
            db.setDatabaseName(m_path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=MEMORY")));
            QVERIFY(
                query.exec(QStringLiteral("INSERT INTO GameData VALUES ('2024-01-09', 1, 2, 3, 4, 5, 6)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("direct"));
        QVERIFY(told.wait(NoticeWaitMs));
        QCOMPARE(told.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestHistoryWatcher)
#include "test_history_watcher.moc"
