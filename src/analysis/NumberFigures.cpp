#include "NumberFigures.h"

#include "domain/GameRules.h"
#include "domain/Outcomes.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace lumo {

QString BallKindName(BallKind kind)
{
    return kind == BallKind::Main ? QStringLiteral("Main numbers") : QStringLiteral("Lumo Ball");
}

int HighestNumber(BallKind kind)
{
    return kind == BallKind::Main ? MainNumberMax : BonusNumberMax;
}

double DrawChance(BallKind kind)
{
    return kind == BallKind::Main ? double(MainBallCount) / MainNumberMax : 1.0 / BonusNumberMax;
}

QList<double> LongestGapChances(BallKind kind, qsizetype drawings)
{
    // Some number has a gap of at least g exactly when the last g drawings miss
    // it. Walk back through g drawings counting how many different numbers they
    // hold: from c numbers seen, a fair drawing of k adds j new ones with chance
    // C(N−c, j)·C(c, k−j)/C(N, k). The chance of a miss is the chance that fewer
    // than N were seen: a sum of positive terms, exact to rounding however small.
    const int n = HighestNumber(kind);
    const int k = kind == BallKind::Main ? MainBallCount : 1;
    const auto choose = [](int top, int bottom) { return static_cast<double>(Binomial(top, bottom)); };
    const double ways = choose(n, k);
    std::vector<std::array<double, MainBallCount + 1>> step(static_cast<std::size_t>(n + 1));
    for (int c = 0; c <= n; ++c) {
        for (int j = 0; j <= k; ++j)
            step[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)] =
                choose(n - c, j) * choose(c, k - j) / ways;
    }
    std::vector<double> seen(static_cast<std::size_t>(n + 1), 0.0);
    std::vector<double> next(seen.size());
    seen[0] = 1;
    QList<double> chances;
    chances.reserve(drawings + 1);
    for (qsizetype g = 0;; ++g) {
        double missed = 0;
        for (int c = 0; c < n; ++c)
            missed += seen[static_cast<std::size_t>(c)];
        chances.append(std::min(1.0, missed));
        if (g == drawings)
            break;
        std::fill(next.begin(), next.end(), 0.0);
        for (int c = 0; c <= n; ++c) {
            const double here = seen[static_cast<std::size_t>(c)];
            if (here == 0)
                continue;
            for (int j = 0; j <= k && c + j <= n; ++j)
                next[static_cast<std::size_t>(c + j)] +=
                    here * step[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)];
        }
        seen.swap(next);
    }
    return chances;
}

NumberFigures ComputeNumberFigures(const UsableHistory& history, BallKind kind)
{
    NumberFigures figures;
    figures.kind = kind;
    figures.drawings = history.size();
    const double p = DrawChance(kind);
    const double n = static_cast<double>(figures.drawings);
    figures.chance = p;
    figures.expectedCount = n * p;
    figures.countDeviation = std::sqrt(n * p * (1 - p));
    figures.expectedGap = (1 - p) / p;

    const int highest = HighestNumber(kind);
    QList<qsizetype> lastIndex(highest + 1, -1);
    figures.numbers.resize(highest);
    for (int number = 1; number <= highest; ++number)
        figures.numbers[number - 1].number = number;

    for (qsizetype i = 0; i < history.drawings.size(); ++i) {
        const DrawingRecord& drawing = history.drawings[i];
        const auto count = [&](int number) {
            NumberFigure& figure = figures.numbers[number - 1];
            ++figure.count;
            lastIndex[number] = i;
            figure.lastDate = drawing.GameDate; // date order: the latest so far
        };
        if (kind == BallKind::Main) {
            for (int ball : drawing.main)
                count(ball);
        } else {
            count(drawing.bonus.value(0));
        }
    }
    const QList<double> longest = LongestGapChances(kind, figures.drawings);
    for (NumberFigure& figure : figures.numbers) {
        figure.gap = static_cast<int>(figures.drawings - 1 - lastIndex[figure.number]);
        figure.gapChance = longest[figure.gap];
    }
    return figures;
}

namespace {

QString Figure(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString IsoDate(QDate date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

} // namespace

QString TimesDrawnCsv(const NumberFigures& figures)
{
    QStringList lines{QStringLiteral("number,times_drawn,expected,low_2sd,high_2sd,last_drawn")};
    for (const NumberFigure& figure : figures.numbers) {
        lines.append(QStringList{QString::number(figure.number), QString::number(figure.count),
                                 Figure(figures.expectedCount, 3), Figure(figures.lowBand(), 3),
                                 Figure(figures.highBand(), 3), IsoDate(figure.lastDate)}
                         .join(QLatin1Char(',')));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString GapsCsv(const NumberFigures& figures)
{
    QStringList lines{
        QStringLiteral("number,drawings_since_drawn,expected_gap,chance_longest_gap_this_long,last_drawn")};
    for (const NumberFigure& figure : figures.numbers) {
        lines.append(QStringList{QString::number(figure.number), QString::number(figure.gap),
                                 Figure(figures.expectedGap, 3), QString::number(figure.gapChance, 'g', 6),
                                 IsoDate(figure.lastDate)}
                         .join(QLatin1Char(',')));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace lumo
