/*
 * Builds a new, empty SQLite history in a temporary file beside its destination and renames it
 * into place once the tables are committed. The rules and the free name are checked first; a
 * connection used only for this file then creates the tables, and it is closed and unregistered
 * before the rename. Inside, a failure travels as text, empty for success, and is wrapped into the
 * returned Status at the end.
 */
#include "NewHistory.h"

#include "SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

namespace lumo {

namespace {

QString CreateTables(QSqlDatabase& db, const RuleEra& era)
{
    const GameRules& rules = era.rules;
    // For five main numbers and one bonus this gives GameDate, Ball1 to Ball5 and LumoBall; a
    // second bonus adds Bonus2.
    QStringList columns{QStringLiteral("GameDate DATE NOT NULL")};
    for (int k = 1; k <= rules.mainCount; ++k)
        columns << QStringLiteral("Ball%1 SMALLINT").arg(k);
    // Lumoria's column list is the general one for a game of five and one.
    for (int k = 1; k <= rules.bonusCount; ++k)
        columns << (k == 1 ? QStringLiteral("LumoBall SMALLINT") : QStringLiteral("Bonus%1 SMALLINT").arg(k));
    QSqlQuery query(db);
    // The journal mode comes first because SQLite does not change it while a transaction is open.
    // The && chain stops at the first step that fails.
    bool ok =
        query.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && db.transaction() &&
        query.exec(QStringLiteral("CREATE TABLE GameData (%1)").arg(columns.join(QStringLiteral(", "))));
    // The rules table is left out only when both hold: the rules are Lumoria's and the era has no
    // first date. Lumoria's rules from a given date still get a row, and so do other rules without
    // a date.
    if (ok && !(rules.isLumoria() && !era.from.isValid())) {
        ok =
            query.exec(QStringLiteral("CREATE TABLE GameRules (FirstDate TEXT, Game TEXT NOT NULL, Days TEXT "
                                      "NOT NULL, GameName TEXT NOT NULL, BonusName TEXT NOT NULL)")) &&
            query.prepare(QStringLiteral("INSERT INTO GameRules (FirstDate, Game, Days, GameName, BonusName) "
                                         "VALUES (?, ?, ?, ?, ?)"));
        if (ok) {
            // A null QVariant binds SQL NULL, which stands for no first date; FirstDate is the one
            // column here that accepts it.
            query.addBindValue(era.from.isValid() ? QVariant(era.from.toString(Qt::ISODate))
                                                  : QVariant(QMetaType(QMetaType::QString)));
            query.addBindValue(GameSpecText(rules));
            query.addBindValue(DrawDaysText(rules.drawDays));
            query.addBindValue(rules.gameName);
            query.addBindValue(rules.bonusName);
            ok = query.exec();
        }
    }
    const QString failure = ok ? QString() : query.lastError().text();
    // Resets the statement, so that it is no longer active when the transaction is committed or
    // rolled back.
    query.finish();
    if (ok && !db.commit())
        return db.lastError().text();
    if (!ok)
        db.rollback();
    return failure;
}

} // namespace

Status createHistoryFile(const QString& path, const RuleEra& era)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (const QString problem = RulesProblem(era.rules); !problem.isEmpty())
        return Status::failure(QStringLiteral("The history \"%1\" was not made: %2").arg(shown, problem));
    const QFileInfo target(path);
    // exists() follows links and is false for a link whose target is gone, so the link itself is
    // tested too.
    if (target.exists() || target.isSymLink())
        return Status::failure(
            QStringLiteral("The history \"%1\" was not made: a file of that name is there already")
                .arg(shown));
    // Made whole beside its place and then named, so that no half-made history is ever seen there.
    QTemporaryFile made(target.absolutePath() + QStringLiteral("/.%1.XXXXXX").arg(target.fileName()));
    if (!made.open())
        return Status::failure(
            QStringLiteral("The history \"%1\" was not made: %2").arg(shown, made.errorString()));
    // Closing keeps the file and its name. SQLite then opens it by name and takes a file of zero
    // length as a new, empty database.
    made.close();
    QString failure;
    {
        const QString name = nextConnectionName("new history");
        {
            // This handle lives in a block of its own because removeDatabase() needs every handle
            // and query of the connection to be gone first.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(made.fileName());
            failure = db.open() ? CreateTables(db, era) : db.lastError().text();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    // A temporary file is the owner's alone; a history is read as any file the user makes.
    QFile::setPermissions(made.fileName(), QFileDevice::ReadUser | QFileDevice::WriteUser |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // QFile::rename does not overwrite, so a file that took the name since the check above makes
    // this fail instead of being replaced.
    if (failure.isEmpty() && !QFile::rename(made.fileName(), target.absoluteFilePath()))
        failure = QStringLiteral("it could not be put in place");
    if (!failure.isEmpty())
        return Status::failure(QStringLiteral("The history \"%1\" was not made: %2").arg(shown, failure));
    // The object still remembers the temporary name, so its destructor must not try to remove that
    // any more. On the failure returns above auto-removal is still on, and it deletes the
    // temporary file.
    made.setAutoRemove(false);
    return {};
}

} // namespace lumo
