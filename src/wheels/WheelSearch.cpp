#include "WheelSearch.h"

#include "WheelBounds.h"
#include "WheelProof.h"
#include "domain/FastRandom.h"
#include "domain/Outcomes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <thread>
#include <tuple>
#include <vector>

namespace lumo {

namespace {

// Work units one chain gets through in a second here (measured with bench_wheels).
constexpr double WorkPerSecond = 1.2e8;

// Annealing schedule: the temperature falls by CoolingFactor every CoolingSteps
// steps from StartTemperature; below FrozenTemperature it starts again.
// The temperature of the annealing: chain i keeps ChainTemperatures[i mod 4]
// all through (with a slight cooling within each of its cycles). Low
// temperatures suit large wheels, higher ones let small ones out of traps.
constexpr int LadderSize = 4;
constexpr double ChainTemperatures[LadderSize] = {0.25, 0.45, 0.3, 0.38};
// Steps without a success after which a chain moves on to the next temperature.
constexpr qint64 StallSteps = 1'500'000;
constexpr double CycleLow = 0.8;       // each cycle falls to this share of the chain's temperature
constexpr double CoolingFactor = 0.99; // every CoolingSteps steps
constexpr int CoolingSteps = 2000;
constexpr int ReportEvery = 1024;

// Each chain's own stream: the same sequence for a seed on every machine.
using ChainRandom = FastRandom;

// The index of a random one of the bits of mask (which is not empty).
int RandomBit(quint64 mask, ChainRandom& random)
{
    for (quint32 skip = random.below(static_cast<quint32>(std::popcount(mask))); skip > 0; --skip)
        mask &= mask - 1;
    return std::countr_zero(mask);
}

// Points 0..n-1 (the pool's numbers besides the keys), blocks of k of them,
// every m-subset to be met by some block in t or more points.
struct Problem
{
    int n = 0;
    int k = 0;
    int m = 0;
    int t = 0;
};

class Chain
{
public:
    Chain(const Problem& problem, quint64 seed, int ladderStart, int target, qint64 work,
          std::atomic<qint64>& targetReached, WheelSearchProgress* progress)
        : m_problem(problem), m_random(seed), m_ladder(ladderStart), m_target(target), m_work(work),
          m_targetReached(targetReached), m_progress(progress)
    {
        for (int a = 0; a < 64; ++a)
            for (int b = 0; b <= MaxMainCount + 1; ++b)
                m_binomial[a][b] = static_cast<quint32>(Binomial(a, b));
        const quint32 subsets = m_binomial[m_problem.n][m_problem.m];
        m_subsetMask.resize(subsets);
        ForEachCombination(m_problem.n, m_problem.m, [&](const int* idx) {
            quint64 mask = 0;
            for (int i = 0; i < m_problem.m; ++i)
                mask |= quint64(1) << idx[i];
            m_subsetMask[rank(mask)] = mask;
        });
        m_count.assign(subsets, 0);
        m_holding.resize(m_binomial[m_problem.n][m_problem.t - 1]);
        m_where.resize(subsets);
        m_uncovered.resize(subsets);
        for (quint32 r = 0; r < subsets; ++r) {
            m_where[r] = static_cast<qint32>(r);
            m_uncovered[r] = r;
        }
    }

    void run()
    {
        greedyStart();
        double temperature = ChainTemperatures[m_ladder];
        qint64 stalled = 0;
        qint64 reported = 0;
        int steps = 0;
        std::vector<quint32> candidates;
        while (true) {
            if (m_uncovered.empty()) {
                if (m_best.empty() || m_blocks.size() < m_best.size()) {
                    m_best = m_blocks;
                    m_workToBest = m_done;
                    if (m_progress) {
                        int seen = m_progress->bestSize.load();
                        const int size = static_cast<int>(m_blocks.size());
                        while ((seen == 0 || size < seen) &&
                               !m_progress->bestSize.compare_exchange_weak(seen, size)) {
                        }
                    }
                }
                if (static_cast<int>(m_blocks.size()) <= m_target) {
                    // The other chains go on only as far as this one went: none
                    // of them could win the tie with more work.
                    qint64 seen = m_targetReached.load();
                    while (m_done < seen && !m_targetReached.compare_exchange_weak(seen, m_done)) {
                    }
                    break;
                }
                dropBlock();
                stalled = 0;
                continue;
            }
            if (m_done >= m_work || m_done >= m_targetReached.load(std::memory_order_relaxed))
                break;
            if (++steps % ReportEvery == 0 && m_progress) {
                m_progress->workDone.fetch_add(m_done - reported);
                reported = m_done;
                if (m_progress->cancel.load()) {
                    m_cancelled = true;
                    break;
                }
            }
            if (steps % CoolingSteps == 0) {
                temperature *= CoolingFactor;
                if (temperature < ChainTemperatures[m_ladder] * CycleLow)
                    temperature = ChainTemperatures[m_ladder];
            }
            if (++stalled >= StallSteps) {
                // No success for long: the chain moves on to the next temperature
                // and starts again from its best wheel without a random ticket.
                m_ladder = (m_ladder + 1) % LadderSize;
                temperature = ChainTemperatures[m_ladder];
                stalled = 0;
                restartFromBest();
            }
            step(temperature, candidates);
        }
        if (m_progress)
            m_progress->workDone.fetch_add(m_done - reported);
    }

