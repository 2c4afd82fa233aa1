#include "DrawingNumbers.h"

#include <algorithm>
#include <array>

namespace lumo {

quint64 NumbersKey(const int (&mains)[5], int lumoBall)
{
    std::array<int, 5> sorted{mains[0], mains[1], mains[2], mains[3], mains[4]};
    std::sort(sorted.begin(), sorted.end());
    quint64 key = 0;
    for (int n : sorted)
        key = (key << 6) | (static_cast<quint64>(n) & 63u);
    return (key << 6) | (static_cast<quint64>(lumoBall) & 63u);
}

quint64 NumbersKey(const DrawingRecord& drawing)
{
    const int mains[5] = {drawing.Ball1, drawing.Ball2, drawing.Ball3, drawing.Ball4, drawing.Ball5};
    return NumbersKey(mains, drawing.LumoBall);
}

bool SameNumbers(const DrawingRecord& a, const DrawingRecord& b)
{
    std::array<int, 5> x = a.mainBalls();
    std::array<int, 5> y = b.mainBalls();
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y && a.LumoBall == b.LumoBall;
}

QString NumbersText(const DrawingRecord& drawing)
{
    QString text;
    for (int ball : drawing.mainBalls())
        text += QString::number(ball) + QLatin1Char(' ');
    return text + QStringLiteral("LB ") + QString::number(drawing.LumoBall);
}

} // namespace lumo
