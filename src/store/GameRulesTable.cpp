/*
 * Turns a game's eras into the tables and columns of a history file and back. Reading goes from
 * the rows of GameRules through GameEras to a DrawingLayout, whose counts then decide which
 * GameData columns the drawings are read from and written to. Writing derives the layout from the
 * new eras, builds SQL as text and, for an existing file, runs it on the caller's connection. All
 * paths share the same column-name helpers and the same rule for stored eras, so a table made here
 * matches the layout computed when it is read.
 */
#include "GameRulesTable.h"

#include <QDir>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace lumo {

namespace {

QString mainColumnName(int index)
{
    return QStringLiteral("Ball%1").arg(index + 1);
}

// Makes an SQL string literal by doubling each quote inside the text: Pick'n becomes 'Pick''n'.
// Texts placed in an INSERT go through here because the statements are run as plain text, without
// bound values.
QString sqlText(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

Expected<GameEras> erasFailure(const QString& path, const QString& reason)
{
    return Expected<GameEras>::failure(
        QStringLiteral("The history file \"%1\" keeps rules that cannot be read: %2")
            .arg(QDir::toNativeSeparators(path), reason));
}

QString insertEra(const RuleEra& era)
{
    // The five texts go into a single arg call, which replaces all places in one pass; with
    // chained calls a game name containing "%1" would itself be filled in. An era without a first
    // date is written as a bare NULL, which readGameEras accepts for the first era.
    return QStringLiteral("INSERT INTO GameRules (FirstDate, Game, Days, GameName, BonusName) "
                          "VALUES (%1, %2, %3, %4, %5)")
        .arg(era.from.isValid() ? sqlText(era.from.toString(Qt::ISODate)) : QStringLiteral("NULL"),
             sqlText(GameShapeText(era.rules)), sqlText(DrawDaysText(era.rules.drawDays)),
             sqlText(era.rules.gameName), sqlText(era.rules.bonusName));
}

const QString CreateRulesTable = QStringLiteral(
    "CREATE TABLE GameRules (FirstDate TEXT, Game TEXT NOT NULL, Days TEXT NOT NULL, GameName TEXT NOT NULL, "
    "BonusName TEXT NOT NULL)");

} // namespace

QString BonusColumnName(int index)
{
    return index == 0 ? QStringLiteral("LumoBall") : QStringLiteral("Bonus%1").arg(index + 1);
}

DrawingLayout DrawingLayout::of(const GameEras& eras)
{
    if (!eras.stored())
        return DrawingLayout();
    // The maxima start at 0 and the minima at the largest counts allowed, so the first era sets
    // all four. Eras drawing 5+1 and 4+2 numbers give mains 5, bonus 2, requiredMains 4 and
    // requiredBonus 1.
    DrawingLayout layout{0, 0, MaxMainCount, MaxBonusCount};
    for (const RuleEra& era : eras.eras()) {
        layout.mains = std::max(layout.mains, era.rules.mainCount);
        layout.bonus = std::max(layout.bonus, era.rules.bonusCount);
        layout.requiredMains = std::min(layout.requiredMains, era.rules.mainCount);
        layout.requiredBonus = std::min(layout.requiredBonus, era.rules.bonusCount);
    }
    return layout;
}

QString DrawingLayout::columnList() const
{
    // Date, mains, bonus: readers find a value by its position in this order, so it must not
    // change alone.
    QString list = QStringLiteral("GameDate");
    for (int k = 0; k < mains; ++k)
        list += QStringLiteral(", ") + mainColumnName(k);
    for (int k = 0; k < bonus; ++k)
        list += QStringLiteral(", ") + BonusColumnName(k);
    return list;
}

Expected<GameEras> readGameEras(const QSqlDatabase& db, const QString& path)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'GameRules'")) ||
        !query.next())
        return erasFailure(path, query.lastError().text());
    if (query.value(0).toInt() == 0)
        return GameEras();
    query.finish();
    // NULL (no first date) sorts first.
    if (!query.exec(QStringLiteral("SELECT FirstDate, Game, Days, GameName, BonusName FROM GameRules "
                                   "ORDER BY FirstDate")))
        return erasFailure(path, query.lastError().text());
    QList<RuleEra> eras;
    while (query.next()) {
        const int number = int(eras.size()) + 1;
        RuleEra era;
        const QVariant from = query.value(0);
        const QString fromText = from.toString();
        if (!from.isNull() && !fromText.isEmpty()) {
            era.from = QDate::fromString(fromText, Qt::ISODate);
            if (!era.from.isValid())
                return erasFailure(
                    path,
                    QStringLiteral("era %1 begins on \"%2\", which is no date.").arg(number).arg(fromText));
        } else if (!eras.isEmpty()) {
            // Sorting puts a dateless era first, so one met later is a second dateless era and is
            // refused.
            return erasFailure(path, QStringLiteral("era %1 has no first date.").arg(number));
        }
        // Rows come sorted by date, so comparing with the previous era is enough to find a
        // repeated date.
        if (!eras.isEmpty() && eras.constLast().from == era.from)
            return erasFailure(path, QStringLiteral("two eras begin on %1.").arg(fromText));
        if (const QString problem = ReadGameShape(query.value(1).toString(), era.rules); !problem.isEmpty())
            return erasFailure(path, QStringLiteral("era %1: %2").arg(number).arg(problem));
        if (const QString problem = ReadDrawDays(query.value(2).toString(), era.rules.drawDays);
            !problem.isEmpty())
            return erasFailure(path, QStringLiteral("era %1: %2").arg(number).arg(problem));
        era.rules.gameName = query.value(3).toString();
        era.rules.bonusName = query.value(4).toString();
        eras.append(era);
    }
    // next() also returns false on an error; without this check, a read that broke off would pass
    // for a complete list of eras.
    if (query.lastError().isValid())
        return erasFailure(path, query.lastError().text());
    if (eras.isEmpty())
        return GameEras();
    return GameEras(eras, true);
}

