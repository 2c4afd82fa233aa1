/*
 * Numbers the possible results of a ticket from best to worst and gives each its chance, name,
 * prize rank and expected count. The free functions use the fixed constants of the five-of-56
 * game, while GameOutcomes fills its own tables from the rules it is given. From then on a match
 * becomes a pair of counts, the pair becomes an outcome number, and that number indexes the
 * chances, prizes and figures alike.
 */
#include "Outcomes.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace lumo {

QString OutcomeName(int index)
{
    const QString mains = QString::number(OutcomeMains(index));
    return OutcomeHasLumoBall(index) ? mains + QStringLiteral("+LB") : mains;
}

double OutcomeProbability(int index)
{
    // Both sides are whole numbers, so without the casts the division would give 0. The jackpot's
    // chance is 1 / 198630432.
    return static_cast<double>(OutcomeWays(index)) / static_cast<double>(OutcomeDenominator);
}

PrizeTable DefaultPrizes()
{
    // The jackpot's entry stays 0, so code that ranks or tests prizes has to treat it apart.
    PrizeTable prizes{};
    prizes[OutcomeIndex(5, false)] = 250000;
    prizes[OutcomeIndex(4, true)] = 10000;
    prizes[OutcomeIndex(4, false)] = 150;
    prizes[OutcomeIndex(3, true)] = 150;
    prizes[OutcomeIndex(3, false)] = 7;
    prizes[OutcomeIndex(2, true)] = 10;
    prizes[OutcomeIndex(1, true)] = 3;
    prizes[OutcomeIndex(0, true)] = 2;
    return prizes;
}

bool OutcomePays(const PrizeTable& prizes, int index)
{
    return index == OutcomeIndex(MainBallCount, true) || prizes[static_cast<std::size_t>(index)] > 0;
}

std::array<int, OutcomeCount> OutcomesByPrize(const PrizeTable& prizes)
{
    std::array<int, OutcomeCount> order{};
    std::iota(order.begin(), order.end(), 0);
    const int jackpot = OutcomeIndex(MainBallCount, true);
    // The jackpot is compared before the amounts because its entry in prizes is unused. Comparing
    // it with itself gives false, as a strict ordering requires, and the stable sort leaves equal
    // prizes in index order.
    std::ranges::stable_sort(order, [&](int a, int b) {
        if (a == jackpot || b == jackpot)
            return a == jackpot && b != jackpot;
        return prizes[static_cast<std::size_t>(a)] > prizes[static_cast<std::size_t>(b)];
    });
    return order;
}

OutcomeFigures ExpectedOutcomes(qint64 tickets)
{
    OutcomeFigures expected{};
    for (int i = 0; i < OutcomeCount; ++i)
        expected[static_cast<std::size_t>(i)] = static_cast<double>(tickets) * OutcomeProbability(i);
    return expected;
}

quint64 MainNumberMask(const DrawingRecord& drawing)
{
    quint64 mask = 0;
    // The shift is defined only for numbers below 64, which holds for mains up to 56.
    for (int ball : drawing.main)
        mask |= quint64(1) << ball;
    return mask;
}

quint64 MainNumberMask(const Pick& ticket)
{
    quint64 mask = 0;
    for (int ball : ticket.main)
        mask |= quint64(1) << ball;
    return mask;
}

int MatchOutcome(const Pick& ticket, quint64 drawnMask, int drawnLumoBall)
{
    const int met = std::popcount(MainNumberMask(ticket) & drawnMask);
    return OutcomeIndex(met, ticket.bonus.value(0) == drawnLumoBall);
}

GameOutcomes::GameOutcomes(const GameRules& rules) : m_rules(rules)
{
    // -1 marks a pair that cannot happen; 0 would not do, being the jackpot's number.
    for (auto& row : m_table)
        std::fill(std::begin(row), std::end(row), -1);
    const int k = rules.mainCount;
    const int n = rules.mainRange();
    const int b = rules.hasBonus() ? rules.bonusCount : 0;
    const int m = rules.bonusRange();
    const bool same = rules.bonusDrum == BonusDrum::Same;
    // Ways a fair drawing gives a fixed ticket each outcome. Separate drum:
    // C(K,k)·C(N−K,K−k) for the mains times C(B,j)·C(M−B,B−j) for the bonus
    // numbers, out of C(N,K)·C(M,B). Same drum: the bonus is drawn from the
    // N−K balls left, of which K−k are the ticket's: C(K,k)·C(N−K,K−k)·
    // C(K−k,j)·C(N−2K+k,B−j), out of C(N,K)·C(N−K,B).
    m_denominator = double(Binomial(n, k)) * double(same ? Binomial(n - k, b) : Binomial(m, b));
    // Counting down numbers the best result first, so the jackpot gets 0, which pays and byPrize
    // rely on.
    for (int mains = k; mains >= 0; --mains) {
        for (int met = b; met >= 0; --met) {
            double ways = double(Binomial(k, mains)) * double(Binomial(n - k, k - mains));
            if (same)
                ways *= double(Binomial(k - mains, met)) * double(Binomial(n - 2 * k + mains, b - met));
            else
                ways *= double(Binomial(b, met)) * double(Binomial(m - b, b - met));
            // With a same-drum bonus, meeting all mains leaves C(0,1) = 0 ways to meet one bonus
            // number. Such a pair takes no number, so the outcomes stay without gaps.
            if (ways <= 0)
                continue;
            m_table[mains][met] = m_count;
            m_mains[m_count] = mains;
            m_bonus[m_count] = met;
            m_ways[m_count] = ways;
            ++m_count;
        }
    }
    for (const QString& word : rules.bonusName.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        m_initials += word.front().toUpper();
    if (m_initials.isEmpty())
        m_initials = QStringLiteral("B");
}

int GameOutcomes::index(int mainsMet, int bonusMet) const
{
    // Past this check, a pair beyond this game's own counts still reads -1 from the constructor's
    // fill.
    if (mainsMet < 0 || mainsMet > MaxMainCount || bonusMet < 0 || bonusMet > MaxBonusCount)
        return -1;
    return m_table[mainsMet][bonusMet];
}

QString GameOutcomes::name(int index) const
{
    const QString mains = QString::number(m_mains[index]);
    const int met = m_bonus[index];
    if (met == 0)
        return mains;
    if (m_rules.bonusCount == 1)
        return mains + QLatin1Char('+') + m_initials;
    return mains + QLatin1Char('+') + QString::number(met) + m_initials;
}

OutcomeFigures GameOutcomes::expected(double tickets) const
{
    OutcomeFigures figures{};
    for (int i = 0; i < m_count; ++i)
        figures[i] = tickets * probability(i);
    return figures;
}

QList<int> GameOutcomes::byPrize(const PrizeTable& prizes) const
{
    QList<int> order(m_count);
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](int a, int b) {
        if (a == 0 || b == 0)
            return a == 0 && b != 0;
        return prizes[a] > prizes[b];
    });
    return order;
}

// sameShape ignores names and days, so a renamed 5/56+1/52 game starts with the same amounts.
PrizeTable DefaultPrizes(const GameRules& rules)
{
    // Amounts are the player's to enter for any game but Lumoria.
    return rules.sameShape(GameRules::Lumoria()) ? DefaultPrizes() : PrizeTable{};
}

int GameOutcomes::match(const Pick& ticket, const DrawingRecord& drawing) const
{
    return match(NumberSet::of(ticket.main), NumberSet::of(ticket.bonus), NumberSet::of(drawing.main),
                 NumberSet::of(drawing.bonus));
}

} // namespace lumo
