#pragma once

// Drawing histories for the analysis tests.
#include "domain/DrawingRecord.h"
#include "domain/RandomSource.h"

#include <QList>
#include <algorithm>

namespace lumo::test {

// count random drawings on Tuesdays and Fridays from 7 January 2003 (a Tuesday),
// five distinct main numbers each.
inline QList<DrawingRecord> RandomDrawings(int count, quint64 seed, QDate first = QDate(2003, 1, 7))
{
    RandomSource random(seed);
    QList<DrawingRecord> drawings;
    QDate date = first;
    for (int i = 0; i < count; ++i) {
        std::array<int, 5> balls{};
        for (std::size_t p = 0; p < balls.size(); ++p) {
            do
                balls[p] = random.numberUpTo(56);
            while (std::find(balls.begin(), balls.begin() + p, balls[p]) != balls.begin() + p);
        }
        drawings.append(DrawingRecord::lumoria(date, balls[0], balls[1], balls[2], balls[3], balls[4],
                                               random.numberUpTo(52)));
        date = date.addDays(date.dayOfWeek() == Qt::Tuesday ? 3 : 4);
    }
    return drawings;
}

} // namespace lumo::test