    const std::vector<quint64>& best() const { return m_best; }
    qint64 workToBest() const { return m_workToBest; }
    qint64 workDone() const { return m_done; }
    bool cancelled() const { return m_cancelled; }

private:
    quint32 rank(quint64 mask) const
    {
        quint32 r = 0;
        for (int i = 1; mask != 0; ++i, mask &= mask - 1)
            r += m_binomial[std::countr_zero(mask)][i];
        return r;
    }

    void cover(quint32 r)
    {
        if (m_count[r]++ == 0) {
            const qint32 at = m_where[r];
            const quint32 last = m_uncovered.back();
            m_uncovered[static_cast<std::size_t>(at)] = last;
            m_where[last] = at;
            m_uncovered.pop_back();
            m_where[r] = -1;
        }
    }
    void uncover(quint32 r)
    {
        if (--m_count[r] == 0) {
            m_where[r] = static_cast<qint32>(m_uncovered.size());
            m_uncovered.push_back(r);
        }
    }

    // Calls visit(rank) for every m-subset the block meets in t or more points.
    template <typename Visit> void forEachCovered(quint64 block, Visit&& visit) const
    {
        int inside[64];
        int outside[64];
        int ni = 0;
        int no = 0;
        for (int point = 0; point < m_problem.n; ++point)
            (block >> point & 1 ? inside[ni++] : outside[no++]) = point;
        for (int j = m_problem.t; j <= std::min(m_problem.k, m_problem.m); ++j)
            ForEachCombination(ni, j, [&](const int* a) {
                quint64 part = 0;
                for (int i = 0; i < j; ++i)
                    part |= quint64(1) << inside[a[i]];
                ForEachCombination(no, m_problem.m - j, [&](const int* b) {
                    quint64 mask = part;
                    for (int i = 0; i < m_problem.m - j; ++i)
                        mask |= quint64(1) << outside[b[i]];
                    visit(rank(mask));
                });
            });
    }

    // Calls visit(rank) for each (t - 1)-subset of the points of mask.
    template <typename Visit> void forEachPart(quint64 mask, Visit&& visit) const
    {
        int points[64];
        int count = 0;
        for (; mask != 0; mask &= mask - 1)
            points[count++] = std::countr_zero(mask);
        ForEachCombination(count, m_problem.t - 1, [&](const int* a) {
            quint32 r = 0;
            for (int i = 0; i < m_problem.t - 1; ++i)
                r += m_binomial[points[a[i]]][i + 1];
            visit(r);
        });
    }
    void index(int at)
    {
        forEachPart(m_blocks[static_cast<std::size_t>(at)], [&](quint32 r) { m_holding[r].push_back(at); });
    }
    void unindex(int at)
    {
        forEachPart(m_blocks[static_cast<std::size_t>(at)], [&](quint32 r) {
            auto& list = m_holding[r];
            *std::find(list.begin(), list.end(), at) = list.back();
            list.pop_back();
        });
    }

    void addBlock(quint64 block)
    {
        m_blocks.push_back(block);
        index(static_cast<int>(m_blocks.size()) - 1);
        forEachCovered(block, [&](quint32 r) { cover(r); });
    }

    // The m-subsets whose cover changes when x leaves block and y joins it: x
    // or y, t - 1 more points of the block, m - t points of neither. Calls
    // visit(rank with x, rank with y) for each.
    template <typename Visit> int forEachSwapped(quint64 block, int x, int y, Visit&& visit) const
    {
        int rest[64];
        int other[64];
        int nr = 0;
        int no = 0;
        const quint64 restMask = block & ~(quint64(1) << x);
        const quint64 otherMask = ~(block | (quint64(1) << y)) & ((quint64(1) << m_problem.n) - 1);
        for (quint64 bits = restMask; bits != 0; bits &= bits - 1)
            rest[nr++] = std::countr_zero(bits);
        for (quint64 bits = otherMask; bits != 0; bits &= bits - 1)
            other[no++] = std::countr_zero(bits);
        int pairs = 0;
        ForEachCombination(nr, m_problem.t - 1, [&](const int* a) {
            quint64 part = 0;
            for (int i = 0; i < m_problem.t - 1; ++i)
                part |= quint64(1) << rest[a[i]];
            ForEachCombination(no, m_problem.m - m_problem.t, [&](const int* b) {
                quint64 mask = part;
                for (int i = 0; i < m_problem.m - m_problem.t; ++i)
                    mask |= quint64(1) << other[b[i]];
                visit(rank(mask | quint64(1) << x), rank(mask | quint64(1) << y));
                ++pairs;
            });
        });
        return pairs;
    }

