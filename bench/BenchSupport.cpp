/*
 * Deals repeatable random drawings along a Tuesday and Friday calendar, writes them as a history
 * file and reduces timed runs to a minimum and a median.
 */
#include "BenchSupport.h"

#include "HistoryFixture.h"

#include <algorithm>

namespace lumo::bench {

QDate NextDrawingDate(QDate date)
{
    // Friday + 4 is Tuesday and Tuesday + 3 is Friday; another weekday also gets 3, so the first
    // date must already be a drawing day.
    return date.addDays(date.dayOfWeek() == Qt::Friday ? 4 : 3);
}

void DrawBalls(RandomSource& random, int (&balls)[6])
{
    // Only balls[0] to balls[p - 1] are searched, so the first is accepted at once.
    for (int p = 0; p < 5; ++p) {
        do
            balls[p] = random.numberUpTo(56);
        while (std::find(balls, balls + p, balls[p]) != balls + p);
    }
    balls[5] = random.numberUpTo(52);
}

bool MakeHistory(const QString& path, int drawings, QDate first, QTextStream& err)
{
    QList<DrawingRecord> rows;
    rows.reserve(drawings);
    RandomSource random(19960906);
    QDate date = first;
    for (int i = 0; i < drawings; ++i) {
        int balls[6];
        DrawBalls(random, balls);
        rows.append(DrawingRecord::lumoria(date, balls[0], balls[1], balls[2], balls[3], balls[4], balls[5]));
        date = NextDrawingDate(date);
    }
    fixture::HistoryFileOptions options;
    options.dateRequired = false;
    if (const QString failure = fixture::WriteHistoryFile(path, rows, options); !failure.isEmpty()) {
        err << "Could not write " << path << ": " << failure << Qt::endl;
        return false;
    }
    return true;
}

double Min(const QList<double>& values)
{
    // Needs at least one value, as Median does.
    return *std::min_element(values.begin(), values.end());
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    // Four values average those at 1 and 2.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace lumo::bench
