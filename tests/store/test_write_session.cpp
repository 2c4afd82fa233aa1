// The write session on a file of another kind than the history (here a ticket
// book, table Tickets): it names the file by its kind's noun, tells a file of
// another kind by the kind's probe, backs the file up before a change and
// leaves the file as it was when the change is not committed.
#include "store/WriteSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;

namespace {

// Drives WriteSession through open, backUp, a change on its own connection and commit, and reads
// the results back over separate SQLite connections. The kind below supplies the noun used in the
// messages and the probe, a query that fails on a database without a Tickets table. One test goes
// through the whole order, one leaves out the commit, and a table of unsuitable files must already
// fail at open. All tests share one folder, so they keep apart by file name.
const StoredFileKind TicketBook{QStringLiteral("ticket book"),
                                QStringLiteral("SELECT count(*) FROM Tickets")};

// Runs statements on the file at path, which SQLite creates when missing.
void Run(const QString& path, const QStringList& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("run"));
        db.setDatabaseName(path);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        for (const QString& statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    // The block above ends first because Qt wants no QSqlDatabase or QSqlQuery still using a
    // connection when it is removed; the name can then be used again by the next call.
    QSqlDatabase::removeDatabase(QStringLiteral("run"));
}

// The numbers of the tickets in the book at path, in store order.
QStringList Tickets(const QString& path)
{
    // Errors are not reported: a file that cannot be read as a book gives an empty list, which
    // fails the callers' comparisons, as they all expect at least one ticket.
    QStringList tickets;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("read"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT Numbers FROM Tickets ORDER BY rowid"));
        while (query.next())
            tickets.append(query.value(0).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("read"));
    return tickets;
}

} // namespace

class TestWriteSession : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Each call needs a name not yet used in the folder, since CREATE TABLE fails on a file that
    // already has the table.
    QString makeBook(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        Run(path, {QStringLiteral("CREATE TABLE Tickets (Numbers TEXT)"),
                   QStringLiteral("INSERT INTO Tickets VALUES ('1 2 3 4 5 + 6')")});
        return path;
    }

    // The statement runs on the session's own connection, so that it belongs to the change which
    // the session commits or rolls back.
    static Status insert(WriteSession& session)
    {
        QSqlQuery query(session.db());
        if (!query.exec(QStringLiteral("INSERT INTO Tickets VALUES ('7 8 9 10 11 + 12')")))
            return Status::failure(query.lastError().text());
        return Status();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void backsUpThenCommits()
    {
        const QString path = makeBook(QStringLiteral("book.db"));
        WriteSession session(TicketBook, path, QStringLiteral("Nothing was changed."));
        QString notes;
        QVERIFY(session.open(true, &notes));
        QVERIFY(notes.isEmpty());
        QCOMPARE(session.backup(), m_dir.filePath(QStringLiteral("book.db.bak")));
        QVERIFY(session.canBackUp());
        // The backup must come before the insert, or it would hold both tickets instead of the
        // first alone.
        QVERIFY(session.backUp());
        QVERIFY(insert(session));
        QVERIFY(session.commit());
        // The session is still open here, but Tickets reads over another connection and so sees
        // only what was committed.
        QCOMPARE(Tickets(path),
                 QStringList({QStringLiteral("1 2 3 4 5 + 6"), QStringLiteral("7 8 9 10 11 + 12")}));
        // The backup is the book as it was before the change.
        QCOMPARE(Tickets(session.backup()), QStringList{QStringLiteral("1 2 3 4 5 + 6")});
    }

    void uncommittedChangeIsRolledBack()
    {
        const QString path = makeBook(QStringLiteral("rolled.db"));
        {
            // The block ends the session's life without a commit; the book is read only after
            // that, when the insert must be gone.
            WriteSession session(TicketBook, path, QString());
            QVERIFY(session.open(false, nullptr));
            QVERIFY(insert(session));
        }
        QCOMPARE(Tickets(path), QStringList{QStringLiteral("1 2 3 4 5 + 6")});
    }

    void refusesWhatIsNoBook_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QStringLiteral("missing.db")
                                 << QStringLiteral("The ticket book \"%1\" was not found.");
        QTest::newRow("folder") << QStringLiteral("folder.db")
                                << QStringLiteral(
                                       "\"%1\" is not a ticket book: it is a folder, a device or a "
                                       "pipe, not a regular file.");
        // This file is a sound SQLite database, so only the probe can tell it apart; the words in
        // brackets are SQLite's own error for the missing table.
        QTest::newRow("history file") << QStringLiteral("history.db")
                                      << QStringLiteral("\"%1\" is not a Lumoria ticket book (no such table: "
                                                        "Tickets).");
        QTest::newRow("no database") << QStringLiteral("text.db")
                                     << QStringLiteral("\"%1\" is not a Lumoria ticket book (not a SQLite "
                                                       "database).\nNothing was changed.");
    }

    void refusesWhatIsNoBook()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(name);
        // The row's name also chooses what is put at the path; missing.db matches none of these
        // cases, so nothing is created for it.
        if (name == QLatin1String("folder.db"))
            QVERIFY(QDir(m_dir.path()).mkdir(name));
        if (name == QLatin1String("history.db"))
            Run(path, {QStringLiteral("CREATE TABLE GameData (GameDate DATE)")});
        if (name == QLatin1String("text.db")) {
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write(QByteArray(4096, 'x'));
        }
        // A missing file and a folder cannot be opened for reading and give empty bytes, both here
        // and in the comparison after the attempt; for the other rows the whole content is
        // compared.
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        WriteSession session(TicketBook, path, QStringLiteral("Nothing was changed."));
        const Status opened = session.open(true, nullptr);
        QVERIFY(!opened);
        QCOMPARE(opened.error(), message.arg(QDir::toNativeSeparators(path)));
        QFile after(path);
        QCOMPARE(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), before);
        QCOMPARE(session.backup(), path + QStringLiteral(".bak"));
        // The backup's path is known even after a failed open, but no file may have been made
        // there, although open was called with true.
        QVERIFY(!QFileInfo::exists(session.backup()));
    }
};

QTEST_GUILESS_MAIN(TestWriteSession)
#include "test_write_session.moc"
