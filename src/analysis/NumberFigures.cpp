#include "NumberFigures.h"

#include "GameRules.h"

#include <QStringList>
#include <cmath>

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

NumberFigures ComputeNumberFigures(const AnalysisHistory& history, BallKind kind)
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
            for (int ball : drawing.mainBalls())
                count(ball);
        } else {
            count(drawing.LumoBall);
        }
    }
    for (NumberFigure& figure : figures.numbers) {
        figure.gap = static_cast<int>(figures.drawings - 1 - lastIndex[figure.number]);
        figure.gapChance = std::pow(1 - p, figure.gap);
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
        QStringLiteral("number,drawings_since_drawn,expected_gap,chance_of_gap_this_long,last_drawn")};
    for (const NumberFigure& figure : figures.numbers) {
        lines.append(QStringList{QString::number(figure.number), QString::number(figure.gap),
                                 Figure(figures.expectedGap, 3), QString::number(figure.gapChance, 'g', 6),
                                 IsoDate(figure.lastDate)}
                         .join(QLatin1Char(',')));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace lumo
