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
    const int mains[5] = {drawing.main.value(0), drawing.main.value(1), drawing.main.value(2),
                          drawing.main.value(3), drawing.main.value(4)};
    return NumbersKey(mains, drawing.bonus.value(0));
}

bool SameNumbers(const DrawingRecord& a, const DrawingRecord& b)
{
    MainBalls x = a.main;
    MainBalls y = b.main;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y && a.bonus.value(0) == b.bonus.value(0);
}

QString NumbersText(const DrawingRecord& drawing)
{
    // Where the stored text is not at hand, a value that is no whole number is
    // still named as such, never as the marker the store reads it as.
    const auto ballText = [](int ball) {
        return ball == NotAWholeValue ? QStringLiteral("[not a whole number]") : QString::number(ball);
    };
    QString text;
    for (int ball : drawing.main)
        text += ballText(ball) + QLatin1Char(' ');
    return text + QStringLiteral("LB ") + ballText(drawing.bonus.value(0));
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
    const std::array<int, 6> balls{row.drawing.main.value(0), row.drawing.main.value(1),
                                   row.drawing.main.value(2), row.drawing.main.value(3),
                                   row.drawing.main.value(4), row.drawing.bonus.value(0)};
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
