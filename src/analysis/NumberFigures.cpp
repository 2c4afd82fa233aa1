/*
 * Measures how often each number of a kind was drawn and how long it has been missing, sets both
 * beside what a fair draw would give, and writes the results as CSV. ComputeNumberFigures is the
 * centre: the small rule helpers give it a range and a chance, LongestGapChances gives it a table
 * of tail probabilities, and the two CSV writers read the finished figures. Nothing is kept
 * between calls. The overloads that take no rules answer for Lumoria.
 */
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
    return BallKindName(kind, GameRules::Lumoria());
}

QString BallKindName(BallKind kind, const GameRules& rules)
{
    return kind == BallKind::Main ? QStringLiteral("Main numbers") : rules.bonusName;
}

int NumbersPerDrawing(BallKind kind, const GameRules& rules)
{
    // A game without a bonus gives 0 here, and LongestGapChances answers that with a list of ones,
    // so callers need no case of their own for it.
    return kind == BallKind::Main ? rules.mainCount : (rules.hasBonus() ? rules.bonusCount : 0);
}

int LowestNumber(BallKind kind, const GameRules& rules)
{
    return kind == BallKind::Main ? rules.mainLow : rules.bonusNumberLow();
}

int HighestNumber(BallKind kind, const GameRules& rules)
{
    if (kind == BallKind::Main)
        return rules.mainHigh;
    // Without a bonus the highest number is one below the lowest, so highest − lowest + 1 comes to
    // 0 and the range reads as empty.
    return rules.hasBonus() ? rules.bonusNumberHigh() : rules.bonusNumberLow() - 1;
}

int HighestNumber(BallKind kind)
{
    return HighestNumber(kind, GameRules::Lumoria());
}

double DrawChance(BallKind kind, const GameRules& rules)
{
    const int range = HighestNumber(kind, rules) - LowestNumber(kind, rules) + 1;
    // Lumoria's main numbers give 5 / (56 − 1 + 1) ≈ 0.0893. An empty range gives 0 instead of a
    // division by zero.
    return range > 0 ? double(NumbersPerDrawing(kind, rules)) / range : 0.0;
}

double DrawChance(BallKind kind)
{
    return DrawChance(kind, GameRules::Lumoria());
}

QList<double> LongestGapChances(BallKind kind, qsizetype drawings)
{
    const GameRules lumoria = GameRules::Lumoria();
    return LongestGapChances(HighestNumber(kind, lumoria) - LowestNumber(kind, lumoria) + 1,
                             NumbersPerDrawing(kind, lumoria), drawings);
}

