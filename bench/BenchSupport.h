#pragma once

#include "domain/RandomSource.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTextStream>

// Pieces the benchmarks share: the making of large history files and the
// summing up of timed runs.
namespace lumo::bench {

// The most drawings the 16-bit game counter allows: the largest store.
constexpr int LargestHistory = 32767;

// The next Tuesday or Friday after a drawing on a Tuesday or Friday.
QDate NextDrawingDate(QDate date);

// Five distinct main numbers (1-56) in draw order, then the Lumo Ball (1-52).
void DrawBalls(RandomSource& random, int (&balls)[6]);

// Writes a history file with the shipped file's table holding `drawings`
// random drawings (seeded alike every time) on every Tuesday and Friday from
// `first` on. Says on err what went wrong and returns false when it cannot.
bool MakeHistory(const QString& path, int drawings, QDate first, QTextStream& err);

double Min(const QList<double>& values);
double Median(QList<double> values);

// Times of the runs of one piece of work, in ms.
struct Figures
{
    QList<double> ms;
    void add(qint64 nanoseconds) { ms.append(static_cast<double>(nanoseconds) / 1e6); }
    double min() const { return Min(ms); }
    double median() const { return Median(ms); }
};

} // namespace lumo::bench