Expected<DrawingLayout> readDrawingLayout(const QSqlDatabase& db, const QString& path)
{
    const auto eras = readGameEras(db, path);
    if (!eras)
        return Expected<DrawingLayout>::failure(eras.error());
    return DrawingLayout::of(*eras);
}

bool writeGameEras(QSqlDatabase& db, const GameEras& eras, const DrawingLayout& from, QSqlError& error)
{
    const DrawingLayout to = DrawingLayout::of(eras);
    QStringList statements;
    // The layout in from must match the table as it stands, since adding an existing column fails.
    // Going from 5 mains to 6 runs once with k = 5 and adds Ball6; rows already there hold NULL in
    // it.
    for (int k = from.mains; k < to.mains; ++k)
        statements << QStringLiteral("ALTER TABLE GameData ADD COLUMN %1 SMALLINT").arg(mainColumnName(k));
    for (int k = from.bonus; k < to.bonus; ++k)
        statements << QStringLiteral("ALTER TABLE GameData ADD COLUMN %1 SMALLINT").arg(BonusColumnName(k));
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'GameRules'")) ||
        !query.next()) {
        error = query.lastError();
        return false;
    }
    statements << (query.value(0).toInt() == 0 ? CreateRulesTable : QStringLiteral("DELETE FROM GameRules"));
    query.finish();
    for (const RuleEra& era : eras.eras())
        statements << insertEra(era);
    // Stops at the first failure with the earlier statements already run, so undoing them is left
    // to the caller's transaction.
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            error = query.lastError();
            return false;
        }
    }
    return true;
}

QStringList NewHistoryStatements(const GameEras& eras)
{
    const DrawingLayout layout = DrawingLayout::of(eras);
    // The number columns may be NULL, unlike the date, because an era can draw fewer numbers than
    // the widest one.
    QString table = QStringLiteral("CREATE TABLE GameData (GameDate DATE NOT NULL");
    for (int k = 0; k < layout.mains; ++k)
        table += QStringLiteral(", %1 SMALLINT").arg(mainColumnName(k));
    for (int k = 0; k < layout.bonus; ++k)
        table += QStringLiteral(", %1 SMALLINT").arg(BonusColumnName(k));
    table += QLatin1Char(')');
    QStringList statements{table};
    // Lumoria's rules on every date need no table: the file is Lumoria's own.
    if (eras.count() == 1 && !eras.era(0).from.isValid() && eras.current() == GameRules::Lumoria())
        return statements;
    statements << CreateRulesTable;
    for (const RuleEra& era : eras.eras())
        statements << insertEra(era);
    return statements;
}

} // namespace lumo
