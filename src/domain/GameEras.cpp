/*
 * Looks up which era's rules hold on a date, by a scan of the era list.
 */
#include "GameEras.h"

namespace lumo {

GameEras::GameEras(QList<RuleEra> eras, bool stored) : m_eras(std::move(eras)), m_stored(stored)
{
    Q_ASSERT(!m_eras.isEmpty());
    if (m_eras.isEmpty())
        m_eras.append(RuleEra{});
}

int GameEras::eraIndexOn(QDate date) const
{
    // Eras run oldest first, so going backwards the first match is the latest start on or before
    // date. An era without a start date matches even an invalid date.
    for (int i = count() - 1; i >= 0; --i) {
        const QDate from = m_eras[i].from;
        if (!from.isValid() || (date.isValid() && from <= date))
            return i;
    }
    return -1;
}

const GameRules& GameEras::rulesOn(QDate date) const
{
    const int index = eraIndexOn(date);
    return m_eras[index < 0 ? 0 : index].rules;
}

int GameEras::eraIndexFrom(QDate from) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_eras[i].from == from)
            return i;
    }
    return -1;
}

bool GameEras::covers(int index, QDate date) const
{
    return eraIndexOn(date) == index;
}

} // namespace lumo
