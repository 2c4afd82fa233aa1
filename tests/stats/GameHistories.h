#pragma once

// Fair random histories of any game, and the shapes the tests of every game use.
#include "domain/DrawingRecord.h"
#include "domain/GameEras.h"
#include "domain/GameRules.h"
#include "domain/RandomSource.h"

#include <QList>
#include <algorithm>

namespace lumo::test {

// A game read from its shape text, on Tuesdays and Fridays, named as given.
inline GameRules Game(const QString& gameShape, const QString& name = QStringLiteral("Test Game"),
                      const QString& bonusName = QStringLiteral("Bonus"))
{
    GameRules rules;
    rules.gameName = name;
    rules.bonusName = bonusName;
    const QString problem = ReadGameShape(gameShape, rules);
    if (!problem.isEmpty())
        qFatal("%s: %s", qPrintable(gameShape), qPrintable(problem));
    return rules;
}

// Two eras of Lumoria's shape with different ranges: five of 1..52 and one of
// 1..48 until the end of 2007, then five of 1..56 and one of 1..52.
inline GameEras TwoEras()
{
    return GameEras({RuleEra{QDate(2003, 1, 7), Game(QStringLiteral("5/52+1/48"))},
                     RuleEra{QDate(2008, 1, 1), Game(QStringLiteral("5/56+1/52"))}});
}

// n distinct numbers of low..high not in `taken`, in drawing order.
inline QList<int> DrawDistinct(int n, int low, int high, const QList<int>& taken, RandomSource& random)
{
    QList<int> drawn;
    while (drawn.size() < n) {
        const int ball = low - 1 + random.numberUpTo(high - low + 1);
        if (!drawn.contains(ball) && !taken.contains(ball))
            drawn.append(ball);
    }
    return drawn;
}

// A fair drawing of rules on date: the main numbers, then the bonus numbers
// (from the balls left for a same-drum bonus).
inline DrawingRecord FairDrawing(const GameRules& rules, QDate date, RandomSource& random)
{
    const QList<int> mains = DrawDistinct(rules.mainCount, rules.mainLow, rules.mainHigh, {}, random);
    QList<int> bonus;
    if (rules.bonusDrum == BonusDrum::Same)
        bonus = DrawDistinct(rules.bonusCount, rules.mainLow, rules.mainHigh, mains, random);
    else if (rules.bonusDrum == BonusDrum::Separate)
        bonus = DrawDistinct(rules.bonusCount, rules.bonusLow, rules.bonusHigh, {}, random);
    return DrawingRecord(date, MainBalls::from(mains), BonusBalls::from(bonus));
}

// count fair drawings on Tuesdays and Fridays from first (a Tuesday), each
// under the rules of its era.
inline QList<DrawingRecord> FairHistory(const GameEras& eras, int count, quint64 seed,
                                        QDate first = QDate(2003, 1, 7))
{
    RandomSource random(seed);
    QList<DrawingRecord> drawings;
    QDate date = first;
    for (int i = 0; i < count; ++i) {
        drawings.append(FairDrawing(eras.rulesOn(date), date, random));
        date = date.addDays(date.dayOfWeek() == Qt::Tuesday ? 3 : 4);
    }
    return drawings;
}

inline QList<DrawingRecord> FairHistory(const GameRules& rules, int count, quint64 seed,
                                        QDate first = QDate(2003, 1, 7))
{
    return FairHistory(GameEras({RuleEra{QDate(), rules}}), count, seed, first);
}

} // namespace lumo::test
