#include "DrawingNumbers.h"

#include "domain/DrawingValidity.h"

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
    // Where the stored text is not at hand, a value that is no whole number is
    // still named as such, never as the marker the store reads it as.
    const auto ballText = [](int ball) {
        return ball == NotAWholeValue ? QStringLiteral("[not a whole number]") : QString::number(ball);
    };
    QString text;
    for (int ball : drawing.mainBalls())
        text += ballText(ball) + QLatin1Char(' ');
    return text + QStringLiteral("LB ") + ballText(drawing.LumoBall);
}

QString StoredValueText(const StoredText& value)
{
    if (value.null)
        return QStringLiteral("[empty]");
    if (value.column == 0)
        return QStringLiteral("[not a date: %1]").arg(value.text);
    // A ball: text that reads as a whole number was only too large.
    bool whole = false;
    value.text.toLongLong(&whole);
    if (whole && value.text.trimmed() == value.text)
        return value.text;
    return QStringLiteral("[not a whole number: %1]").arg(value.text);
}

QString NumbersText(const StoredDrawing& row)
{
    const std::array<int, 6> balls{row.drawing.Ball1, row.drawing.Ball2, row.drawing.Ball3,
                                   row.drawing.Ball4, row.drawing.Ball5, row.drawing.LumoBall};
    QString text;
    for (int k = 0; k < 6; ++k) {
        if (k == 5)
            text += QStringLiteral("LB ");
        const StoredText* stored = row.textOf(k + 1);
        text += stored ? StoredValueText(*stored) : QString::number(balls[std::size_t(k)]);
        if (k < 5)
            text += QLatin1Char(' ');
    }
    return text;
}

} // namespace lumo