    // Covers every m-subset in turn with a block made of t of its points and k - t others at random.
    void greedyStart()
    {
        const quint64 all = (quint64(1) << m_problem.n) - 1;
        for (quint32 r = 0; r < m_subsetMask.size(); ++r) {
            if (m_count[r] != 0)
                continue;
            quint64 block = 0;
            quint64 from = m_subsetMask[r];
            for (int i = 0; i < m_problem.t; ++i) {
                const int point = RandomBit(from, m_random);
                block |= quint64(1) << point;
                from &= ~(quint64(1) << point);
            }
            for (int i = m_problem.t; i < m_problem.k; ++i)
                block |= quint64(1) << RandomBit(all & ~block, m_random);
            addBlock(block);
            m_done += 16;
        }
    }

    void restartFromBest()
    {
        std::fill(m_count.begin(), m_count.end(), 0);
        m_uncovered.resize(m_count.size());
        for (quint32 r = 0; r < m_count.size(); ++r) {
            m_where[r] = static_cast<qint32>(r);
            m_uncovered[r] = r;
        }
        for (auto& list : m_holding)
            list.clear();
        const std::vector<quint64> best = m_best;
        m_blocks.clear();
        const std::size_t skip = m_random.below(static_cast<quint32>(best.size()));
        for (std::size_t i = 0; i < best.size(); ++i)
            if (i != skip)
                addBlock(best[i]);
        m_done += static_cast<qint64>(m_count.size()) + 16 * static_cast<qint64>(best.size());
    }

    // After a success: takes out the block whose loss uncovers the fewest m-subsets (the first such).
    void dropBlock()
    {
        std::size_t worst = 0;
        int fewest = -1;
        for (std::size_t i = 0; i < m_blocks.size(); ++i) {
            int lost = 0;
            forEachCovered(m_blocks[i], [&](quint32 r) { lost += m_count[r] == 1; });
            m_done += 16;
            if (fewest < 0 || lost < fewest) {
                fewest = lost;
                worst = i;
            }
        }
        const quint64 block = m_blocks[worst];
        const int last = static_cast<int>(m_blocks.size()) - 1;
        unindex(static_cast<int>(worst));
        if (static_cast<int>(worst) != last) {
            unindex(last);
            m_blocks[worst] = m_blocks.back();
            index(static_cast<int>(worst));
        }
        m_blocks.pop_back();
        forEachCovered(block, [&](quint32 r) { uncover(r); });
    }

    // One move: an uncovered m-subset U is chosen, and a block that meets it in
    // t - 1 points swaps one of its other points for one of U's, so that it
    // covers U; the change is kept by the Metropolis rule.
    void step(double temperature, std::vector<quint32>& candidates)
    {
        const quint64 u = m_subsetMask[m_uncovered[m_random.below(static_cast<quint32>(m_uncovered.size()))]];
        // The blocks that meet U in t - 1 points: each is listed under exactly
        // one (t - 1)-subset of U (it cannot meet U in more, U being uncovered).
        candidates.clear();
        quint32 total = 0;
        forEachPart(u, [&](quint32 r) {
            candidates.push_back(r);
            total += static_cast<quint32>(m_holding[r].size());
        });
        m_done += 8 + static_cast<qint64>(candidates.size());
        std::size_t chosen = 0;
        if (total == 0) {
            chosen = m_random.below(static_cast<quint32>(m_blocks.size()));
        } else {
            quint32 pick = m_random.below(total);
            for (quint32 r : candidates) {
                const auto& list = m_holding[r];
                if (pick < list.size()) {
                    chosen = static_cast<std::size_t>(list[pick]);
                    break;
                }
                pick -= static_cast<quint32>(list.size());
            }
        }
        const quint64 block = m_blocks[chosen];
        const int y = RandomBit(u & ~block, m_random);
        int x = -1;
        int delta = 0;
        int pairs = 0;
        // The point to leave is the one whose swap uncovers the fewest.
        for (quint64 outs = block & ~u; outs != 0; outs &= outs - 1) {
            const int out = std::countr_zero(outs);
            int change = 0;
            pairs = forEachSwapped(block, out, y, [&](quint32 withX, quint32 withY) {
                change += (m_count[withX] == 1) - (m_count[withY] == 0);
            });
            m_done += 4 * pairs;
            if (x < 0 || change < delta) {
                x = out;
                delta = change;
            }
        }
        if (delta > 0 && m_random.unit() >= std::exp(-delta / temperature))
            return;
        const quint64 moved = (block & ~(quint64(1) << x)) | quint64(1) << y;
        unindex(static_cast<int>(chosen));
        m_blocks[chosen] = moved;
        index(static_cast<int>(chosen));
        forEachSwapped(block, x, y, [&](quint32 withX, quint32 withY) {
            cover(withY);
            uncover(withX);
        });
        m_done += 4 * pairs;
    }

