#pragma once

#include "domain/Expected.h"
#include "domain/GameEras.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace lumo {

// The game of a history file and its eras, kept in the file beside the drawings.
//
// Table GameRules holds one row per era: FirstDate (YYYY-MM-DD, or NULL for a
// first era that covers every date before the next), Game (its shape as text, such as
// "5/56+1/52"), Days ("tue,fri"), GameName and BonusName. A file without the
// table is a Lumoria history, read exactly as before rules were kept, so that
// no Lumoria file ever needs a change to be read.
//
// Table GameData keeps a drawing's numbers in columns Ball1 .. BallK, K the
// most main numbers any era draws, then its bonus numbers in LumoBall (the
// first) and Bonus2 (the second), as many as any era draws: Lumoria's column
// list is the general one for five mains and one bonus. An era that draws
// fewer numbers than the table has columns leaves the rest NULL.

// The columns of GameData a file's drawings are read from and written to.
struct DrawingLayout
{
    int mains = 5;         // Ball1 .. Ball<mains>
    int bonus = 1;         // LumoBall, Bonus2
    int requiredMains = 5; // the columns every era fills; a NULL beyond them is no number
    int requiredBonus = 1;

    // Lumoria's layout for a file without rules of its own; else the columns
    // the eras need.
    static DrawingLayout of(const GameEras& eras);
    // "GameDate, Ball1, ..., LumoBall, Bonus2".
    QString columnList() const;
    int columnCount() const { return 1 + mains + bonus; }
    friend bool operator==(const DrawingLayout&, const DrawingLayout&) = default;
};

// The column of the bonus number at index (0 or 1).
QString BonusColumnName(int index);

// The eras db's file keeps; Lumoria's single era when it has no table
// GameRules (or an empty one). path names the file in a failure, which also
// says which era cannot be read.
Expected<GameEras> readGameEras(const QSqlDatabase& db, const QString& path);
// The layout of db's drawings; a failure as readGameEras.
Expected<DrawingLayout> readDrawingLayout(const QSqlDatabase& db, const QString& path);

// Replaces the eras db keeps with eras (making the table when there is none)
// and adds the GameData columns they need beyond those of from. Run inside a
// write session's transaction; false with error set when a statement fails.
bool writeGameEras(QSqlDatabase& db, const GameEras& eras, const DrawingLayout& from, QSqlError& error);

// The statements that make an empty history for a game: GameData with the
// columns its eras need, and its eras.
QStringList NewHistoryStatements(const GameEras& eras);

} // namespace lumo
