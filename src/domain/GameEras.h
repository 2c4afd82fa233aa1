#pragma once

#include "GameRules.h"

#include <QDate>
#include <QList>

namespace lumo {

// The rules in force from a first drawing date on.
struct RuleEra
{
    // The first drawing date the rules apply to; invalid for the era of a
    // history without rules of its own, which covers every date.
    QDate from;
    GameRules rules;
    friend bool operator==(const RuleEra&, const RuleEra&) = default;
};

// The rules of one history's game through time: one or more eras, oldest
// first, each in force from its first date until the next era's. A history
// without rules of its own has Lumoria's single era, in force on every date.
class GameEras
{
public:
    GameEras() : m_eras{RuleEra{}} {}
    // eras must be non-empty and in strictly increasing date order (a first era
    // may have no date).
    explicit GameEras(QList<RuleEra> eras, bool stored = true);

    const QList<RuleEra>& eras() const { return m_eras; }
    int count() const { return int(m_eras.size()); }
    // Whether the rules come from the history file rather than Lumoria's default.
    bool stored() const { return m_stored; }

    // The era in force on date: the latest whose first date is on or before it;
    // -1 when date lies before the first era's first date (or is invalid while
    // the first era has a date).
    int eraIndexOn(QDate date) const;
    // The rules in force on date, or the first era's when no era covers it.
    const GameRules& rulesOn(QDate date) const;
    const RuleEra& era(int index) const { return m_eras[index]; }
    const RuleEra& currentEra() const { return m_eras.back(); }
    const GameRules& current() const { return m_eras.back().rules; }
    int currentIndex() const { return count() - 1; }
    // The era whose first date is exactly from, -1 when none is.
    int eraIndexFrom(QDate from) const;
    // The first date of the era after index, invalid for the current era.
    QDate endOf(int index) const { return index + 1 < count() ? m_eras[index + 1].from : QDate(); }
    // Whether date falls in the era at index.
    bool covers(int index, QDate date) const;

    friend bool operator==(const GameEras&, const GameEras&) = default;

private:
    QList<RuleEra> m_eras;
    bool m_stored = false;
};

} // namespace lumo