    Problem m_problem;
    ChainRandom m_random;
    int m_ladder;
    int m_target;
    qint64 m_work;
    std::atomic<qint64>& m_targetReached;
    WheelSearchProgress* m_progress;
    quint32 m_binomial[64][MaxMainCount + 2]{};
    std::vector<quint64> m_subsetMask;
    std::vector<quint32> m_count;
    std::vector<qint32> m_where;
    std::vector<quint32> m_uncovered;
    std::vector<quint64> m_blocks;
    std::vector<std::vector<int>> m_holding; // by (t - 1)-subset: the blocks that hold it
    std::vector<quint64> m_best;
    qint64 m_workToBest = 0;
    qint64 m_done = 0;
    bool m_cancelled = false;
};

} // namespace

qint64 SearchWorkForSeconds(double seconds)
{
    return static_cast<qint64>(std::llround(seconds * WorkPerSecond));
}

WheelSearchResult SearchWheel(const WheelRequest& wheelRequest, const WheelSearchOptions& options,
                              WheelSearchProgress* progress)
{
    const NumberSet keys = wheelRequest.keySet();
    QList<int> free;
    for (int number : wheelRequest.pool)
        if (!keys.contains(number))
            free.append(number);
    std::sort(free.begin(), free.end());
    const int keyCount = static_cast<int>(wheelRequest.keys.size());
    Problem problem{static_cast<int>(free.size()), wheelRequest.ticketSize() - keyCount,
                    wheelRequest.guarantee.m - keyCount, wheelRequest.guarantee.t - keyCount};

    auto toTicket = [&](quint64 block) {
        NumberSet ticket = keys;
        for (; block != 0; block &= block - 1)
            ticket.add(free[std::countr_zero(block)]);
        return ticket;
    };

    WheelSearchResult result;
    if (problem.t <= 0) {
        // The keys alone meet every drawing that holds them in t numbers: one ticket does.
        result.tickets.append(toTicket((quint64(1) << problem.k) - 1));
        if (progress)
            progress->bestSize = 1;
        return result;
    }

    const WheelBounds bounds = BoundsOf(wheelRequest);
    int target = 1;
    if (bounds.lowerBound)
        target = std::max<qint64>(target, *bounds.lowerBound);
    if (bounds.smallestKnown)
        target = std::max(target, *bounds.smallestKnown);

    const int threads = std::max(1, options.threads);
    std::atomic<qint64> targetReached{std::numeric_limits<qint64>::max()};
    std::vector<std::unique_ptr<Chain>> chains;
    quint64 seeder = options.seed;
    for (int i = 0; i < threads; ++i)
        chains.push_back(std::make_unique<Chain>(problem, SplitMix(seeder), i % LadderSize, target,
                                                 options.work, targetReached, progress));
    std::vector<std::thread> running;
    for (int i = 1; i < threads; ++i)
        running.emplace_back([&chains, i] { chains[static_cast<std::size_t>(i)]->run(); });
    chains[0]->run();
    for (std::thread& thread : running)
        thread.join();

    // The smallest wheel wins; among equals, the one reached with the least work, then the first chain.
    auto rank = [&](int i) {
        const Chain& chain = *chains[static_cast<std::size_t>(i)];
        return std::tuple(chain.best().size(), chain.workToBest(), i);
    };
    int winner = 0;
    for (int i = 1; i < threads; ++i)
        if (rank(i) < rank(winner))
            winner = i;
    const Chain& best = *chains[static_cast<std::size_t>(winner)];
    result.thread = winner;
    result.workDone = best.workDone();
    result.workToBest = best.workToBest();
    for (const auto& chain : chains)
        result.cancelled = result.cancelled || chain->cancelled();
    for (quint64 block : best.best())
        result.tickets.append(toTicket(block));
    return result;
}

} // namespace lumo
