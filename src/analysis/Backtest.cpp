#include "Backtest.h"

#include "RandomSource.h"

#include <algorithm>
#include <numeric>

namespace lumo {

QString PickMethodName(PickMethod method)
{
    return method == PickMethod::Quick ? QStringLiteral("Quick Pick") : QStringLiteral("Super Pick");
}

RollingHistoryTables::RollingHistoryTables(QDate today)
{
    m_tables.FirstGameDate = today;
}

void RollingHistoryTables::add(const DrawingRecord& drawing)
{
    const QDate date = drawing.GameDate;
    for (int ball : drawing.mainBalls()) {
        NumberStat& stat = m_tables.MainStats[ball];
        ++stat.Count;
        if (date > stat.LastDate) {
            stat.LastDate = date;
            if (date > m_tables.LastGameDate)
                m_tables.LastGameDate = date;
        }
    }
    NumberStat& bonus = m_tables.BonusStats[drawing.LumoBall];
    ++bonus.Count;
    if (date > bonus.LastDate)
        bonus.LastDate = date;
    ++m_tables.HistoryGames;
    if (!m_tables.FirstGameDate.isValid() || date < m_tables.FirstGameDate)
        m_tables.FirstGameDate = date;
}

const HistoryTables& RollingHistoryTables::ordered(RandomSource& random)
{
    OrderHistoryTables(m_tables, random);
    return m_tables;
}

qsizetype BacktestStartIndex(const AnalysisHistory& history, QDate from)
{
    if (!from.isValid())
        return std::min<qsizetype>(DefaultBacktestStart - 1, history.size());
    const auto first =
        std::ranges::lower_bound(history.drawings, from, std::less<>(), &DrawingRecord::GameDate);
    return first - history.drawings.cbegin();
}

namespace {

quint64 SplitMix64(quint64 x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

} // namespace

quint64 DrawingSeed(quint64 seed, qsizetype index)
{
    return SplitMix64(seed ^ SplitMix64(static_cast<quint64>(index)));
}

FitTest GoodnessOfFit(const OutcomeCounts& observed, qint64 tickets)
{
    std::array<int, OutcomeCount> byRarity{};
    std::iota(byRarity.begin(), byRarity.end(), 0);
    std::ranges::stable_sort(byRarity, std::less<>(), [](int index) { return OutcomeWays(index); });

    FitTest fit;
    const OutcomeFigures expected = ExpectedOutcomes(tickets);
    QList<double> poolExpected;
    QList<double> poolObserved;
    bool poolOpen = false;
    for (int index : byRarity) {
        if (!poolOpen) {
            fit.groups.append(QList<int>());
            poolExpected.append(0);
            poolObserved.append(0);
            poolOpen = true;
        }
        fit.groups.last().append(index);
        poolExpected.last() += expected[static_cast<std::size_t>(index)];
        poolObserved.last() += static_cast<double>(observed[static_cast<std::size_t>(index)]);
        if (poolExpected.last() >= MinimumExpectedInPool)
            poolOpen = false;
    }
    // The commonest outcomes may leave a last pool short: it joins the one before.
    if (poolOpen && fit.groups.size() > 1) {
        fit.groups[fit.groups.size() - 2].append(fit.groups.takeLast());
        poolExpected[poolExpected.size() - 2] += poolExpected.takeLast();
        poolObserved[poolObserved.size() - 2] += poolObserved.takeLast();
    }
    if (fit.groups.size() < 2 || poolExpected.last() < MinimumExpectedInPool)
        return fit;

    double statistic = 0;
    for (qsizetype i = 0; i < poolExpected.size(); ++i) {
        const double difference = poolObserved[i] - poolExpected[i];
        statistic += difference * difference / poolExpected[i];
    }
    fit.test.statistic = statistic;
    fit.test.degreesOfFreedom = static_cast<int>(fit.groups.size()) - 1;
    fit.test.p = ChiSquareUpperTail(statistic, fit.test.degreesOfFreedom);
    return fit;
}

FitTest ClusteredGoodnessOfFit(const OutcomeCounts& observed, const OutcomeCrossCounts& cross,
                               qsizetype drawings, int perDrawing)
{
    const qint64 tickets = static_cast<qint64>(drawings) * perDrawing;
    FitTest fit = GoodnessOfFit(observed, tickets);
    if (!fit.test.valid())
        return fit;
    const double n = static_cast<double>(drawings);
    const double k = perDrawing;
    double weighted = 0;
    for (const QList<int>& pool : fit.groups) {
        double p = 0;
        double sum = 0;
        double sumOfSquares = 0;
        for (int o : pool) {
            p += OutcomeProbability(o);
            sum += static_cast<double>(observed[static_cast<std::size_t>(o)]);
            for (int other : pool)
                sumOfSquares +=
                    static_cast<double>(cross[static_cast<std::size_t>(o)][static_cast<std::size_t>(other)]);
        }
        // The spread of a drawing's count in this pool about its expected k·p,
        // against a binomial's k·p·(1−p).
        const double spread = (sumOfSquares - 2 * k * p * sum + n * k * k * p * p) / n;
        const double designEffect = spread / (k * p * (1 - p));
        weighted += (1 - p) * designEffect;
    }
    const double meanEffect = std::max(1.0, weighted / fit.test.degreesOfFreedom);
    fit.test.statistic /= meanEffect;
    fit.test.p = ChiSquareUpperTail(fit.test.statistic, fit.test.degreesOfFreedom);
    return fit;
}

BacktestResult RunBacktest(const AnalysisHistory& history, const BacktestOptions& options,
                           const BacktestProgress& progress)
{
    BacktestResult result;
    result.method = options.method;
    const qsizetype total = history.size();
    const qsizetype start = BacktestStartIndex(history, options.from);
    result.firstIndex = start;
    const int perDrawing = std::clamp(options.ticketsPerDrawing, 1, MaxBacktestTickets);
    if (options.keepTickets)
        result.ticketList.reserve((total - start) * perDrawing);

    // Report about a hundred times a run, and never less often than every 64 drawings.
    const qsizetype reportEvery = std::clamp<qsizetype>((total - start) / 100, 1, 64);
    RollingHistoryTables rolling;
    for (qsizetype i = 0; i < total; ++i) {
        const DrawingRecord& drawing = history.drawings[i];
        if (i >= start) {
            RandomSource random(DrawingSeed(options.seed, i));
            const HistoryTables* tables =
                options.method == PickMethod::Super ? &rolling.ordered(random) : nullptr;
            const quint64 drawnMask = MainNumberMask(drawing);
            std::array<int, OutcomeCount> here{};
            for (int t = 0; t < perDrawing; ++t) {
                const Pick ticket = tables ? SuperPick(*tables, random).pick : QuickPick(random);
                ++here[static_cast<std::size_t>(MatchOutcome(ticket, drawnMask, drawing.LumoBall))];
                if (options.keepTickets)
                    result.ticketList.append(ticket);
            }
            for (std::size_t o = 0; o < here.size(); ++o) {
                if (here[o] == 0)
                    continue;
                result.counts[o] += here[o];
                for (std::size_t other = 0; other < here.size(); ++other)
                    result.cross[o][other] += here[o] * here[other];
            }
            ++result.drawingsTested;
            const qsizetype done = i + 1 - start;
            if (progress && (done % reportEvery == 0 || i + 1 == total) && !progress(done, total - start)) {
                result.cancelled = true;
                break;
            }
        }
        rolling.add(drawing);
    }
    result.tickets = static_cast<qint64>(result.drawingsTested) * perDrawing;
    result.expected = ExpectedOutcomes(result.tickets);
    result.fit = GoodnessOfFit(result.counts, result.tickets);
    result.clusteredFit =
        ClusteredGoodnessOfFit(result.counts, result.cross, result.drawingsTested, perDrawing);
    return result;
}

} // namespace lumo
