#pragma once

#include "domain/GameRules.h"

#include <QList>
#include <QString>
#include <optional>

namespace lumo {

// One row of the main window's lists: the number, its times drawn ("Won") and
// its last-drawn text.
struct ListRow
{
    QString number;
    QString won;
    QString lastDate;
    friend bool operator==(const ListRow&, const ListRow&) = default;
};

// What a view puts on the main window: captions (nullopt = left as they are),
// the ball numbers (the era's main numbers, then its bonus numbers: six for
// Lumoria) with the names a screen reader gives them, and the rows of both lists.
struct NumbersView
{
    std::optional<QString> heading;     // over the balls
    std::optional<QString> listCaption; // over the lists
    std::optional<QString> gameCount;   // under the lists
    int gameCountIndent = 0;            // gameCount starts that many blanks' width in
    QList<QString> balls;               // the main balls' texts, then the bonus balls'
    QList<QString>
        ballNames; // one for each ball: "Ball 1" ... "Ball K", then "Lumo Ball" or "Star 1", "Star 2"
    QList<ListRow> mainRows;
    QList<ListRow> bonusRows;
    friend bool operator==(const NumbersView&, const NumbersView&) = default;
};

// The names of a drawing's balls for a game of mainCount main numbers and
// bonusCount bonus numbers called bonusName: "Ball 1" ... "Ball 5", "Lumo Ball"
// for Lumoria; two bonus numbers are numbered ("Star 1", "Star 2").
inline QList<QString> BallNames(int mainCount, int bonusCount, const QString& bonusName)
{
    QList<QString> names;
    for (int k = 0; k < mainCount + bonusCount; ++k)
        names.append(NumberName(k, mainCount, bonusCount, bonusName));
    return names;
}

} // namespace lumo
