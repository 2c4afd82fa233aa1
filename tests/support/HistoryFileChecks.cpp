/*
 * Lets a test judge a history file from outside the running program and make one unwritable for a
 * while. The rows are read through the program's own HistoryStore, while the integrity check opens
 * the file on a separate SQLite connection. ReadOnlyFile changes the file on construction and
 * restores it on destruction, and holds() tells whether the protection took effect.
 */
#include "HistoryFileChecks.h"

#include "store/HistoryStore.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace lumo::testing {

namespace {

QString uniqueConnectionName()
{
    static int counter = 0;
    return QStringLiteral("history-check-%1").arg(++counter);
}

} // namespace

QList<DrawingRecord> ReadHistoryRows(const QString& path, QString* error)
{
    HistoryStore store = HistoryStore::forFile(path);
    const auto rows = store.ReadDrawings();
    if (!rows) {
        *error = rows.error();
        return {};
    }
    return *rows;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString IntegrityCheck(const QString& path)
{
    // SQLite creates a missing database when it opens one, and the new empty file would pass the
    // check.
    if (!QFile::exists(path))
        return QStringLiteral("missing: ") + path;
    const QString name = uniqueConnectionName();
    // The inner block ends the life of db and query before removeDatabase, which needs the
    // connection to be out of use.
    QStringList findings;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            findings << db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA integrity_check")))
                findings << query.lastError().text();
            while (query.next())
                findings << query.value(0).toString();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return findings.join(QLatin1Char('\n'));
}

ReadOnlyFile::ReadOnlyFile(QString path) : m_path(std::move(path))
{
    // Any result but 0, including chattr failing to start, leaves m_immutable false and the
    // permission bits as the only protection.
    m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
    m_permissions = QFile::permissions(m_path);
    QFile::setPermissions(m_path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup |
                                                    QFile::WriteOther));
}

ReadOnlyFile::~ReadOnlyFile()
{
    // The immutable flag has to go first, since permissions cannot be changed while it is set.
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    QFile::setPermissions(m_path, m_permissions);
}

bool ReadOnlyFile::holds() const
{
    // ReadWrite does not truncate, so a successful try leaves the content as it was.
    QFile file(m_path);
    return !file.open(QIODevice::ReadWrite);
}

} // namespace lumo::testing
