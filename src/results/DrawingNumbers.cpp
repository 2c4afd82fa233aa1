#include "DrawingNumbers.h"

#include "domain/DrawingValidity.h"

#include <algorithm>
#include <functional>

namespace lumo {

namespace {

// A Lumoria-like drawing names its bonus "LB", as the program always has.
bool lumoriaShaped(const DrawingRecord& drawing)
{
    return drawing.main.size() == GameRules::Lumoria().mainCount &&
           drawing.bonus.size() == GameRules::Lumoria().bonusCount;
}

QString ballText(int ball)
{
    // Where the stored text is not at hand, a value that is no whole number is
    // still named as such, never as the marker the store reads it as.
    return ball == NotAWholeValue ? QStringLiteral("[not a whole number]") : QString::number(ball);
}

QString numbersText(const DrawingRecord& drawing, const QString& bonusWord,
                    const std::function<QString(int, int)>& text)
{
    QStringList parts;
    for (int k = 0; k < drawing.main.size(); ++k)
        parts << text(k + 1, drawing.main[k]);
    if (!drawing.bonus.empty())
        parts << bonusWord;
    for (int k = 0; k < drawing.bonus.size(); ++k)
        parts << text(int(drawing.main.size()) + 1 + k, drawing.bonus[k]);
    return parts.join(QLatin1Char(' '));
}

// Sorts a few numbers in place (std::sort on lists this short draws false
// warnings of reading past them).
template <typename It> void sortFew(It first, It last)
{
    for (It i = first; i != last; ++i) {
        for (It j = i; j != first && *(j - 1) > *j; --j)
            std::iter_swap(j - 1, j);
    }
}

} // namespace

NumbersKeyValue NumbersKey(const DrawingRecord& drawing)
{
    NumbersKeyValue key;
    key.fill(0xff);
    const auto byte = [](int n) { return quint8(n < 0 || n > 254 ? 0xff : n); };
    std::size_t at = 0;
    key[at++] = quint8(drawing.main.size());
    for (int n : drawing.main)
        key[at++] = byte(n);
    sortFew(key.begin() + 1, key.begin() + qsizetype(at));
    key[std::size_t(MaxMainCount + 1)] = quint8(drawing.bonus.size());
    at = MaxMainCount + 2;
    for (int n : drawing.bonus)
        key[at++] = byte(n);
    sortFew(key.begin() + MaxMainCount + 2, key.begin() + qsizetype(at));
    return key;
}

bool SameNumbers(const DrawingRecord& a, const DrawingRecord& b)
{
    MainBalls x = a.main;
    MainBalls y = b.main;
    sortFew(x.begin(), x.end());
    sortFew(y.begin(), y.end());
    BonusBalls p = a.bonus;
    BonusBalls q = b.bonus;
    sortFew(p.begin(), p.end());
    sortFew(q.begin(), q.end());
    return x == y && p == q;
}

QString NumbersText(const DrawingRecord& drawing)
{
    return numbersText(drawing, lumoriaShaped(drawing) ? QStringLiteral("LB") : QStringLiteral("+"),
                       [](int, int ball) { return ballText(ball); });
}

QString NumbersText(const DrawingRecord& drawing, const GameRules& rules)
{
    if (rules.isLumoria())
        return NumbersText(drawing);
    return numbersText(drawing, rules.bonusName, [](int, int ball) { return ballText(ball); });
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
    // The number parser skips surrounding blanks, so " 7" parses too; comparing with the trimmed
    // text sends it to the bracketed form, where the blank shows.
    if (whole && value.text.trimmed() == value.text)
        return value.text;
    return QStringLiteral("[not a whole number: %1]").arg(value.text);
}

QString NumbersText(const StoredDrawing& row)
{
    return numbersText(row.drawing, lumoriaShaped(row.drawing) ? QStringLiteral("LB") : QStringLiteral("+"),
                       [&row](int column, int ball) {
                           const StoredText* stored = row.textOf(column);
                           return stored ? StoredValueText(*stored) : QString::number(ball);
                       });
}

QString NumbersText(const StoredDrawing& row, const GameRules& rules)
{
    if (rules.isLumoria())
        return NumbersText(row);
    return numbersText(row.drawing, rules.bonusName, [&row](int column, int ball) {
        const StoredText* stored = row.textOf(column);
        return stored ? StoredValueText(*stored) : QString::number(ball);
    });
}

} // namespace lumo