QList<double> LongestGapChances(int range, int perDrawing, qsizetype drawings)
{
    // Some number has a gap of at least g exactly when the last g drawings miss
    // it. Walk back through g drawings counting how many different numbers they
    // hold: from c numbers seen, a fair drawing of k adds j new ones with chance
    // C(N−c, j)·C(c, k−j)/C(N, k). The chance of a miss is the chance that fewer
    // than N were seen: a sum of positive terms, exact to rounding however small.
    const int n = range;
    const int k = perDrawing;
    QList<double> chances;
    // With nothing to draw the list still has drawings + 1 entries, so a caller can index it by
    // gap as usual.
    if (n <= 0 || k <= 0) {
        chances.fill(1.0, drawings + 1);
        return chances;
    }
    const auto choose = [](int top, int bottom) { return static_cast<double>(Binomial(top, bottom)); };
    const double ways = choose(n, k);
    // step[c][j] is the chance that one drawing adds j new numbers when c have been seen. It does
    // not depend on g, so it is worked out once. For Lumoria's main numbers step[0][5] =
    // C(56,5)·C(0,0)/C(56,5) = 1: the first drawing looked at adds five new ones.
    std::vector<std::vector<double>> step(static_cast<std::size_t>(n + 1),
                                          std::vector<double>(static_cast<std::size_t>(k + 1)));
    for (int c = 0; c <= n; ++c) {
        for (int j = 0; j <= k; ++j)
            step[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)] =
                choose(n - c, j) * choose(c, k - j) / ways;
    }
    // seen[c] is the chance that the last g drawings hold exactly c different numbers. At g = 0 it
    // is certain that they hold none.
    std::vector<double> seen(static_cast<std::size_t>(n + 1), 0.0);
    std::vector<double> next(seen.size());
    seen[0] = 1;
    chances.reserve(drawings + 1);
    for (qsizetype g = 0;; ++g) {
        double missed = 0;
        for (int c = 0; c < n; ++c)
            missed += seen[static_cast<std::size_t>(c)];
        // Rounding can carry the sum a hair above 1, hence the cap. For the Lumo Ball the entries
        // for g = 0 to 51 come to 1, since 51 drawings of one ball cannot hold all 52 numbers.
        chances.append(std::min(1.0, missed));
        // Leaving after the append gives g = drawings its own entry: drawings + 1 in all, and a
        // single 1 for no drawings.
        if (g == drawings)
            break;
        std::fill(next.begin(), next.end(), 0.0);
        for (int c = 0; c <= n; ++c) {
            const double here = seen[static_cast<std::size_t>(c)];
            if (here == 0)
                continue;
            // The bound c + j ≤ n keeps the index inside next; no drawing can take the count of
            // seen numbers past the range.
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
    figures.rules = history.rules();
    // A history that spans every era but has only one is treated as a plain one, with one
    // expectation shared by all numbers.
    figures.allEras = history.allEras() && history.eras.count() > 1;
    figures.drawings = history.size();
    const GameRules& rules = figures.rules;
    const double p = DrawChance(kind, rules);
    const double n = static_cast<double>(figures.drawings);
    figures.chance = p;
    figures.expectedCount = n * p;
    figures.countDeviation = std::sqrt(n * p * (1 - p));
    // For the Lumo Ball this is (51/52) / (1/52) = 51 drawings.
    figures.expectedGap = p > 0 ? (1 - p) / p : 0;

    // The numbers: the era's range, or every era's when the figures span them.
    int lowest = LowestNumber(kind, rules);
    int highest = HighestNumber(kind, rules);
    if (figures.allEras) {
        for (const RuleEra& era : history.eras.eras()) {
            // An era that draws none of this kind must not widen the range.
            if (NumbersPerDrawing(kind, era.rules) == 0)
                continue;
            lowest = std::min(lowest, LowestNumber(kind, era.rules));
            highest = std::max(highest, HighestNumber(kind, era.rules));
        }
    }
    const int size = std::max(0, highest - lowest + 1);
    // −1 marks a number not drawn so far; the gap below relies on exactly that value.
    QList<qsizetype> lastIndex(size, -1);
    figures.numbers.resize(size);
    for (int i = 0; i < size; ++i) {
        figures.numbers[i].number = lowest + i;
        figures.numbers[i].expected = figures.expectedCount;
        figures.numbers[i].deviation = figures.countDeviation;
    }

    if (figures.allEras) {
        // Each drawing adds its own rules' chance to the numbers in its ranges.
        QList<double> variance(size, 0.0);
        for (NumberFigure& figure : figures.numbers)
            figure.expected = 0;
        for (const DrawingRecord& drawing : history.drawings) {
            const GameRules& own = history.rulesOf(drawing);
            const double chance = DrawChance(kind, own);
            if (chance <= 0)
                continue;
            const int from = LowestNumber(kind, own) - lowest;
            const int to = HighestNumber(kind, own) - lowest;
            for (int i = std::max(0, from); i <= to && i < size; ++i) {
                figures.numbers[i].expected += chance;
                // Variances of independent drawings add up, standard deviations do not, so the
                // root is taken once after the last drawing.
                variance[i] += chance * (1 - chance);
            }
        }
        for (int i = 0; i < size; ++i)
            figures.numbers[i].deviation = std::sqrt(variance[i]);
    }

    for (qsizetype i = 0; i < history.drawings.size(); ++i) {
        const DrawingRecord& drawing = history.drawings[i];
        const auto count = [&](int number) {
            const int at = number - lowest;
            // A ball outside the range is passed over, so it can neither be counted nor index past
            // the lists.
            if (at < 0 || at >= size)
                return;
            NumberFigure& figure = figures.numbers[at];
            ++figure.count;
            lastIndex[at] = i;
            figure.lastDate = drawing.GameDate; // date order: the latest so far
        };
        if (kind == BallKind::Main) {
            for (int ball : drawing.main)
                count(ball);
        } else {
            // One entry per drawing, in the order of the drawings. The list stays empty when the
            // figures span eras.
            if (rules.bonusDrum == BonusDrum::Same && !figures.allEras)
                figures.drawnMains.append(NumberSet::of(drawing.main));
            for (int ball : drawing.bonus)
                count(ball);
        }
    }
    const QList<double> longest =
        LongestGapChances(HighestNumber(kind, rules) - LowestNumber(kind, rules) + 1,
                          NumbersPerDrawing(kind, rules), figures.drawings);
    for (int i = 0; i < size; ++i) {
        NumberFigure& figure = figures.numbers[i];
        // With 100 drawings, a number last drawn at index 97 has a gap of 100 − 1 − 97 = 2. One
        // never drawn has 100 − 1 + 1 = 100, which is the last entry of longest, so the lookup
        // below stays in range.
        figure.gap = static_cast<int>(figures.drawings - 1 - lastIndex[i]);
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

// The band comes from each number's own expectation and deviation, as in outsideBand, not from the
// shared lowBand and highBand. Its low end can be negative: expected 1 with deviation 1 gives −1.
QString TimesDrawnCsv(const NumberFigures& figures)
{
    QStringList lines{QStringLiteral("number,times_drawn,expected,low_2sd,high_2sd,last_drawn")};
    for (const NumberFigure& figure : figures.numbers) {
        lines.append(QStringList{QString::number(figure.number), QString::number(figure.count),
                                 Figure(figure.expected, 3),
                                 Figure(figure.expected - 2 * figure.deviation, 3),
                                 Figure(figure.expected + 2 * figure.deviation, 3), IsoDate(figure.lastDate)}
                         .join(QLatin1Char(',')));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString GapsCsv(const NumberFigures& figures)
{
    QStringList lines{
        QStringLiteral("number,drawings_since_drawn,expected_gap,chance_longest_gap_this_long,last_drawn")};
    for (const NumberFigure& figure : figures.numbers) {
        // The chance is written with six significant digits because fixed decimals would turn a
        // very small one into 0.000.
        lines.append(QStringList{QString::number(figure.number), QString::number(figure.gap),
                                 Figure(figures.expectedGap, 3), QString::number(figure.gapChance, 'g', 6),
                                 IsoDate(figure.lastDate)}
                         .join(QLatin1Char(',')));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace lumo
